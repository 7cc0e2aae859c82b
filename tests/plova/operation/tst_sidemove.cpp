// The move side panel against rcsim on loopback: the program buttons and their checks, the
// availability rules of the three pages, the jog rows and their labels, the jog and drag
// choosers with what reaches the controller, the panel's cache and the JWD switch.

#include "controllerfixture.h"
#include "sidemovestation.h"

#include "frame/touchbutton.h"
#include "language/knhelper.h"
#include "operation/iconmenu.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <senk/enablebutton.h>

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using mestra::ControllerManager;

namespace {

// Commands the simulator stores or answers for jog and drag parameters; stored(JogGet) and
// stored(DragGet) show what reached the controller.
const QString JogGet = QStringLiteral("motion.jog.get_params");
const QString DragGet = QStringLiteral("dynamic.drag.get_params");
const QString DragSet = QStringLiteral("dynamic.drag.set_params");
// Every project kind whose built flag setBuilt sets together.
const char *const Kinds[] = {"task", "var", "point", "io", "user_frame", "tool", "wobj"};

ControllerManager *controller()
{
    return ControllerManager::instance();
}

doral::ModuleObject *root()
{
    return doral::ModuleManager::rootMobj();
}

void setNode(const QString &path, const QVariant &value)
{
    root()->set(nullptr, path, value);
}

QVariant node(const QString &path)
{
    // Reads the node's current value; doral::m takes the full dotted path.
    return doral::m(path)->get();
}

QString iconOf(const QWidget *button)
{
    // The second entry of the button's "themeIcon" list is the icon name the tests compare.
    return button->property("themeIcon").toStringList().value(1);
}

void setBuilt(bool built)
{
    for (const char *kind : Kinds)
        setNode(QStringLiteral("plova.project.%1.built").arg(QLatin1String(kind)), built);
}

// Three tasks, the second unchecked, the third without a "check" (counts as checked).
void setTasks(bool anyChecked)
{
    // With anyChecked false every task is unchecked. With true, run sends ["main", "t3"]: "aux" is
    // left out, and "t3" counts as checked without a "check" key.
    doral::m(QStringLiteral("plova.project.task"))->importFromJson(
        nullptr, QJsonObject{{"_list", QJsonArray{QJsonObject{{"name", "main"}, {"check", anyChecked}},
                                                  QJsonObject{{"name", "aux"}, {"check", false}},
                                                  anyChecked ? QJsonObject{{"name", "t3"}}
                                                             : QJsonObject{{"name", "t3"},
                                                                           {"check", false}}}}});
}

QStringList labelsOf(const SideMoveStation &station)
{
    QStringList texts;
    // The labels under the jog area, in child order, one per jog row.
    const auto labels = station.move.wgt()->findChild<QWidget *>(QStringLiteral("wgtJogBtns"))
                            ->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        texts.append(label->text());
    return texts;
}

} // namespace

class TestSideMove : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void programButtons_data();
    void programButtons();
    void runWithNoTaskCheckedSendsAnEmptyList();
    void availability_data();
    void availability();
    void runAndStopFollowTheStateFromItsFirstChange();
    void rowsAreRelabelledBySpace_data();
    void rowsAreRelabelledBySpace();
    void eightJointsKeepTheirJointNamesPastTheSeventh();
    void stepChooserWritesNumbersAndShowsTheEqualEntry_data();
    void stepChooserWritesNumbersAndShowsTheEqualEntry();
    void choosersShowTheFirstEntryForAValueOutOfRange();
    void dragSpaceChoiceSetsTheDragType();
    void controllersDragTypeStandsWhateverItsSpace();
    void overrideFollowsTheNodeAndIsWrittenOnRelease();
    void dragSwitchWritesOnceAndFollowsTheController();
    void refusedDragWriteReadsTheParametersAgain();
    void cachedValuesShowUntilTheControllerAnswers();
    void panelFollowsTheJwdSwitch();

