// The log statistics page against rcsim's alarm history on loopback: answers turned into
// slices, bars, axes and points; each request carrying only its own fragments on the wire;
// the chain run on showing the page; answers to the timeline page kept away from it; the
// daily count and the running time; and the fragments the controller refuses.

#include "../chartlabels.h"
#include "controllerfixture.h"
#include "logstation.h"

#include "diagnosis/statisticslogpage.h"
#include "diagnosis/timeaxis.h"
#include "diagnosis/timelinelogpage.h"
#include "rcsim/model/alarmhistory.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHorizontalBarSeries>
#include <QJsonArray>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QValueAxis>

using namespace QtCharts;
using plova::StatisticsLogPage;

namespace {

// The statistic command name that statisSent filters the request log on.
const QString Statis = QStringLiteral("system.alarm.statis");

// Reads the first series of the view as a pie. It dereferences that series without a check, so the
// view must have a pie series as its first series.
QStringList sliceLabels(const QChartView *view)
{
    QStringList labels;
    for (const QPieSlice *slice :
         qobject_cast<QPieSeries *>(view->chart()->series().value(0))->slices())
        labels << slice->label();
    return labels;
}

// Gives the first axis of the given orientation as Axis. The result is null when there is no axis
// or it is of another type.
template <typename Axis>
Axis *axis(const QChartView *view, Qt::Orientation orientation)
{
    return qobject_cast<Axis *>(view->chart()->axes(orientation).value(0));
}

// Gives the first bar set of the ranking chart's first series, read as horizontal bars.
QBarSet *rankingBars(const StatisticsLogPage *page)
{
    return qobject_cast<QHorizontalBarSeries *>(page->rankingView()->chart()->series().value(0))
        ->barSets()
        .value(0);
}

QList<qreal> barValues(const QBarSet *set)
{
    QList<qreal> values;
    for (int i = 0; i < set->count(); ++i)
        values << set->at(i);
    return values;
}

// Gives the point count of the timeline chart's first series, read as a line series.
int linePoints(const StatisticsLogPage *page)
{
    return qobject_cast<QLineSeries *>(page->timelineView()->chart()->series().value(0))->count();
}

// The data of every statis request the controller received, in order.
QVector<QJsonObject> statisSent(const rcsim::Simulator *sim)
{
    QVector<QJsonObject> sent;
    for (const auto &request : sim->requestLog()) {
        if (request.cmd == Statis)
            sent << request.data;
    }
    return sent;
}

// The texts a chart view draws now.
QStringList drawnTexts(const QChartView *view)
{
    QStringList texts;
    // Only visible text items count. qgraphicsitem_cast gives null for every other kind of scene
    // item.
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
        if (text && text->isVisible())
            texts << text->toPlainText();
    }
    return texts;
}

// Sets the shared font zoom on the root module object. cleanup puts it back to 1, so a zoom never
// carries over into the next test.
void setFontZoom(double zoom)
{
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"), zoom);
}

// Each font a chart draws with, and where: title, legend, axes, slices and bars.
QStringList chartFonts(const StatisticsLogPage *page)
{
    QStringList fonts;
    // The order is fixed: the four views, then per view its title, legend, axes and series. Two
    // runs can therefore be compared line by line, and each line names its view and place.
    for (const QChartView *view : {page->hmiLevelView(), page->rcLevelView(),
                                   page->timelineView(), page->rankingView()}) {
        const QChart *chart = view->chart();
        const QString name = view->objectName() + QLatin1Char(' ');
        fonts << name + "title " + chart->titleFont().toString()
              << name + "legend " + chart->legend()->font().toString();
        for (const QAbstractAxis *axis : chart->axes())
            fonts << name + "axis " + axis->labelsFont().toString();
        for (QAbstractSeries *series : chart->series()) {
            if (auto *pie = qobject_cast<QPieSeries *>(series)) {
                for (const QPieSlice *slice : pie->slices())
                    fonts << name + slice->label() + ' ' + slice->labelFont().toString();
            } else if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
                for (const QBarSet *set : bars->barSets())
                    fonts << name + "bars " + set->labelFont().toString();
            }
        }
    }
    return fonts;
}

} // namespace

class TestStatisticsLogPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void answersBecomeSlicesBarsAndPoints_data();
    void answersBecomeSlicesBarsAndPoints();
    void showingRunsTheChainAndEachRequestCarriesOnlyItsMembers();
    void timelineAnswersReachOnlyTheTimeline();
    void dailyCountMovesTheAxisOfANeverShownPage();
    void runningTimeHeading_data();
    void runningTimeHeading();
    void stationPieCountsKnownLevelsOnly();
    void levelCountsReadWholeAndApart_data();
    void levelCountsReadWholeAndApart();
    void controllerRefusesFragmentsOutsideItsForms_data();
    void controllerRefusesFragmentsOutsideItsForms();
    void chartsFollowTheFontZoomBack();
    void rankingWithoutCodesShowsNone();

private:
    rcsim::Simulator *m_sim = nullptr;
};

void TestStatisticsLogPage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    fixture::manager();
}

// Each test gets a new simulator with 25 alarms seeded against the current time.
void TestStatisticsLogPage::init()
{
    QDir(QStringLiteral("DataBases")).removeRecursively();
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    m_sim->alarmHistory()->seed(25, 2, QDateTime::currentDateTime());
    QVERIFY(fixture::connectTo(m_sim));
}

void TestStatisticsLogPage::levelCountsReadWholeAndApart_data()
{
    QTest::addColumn<QJsonObject>("levels");
    QTest::addColumn<QSize>("window");
    // A few warnings and errors among many entries: their slices stand side by side, so
    // labels at the slices ran into each other.
    const QJsonObject fewAmongMany{{"info", 1000}, {"warning", 3}, {"error", 1}};
    // The same counts are laid out at two window sizes. The long counts make the widest labels.
    QTest::newRow("a few among many, 1024") << fewAmongMany << QSize(1024, 768);
    QTest::newRow("a few among many, 1280") << fewAmongMany << QSize(1280, 800);
    QTest::newRow("long counts, 1024")
        << QJsonObject{{"info", 123456}, {"warning", 76543}, {"error", 11111}}
        << QSize(1024, 768);
}

