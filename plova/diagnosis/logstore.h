#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace plova {

// The station log store: the SQLite file "DataBases/hmilog.db" with the one table
// "hmilogtb" (level, title, date_time, rcid), opened as the application's default database
// connection so that every log page reads through it and sees rows not yet committed.
//
// Rows are batched: one transaction stays open until commit(), which the log module runs at
// every 50th pending row, on its timer and when it ends. Values are always bound, never
// pasted into a statement. GUI thread only.
//
// A station that runs for a year gathers a million rows, so the store keeps what the pages
// would otherwise scan the table for: indexes on date_time and on the filter columns, and a
// tally of the rows per controller id, level and day, from which any filter's row count and
// the position of a page are found without a scan (see LogPageReader). The tally is kept in
// the file, in the table "hmilogtally" (rcid, level, day, rows; one row a key, a NULL a key of
// its own), by the triggers "hmilogtb_tally_insert" (one upsert a row),
// "hmilogtb_tally_delete" and "hmilogtb_tally_update", so that a start reads it instead of
// counting every row; read once, the store keeps it up to date with its own inserts, as its
// connection sees them (a row of the open transaction counts, a batch rolled back does not).
//
// A search ("*<text>*" as a case-sensitive GLOB over the four columns) goes through the
// full-text index "hmilogfts": an FTS5 table over the same columns with the trigram
// tokenizer (case_sensitive 1), its content read from "hmilogtb" and kept in step by the
// triggers "hmilogtb_fts_insert", "hmilogtb_fts_delete" and "hmilogtb_fts_update". The table
// "hmilogtb" itself keeps its four columns, so a station of an earlier version still accepts
// the file (and its inserts, through the triggers, keep the index in step). Without FTS5 or
// its trigram tokenizer there is no index and a search scans the table.
class LogStore
{
public:
    static const char *const DefaultFile;
    static const char *const Table;
    static const char *const SearchTable; // "hmilogfts"
    static const char *const TallyTable;  // "hmilogtally"
    static const int CommitBatch = 50;

    // Rows that share controller id, level and day (the first ten characters of date_time).
    // A NULL in a column that an older program left there is kept apart from an empty text:
    // it equals no filter value.
    struct TallyKey {
        QString rcid;
        QString level;
        QString day;
        bool rcidNull = false;
        bool levelNull = false;
        bool dayNull = false;
        bool operator==(const TallyKey &other) const;
    };
    using Tally = QHash<TallyKey, qint64>;

    explicit LogStore(const QString &file = QLatin1String(DefaultFile));
    ~LogStore();
    LogStore(const LogStore &) = delete;
    LogStore &operator=(const LogStore &) = delete;

    // Opens the store, creating its folder, file, table and indexes as needed. A table whose
    // columns are not exactly level, title, date_time, rcid (in this order) is dropped and
    // made anew. False when the database cannot be opened; the store then runs no statement.
    bool open();
    bool isOpen() const;
    // Commits what is pending and closes the connection.
    void close();

    // Runs one statement with its positional values bound in order; the query comes back
    // positioned before its first row. Unexecuted (no rows) when the store is not open.
    QSqlQuery exec(const QString &statement, const QVariantList &values = {}) const;
    // Adds one record {"level", "title", "date_time", "rcid"} (missing members are stored as
    // empty texts) to the open transaction. Returns true when the batch is full and should
    // be committed.
    bool insert(const QJsonObject &record);
    // Commits the open transaction when rows are pending; false when the commit failed. On a
    // busy file the rows stay pending and the next commit tries again; when SQLite rolled
    // the transaction back (a full disk, an I/O error) they are gone, and so are their counts.
    bool commit();
    int pending() const { return m_pending; }

    // True when the indexes exist, so that statements may name them.
    bool isIndexed() const { return m_indexed; }
    // True when the full-text index exists and is in step with the table.
    bool hasSearchIndex() const { return m_searchIndexed; }
    // True when the tally is kept in the file, so that reading it counts no rows.
    bool keepsTally() const { return m_tallyKept; }
    // Grows with every row stored: what was read at one revision is still in place while
    // the revision stays.
    qint64 revision() const { return m_revision; }
    // The rows per controller id, level and day; read from the file on first use.
    const Tally &tally() const;
    // All rows of the table (0 without a store), from the tally.
    qint64 rowCount() const;
    // The rows per level (a NULL level left out), from the tally.
    QHash<QString, qint64> levelCounts() const;

private:
    bool tableExists() const;
    bool tableIsCurrent() const;
    bool createTable() const;
    bool prepareTable(bool fresh);
    bool createIndexes();
    bool createSearchIndex();
    bool keepTally();
    bool hasSchemaEntry(const QString &type, const QString &name,
                        const QString &sql = QString()) const;
    void forgetLostBatch();

    QString m_file;
    QSqlDatabase m_db;
    int m_pending = 0;
    bool m_inTransaction = false;
    bool m_indexed = false;
    bool m_searchIndexed = false;
    bool m_tallyKept = false;
    qint64 m_revision = 0;
    mutable Tally m_tally;
    mutable qint64 m_rows = 0;
    mutable bool m_tallyRead = false;
};

uint qHash(const LogStore::TallyKey &key, uint seed = 0);

} // namespace plova
