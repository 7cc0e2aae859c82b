// The station log store on a real SQLite file: the table is prepared as the log module opens
// the store, rows are batched into one transaction and values are bound, never pasted.

#include "../../filesizelimit.h"
#include "diagnosis/logstore.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Reader = QStringLiteral("reader");
const QStringList Indexes{"hmilogtb_day", "hmilogtb_level_time", "hmilogtb_rcid_level_time",
                          "hmilogtb_rcid_time", "hmilogtb_time"};
// The full-text index: its table and the tables FTS5 keeps it in.
const QStringList SearchTables{"hmilogfts", "hmilogfts_config", "hmilogfts_data",
                               "hmilogfts_idx"};

// A second connection, as another program would open the file: it sees committed rows only.
class ReaderConnection
{
public:
    explicit ReaderConnection(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Reader);
        db.setDatabaseName(file);
        db.open();
    }
    ~ReaderConnection() { QSqlDatabase::removeDatabase(Reader); }

    QStringList run(const QString &statement) const
    {
        QSqlQuery query(QSqlDatabase::database(Reader));
        query.exec(statement);
        QStringList rows;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << (query.value(i).isNull() ? QStringLiteral("NULL")
                                                   : query.value(i).toString());
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }
    QStringList columns() const
    {
        QStringList names;
        for (const QString &row : run(QStringLiteral("pragma table_info([hmilogtb])")))
            names << row.section(QLatin1Char('|'), 1, 1);
        return names;
    }
    // The indexes the page reads rely on; they change nothing of the column check.
    QStringList indexes() const
    {
        return run(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND "
                                  "tbl_name='hmilogtb' ORDER BY name"));
    }
    // The titles of the rows the full-text index finds for the query, in row order.
    QStringList searched(const QString &query) const
    {
        return run(QStringLiteral("SELECT title FROM hmilogtb WHERE rowid IN (SELECT rowid "
                                  "FROM hmilogfts WHERE hmilogfts MATCH '%1') ORDER BY rowid")
                       .arg(query));
    }
    int count() const
    {
        return run(QStringLiteral("SELECT count(*) FROM hmilogtb")).value(0).toInt();
    }
    bool write(const QString &statement) const
    {
        return QSqlQuery(QSqlDatabase::database(Reader)).exec(statement);
    }
    // The tally kept in the file and the same counted from the table, in one order.
    QStringList keptTally() const
    {
        return run(QStringLiteral("SELECT rcid,level,day,rows FROM hmilogtally "
                                  "ORDER BY 1,2,3"));
    }
    QStringList countedTally() const
    {
        return run(QStringLiteral("SELECT rcid,level,substr(date_time,1,10),count(*) "
                                  "FROM hmilogtb GROUP BY 1,2,3 ORDER BY 1,2,3"));
    }
};

QJsonObject entry(const QString &title)
{
    return {{"level", "info"}, {"title", title}, {"date_time", "2024-05-01/10:00:00"},
            {"rcid", "LOCALHOST"}};
}

void prepare(const QString &file, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Reader);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        for (const QString &statement : statements)
            QVERIFY2(QSqlQuery(db).exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase(Reader);
}

// A file as an earlier version left it: the table alone, with rows of RC1 over two days, one
// of NULLs and empty texts, and moreRows.
void prepareOlderFile(const QString &file, const QString &moreRows = QString())
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    prepare(file, {QStringLiteral("CREATE TABLE hmilogtb (level TEXT,title TEXT,date_time TEXT,"
                                  "rcid TEXT)"),
                   QStringLiteral("INSERT INTO hmilogtb VALUES "
                                  "('info','a','2025-01-01/10:00:00','RC1'),"
                                  "('info','b','2025-01-01/11:00:00','RC1'),"
                                  "('error','c','2025-01-02/10:00:00','RC1'),"
                                  "(NULL,'d',NULL,'')")
                       + moreRows});
}