private:
    bool roundTrip();
    QPushButton *button(const QString &name) const
    {
        return m_station->find<QPushButton>(name);
    }
    IconMenu *chooserOf(const QString &anchor) const;

    // Deleted and recreated in each test, although it is parented to the test object.
    rcsim::Simulator *m_sim = nullptr;
    std::unique_ptr<SideMoveStation> m_station;
    std::unique_ptr<KNHelper> m_helper;
    // One workspace for the whole run, given to the settings in initTestCase.
    QTemporaryDir m_workspace;
    // Owned by the test and deleted in cleanup. Tests read the messages logged after init.
    fixture::LogCapture *m_log = nullptr;
};

void TestSideMove::initTestCase()
{
    QVERIFY(m_workspace.isValid());
    // The workspace is passed in when the settings are prepared, so project files go to the
    // temporary folder.
    fixture::prepareSettings({{"workspace", m_workspace.path()}});
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    // Kept for the whole run. It is created after the alias is registered.
    m_helper = std::make_unique<KNHelper>();
}

void TestSideMove::init()
{
    m_log = new fixture::LogCapture;
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // Power on in the simulator, so motion and drag requests are answered.
    m_sim->setState({{"power", "on"}});
    // JWD off, soft limit on, all kinds built and tasks checked: these are set before the station
    // is created, so it starts from them.
    setNode(QStringLiteral("plova.robot.jwd.enable"), false);
    setNode(QStringLiteral("plova.robot.soft_limit.enable"), true);
    setBuilt(true);
    setTasks(true);
    m_station = std::make_unique<SideMoveStation>();
    QVERIFY(fixture::connectTo(m_sim));
    // Level 2 is set after connecting, since the connection itself leaves a lower level.
    setNode(QStringLiteral("mestra.r.level"), 2);
    QVERIFY(roundTrip());
    // Cleared after the setup round trip, so every test starts with no requests and no messages.
    m_sim->clearRequestLog();
    m_log->clear();
}

void TestSideMove::cleanup()
{
    // The connection ends before the station is destroyed, and the simulator only after both.
    fixture::disconnect();
    m_station.reset();
    delete m_sim;
    m_sim = nullptr;
    delete m_log;
    m_log = nullptr;
}

// Answered in order: once it returns, rcsim has everything the station sent before and the
// station every answer to it. No hold is on in these tests, which the wait would end.
bool TestSideMove::roundTrip()
{
    // The answer comes back after everything sent before it. An empty answer counts as a failed
    // round trip.
    return doral::exists(controller()->execRequest(QStringLiteral("system"),
                                                   QStringLiteral("state.get_motor"), {}));
}

IconMenu *TestSideMove::chooserOf(const QString &anchor) const
{
    // Each chooser is created as a child of its anchor button, so the anchor finds it.
    return button(anchor)->findChild<IconMenu *>();
}

void TestSideMove::programButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("softLimit");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("built");
    // Each row clicks one button. "request" names the one project.kn_task command expected, and
    // "message" the error title expected.
    QTest::addColumn<QString>("request"); // empty: nothing goes out
    QTest::addColumn<QString>("message"); // the error shown; "*" any, empty none

    const QString run = QStringLiteral("project.kn_task.run");
    const QString stop = QStringLiteral("project.kn_task.stop");
    const QString back = QStringLiteral("project.kn_task.back");
    const QString forward = QStringLiteral("project.kn_task.forward");
    const QString softLimit = QStringLiteral("Please enable soft limit!");
    const QString autoMode = QStringLiteral("Auto mode disables operation!");
    const QString idle = QStringLiteral("idle");
    const QString running = QStringLiteral("program_running");
    const QString manual = QStringLiteral("manual");

    QTest::newRow("run, idle, built") << "btnRun" << true << idle << manual << true << run << "";
    QTest::newRow("run, soft limit off")
        << "btnRun" << false << idle << manual << true << "" << softLimit;
    QTest::newRow("run, running") << "btnRun" << true << running << manual << true << "" << "";
    QTest::newRow("run, auto mode, built")
        << "btnRun" << true << idle << "auto" << true << run << "";
    // Stale records: the build's push needs a pull from this controller first, so the
    // precompile fails and says why.
    QTest::newRow("run, idle, not built")
        << "btnRun" << true << idle << manual << false << "" << "*";
    QTest::newRow("stop, running") << "btnStop" << true << running << manual << true << stop
                                   << "";
    QTest::newRow("stop, running, soft limit off")
        << "btnStop" << false << running << manual << true << stop << "";
    QTest::newRow("stop, running, not built")
        << "btnStop" << true << running << manual << false << stop << "";
    QTest::newRow("stop, idle") << "btnStop" << true << idle << manual << true << "" << "";
    QTest::newRow("back, idle, built")
        << "btnRunPrevious" << false << idle << manual << true << back << "";
    QTest::newRow("back, auto mode")
        << "btnRunPrevious" << true << idle << "auto" << true << "" << autoMode;
    QTest::newRow("forward, idle, built")
        << "btnRunNext" << true << idle << manual << true << forward << "";
    QTest::newRow("forward, auto mode")
        << "btnRunNext" << true << idle << "auto" << true << "" << autoMode;
    QTest::newRow("forward, not built")
        << "btnRunNext" << true << idle << manual << false << "" << "*";
}

