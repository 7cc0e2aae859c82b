// The demonstration module and the impedance page against rcsim on loopback: the list and
// the choice, the requests of Run, Stop and the mode switch, the run states the controller
// imposes, the cache, and the force and torque plots.
#include "controllerfixture.h"
#include "diagnosis/basedemopage.h"
#include "diagnosis/demo.h"
#include "diagnosis/impedancedemo.h"
#include "hostwindow.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <core/resourcemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>
#include <senk/enablebutton.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>
#include <qcustomplot.h>

#include <memory>

using mestra::ControllerManager;

namespace {
// root() is the module tree's root object; setNode writes a value at a dotted node path through
// it, with nullptr as the first argument of set.
doral::ModuleObject *root() { return doral::ModuleManager::rootMobj(); }
void setNode(const QString &path, const QVariant &value) { root()->set(nullptr, path, value); }

QStringList demoRequests(const rcsim::Simulator *sim)
{
    QStringList names;
    for (const rcsim::ReceivedRequest &r : sim->requestLog()) {
        if (r.cmd.startsWith(QLatin1String("app.demo.")) && r.cmd != QLatin1String("app.demo.get_cur_demo")
            && r.cmd != QLatin1String("app.demo.get_FT_data"))
            names << r.cmd.mid(9);
        else if (r.cmd == QLatin1String("project.kn_task.set_run_params"))
            names << QStringLiteral("cap ") + QString::number(r.data.value("override").toDouble());
    }
    return names;
}

// A page of the 3-D view module as the demo module finds it by name.
class FakeObstaclePage : public plova::BaseDemoPage
{
public:
    // The demo module looks for this name; start() also registers the page under it.
    QString name() const override { return QStringLiteral("demo_obstacle_avoidance"); }
    // Gives "about " plus the demo name, which obstaclePageIsAdopted reads back from the
    // introduction label as "about Multiple Solution Demo".
    void setDemo(const QString &demo) override { m_introduction = QStringLiteral("about ") + demo; }
};
} // namespace

class TestDemo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshStartListsTheDemosAndChoosesTheFirst();
    void pagesAreChosenByName();
    void run_data();
    void run();
    void changingWhileRunningIsRefused();
    void refusedModeSwitchTurnsBack();
    void controllerStateDrivesTheRunState();
    void extendedControlDisablesThePage();
    void cachedRunStateIsNotRestored();
    void obstaclePageIsAdopted();
    void impedancePollsOnlyWhileItsDemoRuns();
    void oneFeedbackRequestAtATime();
    void curvesKeepTheLastFiveSeconds();
    void introductions_data();
    void introductions();
    void refit_data();
    void refit();
    void lookInEachThemeAndLanguage_data();
    void lookInEachThemeAndLanguage();

private:
    void start(bool withObstaclePage = false);
    QPushButton *demoButton(const QString &name) const;
    plova::ImpedanceDemo *impedance() const;

    // The test owns m_sim and m_log and deletes them in cleanup. m_demo is created with the host
    // and added as its submodule, so cleanup only clears the pointer.
    rcsim::Simulator *m_sim = nullptr;
    std::unique_ptr<HostWindow> m_host;
    plova::Demo *m_demo = nullptr;
    fixture::LogCapture *m_log = nullptr;
};

// Soft limit on and jwd off are the state every test expects. init sets them again because
// changingWhileRunningIsRefused turns the soft limit off and extendedControlDisablesThePage turns
// jwd on.
void TestDemo::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    setNode(QStringLiteral("plova.robot.soft_limit.enable"), true);
    setNode(QStringLiteral("plova.robot.jwd.enable"), false);
}

void TestDemo::init()
{
    // cachedRunStateIsNotRestored writes cache/plova/demo.json; removing the folder keeps that
    // file away from the next test's module.
    QDir(QStringLiteral("cache")).removeRecursively();
    setNode(QStringLiteral("plova.robot.soft_limit.enable"), true);
    setNode(QStringLiteral("plova.robot.jwd.enable"), false);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // LogCapture collects the titles of logged messages, which the refusal tests count.
    m_log = new fixture::LogCapture;
}