// The tally as the previous version kept it: no unique key, so a key could have several rows;
// each insert looked the key up and inserted where it found none.
void addPreviousTally(const QString &file)
{
    const QString key = QStringLiteral("rcid IS %1.rcid AND level IS %1.level AND "
                                       "day IS substr(%1.date_time,1,10)");
    const QString in = QStringLiteral("UPDATE hmilogtally SET rows=rows+1 WHERE %1; "
                                      "INSERT INTO hmilogtally SELECT new.rcid,new.level,"
                                      "substr(new.date_time,1,10),1 WHERE NOT EXISTS "
                                      "(SELECT 1 FROM hmilogtally WHERE %1); ")
                           .arg(key.arg(QLatin1String("new")));
    const QString out = QStringLiteral("UPDATE hmilogtally SET rows=rows-1 WHERE %1; "
                                       "DELETE FROM hmilogtally WHERE %1 AND rows<=0; ")
                            .arg(key.arg(QLatin1String("old")));
    const QString trigger = QStringLiteral("CREATE TRIGGER hmilogtb_tally_%1 AFTER %2 ON "
                                           "hmilogtb BEGIN %3END");
    // The two rows of RC1's info on the first day, kept as two tally rows of one key.
    prepare(file, {QStringLiteral("CREATE TABLE hmilogtally (rcid TEXT,level TEXT,day TEXT,"
                                  "rows INTEGER)"),
                   QStringLiteral("CREATE INDEX hmilogtally_key ON hmilogtally "
                                  "(rcid,level,day)"),
                   QStringLiteral("INSERT INTO hmilogtally VALUES "
                                  "('RC1','info','2025-01-01',1),('RC1','info','2025-01-01',1),"
                                  "('RC1','error','2025-01-02',1),('',NULL,NULL,1)"),
                   trigger.arg(QLatin1String("insert"), QLatin1String("INSERT"), in),
                   trigger.arg(QLatin1String("delete"), QLatin1String("DELETE"), out),
                   trigger.arg(QLatin1String("update"),
                               QLatin1String("UPDATE OF level,date_time,rcid"), out + in)});
}

// The store's counts against a count of the table (rows as ReaderConnection lists them).
void compareCounts(const plova::LogStore &store, const QStringList &counted)
{
    qint64 rows = 0;
    QHash<QString, qint64> levels;
    for (const QString &row : counted) {
        const QStringList fields = row.split(QLatin1Char('|'));
        rows += fields.last().toLongLong();
        if (fields.at(1) != QLatin1String("NULL"))
            levels[fields.at(1)] += fields.last().toLongLong();
    }
    QCOMPARE(store.rowCount(), rows);
    QCOMPARE(store.levelCounts(), levels);
}

// Commits the store's batch while its file may not grow (as on a full disk) or while another
// connection reads it; true when the commit failed.
bool commitFails(plova::LogStore *store, const QString &file, const QString &failure)
{
    if (failure == QLatin1String("full disk")) {
        FileSizeLimit limit(rlim_t(QFileInfo(file).size()));
        return !store->commit();
    }
    store->exec(QStringLiteral("PRAGMA busy_timeout=0"));
    QSqlQuery reading(QSqlDatabase::database(Reader));
    reading.exec(QStringLiteral("SELECT title FROM hmilogtb"));
    return reading.next() && !store->commit();
}

} // namespace

class TestLogStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void firstStartCreatesFolderFileAndTable();
    void existingTableIsCheckedByItsColumns_data();
    void existingTableIsCheckedByItsColumns();
    void rowsAreCommittedInBatchesOfFifty();
    void closingCommitsWhatIsPending();
    void valuesAreStoredAsGiven();
    void searchIndexFollowsEveryWrite();
    void storeThatCannotOpenRunsNoStatement();
    void tallyCountsRowsPerControllerLevelAndDay();
    void keptTallyEqualsAFullCount_data();
    void keptTallyEqualsAFullCount();
    void previousTallyIsRebuiltOnce();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void TestLogStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath(QStringLiteral("DataBases/hmilog.db"));
}

void TestLogStore::firstStartCreatesFolderFileAndTable()
{
    QVERIFY(!QDir(m_dir->filePath(QStringLiteral("DataBases"))).exists());
    {
        plova::LogStore store(m_file);
        QVERIFY(store.open());
        QVERIFY(store.isOpen());
    }
    QVERIFY(QFile::exists(m_file));
    ReaderConnection reader(m_file);
    QCOMPARE(reader.columns(), QStringList({"level", "title", "date_time", "rcid"}));
    QCOMPARE(reader.indexes(), Indexes);
}

void TestLogStore::existingTableIsCheckedByItsColumns_data()
{
    QTest::addColumn<QString>("create");
    QTest::addColumn<bool>("rowsKept");
    QTest::newRow("three columns")
        << "CREATE TABLE hmilogtb (level TEXT,title TEXT,date_time TEXT)" << false;
    QTest::newRow("a fifth column")
        << "CREATE TABLE hmilogtb (level TEXT,title TEXT,date_time TEXT,rcid TEXT,x TEXT)"
        << false;
    QTest::newRow("another order")
        << "CREATE TABLE hmilogtb (title TEXT,level TEXT,date_time TEXT,rcid TEXT)" << false;
    QTest::newRow("the four columns in order")
        << "CREATE TABLE hmilogtb (level TEXT,title TEXT,date_time TEXT,rcid TEXT)" << true;
}