// Each level's count reads whole beside the controller pie, and no chart text stands on
// another or outside its chart.
void TestStatisticsLogPage::levelCountsReadWholeAndApart()
{
    QFETCH(QJsonObject, levels);
    QFETCH(QSize, window);
    // Every statistic request the page sends on showing gets an answer with nothing in it, so only
    // the answer given below shapes the pie.
    m_sim->setReply(Statis, 0, {{"size", 0}});
    LogStation station;
    station.host.window()->resize(window);
    auto *page = station.page<StatisticsLogPage>();
    station.show(page);
    QVERIFY(QTest::qWaitForWindowExposed(station.host.window()));
    // The answer is handed to the page directly, not over the wire. Its "level" object gives one
    // slice per member.
    page->onStatisticResponse(QJsonObject{{"count", QJsonObject{{"level", levels}}}});
    settleController();
    QCOMPARE(sliceLabels(page->rcLevelView()).size(), levels.size());
    // The visible texts of the controller pie's scene, gathered the same way as drawnTexts.
    const auto shown = [page] {
        QStringList texts;
        for (QGraphicsItem *item : page->rcLevelView()->scene()->items()) {
            auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
            if (text && text->isVisible())
                texts << text->toPlainText();
        }
        return texts;
    };
    // True once every slice label appears among the visible texts. This is polled because the
    // legend is laid out after the slices change.
    const auto allShown = [page, &shown] {
        const QStringList texts = shown();
        const QStringList labels = sliceLabels(page->rcLevelView());
        return std::all_of(labels.begin(), labels.end(),
                           [&texts](const QString &label) { return texts.contains(label); });
    };
    // The chart lays its legend out once the new slices are in.
    QTRY_VERIFY2(allShown(), qPrintable(shown().join(QLatin1String(", "))));
    // Checks the whole page widget for overlapping or clipped chart texts. The faults are tagged
    // with the data row's name.
    const QStringList faults = charts::labelFaults(page->wgt(), QTest::currentDataTag());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Font zoom and reply overrides are reset before the simulator is deleted.
void TestStatisticsLogPage::cleanup()
{
    setFontZoom(1);
    m_sim->clearOverrides();
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
}

void TestStatisticsLogPage::answersBecomeSlicesBarsAndPoints_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QStringList>("rcSlices");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QList<qreal>>("bars");
    QTest::addColumn<qreal>("rankingMax");
    QTest::addColumn<int>("points");
    QTest::addColumn<qreal>("countMax");

    // An answer without "err_code" leaves these five placeholder bars of 10 in the ranking.
    const QStringList placeholders{"No.5", "No.4", "No.3", "No.2", "No.1"};
    const QList<qreal> tens{10, 10, 10, 10, 10};
    // The ranking's nice-number axis over the placeholder bars.
    const qreal niceMax = -1;
    // Only the levels present become slices, and total_num here does not add a timeline point: the
    // count stays at 7.
    QTest::newRow("levels without warning")
        << QJsonObject{{"count", QJsonObject{{"level", QJsonObject{{"info", 3}, {"error", 1}}}}},
                       {"total_num", 4}}
        << QStringList{"Info 3", "Error 1"} << placeholders << tens << niceMax << 7 << 10.0;
    // A level whose value is not a number is shown as 0.
    QTest::newRow("level that holds no number")
        << QJsonObject{{"count", QJsonObject{{"level", QJsonObject{{"warning", "many"}}}}}}
        << QStringList{"Warning 0"} << placeholders << tens << niceMax << 7 << 10.0;
    // Categories run from the bottom up, so the most frequent code is listed last and drawn on
    // top. The bars are 4 and 9, and the axis ends at the highest count, 9.
    QTest::newRow("ranking, most frequent on top")
        << QJsonObject{{"count", QJsonObject{{"err_code", QJsonArray{QJsonObject{{"1001", 9}},
                                                                    QJsonObject{{"2002", 4}}}}}}}
        << QStringList() << QStringList{"2002", "1001"} << QList<qreal>{4, 9} << 9.0 << 7
        << 10.0;
    // An empty code array clears the categories and bars and brings the axis maximum down to 0.
    QTest::newRow("empty ranking")
        << QJsonObject{{"count", QJsonObject{{"err_code", QJsonArray()}}}} << QStringList()
        << QStringList() << QList<qreal>() << 0.0 << 7 << 10.0;
    // A code with markup is shown escaped, so it is never rendered as markup.
    QTest::newRow("code with markup is escaped")
        << QJsonObject{{"count", QJsonObject{{"err_code", QJsonArray{QJsonObject{
                                                              {"<b>E1</b>", 2}}}}}}}
        << QStringList() << QStringList{"&lt;b&gt;E1&lt;/b&gt;"} << QList<qreal>{2} << 2.0 << 7
        << 10.0;
    // An answer with total_num and no "count" adds an eighth point. At 15 it raises the count axis
    // from 10 to 16; at 4 the axis stays at 10.
    QTest::newRow("daily count above the axis")
        << QJsonObject{{"total_num", 15}} << QStringList() << placeholders << tens << niceMax
        << 8 << 16.0;
    QTest::newRow("daily count within the axis")
        << QJsonObject{{"total_num", 4}, {"size", 1}} << QStringList() << placeholders << tens
        << niceMax << 8 << 10.0;
    // An answer holding only "size" changes nothing: placeholders, 7 points and an axis at 10.
    QTest::newRow("nothing to show") << QJsonObject{{"size", 0}} << QStringList()
                                     << placeholders << tens << niceMax << 7 << 10.0;
}

