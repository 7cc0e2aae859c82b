#include "logpagereader.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace plova {

namespace {

// A null text would be bound as NULL, which equals nothing.
QString bound(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

const QString RowAfter = QStringLiteral("(date_time,rowid)<(?,?)");
const QString RowBefore = QStringLiteral("(date_time,rowid)>(?,?)");
const QString RowFrom = QStringLiteral("(date_time,rowid)<=(?,?)");

QVariantList keyOf(const LogRow &row)
{
    return {row.dateTime, row.rowid};
}

} // namespace

QString LogCondition::where(QVariantList *values, bool searchIndex) const
{
    QStringList parts;
    if (currentRc) {
        parts << QStringLiteral("rcid=?");
        *values << bound(rcid);
    }
    if (!levels.isEmpty()) {
        QStringList alternatives;
        for (const QString &level : levels) {
            alternatives << QStringLiteral("level=?");
            *values << bound(level);
        }
        parts << QLatin1Char('(') + alternatives.join(QLatin1String(" OR ")) + QLatin1Char(')');
    }
    if (search.isEmpty())
        return parts.join(QLatin1String(" AND "));
    bool exact = false;
    const QString match = searchIndex ? indexQuery(search, &exact) : QString();
    if (!match.isEmpty()) {
        parts << QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)")
                     .arg(QLatin1String(LogStore::SearchTable));
        *values << match;
    }
    if (!exact) {
        parts << QStringLiteral("(level GLOB ? OR title GLOB ? OR date_time GLOB ? OR "
                                "rcid GLOB ?)");
        const QString pattern = QLatin1Char('*') + search + QLatin1Char('*');
        for (int i = 0; i < 4; ++i)
            *values << pattern;
    }
    return parts.join(QLatin1String(" AND "));
}

bool LogCondition::searchesIndexOnly() const
{
    bool exact = false;
    return !currentRc && levels.isEmpty() && !indexQuery(search, &exact).isEmpty() && exact;
}

// A row matches "*<search>*" in some column only if that column holds every literal run of
// the search, so the rows holding each run somewhere are a superset; the GLOB then decides.
// The trigram index finds a run of three or more characters (fewer make no trigram). A
// search without wildcards is one run, and the rows holding it as a phrase of trigrams in
// one column are exactly its rows.
QString LogCondition::indexQuery(const QString &search, bool *exact)
{
    if (exact)
        *exact = false;
    if (search.contains(QChar(0)))
        return {};
    QStringList runs;
    QString run;
    const auto endRun = [&runs, &run] {
        if (run.toUcs4().size() >= 3)
            runs << run;
        run.clear();
    };
    for (int i = 0; i < search.size(); ++i) {
        const QChar c = search.at(i);
        if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
            endRun();
        } else if (c == QLatin1Char('[')) {
            endRun();
            // A set: "[", an optional "^", a "]" taken as a member when first, up to the
            // closing "]". An unclosed one matches nothing; nothing after it is literal.
            int j = i + 1;
            if (j < search.size() && search.at(j) == QLatin1Char('^'))
                ++j;
            if (j < search.size() && search.at(j) == QLatin1Char(']'))
                ++j;
            j = search.indexOf(QLatin1Char(']'), j);
            if (j < 0)
                break;
            i = j;
        } else {
            run += c;
        }
    }
    endRun();
    if (runs.isEmpty())
        return {};
    if (exact) {
        *exact = runs.size() == 1 && runs.first() == search;
    }
    for (QString &text : runs)
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\""))
            + QLatin1Char('"');
    return runs.join(QLatin1String(" AND "));
}

bool LogCondition::admits(const LogStore::TallyKey &key) const
{
    if (currentRc && (key.rcidNull || key.rcid != rcid))
        return false;
    return levels.isEmpty() || (!key.levelNull && levels.contains(key.level));
}

bool LogCondition::operator==(const LogCondition &other) const
{
    return currentRc == other.currentRc && rcid == other.rcid && levels == other.levels
           && search == other.search;
}

LogPageReader::LogPageReader(const LogStore *store)
    : m_store(store)
{
}

void LogPageReader::setCondition(const LogCondition &condition)
{
    if (condition == m_condition)
        return;
    m_condition = condition;
    m_mark = Mark();
    m_countRevision = -1;
}

int LogPageReader::count()
{
    if (!isOpen())
        return 0;
    if (m_countRevision == m_store->revision())
        return m_count;
    qint64 rows = 0;
    if (m_condition.search.isEmpty()) {
        const LogStore::Tally &tally = m_store->tally();
        for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
            if (m_condition.admits(it.key()))
                rows += it.value();
        }
    } else if (m_store->hasSearchIndex() && m_condition.searchesIndexOnly()) {
        QSqlQuery query = m_store->exec(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %1 MATCH ?")
                .arg(QLatin1String(LogStore::SearchTable)),
            {LogCondition::indexQuery(m_condition.search)});
        rows = query.next() ? query.value(0).toLongLong() : 0;
    } else {
        QVariantList values;
        const QString where = m_condition.where(&values, m_store->hasSearchIndex());
        QSqlQuery query = m_store->exec(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                .arg(QLatin1String(LogStore::Table), where),
            values);
        rows = query.next() ? query.value(0).toLongLong() : 0;
    }
    m_count = int(qMin<qint64>(rows, std::numeric_limits<int>::max()));
    m_countRevision = m_store->revision();
    return m_count;
}

