// The station log page's reads on a real SQLite file: whatever way a page is reached (first
// page, next, previous, the page field, a read again), it lists the rows that the plain
// statement "ORDER BY date_time DESC LIMIT 20 OFFSET n" lists, and counts come from the
// store's tally.

#include "diagnosis/logpagereader.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <random>

using plova::LogCondition;
using plova::LogPageReader;
using plova::LogRow;
using plova::LogStore;

namespace {

// Page size: each page holds 20 rows, as in the statement's LIMIT 20.
const int Rows = 20;

QJsonObject entry(const QString &level, const QString &title, const QString &dateTime,
                  const QString &rcid)
{
    // The keys match the hmilogtb columns that LogStore::insert fills.
    return {{"level", level}, {"title", title}, {"date_time", dateTime}, {"rcid", rcid}};
}

QStringList titles(const QVector<LogRow> &rows)
{
    QStringList list;
    for (const LogRow &row : rows)
        list << row.title;
    return list;
}

// What the plain statement lists, with the same condition.
QStringList plainPage(const LogStore &store, const LogCondition &condition, int first, int end)
{
    // where() fills values with its bound parameters. LIMIT end−first and OFFSET first are
    // appended after them. For example, first 40 and end 60 give LIMIT 20 OFFSET 40. An empty
    // condition adds no WHERE.
    QVariantList values;
    const QString where = condition.where(&values);
    values << end - first << first;
    QSqlQuery query = store.exec(
        QStringLiteral("SELECT title FROM hmilogtb %1 ORDER BY date_time DESC LIMIT ? OFFSET ?")
            .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where),
        values);
    QStringList list;
    while (query.next())
        list << query.value(0).toString();
    return list;
}

int plainCount(const LogStore &store, const LogCondition &condition)
{
    QVariantList values;
    const QString where = condition.where(&values);
    QSqlQuery query = store.exec(
        QStringLiteral("SELECT count(*) FROM hmilogtb %1")
            .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where),
        values);
    return query.next() ? query.value(0).toInt() : -1;
}

LogCondition condition(bool currentRc, const QStringList &levels, const QString &search = {})
{
    LogCondition c;
    c.currentRc = currentRc;
    // The id is always RC1, one of the five ids fill() uses (RC0 to RC4).
    c.rcid = QStringLiteral("RC1");
    c.levels = levels;
    c.search = search;
    return c;
}

} // namespace

// Lets LogCondition be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(LogCondition)

class TestLogPageReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyWayToAPageListsThePlainStatementsRows_data();
    void everyWayToAPageListsThePlainStatementsRows();
    void rowsOfOneSecondComeNewestFirstAndNoneIsLostBetweenPages();
    void rowsAddedBetweenReadsMoveThePages();
    void countsComeFromTheTallyAndFollowInserts();
    void rowsWithoutDateTimeAreStillListed();
    void searchMatchesCaseSensitiveGlob_data();
    void searchMatchesCaseSensitiveGlob();
    void indexedSearchEqualsTheScan();
    void withoutStoreNothingMatches();

private:
    // Rows over five controller ids, three levels and many days, stored in shuffled order so
    // that row ids say nothing about the order of date_time.
    void fill(int rows);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LogStore> m_store;
};

void TestLogPageReader::init()
{
    // A fresh temporary folder and database for every test. Opening must succeed.
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<LogStore>(m_dir->filePath(QStringLiteral("hmilog.db")));
    QVERIFY(m_store->open());
}

void TestLogPageReader::cleanup()
{
    // The store goes before the folder, so the file is closed before the folder is removed.
    m_store.reset();
    m_dir.reset();
}

void TestLogPageReader::fill(int rows)
{
    const QStringList levels{"info", "warning", "error"};
    QVector<int> order(rows);
    for (int i = 0; i < rows; ++i)
        order[i] = i;
    // A fixed seed (7) makes the shuffled insert order the same on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const QDateTime start(QDate(2025, 3, 1), QTime(8, 0));
    for (int i : order) {
        // About 70 rows a day, so that pages cross days.
        const QString time =
            start.addSecs(qint64(i) * 1234).toString(QStringLiteral("yyyy-MM-dd/HH:mm:ss"));
        // Levels cycle with i % 3 and ids with i % 5. Titles are zero-padded to four digits, as in
        // "row 0042".
        m_store->insert(entry(levels.at(i % 3), QStringLiteral("row %1").arg(i, 4, 10, QChar('0')),
                              time, QStringLiteral("RC%1").arg(i % 5)));
    }
    m_store->commit();
}

