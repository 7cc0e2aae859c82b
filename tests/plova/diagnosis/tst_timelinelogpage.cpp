// The log timeline page against rcsim's alarm history on loopback and a station log in a
// temporary folder: the window's station rows and controller range, the order of entries on
// the axis, the nodes' size, at most 500 entries a side with a note, and a late answer to a
// superseded query dropped.

#include "controllerfixture.h"
#include "logstation.h"

#include "diagnosis/timeaxis.h"
#include "diagnosis/timeaxisnode.h"
#include "diagnosis/timeaxisview.h"
#include "diagnosis/timelinelogpage.h"
#include "rcsim/model/alarmhistory.h"
#include "rcsim/simulator.h"

#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>

#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

using plova::TimeAxis;
using plova::TimeAxisNode;
using plova::TimelineLogPage;

namespace {

// Name of the command whose requests the tests count with requestCount and read back from the
// simulator's request log.
const QString Statis = QStringLiteral("system.alarm.statis");

// Builds one controller alarm-history row: a fixed err_code, a level that defaults to "error", and
// a time written "yyyy-MM-dd HH:mm:ss" with a space between date and time.
QJsonObject alarm(const QString &title, const QString &time, const QString &level = "error")
{
    return {{"err_code", 3107}, {"level", level}, {"title", title}, {"time", time}};
}

// Builds one station log row with a "date_time" key, a '/' between date and time (unlike the
// controller's space) and rcid "RC1"; the level defaults to "info".
QJsonObject entry(const QString &title, const QString &dateTime, const QString &level = "info")
{
    return {{"level", level}, {"title", title}, {"date_time", dateTime}, {"rcid", "RC1"}};
}

// "S:" or "R:" (station or controller) and the title of each node from the top down.
QStringList shown(const TimeAxis *axis)
{
    QStringList nodes;
    for (const TimeAxisNode *node : axis->nodesInOrder())
        nodes << (node->record().fromStation ? "S:" : "R:") + node->record().title;
    return nodes;
}

// Walks the request log from its end, so the newest Statis request's data comes back; if none was
// sent, the empty object fails any comparison against an expected request.
QJsonObject lastStatis(const rcsim::Simulator *sim)
{
    const auto log = sim->requestLog();
    for (int i = log.size() - 1; i >= 0; --i) {
        if (log.at(i).cmd == Statis)
            return log.at(i).data;
    }
    return {};
}

} // namespace

// Each test gets a fresh simulator and a fresh station; the settings, the qrc alias and the
// manager are set up once for the whole run.
class TestTimelineLogPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowSelectsRowsAndRangeAndOrdersTheAxis();
    void emptyAxisIsItsHeader();
    void nodeHeightFollowsTheWrappedTitle();
    void eachSideIsCutAt500WithANote();
    void lateAnswerToASupersededQueryIsDropped();
    void unreadableAlarmTimeStandsAtTheBottom();

private:
    // Queries the window ending at end, hours long, and waits for the controller's answer.
    void query(TimelineLogPage *page, const QDateTime &end, double hours);

    // Created in init and deleted in cleanup, so no alarm history or override carries over between
    // tests.
    rcsim::Simulator *m_sim = nullptr;
};

void TestTimelineLogPage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    fixture::manager();
}

// The DataBases folder is removed first so that station log rows inserted by an earlier test do
// not land in this test's window; the alarm history is emptied so that the controller serves only
// what a test sets.
void TestTimelineLogPage::init()
{
    QDir(QStringLiteral("DataBases")).removeRecursively();
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    m_sim->alarmHistory()->setEntries({});
    QVERIFY(fixture::connectTo(m_sim));
}

// Overrides such as setDelay and setReply are cleared before the disconnect and the delete.
void TestTimelineLogPage::cleanup()
{
    m_sim->clearOverrides();
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
}

void TestTimelineLogPage::query(TimelineLogPage *page, const QDateTime &end, double hours)
{
    // Counting before the click lets the QTRY_COMPARE wait for exactly one new Statis request,
    // whatever earlier queries or the page's own first query sent.
    const int before = m_sim->requestCount(Statis);
    page->wgt()->findChild<QDateTimeEdit *>("dateTimeEditEnd")->setDateTime(end);
    page->wgt()->findChild<QDoubleSpinBox *>("dspnBeforeHour")->setValue(hours);
    QTest::mouseClick(page->wgt()->findChild<QPushButton *>("btnQuery"), Qt::LeftButton);
    QTRY_COMPARE(m_sim->requestCount(Statis), before + 1);
    settleController();
}

