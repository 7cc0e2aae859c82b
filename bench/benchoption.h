#pragma once

#include <QString>
#include <QStringList>

// The whole number after name on the command line ("--points 100000"), or fallback.
inline int benchOption(const QStringList &arguments, const QString &name, int fallback)
{
    const int at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}
