#pragma once

#include <QLocale>
#include <QString>

namespace senk {

// Numbers written into statements: C locale, no group separators, whatever the user's locale.
inline QLocale statementLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// The number part of a spin box's text: blanks, the prefix and the suffix taken off.
inline QString spinNumberText(const QString &text, const QString &prefix,
                              const QString &suffix)
{
    QString t = text.trimmed();
    if (!prefix.isEmpty() && t.startsWith(prefix))
        t = t.mid(prefix.size());
    if (!suffix.isEmpty() && t.endsWith(suffix))
        t.chop(suffix.size());
    return t.trimmed();
}

} // namespace senk