void TestLogStore::existingTableIsCheckedByItsColumns()
{
    QFETCH(QString, create);
    QFETCH(bool, rowsKept);
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    prepare(m_file, {create, QStringLiteral("INSERT INTO hmilogtb (level,title,date_time) "
                                            "VALUES ('info','old','2024-01-01/00:00:00')"),
                     QStringLiteral("CREATE TABLE other (a TEXT)")});
    {
        plova::LogStore store(m_file);
        QVERIFY(store.open());
    }
    ReaderConnection reader(m_file);
    QCOMPARE(reader.columns(), QStringList({"level", "title", "date_time", "rcid"}));
    QCOMPARE(reader.count(), rowsKept ? 1 : 0);
    QCOMPARE(reader.indexes(), Indexes);
    QCOMPARE(reader.run(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                       "ORDER BY name")),
             SearchTables + QStringList({"hmilogtally", "hmilogtb", "other"}));
    // Rows kept from before the index are in it; a table made anew leaves none behind.
    QCOMPARE(reader.searched(QStringLiteral("\"old\"")),
             rowsKept ? QStringList({"old"}) : QStringList());
}

// The index follows every write to the table, also those of a program that knows nothing of
// it (an earlier version of the station, a database tool), and a file whose index lost its
// triggers has it made whole again.
void TestLogStore::searchIndexFollowsEveryWrite()
{
    {
        plova::LogStore store(m_file);
        QVERIFY(store.open());
        QVERIFY(store.hasSearchIndex());
        store.insert(entry(QStringLiteral("Connection with RC established")));
        store.insert(entry(QStringLiteral("Disconnected with RC")));
    }
    ReaderConnection reader(m_file);
    QCOMPARE(reader.searched(QStringLiteral("\"Conn\"")),
             QStringList({"Connection with RC established"}));
    QCOMPARE(reader.searched(QStringLiteral("\"with RC\"")),
             QStringList({"Connection with RC established", "Disconnected with RC"}));
    reader.run(QStringLiteral("INSERT INTO hmilogtb VALUES ('info','Joint 3 over speed limit',"
                              "'2024-05-02/10:00:00','RC1')"));
    reader.run(QStringLiteral("UPDATE hmilogtb SET title='Reconnected' WHERE title LIKE "
                              "'Disconnected%'"));
    reader.run(QStringLiteral("DELETE FROM hmilogtb WHERE title LIKE 'Connection%'"));
    QCOMPARE(reader.searched(QStringLiteral("\"with RC\"")), QStringList());
    QCOMPARE(reader.searched(QStringLiteral("\"onnect\"")), QStringList({"Reconnected"}));
    QCOMPARE(reader.searched(QStringLiteral("\"Joint 3\"")),
             QStringList({"Joint 3 over speed limit"}));
    // The table's columns are as an earlier version checks them.
    QCOMPARE(reader.columns(), QStringList({"level", "title", "date_time", "rcid"}));

    reader.run(QStringLiteral("DROP TRIGGER hmilogtb_fts_insert"));
    reader.run(QStringLiteral("INSERT INTO hmilogtb VALUES ('info','unseen',"
                              "'2024-05-03/10:00:00','RC1')"));
    QCOMPARE(reader.searched(QStringLiteral("\"unseen\"")), QStringList());
    {
        plova::LogStore store(m_file);
        QVERIFY(store.open());
        QVERIFY(store.hasSearchIndex());
    }
    QCOMPARE(reader.searched(QStringLiteral("\"unseen\"")), QStringList({"unseen"}));
    QCOMPARE(reader.searched(QStringLiteral("\"onnect\"")), QStringList({"Reconnected"}));
}

void TestLogStore::rowsAreCommittedInBatchesOfFifty()
{
    plova::LogStore store(m_file);
    QVERIFY(store.open());
    ReaderConnection reader(m_file);
    for (int i = 1; i < plova::LogStore::CommitBatch; ++i)
        QVERIFY(!store.insert(entry(QString::number(i))));
    QCOMPARE(store.pending(), 49);
    QCOMPARE(reader.count(), 0);
    QVERIFY(store.insert(entry(QStringLiteral("50"))));
    QVERIFY(store.commit());
    QCOMPARE(store.pending(), 0);
    QCOMPARE(reader.count(), 50);
    QVERIFY(!store.insert(entry(QStringLiteral("51"))));
    QCOMPARE(reader.count(), 50);
}