void TestLogPageReader::everyWayToAPageListsThePlainStatementsRows_data()
{
    QTest::addColumn<LogCondition>("condition");
    QTest::newRow("no filter") << condition(false, {});
    QTest::newRow("current controller") << condition(true, {});
    QTest::newRow("one level") << condition(false, {"error"});
    QTest::newRow("two levels") << condition(false, {"info", "warning"});
    QTest::newRow("controller and one level") << condition(true, {"warning"});
    QTest::newRow("controller and two levels") << condition(true, {"info", "error"});
    QTest::newRow("search") << condition(false, {}, QStringLiteral("row 01"));
    QTest::newRow("search and filter") << condition(true, {"info"}, QStringLiteral("row 0"));
}

void TestLogPageReader::everyWayToAPageListsThePlainStatementsRows()
{
    QFETCH(LogCondition, condition);
    fill(1000);
    LogPageReader reader(m_store.get());
    // The search's pages through the index (small tables would walk).
    reader.setWalkLimit(-1);
    reader.setCondition(condition);
    const int count = reader.count();
    QCOMPARE(count, plainCount(*m_store, condition));
    // More than 40 rows means at least three pages, so next and previous both move between inner
    // pages.
    QVERIFY(count > 2 * Rows);
    // Rounds up. For example, 1000 rows give 50 pages and 41 rows give 3.
    const int pages = (count + Rows - 1) / Rows;
    // Pages are numbered from 1. One reader serves every check, so each read follows the one
    // before: forward, the last page twice, backward, then random jumps.
    const auto check = [&](int page, const char *how) {
        const int first = (page - 1) * Rows;
        const QStringList read = titles(reader.read(first, first + Rows));
        const QStringList plain = plainPage(*m_store, condition, first, first + Rows);
        QVERIFY2(read == plain, qPrintable(QStringLiteral("%1 to page %2: %3 instead of %4")
                                               .arg(QLatin1String(how))
                                               .arg(page)
                                               .arg(read.join(QLatin1Char(',')),
                                                    plain.join(QLatin1Char(',')))));
    };
    // Forward with next, back with previous, each page read again on the way.
    for (int page = 1; page <= pages; ++page)
        check(page, "next");
    check(pages, "again");
    for (int page = pages - 1; page >= 1; --page)
        check(page, "previous");
    // The page field, anywhere, also past the end.
    QRandomGenerator random(11);
    for (int i = 0; i < 30; ++i)
        check(random.bounded(1, pages + 1), "go to");
    // The first row here is at or past count, so nothing is listed.
    QVERIFY(reader.read(pages * Rows, pages * Rows + Rows).isEmpty());
}

void TestLogPageReader::rowsOfOneSecondComeNewestFirstAndNoneIsLostBetweenPages()
{
    // All 45 rows share one date_time and are not committed. Newest insert first, the pages hold
    // 44–25, 24–5 and 4–0, the last with only five rows.
    for (int i = 0; i < 45; ++i) {
        m_store->insert(entry(QStringLiteral("info"), QString::number(i),
                              QStringLiteral("2025-01-01/10:00:00"), QStringLiteral("RC1")));
    }
    LogPageReader reader(m_store.get());
    QStringList walked;
    for (int first = 0; first < 45; first += Rows)
        walked << titles(reader.read(first, first + Rows));
    QStringList expected;
    for (int i = 44; i >= 0; --i)
        expected << QString::number(i);
    QCOMPARE(walked, expected);
    // Back from the last page, and straight to the middle one.
    QCOMPARE(titles(reader.read(20, 40)), expected.mid(20, 20));
    QCOMPARE(titles(reader.read(0, 20)), expected.mid(0, 20));
    LogPageReader other(m_store.get());
    QCOMPARE(titles(other.read(20, 40)), expected.mid(20, 20));
}

void TestLogPageReader::rowsAddedBetweenReadsMoveThePages()
{
    fill(100);
    LogPageReader reader(m_store.get());
    reader.setCondition(condition(false, {}));
    // Reading two pages first gives the reader state from earlier reads before the insert.
    reader.read(0, Rows);
    reader.read(Rows, 2 * Rows);
    // Newer rows push every page one row further.
    m_store->insert(entry(QStringLiteral("info"), QStringLiteral("newest"),
                          QStringLiteral("2030-01-01/00:00:00"), QStringLiteral("RC0")));
    QCOMPARE(reader.count(), 101);
    QCOMPARE(titles(reader.read(2 * Rows, 3 * Rows)),
             plainPage(*m_store, reader.condition(), 2 * Rows, 3 * Rows));
    QCOMPARE(titles(reader.read(Rows, 2 * Rows)),
             plainPage(*m_store, reader.condition(), Rows, 2 * Rows));
}

