/*
 * Formats numbers for program text and builds the standard error sentences from a table of kinds,
 * translated in the "mestra" context at call time.
 */
#include "textutils.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace mestra {

namespace {
struct ErrorTemplate {
    int kind;
    const char *text;
};

// One sentence per kind; %1 and %2 are the subject and the description.
const ErrorTemplate kErrorTemplates[] = {
    {ErrorInvalidValue, QT_TRANSLATE_NOOP("mestra", "The value of %1 is invalid!")},
    {ErrorNothingChosen, QT_TRANSLATE_NOOP("mestra", "Please choose a value for %1!")},
    {ErrorNameUsedBy, QT_TRANSLATE_NOOP("mestra", "The %1 name is already used by %2")},
    {ErrorNameDefinedAs, QT_TRANSLATE_NOOP("mestra", "The %1 name is already defined as %2")},
    {ErrorCannotWrite, QT_TRANSLATE_NOOP("mestra", "Cannot write to file: %1")},
};
const char *kUnknownError = QT_TRANSLATE_NOOP("mestra", "Error in %1");
} // namespace

QString varDoubleToString(const QVariant &value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return QStringLiteral("0");
    // Nine fixed decimals, then trimmed: 0.1 gives "0.100000000" and then "0.1", 2 gives "2." and
    // then "2"; -1e-10 rounds to "-0.000000000" and ends as "-0", which becomes "0" below.
    QString text = QLocale::c().toString(v, 'f', 9);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    text.remove(QLatin1Char(','));
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString errorStr(int kind, const QString &a, const QString &b, const QString &c)
{
    const char *pattern = kUnknownError;
    for (const ErrorTemplate &t : kErrorTemplates) {
        if (t.kind == kind)
            pattern = t.text;
    }
    QString text = QCoreApplication::translate("mestra", pattern);
    // Only a sentence with %2 takes b: ErrorNameUsedBy with "tool" and "P1" gives "The tool name
    // is already used by P1"; for the other kinds b is dropped.
    if (text.contains(QLatin1String("%2")))
        text = text.arg(a, b);
    else
        text = text.arg(a);
    if (!c.isEmpty())
        text += QLatin1Char(' ') + c;
    return text;
}

} // namespace mestra
