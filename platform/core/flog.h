#ifndef DORAL_CORE_FLOG_H
#define DORAL_CORE_FLOG_H

#include <core/logline.h>

namespace doral {

// A log line to the file only.
class DORAL_CORE_EXPORT FLog : public LogLine
{
public:
    FLog(const QString &prefix, const QString &suffix, const QString &file,
         const QString &extension = QStringLiteral("log"));
};

} // namespace doral

#endif