void TestDemo::start(bool withObstaclePage)
{
    // The cached get_cur_demo name is emptied first, so the QTRY_COMPARE below passes only when
    // the new connection's answer has arrived, not on a value left by an earlier test.
    ControllerManager::instance()
        ->responseMobj(QStringLiteral("app.demo.get_cur_demo"))
        ->cmobj(QStringLiteral("name"))
        ->set(nullptr, QString());
    m_host = std::make_unique<HostWindow>();
    // With the flag set, the fake page is registered under its name and made a submodule of the
    // host before the demo module is created and the host run to Render.
    if (withObstaclePage) {
        auto *page = new FakeObstaclePage;
        doral::resource()->regist(page, page->name());
        m_host->addSubmodule(page);
    }
    m_demo = new plova::Demo(m_host.get());
    m_host->addSubmodule(m_demo);
    m_host->runToState(senk::BModule::Render);
    // The controller's own choice is the first demonstration; its answer is in before a test
    // acts (a later one would choose again).
    m_sim->setReply(QStringLiteral("app.demo.get_cur_demo"), 0,
                    {{QStringLiteral("name"), QStringLiteral("Multiple Solution Demo")}});
    QVERIFY(fixture::connectTo(m_sim));
    QTRY_COMPARE(ControllerManager::instance()
                     ->responseMobj(QStringLiteral("app.demo.get_cur_demo"))
                     ->cmobj(QStringLiteral("name"))
                     ->getString(),
                 QStringLiteral("Multiple Solution Demo"));
    // Each test starts with the robot in the "demo" state and waits until mestra.r.state mirrors
    // it.
    m_sim->setState({{QStringLiteral("robot_state"), QStringLiteral("demo")}});
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.state"))->getString(), QStringLiteral("demo"));
    // The log is cleared so each test sees only the requests its own actions send.
    m_sim->clearRequestLog();
}

void TestDemo::cleanup()
{
    fixture::disconnect();
    // introductions and refit never call start(), so m_host can be null here. Otherwise the host
    // is run down to Detached before it is destroyed.
    if (m_host)
        m_host->runToState(senk::BModule::Detached);
    m_host.reset();
    m_demo = nullptr;
    delete m_log;
    // The simulator is deleted last, after the connection and the host have gone.
    delete m_sim;
    m_sim = nullptr;
}

QPushButton *TestDemo::demoButton(const QString &name) const
{
    // Each demo button's objectName is the demo's name; freshStartListsTheDemosAndChoosesTheFirst
    // checks the names against plova.demo.list.
    return m_demo->wgtDemoNames->findChild<QPushButton *>(name);
}

plova::ImpedanceDemo *TestDemo::impedance() const
{
    // Returns the first submodule of the demo module that casts to ImpedanceDemo, or nullptr if
    // there is none.
    for (senk::BModule *module : m_demo->submodules()) {
        if (auto *page = qobject_cast<plova::ImpedanceDemo *>(module))
            return page;
    }
    return nullptr;
}

void TestDemo::freshStartListsTheDemosAndChoosesTheFirst()
{
    start();
    const QList<QPushButton *> buttons = m_demo->wgtDemoNames->findChildren<QPushButton *>();
    QStringList names;
    for (QPushButton *b : buttons)
        names << b->objectName();
    // The buttons come in list order, and the test expects seven of them.
    QCOMPARE(names, doral::m(QStringLiteral("plova.demo.list"))->get().toStringList());
    QCOMPARE(names.size(), 7);
    QVERIFY(buttons.first()->isChecked());
    QCOMPARE(doral::m(QStringLiteral("plova.demo.current"))->getString(),
             QStringLiteral("Multiple Solution Demo"));
    // Without the 3-D view module there is no page for it.
    QCOMPARE(m_demo->stackedWidget->currentWidget(), m_demo->pageSpace);
    // With no page for the current demo, the stack shows pageSpace and the label shows the
    // fallback text.
    QCOMPARE(m_demo->lblIntroduction->text(), QStringLiteral("No introduction"));
    QCOMPARE(m_demo->btnStart->text(), QStringLiteral("Run Demo"));
    QCOMPARE(doral::m(QStringLiteral("plova.demo.state"))->getString(), QStringLiteral("stop"));

    // A click on the chosen one keeps it chosen and sends nothing.
    buttons.first()->click();
    QVERIFY(buttons.first()->isChecked());
    // demoRequests filters out polling, so an empty list means the click sent no command.
    QVERIFY(demoRequests(m_sim).isEmpty());
}

