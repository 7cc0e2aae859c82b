/*
 * An integer spin box whose text is written and read in the statement locale; text that does not
 * parse keeps the current value.
 */
#include "spin.h"
#include "statementlocale_p.h"

namespace senk {

Spin::Spin(QWidget *parent)
    : QSpinBox(parent)
{
    setLocale(statementLocale());
}

QString Spin::textFromValue(int value) const
{
    return statementLocale().toString(value);
}

int Spin::valueFromText(const QString &text) const
{
    bool ok = false;
    const int v = statementLocale().toInt(spinNumberText(text, prefix(), suffix()), &ok);
    return ok ? v : value();
}

} // namespace senk
