#pragma once

#include <senk/doublespin.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <cstddef>

namespace plova {

// A row of symbol-labelled decimal boxes without step buttons ("X" [ ] "Y" [ ] ...), in a
// widget of its own so that a form can show or hide it whole.
template <std::size_t N>
QWidget *spinRow(QWidget *parent, const char *objectName, const char *const (&labels)[N],
                 const char *const (&names)[N], senk::DoubleSpin *(&spins)[N], int decimals,
                 double limit)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QLatin1String(objectName));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < N; ++i) {
        layout->addWidget(new QLabel(QLatin1String(labels[i]), row));
        auto *spin = new senk::DoubleSpin(row);
        spin->setObjectName(QLatin1String(names[i]));
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setDecimals(decimals);
        spin->setRange(-limit, limit);
        layout->addWidget(spin, 1);
        spins[i] = spin;
    }
    return row;
}

} // namespace plova
