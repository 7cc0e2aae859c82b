#pragma once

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
class LogStore
{
public:
    static const char *const DefaultFile;
    static const char *const Table;
    static const int CommitBatch = 50;

    explicit LogStore(const QString &file = QLatin1String(DefaultFile));
    ~LogStore();
    LogStore(const LogStore &) = delete;
    LogStore &operator=(const LogStore &) = delete;

    // Opens the store, creating its folder, file and table as needed. A table whose columns
    // are not exactly level, title, date_time, rcid (in this order) is dropped and made anew.
    // False when the database cannot be opened; the store then runs no statement.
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
    // Commits the open transaction when rows are pending; false when the commit failed (the
    // rows stay pending and the next commit tries again).
    bool commit();
    int pending() const { return m_pending; }

private:
    bool tableExists() const;
    bool tableIsCurrent() const;
    bool createTable() const;

    QString m_file;
    QSqlDatabase m_db;
    int m_pending = 0;
    bool m_inTransaction = false;
};

} // namespace plova