void TestStatisticsLogPage::answersBecomeSlicesBarsAndPoints()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, rcSlices);
    QFETCH(QStringList, categories);
    QFETCH(QList<qreal>, bars);
    QFETCH(qreal, rankingMax);
    QFETCH(int, points);
    QFETCH(qreal, countMax);
    // The ranking request that a level answer sends goes out; its answer here holds nothing
    // to show.
    m_sim->setReply(Statis, 0, {{"size", 0}});
    LogStation station;
    auto *page = station.page<StatisticsLogPage>();
    // The ranking axis maximum before any answer. It stands in for rows whose rankingMax is the -1
    // sentinel.
    const qreal niceMax = axis<QValueAxis>(page->rankingView(), Qt::Horizontal)->max();

    page->onStatisticResponse(answer);
    settleController();
    QCOMPARE(sliceLabels(page->rcLevelView()), rcSlices);
    QCOMPARE(axis<QBarCategoryAxis>(page->rankingView(), Qt::Vertical)->categories(),
             categories);
    QCOMPARE(barValues(rankingBars(page)), bars);
    QCOMPARE(axis<QValueAxis>(page->rankingView(), Qt::Horizontal)->max(),
             rankingMax < 0 ? niceMax : rankingMax);
    QCOMPARE(axis<QValueAxis>(page->rankingView(), Qt::Horizontal)->min(), 0.0);
    QCOMPARE(linePoints(page), points);
    QCOMPARE(axis<QValueAxis>(page->timelineView(), Qt::Vertical)->max(), countMax);
    // A level answer asks for the ranking next.
    QCOMPARE(statisSent(m_sim).size(), rcSlices.isEmpty() ? 0 : 1);
}

// Six alarms spaced one second apart, starting a minute before now: three of 3107, two of 2003 and
// one of 1001.
void TestStatisticsLogPage::showingRunsTheChainAndEachRequestCarriesOnlyItsMembers()
{
    QVector<QJsonObject> history;
    const QDateTime now = QDateTime::currentDateTime();
    const QList<QPair<int, const char *>> alarms{{3107, "error"},   {3107, "error"},
                                                 {3107, "error"},   {2003, "warning"},
                                                 {2003, "warning"}, {1001, "info"}};
    for (int i = 0; i < alarms.size(); ++i) {
        history << QJsonObject{{"err_code", alarms.at(i).first},
                               {"level", alarms.at(i).second},
                               {"title", "alarm"},
                               {"time", now.addSecs(i - 60).toString("yyyy-MM-dd HH:mm:ss")}};
    }
    m_sim->alarmHistory()->setEntries(history);
    LogStation station;
    // The timeline writes its fragments first; none of them may ride along later.
    auto *timeline = station.page<plova::TimelineLogPage>();
    station.show(timeline);
    // The timeline shows all six alarms before the statistics page is shown.
    QTRY_COMPARE(timeline->axis()->nodeCount(), 6);

    auto *page = station.page<StatisticsLogPage>();
    station.show(page);
    // The ranking lists codes from least to most frequent, bottom to top, with bars 1, 2 and 3.
    // The level slices read 1, 2 and 3 as well.
    QTRY_COMPARE(axis<QBarCategoryAxis>(page->rankingView(), Qt::Vertical)->categories(),
                 QStringList({"1001", "2003", "3107"}));
    QCOMPARE(barValues(rankingBars(page)), QList<qreal>({1, 2, 3}));
    QCOMPARE(sliceLabels(page->rcLevelView()),
             QStringList({"Info 1", "Warning 2", "Error 3"}));

    // Enough timer ticks for one daily count. It adds an eighth point whose value is the six
    // alarms.
    for (int minute = 0; minute < StatisticsLogPage::MinutesPerDailyCount; ++minute)
        page->onTimerout();
    QTRY_COMPARE(linePoints(page), 8);
    QCOMPARE(qobject_cast<QLineSeries *>(page->timelineView()->chart()->series().value(0))
                 ->at(7)
                 .y(),
             6.0);

    // Four statistic requests in all. The first is the timeline's and is left unchecked; then come
    // the level counts, the ranking and the daily count, each compared whole so that no fragment
    // from the other forms rides along.
    const QVector<QJsonObject> sent = statisSent(m_sim);
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent.at(1), QJsonObject({{"select", "level, count(*)"}, {"group", "level"}}));
    QCOMPARE(sent.at(2), QJsonObject({{"select", "err_code, count(*)"},
                                      {"group", "err_code"},
                                      {"order", "count(*) DESC"},
                                      {"limit", 5},
                                      {"offset", 0}}));
    // QJsonObject keeps its keys sorted, so this list says the daily count carries exactly range
    // and select.
    QCOMPARE(QStringList(sent.at(3).keys()), QStringList({"range", "select"}));
    QCOMPARE(sent.at(3).value("select").toString(), QStringLiteral("count(*)"));
    QVERIFY(sent.at(3).value("range").toString().startsWith("time BETWEEN '"));
}

