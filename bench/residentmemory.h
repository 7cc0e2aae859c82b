#pragma once

// The process's memory figures from /proc/self/status, for the benches that print them.

#include <QByteArray>
#include <QFile>

// A field of /proc/self/status in KB ("VmRSS:" now, "VmHWM:" the peak so far); -1 when
// it cannot be read.
inline long residentKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}
