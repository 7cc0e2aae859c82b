/*
 * Keeps a simulated controller's alarm log as a list of JSON objects and answers two kinds of
 * request over it. seed and append fill the list from a cycle of five fixed alarm kinds. query and
 * statis accept only a narrow SQL-like grammar: an optional "time BETWEEN" range, fixed order
 * strings, and a non-negative limit and offset. Anything else gets PackageParsingError. Both go
 * through inRange, which selects entries by their time text and sorts them oldest first, and then
 * through window, which cuts out the offset/limit page.
 */
#include "alarmhistory.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace rcsim {

// Fixed-width, zero-padded fields make string order the same as time order. parseRange and inRange
// both compare times as text and rely on this.
const QString AlarmHistory::TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

namespace {

struct Kind {
    int errCode;
    const char *level;
    const char *title;
    const char *content;
    const char *reason;
    const char *repair;
};

// The alarms a seeded history cycles through.
const Kind Kinds[] = {
    {1001, "info", "Program started", "Task T_ROB1 started", "Start pressed",
     "No action needed"},
    {2003, "warning", "Joint speed near its limit", "Joint 3 at 95% of its speed limit",
     "Fast motion close to a singularity", "Lower the speed or move the target"},
    {3107, "error", "Collision detected", "External torque on joint 2 above threshold",
     "The arm met an obstacle", "Clear the path and confirm the alarm"},
    {2011, "warning", "Soft limit reached", "Axis 5 stopped at its soft limit",
     "Target outside the soft limits", "Jog the axis back inside the limits"},
    {3201, "error", "Motor power lost", "Drive 4 reported undervoltage",
     "Supply voltage dropped", "Check the power supply and switch the motors on again"},
};

const int KindCount = int(sizeof(Kinds) / sizeof(Kinds[0]));

QJsonObject entryOf(const Kind &kind, const QString &time)
{
    return {{"err_code", kind.errCode},       {"level", kind.level},
            {"title", kind.title},            {"time", time},
            {"content", kind.content},        {"reason", kind.reason},
            {"repair", kind.repair}};
}

QString timeOf(const QJsonObject &entry)
{
    return entry.value(QStringLiteral("time")).toString();
}

// The window [offset, offset + limit) of size items (limit 0: to the end).
std::pair<int, int> window(double offset, double limit, int size)
{
    // Offset 3, limit 2 and size 10 give [3, 5). Limit 0 gives [3, 10). Offset 12 gives the empty
    // [10, 10). Callers have already rejected negative values.
    const int first = int(qMin<double>(offset, size));
    const int last = limit == 0 ? size : int(qMin<double>(first + limit, size));
    return {first, last};
}

bool holds(const QJsonObject &entry, const char *member, const QString &text)
{
    // Empty search text never matches, so a blank filter field cannot make every entry pass the OR
    // test in query.
    return !text.isEmpty() && entry.value(QLatin1String(member)).toString().contains(text);
}

} // namespace

void AlarmHistory::seed(int count, int days, const QDateTime &end)
{
    m_entries.clear();
    if (count <= 0)
        return;
    // A negative day count is treated as 0, which puts every entry at end.
    const qint64 span = qint64(qMax(days, 0)) * 86400;
    for (int i = 0; i < count; ++i) {
        // The entries are spread evenly, oldest first. Count 3 over 2 days gives 172800, 86400 and
        // 0 seconds before end. A single entry sits exactly at end.
        const qint64 before = count > 1 ? span * (count - 1 - i) / (count - 1) : 0;
        m_entries.append(
            entryOf(Kinds[i % KindCount], end.addSecs(-before).toString(TimeFormat)));
    }
}

