#include "logstore.h"

#include <core/logger.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>

namespace plova {

const char *const LogStore::DefaultFile = "DataBases/hmilog.db";
const char *const LogStore::Table = "hmilogtb";

namespace {

const char *const Columns[] = {"level", "title", "date_time", "rcid"};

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
    exec(QStringLiteral("INSERT INTO %1 (level,title,date_time,rcid) VALUES (?,?,?,?)")
             .arg(table()),
         values);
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
        return false;
    }
    m_pending = 0;
    m_inTransaction = false;
    return true;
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
