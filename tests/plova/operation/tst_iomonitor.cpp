// The IO tab of the monitor window against the controller simulator: polling only while the
// tab is visible and not just resized, the value texts, controls by signal type, the write
// rules (system IO, simulation mode), numbers written once, and the simulation switch that
// follows the user's rights and the controller.

#include "controllerfixture.h"
#include "robotstation.h"

#include "operation/iomonitor.h"
#include "operation/monitor.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/commands/iocommands.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/enablebutton.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Command names the page sends. The tests count, answer or fail requests under these names in the
// simulator.
const QString kGetValues = QStringLiteral("io.io_signal.get_signal_value");
const QString kSetValue = QStringLiteral("io.io_signal.set_signal_value");
const QString kSetSimulation = QStringLiteral("io.io_signal.set_input_simu_mode");
const QString kGetSimulation = QStringLiteral("io.io_signal.get_input_simu_mode");
const QString kGetDetails = QStringLiteral("io.io_signal.get_signal_detail");

// Name, type code and value are the first, second and last fields. Types 1 to 5 give one signal of
// each kind the page draws, so every control type appears once.
QVector<rcsim::IoSignal> signalTable()
{
    return {{"DI_1", 1, true, false, true},  {"DO_1", 2, true, false, false},
            {"GI_1", 3, true, false, 5},     {"GO_1", 4, true, false, 0},
            {"AI_1", 5, false, false, 17}};
}

void setNode(const QString &path, const QVariant &value)
{
    // A null changer writes the node as if from outside the page, so the page reacts as it would
    // to the controller or to another module.
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}

} // namespace

class TestIoMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pollsOnlyWhileShown();
    void pollPausesAfterAResize();
    void valuesAndControls();
    void typeChangeAndRemoval();
    void writeRules_data();
    void writeRules();
    void numbersGoOutOnce_data();
    void numbersGoOutOnce();
    void lostRightsEndSimulation_data();
    void lostRightsEndSimulation();
    void refusedSwitchReadsTheModeBack();

private:
    QWidget *control(const QString &name) const
    {
        // Column 2 holds the control widget, column 1 the value text and column 0 the name.
        // findRow returns -1 for a name with no row.
        return m_page->table()->cellWidget(m_page->findRow(name), 2);
    }
    senk::EnableButton *switchOf(const QString &name) const
    {
        return control(name)->findChild<senk::EnableButton *>();
    }
    QSpinBox *spinOf(const QString &name) const { return control(name)->findChild<QSpinBox *>(); }
    QString valueText(const QString &name) const
    {
        return m_page->table()->item(m_page->findRow(name), 1)->text();
    }
    // A synchronous request used as a barrier. Once its non-empty answer is back, the requests
    // sent before it have reached the simulator and their answers have been applied.
    void roundTrip()
    {
        QVERIFY(!fixture::manager()
                     ->execRequest(QStringLiteral("system.state.get_operate"), nullptr)
                     ->isEmptyMobj());
    }
    void awaitValues()
    {
        // Waits for a poll sent after this call. The round trip then makes sure its answer has
        // been drawn before the caller checks the table.
        const int before = m_sim->requestCount(kGetValues);
        QTRY_VERIFY(m_sim->requestCount(kGetValues) > before);
        roundTrip();
    }
    void setSimulation(bool on)
    {
        // The mode is stored in the simulator and then read back through the manager, so the page
        // and the node see it before the test goes on.
        m_sim->model()->store(kGetSimulation, {{"input_simu_mode", on}});
        QVERIFY(!fixture::manager()->execRequest(kGetSimulation, nullptr)->isEmptyMobj());
    }
    QVector<QJsonObject> sent(const QString &name) const
    {
        // Payloads of the logged requests with this command name, in the order they arrived. Tests
        // clear the log first so only their own writes count.
        QVector<QJsonObject> all;
        for (const auto &request : m_sim->requestLog()) {
            if (request.cmd == name)
                all << request.data;
        }
        return all;
    }

    // Deleted in cleanup. It is started with a null parent, so nothing else frees it.
    rcsim::Simulator *m_sim = nullptr;
    // The robot module fills "plova.robot.io" from the controller's answers.
    std::unique_ptr<RobotStation> m_station;
    // The monitor owns the IO page. m_page and m_tabs point into it and are only valid while it
    // lives.
    std::unique_ptr<plova::Monitor> m_monitor;
    // Created at the end of init, so warnings raised during setup are not counted by the tests.
    std::unique_ptr<fixture::LogCapture> m_log;
    plova::IoMonitor *m_page = nullptr;
    QTabWidget *m_tabs = nullptr;
};

