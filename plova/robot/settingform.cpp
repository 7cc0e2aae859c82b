#include "settingform.h"

#include <senk/doublespin.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace plova {

QPushButton *operationButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("func", QStringLiteral("operation"));
    return button;
}

QGroupBox *settingGroup(const QString &objectName, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    return box;
}

SettingColumns settingColumns(QWidget *content, const QString &noteHtml)
{
    SettingColumns columns;
    auto *layout = new QHBoxLayout(content);
    columns.left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns.note = new QLabel(noteHtml, content);
    columns.note->setObjectName(QStringLiteral("lblNote"));
    columns.note->setTextFormat(Qt::RichText);
    columns.note->setWordWrap(true);
    right->addWidget(columns.note);
    right->addStretch(1);
    layout->addLayout(columns.left, 7);
    layout->addLayout(right, 3);
    return columns;
}

QHBoxLayout *leadingRow(std::initializer_list<QWidget *> widgets, QWidget *parent)
{
    auto *row = new QHBoxLayout(parent);
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addStretch(1);
    return row;
}

senk::DoubleSpin *numberField(const QString &objectName, double minimum, double maximum,
                              int decimals, QWidget *parent)
{
    auto *spin = new senk::DoubleSpin(parent);
    spin->setObjectName(objectName);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setDecimals(decimals);
    spin->setRange(minimum, maximum);
    return spin;
}

} // namespace plova
