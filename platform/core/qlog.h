#ifndef DORAL_CORE_QLOG_H
#define DORAL_CORE_QLOG_H

#include <core/logline.h>

namespace doral {

// A log line to the console only.
class DORAL_CORE_EXPORT QLog : public LogLine
{
public:
    QLog(const QString &colour, const QString &prefix, const QString &suffix = QString());
};

} // namespace doral

#endif