void TestIoMonitor::initTestCase()
{
    // The settings must be prepared before the manager is first used. The schema check stops the
    // run early if the controller commands are unknown.
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(fixture::manager()->hasSchema());
}

void TestIoMonitor::init()
{
    m_sim = fixture::startSimulator(nullptr);
    QVERIFY(m_sim);
    // The signals are set before the connection, so the first detail and value answers already
    // hold all five.
    rcsim::setIoSignals(m_sim->model(), signalTable());
    m_sim->model()->setState({{"operate", "manual"}});
    m_station.reset(new RobotStation);
    m_monitor.reset(new plova::Monitor);
    m_monitor->runToState(senk::BModule::Idle);
    for (senk::BModule *module : m_monitor->submodules()) {
        if (auto *page = qobject_cast<plova::IoMonitor *>(module))
            m_page = page;
    }
    QVERIFY(m_page);
    m_tabs = m_monitor->wgt()->findChild<QTabWidget *>(QStringLiteral("tabWgt"));
    // The IO tab must be current and the window shown before connecting, because the page only
    // polls while it is visible.
    m_tabs->setCurrentIndex(m_tabs->indexOf(m_page->wgt()));
    m_monitor->wgt()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_monitor->wgt()));
    QVERIFY(fixture::connectTo(m_sim));
    // The robot module's automatic login gives level 1; an engineer is raised after it.
    QTRY_COMPARE(m_sim->requestCount(QStringLiteral("system.user.login")), 1);
    QTRY_COMPARE(doral::m("mestra.r.level")->getInt(), 1);
    // One poll before and one after raising the rights, so the table is filled under the engineer
    // level.
    awaitValues();
    setNode("mestra.r.mode", "manual");
    setNode("mestra.r.level", 2);
    awaitValues();
    // Rows come from the detail answer and the DI_1 switch from the first value pass. Both must be
    // there before any test touches the controls.
    QTRY_COMPARE(m_page->table()->rowCount(), 5);
    QTRY_VERIFY(switchOf("DI_1"));
    m_log.reset(new fixture::LogCapture);
}

void TestIoMonitor::cleanup()
{
    // The connection ends before the monitor and station go, so no answer arrives for a destroyed
    // page. The simulator is freed last.
    fixture::disconnect();
    m_log.reset();
    m_monitor.reset();
    m_station.reset();
    m_page = nullptr;
    delete m_sim;
    m_sim = nullptr;
}

void TestIoMonitor::pollsOnlyWhileShown()
{
    QVERIFY(m_page->isPolling());
    awaitValues();
    // Switching away stops polling at once. Switching back restarts it, and a fresh poll must
    // follow each restart.
    m_tabs->setCurrentIndex(0); // the task tab
    QVERIFY(!m_page->isPolling());
    m_tabs->setCurrentIndex(m_tabs->indexOf(m_page->wgt()));
    QVERIFY(m_page->isPolling());
    awaitValues();
    // Closing and showing the whole window works like switching tabs.
    m_monitor->wgt()->close();
    QVERIFY(!m_page->isPolling());
    m_monitor->wgt()->show();
    QVERIFY(m_page->isPolling());
    awaitValues();
}

void TestIoMonitor::pollPausesAfterAResize()
{
    QElapsedTimer sinceResize;
    // The timer starts right after the resize. The next poll may not come before ResizePauseMs has
    // passed, for example not before 300 ms if the pause is 300.
    m_monitor->wgt()->resize(m_monitor->wgt()->size() + QSize(20, 20));
    sinceResize.start();
    roundTrip(); // what was sent before the resize has arrived
    const int before = m_sim->requestCount(kGetValues);
    QTRY_VERIFY(m_sim->requestCount(kGetValues) > before);
    QVERIFY2(sinceResize.elapsed() >= plova::IoMonitor::ResizePauseMs,
             qPrintable(QString::number(sinceResize.elapsed())));
}

void TestIoMonitor::valuesAndControls()
{
    // Digital values read "<< On >>" or "Off". Analog and group values show the number.
    QCOMPARE(valueText("DI_1"), QString("<< On >>"));
    QCOMPARE(m_page->table()->item(m_page->findRow("DI_1"), 1)->font().weight(), 75);
    QCOMPARE(valueText("DO_1"), QString("Off"));
    QCOMPARE(valueText("AI_1"), QString("17"));
    QVERIFY(switchOf("DI_1"));
    QVERIFY(switchOf("DO_1"));
    QVERIFY(spinOf("GI_1"));
    // Group outputs take values up to 1000000 in their spin box.
    QCOMPARE(spinOf("GO_1")->maximum(), 1000000);
    QVERIFY(spinOf("AI_1"));
    // An unchanged answer redraws nothing and adds no row.
    const plova::IoMonitor::Counters before = m_page->counters();
    // A poll whose answer equals the last one must leave both counters as they were.
    awaitValues();
    QCOMPARE(m_page->counters().redrawn, before.redrawn);
    QCOMPARE(m_page->counters().added, before.added);
}