// Worked window: end 10:00 and 1.5 hours give 08:30:00–10:00:00 with both bounds inclusive, so
// 08:30 and 10:00 are kept while 08:29:59 and 10:00:01 drop out on both sides.
void TestTimelineLogPage::windowSelectsRowsAndRangeAndOrdersTheAxis()
{
    m_sim->alarmHistory()->setEntries({alarm("rc 08:29", "2024-03-05 08:29:59"),
                                       alarm("rc 08:31", "2024-03-05 08:31:00", "warning"),
                                       alarm("rc 09:15", "2024-03-05 09:15:00"),
                                       alarm("rc 10:00:01", "2024-03-05 10:00:01")});
    LogStation station;
    for (const auto &row : {entry("hmi 08:29:59", "2024-03-05/08:29:59"),
                            entry("hmi 08:30", "2024-03-05/08:30:00"),
                            entry("hmi 09:15", "2024-03-05/09:15:00"),
                            entry("hmi 09:59", "2024-03-05/09:59:00", "error"),
                            entry("hmi 10:00", "2024-03-05/10:00:00"),
                            entry("hmi 10:00:01", "2024-03-05/10:00:01")})
        station.log->insertLog(row);
    auto *page = station.page<TimelineLogPage>();
    query(page, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), 1.5);

    // The controller query names the window as an SQL-like BETWEEN on time, newest first, capped
    // at 500 rows.
    QCOMPARE(lastStatis(m_sim),
             QJsonObject({{"select", "*"},
                          {"range", "time BETWEEN '2024-03-05 08:30:00' AND "
                                    "'2024-03-05 10:00:00'"},
                          {"order", "time DESC"},
                          {"limit", 500}}));
    // Newest first; of one time the station entry (added first) stands higher.
    QCOMPARE(shown(page->axis()),
             QStringList({"S:hmi 10:00", "S:hmi 09:59", "S:hmi 09:15", "R:rc 09:15",
                          "R:rc 08:31", "S:hmi 08:30"}));
    const QList<TimeAxisNode *> nodes = page->axis()->nodesInOrder();
    // The controller's "2024-03-05 09:15:00" is shown in the station's format, with '/' between
    // date and time.
    QCOMPARE(nodes.at(3)->record().time, QStringLiteral("2024-03-05/09:15:00"));
    // nodes.at(4) is the "warning" alarm rc 08:31 and nodes.at(1) is the "error" row hmi 09:59;
    // any other level such as "debug" gets the green.
    QCOMPARE(TimeAxisNode::levelColour(nodes.at(4)->record().level), QColor(0xFFD700));
    QCOMPARE(TimeAxisNode::levelColour(nodes.at(1)->record().level), QColor(0xFF0000));
    QCOMPARE(TimeAxisNode::levelColour(QStringLiteral("debug")), QColor(0x228B22));
    // Nodes are stacked from the header's bottom edge with no gap, so the axis height is the
    // header plus the sum of the node heights, at a fixed width of 510.
    qreal y = page->axis()->headerHeight();
    for (const TimeAxisNode *node : nodes) {
        QCOMPARE(node->pos(), QPointF(0, y));
        y += node->size().height();
    }
    QCOMPARE(page->axis()->size(), QSizeF(510, y));
    // Neither side reached 500, so the cut note stays hidden.
    QVERIFY(page->wgt()->findChild<QLabel *>("lblCutNote")->isHidden());
}

// No query is clicked here: showing the page sends its first Statis request by itself.
void TestTimelineLogPage::emptyAxisIsItsHeader()
{
    LogStation station;
    auto *page = station.page<TimelineLogPage>();
    station.show(page);
    QTRY_COMPARE(m_sim->requestCount(Statis), 1);
    settleController();
    QCOMPARE(page->axis()->nodeCount(), 0);
    // With no entries the axis is only its header, 510 by 50, and the view's scene follows the
    // axis size.
    QCOMPARE(page->axis()->size(), QSizeF(510, 50));
    QCOMPARE(page->view()->sceneRect().size(), QSizeF(510, 50));
}

// Nodes are built directly on a TimeAxis, without a page or a controller.
void TestTimelineLogPage::nodeHeightFollowsTheWrappedTitle()
{
    TimeAxis axis;
    plova::TimeAxisRecord shortOne;
    shortOne.title = QStringLiteral("Stop");
    plova::TimeAxisRecord longOne;
    longOne.title = QStringLiteral("The arm met an obstacle on joint two while moving to the "
                                   "next point of the program and stopped there");
    axis.addNode(shortOne);
    axis.addNode(longOne);
    // One line of the theme's "default" font; the long title has to wrap onto at least one line
    // more than "Stop".
    const QFontMetrics metrics(mestra::ThemeManager::getFont(QStringLiteral("default")));
    for (const TimeAxisNode *node : axis.nodesInOrder()) {
        QCOMPARE(node->size().width(), 510.0);
        // A node's height is its wrapped title's height plus 30, and the title is wrapped within a
        // width of 200.
        QCOMPARE(node->size().height(), qreal(node->titleRect().height() + 30));
        QVERIFY(node->titleRect().width() <= 200);
    }
    const QList<TimeAxisNode *> nodes = axis.nodesInOrder();
    QVERIFY(nodes.at(1)->size().height() >= nodes.at(0)->size().height() + metrics.height());
}