// Both pages send requests at once. The ranking must change and the timeline must get all 25
// nodes.
void TestStatisticsLogPage::timelineAnswersReachOnlyTheTimeline()
{
    LogStation station;
    auto *page = station.page<StatisticsLogPage>();
    auto *timeline = station.page<plova::TimelineLogPage>();
    const QStringList categories =
        axis<QBarCategoryAxis>(page->rankingView(), Qt::Vertical)->categories();
    // Both pages ask at once: each answer goes to the page that asked.
    station.show(page);
    // The window of two days holds the whole history of the last day.
    m_sim->alarmHistory()->seed(25, 1, QDateTime::currentDateTime().addSecs(-60));
    timeline->wgt()->findChild<QDoubleSpinBox *>("dspnBeforeHour")->setValue(48);
    QTest::mouseClick(timeline->wgt()->findChild<QPushButton *>("btnQuery"), Qt::LeftButton);
    QTRY_VERIFY(axis<QBarCategoryAxis>(page->rankingView(), Qt::Vertical)->categories()
                != categories);
    QTRY_COMPARE(timeline->axis()->nodeCount(), 25);
    settleController();
    // The statistics line keeps its 7 points, so the timeline's answers added nothing to it, and
    // the request count stays at three.
    QCOMPARE(linePoints(page), 7);
    QCOMPARE(statisSent(m_sim).size(), 3);
}

// The page is never shown. Its time axis is set to a week ending long ago, and the daily count
// must still move the axis to end at the current time while keeping its seven-day width.
void TestStatisticsLogPage::dailyCountMovesTheAxisOfANeverShownPage()
{
    LogStation station;
    auto *page = station.page<StatisticsLogPage>();
    auto *time = axis<QDateTimeAxis>(page->timelineView(), Qt::Horizontal);
    const QDateTime longAgo(QDate(2024, 1, 1), QTime(0, 0));
    time->setRange(longAgo.addDays(-7), longAgo);
    const QDateTime before = QDateTime::currentDateTime();
    for (int minute = 0; minute < StatisticsLogPage::MinutesPerDailyCount; ++minute)
        page->onTimerout();
    QTRY_COMPARE(linePoints(page), 8);
    // The one-second slack covers the clock's granularity between taking the time here and the
    // page taking its own.
    QVERIFY(time->max() >= before.addSecs(-1));
    QCOMPARE(time->min().daysTo(time->max()), 7);
}

// Minutes are shown as hours:minutes, with a day prefix from 1440 minutes on: 1500 = 1440 + 60
// gives "1d 01:00", and 2*1440 + 7*60 + 5 gives "2d 07:05".
void TestStatisticsLogPage::runningTimeHeading_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("heading");
    QTest::newRow("one minute") << 1
                                << "<h3>Station running for 00:01 (hours:minutes)</h3>";
    QTest::newRow("59 minutes") << 59
                                << "<h3>Station running for 00:59 (hours:minutes)</h3>";
    QTest::newRow("one hour") << 60
                                << "<h3>Station running for 01:00 (hours:minutes)</h3>";
    QTest::newRow("1500 minutes") << 1500
                                << "<h3>Station running for 1d 01:00 (hours:minutes)</h3>";
    QTest::newRow("two days") << 2 * 1440 + 7 * 60 + 5
                                << "<h3>Station running for 2d 07:05 (hours:minutes)</h3>";
}