void AlarmHistory::append(const QJsonObject &alarm)
{
    // Defaults come from the next kind in the cycle and from the current time.
    QJsonObject entry =
        entryOf(Kinds[m_entries.size() % KindCount],
                QDateTime::currentDateTime().toString(TimeFormat));
    // Only keys the entry already has are taken over, so unknown keys in alarm are dropped.
    // Matching values replace the defaults without any type check.
    for (auto it = alarm.begin(); it != alarm.end(); ++it) {
        if (entry.contains(it.key()))
            entry.insert(it.key(), it.value());
    }
    // Entries are appended even when their time is earlier than the last one; inRange sorts them
    // back into order.
    m_entries.append(entry);
}

bool AlarmHistory::parseRange(const QString &range, QString *from, QString *to)
{
    // An empty range means no range. from and to are left untouched, and inRange then takes every
    // entry because from is empty.
    if (range.isEmpty())
        return true;
    // \A and \z anchor the pattern to the whole string, so nothing may come before or after the
    // BETWEEN clause.
    static const QRegularExpression form(QStringLiteral(
        "\\Atime BETWEEN '(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})' AND "
        "'(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})'\\z"));
    const QRegularExpressionMatch match = form.match(range);
    if (!match.hasMatch())
        return false;
    for (int i = 1; i <= 2; ++i) {
        // The pattern checks only the shape of the digits; this rejects values such as a month of
        // 13. A from later than to is accepted, and simply matches nothing.
        if (!QDateTime::fromString(match.captured(i), TimeFormat).isValid())
            return false;
    }
    *from = match.captured(1);
    *to = match.captured(2);
    return true;
}

Reply AlarmHistory::query(const QJsonObject &data) const
{
    const QJsonObject filter = data.value(QStringLiteral("filter")).toObject();
    const QString order = data.value(QStringLiteral("order")).toString();
    const double limit = data.value(QStringLiteral("limit")).toDouble();
    const double offset = data.value(QStringLiteral("offset")).toDouble();
    QString from;
    QString to;
    if (!parseRange(data.value(QStringLiteral("range")).toString(), &from, &to)
        || !(order.isEmpty() || order == QLatin1String("time DESC")
             || order == QLatin1String("time ASC"))
        || limit < 0 || offset < 0)
        return Reply::error(PackageParsingError);

    QStringList levels;
    for (const QJsonValue &level : filter.value(QStringLiteral("level")).toArray())
        levels << level.toString();
    const QString title = filter.value(QStringLiteral("title")).toString();
    const QString content = filter.value(QStringLiteral("content")).toString();
    const QString time = filter.value(QStringLiteral("date_time")).toString();
    // Entries must pass the level list, if one is given, and must contain at least one non-empty
    // search text in its own field.
    const bool searching = !title.isEmpty() || !content.isEmpty() || !time.isEmpty();

    QVector<QJsonObject> matching;
    for (const QJsonObject &entry : inRange(from, to)) {
        if (!levels.isEmpty() && !levels.contains(entry.value(QStringLiteral("level")).toString()))
            continue;
        if (searching && !holds(entry, "title", title) && !holds(entry, "content", content)
            && !holds(entry, "time", time))
            continue;
        matching.append(entry);
    }
    // inRange yields oldest first, so an empty order and "time DESC" both reverse to newest first.
    if (order != QLatin1String("time ASC"))
        std::reverse(matching.begin(), matching.end());

    QJsonArray logs;
    const auto [first, last] = window(offset, limit, matching.size());
    for (int i = first; i < last; ++i)
        logs.append(matching.at(i));
    // total_num counts every match before paging; size counts only the page.
    return Reply::ok({{"size", logs.size()}, {"total_num", matching.size()}, {"logs", logs}});
}

QVector<QJsonObject> AlarmHistory::inRange(const QString &from, const QString &to) const
{
    QVector<QJsonObject> matching;
    matching.reserve(m_entries.size());
    for (const QJsonObject &entry : m_entries) {
        const QString when = timeOf(entry);
        // Both bounds are inclusive.
        if (from.isEmpty() || (when >= from && when <= to))
            matching.append(entry);
    }
    // Kept oldest first as a rule; a stable sort keeps alarms of one second in that order.
    const auto earlier = [](const QJsonObject &a, const QJsonObject &b) {
        return timeOf(a) < timeOf(b);
    };
    // The check skips the sort in the usual case, where entries were appended in time order.
    if (!std::is_sorted(matching.begin(), matching.end(), earlier))
        std::stable_sort(matching.begin(), matching.end(), earlier);
    return matching;
}