void TestTimelineLogPage::eachSideIsCutAt500WithANote()
{
    const QDateTime end(QDate(2025, 6, 1), QTime(12, 0));
    m_sim->alarmHistory()->seed(2000, 1, end);
    LogStation station;
    // Station rows are 40 s apart, so the oldest (i = 1999) lies 79960 s, about 22.2 hours, before
    // end, and every row falls inside the 24-hour window.
    for (int i = 0; i < 2000; ++i)
        station.log->insertLog(entry(QStringLiteral("hmi %1").arg(i),
                                     end.addSecs(-40 * i).toString("yyyy-MM-dd/HH:mm:ss")));
    auto *page = station.page<TimelineLogPage>();
    query(page, end, 24);
    // Each side is capped at 500: 500 station nodes plus 500 controller nodes.
    QCOMPARE(page->axis()->nodeCount(), 1000);
    int stationNodes = 0;
    for (const TimeAxisNode *node : page->axis()->nodesInOrder())
        stationNodes += node->record().fromStation;
    QCOMPARE(stationNodes, 500);
    // The newest of each side.
    QCOMPARE(shown(page->axis()).first(), QStringLiteral("S:hmi 0"));
    auto *note = page->wgt()->findChild<QLabel *>("lblCutNote");
    QVERIFY(!note->isHidden());
    QVERIFY(note->text().contains("station"));
    QVERIFY(note->text().contains("controller"));

    // A window that holds fewer leaves no note.
    query(page, end, 0.1);
    QVERIFY(page->axis()->nodeCount() < 1000);
    QVERIFY(note->isHidden());
}

void TestTimelineLogPage::lateAnswerToASupersededQueryIsDropped()
{
    m_sim->alarmHistory()->setEntries({alarm("old window", "2025-06-01 08:00:00"),
                                       alarm("new window", "2025-06-01 12:00:00")});
    // Each Statis answer is held back by 200 ms, so the second click comes while the first query
    // is still unanswered.
    m_sim->setDelay(Statis, 200);
    LogStation station;
    auto *page = station.page<TimelineLogPage>();
    auto *end = page->wgt()->findChild<QDateTimeEdit *>("dateTimeEditEnd");
    auto *button = page->wgt()->findChild<QPushButton *>("btnQuery");
    // The first window, 07:30–08:30, holds only "old window"; the second, 11:30–12:30, holds only
    // "new window".
    page->wgt()->findChild<QDoubleSpinBox *>("dspnBeforeHour")->setValue(1);
    end->setDateTime(QDateTime(QDate(2025, 6, 1), QTime(8, 30)));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(m_sim->requestCount(Statis), 1);
    end->setDateTime(QDateTime(QDate(2025, 6, 1), QTime(12, 30)));
    QTest::mouseClick(button, Qt::LeftButton);
    // The second goes out once the first is answered; its answer is the one shown.
    QTRY_COMPARE(m_sim->requestCount(Statis), 2);
    QTRY_COMPARE(shown(page->axis()), QStringList{"R:new window"});
    // After everything has settled, the answer to the first window has still not replaced the
    // second one.
    settleController();
    QCOMPARE(shown(page->axis()), QStringList{"R:new window"});
}

void TestTimelineLogPage::unreadableAlarmTimeStandsAtTheBottom()
{
    // The simulator's reply is fixed here, so one alarm carries a time string that cannot be
    // parsed.
    m_sim->setReply(Statis, 0,
                    {{"logs", QJsonArray{alarm("no time", "yesterday"),
                                         alarm("on time", "2025-06-01 11:00:00")}}});
    LogStation station;
    station.log->insertLog(entry("hmi", "2025-06-01/10:00:00"));
    auto *page = station.page<TimelineLogPage>();
    query(page, QDateTime(QDate(2025, 6, 1), QTime(12, 0)), 3);
    // Readable times sort newest first across both sides, and the unreadable one goes last with an
    // empty time.
    QCOMPARE(shown(page->axis()), QStringList({"R:on time", "S:hmi", "R:no time"}));
    QCOMPARE(page->axis()->nodesInOrder().last()->record().time, QString());
}

QTEST_MAIN(TestTimelineLogPage)
#include "tst_timelinelogpage.moc"
