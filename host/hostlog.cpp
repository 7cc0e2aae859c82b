/*
 * Writes the host's error lines, prefixed for level E, to the host log file through the core
 * logger; reportError also passes the level's colour.
 */
#include "hostlog.h"

#include <core/logger.h>

namespace host {

QString hostLogFile()
{
    return QStringLiteral("./log/global");
}

void logError(const QString &text)
{
    doral::FLog(doral::logPrefix(QLatin1Char('E')), QString(), hostLogFile()) << text;
}

void reportError(const QString &text)
{
    const QChar level = QLatin1Char('E');
    doral::QFLog(doral::logColour(level), doral::logPrefix(level), QString(), hostLogFile())
        << text;
}

} // namespace host
