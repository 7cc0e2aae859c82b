#include "logstore.h"

#include <core/logger.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <QVector>

namespace plova {

const char *const LogStore::DefaultFile = "DataBases/hmilog.db";
const char *const LogStore::Table = "hmilogtb";
const char *const LogStore::SearchTable = "hmilogfts";
const char *const LogStore::TallyTable = "hmilogtally";

namespace {

const char *const Columns[] = {"level", "title", "date_time", "rcid"};

// The page reads order by date_time and filter by controller id and level; each index holds
// the filter columns first and date_time last, so that the matching rows come in page order.
// The last one serves the count of the tally when it is built: grouped by its columns, the
// rows are counted in index order instead of being sorted first (a tenth of the time at a
// million rows).
const char *const Indexes[][2] = {
    {"hmilogtb_time", "date_time"},
    {"hmilogtb_rcid_time", "rcid,date_time"},
    {"hmilogtb_level_time", "level,date_time"},
    {"hmilogtb_rcid_level_time", "rcid,level,date_time"},
    {"hmilogtb_day", "rcid,level,substr(date_time,1,10)"},
};

// The full-text index of the four columns. Trigrams make every substring of three or more
// characters searchable, case_sensitive 1 keeps them as GLOB compares them; the text itself
// stays in the table (external content), the index holds only the trigrams and their
// positions. columnsize=0: no ranking, so no per-row sizes.
const char *const SearchIndex =
    "CREATE VIRTUAL TABLE IF NOT EXISTS hmilogfts USING fts5(level,title,date_time,rcid,"
    "content='hmilogtb',columnsize=0,tokenize='trigram case_sensitive 1')";

// Whatever program writes the table, these keep the index in step with it. An external
// content index forgets a row by being given the row's old values.
const char *const SearchTriggers[][2] = {
    {"hmilogtb_fts_insert",
     "CREATE TRIGGER hmilogtb_fts_insert AFTER INSERT ON hmilogtb BEGIN "
     "INSERT INTO hmilogfts(rowid,level,title,date_time,rcid) "
     "VALUES (new.rowid,new.level,new.title,new.date_time,new.rcid); END"},
    {"hmilogtb_fts_delete",
     "CREATE TRIGGER hmilogtb_fts_delete AFTER DELETE ON hmilogtb BEGIN "
     "INSERT INTO hmilogfts(hmilogfts,rowid,level,title,date_time,rcid) "
     "VALUES ('delete',old.rowid,old.level,old.title,old.date_time,old.rcid); END"},
    {"hmilogtb_fts_update",
     "CREATE TRIGGER hmilogtb_fts_update AFTER UPDATE ON hmilogtb BEGIN "
     "INSERT INTO hmilogfts(hmilogfts,rowid,level,title,date_time,rcid) "
     "VALUES ('delete',old.rowid,old.level,old.title,old.date_time,old.rcid); "
     "INSERT INTO hmilogfts(rowid,level,title,date_time,rcid) "
     "VALUES (new.rowid,new.level,new.title,new.date_time,new.rcid); END"},
};

// The tally kept in the file: one row per controller id, level and day with its number of
// rows, so that a start reads a few hundred rows instead of counting a year of them. A NULL
// stays NULL, as the GROUP BY over the table keeps it apart; the unique key pairs each column
// (a NULL as the empty text) with whether it is NULL, so that a NULL is a key of its own and
// each insert is one upsert found by the key alone. An insert that looked the key up first
// would read the table it writes, and SQLite would set up a temporary table for every row:
// each insert at the station's pace would cost several times as much.
const char *const TallyTableSql =
    "CREATE TABLE hmilogtally (rcid TEXT,level TEXT,day TEXT,rows INTEGER)";
const char *const TallyKeyColumns = "ifnull(rcid,''),rcid IS NULL,ifnull(level,''),"
                                    "level IS NULL,ifnull(day,''),day IS NULL";
const char *const TallyCount =
    "SELECT rcid,level,substr(date_time,1,10),count(*) FROM hmilogtb GROUP BY 1,2,3";

QString tallyIndexSql()
{
    return QStringLiteral("CREATE UNIQUE INDEX hmilogtally_key ON hmilogtally (%1)")
        .arg(QLatin1String(TallyKeyColumns));
}

// The tally key of the table row that the trigger names ("new" or "old"), as the index
// holds it, so that the index finds it.
QString tallyKey(const char *row)
{
    return QStringLiteral("(%2)=(ifnull(%1.rcid,''),%1.rcid IS NULL,ifnull(%1.level,''),"
                          "%1.level IS NULL,ifnull(substr(%1.date_time,1,10),''),"
                          "%1.date_time IS NULL)")
        .arg(QLatin1String(row), QLatin1String(TallyKeyColumns));
}

QString countIn(const char *row)
{
    return QStringLiteral("INSERT INTO hmilogtally VALUES (%1.rcid,%1.level,"
                          "substr(%1.date_time,1,10),1) ON CONFLICT (%2) "
                          "DO UPDATE SET rows=rows+1; ")
        .arg(QLatin1String(row), QLatin1String(TallyKeyColumns));
}

// A tally row that reaches no rows goes, as it would be absent from the GROUP BY.
QString countOut(const char *row)
{
    return QStringLiteral("UPDATE hmilogtally SET rows=rows-1 WHERE %1; "
                          "DELETE FROM hmilogtally WHERE %1 AND rows<=0; ")
        .arg(tallyKey(row));
}

struct Trigger {
    QString name;
    QString sql;
};

// Like the full-text index's, these keep the tally in step whatever program writes the table.
QVector<Trigger> tallyTriggers()
{
    const auto trigger = [](const char *name, const char *event, const QString &body) {
        return Trigger{QLatin1String(name),
                       QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON hmilogtb BEGIN %3END")
                           .arg(QLatin1String(name), QLatin1String(event), body)};
    };
    return {trigger("hmilogtb_tally_insert", "INSERT", countIn("new")),
            trigger("hmilogtb_tally_delete", "DELETE", countOut("old")),
            trigger("hmilogtb_tally_update", "UPDATE OF level,date_time,rcid",
                    countOut("old") + countIn("new"))};
}

// Lines that go to the library's log file and the console.
void fileLine(QChar level, const QString &text)
{
    doral::QFLog(doral::logColour(level), doral::logPrefix(level), QString(),
                 QStringLiteral("./log/plova"), QStringLiteral("log"))
        << text;
}

void consoleLine(const QString &text)
{
    const QChar info = QLatin1Char('I');
    doral::QLog(doral::logColour(info), doral::logPrefix(info)) << text;
}

QString table()
{
    return QLatin1String(LogStore::Table);
}

// Empty, never null: a null text would be stored as NULL.
QString textOf(const QJsonObject &record, const char *key)
{
    const QString text = record.value(QLatin1String(key)).toString();
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

LogStore::LogStore(const QString &file)
    : m_file(file)
{
}

LogStore::~LogStore()
{
    close();
}

bool LogStore::open()
{
    const bool fresh = !QFileInfo::exists(m_file);
    if (fresh)
        QDir().mkpath(QFileInfo(m_file).absolutePath());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    m_db.setHostName(QStringLiteral("127.0.0.1"));
    m_db.setDatabaseName(m_file);
    if (!m_db.open()) {
        fileLine(QLatin1Char('W'), QStringLiteral("can not found hmilog.db"));
        return false;
    }
    const bool prepared = prepareTable(fresh);
    createIndexes();
    if (prepared) {
        createSearchIndex();
        keepTally();
    }
    return prepared;
}

bool LogStore::prepareTable(bool fresh)
{
    if (fresh)
        return createTable();
    consoleLine(QStringLiteral("open 'hmi_log.db'!"));
    if (!tableExists()) {
        consoleLine(QStringLiteral("can not found '%1'! Will create it.").arg(table()));
        return createTable();
    }
    consoleLine(QStringLiteral("found table '%1'!").arg(table()));
    if (tableIsCurrent())
        return true;
    fileLine(QLatin1Char('W'), QStringLiteral("Existing table's header names are out-of-date, "
                                              "will delete it and create new table."));
    exec(QStringLiteral("DROP TABLE %1").arg(table()));
    return createTable();
}

bool LogStore::createIndexes()
{
    // A table kept from an earlier version gets its indexes here, once (seconds for a
    // million rows); dropping the table dropped them with it.
    m_indexed = true;
    for (const auto &index : Indexes) {
        const QSqlQuery query =
            exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                     .arg(QLatin1String(index[0]), table(), QLatin1String(index[1])));
        m_indexed = m_indexed && query.isActive();
    }
    return m_indexed;
}

// The index is made, or made whole again, when it or any of its triggers is missing: a file of
// an earlier version (seconds for a million rows, once), or a table dropped and made anew,
// which took its triggers with it. Rows stored meanwhile without the triggers are then in
// the index too.
bool LogStore::createSearchIndex()
{
    m_searchIndexed = false;
    const bool hadIndex = hasSchemaEntry(QStringLiteral("table"), QLatin1String(SearchTable));
    if (!exec(QLatin1String(SearchIndex)).isActive()) {
        fileLine(QLatin1Char('W'), QStringLiteral("no full-text index for the station log "
                                                  "(FTS5 trigram missing); searches scan"));
        return false;
    }
    bool whole = hadIndex;
    for (const auto &trigger : SearchTriggers) {
        if (hasSchemaEntry(QStringLiteral("trigger"), QLatin1String(trigger[0])))
            continue;
        whole = false;
        if (!exec(QLatin1String(trigger[1])).isActive())
            return false;
    }
    if (!whole
        && !exec(QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')")
                     .arg(QLatin1String(SearchTable)))
                .isActive()) {
        return false;
    }
    m_searchIndexed = true;
    return true;
}

// Built, or built whole again, when the table, its key or a trigger is missing or not the
// one this version makes: a file of an earlier version (some tenths of a second for a million
// rows, once), or a table dropped and made anew, which took the triggers with it. In one
// transaction, so that a tally cut short is not taken for whole.
bool LogStore::keepTally()
{
    m_tallyKept = false;
    const QVector<Trigger> triggers = tallyTriggers();
    bool whole = hasSchemaEntry(QStringLiteral("table"), QLatin1String(TallyTable),
                                QLatin1String(TallyTableSql))
                 && hasSchemaEntry(QStringLiteral("index"), QStringLiteral("hmilogtally_key"),
                                   tallyIndexSql());
    for (const Trigger &trigger : triggers)
        whole = whole && hasSchemaEntry(QStringLiteral("trigger"), trigger.name, trigger.sql);
    if (whole) {
        m_tallyKept = true;
        return true;
    }
    if (!m_db.transaction())
        return false;
    bool built = true;
    for (const Trigger &trigger : triggers)
        built = built && exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger.name).isActive();
    built = built && exec(QStringLiteral("DROP TABLE IF EXISTS hmilogtally")).isActive()
            && exec(QLatin1String(TallyTableSql)).isActive() && exec(tallyIndexSql()).isActive()
            && exec(QStringLiteral("INSERT INTO hmilogtally ") + QLatin1String(TallyCount))
                   .isActive();
    for (const Trigger &trigger : triggers)
        built = built && exec(trigger.sql).isActive();
    if (!built || !m_db.commit()) {
        m_db.rollback();
        fileLine(QLatin1Char('W'), QStringLiteral("no kept tally for the station log; its "
                                                  "counts scan the table"));
        return false;
    }
    m_tallyKept = true;
    return true;
}

// With sql, the entry must also have been made by that very statement (SQLite keeps it).
bool LogStore::hasSchemaEntry(const QString &type, const QString &name,
                              const QString &sql) const
{
    QSqlQuery query = exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type=? AND "
                                          "name=?"),
                           {type, name});
    return query.next() && (sql.isNull() || query.value(0).toString() == sql);
}

