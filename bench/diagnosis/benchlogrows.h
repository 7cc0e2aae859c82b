#pragma once

// The station log rows the benches fill a log with: a year of a busy station, over 5
// controller ids and 3 levels, an entry every 31 s.

#include "diagnosis/logstore.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

inline QJsonObject benchLogRow(qint64 i)
{
    static const QStringList levels{"info", "warning", "error"};
    static const QStringList titles{
        "Connection with RC established", "Joint %1 over speed limit", "Disconnected with RC",
        "Forbidden to operate the robot while it is running!", "Collision detected on joint %1",
        "Workspace has been synchronized.", "Soft limit reached on axis %1"};
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0));
    const QString title = titles.at(int(i % titles.size()));
    return {{"level", levels.at(int(i % 3))},
            {"title", title.contains(QLatin1String("%1")) ? title.arg(i / 7 % 7 + 1) : title},
            {"date_time", start.addSecs(i * 31).toString(QStringLiteral("yyyy-MM-dd/HH:mm:ss"))},
            {"rcid", QStringLiteral("RC%1").arg(i % 5)}};
}

// Rows [from, to) in transactions of 100 000: the station's commit every 50 rows would take
// the better part of an hour for a million.
inline void storeBenchLogRows(plova::LogStore *store, qint64 from, qint64 to)
{
    for (qint64 i = from; i < to; ++i) {
        store->insert(benchLogRow(i));
        if (i % 100000 == 0)
            store->commit();
    }
    store->commit();
}