void TestIoMonitor::typeChangeAndRemoval()
{
    // Changing the simulator's table does nothing until the details are read again, so the request
    // is made by hand.
    QVector<rcsim::IoSignal> table = signalTable();
    table[0].type = 3;   // DI_1 becomes a group input
    table.remove(1);     // DO_1 is gone
    rcsim::setIoSignals(m_sim->model(), table);
    QVERIFY(!fixture::manager()->execRequest(kGetDetails, nullptr)->isEmptyMobj());
    // The type change takes effect on the detail answer: DI_1 now shows a spin box instead of a
    // switch.
    QVERIFY(spinOf("DI_1"));
    QVERIFY(!switchOf("DI_1"));
    // The removal only shows after the next value poll: 5 rows become 4, and GO_1 still has its
    // own name in column 0.
    awaitValues();
    QCOMPARE(m_page->findRow("DO_1"), -1);
    QCOMPARE(m_page->table()->rowCount(), 4);
    QCOMPARE(m_page->table()->item(m_page->findRow("GO_1"), 0)->text(), QString("GO_1"));
}

void TestIoMonitor::writeRules_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("simulation");
    QTest::addColumn<QString>("systemList"); // "", "input_system_io", "output_system_io"
    QTest::addColumn<QString>("warning");    // empty: the value goes out

    // Warning texts the page must log; any other title fails the comparison.
    const QString system = QStringLiteral("System IO cannot be simulated.");
    const QString di = QStringLiteral("DI signal can only be changed in simulation mode.");
    const QString gi = QStringLiteral("GI signal can only be changed in simulation mode.");
    // Four signals times two simulation states times three system lists gives 24 rows.
    for (const QString &signal : QStringList{"DI_1", "DO_1", "GI_1", "GO_1"}) {
        for (bool simulation : {false, true}) {
            for (const QString &list : QStringList{"", "input_system_io", "output_system_io"}) {
                QString warning;
                // Only digital signals are checked against the system IO lists. Group signals go
                // out or not whatever the list holds.
                const bool digital = signal.startsWith('D');
                // Example: "DO_1, simulation on, output_system_io" gives the system warning.
                // "GI_1, simulation on, input_system_io" gives none, so the value goes out. "GO_1"
                // never warns.
                if (digital && !list.isEmpty())
                    warning = system;
                else if (signal == "DI_1" && !simulation)
                    warning = di;
                else if (signal == "GI_1" && !simulation)
                    warning = gi;
                const QString row = QStringLiteral("%1, simulation %2, %3")
                                        .arg(signal, simulation ? "on" : "off",
                                             list.isEmpty() ? "no system IO" : list);
                QTest::newRow(qPrintable(row)) << signal << simulation << list << warning;
            }
        }
    }
}

void TestIoMonitor::writeRules()
{
    QFETCH(QString, signal);
    QFETCH(bool, simulation);
    QFETCH(QString, systemList);
    QFETCH(QString, warning);
    setSimulation(simulation);
    if (!systemList.isEmpty())
        setNode("plova.robot.system_io." + systemList, QStringList{"DX_9", signal});
    // The log is cleared after setSimulation and the node writes, so only the click's own request
    // is counted.
    m_sim->clearRequestLog();
    QVariant written;
    // Digital signals have a switch. The others, groups here, have a spin box.
    if (senk::EnableButton *button = switchOf(signal)) {
        const bool before = button->getIsEnabled();
        QTest::mouseClick(button, Qt::LeftButton);
        // A refused click must leave the switch as it was; an accepted one flips it.
        QCOMPARE(button->getIsEnabled(), warning.isEmpty() ? !before : before);
        written = !before;
    } else {
        QSpinBox *spin = spinOf(signal);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, "42");
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), 42); // kept, sent or not
        written = 42;
    }
    // The warning and the request log are read only after the round trip, when anything the page
    // sent has arrived.
    roundTrip();
    QCOMPARE(m_log->titles("warning"), warning.isEmpty() ? QStringList() : QStringList{warning});
    const QVector<QJsonObject> sets = sent(kSetValue);
    QCOMPARE(sets.size(), warning.isEmpty() ? 1 : 0);
    if (!sets.isEmpty()) {
        // The write carries one object keyed by the signal name with the new value: a bool for
        // switches, 42 for spin boxes.
        QCOMPARE(sets.first(),
                 (QJsonObject{{"signal_value", QJsonObject{{signal, QJsonValue::fromVariant(written)}}}}));
    }
}

