#ifndef DORAL_CORE_QFLOG_H
#define DORAL_CORE_QFLOG_H

#include <core/logline.h>

namespace doral {

// A log line to the console and the file.
class DORAL_CORE_EXPORT QFLog : public LogLine
{
public:
    QFLog(const QString &colour, const QString &prefix, const QString &suffix,
          const QString &file, const QString &extension = QStringLiteral("log"));
};

} // namespace doral

#endif
