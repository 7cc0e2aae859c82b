// What a person sees of the log pages and the pop-up in the station's window, in each theme
// and in English and Chinese: the pop-up is the dark panel with readable entries and shipped
// icons, the station log page shows its texts in the chosen language. Each run leaves grabs
// in the test's working folder ("look-log-<language>-<theme>.png" with the station log page
// and the pop-up, "look-rclog-..." with the controller log of rcsim, "look-timeline-...",
// "look-statistics-..." and "look-internal-...") for a person to look at.

#include "controllerfixture.h"
#include "hostwindow.h"

#include "diagnosis/demo.h"
#include "diagnosis/hmilogpage.h"
#include "diagnosis/internallogpage.h"
#include "diagnosis/log.h"
#include "diagnosis/logwindow.h"
#include "diagnosis/statisticslogpage.h"
#include "diagnosis/timeaxis.h"
#include "diagnosis/timelinelogpage.h"
#include "frame/bodytb.h"
#include "rcsim/simulator.h"
#include "robot/robot.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using mestra::ManagerHelper;
using mestra::ThemeManager;

namespace {

// Writes a value at a dotted path of the root object tree. The test uses it to set the controller
// nodes (mestra.r.*) and to choose the page the side tree shows (mestra.sidetree.*).
void setNode(const QString &path, const QVariant &value)
{
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}

// Takes a weighted sum of the colour's channel fractions. The weights add up to 1, so white gives
// 1.0 and black gives 0.0. The pop-up check below treats anything under 0.25 as dark.
double luminance(const QColor &c)
{
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// Members are built in the order they are declared, so host comes first and is destroyed last. The
// log is made only after body reaches Render.
struct Station {
    HostWindow host;
    plova::Demo demo;
    plova::Robot robot;
    plova::BodyTB body;
    std::unique_ptr<plova::Log> log;

    Station()
    {
        // A fixed window size gives every grab of every data row the same 1280×800 frame.
        host.window()->resize(1280, 800);
        body.runToState(senk::BModule::Render);
        log = std::make_unique<plova::Log>();
        log->runToState(senk::BModule::Render);
        host.window()->show();
    }
    ~Station()
    {
        // The log goes first, while body is still rendered. Only after that is body detached.
        log.reset();
        body.runToState(senk::BModule::Detached);
    }
};

} // namespace

class TestLogLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void grabsOfEachThemeAndLanguage_data();
    void grabsOfEachThemeAndLanguage();
};