void TestLogPageReader::countsComeFromTheTallyAndFollowInserts()
{
    fill(300);
    // A second store on the same file reads the tally from the table.
    m_store.reset();
    m_store = std::make_unique<LogStore>(m_dir->filePath(QStringLiteral("hmilog.db")));
    QVERIFY(m_store->open());
    QCOMPARE(m_store->rowCount(), qint64(300));
    const QList<LogCondition> conditions{condition(false, {}), condition(true, {}),
                                         condition(false, {"error"}),
                                         condition(true, {"info", "error"})};
    m_store->insert(entry(QStringLiteral("error"), QStringLiteral("one more"),
                          QStringLiteral("2025-03-02/00:00:00"), QStringLiteral("RC1")));
    // A row with only a title leaves level, rcid and date_time empty. It is still counted in the
    // tally, giving 302.
    m_store->insert(QJsonObject{{"title", "no level, no controller"}});
    QCOMPARE(m_store->rowCount(), qint64(302));
    for (const LogCondition &c : conditions) {
        LogPageReader reader(m_store.get());
        reader.setCondition(c);
        // Each condition's count must equal count(*) under the same condition, with the extra rows
        // included.
        QCOMPARE(reader.count(), plainCount(*m_store, c));
    }
}

void TestLogPageReader::rowsWithoutDateTimeAreStillListed()
{
    // An older program left rows without date_time (NULL); they come last, as in the plain
    // statement, and paging by row keys is not used for them.
    fill(50);
    // These rows are inserted with plain SQL rather than insert(), and the store is reopened
    // before reading.
    QVERIFY(m_store->exec(QStringLiteral("INSERT INTO hmilogtb (level,title,rcid) VALUES "
                                         "('info','undated 1','RC1'),('info','undated 2','RC1')"))
                .isActive());
    m_store.reset();
    m_store = std::make_unique<LogStore>(m_dir->filePath(QStringLiteral("hmilog.db")));
    QVERIFY(m_store->open());
    LogPageReader reader(m_store.get());
    QCOMPARE(reader.count(), 52);
    QStringList walked;
    // Reads starting at 0, 20 and 40 give 20 + 20 + 12 = 52 rows. The dated 50 come first and the
    // two undated ones last, newest rowid first.
    for (int first = 0; first < 52; first += Rows)
        walked << titles(reader.read(first, first + Rows));
    QCOMPARE(walked.mid(0, 50), plainPage(*m_store, reader.condition(), 0, 50));
    QCOMPARE(walked.mid(50), QStringList({"undated 2", "undated 1"}));
}

// The search through the full-text index lists what the GLOB scan lists; the column index
// says whether the search goes through the index or, too short for it, scans.
void TestLogPageReader::searchMatchesCaseSensitiveGlob_data()
{
    QTest::addColumn<QString>("search");
    // found lists titles newest first. The dates below run from 01-03 to 01-06, so the order is
    // brackets, quote, robot, connection.
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<bool>("indexed");
    const QString connection = QStringLiteral("Connection with RC established");
    const QString robot = QStringLiteral("The robot's arm");
    const QString quote = QStringLiteral("a'; --b");
    const QString brackets = QStringLiteral("[x] \"quoted\" \u5173\u8282 3");
    QTest::newRow("Conn") << "Conn" << QStringList{connection} << true;
    QTest::newRow("conn finds nothing") << "conn" << QStringList() << true;
    QTest::newRow("apostrophe literally") << "robot's" << QStringList{robot} << true;
    QTest::newRow("quote and dash") << "'; --" << QStringList{quote} << true;
    QTest::newRow("star lists everything")
        << "*" << QStringList{brackets, quote, robot, connection} << false;
    QTest::newRow("question mark is a wildcard") << "rob?t" << QStringList{robot} << true;
    QTest::newRow("question mark alone scans")
        << "R?" << QStringList{quote, robot, connection} << false;
    QTest::newRow("controller id column") << "RC9" << QStringList{quote} << true;
    QTest::newRow("two characters scan") << "RC" << QStringList{quote, robot, connection}
                                         << false;
    QTest::newRow("date column") << "01-03" << QStringList{connection} << true;
    QTest::newRow("level column") << "warn" << QStringList{robot} << true;
    QTest::newRow("set") << "[TC]onn" << QStringList{connection} << true;
    QTest::newRow("set alone scans") << "[x]" << QStringList{brackets} << false;
    QTest::newRow("bracket taken literally in a set") << "[[]x]" << QStringList{brackets}
                                                       << false;
    QTest::newRow("negated set") << "[^C]onnect" << QStringList() << true;
    QTest::newRow("unclosed set matches nothing") << "Conn[ec" << QStringList() << true;
    QTest::newRow("closing bracket is literal") << "x] \"" << QStringList{brackets} << true;
    QTest::newRow("double quotes") << "\"quoted\"" << QStringList{brackets} << true;
    QTest::newRow("star inside") << "with*established" << QStringList{connection} << true;
    QTest::newRow("across columns finds nothing") << "established2025" << QStringList()
                                                  << true;
    QTest::newRow("three characters outside Latin")
        << QStringLiteral("\u5173\u8282 ") << QStringList{brackets} << true;
}

