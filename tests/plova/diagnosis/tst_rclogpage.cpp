// The controller log page against rcsim's alarm history on loopback: the request it sends
// (filter, levels, limit, offset), the page count from "total_num", paging refusals, twenty
// rows of an answer, an entry's details, and answers that leave no stale rows behind.

#include "controllerfixture.h"
#include "hostwindow.h"

#include "diagnosis/controllerrequestqueue.h"
#include "diagnosis/log.h"
#include "diagnosis/rclogpage.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using mestra::ControllerManager;
using plova::RCLogPage;

namespace {

// The command name that lastQuery, show and settle look for in the simulator's request log.
// Requests under any other name are not counted.
const QString Query = QStringLiteral("system.alarm.query");

// One log module brought up to Render inside its own host window. Each test builds a fresh one, so
// no table contents or page numbers carry over from an earlier test.
struct Station {
    HostWindow host;
    std::unique_ptr<plova::Log> log;
    RCLogPage *page = nullptr;

    // Submodules are read only after runToState(Render). Submodule 1 is cast to the log page, and
    // qobject_cast gives null if it is of another type. Submodule 0's widget is put in the centre
    // first, so the log page is not yet the shown page; show() switches to it and waits for the
    // query that this sends.
    Station()
    {
        log = std::make_unique<plova::Log>();
        log->runToState(senk::BModule::Render);
        page = qobject_cast<RCLogPage *>(log->submodules().value(1));
        host.centre->showPage(log->submodules().value(0)->wgt());
        host.window()->show();
    }
    // The log is released in the destructor body, before any member destructor runs, so it goes
    // while the host window still exists.
    ~Station() { log.reset(); }

    // Looks up a widget by type and object name under the page's widget. The result is null when
    // no such child exists, and none of the callers below check for that.
    template <typename T>
    T *child(const char *name) const
    {
        return page->wgt()->findChild<T *>(QLatin1String(name));
    }
    QTableWidget *table() const { return child<QTableWidget>("tblRcLogs"); }
    QSpinBox *pageField() const { return child<QSpinBox>("spnCurPage"); }
    QString pageCount() const { return child<QLabel>("lblTotalPages")->text(); }
    void click(const char *button) const
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // Gives one entry per table row. A cell without an item counts as an empty string, so the list
    // length always equals rowCount.
    QStringList column(int c) const
    {
        QStringList list;
        for (int row = 0; row < table()->rowCount(); ++row) {
            const QTableWidgetItem *item = table()->item(row, c);
            list << (item ? item->text() : QString());
        }
        return list;
    }
    // Counts the rows whose Title cell has text, out of the 20 fixed rows that
    // formHasItsColumnsAndStartsOnTheList checks. For example, 20 rows with 15 empty titles give
    // 5.
    int filledRows() const { return 20 - column(1).count(QString()); }
};

// The data of the last query the controller received.
QJsonObject lastQuery(const rcsim::Simulator *sim)
{
    // Walks the log from its end, so the newest matching request wins. An empty object comes back
    // when no query was sent at all.
    const auto log = sim->requestLog();
    for (int i = log.size() - 1; i >= 0; --i) {
        if (log.at(i).cmd == Query)
            return log.at(i).data;
    }
    return {};
}

// Everything sent before has been answered: rcsim answers in order. Queries wait in their
// queue until the one before is answered, so that is emptied first.
void settle()
{
    // A failing QVERIFY here only returns from settle: the test is marked failed but the caller
    // goes on running.
    QTRY_COMPARE(plova::ControllerRequestQueue::forRequest(Query)->pending(), 0);
    QVERIFY(doral::exists(ControllerManager::instance()->execRequest(
        QStringLiteral("system"), QStringLiteral("state.get_motor"), {})));
}

} // namespace

class TestRCLogPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formHasItsColumnsAndStartsOnTheList();
    void pageCountFollowsTotalNum_data();
    void pageCountFollowsTotalNum();
    void requestCarriesTheSearchInThreeFiltersAndTheLevels();
    void pagingAsksOnlyWithinThePages();
    void rowsAndDetailsOfAnEntry();
    void levelFilterListsWhatTheControllerCounts();
    void smallerAnswerLeavesNoStaleRow();
    void answerWithoutTotalAndTooManyEntries();
    void controllerRefusesMalformedQueries_data();
    void controllerRefusesMalformedQueries();