void TestSideMove::programButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, softLimit);
    QFETCH(QString, state);
    QFETCH(QString, mode);
    QFETCH(bool, built);
    QFETCH(QString, request);
    QFETCH(QString, message);

    setNode(QStringLiteral("plova.robot.soft_limit.enable"), softLimit);
    setBuilt(built);
    // The state and mode are set in the simulator and then awaited in the nodes, so the buttons
    // judge the controller's view.
    m_sim->setState({{"robot_state", state}, {"operate", mode}});
    QTRY_COMPARE(node(QStringLiteral("mestra.r.state")).toString(), state);
    QTRY_COMPARE(node(QStringLiteral("mestra.r.mode")).toString(), mode);
    // Level 0 lifts every rule but the state rule of run and stop, so the click lands.
    setNode(QStringLiteral("mestra.r.level"), 0);
    QPushButton *b = this->button(button);
    // Every row must leave the button clickable. The outcome is decided by the click's checks, not
    // by the button being disabled.
    QVERIFY(b->isEnabled());
    m_sim->clearRequestLog();
    m_log->clear();

    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(roundTrip());

    QStringList sent;
    // Only project.kn_task requests count; the state and parameter requests the station sends on
    // its own are ignored.
    for (const rcsim::ReceivedRequest &r : m_sim->requestLog()) {
        if (r.cmd.startsWith(QLatin1String("project.kn_task.")))
            sent.append(r.cmd);
    }
    QCOMPARE(sent, request.isEmpty() ? QStringList() : QStringList{request});
    if (!request.isEmpty()) {
        const auto log = m_sim->requestLog();
        const auto it = std::find_if(log.cbegin(), log.cend(), [&](const rcsim::ReceivedRequest &r) {
            return r.cmd == request;
        });
        // Taken from the first request of that name. "aux" is unchecked and left out; "t3" has no
        // check and goes in.
        QCOMPARE(it->data.value(QLatin1String("tasks")).toArray(), (QJsonArray{"main", "t3"}));
    }
    const QStringList errors = m_log->titles(QStringLiteral("error"));
    // "*" accepts any non-empty list of errors, for messages whose wording the test does not fix.
    if (message.isEmpty())
        QCOMPARE(errors, QStringList());
    else if (message == QLatin1String("*"))
        QVERIFY(!errors.isEmpty());
    else
        QCOMPARE(errors, QStringList{message});
}

void TestSideMove::runWithNoTaskCheckedSendsAnEmptyList()
{
    setTasks(false);
    QTest::mouseClick(button(QStringLiteral("btnRun")), Qt::LeftButton);
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.kn_task.run")), 1);
    // The first logged request is the run, since init cleared the log and setTasks sends nothing.
    QCOMPARE(m_sim->requestLog().first().data,
             (QJsonObject{{"tasks", QJsonArray()}}));
    // rcsim runs them and tells the running tasks.
    QTRY_COMPARE(node(QStringLiteral("mestra.r.state")).toString(),
                 QStringLiteral("program_running"));
}