bool LogStore::isOpen() const
{
    return m_db.isOpen();
}

void LogStore::close()
{
    if (!m_db.isValid())
        return;
    commit();
    m_db.close();
    m_db = QSqlDatabase();
    m_searchIndexed = false;
    m_tallyKept = false;
    m_tally.clear();
    m_rows = 0;
    m_tallyRead = false;
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

QSqlQuery LogStore::exec(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query(m_db);
    if (!isOpen())
        return query;
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        fileLine(QLatin1Char('E'), QStringLiteral("query data base failed! statement: %1 %2")
                                       .arg(statement, query.lastError().text()));
    }
    return query;
}

bool LogStore::insert(const QJsonObject &record)
{
    if (isOpen() && !m_inTransaction)
        m_inTransaction = m_db.transaction();
    QVariantList values;
    for (const char *column : Columns)
        values << textOf(record, column);
    const QSqlQuery query =
        exec(QStringLiteral("INSERT INTO %1 (level,title,date_time,rcid) VALUES (?,?,?,?)")
                 .arg(table()),
             values);
    if (query.isActive()) {
        ++m_revision;
        if (m_tallyRead) {
            TallyKey key;
            key.level = values.at(0).toString();
            key.day = values.at(2).toString().left(10);
            key.rcid = values.at(3).toString();
            ++m_tally[key];
            ++m_rows;
        }
    }
    ++m_pending;
    return m_pending >= CommitBatch;
}