void TestDemo::pagesAreChosenByName()
{
    start();
    demoButton(QStringLiteral("Low Impedance"))->click();
    QCOMPARE(m_demo->stackedWidget->currentWidget(), impedance()->wgt());
    QVERIFY(m_demo->lblIntroduction->text().startsWith(QStringLiteral("Low impedance demo")));
    QVERIFY(!demoButton(QStringLiteral("Multiple Solution Demo"))->isChecked());
    // Any entry with "imped" in any case goes to the impedance page.
    setNode(QStringLiteral("plova.demo.list"), QStringList{QStringLiteral("My IMPEDance")});
    QCOMPARE(m_demo->stackedWidget->currentWidget(), impedance()->wgt());
    QCOMPARE(m_demo->lblIntroduction->text(), QStringLiteral("My IMPEDance's introduction"));
}

void TestDemo::run_data()
{
    // mode is the controller's "operate" value and override is plova.demo.override. fromPause
    // starts from a paused run. capRefused makes set_run_params fail. sent is the expected
    // demoRequests list, and state is the run state after the click.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("override");
    QTest::addColumn<bool>("fromPause");
    QTest::addColumn<bool>("capRefused");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("state");
    const QString full = QStringLiteral("select_demo,set_loop_mode,cap 0.4,start");
    // Only manual mode with an override above 0.4 sends "cap 0.4". Auto mode and exactly 0.4 send
    // no cap. Resuming from pause skips select_demo and set_loop_mode. A refused cap stops the
    // sequence before "start".
    QTest::newRow("manual, 80 %") << "manual" << 0.8 << false << false
                                  << full.split(',') << "start";
    QTest::newRow("auto, 80 %") << "auto" << 0.8 << false << false
                                << QStringList{"select_demo", "set_loop_mode", "start"} << "start";
    QTest::newRow("manual, exactly 40 %") << "manual" << 0.4 << false << false
                                          << QStringList{"select_demo", "set_loop_mode", "start"}
                                          << "start";
    QTest::newRow("resume from pause, capped") << "manual" << 0.8 << true << false
                                               << QStringList{"cap 0.4", "start"} << "start";
    QTest::newRow("cap refused: nothing starts") << "manual" << 0.8 << false << true
                                                 << QStringList{"select_demo", "set_loop_mode",
                                                                "cap 0.4"}
                                                 << "stop";
}

