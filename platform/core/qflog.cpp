/*
 * Joins file and extension with a dot: run and log give run.log.
 */
#include <core/qflog.h>

namespace doral {

QFLog::QFLog(const QString &colour, const QString &prefix, const QString &suffix,
             const QString &file, const QString &extension)
    : LogLine(colour, prefix, suffix, file + QLatin1Char('.') + extension, true)
{}

} // namespace doral