private:
    void show(Station &station);

    rcsim::Simulator *m_sim = nullptr;
};

// Runs once for the whole class: settings, the qrc alias and the shared manager are set up before
// any test builds a Station.
void TestRCLogPage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    fixture::manager();
}

// Each test gets a new simulator holding 25 alarms seeded at a fixed time. At 20 rows a page that
// makes two pages, the second with 5 rows, as pagingAsksOnlyWithinThePages expects. Removing
// DataBases lets the local log store start empty.
void TestRCLogPage::init()
{
    QDir(QStringLiteral("DataBases")).removeRecursively();
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    m_sim->alarmHistory()->seed(25, 2, QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    QVERIFY(fixture::connectTo(m_sim));
}

// Disconnects from the simulator before deleting it, and nulls the pointer so nothing reuses the
// deleted simulator.
void TestRCLogPage::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
}

// Expects exactly one new query from showing the page. The count is taken before the switch, so a
// query sent during showPage is counted too. settle() then makes sure its answer has reached the
// table before the caller checks it.
void TestRCLogPage::show(Station &station)
{
    const int before = m_sim->requestCount(Query);
    station.host.centre->showPage(station.page->wgt());
    station.page->wgt()->show();
    QTRY_COMPARE(m_sim->requestCount(Query), before + 1);
    settle();
}

// No show() here, so no query has been sent and no answer has come. The page count is still "0"
// while the table already holds its 20 empty rows.
void TestRCLogPage::formHasItsColumnsAndStartsOnTheList()
{
    Station station;
    QCOMPARE(station.page->name(), QStringLiteral("rc_log"));
    QCOMPARE(station.page->title(), QStringLiteral("Controller Log"));
    QTableWidget *table = station.table();
    QCOMPARE(table->rowCount(), 20);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"Id", "Title", "Date/Time", "Content"}));
    QCOMPARE(station.child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(station.pageCount(), QStringLiteral("0"));
    QVERIFY(!station.child<QPushButton>("btnSearch")->icon().isNull());
}

// The page count is the number of alarms divided by 20, rounded up: 20 gives "1" and 21 gives "2".
// The spin box maximum stays at 1 even when there are no pages.
void TestRCLogPage::pageCountFollowsTotalNum_data()
{
    QTest::addColumn<int>("alarms");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("maximum");
    QTest::newRow("none") << 0 << "0" << 1;
    QTest::newRow("1") << 1 << "1" << 1;
    QTest::newRow("20") << 20 << "1" << 1;
    QTest::newRow("21") << 21 << "2" << 2;
}

