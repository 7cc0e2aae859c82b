/*
 * Keeps the alarm log as JSON objects sorted by their "time" text, with m_times holding the same
 * texts at the same positions. seed, setEntries and append are the only writers, and each keeps
 * both vectors sorted and aligned; query and statis only read. Both readers first check the
 * request's fragments against fixed forms, then turn the range into positions by bisection in
 * span, then copy out one page chosen by offset and limit. Because the time format has fixed
 * width, comparing the texts compares the moments.
 */
#include "rcsim/model/alarmhistory.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace rcsim {

// The fields have fixed width and run from the largest unit down, so plain text comparison orders
// times chronologically. Every sort and bisection here relies on this, and parseRange accepts only
// this shape.
const QString AlarmHistory::TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

namespace {

// One sample alarm: the values a seeded entry takes, member by member.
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

// Builds an entry with exactly the seven members of the log; append relies on this set of keys to
// decide which members of a reported alarm it keeps.
QJsonObject entryOf(const Kind &kind, const QString &time)
{
    return {{"err_code", kind.errCode},       {"level", kind.level},
            {"title", kind.title},            {"time", time},
            {"content", kind.content},        {"reason", kind.reason},
            {"repair", kind.repair}};
}

// An entry without a text time yields an empty string, which sorts before every real time.
QString timeOf(const QJsonObject &entry)
{
    return entry.value(QStringLiteral("time")).toString();
}

// The window [offset, offset + limit) of size items (limit 0: to the end).
std::pair<int, int> window(double offset, double limit, int size)
{
    // An offset past the end clamps to size, giving an empty window. Example: offset 2, limit 3,
    // size 4 gives [2, 4); offset 6 gives [4, 4). The JSON numbers are bounded by qMin before the
    // int conversion.
    const int first = int(qMin<double>(offset, size));
    const int last = limit == 0 ? size : int(qMin<double>(first + limit, size));
    return {first, last};
}

// An empty filter text never matches, so in query only the filled-in fields can select an entry.
bool holds(const QJsonObject &entry, const char *member, const QString &text)
{
    return !text.isEmpty() && entry.value(QLatin1String(member)).toString().contains(text);
}

} // namespace

// Times are spread by integer division over count - 1 gaps, with the newest at end. Example: count
// 5 and days 2 give 172800 s, so entries lie 172800, 129600, 86400, 43200 and 0 s before end, and
// the kinds repeat every KindCount entries. A single entry sits at end, and negative days count as
// 0.
void AlarmHistory::seed(int count, int days, const QDateTime &end)
{
    QVector<QJsonObject> entries;
    const qint64 seconds = qint64(qMax(days, 0)) * 86400;
    for (int i = 0; i < count; ++i) {
        const qint64 before = count > 1 ? seconds * (count - 1 - i) / (count - 1) : 0;
        entries.append(
            entryOf(Kinds[i % KindCount], end.addSecs(-before).toString(TimeFormat)));
    }
    setEntries(entries);
}

void AlarmHistory::setEntries(const QVector<QJsonObject> &entries)
{
    m_entries = entries;
    // The stable sort keeps entries of one second in the order given and puts entries from any
    // source in time order before m_times is rebuilt from them.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const QJsonObject &a, const QJsonObject &b) {
                         return timeOf(a) < timeOf(b);
                     });
    m_times.clear();
    m_times.reserve(m_entries.size());
    for (const QJsonObject &entry : qAsConst(m_entries))
        m_times.append(timeOf(entry));
}

// Starts from an all-empty entry stamped with the current time, so a "time" in the alarm overrides
// the stamp.
void AlarmHistory::append(const QJsonObject &alarm)
{
    // Only what the alarm tells: a member it lacks stays empty (0 for the code), so that no
    // text of a seeded example reads as its reason or repair.
    QJsonObject entry = entryOf(Kind{0, "", "", "", "", ""},
                                QDateTime::currentDateTime().toString(TimeFormat));
    for (auto it = alarm.begin(); it != alarm.end(); ++it) {
        // Only keys the template already has are copied; any other member of the alarm is dropped.
        if (entry.contains(it.key()))
            entry.insert(it.key(), it.value());
    }
    // After the alarms of the same time and before later ones.
    const QString time = timeOf(entry);
    // upper_bound places the entry after every entry with the same time, so alarms of one second
    // stay in arrival order. Inserting at the same index keeps m_times aligned with m_entries.
    const int at = int(std::upper_bound(m_times.begin(), m_times.end(), time) - m_times.begin());
    m_entries.insert(at, entry);
    m_times.insert(at, time);
}