void TestSideMove::availability_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    // The four expected flags are compared against the widgets after level, mode and state are
    // set.
    QTest::addColumn<bool>("jog");       // jog area and the posture page
    QTest::addColumn<bool>("steps");     // back and forward
    QTest::addColumn<bool>("settings");  // the six buttons of the setting page
    QTest::addColumn<bool>("dragSwitch");

    QTest::newRow("level 2, manual, idle") << 2 << "manual" << "idle" << true << true << true
                                           << true;
    QTest::newRow("level 1, manual, idle") << 1 << "manual" << "idle" << false << false
                                           << false << false;
    // Level -1: as the connection left it, no login answered (level 0 is for "no
    // controller" only, and lifts every restriction).
    QTest::newRow("connected, login unanswered, auto, error")
        << -1 << "auto" << "error" << false << false << false << false;
    QTest::newRow("level 2, auto, idle") << 2 << "auto" << "idle" << false << true << false
                                         << false;
    QTest::newRow("level 1, manual, jogging") << 1 << "manual" << "jogging" << true << false
                                              << false << false;
    QTest::newRow("level 2, auto, collaboration")
        << 2 << "auto" << "collabration_state" << true << false << false << false;
    QTest::newRow("level 1, manual, dragging") << 1 << "manual" << "dragging" << false << false
                                               << false << true;
    QTest::newRow("level 3, manual, program running")
        << 3 << "manual" << "program_running" << false << false << false << false;
}

void TestSideMove::availability()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(bool, jog);
    QFETCH(bool, steps);
    QFETCH(bool, settings);
    QFETCH(bool, dragSwitch);

    // Level -1 means reconnecting without a login answer. The level then reads 1 right after
    // connectTo.
    if (level >= 0) {
        setNode(QStringLiteral("mestra.r.level"), level);
    } else {
        fixture::disconnect();
        QVERIFY(fixture::connectTo(m_sim));
        QCOMPARE(doral::m("mestra.r.level")->getInt(), 1);
    }
    setNode(QStringLiteral("mestra.r.mode"), mode);
    setNode(QStringLiteral("mestra.r.state"), state);
    // A widget that is not found counts as disabled.
    const auto all = [this](const QString &name) {
        QWidget *w = m_station->move.wgt()->findChild<QWidget *>(name);
        return w && w->isEnabled();
    };
    QCOMPARE(all(QStringLiteral("wgtJogBtns")), jog);
    QCOMPARE(all(QStringLiteral("tchBtnHome")), jog);
    QCOMPARE(all(QStringLiteral("btnRunPrevious")), steps);
    QCOMPARE(all(QStringLiteral("btnRunNext")), steps);
    // All five setting buttons share one rule.
    for (const char *name : {"btnDragSpace", "btnDragType", "btnJogSpace", "btnContinuous",
                             "btnSpeed"})
        QCOMPARE(all(QLatin1String(name)), settings);
    QCOMPARE(all(QStringLiteral("btnDragEnable")), dragSwitch);
}

void TestSideMove::runAndStopFollowTheStateFromItsFirstChange()
{
    QPushButton *run = button(QStringLiteral("btnRun"));
    QPushButton *stop = button(QStringLiteral("btnStop"));
    // Run and stop are enabled only in idle, program_running and collabration_state. Each state is
    // checked right after it is set, from the first change on.
    const QList<QPair<QString, bool>> states{{"error", false},
                                             {"idle", true},
                                             {"jogging", false},
                                             {"program_running", true},
                                             {"dragging", false},
                                             {"collabration_state", true}};
    for (const auto &s : states) {
        setNode(QStringLiteral("mestra.r.state"), s.first);
        QCOMPARE(run->isEnabled(), s.second);
        QCOMPARE(stop->isEnabled(), s.second);
    }
    // Whatever the level: they carry no level rule.
    setNode(QStringLiteral("mestra.r.level"), 1);
    QVERIFY(run->isEnabled());
}

