// The monitor window as a person sees it, in each theme and in Chinese: the task tab with
// its tasks and the IO tab with a signal of each type from the controller simulator.
// Leaves "monitor-<theme>-<language>-<tab>.png" in the working folder.

#include "../reviewlook.h"
#include "controllerfixture.h"
#include "robotstation.h"

#include "operation/iomonitor.h"
#include "operation/monitor.h"
#include "operation/taskmonitorpage.h"
#include "rcsim/commands/iocommands.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/managerhelper.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class TestMonitorLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void grabsForReview_data();
    void grabsForReview();
};

void TestMonitorLook::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestMonitorLook::grabsForReview_data()
{
    // ReviewLook supplies the rows, among them the "chinese" column fetched below.
    ReviewLook::addRows();
}

void TestMonitorLook::grabsForReview()
{
    // Built per row, it provides the theme name used in the file names. isReady must hold before
    // anything is drawn.
    const ReviewLook look;
    QVERIFY(look.isReady());
    QFETCH(bool, chinese);
    const QString theme = look.theme();
    const QString language = chinese ? QStringLiteral("cn") : QStringLiteral("en");
    {
        std::unique_ptr<rcsim::Simulator> sim(fixture::startSimulator(nullptr));
        QVERIFY(sim);
        // One signal of each type code from 1 to 5, so the IO grab shows every kind of control.
        rcsim::setIoSignals(sim->model(), {{"DI_start", 1, true, false, true},
                                           {"DO_lamp", 2, true, false, false},
                                           {"GI_code", 3, false, false, 5},
                                           {"GO_count", 4, false, false, 123},
                                           {"AI_force", 5, false, false, 17}});
        RobotStation station;
        // Each task gets the same single main file and the id 0.
        const QJsonObject main{{"name", "main"}, {"type", "MOD"}, {"description", ""}};
        QJsonArray tasks;
        for (const char *name : {"weld", "glue", "inspect"})
            tasks.append(QJsonObject{{"id", 0}, {"name", name}, {"checked", true},
                                     {"files", QJsonArray{main}}});
        // The list is emptied first, so tasks imported for an earlier row do not pile up.
        doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("plova.project.task._list"),
                                              QVariantList());
        doral::m(QStringLiteral("plova.project.task._list"))->importFromJson(nullptr, tasks);
        plova::Monitor monitor;
        monitor.runToState(senk::BModule::Idle);
        // "weld" is marked running after the monitor is idle, so the task page draws that state in
        // the grab.
        doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("plova.project._running"),
                                              QStringList{"weld"});
        plova::IoMonitor *io = nullptr;
        for (senk::BModule *module : monitor.submodules()) {
            if (auto *page = qobject_cast<plova::IoMonitor *>(module))
                io = page;
        }
        QVERIFY(io);
        QWidget *window = monitor.wgt();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The task tab is grabbed before any connection, since it needs nothing from the
        // controller.
        QVERIFY(window->grab().save(QStringLiteral("monitor-%1-%2-task.png").arg(theme, language)));
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWgt"));
        tabs->setCurrentWidget(io->wgt());
        // Connecting after the IO tab is current starts its polling.
        QVERIFY(fixture::connectTo(sim.get()));
        // Waits for all rows, the GO_count control and its value text "123", so the grab shows a
        // filled table and not one still loading.
        QTRY_COMPARE(io->table()->rowCount(), 5);
        QTRY_VERIFY(io->table()->cellWidget(io->findRow(QStringLiteral("GO_count")), 2));
        QTRY_COMPARE(io->table()->item(io->findRow(QStringLiteral("GO_count")), 1)->text(),
                     QStringLiteral("123"));
        QVERIFY(window->grab().save(QStringLiteral("monitor-%1-%2-io.png").arg(theme, language)));
        fixture::disconnect();
        monitor.runToState(senk::BModule::Detached);
    }
    // Removes the imported tasks and the running list, so the next row starts without them.
    doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("plova.project"));
}

QTEST_MAIN(TestMonitorLook)
#include "tst_monitorlook.moc"