void TestDemo::run()
{
    QFETCH(QString, mode);
    QFETCH(double, override);
    QFETCH(bool, fromPause);
    QFETCH(bool, capRefused);
    QFETCH(QStringList, sent);
    QFETCH(QString, state);
    start();
    m_sim->setState({{QStringLiteral("operate"), mode}});
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.mode"))->getString(), mode);
    setNode(QStringLiteral("plova.demo.override"), override);
    // The first start and pause are done in auto mode. Then the mode is set back and the log is
    // cleared, so only the requests of the resume are compared.
    if (fromPause) {
        m_sim->setState({{QStringLiteral("operate"), QStringLiteral("auto")}});
        QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.mode"))->getString(), QStringLiteral("auto"));
        m_demo->btnStart->click(); // start
        m_demo->btnStart->click(); // pause
        QCOMPARE(m_demo->runState(), QStringLiteral("pause"));
        QCOMPARE(m_demo->btnStart->text(), QStringLiteral("Continue Demo"));
        m_sim->setState({{QStringLiteral("operate"), mode}});
        QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.mode"))->getString(), mode);
        m_sim->clearRequestLog();
    }
    if (capRefused)
        m_sim->setErrorCode(QStringLiteral("project.kn_task.set_run_params"), 1);
    m_demo->btnStart->click();
    // Nothing waits here, so the test expects the requests to be logged by the time click()
    // returns.
    QCOMPARE(demoRequests(m_sim), sent);
    QCOMPARE(m_demo->runState(), state);
    QVERIFY(m_demo->btnStart->isEnabled());
    if (state == QLatin1String("start"))
        QCOMPARE(m_demo->btnStart->text(), QStringLiteral("Pause Demo"));

    // Every row ends with Stop, which returns the run state to "stop" whatever the click before it
    // did.
    m_demo->btnStop->click();
    QCOMPARE(m_demo->runState(), QStringLiteral("stop"));
}

void TestDemo::changingWhileRunningIsRefused()
{
    start();
    m_demo->btnStart->click();
    QCOMPARE(m_demo->runState(), QStringLiteral("start"));
    QPushButton *other = demoButton(QStringLiteral("High Impedance"));
    // A different demo cannot be chosen while one runs: its button stays unchecked and the old one
    // stays checked.
    other->click();
    QVERIFY(!other->isChecked());
    QVERIFY(demoButton(QStringLiteral("Multiple Solution Demo"))->isChecked());
    m_demo->btnLoop->click();
    // The refused loop click leaves plova.demo.loop unchanged at true. Both refusals log the same
    // title, hence the count of 2.
    QVERIFY(doral::m(QStringLiteral("plova.demo.loop"))->getBool());
    QCOMPARE(m_log->titles().count(QStringLiteral("Please stop current demo before changing")), 2);

    // Soft limit off: nothing goes out.
    m_demo->btnStop->click();
    setNode(QStringLiteral("plova.robot.soft_limit.enable"), false);
    m_sim->clearRequestLog();
    m_demo->btnStart->click();
    QVERIFY(demoRequests(m_sim).isEmpty());
    QVERIFY(m_log->titles().contains(QStringLiteral("Start failed, please turn on the soft limit!")));
    m_demo->btnLoop->click();
    // Once stopped, the loop button toggles again; "One time" is the text shown when loop is
    // false.
    QCOMPARE(m_demo->btnLoop->text(), QStringLiteral("One time"));
}

void TestDemo::refusedModeSwitchTurnsBack()
{
    start();
    m_sim->setState({{QStringLiteral("robot_state"), QStringLiteral("idle")}});
    // Leaving the demo state turns the enable switch off.
    QTRY_VERIFY(!m_demo->btnEnable->getIsEnabled());
    m_sim->setErrorCode(QStringLiteral("app.demo.mode"), 1);
    // With app.demo.mode answering error 1, the click sends one request and the switch falls back
    // to off.
    QTest::mouseClick(m_demo->btnEnable, Qt::LeftButton);
    QTRY_VERIFY(!m_demo->btnEnable->getIsEnabled());
    QCOMPARE(m_sim->requestCount(QStringLiteral("app.demo.mode")), 1);

    // Without the error override the second click takes the controller back to "demo", and the
    // switch and the operation panel come on again.
    m_sim->clearOverrides();
    QTest::mouseClick(m_demo->btnEnable, Qt::LeftButton);
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.state"))->getString(), QStringLiteral("demo"));
    QVERIFY(m_demo->btnEnable->getIsEnabled());
    QVERIFY(m_demo->wgtOperation->isEnabled());
}