void TestSideMove::rowsAreRelabelledBySpace_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QStringList>("labels");
    const QStringList joints{"J1", "J2", "J3", "J4", "J5", "J6", "J7"};
    // Seven rows: Cartesian spaces label six axes and then "Elb".
    const QStringList cartesian{"X", "Y", "Z", "A", "B", "C", "Elb"};
    QTest::newRow("tool space") << 3 << cartesian;
    QTest::newRow("joint space") << 5 << joints;
    QTest::newRow("world space") << 0 << cartesian;
}

void TestSideMove::rowsAreRelabelledBySpace()
{
    QFETCH(int, space);
    QFETCH(QStringList, labels);
    // The station starts with joint labels, and the row count stays 7 in every space.
    QCOMPARE(labelsOf(*m_station),
             (QStringList{"J1", "J2", "J3", "J4", "J5", "J6", "J7"}));
    setNode(QStringLiteral("plova.sidemove.jog.space"), space);
    QCOMPARE(labelsOf(*m_station), labels);
    QCOMPARE(m_station->findAll<TouchButton>(QStringLiteral("btnPlus")).size(), 7);
}

void TestSideMove::eightJointsKeepTheirJointNamesPastTheSeventh()
{
    fixture::disconnect();
    m_station.reset();
    // The station is built while the joint node has eight entries. Shrinking it to seven
    // afterwards does not remove the eighth row.
    setNode(QStringLiteral("mestra.r.joint"), QVariantList{0, 0, 0, 0, 0, 0, 0, 0});
    m_station = std::make_unique<SideMoveStation>();
    setNode(QStringLiteral("mestra.r.joint"), QVariantList{0, 0, 0, 0, 0, 0, 0});
    QCOMPARE(m_station->findAll<TouchButton>(QStringLiteral("btnMinus")).size(), 8);
    // Past the seventh row the Cartesian labels end, and the eighth row keeps "J8".
    setNode(QStringLiteral("plova.sidemove.jog.space"), 3);
    QCOMPARE(labelsOf(*m_station),
             (QStringList{"X", "Y", "Z", "A", "B", "C", "Elb", "J8"}));
    setNode(QStringLiteral("plova.sidemove.jog.space"), 5);
    QCOMPARE(labelsOf(*m_station).last(), QStringLiteral("J8"));
}

void TestSideMove::stepChooserWritesNumbersAndShowsTheEqualEntry_data()
{
    // Entry index in the chooser, the node value it must write, and the icon the anchor then
    // shows.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("icon");
    // "Continuous" writes 1000.
    QTest::newRow("continuous") << 0 << QVariant(1000) << "step_continuous";
    QTest::newRow("step 10") << 1 << QVariant(10) << "step_10";
    QTest::newRow("step 1") << 2 << QVariant(1) << "step_1";
    QTest::newRow("step 0.1") << 3 << QVariant(0.1) << "step_01";
    QTest::newRow("step 0.01") << 4 << QVariant(0.01) << "step_001";
}

void TestSideMove::stepChooserWritesNumbersAndShowsTheEqualEntry()
{
    QFETCH(int, entry);
    QFETCH(QVariant, written);
    QFETCH(QString, icon);
    // 3.5 matches no entry, so every choice below is a change and reaches the controller.
    setNode(QStringLiteral("plova.sidemove.jog.step"), 3.5);
    QPushButton *anchor = button(QStringLiteral("btnContinuous"));
    QTest::mouseClick(anchor, Qt::LeftButton);
    IconMenu *menu = chooserOf(QStringLiteral("btnContinuous"));
    QTRY_VERIFY(menu->isVisible());
    const auto entries = menu->findChildren<QPushButton *>();
    // The step chooser has five entries.
    QCOMPARE(entries.size(), 5);
    QTest::mouseClick(entries.at(entry), Qt::LeftButton);
    QTRY_VERIFY(!menu->isVisible());
    const QVariant value = node(QStringLiteral("plova.sidemove.jog.step"));
    // The type is compared too: 10 and 1 stay integers, 0.1 and 0.01 stay doubles.
    QCOMPARE(value.userType(), written.userType());
    QCOMPARE(value, written);
    QCOMPARE(iconOf(anchor), icon);
    // The change reaches the controller.
    QTRY_COMPARE(m_sim->stored(JogGet).value(QLatin1String("step")).toDouble(),
                 written.toDouble());
}