Reply AlarmHistory::statis(const QJsonObject &data) const
{
    const QString select = data.value(QStringLiteral("select")).toString();
    const QString group = data.value(QStringLiteral("group")).toString();
    const QString order = data.value(QStringLiteral("order")).toString();
    const double limit = data.value(QStringLiteral("limit")).toDouble();
    const double offset = data.value(QStringLiteral("offset")).toDouble();
    // The select list each grouping allows.
    static const QHash<QString, QString> GroupOf{{QStringLiteral("*"), QString()},
                                                {QStringLiteral("count(*)"), QString()},
                                                {QStringLiteral("level, count(*)"),
                                                 QStringLiteral("level")},
                                                {QStringLiteral("err_code, count(*)"),
                                                 QStringLiteral("err_code")}};
    const bool grouped = !group.isEmpty();
    const QString groupOrder = grouped ? QStringLiteral("count(*) DESC")
                                       : QStringLiteral("time DESC");
    QString from;
    QString to;
    // For example, select "level, count(*)" with group "level" is accepted, but with an empty
    // group it is rejected.
    if (!GroupOf.contains(select) || GroupOf.value(select) != group
        || !(order.isEmpty() || order == groupOrder)
        || !parseRange(data.value(QStringLiteral("range")).toString(), &from, &to)
        || limit < 0 || offset < 0)
        return Reply::error(PackageParsingError);

    QVector<QJsonObject> matching = inRange(from, to);
    const int total = matching.size();
    // count(*) returns only the total, without any logs.
    if (select == QLatin1String("count(*)"))
        return Reply::ok({{"size", 1}, {"total_num", total}});
    if (select == QLatin1String("*")) {
        // Here a non-empty order can only be "time DESC". Unlike in query, an empty order keeps
        // the entries oldest first.
        if (!order.isEmpty())
            std::reverse(matching.begin(), matching.end());
        QJsonArray logs;
        const auto [first, last] = window(offset, limit, matching.size());
        for (int i = first; i < last; ++i)
            logs.append(matching.at(i));
        return Reply::ok({{"size", logs.size()}, {"total_num", total}, {"logs", logs}});
    }

    // Groups in the order of their key, as SQL groups them, or the most frequent first.
    QMap<QString, int> counts;
    for (const QJsonObject &entry : matching) {
        const QJsonValue key = entry.value(group);
        // err_code values are JSON numbers, so they are turned into text. QMap then orders keys as
        // text, which puts "10000" before "2003".
        ++counts[key.isDouble() ? QString::number(key.toInt()) : key.toString()];
    }
    QVector<QPair<QString, int>> groups;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        groups.append({it.key(), it.value()});
    // The stable sort keeps key order among ties: counts error 2, info 1, warning 2 come out as
    // error, warning, info.
    if (!order.isEmpty())
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
    // The window pages over groups, not entries; total still counts entries.
    const auto [first, last] = window(offset, limit, groups.size());
    QJsonObject count;
    // QJsonObject stores its keys sorted, so the level object loses any count order. The err_code
    // array of one-key objects keeps it.
    if (group == QLatin1String("level")) {
        QJsonObject levels;
        for (int i = first; i < last; ++i)
            levels.insert(groups.at(i).first, groups.at(i).second);
        count.insert(group, levels);
    } else {
        QJsonArray codes;
        for (int i = first; i < last; ++i)
            codes.append(QJsonObject{{groups.at(i).first, groups.at(i).second}});
        count.insert(group, codes);
    }
    // size is the number of groups returned.
    return Reply::ok({{"size", last - first}, {"total_num", total}, {"count", count}});
}

} // namespace rcsim