void TestIoMonitor::numbersGoOutOnce_data()
{
    QTest::addColumn<bool>("enter"); // else focus out

    QTest::newRow("Enter") << true;
    QTest::newRow("focus out") << false;
}

void TestIoMonitor::numbersGoOutOnce()
{
    QFETCH(bool, enter);
    // Cleared so the count below holds only this test's write.
    m_sim->clearRequestLog();
    QSpinBox *spin = spinOf("GO_1");
    // Without an active window the spin box cannot take focus, and the focus-out path would never
    // run.
    m_monitor->wgt()->activateWindow();
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    spin->selectAll();
    QTest::keyClicks(spin, "123");
    if (enter)
        QTest::keyClick(spin, Qt::Key_Return);
    // After Enter the focus loss must not send the same number again; without Enter it is the only
    // write.
    m_tabs->setFocus(); // focus out (also after Enter: still one write)
    roundTrip();
    const QVector<QJsonObject> sets = sent(kSetValue);
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets.first(), (QJsonObject{{"signal_value", QJsonObject{{"GO_1", 123}}}}));
}

void TestIoMonitor::lostRightsEndSimulation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    // False: simulation is turned on by the user before the rights drop. True: the controller
    // reports it on only after the drop.
    QTest::addColumn<bool>("reportedAfter"); // the controller reports "on" only afterwards

    QTest::newRow("level 2 to 1") << "mestra.r.level" << QVariant(1) << false;
    QTest::newRow("manual to auto") << "mestra.r.mode" << QVariant("auto") << false;
    QTest::newRow("on reported after level 1") << "mestra.r.level" << QVariant(1) << true;
}

void TestIoMonitor::lostRightsEndSimulation()
{
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    QFETCH(bool, reportedAfter);
    auto *simulation = m_page->wgt()->findChild<senk::EnableButton *>("btnSimulationMode");
    // The simulation switch is enabled only with the rights from init. It is clicked on, and DO_1
    // is switched so its state can be seen to reset.
    if (!reportedAfter) {
        QVERIFY(simulation->isEnabled());
        QTest::mouseClick(simulation, Qt::LeftButton);
        roundTrip();
        QVERIFY(simulation->getIsEnabled());
        QTest::mouseClick(switchOf("DO_1"), Qt::LeftButton);
        QVERIFY(switchOf("DO_1")->getIsEnabled());
    }
    m_sim->clearRequestLog();
    // The mode row also changes the simulator's state, so the controller agrees with the node and
    // does not put manual back.
    if (path == "mestra.r.mode")
        m_sim->model()->setState({{"operate", value.toString()}});
    setNode(path, value);
    // The "on" report arrives after the level drop, and the page must still turn simulation off.
    if (reportedAfter)
        setSimulation(true);
    roundTrip();
    const QVector<QJsonObject> sets = sent(kSetSimulation);
    // In every row exactly one request turns simulation off. The switch and both digital switches
    // end off and disabled, while the GO_1 spin box stays usable.
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets.first(), (QJsonObject{{"input_simu_mode", false}}));
    QVERIFY(!simulation->getIsEnabled());
    QVERIFY(!simulation->isEnabled());
    for (const QString &name : QStringList{"DI_1", "DO_1"}) {
        QVERIFY(!switchOf(name)->getIsEnabled());
        QVERIFY(!switchOf(name)->isEnabled());
    }
    QVERIFY(spinOf("GO_1")->isEnabled());
}

void TestIoMonitor::refusedSwitchReadsTheModeBack()
{
    auto *simulation = m_page->wgt()->findChild<senk::EnableButton *>("btnSimulationMode");
    // The controller refuses the switch with an error code.
    m_sim->setErrorCode(kSetSimulation, 10001);
    m_sim->clearRequestLog();
    QTest::mouseClick(simulation, Qt::LeftButton);
    // The node takes the new value at the click, before the answer.
    QVERIFY(doral::m("plova.robot.io.input_simu_mode")->getBool());
    // The refusal makes the page read the mode back exactly once. The node and the switch then
    // return to off.
    QTRY_COMPARE(m_sim->requestCount(kGetSimulation), 1);
    QTRY_VERIFY(!simulation->getIsEnabled());
    QVERIFY(!doral::m("plova.robot.io.input_simu_mode")->getBool());
}

QTEST_MAIN(TestIoMonitor)
#include "tst_iomonitor.moc"