void TestDemo::controllerStateDrivesTheRunState()
{
    start();
    m_demo->btnStart->click();
    QCOMPARE(m_demo->runState(), QStringLiteral("start"));
    // The controller leaves every demonstration state: buttons off, switch off, stopped.
    m_sim->setState({{QStringLiteral("robot_state"), QStringLiteral("idle")}});
    QTRY_COMPARE(m_demo->runState(), QStringLiteral("stop"));
    QVERIFY(!m_demo->wgtOperation->isEnabled());
    QVERIFY(!m_demo->btnEnable->getIsEnabled());
    // A demonstration the controller runs while the page shows "stop".
    m_sim->setState({{QStringLiteral("robot_state"), QStringLiteral("demo_running")}});
    QTRY_COMPARE(m_demo->runState(), QStringLiteral("start"));
    // Losing the controller stops.
    fixture::disconnect();
    QTRY_COMPARE(m_demo->runState(), QStringLiteral("stop"));
}

void TestDemo::extendedControlDisablesThePage()
{
    start();
    setNode(QStringLiteral("plova.robot.jwd.enable"), true);
    // The jwd node disables the whole module widget while true and enables it again when set back
    // to false.
    QVERIFY(!m_demo->wgt()->isEnabled());
    setNode(QStringLiteral("plova.robot.jwd.enable"), false);
    QVERIFY(m_demo->wgt()->isEnabled());
}

void TestDemo::cachedRunStateIsNotRestored()
{
    QVERIFY(QDir().mkpath(QStringLiteral("cache/plova")));
    // The cache holds a running state, a list of two demos, loop false and override 0.4.
    QJsonObject cached{{"list", QJsonArray{"High Impedance", "Low Impedance"}},
                       {"current", "High Impedance"},
                       {"loop", false},
                       {"state", "start"},
                       {"override", 0.4}};
    QVERIFY(doral::ModuleManager::writeToJson(QStringLiteral("cache/plova/demo.json"), cached));
    start();
    // Only the state is not taken from the cache. It comes back as "stop", nothing polls and no
    // get_FT_data goes out. The loop value is taken, which is why the button reads "One time".
    QCOMPARE(m_demo->runState(), QStringLiteral("stop"));
    QCOMPARE(doral::m(QStringLiteral("plova.demo.state"))->getString(), QStringLiteral("stop"));
    QVERIFY(!impedance()->isPolling());
    QCOMPARE(m_demo->btnLoop->text(), QStringLiteral("One time"));
    QCOMPARE(m_sim->requestCount(QStringLiteral("app.demo.get_FT_data")), 0);
}

void TestDemo::obstaclePageIsAdopted()
{
    start(true);
    // The fake page's setDemo text reaches the label, and the stack shows that page instead of
    // pageSpace.
    QCOMPARE(m_demo->lblIntroduction->text(), QStringLiteral("about Multiple Solution Demo"));
    QVERIFY(m_demo->stackedWidget->currentWidget() != m_demo->pageSpace);
}

void TestDemo::impedancePollsOnlyWhileItsDemoRuns()
{
    start();
    // Every poll is answered with force 1, 2, 3 and torque 0.5 on each axis.
    m_sim->setReply(QStringLiteral("app.demo.get_FT_data"), 0,
                    {{"cart_force", QJsonObject{{"fx", 1.0}, {"fy", 2.0}, {"fz", 3.0}}},
                     {"cart_torque", QJsonObject{{"tx", 0.5}, {"ty", 0.5}, {"tz", 0.5}}}});
    // Not an impedance demonstration: no polling.
    m_demo->btnStart->click();
    QVERIFY(!impedance()->isPolling());
    m_demo->btnStop->click();

    demoButton(QStringLiteral("High Impedance"))->click();
    m_demo->btnStart->click();
    QVERIFY(impedance()->isPolling());
    // At least two get_FT_data requests show that polling repeats.
    QTRY_VERIFY(m_sim->requestCount(QStringLiteral("app.demo.get_FT_data")) >= 2);
    QTRY_VERIFY(impedance()->plotForce->graph(0)->dataCount() > 0);
    // The graphs run x, y, z in order, so force graph 1 holds fy (2.0) and torque graph 2 holds tz
    // (0.5).
    QCOMPARE(impedance()->plotForce->graph(1)->data()->at(0)->value, 2.0);
    QCOMPARE(impedance()->plotTorque->graph(2)->data()->at(0)->value, 0.5);
    // Pause stops polling and continue starts it again.
    m_demo->btnStart->click(); // pause
    QVERIFY(!impedance()->isPolling());
    m_demo->btnStart->click(); // continue
    QVERIFY(impedance()->isPolling());

    // "current" changed from outside while running: Stop still ends polling.
    setNode(QStringLiteral("plova.demo.current"), QStringLiteral("Multiple Solution Demo"));
    m_demo->btnStop->click();
    QVERIFY(!impedance()->isPolling());
}

