#pragma once

#include <QLocale>

namespace senk {

// Numbers written into statements: C locale, no group separators, whatever the user's locale.
inline QLocale statementLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace senk