void TestRCLogPage::pageCountFollowsTotalNum()
{
    QFETCH(int, alarms);
    QFETCH(QString, pages);
    QFETCH(int, maximum);
    // Replaces init's 25 alarms. The row check against qMin(alarms, 20) relies on the history
    // holding exactly this many alarms.
    m_sim->alarmHistory()->seed(alarms, 1, QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    Station station;
    show(station);
    QCOMPARE(station.pageCount(), pages);
    QCOMPARE(station.pageField()->maximum(), maximum);
    QCOMPARE(station.filledRows(), qMin(alarms, 20));
}

// Before any box is checked, the query carries an empty level array, a limit of 20 and an offset
// of 0.
void TestRCLogPage::requestCarriesTheSearchInThreeFiltersAndTheLevels()
{
    Station station;
    show(station);
    QJsonObject sent = lastQuery(m_sim);
    QCOMPARE(sent.value("filter").toObject().value("level").toArray(), QJsonArray());
    QCOMPARE(sent.value("limit").toInt(), 20);
    QCOMPARE(sent.value("offset").toInt(), 0);

    // Editing the text and checking the boxes send queries without a button press. settle() waits
    // for all of them, and the last one is then read.
    station.child<QLineEdit>("edtCondition")->setText(QStringLiteral("joint"));
    station.child<QCheckBox>("chbError")->setChecked(true);
    station.child<QCheckBox>("chbInfo")->setChecked(true);
    settle();
    sent = lastQuery(m_sim);
    const QJsonObject filter = sent.value("filter").toObject();
    for (const char *member : {"title", "content", "date_time"})
        QCOMPARE(filter.value(QLatin1String(member)).toString(), QStringLiteral("joint"));
    // The levels come in the order info then error, although error was checked first. Any new
    // search also puts the page field back to 1.
    QCOMPARE(filter.value("level").toArray(), QJsonArray({"info", "error"}));
    QCOMPARE(sent.value("order").toString(), QStringLiteral("time DESC"));
    QCOMPARE(sent.value("range").toString(), QString());
    QCOMPARE(station.pageField()->value(), 1);
}

// With 25 alarms there are 2 pages. Pressing Previous on page 1, jumping to page 5 after raising
// the spin box maximum to 9, and putting the field back to 1 send no query at all.
void TestRCLogPage::pagingAsksOnlyWithinThePages()
{
    Station station;
    show(station);
    QCOMPARE(station.pageCount(), QStringLiteral("2"));
    const int before = m_sim->requestCount(Query);
    station.click("btnPrePage");
    station.pageField()->setValue(2);
    station.pageField()->setMaximum(9);
    station.pageField()->setValue(5);
    emit station.pageField()->editingFinished();
    settle();
    QCOMPARE(m_sim->requestCount(Query), before);

    station.pageField()->setValue(1);
    station.click("btnNextPage");
    settle();
    QCOMPARE(m_sim->requestCount(Query), before + 1);
    // Page 2 starts at offset 20 (one page of 20 rows) and holds the remaining 5 alarms.
    QCOMPARE(lastQuery(m_sim).value("offset").toInt(), 20);
    QCOMPARE(station.pageField()->value(), 2);
    QCOMPARE(station.filledRows(), 5);
    // Next on the last page sends nothing, while Previous from page 2 sends one query and fills
    // all 20 rows again.
    station.click("btnNextPage");
    settle();
    QCOMPARE(m_sim->requestCount(Query), before + 1);
    station.click("btnPrePage");
    settle();
    QCOMPARE(m_sim->requestCount(Query), before + 2);
    QCOMPARE(station.filledRows(), 20);
}

// Under the "time DESC" order, the last entry of the simulator's history is the newest and lands
// on row 0. Each of its four columns is compared against that entry.
void TestRCLogPage::rowsAndDetailsOfAnEntry()
{
    Station station;
    show(station);
    QCOMPARE(station.filledRows(), 20);
    const QVector<QJsonObject> history = m_sim->alarmHistory()->entries();
    const QJsonObject newest = history.last();
    QCOMPARE(station.column(0).first(), QString::number(newest.value("err_code").toInt()));
    QCOMPARE(station.column(1).first(), newest.value("title").toString());
    QCOMPARE(station.column(2).first(), newest.value("time").toString());
    QCOMPARE(station.column(3).first(), newest.value("content").toString());

    QTableWidget *table = station.table();
    // A click on the Date/Time cell of row 0 turns the stack to its details page. The details
    // label joins content, reason and repair in a fixed format.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(0, 2)).center());
    QCOMPARE(station.child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    QCOMPARE(station.child<QLabel>("lblDetails")->text(),
             QStringLiteral("content: %1;\n reason: %2;\n repair: %3;\n")
                 .arg(newest.value("content").toString(), newest.value("reason").toString(),
                      newest.value("repair").toString()));
    station.click("btnReturn");
    QCOMPARE(station.child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(station.filledRows(), 20);
}

// Counts the history's error entries itself, then checks that the page count and the filled rows
// follow that number once only Error is checked.
void TestRCLogPage::levelFilterListsWhatTheControllerCounts()
{
    Station station;
    show(station);
    int errors = 0;
    for (const QJsonObject &alarm : m_sim->alarmHistory()->entries())
        errors += alarm.value("level").toString() == QLatin1String("error");
    station.child<QCheckBox>("chbError")->setChecked(true);
    settle();
    QCOMPARE(station.pageCount(), QString::number(RCLogPage::pageCount(errors)));
    QCOMPARE(station.filledRows(), qMin(errors, 20));
    QTableWidget *table = station.table();
    // Each row listed under the level filter carries an icon in its Title cell.
    for (int row = 0; row < station.filledRows(); ++row)
        QVERIFY(!table->item(row, 1)->icon().isNull());
}

// Shrinks the history to 3 entries after a full answer has been shown. The rows from 3 to 19 must
// then be emptied, not left holding the earlier answer.
void TestRCLogPage::smallerAnswerLeavesNoStaleRow()
{
    Station station;
    show(station);
    QCOMPARE(station.filledRows(), 20);
    QVector<QJsonObject> history = m_sim->alarmHistory()->entries();
    m_sim->alarmHistory()->setEntries(history.mid(0, 3));
    // Hiding first makes the next show() a new showing, which sends the single query that show()
    // waits for.
    station.page->wgt()->hide();
    show(station);
    QCOMPARE(station.filledRows(), 3);
    for (const QString &title : station.column(1).mid(3))
        QVERIFY(title.isEmpty());
    // A click below the last filled row stays on the list.
    QTableWidget *table = station.table();
    // Row 10 has no entry after the smaller answer, so asking for its details leaves the stack on
    // the list.
    table->setCurrentCell(10, 2);
    station.page->showDetails();
    QCOMPARE(station.child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
}

// An answer with 25 entries but no total_num. The page count stays "0" and the spin box maximum
// stays 1, while only the first 20 entries are drawn.
void TestRCLogPage::answerWithoutTotalAndTooManyEntries()
{
    QJsonArray logs;
    for (int i = 0; i < 25; ++i) {
        logs.append(QJsonObject{{"err_code", 7000 + i}, {"level", "warning"},
                                {"title", QStringLiteral("<b>alarm %1</b>").arg(i)},
                                {"time", "2025-06-01 12:00:00"}});
    }
    m_sim->setReply(Query, 0, {{"size", 25}, {"logs", logs}});
    Station station;
    show(station);
    QCOMPARE(station.pageCount(), QStringLiteral("0"));
    QCOMPARE(station.pageField()->maximum(), 1);
    QCOMPARE(station.filledRows(), 20);
    // Row 19's title is shown with its markup as literal text, not rendered.
    QCOMPARE(station.column(1).at(19), QStringLiteral("<b>alarm 19</b>"));
    m_sim->clearOverrides(Query);
}

// Each row is a query that the simulator's alarm history must refuse with error code 20000 and
// empty data.
void TestRCLogPage::controllerRefusesMalformedQueries_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::newRow("range 1=1") << QJsonObject{{"range", "1=1"}};
    QTest::newRow("quote in range")
        << QJsonObject{{"range", "time BETWEEN '2025-01-01 00:00:00' AND "
                                 "'2025-01-02 00:00:00'' OR ''1'='1'"}};
    QTest::newRow("order by something else") << QJsonObject{{"order", "level; drop"}};
    QTest::newRow("negative limit") << QJsonObject{{"limit", -1}};
    QTest::newRow("negative offset") << QJsonObject{{"offset", -20}};
}

void TestRCLogPage::controllerRefusesMalformedQueries()
{
    QFETCH(QJsonObject, data);
    // Calls the history directly, not over the connection, and queries twice with the same data:
    // once for the data and once for the error code.
    const QJsonObject answer = m_sim->alarmHistory()->query(data).data;
    QCOMPARE(m_sim->alarmHistory()->query(data).errorCode, 20000);
    QVERIFY(answer.isEmpty());
    // The strict form is taken.
    QCOMPARE(m_sim->alarmHistory()
                 ->query({{"range", "time BETWEEN '2025-05-31 00:00:00' AND "
                                    "'2025-06-01 23:59:59'"}})
                 .errorCode,
             0);
}

QTEST_MAIN(TestRCLogPage)
#include "tst_rclogpage.moc"