void TestDemo::oneFeedbackRequestAtATime()
{
    start();
    // Each get_FT_data answer is held back 300 ms, long enough for a second request to go out if
    // the page did not wait for the answer.
    m_sim->setDelay(QStringLiteral("app.demo.get_FT_data"), 300);
    int inFlight = 0;
    int most = 0;
    QObject scope; // the counters live on this stack frame only
    // inFlight rises on each request the simulator receives and falls when the answer changes the
    // command's node. most keeps the highest value, so 1 means no request overlapped another.
    connect(m_sim, &rcsim::Simulator::requestReceived, &scope, [&](const QString &cmd) {
        if (cmd == QLatin1String("app.demo.get_FT_data"))
            most = qMax(most, ++inFlight);
    });
    connect(mestra::ControllerManager::instance()->cmdMobj(QStringLiteral("app.demo.get_FT_data")),
            &doral::ModuleObject::changed, &scope, [&] { --inFlight; });
    demoButton(QStringLiteral("Low Impedance"))->click();
    m_demo->btnStart->click();
    // With 300 ms per answer, three requests take about a second, and the timeout allows ten.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->requestCount(QStringLiteral("app.demo.get_FT_data")) >= 3,
                             10000);
    QCOMPARE(most, 1);
    m_demo->btnStop->click();
}

void TestDemo::curvesKeepTheLastFiveSeconds()
{
    start();
    plova::ImpedanceDemo *page = impedance();
    qint64 clock = 1000000;
    // The injected clock starts at 1,000,000 and steps 100 per point. The 80 points therefore span
    // 1,000,000 to 1,007,900.
    page->setClock([&clock] { return clock; });
    for (int i = 0; i < 80; ++i) {
        page->refreshPlot(QJsonObject{{"x", 1}, {"y", 2}, {"z", 3}}, QStringLiteral("force"));
        clock += 100;
    }
    // Only "force" and "torque" feed a plot; this call must add nothing anywhere.
    page->refreshPlot(QJsonObject{{"x", 1}}, QStringLiteral("velocity")); // ignored
    // The window keeps points from 1,002,900 to 1,007,900 inclusive, which is 51 points at a 100
    // step.
    QCOMPARE(page->plotForce->graph(0)->dataCount(), 51); // 5 s at 10 Hz, both ends
    QCOMPARE(page->plotTorque->graph(0)->dataCount(), 0);
    // Graph 2 holds z, so its first remaining point is 3.0.
    QCOMPARE(page->plotForce->graph(2)->data()->at(0)->value, 3.0);
}

void TestDemo::introductions_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<QString>("begins");
    // "low" is checked before "high", so "high and low" gives the low text. The match also works
    // inside a word, so "Slowly" gives the low text. An unknown or empty name gives "<name>'s
    // introduction", which for an empty name is just "'s introduction".
    QTest::newRow("high") << "High Impedance" << "High impedance demo";
    QTest::newRow("low") << "Low Impedance" << "Low impedance demo";
    QTest::newRow("low before high") << "high and low" << "Low impedance demo";
    QTest::newRow("low inside a word") << "Slowly" << "Low impedance demo";
    QTest::newRow("search") << "Search motion" << "Search movement demo";
    QTest::newRow("other") << "Other" << "Other's introduction";
    QTest::newRow("empty") << "" << "'s introduction";
}

