/*
 * A file-only log line; file "app" with extension "log" gives the name "app.log".
 */
#include <core/flog.h>

namespace doral {

FLog::FLog(const QString &prefix, const QString &suffix, const QString &file,
           const QString &extension)
    : LogLine(QString(), prefix, suffix, file + QLatin1Char('.') + extension, false)
{}

} // namespace doral
