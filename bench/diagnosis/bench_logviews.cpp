// The controller-facing log pages over large logs, with rcsim on its own thread over
// loopback: the timeline from its query to the laid-out axis over 48 hours holding 100 000
// station entries and 100 000 controller alarms (to stay under 300 ms), the station level
// pie of the statistics page at 1 000 000 station rows (under 100 ms: the log module keeps
// the counts) and a page turn of the controller log page over 100 000 alarms (printed).
// Prints figures; asserts nothing.
//
// bench_logviews [station rows]   (default 1000000, the newest 100 000 in the last 48 h)

#include "diagnosis/log.h"
#include "diagnosis/logstore.h"
#include "diagnosis/rclogpage.h"
#include "diagnosis/statisticslogpage.h"
#include "diagnosis/timeaxis.h"
#include "diagnosis/timeaxisview.h"
#include "diagnosis/timelinelogpage.h"
#include "rcsim/model/alarmhistory.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using plova::LogStore;

namespace {

// Writes a station log file with timed rows, starts rcsim on a second thread and connects the
// controller manager to it over loopback, and only then builds one Log module, rendered offscreen,
// whose pages are timed. Each figure function takes a page of that Log by submodule index (2
// timeline, 3 statistics, 1 controller log) and times a user action until the page's widgets show
// its result, pumping the event loop meanwhile. Figures are printed against their goals. At the
// end, the simulator is deleted on its own thread before that thread stops.
const qint64 RecentRows = 100000;
// 48 hours is 172 800 s; the newest RecentRows station rows fall inside this window, ending at
// now.
const qint64 WindowSecs = 48 * 3600;

// Runs the event loop until done() holds; false after limitMs.
bool runUntil(const std::function<bool()> &done, int limitMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    // done() is checked before each pump, so a condition that already holds returns at once
    // without processing events; each pump runs for at most 5 ms.
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

void print(const char *what, double ms, double goal)
{
    std::printf("  %-62s %9.3f ms%s\n", what, ms,
                goal > 0 && ms > goal ? "   (over the goal)" : "");
}

// rows station entries: the newest RecentRows spread over the last 48 hours, the others
// before them, one a minute.
void fillStation(const QString &file, qint64 rows, const QDateTime &now)
{
    static const char *const Levels[] = {"info", "warning", "error"};
    LogStore store(file);
    store.open();
    QElapsedTimer clock;
    clock.start();
    for (qint64 i = 0; i < rows; ++i) {
        // Worked example: i = 0 is now; i = 50 000 is 172 799 * 50 000 / 100 000 = 86 399 s back;
        // i = 99 999 is 172 797 s back, so every recent row stays inside the window. The product
        // comes before the division, which keeps the spread even, and it stays within qint64. Row
        // 100 000 sits exactly 48 h back, and each later row is one minute older.
        const QDateTime when = i < RecentRows
                                   ? now.addSecs(-(WindowSecs - 1) * i / RecentRows)
                                   : now.addSecs(-WindowSecs - 60 * (i - RecentRows));
        store.insert({{"level", Levels[i % 3]},
                      {"title", QStringLiteral("Station entry %1").arg(i)},
                      {"date_time", when.toString(QStringLiteral("yyyy-MM-dd/HH:mm:ss"))},
                      {"rcid", "RC1"}});
        // A commit after every 100 000th row; the commit after the loop writes the remainder.
        if (i % 100000 == 99999)
            store.commit();
    }
    store.commit();
    std::printf("station log: %lld rows written in %.1f s\n", static_cast<long long>(rows),
                clock.nsecsElapsed() / 1e9);
}

void timelineFigures(plova::Log *log, const QDateTime &now)
{
    auto *page = qobject_cast<plova::TimelineLogPage *>(log->submodules().value(2));
    QWidget *widget = page->wgt();
    widget->resize(1000, 800);
    widget->show();
    // Waits for the nodes loaded on showing, so that this first load is not counted in the timed
    // queries.
    runUntil([page] { return page->axis()->nodeCount() > 0; });
    widget->findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEditEnd"))->setDateTime(now);
    widget->findChild<QDoubleSpinBox *>(QStringLiteral("dspnBeforeHour"))->setValue(48);
    auto *button = widget->findChild<QPushButton *>(QStringLiteral("btnQuery"));
    std::printf("timeline, 48 hours: 100 000 station entries and 100 000 alarms:\n");
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(button, Qt::LeftButton);
        // A run counts as done only when the axis holds both halves of its nodes, 2 * MaxNodes,
        // and is laid out. A timeout records -1, which sorts first and lowers the median.
        const bool done = runUntil([page] {
            return page->axis()->nodeCount() == 2 * plova::TimelineLogPage::MaxNodes
                   && page->axis()->isLaidOut();
        });
        // The axis as it will be drawn.
        page->view()->viewport()->repaint();
        times.push_back(done ? msSince(clock) : -1);
    }
    std::printf("  nodes on the axis: %d\n", page->axis()->nodeCount());
    // Taken before the sort, so this is the first run's time.
    print("first query to laid-out axis", times.front(), 300);
    std::sort(times.begin(), times.end());
    // With 5 sorted runs, index 2 is the median.
    print("query to laid-out axis (median of 5)", times.at(times.size() / 2), 300);
}

void statisticsFigures(plova::Log *log, double atInit)
{
    auto *page = qobject_cast<plova::StatisticsLogPage *>(log->submodules().value(3));
    std::printf("statistics, station log of %lld rows:\n",
                static_cast<long long>(log->store().rowCount()));
    print("station counts read once, at the station's start", atInit, 0);
    std::vector<double> times;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer clock;
        clock.start();
        // onShown is called directly, so each run repeats the pie's work without showing the
        // widget again.
        page->onShown();
        times.push_back(msSince(clock));
    }
    std::sort(times.begin(), times.end());
    print("station pie on showing (median of 9)", times.at(times.size() / 2), 100);
}