void TestDemo::introductions()
{
    QFETCH(QString, demo);
    QFETCH(QString, begins);
    plova::ImpedanceDemo page;
    // The page leaves its widget to whoever shows it: here, the test.
    std::unique_ptr<QWidget> widget(page.wgt());
    QSignalSpy changed(&page, &plova::BaseDemoPage::introductionChanged);
    page.setDemo(demo);
    QVERIFY2(page.introduction().startsWith(begins), qPrintable(page.introduction()));
    // setDemo emits introductionChanged exactly once per call, even for an empty name.
    QCOMPARE(changed.count(), 1);
}

void TestDemo::refit_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // The columns are the current range's data bounds low and high, and the expected new axis
    // range a and b, for a current range of 0 to 30. For example, 4.9 to 5.1 becomes 4 to 6, and 0
    // to 10 becomes -2 to 12. Data from 0.05 to 29.95 comes back as given.
    QTest::newRow("4.9..5.1") << 4.9 << 5.1 << 4.0 << 6.0;
    QTest::newRow("0..10") << 0.0 << 10.0 << -2.0 << 12.0;
    QTest::newRow("2.05..2.1 (r > 5.5)") << 2.05 << 2.1 << 1.0 << 3.0;
    QTest::newRow("2.9..2.95 (r < 1/9)") << 2.9 << 2.95 << 2.0 << 4.0;
    QTest::newRow("within 0.1 keeps the rescale") << 0.05 << 29.95 << 0.05 << 29.95;
}

void TestDemo::refit()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, a);
    QFETCH(double, b);
    const QPair<double, double> range = plova::refitRange(0, 30, low, high);
    QCOMPARE(range.first, a);
    QCOMPARE(range.second, b);
}

void TestDemo::lookInEachThemeAndLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("run");
    // Four rows: English and Chinese, each in the default and win7 themes, with the expected text
    // of the Start button.
    for (const QString &theme : {QStringLiteral("default"), QStringLiteral("win7")}) {
        QTest::newRow(qPrintable("en " + theme)) << "en" << theme << "Run Demo";
        QTest::newRow(qPrintable("cn " + theme)) << "cn" << theme << QString::fromUtf8("运行演示");
    }
}

// Leaves grabs of the page in the working folder, to be looked at.
void TestDemo::lookInEachThemeAndLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(QString, run);
    // The language, the resource alias and the theme are all set before start() builds the module,
    // because its texts and style sheet are checked straight after.
    mestra::SettingManager::set(QStringLiteral("language"), language);
    mestra::ManagerHelper::cancelQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));
    start();
    QCOMPARE(m_demo->btnStart->text(), run);
    // The style description carries the theme's colours.
    QVERIFY(m_demo->wgt()->styleSheet().contains(
        mestra::ThemeManager::getColor(QStringLiteral("forgive")).name(), Qt::CaseInsensitive));
    demoButton(QStringLiteral("High Impedance"))->click();
    impedance()->refreshPlot(QJsonObject{{"x", 3}, {"y", 5}, {"z", 8}}, QStringLiteral("force"));
    // Setting the side tree's current root to "demo" and showing the window makes the module
    // visible. The wait of 50 ms before the grab is there for drawing.
    setNode(QStringLiteral("mestra.sidetree.cur_root"), QStringLiteral("demo"));
    m_host->window()->show();
    QTRY_VERIFY(m_demo->wgt()->isVisible());
    QTest::qWait(50);
    QVERIFY(m_host->window()->grab().save(
        QStringLiteral("look-demo-%1-%2.png").arg(language, theme)));
    // Language and theme go back to English and default so later rows and tests start from them.
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ThemeManager::setCurrentTheme(QStringLiteral("default"));
}

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
