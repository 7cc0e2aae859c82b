/*
 * Formats and parses a decimal spin box's text in the statement locale, as fixed-point text
 * trimmed of trailing zeros.
 */
#include "doublespin.h"
#include "statementlocale_p.h"

#include <cmath>

namespace senk {

DoubleSpin::DoubleSpin(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setLocale(statementLocale());
}

QString DoubleSpin::formatValue(double value, int decimals)
{
    // NaN or infinity shows as 0.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = statementLocale().toString(value, 'f', qMax(0, decimals));
    // Zeros are trimmed only after a point, so 100 keeps its zeros, 2.500 becomes 2.5 and 2.000
    // becomes 2.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // -0.001 with 2 decimals gives -0.00, trimmed to -0 and shown as 0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString DoubleSpin::textFromValue(double value) const
{
    return formatValue(value, decimals());
}

double DoubleSpin::valueFromText(const QString &text) const
{
    bool ok = false;
    const double v = statementLocale().toDouble(spinNumberText(text, prefix(), suffix()), &ok);
    // Text that does not parse keeps the current value.
    return ok ? v : value();
}

} // namespace senk
