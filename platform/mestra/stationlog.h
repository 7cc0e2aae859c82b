#pragma once

#include "mestra_global.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class QObject;

namespace mestra {

// Entries of the station log. Each user message becomes one record
// {"level", "title", "date_time" "yyyy-MM-dd/HH:mm:ss", "rcid" = "mestra.r.id"} set on the
// resource "log" under "cur_hmi_log" (every time, also for a repeated text), where the log
// module stores it and shows it; the line also goes to the log file of the library that
// defines the sender's class ("./log/plova", "./log/global" for the program itself).
class MESTRA_CORE_EXPORT StationLog
{
public:
    using Recorder = std::function<void(const QJsonObject &record)>;

    static QJsonObject record(QObject *sender, const QString &level, const QString &text);
    // Every record also goes to recorder (tests; null removes it).
    static void setRecorder(Recorder recorder);
    // The name of the library that defines the object's class, "global" for the program.
    static QString libraryOf(const QObject *object);
    // "I", "W" or "E" by the level's first letter ("info" when unknown).
    static QChar levelLetter(const QString &level);

private:
    StationLog() = delete;
};

} // namespace mestra
