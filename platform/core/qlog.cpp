/*
 * Passes an empty file name to LogLine, which keeps lines on the console.
 */
#include <core/qlog.h>

namespace doral {

QLog::QLog(const QString &colour, const QString &prefix, const QString &suffix)
    : LogLine(colour, prefix, suffix, QString(), true)
{}

} // namespace doral