void TestLogStore::closingCommitsWhatIsPending()
{
    {
        plova::LogStore store(m_file);
        QVERIFY(store.open());
        store.insert(entry(QStringLiteral("last words")));
    }
    ReaderConnection reader(m_file);
    QCOMPARE(reader.run(QStringLiteral("SELECT title FROM hmilogtb")),
             QStringList({"last words"}));
}

void TestLogStore::valuesAreStoredAsGiven()
{
    {
        plova::LogStore store(m_file);
        QVERIFY(store.open());
        store.insert(entry(QStringLiteral("it's done'); DROP TABLE hmilogtb; --")));
        store.insert(QJsonObject{{"title", "no level"}});
    }
    ReaderConnection reader(m_file);
    QCOMPARE(reader.run(QStringLiteral("SELECT level,title,date_time,rcid FROM hmilogtb")),
             QStringList({"info|it's done'); DROP TABLE hmilogtb; --|2024-05-01/10:00:00|"
                          "LOCALHOST",
                          "|no level||"}));
}

void TestLogStore::storeThatCannotOpenRunsNoStatement()
{
    // A plain file where the folder should be: neither folder nor database can be made.
    QFile blocker(m_dir->filePath(QStringLiteral("DataBases")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    plova::LogStore store(m_file);
    QVERIFY(!store.open());
    QVERIFY(!store.isOpen());
    QSqlQuery query = store.exec(QStringLiteral("SELECT 1"));
    QVERIFY(!query.isActive());
    QVERIFY(!query.next());
    store.insert(entry(QStringLiteral("lost")));
    QCOMPARE(store.pending(), 1);
    QVERIFY(!store.commit());
}

void TestLogStore::tallyCountsRowsPerControllerLevelAndDay()
{
    prepareOlderFile(m_file);
    plova::LogStore store(m_file);
    QVERIFY(store.open());
    QCOMPARE(store.rowCount(), qint64(4));
    const qint64 revision = store.revision();
    store.insert(entry(QStringLiteral("one more")));
    QVERIFY(store.revision() > revision);
    QCOMPARE(store.rowCount(), qint64(5));

    const auto rowsOf = [&store](const QString &rcid, const QString &level, const QString &day) {
        plova::LogStore::TallyKey key;
        key.rcid = rcid;
        key.level = level;
        key.day = day;
        return store.tally().value(key);
    };
    QCOMPARE(rowsOf("RC1", "info", "2025-01-01"), qint64(2));
    QCOMPARE(rowsOf("RC1", "error", "2025-01-02"), qint64(1));
    QCOMPARE(rowsOf("LOCALHOST", "info", "2024-05-01"), qint64(1));
    // NULLs stay apart from empty texts.
    plova::LogStore::TallyKey nulls;
    nulls.levelNull = true;
    nulls.dayNull = true;
    QCOMPARE(store.tally().value(nulls), qint64(1));
    QCOMPARE(rowsOf("", "", ""), qint64(0));
}

void TestLogStore::keptTallyEqualsAFullCount_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<bool>("keptWhileOpen");
    QTest::addColumn<QString>("commitFailure");
    QTest::newRow("older file, nothing written since") << QStringList() << true << "";
    QTest::newRow("rows inserted")
        << QStringList{"INSERT INTO hmilogtb VALUES ('error','e','2025-01-02/12:00:00','RC1'),"
                       "('info','n',NULL,NULL),('warning','w','2025-01-03/08:00:00','RC2')"}
        << true << "";
    QTest::newRow("a row of a day deleted")
        << QStringList{"DELETE FROM hmilogtb WHERE title='a'"} << true << "";
    QTest::newRow("every row of a day deleted")
        << QStringList{"DELETE FROM hmilogtb WHERE date_time LIKE '2025-01-01%'"} << true
        << "";
    QTest::newRow("rows with NULLs deleted")
        << QStringList{"DELETE FROM hmilogtb WHERE level IS NULL"} << true << "";
    QTest::newRow("every row deleted") << QStringList{"DELETE FROM hmilogtb"} << true << "";
    QTest::newRow("level, day and controller changed")
        << QStringList{"UPDATE hmilogtb SET level='error',date_time='2025-02-01/00:00:00',"
                       "rcid=NULL WHERE title='b'"}
        << true << "";
    QTest::newRow("title changed") << QStringList{"UPDATE hmilogtb SET title='x'"} << true
                                   << "";
    QTest::newRow("a trigger lost, then rows inserted")
        << QStringList{"DROP TRIGGER hmilogtb_tally_insert",
                       "INSERT INTO hmilogtb VALUES ('error','e','2025-01-02/12:00:00','RC1')"}
        << false << "";
    // SQLite keeps a controller id stored as bytes apart from the same text; the store's key
    // is the text, so both tally rows come to one key.
    QTest::newRow("two tally rows of one key")
        << QStringList{"INSERT INTO hmilogtb VALUES "
                       "('info','bytes','2025-01-01/12:00:00',CAST('RC1' AS BLOB))"}
        << true << "";
    // A full disk at the commit: SQLite rolls the batch back, and the counts with it.
    QTest::newRow("a commit failed on a full disk") << QStringList() << true << "full disk";
    // Another program reading the file: the batch stays for the next commit. Until then no
    // new reader may start.
    QTest::newRow("a commit failed on a busy file") << QStringList() << false << "busy file";
}

// Whatever program writes the table, the tally kept in the file is what counting the table
// gives; a store opened on a file whose tally is missing or cut off from the table builds it.
void TestLogStore::keptTallyEqualsAFullCount()
{
    QFETCH(QStringList, writes);
    QFETCH(bool, keptWhileOpen);
    QFETCH(QString, commitFailure);
    // Two rows share NULLs: they count together, apart from empty texts.
    prepareOlderFile(m_file, QStringLiteral(",(NULL,'d2',NULL,'')"));
    ReaderConnection reader(m_file);
    {
        plova::LogStore store(m_file);
        QVERIFY(store.open());
        QVERIFY(store.keepsTally());
        QCOMPARE(reader.keptTally(), reader.countedTally());
        // Read, as the pages read it at start: from here on the store's inserts raise it.
        store.rowCount();
        store.insert(entry(QStringLiteral("one more")));
        QVERIFY(store.commit());
        for (const QString &statement : writes)
            QVERIFY2(reader.write(statement), qPrintable(statement));
        if (!commitFailure.isEmpty()) {
            // Rows enough to grow the file.
            for (int i = 0; i < 40; ++i)
                store.insert(entry(QStringLiteral("batch %1 ").arg(i).repeated(20)));
            QVERIFY(commitFails(&store, m_file, commitFailure));
        }
        if (keptWhileOpen)
            QCOMPARE(reader.keptTally(), reader.countedTally());
        if (writes.isEmpty()) {
            // The store's own rows: its counts are the file's after its next commit.
            store.insert(entry(QStringLiteral("after")));
            QVERIFY(store.commit());
            compareCounts(store, reader.countedTally());
            if (QTest::currentTestFailed())
                return;
        }
    }
    plova::LogStore store(m_file);
    QVERIFY(store.open());
    QVERIFY(store.keepsTally());
    const QStringList counted = reader.countedTally();
    QCOMPARE(reader.keptTally(), counted);
    compareCounts(store, counted);
}

// A file whose tally the previous version kept (a key could have several rows) gets the
// tally built anew at its first open, and at that open only.
void TestLogStore::previousTallyIsRebuiltOnce()
{
    prepareOlderFile(m_file);
    addPreviousTally(m_file);
    ReaderConnection reader(m_file);
    {
        plova::LogStore store(m_file);
        QVERIFY(store.open());
        QVERIFY(store.keepsTally());
        QCOMPARE(reader.keptTally(), reader.countedTally());
        store.insert(entry(QStringLiteral("one more")));
        QVERIFY(store.commit());
        QCOMPARE(reader.keptTally(), reader.countedTally());
        compareCounts(store, reader.countedTally());
        if (QTest::currentTestFailed())
            return;
    }
    // One row a key, a NULL being a key of its own.
    QVERIFY(!reader.write(QStringLiteral("INSERT INTO hmilogtally VALUES ('',NULL,NULL,1)")));
    QVERIFY(reader.write(QStringLiteral("INSERT INTO hmilogtally VALUES (NULL,NULL,NULL,1)")));
    // The next start reads the tally as kept, what it holds included.
    const QStringList kept = reader.keptTally();
    plova::LogStore store(m_file);
    QVERIFY(store.open());
    QCOMPARE(reader.keptTally(), kept);
    QCOMPARE(store.rowCount(), qint64(reader.count() + 1));
}

QTEST_GUILESS_MAIN(TestLogStore)
#include "tst_logstore.moc"
