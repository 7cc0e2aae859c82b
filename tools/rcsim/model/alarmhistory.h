#ifndef RCSIM_ALARMHISTORY_H
#define RCSIM_ALARMHISTORY_H

#include "rcsim/commands/commandtable.h"

#include <QDateTime>
#include <QJsonObject>
#include <QVector>

#include <utility>

namespace rcsim {

// The controller's alarm log: every alarm it raised, oldest first, each
// {"err_code", "level", "title", "time" "yyyy-MM-dd HH:mm:ss", "content", "reason",
// "repair"}. Seeded for demonstrations and tests; every reported alarm is added.
class AlarmHistory
{
public:
    static const QString TimeFormat;

    // count alarms spread evenly over the days before end (the last one at end).
    void seed(int count, int days, const QDateTime &end);
    // Adds one alarm with the members of the log it has; a missing "time" is now, any other
    // missing member stays empty ("", an "err_code" of 0).
    void append(const QJsonObject &alarm);
    void setEntries(const QVector<QJsonObject> &entries);
    QVector<QJsonObject> entries() const { return m_entries; }

    // "system.alarm.query" {filter {title, content, date_time, level []}, range, order,
    // limit, offset}: the alarms whose title, content or time holds its filter text (any of
    // the non-empty ones), of the listed levels (none listed: all), in the range; ordered
    // "time DESC" (also for "") or "time ASC"; limit 0 means all. A range other than "" or
    // "time BETWEEN '<date-time>' AND '<date-time>'", another order, or a negative limit or
    // offset is refused with 20000.
    Reply query(const QJsonObject &data) const;

    // "system.alarm.statis" {select, group, order, range, limit, offset}: fragments of a query
    // over the log, matched against the forms the station sends and never run as text.
    // select "*" (group "": the alarms as "logs", "total_num" all that match), "count(*)"
    // (group "": "total_num"), "level, count(*)" (group "level": "count"."level" {level: n})
    // or "err_code, count(*)" (group "err_code": "count"."err_code" [{"<code>": n}]); order
    // "" or "time DESC" without a group, "" or "count(*) DESC" with one; range as for query;
    // limit (0 = all) and offset over the alarms or the groups. Anything else: 20000.
    Reply statis(const QJsonObject &data) const;

    // Parses a range fragment; false when it is neither empty nor the strict form.
    static bool parseRange(const QString &range, QString *from, QString *to);

private:
    // The positions [first, last) of the alarms in the range (empty from: all).
    std::pair<int, int> span(const QString &from, const QString &to) const;

    // Oldest first (a stable order for alarms of one second), their times beside them, so
    // that a range is found by bisection and a page is read without copying the log.
    QVector<QJsonObject> m_entries;
    QVector<QString> m_times;
};

} // namespace rcsim

#endif // RCSIM_ALARMHISTORY_H