bool LogStore::commit()
{
    if (m_pending == 0)
        return true;
    if (!isOpen())
        return false;
    // Without a transaction (the driver refused one) every row was stored on its own.
    if (m_inTransaction && !m_db.commit()) {
        fileLine(QLatin1Char('E'), QStringLiteral("commit of the station log failed: %1")
                                       .arg(m_db.lastError().text()));
        forgetLostBatch();
        return false;
    }
    m_pending = 0;
    m_inTransaction = false;
    return true;
}

// After a failed commit. A busy file leaves the transaction open, its rows in place for the
// next commit; a full disk or an I/O error makes SQLite roll it back, and the batch's rows
// are then in no file: the counts go back to the file's (read again at their next use), the
// revision moves on, as rows have gone, and the next row starts a new transaction. A new
// transaction can begin only where none is open: that is the test.
void LogStore::forgetLostBatch()
{
    if (!m_db.transaction())
        return;
    m_db.rollback();
    m_inTransaction = false;
    m_pending = 0;
    ++m_revision;
    m_tally.clear();
    m_rows = 0;
    m_tallyRead = false;
}

bool LogStore::TallyKey::operator==(const TallyKey &other) const
{
    return rcidNull == other.rcidNull && levelNull == other.levelNull
           && dayNull == other.dayNull && rcid == other.rcid && level == other.level
           && day == other.day;
}