void TestSideMove::choosersShowTheFirstEntryForAValueOutOfRange()
{
    // Node, anchor, value and expected icon. A value equal to an entry shows that entry, as 1.0
    // shows "step_1". Anything else, including 2.5 for an integer space, shows the first entry.
    const QList<std::tuple<const char *, const char *, QVariant, const char *>> cases{
        {"jog.step", "btnContinuous", 1.0, "step_1"},
        {"jog.step", "btnContinuous", 0.5, "step_continuous"},
        {"jog.space", "btnJogSpace", 2, "space_cartesian"},
        {"jog.space", "btnJogSpace", 9, "space_world"},
        {"jog.space", "btnJogSpace", 2.5, "space_world"},
        {"drag.type", "btnDragType", 1, "drag_rotation"},
        {"drag.type", "btnDragType", -1, "drag_translation"},
        {"drag.space", "btnDragSpace", 7, "space_joint"},
    };
    for (const auto &c : cases) {
        setNode(QStringLiteral("plova.sidemove.") + QLatin1String(std::get<0>(c)),
                std::get<2>(c));
        QCOMPARE(iconOf(button(QLatin1String(std::get<1>(c)))), QLatin1String(std::get<3>(c)));
    }
}

void TestSideMove::dragSpaceChoiceSetsTheDragType()
{
    // Space 0 with type 2 is the joint-space case.
    setNode(QStringLiteral("plova.sidemove.drag.space"), 0);
    setNode(QStringLiteral("plova.sidemove.drag.type"), 2);
    QPushButton *type = button(QStringLiteral("btnDragType"));
    // In joint space the type button opens nothing.
    QTest::mouseClick(type, Qt::LeftButton);
    // In joint space the type chooser stays hidden.
    QVERIFY(!chooserOf(QStringLiteral("btnDragType"))->isVisible());

    const auto choose = [this](int entry) {
        QTest::mouseClick(button(QStringLiteral("btnDragSpace")), Qt::LeftButton);
        IconMenu *menu = chooserOf(QStringLiteral("btnDragSpace"));
        QVERIFY(menu->isVisible());
        QTest::mouseClick(menu->findChildren<QPushButton *>().at(entry), Qt::LeftButton);
    };
    // Choosing the Cartesian space (entry 1) sets the type to 0, translation, and writes all three
    // drag values to the controller.
    choose(1);
    QCOMPARE(node(QStringLiteral("plova.sidemove.drag.space")).toInt(), 1);
    QCOMPARE(node(QStringLiteral("plova.sidemove.drag.type")).toInt(), 0);
    QCOMPARE(iconOf(type), QStringLiteral("drag_translation"));
    QTRY_COMPARE(m_sim->stored(DragGet),
                 (QJsonObject{{"enable", false}, {"space", 1}, {"type", 0}}));
    QTest::mouseClick(type, Qt::LeftButton);
    QVERIFY(chooserOf(QStringLiteral("btnDragType"))->isVisible());
    // Closed before the next choice, so the space button's click is not eaten by the open menu.
    chooserOf(QStringLiteral("btnDragType"))->close();

    // Back to joint space, the type returns to 2.
    choose(0);
    QCOMPARE(node(QStringLiteral("plova.sidemove.drag.space")).toInt(), 0);
    QCOMPARE(node(QStringLiteral("plova.sidemove.drag.type")).toInt(), 2);
    QTRY_COMPARE(m_sim->stored(DragGet),
                 (QJsonObject{{"enable", false}, {"space", 0}, {"type", 2}}));
}