bool AlarmHistory::parseRange(const QString &range, QString *from, QString *to)
{
    // An empty range leaves from and to empty, which span reads as the whole log.
    if (range.isEmpty())
        return true;
    // The anchors \A and \z make the whole text the fragment: nothing may precede or follow it,
    // and spacing and quotes must be exact.
    static const QRegularExpression form(QStringLiteral(
        "\\Atime BETWEEN '(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})' AND "
        "'(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})'\\z"));
    const QRegularExpressionMatch match = form.match(range);
    if (!match.hasMatch())
        return false;
    for (int i = 1; i <= 2; ++i) {
        // The shape alone admits impossible moments such as month 13; parsing each capture with
        // TimeFormat refuses them.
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
    // Any malformed part refuses the whole request with PackageParsingError. limit and offset are
    // JSON numbers, so a missing one reads as 0.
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
    // searching is true when at least one text field is filled; an entry then needs only one of
    // those fields to match.
    const bool searching = !title.isEmpty() || !content.isEmpty() || !time.isEmpty();

    // Walked in the asked order; only the window is copied out.
    const auto [begin, end] = span(from, to);
    // Only "time ASC" walks oldest first; an empty order walks newest first, like "time DESC".
    const bool ascending = order == QLatin1String("time ASC");
    QJsonArray logs;
    int matching = 0;
    for (int n = 0; n < end - begin; ++n) {
        // Entries are read in place by position; only the page is copied.
        const QJsonObject &entry = m_entries.at(ascending ? begin + n : end - 1 - n);
        if (!levels.isEmpty() && !levels.contains(entry.value(QStringLiteral("level")).toString()))
            continue;
        if (searching && !holds(entry, "title", title) && !holds(entry, "content", content)
            && !holds(entry, "time", time))
            continue;
        // matching counts every entry that passed the filters, so total_num is the full count
        // while logs holds only the page. Example: 7 matches with offset 5 and limit 5 give logs
        // of the 6th and 7th match and total_num 7.
        if (matching >= offset && (limit == 0 || matching < offset + limit))
            logs.append(entry);
        ++matching;
    }
    return Reply::ok({{"size", logs.size()}, {"total_num", matching}, {"logs", logs}});
}

// lower_bound includes entries at exactly from and upper_bound includes those at exactly to, so
// both ends are inclusive, in whole seconds. A reversed range yields an empty span, because the
// second search starts at first.
std::pair<int, int> AlarmHistory::span(const QString &from, const QString &to) const
{
    if (from.isEmpty())
        return {0, m_entries.size()};
    const auto first = std::lower_bound(m_times.begin(), m_times.end(), from);
    const auto last = std::upper_bound(first, m_times.end(), to);
    return {int(first - m_times.begin()), int(last - m_times.begin())};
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
    // GroupOf ties each select to the one group it allows, so "*" and "count(*)" need an empty
    // group and each counting select needs its own key. The order allowed depends on whether a
    // group is given.
    if (!GroupOf.contains(select) || GroupOf.value(select) != group
        || !(order.isEmpty() || order == groupOrder)
        || !parseRange(data.value(QStringLiteral("range")).toString(), &from, &to)
        || limit < 0 || offset < 0)
        return Reply::error(PackageParsingError);

    const auto [begin, end] = span(from, to);
    const int total = end - begin;
    // count(*) ignores limit and offset and reports the number of alarms in the range.
    if (select == QLatin1String("count(*)"))
        return Reply::ok({{"size", 1}, {"total_num", total}});
    if (select == QLatin1String("*")) {
        QJsonArray logs;
        const auto [first, last] = window(offset, limit, total);
        for (int n = first; n < last; ++n)
            logs.append(m_entries.at(order.isEmpty() ? begin + n : end - 1 - n));
        return Reply::ok({{"size", logs.size()}, {"total_num", total}, {"logs", logs}});
    }

    // Groups in the order of their key, as SQL groups them, or the most frequent first.
    QMap<QString, int> counts;
    // QMap keeps its keys sorted as text, so groups come out in key order. Numeric error codes are
    // counted under their decimal text.
    for (int n = begin; n < end; ++n) {
        const QJsonValue key = m_entries.at(n).value(group);
        ++counts[key.isDouble() ? QString::number(key.toInt()) : key.toString()];
    }
    QVector<QPair<QString, int>> groups;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        groups.append({it.key(), it.value()});
    // Groups are sorted by count, highest first, and the stable sort keeps ties in key order.
    // Example: error 2, info 1, warning 2 become error, warning, info.
    if (!order.isEmpty())
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
    const auto [first, last] = window(offset, limit, groups.size());
    QJsonObject count;
    // Levels become members of one object, while codes each become a one-member object in an array
    // that keeps the groups' order.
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
    // size counts the groups in the window, while total_num still counts the alarms in the range.
    return Reply::ok({{"size", last - first}, {"total_num", total}, {"count", count}});
}

} // namespace rcsim
