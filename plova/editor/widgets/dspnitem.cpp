/*
 * Edits a decimal parameter in a spin box whose range and decimals come from optional argument
 * parts. It reads text through finite-number parsing and writes C-locale text.
 */
#include "dspnitem.h"

#include <core/finitenumber.h>
#include <mestra/textutils.h>
#include <senk/doublespin.h>

#include <QBoxLayout>

namespace {
constexpr double Largest = 100000.0;
} // namespace

DspnItem::DspnItem(const QString &label, const QString &args, bool horizontal, QWidget *parent)
    : ValueItem(label, args, horizontal, parent)
    , m_spin(new senk::DoubleSpin(this))
{
    // Empty args give no parts, so every default applies: -100000 to 100000 with 9 decimals.
    const QStringList given = args.isEmpty() ? QStringList() : parts();
    bool firstIsNumber = false;
    m_minimum = given.size() > 0 ? doral::finiteNumber(given.at(0), &firstIsNumber) : -Largest;
    m_maximum = given.size() > 1 ? doral::finiteNumber(given.at(1)) : Largest;
    bool decimalsGiven = false;
    const double decimals =
        given.size() > 2 ? doral::finiteNumber(given.at(2), &decimalsGiven) : 0.0;
    m_spin->setObjectName(QStringLiteral("dspnValue"));
    m_spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_spin->setDecimals(decimalsGiven ? int(decimals) : 9);
    // The box always allows up to 100000, so a given maximum is enforced only by check: with
    // minimum 0 and maximum 500, 800 can be typed and check then reports "0 - 500". A minimum that
    // isn't a number leaves the box at -100000.
    m_spin->setRange(firstIsNumber ? m_minimum : -Largest, Largest);
    box()->addWidget(m_spin);
}

void DspnItem::setValue(const QString &text)
{
    m_spin->setValue(doral::finiteNumber(text));
}

// What the box shows for its value, in the C locale whatever the user's locale.
QString DspnItem::value() const
{
    m_spin->interpretText();
    return senk::DoubleSpin::formatValue(m_spin->value(), m_spin->decimals());
}

bool DspnItem::check()
{
    m_spin->interpretText();
    const double v = m_spin->value();
    if (v >= m_minimum && v <= m_maximum)
        return true;
    report(QStringLiteral("error"),
           mestra::errorStr(mestra::ErrorInvalidValue, itemName(), QString(),
                            QStringLiteral("%1 - %2").arg(m_minimum).arg(m_maximum)));
    return false;
}