// Reading the parameters must not change them: a Cartesian space with the type "free" stays.
void TestSideMove::controllersDragTypeStandsWhateverItsSpace()
{
    const QJsonObject held{{"enable", false}, {"space", 1}, {"type", 2}};
    m_sim->model()->store(DragGet, held);
    // The request is asynchronous, so the test waits for the node to take the controller's space.
    controller()->request(QStringLiteral("dynamic"), QStringLiteral("drag.get_params"), {});
    QTRY_COMPARE(node(QStringLiteral("plova.sidemove.drag.space")).toInt(), 1);
    QCOMPARE(node(QStringLiteral("plova.sidemove.drag.type")).toInt(), 2);
    QCOMPARE(iconOf(button(QStringLiteral("btnDragType"))), QStringLiteral("drag_free"));
    // After the round trip no drag set may have been sent, and the stored values must be as held.
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(DragSet), 0);
    QCOMPARE(m_sim->stored(DragGet), held);
}

void TestSideMove::overrideFollowsTheNodeAndIsWrittenOnRelease()
{
    QPushButton *speed = button(QStringLiteral("btnSpeed"));
    QTest::mouseClick(speed, Qt::LeftButton);
    QSlider *slider = speed->findChild<QSlider *>();
    // The slider lives under the speed button and is shown by the click.
    QTRY_VERIFY(slider->isVisible());

    setNode(QStringLiteral("plova.sidemove.jog.override"), 0.29);
    // An override of 0.29 shows as 29 on the slider and "29%" on the button.
    QCOMPARE(slider->value(), 29);
    QCOMPARE(speed->text(), QStringLiteral("29%"));

    // Keys move it without writing.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(speed->text(), QStringLiteral("30%"));
    // A key press moves the slider and the text but leaves the node alone.
    QCOMPARE(node(QStringLiteral("plova.sidemove.jog.override")).toDouble(), 0.29);
    QTest::keyClick(slider, Qt::Key_Left);

    // The release is outside the slider, and it writes the value the keys left (29) as 0.29.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(slider->value(), 29);
    QCOMPARE(node(QStringLiteral("plova.sidemove.jog.override")).toDouble(), 0.29);
    // The controller's stored override ends at 0.29.
    QTRY_COMPARE(m_sim->stored(JogGet).value(QLatin1String("override")).toDouble(), 0.29);
}

void TestSideMove::dragSwitchWritesOnceAndFollowsTheController()
{
    auto *drag = m_station->find<senk::EnableButton>(QStringLiteral("btnDragEnable"));
    // Counts changed signals of the drag enable node. The receiver is the switch, so the
    // connection ends with it.
    int writes = 0;
    connect(doral::m(QStringLiteral("plova.sidemove.drag.enable")),
            &doral::ModuleObject::changed, drag, [&writes] { ++writes; });
    QTest::mouseClick(drag, Qt::LeftButton);
    // One click changes the node once.
    QCOMPARE(writes, 1);
    QCOMPARE(node(QStringLiteral("plova.sidemove.drag.enable")).toBool(), true);
    QTRY_COMPARE(m_sim->stored(DragGet).value(QLatin1String("enable")).toBool(), true);

    // The controller switches it off: the switch follows and nothing is written back.
    m_sim->model()->store(DragGet, {{"enable", false}, {"space", 0}, {"type", 2}});
    QVERIFY(roundTrip());
    // Baseline of set requests before the read.
    const int sets = m_sim->requestCount(DragSet);
    controller()->request(QStringLiteral("dynamic"), QStringLiteral("drag.get_params"), {});
    QTRY_VERIFY(!drag->getIsEnabled());
    // The read is the second change of the node, and the switch follows without a set being sent
    // back.
    QCOMPARE(writes, 2);
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(DragSet), sets);
}

void TestSideMove::refusedDragWriteReadsTheParametersAgain()
{
    m_sim->model()->store(DragGet, {{"enable", false}, {"space", 1}, {"type", 1}});
    // The set is refused with an error code.
    m_sim->setErrorCode(DragSet, 10004);
    QTest::mouseClick(m_station->find<senk::EnableButton>(QStringLiteral("btnDragEnable")),
                      Qt::LeftButton);
    // The refusal makes the panel read the parameters once. After the round trip there is still
    // one get and one set.
    QTRY_COMPARE(m_sim->requestCount(DragGet), 1);
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(DragSet), 1);
    QCOMPARE(m_sim->requestCount(DragGet), 1);
    QTRY_VERIFY(!m_station->find<senk::EnableButton>(QStringLiteral("btnDragEnable"))
                     ->getIsEnabled());
    // The choosers show the controller's values: space 1 and type 1.
    QCOMPARE(iconOf(button(QStringLiteral("btnDragSpace"))), QStringLiteral("space_cartesian"));
    QCOMPARE(iconOf(button(QStringLiteral("btnDragType"))), QStringLiteral("drag_rotation"));
}