void controllerLogFigures(plova::Log *log)
{
    auto *page = qobject_cast<plova::RCLogPage *>(log->submodules().value(1));
    QWidget *widget = page->wgt();
    widget->resize(1000, 800);
    widget->show();
    auto *table = widget->findChild<QTableWidget *>(QStringLiteral("tblRcLogs"));
    // The third column of the first row being filled is taken as the sign that a page has arrived.
    runUntil([table] { return table->item(0, 2) != nullptr; });
    auto *next = widget->findChild<QPushButton *>(QStringLiteral("btnNextPage"));
    auto *field = widget->findChild<QSpinBox *>(QStringLiteral("spnCurPage"));
    std::printf("controller log, 100 000 alarms (%d pages):\n", field->maximum());
    std::vector<double> times;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(next, Qt::LeftButton);
        runUntil([table] { return table->item(0, 2) != nullptr; });
        times.push_back(msSince(clock));
    }
    std::sort(times.begin(), times.end());
    print("next page, request to filled table (median of 9)", times.at(times.size() / 2), 0);
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The row count is raised to at least RecentRows, so the 48-hour window is always full. An
    // argument that does not parse gives 0 and therefore also 100 000.
    const qint64 rows = argc > 1 ? qMax(QByteArray(argv[1]).toLongLong(), RecentRows) : 1000000;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // The settings go to a file in the temporary folder, which becomes the working folder just
    // above.
    mestra::SettingManager::setFile(dir.filePath(QStringLiteral("config.ini")));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::SettingManager::set(QStringLiteral("detect_port"), 0);
    mestra::SettingManager::set(QStringLiteral("rc_request_timeout"), 30000);
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));

    const QDateTime now = QDateTime::currentDateTime();
    QDir().mkpath(QStringLiteral("DataBases"));
    fillStation(QStringLiteral("DataBases/hmilog.db"), rows, now);

    QThread controllerThread;
    controllerThread.start();
    rcsim::Simulator *sim = nullptr;
    QObject anchor;
    anchor.moveToThread(&controllerThread);
    // The anchor lives on controllerThread, so the simulator is created, seeded and listening
    // there. BlockingQueuedConnection waits for the lambda to finish, so sim is set before it is
    // checked.
    QMetaObject::invokeMethod(
        &anchor,
        [&sim, now] {
            sim = new rcsim::Simulator;
            sim->alarmHistory()->seed(int(RecentRows), 2, now);
            if (!sim->listen(rcsim::ListenOptions::anyFreePorts())) {
                delete sim;
                sim = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    if (!sim) {
        std::printf("the simulator could not listen\n");
        return 1;
    }
    mestra::ControllerManager *manager = mestra::ControllerManager::instance();
    // The server setting points at the simulator's free port before the manager connects.
    mestra::SettingManager::set(QStringLiteral("server"),
                                QJsonObject{{QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                                            {QStringLiteral("port"), sim->tcpPort()}});
    manager->connectToRC(QStringLiteral("127.0.0.1"), QString());
    // The connection is awaited for 5 s while events run.
    if (!runUntil([manager] { return manager->isConnected(); }, 5000)) {
        std::printf("no connection to the simulator\n");
        return 1;
    }

    {
        // The block destroys the Log before the manager disconnects.
        plova::Log log;
        QElapsedTimer clock;
        clock.start();
        // The station counts are timed before runToState and passed on as the start-time figure of
        // the statistics page.
        log.store().levelCounts();
        const double countsRead = msSince(clock);
        log.runToState(senk::BModule::Render);
        timelineFigures(&log, now);
        statisticsFigures(&log, countsRead);
        controllerLogFigures(&log);
    }

    manager->disconnectFromRC();
    // The simulator is deleted on its own thread, and the call blocks until that is done, before
    // the thread is told to quit.
    QMetaObject::invokeMethod(&anchor, [sim] { delete sim; }, Qt::BlockingQueuedConnection);
    controllerThread.quit();
    controllerThread.wait();
    return 0;
}
