#pragma once

#include "logstore.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace plova {

// Which station log rows a page lists: the connected controller's only (when currentRc),
// the given levels only (none: every level), and rows in which any column matches the GLOB
// pattern "*<search>*" (case-sensitive; "*", "?" and "[" act as wildcards).
struct LogCondition {
    bool currentRc = false;
    QString rcid;
    QStringList levels;
    QString search;

    // The WHERE text ("" for no condition) with its values appended to values; no value is
    // ever part of the text. With searchIndex, a search that the full-text index can serve
    // (see indexQuery) finds its rows through the index "hmilogfts"; the rows are the same.
    QString where(QVariantList *values, bool searchIndex = false) const;
    // Whether the condition is a search the full-text index answers alone.
    bool searchesIndexOnly() const;
    // The full-text query (FTS5 syntax, trigram tokens) whose rows include every row the
    // search matches: each run of three or more characters that the search holds outside
    // its wildcards, as a phrase. Empty when there is no such run ("*", "RC", "a?b", "[0-9]")
    // or the search holds a NUL character: such a search scans the table. exact: the
    // query's rows are exactly the search's (a search without "*", "?" or "["), so no GLOB
    // needs to check them.
    static QString indexQuery(const QString &search, bool *exact = nullptr);
    // Whether the tally's rows of key match (the search is not looked at).
    bool admits(const LogStore::TallyKey &key) const;
    bool operator==(const LogCondition &other) const;
    bool operator!=(const LogCondition &other) const { return !(*this == other); }
};

// One row of the station log as a page shows it.
struct LogRow {
    QString level;
    QString title;
    QString dateTime;
    QString rcid;
    qint64 rowid = 0;
};

// Reads the station log the way the station log page lists it: the rows of a condition,
// newest first (date_time descending as text; rows of one date_time newest stored first),
// a range of positions at a time.
//
// The rows are those of "ORDER BY date_time DESC LIMIT n OFFSET first", but found without
// walking the table: counts come from the store's tally, the page after or before the one
// read last starts from that page's first or last row (its date_time and rowid), and any
// other page starts at the day that holds it, found from the tally. A page read before
// rows were added is not used as a starting point, since the new rows move every position.
class LogPageReader
{
public:
    // Without a store (null or not open) nothing matches.
    explicit LogPageReader(const LogStore *store);

    void setCondition(const LogCondition &condition);
    const LogCondition &condition() const { return m_condition; }
    // The rows that match the condition: from the tally, or counted in the table when
    // there is a search. Kept while the store's revision stays.
    int count();
    // The rows at positions [first, end), at most end - first of them.
    QVector<LogRow> read(int first, int end);
    // How many rows a search's read may expect to test one by one in date_time order before
    // it takes the full-text index instead (default 20000, a few milliseconds; -1: always
    // the index). The rows are the same either way.
    void setWalkLimit(qint64 rows) { m_walkLimit = rows; }

private:
    struct Mark {
        qint64 revision = -1;
        int first = 0;
        int end = 0;
        LogRow head;
        LogRow tail;
    };

    bool isOpen() const;
    bool keysUsable() const;
    QVector<LogRow> run(const QString &extra, const QVariantList &extraValues, bool ascending,
                        int limit, int offset) const;
    QVector<LogRow> readFromDay(int first, int rows) const;
    QVector<LogRow> readFromNearerEnd(int first, int end);
    QString indexName() const;
    bool walkFindsSooner(int rowsToPass) const;

    const LogStore *m_store;
    LogCondition m_condition;
    Mark m_mark;
    int m_count = 0;
    qint64 m_countRevision = -1;
    qint64 m_walkLimit = 20000;
};

} // namespace plova