void TestSideMove::cachedValuesShowUntilTheControllerAnswers()
{
    // Step 0.1, tool space 3 and override 0.47 are written and reach the controller before the
    // station is torn down.
    setNode(QStringLiteral("plova.sidemove.jog.step"), 0.1);
    setNode(QStringLiteral("plova.sidemove.jog.space"), 3);
    setNode(QStringLiteral("plova.sidemove.jog.override"), 0.47);
    QVERIFY(roundTrip());
    fixture::disconnect();
    m_station.reset();

    // The controller holds other values; the restarted panel shows the cached ones first.
    m_sim->model()->store(JogGet, {{"step", 10}, {"override", 0.6}, {"space", 5}});
    // Until connected, the new panel shows the values it had before: step_01, space_tool, "47%"
    // and Cartesian labels.
    m_station = std::make_unique<SideMoveStation>(true);
    QCOMPARE(node(QStringLiteral("plova.sidemove.jog.step")).toDouble(), 0.1);
    QCOMPARE(iconOf(button(QStringLiteral("btnContinuous"))), QStringLiteral("step_01"));
    QCOMPARE(iconOf(button(QStringLiteral("btnJogSpace"))), QStringLiteral("space_tool"));
    QCOMPARE(button(QStringLiteral("btnSpeed"))->text(), QStringLiteral("47%"));
    QCOMPARE(labelsOf(*m_station).first(), QStringLiteral("X"));

    m_sim->clearRequestLog();
    QVERIFY(fixture::connectTo(m_sim));
    // Once connected, the controller's values replace the cached ones.
    QTRY_COMPARE(button(QStringLiteral("btnSpeed"))->text(), QStringLiteral("60%"));
    QCOMPARE(iconOf(button(QStringLiteral("btnContinuous"))), QStringLiteral("step_10"));
    QCOMPARE(iconOf(button(QStringLiteral("btnJogSpace"))), QStringLiteral("space_joint"));
    QCOMPARE(labelsOf(*m_station).first(), QStringLiteral("J1"));
    // Reading is no change: nothing is written back.
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(QStringLiteral("motion.jog.set_params")), 0);
}

void TestSideMove::panelFollowsTheJwdSwitch()
{
    fixture::disconnect();
    m_station.reset();
    // With JWD on when the station is created, the panel starts disabled.
    setNode(QStringLiteral("plova.robot.jwd.enable"), true);
    m_station = std::make_unique<SideMoveStation>();
    QWidget *panel = m_station->move.wgt();
    QVERIFY(!panel->isEnabled());

    doral::ModuleObject *jwd = doral::m(QStringLiteral("plova.robot.jwd"));
    doral::ModuleObject *enable = doral::m(QStringLiteral("plova.robot.jwd.enable"));
    // Changing the node with these arguments leaves the panel disabled, as the next check shows.
    root()->set(nullptr, QStringLiteral("plova.robot.jwd.enable"), false, false);
    // Activations of a child, or of another kind, leave the panel as it is.
    jwd->activate(nullptr, enable, 0);
    QVERIFY(!panel->isEnabled());
    jwd->activate(nullptr, jwd, 1);
    QVERIFY(!panel->isEnabled());
    // The settings page saved the node: the panel comes back.
    jwd->activate(nullptr);
    QVERIFY(panel->isEnabled());
    setNode(QStringLiteral("plova.robot.jwd.enable"), true);
    QVERIFY(!panel->isEnabled());
}

QTEST_MAIN(TestSideMove)
#include "tst_sidemove.moc"