// Each onTimerout adds one minute. The heading starts at 00:00, and runningMinutes must match the
// number of ticks.
void TestStatisticsLogPage::runningTimeHeading()
{
    QFETCH(int, minutes);
    QFETCH(QString, heading);
    LogStation station;
    auto *page = station.page<StatisticsLogPage>();
    auto *label = page->wgt()->findChild<QLabel *>("lblRuntimeMin");
    QCOMPARE(label->text(),
             QStringLiteral("<h3>Station running for 00:00 (hours:minutes)</h3>"));
    for (int minute = 0; minute < minutes; ++minute)
        page->onTimerout();
    QCOMPARE(label->text(), heading);
    QCOMPARE(page->runningMinutes(), qint64(minutes));
}

// Five local entries: two info and three debug. Only info is a known level here, so the station
// pie shows one slice, "Info 2".
void TestStatisticsLogPage::stationPieCountsKnownLevelsOnly()
{
    LogStation station;
    for (int i = 0; i < 4; ++i) {
        station.log->insertLog(QJsonObject{{"level", i == 0 ? "info" : "debug"},
                                           {"title", "entry"},
                                           {"date_time", "2025-06-01/12:00:00"}});
    }
    // This info entry has a quote and a semicolon in its title and no date_time. It must still be
    // stored and counted as the second info.
    station.log->insertLog(QJsonObject{{"level", "info"}, {"title", "it's; DROP TABLE x"}});
    auto *page = station.page<StatisticsLogPage>();
    station.show(page);
    QTRY_COMPARE(sliceLabels(page->hmiLevelView()), QStringList{"Info 2"});
}

// The four accepted forms are level counts, ranking, daily count and window, each answered with
// error code 0. Every other row breaks one of them and gets 20000.
void TestStatisticsLogPage::controllerRefusesFragmentsOutsideItsForms_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<int>("errorCode");
    const QString range = "time BETWEEN '2025-01-01 00:00:00' AND '2025-01-02 00:00:00'";
    QTest::newRow("level counts") << QJsonObject{{"select", "level, count(*)"},
                                                 {"group", "level"}}
                                  << 0;
    QTest::newRow("ranking") << QJsonObject{{"select", "err_code, count(*)"},
                                            {"group", "err_code"},
                                            {"order", "count(*) DESC"},
                                            {"limit", 5}}
                             << 0;
    QTest::newRow("daily count") << QJsonObject{{"select", "count(*)"}, {"range", range}} << 0;
    QTest::newRow("window") << QJsonObject{{"select", "*"}, {"range", range},
                                           {"order", "time DESC"}, {"limit", 500}}
                            << 0;
    // A group holding more than a column name is refused.
    QTest::newRow("group with a statement")
        << QJsonObject{{"select", "level, count(*)"}, {"group", "level; drop"}} << 20000;
    QTest::newRow("range 1=1") << QJsonObject{{"select", "count(*)"}, {"range", "1=1"}}
                               << 20000;
    QTest::newRow("quote in range")
        << QJsonObject{{"select", "*"},
                       {"range", "time BETWEEN '2025-01-01 00:00:00' AND "
                                 "'2025-01-02 00:00:00'' OR ''1'='1'"}}
        << 20000;
    // A select that names a column other than its group, or that has no group, is refused. So is a
    // select outside the listed forms, and a count order without a group.
    QTest::newRow("select that does not fit its group")
        << QJsonObject{{"select", "err_code, count(*)"}, {"group", "level"}} << 20000;
    QTest::newRow("select without its group")
        << QJsonObject{{"select", "level, count(*)"}} << 20000;
    QTest::newRow("any other select") << QJsonObject{{"select", "title"}} << 20000;
    QTest::newRow("count order without a group")
        << QJsonObject{{"select", "*"}, {"order", "count(*) DESC"}} << 20000;
    QTest::newRow("negative limit") << QJsonObject{{"select", "*"}, {"limit", -1}} << 20000;
    QTest::newRow("negative offset") << QJsonObject{{"select", "*"}, {"offset", -5}} << 20000;
}