QVector<LogRow> LogPageReader::read(int first, int end)
{
    if (end <= first || first < 0 || !isOpen())
        return {};
    const int rows = end - first;
    const bool marked = m_mark.revision == m_store->revision() && m_mark.end > m_mark.first
                        && keysUsable();
    QVector<LogRow> page;
    if (marked && first == m_mark.end)
        page = run(RowAfter, keyOf(m_mark.tail), false, rows, 0);
    else if (marked && end == m_mark.first)
        page = run(RowBefore, keyOf(m_mark.head), true, rows, 0);
    else if (marked && first == m_mark.first)
        page = run(RowFrom, keyOf(m_mark.head), false, rows, 0);
    else if (first == 0)
        page = run({}, {}, false, rows, 0);
    else if (m_condition.search.isEmpty() && keysUsable())
        page = readFromDay(first, rows);
    else
        page = readFromNearerEnd(first, end);

    m_mark = Mark();
    if (!page.isEmpty()) {
        m_mark.revision = m_store->revision();
        m_mark.first = first;
        m_mark.end = first + page.size();
        m_mark.head = page.first();
        m_mark.tail = page.last();
    }
    return page;
}

bool LogPageReader::isOpen() const
{
    return m_store && m_store->isOpen();
}

bool LogPageReader::keysUsable() const
{
    // A NULL date_time (left by an older program) compares to no key.
    const LogStore::Tally &tally = m_store->tally();
    for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
        if (it.key().dayNull)
            return false;
    }
    return true;
}

QVector<LogRow> LogPageReader::readFromDay(int first, int rows) const
{
    // Matching rows per day, in the order SQLite compares texts (their UTF-8 bytes). All
    // texts that start with one day lie together in that order, so the rows of the days
    // newer than the one holding position first are exactly those at or above the newer
    // day's text.
    QMap<QByteArray, QPair<QString, qint64>> days;
    const LogStore::Tally &tally = m_store->tally();
    for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
        if (!m_condition.admits(it.key()))
            continue;
        auto &day = days[it.key().day.toUtf8()];
        day.first = it.key().day;
        day.second += it.value();
    }
    qint64 skipped = 0;
    QString newer;
    for (auto it = days.cend(); it != days.cbegin();) {
        --it;
        if (skipped + it->second > first) {
            if (newer.isNull())
                return run({}, {}, false, rows, int(first - skipped));
            return run(QStringLiteral("date_time<?"), {newer}, false, rows,
                       int(first - skipped));
        }
        skipped += it->second;
        newer = it->first;
    }
    return {};
}

QVector<LogRow> LogPageReader::readFromNearerEnd(int first, int end)
{
    const int total = count();
    if (first >= total)
        return {};
    const int last = qMin(end, total);
    if (first <= total - last)
        return run({}, {}, false, last - first, first);
    return run({}, {}, true, last - first, total - last);
}

// A search's rows found through the full-text index are every match, gathered before the
// first is listed; walking the date_time order and testing each row stops at the page. When
// the matches lie thick (the count, known already, says how thick), the walk passes few rows
// and is the sooner of the two; the rows are the same either way.
bool LogPageReader::walkFindsSooner(int rowsToPass) const
{
    if (m_condition.search.isEmpty() || m_countRevision != m_store->revision() || m_count == 0)
        return false;
    qint64 filtered = 0;
    const LogStore::Tally &tally = m_store->tally();
    for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
        if (m_condition.admits(it.key()))
            filtered += it.value();
    }
    return qint64(rowsToPass) * filtered / m_count <= m_walkLimit;
}

QString LogPageReader::indexName() const
{
    if (!m_store->isIndexed())
        return {};
    const bool oneLevel = m_condition.levels.size() == 1;
    if (m_condition.currentRc)
        return oneLevel ? QStringLiteral("hmilogtb_rcid_level_time")
                        : QStringLiteral("hmilogtb_rcid_time");
    return oneLevel ? QStringLiteral("hmilogtb_level_time") : QStringLiteral("hmilogtb_time");
}

QVector<LogRow> LogPageReader::run(const QString &extra, const QVariantList &extraValues,
                                   bool ascending, int limit, int offset) const
{
    QVariantList values;
    QString where =
        m_condition.where(&values, m_store->hasSearchIndex() && !walkFindsSooner(offset + limit));
    if (!extra.isEmpty()) {
        where = where.isEmpty() ? extra : where + QLatin1String(" AND ") + extra;
        values << extraValues;
    }
    values << limit << offset;
    const QString index = indexName();
    const QString direction = ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const QString statement =
        QStringLiteral("SELECT level,title,date_time,rcid,rowid FROM %1%2%3 "
                       "ORDER BY date_time %4,rowid %4 LIMIT ? OFFSET ?")
            .arg(QLatin1String(LogStore::Table),
                 index.isEmpty() ? QString() : QStringLiteral(" INDEXED BY ") + index,
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, direction);
    QSqlQuery query = m_store->exec(statement, values);
    QVector<LogRow> rows;
    while (query.next()) {
        rows.append({query.value(0).toString(), query.value(1).toString(),
                     query.value(2).toString(), query.value(3).toString(),
                     query.value(4).toLongLong()});
    }
    if (ascending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace plova