void TestLogPageReader::searchMatchesCaseSensitiveGlob()
{
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    QFETCH(bool, indexed);
    // The store must have been made with the search index, so the indexed rows really go through
    // it.
    QVERIFY(m_store->hasSearchIndex());
    // Levels info, warning, error, info with ids RC1, RC1, RC9 and X1. This lets searches hit the
    // level, id and date columns as well as the title.
    m_store->insert(entry(QStringLiteral("info"), QStringLiteral("Connection with RC established"),
                          QStringLiteral("2025-01-03/10:00:00"), QStringLiteral("RC1")));
    m_store->insert(entry(QStringLiteral("warning"), QStringLiteral("The robot's arm"),
                          QStringLiteral("2025-01-04/10:00:00"), QStringLiteral("RC1")));
    m_store->insert(entry(QStringLiteral("error"), QStringLiteral("a'; --b"),
                          QStringLiteral("2025-01-05/10:00:00"), QStringLiteral("RC9")));
    m_store->insert(entry(QStringLiteral("info"),
                          QStringLiteral("[x] \"quoted\" \u5173\u8282 3"),
                          QStringLiteral("2025-01-06/10:00:00"), QStringLiteral("X1")));
    QCOMPARE(!LogCondition::indexQuery(search).isEmpty(), indexed);
    LogPageReader reader(m_store.get());
    reader.setWalkLimit(-1);
    const LogCondition c = condition(false, {}, search);
    reader.setCondition(c);
    // The plain statement is checked against the same list, so the expected data also pins down
    // what the GLOB statement itself matches.
    QCOMPARE(reader.count(), found.size());
    QCOMPARE(titles(reader.read(0, Rows)), found);
    QCOMPARE(plainCount(*m_store, c), found.size());
    QCOMPARE(plainPage(*m_store, c, 0, Rows), found);
}

// Random texts and random searches over a small alphabet full of wildcards, quotes and
// letters of both cases: the index gives what the scan gives, count and order.
void TestLogPageReader::indexedSearchEqualsTheScan()
{
    QVERIFY(m_store->hasSearchIndex());
    const QString alphabet = QStringLiteral("aAbB *?[]^\"'-\u00e9\u5173");
    // A fixed seed makes the texts and searches repeat.
    QRandomGenerator random(5);
    const auto text = [&](int length) {
        QString t;
        for (int i = 0; i < length; ++i)
            t += alphabet.at(random.bounded(alphabet.size()));
        return t;
    };
    for (int i = 0; i < 400; ++i) {
        // bounded's upper end is exclusive. Levels get 1–3 characters, titles 0–11 and ids 0–3.
        m_store->insert(entry(text(random.bounded(1, 4)), text(random.bounded(0, 12)),
                              QStringLiteral("2025-01-01/10:%1:%2")
                                  .arg(i / 60, 2, 10, QLatin1Char('0'))
                                  .arg(i % 60, 2, 10, QLatin1Char('0')),
                              text(random.bounded(0, 4))));
    }
    m_store->commit();
    int indexed = 0;
    for (int i = 0; i < 300; ++i) {
        // Every fifth search adds the current controller and every seventh the level "a". For
        // example, i = 35 adds both.
        const LogCondition c = condition(
            i % 5 == 0, i % 7 == 0 ? QStringList{"a"} : QStringList(), text(random.bounded(1, 6)));
        indexed += LogCondition::indexQuery(c.search).isEmpty() ? 0 : 1;
        const int count = plainCount(*m_store, c);
        // A single page of 400 rows covers every row, so the whole match list is compared in
        // order.
        const QStringList plain = plainPage(*m_store, c, 0, 400);
        // Pages found through the index, and by walking the date_time order.
        for (const qint64 walkLimit : {qint64(-1), qint64(1000000)}) {
            LogPageReader reader(m_store.get());
            reader.setWalkLimit(walkLimit);
            reader.setCondition(c);
            QVERIFY2(reader.count() == count, qPrintable(c.search));
            QVERIFY2(titles(reader.read(0, 400)) == plain, qPrintable(c.search));
        }
    }
    // More than 100 of the 300 searches must go through the index, so both paths are exercised.
    QVERIFY(indexed > 100);
}

void TestLogPageReader::withoutStoreNothingMatches()
{
    // A null store and a store that was never opened must both count 0 and list nothing.
    LogPageReader none(nullptr);
    QCOMPARE(none.count(), 0);
    QVERIFY(none.read(0, Rows).isEmpty());
    LogStore closed(m_dir->filePath(QStringLiteral("never.db")));
    LogPageReader unopened(&closed);
    QCOMPARE(unopened.count(), 0);
    QVERIFY(unopened.read(0, Rows).isEmpty());
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestLogPageReader)
#include "tst_logpagereader.moc"