// Runs once before any Station exists. The internal log page is pointed at the log folder here, so
// it can read the file written below.
void TestLogLook::initTestCase()
{
    fixture::prepareSettings();
    // Removes the stored databases, so the station log store starts with no rows.
    QDir(QStringLiteral("DataBases")).removeRecursively();
    QDir().mkpath(QStringLiteral("log"));
    QFile file(QStringLiteral("log/plova.log"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Five entries with different level letters. The error entry continues on a second line that
    // has no bracketed prefix.
    file.write("[S|12/14 09:00:00.000] ------ Plova 0.3 ------\n"
               "[I|12/14 09:00:01.120] open 'hmi_log.db'!\n"
               "[W|12/14 09:00:05.400] Forbidden to operate the robot while it is running!\n"
               "[E|12/14 09:01:10.002] query data base failed! statement: SELECT 1\n"
               "  second line of the message\n"
               "[d|12/14 09:02:00.000] pull: rsync -rtvzu ...\n");
    file.close();
    plova::InternalLogPage::setLogFolder(QDir::current().filePath(QStringLiteral("log")));
}

void TestLogLook::cleanup()
{
    // Puts the default theme back after each row, so a win7 row does not leave its theme to the
    // next row.
    ThemeManager::setCurrentTheme(QStringLiteral("default"));
}

void TestLogLook::grabsOfEachThemeAndLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("label");
    // Four rows: English and Chinese, each in both themes. The label is what the first log page
    // must report in that language.
    for (const QString &theme : {QStringLiteral("default"), QStringLiteral("win7")}) {
        QTest::newRow(qPrintable("en " + theme)) << "en" << theme << "HMI Log";
        QTest::newRow(qPrintable("cn " + theme)) << "cn" << theme << QString::fromUtf8("示教器日志");
    }
}

void TestLogLook::grabsOfEachThemeAndLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(QString, label);
    mestra::SettingManager::set(QStringLiteral("language"), language);
    // Cancelled and then registered again after the language is set, so the alias is registered
    // anew for every row.
    ManagerHelper::cancelQrcAlias(QStringLiteral("plova"));
    ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    setNode(QStringLiteral("mestra.r.id"), QStringLiteral("RC1"));
    setNode(QStringLiteral("mestra.r.level"), 3);

    // The simulator is started before the Station. Being declared first, it is also destroyed
    // after the Station.
    std::unique_ptr<rcsim::Simulator> sim(fixture::startSimulator(nullptr));
    QVERIFY(sim);
    // Seeds the simulator's alarm history, dated from a minute ago, before anything connects. The
    // controller log and timeline pages read these alarms.
    sim->alarmHistory()->seed(45, 3, QDateTime::currentDateTime().addSecs(-60));
    Station station;
    QVERIFY(fixture::connectTo(sim.get()));
    // The first submodule is the station log page. Its label must match the language chosen for
    // this row.
    auto *page = qobject_cast<plova::HmiLogPage *>(station.log->submodules().value(0));
    QVERIFY(page);
    QCOMPARE(page->label(), label);
    QObject sender;
    const QStringList titles{
        QStringLiteral("Workspace has been synchronized."),
        QStringLiteral("Forbidden to operate the robot while it is running!"),
        QStringLiteral("Joint 4 exceeded its speed limit while the program ran; the robot "
                       "stopped and waits for the operator to clear the alarm before it moves.")};
    const QStringList levels{"info", "warning", "error"};
    // Cycles i % 3 over level and title. Entries 0, 3, 6, … are info, 1, 4, … are warning, and 2,
    // 5, … are error: eight of each. The long error title shows how entries wrap.
    for (int i = 0; i < 24; ++i)
        ManagerHelper::throwLog(&sender, levels.at(i % 3), titles.at(i % 3));
    // The root is chosen before the page key, and the page key names a page under that root.
    setNode(QStringLiteral("mestra.sidetree.cur_root"), QStringLiteral("log"));
    setNode(QStringLiteral("mestra.sidetree.cur_log"), QStringLiteral("log.hmi_log"));
    QTRY_VERIFY(page->wgt()->isVisible());
    // Gives layout a short moment after the page becomes visible, before the grab.
    QTest::qWait(50);

    LogWindow *popUp = station.log->logWindow();
    QVERIFY(popUp->isVisible());
    // Each name must resolve to an icon path in the current theme's log set. On failure the name
    // is printed.
    for (const char *icon : {"info", "warning", "error", "close", "find"}) {
        QVERIFY2(!ThemeManager::iconPath(QStringLiteral("log"), QLatin1String(icon)).isEmpty(),
                 icon);
    }
    // The dark panel in every theme, with light entries.
    const QImage panel = popUp->grab().toImage();
    // The pixel 4 px in from the bottom-right corner is taken as the panel background. It must be
    // dark in both themes.
    QVERIFY(luminance(panel.pixelColor(panel.width() - 4, panel.height() - 4)) < 0.25);
    QCOMPARE(popUp->list()->count(), 11);

    const QString name = QStringLiteral("look-log-%1-%2.png").arg(language, theme);
    QVERIFY(station.host.window()->grab().save(name));

    // Closes the pop-up, so it does not cover the grabs that follow.
    popUp->closeWindow();
    setNode(QStringLiteral("mestra.sidetree.cur_log"), QStringLiteral("log.rc_log"));
    auto *rcTable = station.log->submodules().value(1)->wgt()->findChild<QTableWidget *>(
        QStringLiteral("tblRcLogs"));
    // Waits until the second column of row index 19 exists, that is, until at least 20 rows are
    // filled.
    QTRY_VERIFY(rcTable->item(19, 1));
    QTest::qWait(50);
    QVERIFY(station.host.window()->grab().save(
        QStringLiteral("look-rclog-%1-%2.png").arg(language, theme)));

    setNode(QStringLiteral("mestra.sidetree.cur_log"), QStringLiteral("log.log_timeline"));
    // Submodules 2 and 3 are the timeline and statistics pages, after the station and controller
    // log pages.
    auto *timeline = qobject_cast<plova::TimelineLogPage *>(station.log->submodules().value(2));
    // The end field keeps the time of the page's init: the entries came later.
    timeline->wgt()
        ->findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEditEnd"))
        ->setDateTime(QDateTime::currentDateTime().addSecs(60));
    timeline->wgt()->findChild<QDoubleSpinBox *>(QStringLiteral("dspnBeforeHour"))->setValue(6);
    QTest::mouseClick(timeline->wgt()->findChild<QPushButton *>(QStringLiteral("btnQuery")),
                      Qt::LeftButton);
    // The 24 station entries and the alarms of the last six hours.
    QTRY_VERIFY(timeline->axis()->nodeCount() > 24);
    QTest::qWait(50);
    QVERIFY(station.host.window()->grab().save(
        QStringLiteral("look-timeline-%1-%2.png").arg(language, theme)));

    setNode(QStringLiteral("mestra.sidetree.cur_log"), QStringLiteral("log.log_statistics"));
    auto *statistics =
        qobject_cast<plova::StatisticsLogPage *>(station.log->submodules().value(3));
    // Calls the timer's slot directly, so the test need not wait for the timer.
    statistics->onTimerout();
    auto *ranking = qobject_cast<QtCharts::QBarCategoryAxis *>(
        statistics->rankingView()->chart()->axes(Qt::Vertical).value(0));
    // Waits until the category No.1 is gone from the ranking's vertical axis. The test takes this
    // state as the chart being filled.
    QTRY_VERIFY(!ranking->categories().contains(QStringLiteral("No.1")));
    // The charts' animations come to rest.
    QTest::qWait(1200);
    QVERIFY(station.host.window()->grab().save(
        QStringLiteral("look-statistics-%1-%2.png").arg(language, theme)));

    // This page lists the file written in initTestCase.
    setNode(QStringLiteral("mestra.sidetree.cur_log"), QStringLiteral("log.internal_log"));
    QTest::qWait(50);
    QVERIFY(station.host.window()->grab().save(
        QStringLiteral("look-internal-%1-%2.png").arg(language, theme)));
    // Disconnects while the Station and simulator still exist. Both go at the end of the scope,
    // the Station first.
    fixture::disconnect();
}

QTEST_MAIN(TestLogLook)
#include "tst_loglook.moc"