uint qHash(const LogStore::TallyKey &key, uint seed)
{
    return qHash(key.rcid, seed) ^ qHash(key.level, seed + 1) ^ qHash(key.day, seed + 2)
           ^ (uint(key.rcidNull) | uint(key.levelNull) << 1 | uint(key.dayNull) << 2);
}

const LogStore::Tally &LogStore::tally() const
{
    if (m_tallyRead || !isOpen())
        return m_tally;
    m_tallyRead = true;
    // substr counts characters, as QString::left does for the rows inserted later. Without
    // the kept tally, the count of the table (grouped along the index "hmilogtb_day").
    QSqlQuery query =
        exec(m_tallyKept ? QStringLiteral("SELECT rcid,level,day,rows FROM hmilogtally")
                         : QLatin1String(TallyCount));
    while (query.next()) {
        TallyKey key;
        key.rcidNull = query.isNull(0);
        key.levelNull = query.isNull(1);
        key.dayNull = query.isNull(2);
        key.rcid = query.value(0).toString();
        key.level = query.value(1).toString();
        key.day = query.value(2).toString();
        // Keys that SQLite keeps apart (a text and the same bytes as a blob) are one here.
        const qint64 rows = query.value(3).toLongLong();
        m_tally[key] += rows;
        m_rows += rows;
    }
    return m_tally;
}

qint64 LogStore::rowCount() const
{
    tally();
    return m_rows;
}

QHash<QString, qint64> LogStore::levelCounts() const
{
    QHash<QString, qint64> counts;
    const Tally &rows = tally();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (!it.key().levelNull)
            counts[it.key().level] += it.value();
    }
    return counts;
}

bool LogStore::tableExists() const
{
    return m_db.tables(QSql::Tables).contains(table());
}

bool LogStore::tableIsCurrent() const
{
    QSqlQuery query = exec(QStringLiteral("pragma table_info([%1])").arg(table()));
    QStringList names;
    while (query.next())
        names << query.value(1).toString();
    query.finish();
    QStringList expected;
    for (const char *column : Columns)
        expected << QLatin1String(column);
    return names == expected;
}

bool LogStore::createTable() const
{
    const QSqlQuery query = exec(
        QStringLiteral("CREATE TABLE %1 (level TEXT,title TEXT,date_time TEXT,rcid TEXT)")
            .arg(table()));
    return query.isActive();
}

} // namespace plova
