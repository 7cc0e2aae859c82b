/*
 * Reads a double from text or from a variant, and keeps it only when it is finite.
 */
#include <core/finitenumber.h>

#include <QLocale>
#include <QVariant>

#include <cmath>

namespace doral {

namespace {

double finiteOnly(double value, bool read, bool *ok)
{
    // Both readers share this rule. For example, "inf" reads as a number but is not finite, so it
    // gives 0 with ok false.
    const bool finite = read && std::isfinite(value);
    if (ok)
        *ok = finite;
    return finite ? value : 0.0;
}

} // namespace

double finiteNumber(QStringView text, bool *ok)
{
    // QString::toDouble's own rule, without copying the text.
    static const QLocale c = [] {
        // RejectGroupSeparator makes "1,000" fail. The locale is built once and shared by all
        // later calls.
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool read = false;
    const double value = c.toDouble(text, &read);
    return finiteOnly(value, read, ok);
}

double finiteNumber(const QVariant &value, bool *ok)
{
    bool read = false;
    const double number = value.toDouble(&read);
    return finiteOnly(number, read, ok);
}

} // namespace doral