// Data comes back exactly when the error code is 0.
void TestStatisticsLogPage::controllerRefusesFragmentsOutsideItsForms()
{
    QFETCH(QJsonObject, data);
    QFETCH(int, errorCode);
    const rcsim::Reply reply = m_sim->alarmHistory()->statis(data);
    QCOMPARE(reply.errorCode, errorCode);
    QCOMPARE(reply.data.isEmpty(), errorCode != 0);
}

// Started at font zoom 2 and brought back to 1, the charts draw each text in the font of a
// start at 1; none of them is cut at either zoom.
void TestStatisticsLogPage::chartsFollowTheFontZoomBack()
{
    // Each call builds its own station at startZoom. It collects cut texts at that zoom and again
    // after going back to 1, then gives the fonts in use at 1. The station is destroyed on return.
    const auto fontsAtOne = [](double startZoom, QStringList *faults) {
        setFontZoom(startZoom);
        LogStation station;
        station.host.window()->resize(1280, 800);
        auto *page = station.page<StatisticsLogPage>();
        station.show(page);
        // Returning a marker in place of the fonts makes the final comparison fail when the window
        // is never shown.
        if (!QTest::qWaitForWindowExposed(station.host.window()))
            return QStringList{"not shown"};
        // The levels and the ranking of rcsim's alarms, with the fonts of the start.
        settleController();
        const auto cut = [page](const QString &where) {
            return charts::labelFaults(page->wgt(), where);
        };
        const QString start = QStringLiteral("at %1").arg(startZoom);
        // qWaitFor polls until no text is cut or its timeout passes. Only in the timeout case are
        // the remaining faults kept, under the zoom's tag.
        if (!QTest::qWaitFor([&] { return cut(start).isEmpty(); }))
            *faults << cut(start);
        setFontZoom(1);
        const QString back = QStringLiteral("at 1 after %1").arg(startZoom);
        if (!QTest::qWaitFor([&] { return cut(back).isEmpty(); }))
            *faults << cut(back);
        return chartFonts(page);
    };
    QStringList faults;
    const QStringList fresh = fontsAtOne(1, &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    const QStringList back = fontsAtOne(2, &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Fonts after going from 2 back to 1 must match those of a fresh start at 1.
    QCOMPARE(back, fresh);
}

// A ranking answer without codes leaves no code drawn: the chart library kept the labels of
// the last codes (or of the placeholders, cut at an earlier font zoom) on an axis left
// without categories.
void TestStatisticsLogPage::rankingWithoutCodesShowsNone()
{
    // Every statistic request gets an empty answer, so only the two ranking answers given below
    // reach the chart.
    m_sim->setReply(Statis, 0, {{"size", 0}});
    LogStation station;
    auto *page = station.page<StatisticsLogPage>();
    station.show(page);
    QVERIFY(QTest::qWaitForWindowExposed(station.host.window()));
    settleController();
    const auto ranking = [page](const QJsonArray &codes) {
        page->onStatisticResponse(QJsonObject{{"count", QJsonObject{{"err_code", codes}}}});
    };
    ranking(QJsonArray{QJsonObject{{"1001", 9}}});
    QTRY_VERIFY(drawnTexts(page->rankingView()).contains("1001"));
    // After an empty code array, "1001" must stop being drawn, not just leave the category list.
    ranking(QJsonArray());
    QTRY_VERIFY2(!drawnTexts(page->rankingView()).contains("1001"),
                 qPrintable(drawnTexts(page->rankingView()).join(", ")));
}

QTEST_MAIN(TestStatisticsLogPage)
#include "tst_statisticslogpage.moc"
