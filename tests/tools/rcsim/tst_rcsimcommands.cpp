// What the simulated controller answers: the table of default answers, the parameter
// store, the state switches, jogging, and the test controls that shape the answers.

#include "greetedstationtest.h"

#include "rcsim/commands/posturecommands.h"
#include "rcsim/commands/safetycommands.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/kinematics.h"
#include "rcsim/simulator.h"

#include <QJsonArray>
#include <QtTest>

#include <cmath>

using rcsim::Simulator;

namespace {

// Text that is not a JSON object gives an empty object.
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// A missing or non-object "data" member gives an empty object.
QJsonObject dataOf(const QJsonObject &message)
{
    return message.value("data").toObject();
}

// A missing or non-numeric error code reads -1. This includes the empty object that take() returns
// on a timeout, so a lost answer never passes for success (0).
int errorOf(const QJsonObject &message)
{
    return message.value("error_code").toInt(-1);
}

// An arm bent forwards with the flange pointing straight down (joints 2, 4 and 6 make half
// a turn together).
const QVector<double> BentDown{0, 30, 0, 60, 0, 90, 0};

} // namespace

// Each slot starts from the fresh simulator and freshly welcomed station set up by the base class,
// whose pose report has already been taken.
class TestRcsimCommands : public GreetedStationTest
{
    Q_OBJECT

private slots:

    void everyCommandIsAnsweredFromTheSchema();
    void answersCarrySevenJointsAndThreePositions();
    void requestWithoutDataIsAnswered();
    void unknownCommandOrNonObjectDataIsAParsingError_data();
    void unknownCommandOrNonObjectDataIsAParsingError();

    void storeKeepsWhatWasSet_data();
    void storeKeepsWhatWasSet();
    void storeRefusesMembersOfTheWrongType();
    void storeOutlivesTheStationLink();

    void switchesAnswerThenNotifyStateChange_data();
    void switchesAnswerThenNotifyStateChange();
    void switchToTheCurrentStateNotifiesNothing();
    void stateSetByATestIsNotified();
    void jogIsRefusedOutsideManualPoweredIdle_data();
    void jogIsRefusedOutsideManualPoweredIdle();
    void jogStreamsMonitorsUntilStopped();
    void jogFollowsTheStoredJogParameters();
    void cartesianJogMovesTheToolAlongItsAxis_data();
    void cartesianJogMovesTheToolAlongItsAxis();
    void jogKeepsEachJointWithinItsLimits_data();
    void jogKeepsEachJointWithinItsLimits();
    void jogEndsWhenTheStationLinkDrops_data();
    void jogEndsWhenTheStationLinkDrops();
    void motorOffEndsTheJog();
    void modeSwitchIsRefusedWhileJogging();
    void quickTurnKeepsTheTravelAndSoftLimits_data();
    void quickTurnKeepsTheTravelAndSoftLimits();
    void jointLimitsKeepAMarginAndReadOutside_data();
    void jointLimitsKeepAMarginAndReadOutside();

    void robotPositionIsTheModelsPose();
    void robotPositionRefusesANonTextTool();

    void injectedErrorCodeLeavesTheModelAlone();
    void injectedReplyReplacesTheAnswer();
    void delayedAnswerIsOvertakenByLaterOnes();
    void droppedCommandIsLoggedButNeverAnswered();
    void clearedOverridesRestoreTheTable();
    void notificationsAreInjected();
    void alarmReportsAreNumberedAndNotified();
    void currentFrameStartsAtTheSystemFramesAndKeepsWhatWasSet();
    void verifiedAlarmsAreRecorded();
    void requestLogRecordsIdCommandAndData();

private:
    void switchMotorOn();
};

// Tests that need motor power call this first. It also takes the state-change notification, so
// that a later takeNotification("system.state.change") sees only what the test itself causes.
void TestRcsimCommands::switchMotorOn()
{
    QCOMPARE(errorOf(m_station->exec("system.state.switch_motor_on")), 0);
    QCOMPARE(m_sim->model()->power(), QString("on"));
    QVERIFY(!m_station->takeNotification("system.state.change").isEmpty());
}

// In name order every get comes before its set, so each answer is the untouched sample,
// except where the controller's own state speaks: the safety stop reads as the state
// template's "NStop" (the sample says "idle"), the system tool and work object are current,
// the controller's parameters, alarm levels, users and program pointer are its own, the arm
// has all 28 body
// parameters, the external control interface starts off, the jog is refused while the
// motor is off, and the arm stands straight up, its flange above the base.
void TestRcsimCommands::everyCommandIsAnsweredFromTheSchema()
{
    // The expected position answer is the schema sample with only the flange position replaced: x
    // and y are 0, and z is the model's, because the arm stands straight up.
    QJsonObject robotPosition = m_sim->catalog().sample("project.kn_program.get_rob_pos",
                                                        "response");
    QJsonObject cartesian = robotPosition.value("cartesian").toObject();
    QJsonObject pose = cartesian.value("pose").toObject();
    QJsonObject frame = pose.value("frame").toObject();
    frame.insert("pos", QJsonObject{{"x", 0}, {"y", 0}, {"z", m_sim->model()->cartesian(2)}});
    pose.insert("frame", frame);
    cartesian.insert("pose", pose);
    robotPosition.insert("cartesian", cartesian);
    // Answers that come from the controller's own state rather than the schema sample; looked up
    // only for commands that are not in refused.
    const QHash<QString, QJsonObject> stateful{
        {"project.kn_program.get_rob_pos", robotPosition},
        {"system.state.get_safety_stop", {{"safety_stop", "NStop"}}},
        {"robot.frame.get_current", {{"tool_name", "tool0"}, {"wobj_name", "wobj0"}}},
        {"motion.jog.start", {}},
        {"system.controller.get_params", m_sim->stored("system.controller.get_params")},
        {"system.alarm.set", {{"level", QJsonArray{"info", "warning", "error"}}}},
        {"system.user.query", {{"user_list", QJsonArray{"Operator", "Admin", "God"}}}},
        {"system.user.login", {{"user_level", 0}}},
        {"motion.move.get_pos", m_sim->model()->monitorData()},
        // No program has run: the pointer is nowhere ("get" comes before the moves).
        {"project.kn_task.get_pointer", m_sim->stored("project.kn_task.get_pointer")},
        {"robot.body.get_DH_params", m_sim->stored("robot.body.get_DH_params")},
        {"network.jwd.get_params", m_sim->stored("network.jwd.get_params")},
        // The arm's factory ranges ("get" comes before the set).
        {"safety.soft_limit.get_params", m_sim->stored("safety.soft_limit.get_params")},
    };
    // The sample's passwords are not encoded ones.
    const QHash<QString, int> refused{
        {"motion.jog.start", 10002},
        // Motions and program runs need motor power, which is off.
        {"motion.move.quick_turn", 10002},
        {"project.kn_task.run", 10002},
        {"system.user.modify_password", 20000},
        // An empty select is no query of the alarm log.
        {"system.alarm.statis", 20000},
        // The sample's six points are one point; the identification needs automatic mode.
        {"robot.calibrate.frame", 1},
        {"motion.load_identify.start", 10001},
    };
    // Counts the catalog's commands. Adding or removing a command changes this number and the two
    // counts at the end together.
    const QStringList names = m_sim->catalog().names();
    QCOMPARE(names.size(), 132);
    // Keyed by id. The answers are taken in the hash's own order, which is fine because
    // takeResponse() finds each answer wherever it arrived.
    QHash<qint64, QString> sent;
    for (const QString &name : names)
        sent.insert(m_station->request(name, m_sim->catalog().sample(name, "request")), name);
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
        const QJsonObject answer = m_station->takeResponse(it.key());
        QVERIFY2(!answer.isEmpty(), qPrintable(it.value()));
        QCOMPARE(answer.value("cmd").toString(), it.value());
        // A refused command must carry exactly the expected code and empty data.
        if (refused.contains(it.value())) {
            QCOMPARE(errorOf(answer), refused.value(it.value()));
            QCOMPARE(dataOf(answer), QJsonObject());
            continue;
        }
        QVERIFY2(errorOf(answer) == 0, qPrintable(it.value()));
        // A stateful answer takes the place of the sample; every other command must answer its
        // schema sample unchanged.
        const QJsonObject expected = stateful.contains(it.value())
                                         ? stateful.value(it.value())
                                         : m_sim->catalog().sample(it.value(), "response");
        QVERIFY2(dataOf(answer) == expected, qPrintable(it.value()));
    }
    // Exactly one response per request, and nothing extra. The request log holds all 132 requests,
    // refused ones included.
    QCOMPARE(m_station->count(StationClient::isType("res")), 132);
    QCOMPARE(m_sim->requestLog().size(), 132);
}

void TestRcsimCommands::answersCarrySevenJointsAndThreePositions()
{
    // The state template sizes these arrays: seven joints and torques, an x-y-z position and a
    // four-part quaternion.
    const QJsonObject pos = dataOf(m_station->exec("motion.move.get_pos"));
    QCOMPARE(pos.value("joint").toArray().size(), 7);
    QCOMPARE(pos.value("torque").toArray().size(), 7);
    QCOMPARE(pos.value("position").toArray().size(), 3);
    QCOMPARE(pos.value("quaternion").toArray().size(), 4);
    // A sample notification is sized by the same template as the position answer.
    QVERIFY(m_sim->notifySample("motion.move.monitor"));
    const QJsonObject monitor = dataOf(m_station->takeNotification("motion.move.monitor"));
    QCOMPARE(monitor.value("joint").toArray().size(), 7);
    QCOMPARE(monitor.value("torque").toArray().size(), 7);
    QCOMPARE(monitor.value("position").toArray().size(), 3);
    // Arrays that the state template does not size keep the schema's length.
    const QJsonObject rob = dataOf(m_station->exec("project.kn_program.get_rob_pos"));
    QCOMPARE(rob.value("cartesian").toObject().value("external_joint").toArray().size(), 6);
    // The schema leaves the external joint positions null, and they stay null.
    QVERIFY(rob.value("joint").toObject().value("extern_pos").isNull());
}

void TestRcsimCommands::requestWithoutDataIsAnswered()
{
    // Sent without a "data" member, which request() would always add. The id is chosen freely,
    // because takeResponse() matches on id alone.
    m_station->send({{"t", "req"}, {"id", 77}, {"cmd", "system.controller.heart"}});
    const QJsonObject answer = m_station->takeResponse(77);
    QCOMPARE(errorOf(answer), 0);
    QCOMPARE(dataOf(answer), (QJsonObject{{"name", "Mestra"}}));
}

void TestRcsimCommands::unknownCommandOrNonObjectDataIsAParsingError_data()
{
    QTest::addColumn<QByteArray>("line");
    // Four ways to be refused: a name not in the catalog, a group prefix on its own, an array as
    // data, and a text as data.
    QTest::newRow("unknown command") << QByteArray(R"({"t":"req","id":5,"cmd":"no.such.cmd"})");
    QTest::newRow("group only") << QByteArray(R"({"t":"req","id":5,"cmd":"motion"})");
    QTest::newRow("data is an array")
        << QByteArray(R"({"t":"req","id":5,"cmd":"motion.jog.set_params","data":[1]})");
    QTest::newRow("data is a text")
        << QByteArray(R"({"t":"req","id":5,"cmd":"motion.jog.set_params","data":"x"})");
}

void TestRcsimCommands::unknownCommandOrNonObjectDataIsAParsingError()
{
    QFETCH(QByteArray, line);
    // Sent raw, as a station might send it, followed by the newline that ends the line.
    m_station->sendRaw(line + '\n');
    const QJsonObject answer = m_station->takeResponse(5);
    QCOMPARE(errorOf(answer), 20000);
    QCOMPARE(dataOf(answer), QJsonObject());
    // The jog step still reads its default of 1000, so the refused set_params changed nothing in
    // the store.
    QCOMPARE(m_sim->stored("motion.jog.get_params").value("step").toInt(), 1000);
}

void TestRcsimCommands::storeKeepsWhatWasSet_data()
{
    // An empty expected value means that only the members sent are compared.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("get");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("drag") << "dynamic.drag.set_params" << "dynamic.drag.get_params"
                          << QByteArray(R"({"enable":true,"space":1,"type":2})")
                          << QByteArray(R"({"enable":true,"space":1,"type":2})");
    // Members not sent keep their stored values; for example, sending only coeff_level 3 leaves
    // enable false.
    QTest::newRow("partial set keeps the rest")
        << "safety.collision.set_params" << "safety.collision.get_params"
        << QByteArray(R"({"coeff_level":3})") << QByteArray(R"({"enable":false,"coeff_level":3})");
    // The set and get of this pair are named update and query. The output list, which was not
    // sent, keeps its six empty entries.
    QTest::newRow("pair named otherwise")
        << "io.system_io.update_configuration" << "io.system_io.query_configuration"
        << QByteArray(R"({"input_system_io":["a","","","","","",""]})")
        << QByteArray(R"({"input_system_io":["a","","","","","",""],)"
                      R"("output_system_io":["","","","","",""]})");
    QTest::newRow("modbus master as its index")
        << "fieldbus.modbus.set_params" << "fieldbus.modbus.get_params"
        << QByteArray(R"({"is_master":1,"port":503})")
        << QByteArray(R"({"enable":false,"ip":"","port":503,"slave_id":255,"is_master":1,)"
                      R"("coil_num":64,"input_state":64,"keep_reg":8,"input_reg":8})");
    // A bool where an index is wanted is dropped and is_master keeps 0, yet the set still answers
    // 0, as checked below.
    QTest::newRow("modbus master as a bool is not taken")
        << "fieldbus.modbus.set_params" << "fieldbus.modbus.get_params"
        << QByteArray(R"({"is_master":true,"port":503})")
        << QByteArray(R"({"enable":false,"ip":"","port":503,"slave_id":255,"is_master":0,)"
                      R"("coil_num":64,"input_state":64,"keep_reg":8,"input_reg":8})");
    // Values for signals the controller does not have are dropped, so the signal map stays empty.
    QTest::newRow("values of signals the controller lacks are not taken")
        << "io.io_signal.set_signal_value" << "io.io_signal.get_signal_value"
        << QByteArray(R"({"signal_value":{"DO1":1}})") << QByteArray(R"({"signal_value":{}})");
    QTest::newRow("jog parameters") << "motion.jog.set_params" << "motion.jog.get_params"
                                    << QByteArray(R"({"override":0.5})")
                                    << QByteArray(R"({"step":1000,"override":0.5,"space":5})");
    // The controller's parameters hold more than the time, so only the member sent is compared.
    QTest::newRow("controller time") << "system.controller.set_params"
                                     << "system.controller.get_params"
                                     << QByteArray(R"({"time":"2024-01-02 03:04:05"})")
                                     << QByteArray();
}

void TestRcsimCommands::storeKeepsWhatWasSet()
{
    QFETCH(QString, set);
    QFETCH(QString, get);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    // The set must succeed before its effect is read back through the matching get.
    QCOMPARE(errorOf(m_station->exec(set, parse(data))), 0);
    const QJsonObject answer = dataOf(m_station->exec(get));
    if (expected.isEmpty()) {
        const QJsonObject sent = parse(data);
        for (auto it = sent.begin(); it != sent.end(); ++it)
            QCOMPARE(answer.value(it.key()), it.value());
    } else {
        QCOMPARE(answer, parse(expected));
    }
    // The store holds exactly what the get answered.
    QCOMPARE(m_sim->stored(get), answer);
}

void TestRcsimCommands::storeRefusesMembersOfTheWrongType()
{
    // The whole set is refused: the valid "space" member is not taken either, and the get still
    // answers what was stored before.
    const QJsonObject before = m_sim->stored("dynamic.drag.get_params");
    const QJsonObject answer = m_station->exec("dynamic.drag.set_params",
                                               {{"enable", "yes"}, {"space", 1}});
    QCOMPARE(errorOf(answer), 20000);
    QCOMPARE(dataOf(m_station->exec("dynamic.drag.get_params")), before);
}

void TestRcsimCommands::storeOutlivesTheStationLink()
{
    // The soft-limit switch is stored while the first link is up.
    QCOMPARE(errorOf(m_station->exec("safety.soft_limit.set_params", {{"enable", true}})), 0);
    m_sim->dropLink();
    // Waited for, so that the next client greets only after the first link has closed.
    QVERIFY(m_station->waitForDisconnected());
    // A local client with no parent; it is destroyed at the end of the test, while cleanup()
    // deletes only m_station.
    StationClient next;
    QVERIFY(!next.connectAndGreet(m_sim->tcpPort()).isEmpty());
    // The second station reads the value that the first one set.
    QCOMPARE(dataOf(next.exec("safety.soft_limit.get_params")).value("enable"), QJsonValue(true));
}

void TestRcsimCommands::switchesAnswerThenNotifyStateChange_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("query");
    // Each row gives the switch, the state field it changes, that field's new value, and the query
    // that reads it back.
    QTest::newRow("auto") << "system.state.switch_auto" << "operate" << "auto"
                          << "system.state.get_operate";
    QTest::newRow("motor on") << "system.state.switch_motor_on" << "power" << "on"
                              << "system.state.get_motor";
}

void TestRcsimCommands::switchesAnswerThenNotifyStateChange()
{
    QFETCH(QString, command);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, query);
    // Sent with request() rather than exec(), so that the notification can be taken first and the
    // arrival order compared afterwards.
    const qint64 id = m_station->request(command);
    const QJsonObject change = m_station->takeNotification("system.state.change");
    QCOMPARE(dataOf(change).value(field).toString(), value);
    // The notification carries the whole state, four members, which QJsonObject keeps in key
    // order.
    QCOMPARE(dataOf(change).keys(),
             (QStringList{"operate", "power", "robot_state", "safety_stop"}));
    // The answer must arrive before the notification.
    QVERIFY(m_station->position(StationClient::isResponse(id))
            < m_station->position(StationClient::isNotification("system.state.change")));
    QCOMPARE(errorOf(m_station->takeResponse(id)), 0);
    // Both the controller's query and the simulator's own state must show the new value.
    QCOMPARE(dataOf(m_station->exec(query)).value(field).toString(), value);
    QCOMPARE(m_sim->state().value(field).toString(), value);
}

void TestRcsimCommands::switchToTheCurrentStateNotifiesNothing()
{
    // The greeted controller starts in manual mode with the motor off, so neither switch changes
    // anything.
    QCOMPARE(errorOf(m_station->exec("system.state.switch_manual")), 0);
    QCOMPARE(errorOf(m_station->exec("system.state.switch_motor_off")), 0);
    // The pong means that any notification would already have arrived before the count.
    QVERIFY(m_station->roundTrip());
    QCOMPARE(m_station->count(StationClient::isNotification("system.state.change")), 0);
}

void TestRcsimCommands::stateSetByATestIsNotified()
{
    // The unknown "bogus" member is ignored. The notification shows the whole state, including the
    // members that were not set.
    m_sim->setState({{"robot_state", "error"}, {"safety_stop", "EStop"}, {"bogus", "x"}});
    const QJsonObject change = dataOf(m_station->takeNotification("system.state.change"));
    QCOMPARE(change, (QJsonObject{{"operate", "manual"}, {"power", "off"},
                                  {"robot_state", "error"}, {"safety_stop", "EStop"}}));
    QCOMPARE(dataOf(m_station->exec("system.state.get_safety_stop")).value("safety_stop"),
             QJsonValue("EStop"));
}

void TestRcsimCommands::jogIsRefusedOutsideManualPoweredIdle_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("errorCode");
    // A valid jog request, used by the rows that test only the controller's state.
    const QByteArray jog(R"({"index":0,"direction":true})");
    QTest::newRow("motor off") << QByteArray(R"({"power":"off"})") << jog << 10002;
    QTest::newRow("auto mode") << QByteArray(R"({"operate":"auto"})") << jog << 10001;
    QTest::newRow("safety stop") << QByteArray(R"({"safety_stop":"EStop"})") << jog << 10005;
    QTest::newRow("program running") << QByteArray(R"({"robot_state":"program_running"})")
                                     << jog << 10004;
    // Axis indexes run from 0 to 6; 7 is out of range, and 0.5 is not a whole axis.
    QTest::newRow("axis out of range")
        << QByteArray("{}") << QByteArray(R"({"index":7,"direction":true})") << 20000;
    QTest::newRow("axis not whole")
        << QByteArray("{}") << QByteArray(R"({"index":0.5,"direction":true})") << 20000;
    QTest::newRow("direction missing") << QByteArray("{}") << QByteArray(R"({"index":1})")
                                       << 20000;
}

void TestRcsimCommands::jogIsRefusedOutsideManualPoweredIdle()
{
    QFETCH(QByteArray, state);
    QFETCH(QByteArray, request);
    QFETCH(int, errorCode);
    // The motor is switched on first and the row's state is laid over it, so the "{}" rows are
    // manual, powered and idle, and only the request is at fault.
    m_sim->setState({{"power", "on"}});
    m_sim->setState(parse(state));
    // A refusal must leave the robot state as it was; for example, "program_running" stays.
    const QString before = m_sim->model()->robotState();
    QCOMPARE(errorOf(m_station->exec("motion.jog.start", parse(request))), errorCode);
    QVERIFY(!m_sim->isJogging());
    QCOMPARE(m_sim->model()->robotState(), before);
}

void TestRcsimCommands::jogStreamsMonitorsUntilStopped()
{
    switchMotorOn();
    // Joint 3 (index 2), in the negative direction.
    QCOMPARE(errorOf(m_station->exec("motion.jog.start", {{"index", 2}, {"direction", false}})),
             0);
    QCOMPARE(dataOf(m_station->takeNotification("system.state.change")).value("robot_state"),
             QJsonValue("jogging"));
    // Starting at 0, the first reading must already be negative, and each later reading lower than
    // the one before.
    double last = 0.0;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject monitor = dataOf(m_station->takeNotification("motion.move.monitor"));
        QCOMPARE(monitor.value("joint").toArray().size(), 7);
        QCOMPARE(monitor.value("torque").toArray().size(), 7);
        QCOMPARE(monitor.value("position").toArray().size(), 3);
        const double joint = monitor.value("joint").toArray().at(2).toDouble();
        QVERIFY2(joint < last, "a negative jog lowers its joint");
        // The neighbouring joint stays at 0: a joint jog turns only its own joint.
        QCOMPARE(monitor.value("joint").toArray().at(1).toDouble(), 0.0);
        last = joint;
    }
    QCOMPARE(errorOf(m_station->exec("motion.move.stop")), 0);
    // The jog has ended by the time the stop is answered, and the idle state is notified
    // afterwards.
    QVERIFY(!m_sim->isJogging());
    QCOMPARE(dataOf(m_station->takeNotification("system.state.change")).value("robot_state"),
             QJsonValue("idle"));
    const QJsonObject pose = dataOf(m_station->exec("system.state.get_robot_state"));
    QCOMPARE(pose.value("robot_state").toString(), QString("idle"));
    // The joint stays where the jog left it.
    QVERIFY(m_sim->model()->joints().at(2) < 0.0);
}

void TestRcsimCommands::jogFollowsTheStoredJogParameters()
{
    switchMotorOn();
    // Bent: stretched straight up, the tool could not move sideways.
    m_sim->model()->setJoints(BentDown);
    const double x = m_sim->model()->cartesian(0);
    // Space 0 is the world frame, here used for a Cartesian jog along x.
    QCOMPARE(errorOf(m_station->exec("motion.jog.set_params", {{"space", 0}})), 0);
    QCOMPARE(errorOf(m_station->exec("motion.jog.start", {{"index", 0}, {"direction", true}})),
             0);
    const QJsonObject monitor = dataOf(m_station->takeNotification("motion.move.monitor"));
    // With J1 at 0, the arm lies in the x-z plane, so moving along x needs no turn of the base; J1
    // stays within 1e-6 of 0.
    QVERIFY(monitor.value("position").toArray().at(0).toDouble() > x);
    QVERIFY(qAbs(monitor.value("joint").toArray().at(0).toDouble()) < 1e-6);
    QCOMPARE(errorOf(m_station->exec("motion.move.stop")), 0);
}

void TestRcsimCommands::cartesianJogMovesTheToolAlongItsAxis_data()
{
    QTest::addColumn<QVector<double>>("start");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("positive");
    // In the base frame; empty where the tool must not move or turn.
    QTest::addColumn<QVector<double>>("moveAxis");
    QTest::addColumn<QVector<double>>("turnAxis");

    // The flange points down: its x axis is the base's -x, its z axis the base's -z.
    const QVector<double> none;
    const QVector<double> &down = BentDown;
    // The world, base and work-object rows expect axes of the base frame as they are.
    QTest::newRow("base x") << down << 2 << 0 << true << QVector<double>{1, 0, 0} << none;
    QTest::newRow("world y, backwards")
        << down << 0 << 1 << false << QVector<double>{0, -1, 0} << none;
    QTest::newRow("work object z") << down << 4 << 2 << true << QVector<double>{0, 0, 1} << none;
    // Tool z is the base's -z, so a positive tool-z jog moves the tool down; the same holds for
    // flange x against base x.
    QTest::newRow("tool z") << down << 3 << 2 << true << QVector<double>{0, 0, -1} << none;
    QTest::newRow("flange x") << down << 1 << 0 << true << QVector<double>{-1, 0, 0} << none;
    QTest::newRow("base A turns about z")
        << down << 2 << 3 << true << none << QVector<double>{0, 0, 1};
    QTest::newRow("base C turns about x")
        << down << 2 << 5 << true << none << QVector<double>{1, 0, 0};
    QTest::newRow("tool C turns about the flange's x")
        << down << 3 << 5 << true << none << QVector<double>{-1, 0, 0};
    // The flange's y axis is z times x, that is (-z) times (-x), which is the base's y. A negative
    // turn about it is therefore a turn about the base's -y.
    QTest::newRow("tool B turns about the flange's y")
        << down << 3 << 4 << false << none << QVector<double>{0, -1, 0};
    // An elbow jog neither moves nor turns the tool; only "elb" changes.
    QTest::newRow("the elbow turns alone") << down << 2 << 6 << true << none << none;
}

// A Cartesian jog moves the tool along, or turns it about, an axis of the base frame (world,
// base and work object) or of the flange (tool and flange), while the joints follow; the
// elbow jog turns the elbow and leaves the tool where it is.
void TestRcsimCommands::cartesianJogMovesTheToolAlongItsAxis()
{
    QFETCH(QVector<double>, start);
    QFETCH(int, space);
    QFETCH(int, index);
    QFETCH(bool, positive);
    QFETCH(QVector<double>, moveAxis);
    QFETCH(QVector<double>, turnAxis);
    switchMotorOn();
    // The posture is set before "before" is read, so the comparison starts from BentDown.
    m_sim->model()->setJoints(start);
    const QJsonObject before = dataOf(m_station->exec("motion.move.get_pos"));
    QCOMPARE(errorOf(m_station->exec("motion.jog.set_params", {{"space", space}})), 0);
    QCOMPARE(errorOf(m_station->exec("motion.jog.start",
                                     {{"index", index}, {"direction", positive}})),
             0);
    // Three ticks are taken, so that the jog has moved a measurable amount before it is stopped.
    for (int tick = 0; tick < 3; ++tick)
        QVERIFY(!m_station->takeNotification("motion.move.monitor").isEmpty());
    QCOMPARE(errorOf(m_station->exec("motion.move.stop")), 0);
    const QJsonObject after = dataOf(m_station->exec("motion.move.get_pos"));
    // The joints must change in every row, the elbow row included.
    QVERIFY(after.value("joint") != before.value("joint"));

    const QJsonArray p0 = before.value("position").toArray();
    const QJsonArray p1 = after.value("position").toArray();
    QVector<double> move;
    // The length of the position change, in millimetres.
    double moved = 0;
    for (int i = 0; i < 3; ++i) {
        move.append(p1.at(i).toDouble() - p0.at(i).toDouble());
        moved += move.last() * move.last();
    }
    moved = std::sqrt(moved);
    // The turn from before to after, in the base frame: after times before's inverse.
    const QJsonArray a = before.value("quaternion").toArray();
    const QJsonArray b = after.value("quaternion").toArray();
    // The quaternions list w first. Negating a's vector part gives its conjugate, which is the
    // inverse of a unit quaternion, so the product below is b times a's inverse.
    const double a0 = a.at(0).toDouble(), a1 = -a.at(1).toDouble(), a2 = -a.at(2).toDouble(),
                 a3 = -a.at(3).toDouble();
    const double b0 = b.at(0).toDouble(), b1 = b.at(1).toDouble(), b2 = b.at(2).toDouble(),
                 b3 = b.at(3).toDouble();
    const double w = b0 * a0 - b1 * a1 - b2 * a2 - b3 * a3;
    QVector<double> turn{b0 * a1 + b1 * a0 + b2 * a3 - b3 * a2,
                         b0 * a2 - b1 * a3 + b2 * a0 + b3 * a1,
                         b0 * a3 + b1 * a2 - b2 * a1 + b3 * a0};
    // The angle is 2·atan2(|v|, |w|). Taking |w| picks the shorter of the two equal rotations q
    // and -q, so the result lies in [0, π]; for example, w = 0 and |v| = 1 give π.
    const double turned = 2 * std::atan2(std::hypot(turn[0], turn[1], turn[2]), std::abs(w));
    const double elbow = after.value("elb").toDouble() - before.value("elb").toDouble();
    const QByteArray what = QStringLiteral("moved %1 mm (%2, %3, %4), turned %5 rad, elbow %6")
                                .arg(moved)
                                .arg(move[0])
                                .arg(move[1])
                                .arg(move[2])
                                .arg(turned)
                                .arg(elbow)
                                .toUtf8();
    if (moveAxis.isEmpty()) {
        // Where the tool must stay put, a drift under 0.05 is allowed.
        QVERIFY2(moved < 0.05, what.constData());
    } else {
        const double along = (move[0] * moveAxis[0] + move[1] * moveAxis[1]
                              + move[2] * moveAxis[2]);
        // A component along the axis above 0.9999 of the length means a direction within about 0.8
        // degrees of the axis, since acos(0.9999) ≈ 0.0141 rad.
        QVERIFY2(moved > 0.5 && along > moved * 0.9999, what.constData());
    }
    if (turnAxis.isEmpty()) {
        QVERIFY2(turned < 1e-4, what.constData());
    } else {
        // The vector is flipped where w < 0, to match the |w| used above, so that it points along
        // the axis of the turn of at most π.
        const double sign = w < 0 ? -1 : 1;
        const double about = sign * (turn[0] * turnAxis[0] + turn[1] * turnAxis[1]
                                     + turn[2] * turnAxis[2]);
        // The vector part's length is sin(turned/2), so this likewise asks for the axis to lie
        // within about 0.8 degrees of turnAxis.
        QVERIFY2(turned > 0.005 && about > std::sin(turned / 2) * 0.9999, what.constData());
    }
    // Only the elbow row must move the elbow, by more than 0.5; every other row keeps it within
    // 0.01.
    if (moveAxis.isEmpty() && turnAxis.isEmpty())
        QVERIFY2(elbow > 0.5, what.constData());
    else
        QVERIFY2(std::abs(elbow) < 0.01, what.constData());
}

// Ten ticks of a jog at full speed (a joint jog turns its joint 1.5 degrees a tick): the
// watched joint stays within [low, high], read in (-180, 180], and ends at end (where it is
// a number); no joint turns in a tick more than the jog allows (a joint jog's step, or 180
// degrees a second in a Cartesian jog), so that near a singular posture the arm waits rather
// than spin its wrist. The soft limits, where on, are J1's 30 to 160 (or -170 to 30, or
// -170 to -170: no range, so J1 is not limited).
void TestRcsimCommands::jogKeepsEachJointWithinItsLimits_data()
{
    QTest::addColumn<QVector<double>>("start");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("positive");
    QTest::addColumn<double>("softUpper");
    QTest::addColumn<int>("joint");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("end");

    // Both are NaN: "off" as softUpper switches the soft limits off, and "any" as end leaves the
    // end position unchecked.
    const double off = qQNaN();
    const double any = qQNaN();
    // The values of "space": joint jog, base frame and tool frame.
    const int joints = 5;
    const int base = 2;
    const int tool = 3;
    // From 118, 1.5 degrees a tick gives 119.5 and then 120, where the travel holds J2 for the
    // remaining ticks.
    QTest::newRow("J2 stops at its travel of 120")
        << QVector<double>{0, 118, 0, 60, 0, 60, 0} << joints << 1 << true << off << 1 << -120.0
        << 120.0 << 120.0;
    QTest::newRow("J6 stops at its travel of -120")
        << QVector<double>{0, 30, 0, 60, 0, -118, 0} << joints << 5 << false << off << 5
        << -120.0 << 120.0 << -120.0;
    QTest::newRow("J1 stops at its soft limit")
        << QVector<double>{28, 30, 0, 60, 0, 60, 0} << joints << 0 << true << 30.0 << 0
        << -170.0 << 30.0 << 30.0;
    // Unlimited, ten ticks of 1.5 take J1 from 28 to 43.
    QTest::newRow("soft limits off: J1 passes 30")
        << QVector<double>{28, 30, 0, 60, 0, 60, 0} << joints << 0 << true << off << 0 << -170.0
        << 170.0 << 43.0;
    // A softUpper of -170 makes softLower -170 too; equal bounds do not limit, so J1 again ends at
    // 43.
    QTest::newRow("J1 with equal soft bounds is not limited")
        << QVector<double>{28, 30, 0, 60, 0, 60, 0} << joints << 0 << true << -170.0 << 0
        << -170.0 << 170.0 << 43.0;
    // Already beyond its soft upper of 30, J1 may not move further out, so it stays at 40.
    QTest::newRow("J1 beyond its soft limit turns no further out")
        << QVector<double>{40, 30, 0, 60, 0, 60, 0} << joints << 0 << true << 30.0 << 0
        << -170.0 << 40.0 << 40.0;
    // 200 reads as -160. Ten ticks down would reach -175, but the travel stops J1 at -170.
    QTest::newRow("J1 at 200 reads -160 and stops at its travel")
        << QVector<double>{200, 30, 0, 60, 0, 60, 0} << joints << 0 << false << off << 0
        << -170.0 << 170.0 << -170.0;
    QTest::newRow("a Cartesian jog stops at J1's travel")
        << QVector<double>{166, 30, 0, 60, 0, 90, 0} << base << 1 << false << off << 0 << 160.0
        << 170.0 << any;
    // A softUpper of 160 makes the lower bound 30, so J1 must stay between 150 and 160.
    QTest::newRow("a Cartesian jog stops at J1's soft limit")
        << QVector<double>{156, 30, 0, 60, 0, 90, 0} << base << 1 << false << 160.0 << 0
        << 150.0 << 160.0 << any;
    QTest::newRow("a Cartesian jog from J7 at 190, read as -170")
        << QVector<double>{0, 30, 0, 60, 0, 90, 190} << tool << 3 << true << off << 6 << -175.0
        << 175.0 << any;
    // Near J6 = 0 the wrist is near a singular posture; J5 must stay within ±90 while waiting
    // rather than spin.
    QTest::newRow("a Cartesian step across J6 = 0")
        << QVector<double>{0, 30, 0, 60, 0, 2, 0} << base << 1 << true << off << 4 << -90.0
        << 90.0 << any;
    // Jogging down from all joints at 0, J4 must stay within ±9.9.
    QTest::newRow("down from straight up: the elbow would jump")
        << QVector<double>(7, 0.0) << base << 2 << false << off << 3 << -9.9 << 9.9 << any;
}

void TestRcsimCommands::jogKeepsEachJointWithinItsLimits()
{
    QFETCH(QVector<double>, start);
    QFETCH(int, space);
    QFETCH(int, index);
    QFETCH(bool, positive);
    QFETCH(double, softUpper);
    QFETCH(int, joint);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, end);
    switchMotorOn();
    m_sim->model()->setJoints(start);
    // J1's soft limits: 30 to 160 would put a joint jog's start outside them.
    const double softLower = softUpper > 100 ? 30 : -170;
    // Where the limits are off, the array still holds a number for J1 in place of the NaN.
    const double upper = std::isnan(softUpper) ? 30 : softUpper;
    // Written straight into the store, with no request.
    m_sim->model()->seed("safety.soft_limit.get_params",
                         {{"enable", !std::isnan(softUpper)},
                          {"upper", QJsonArray{upper, 120, 170, 120, 170, 120, 175}},
                          {"lower", QJsonArray{softLower, -120, -170, -120, -170, -120, -175}}});
    // An override of 1 is full speed, at which a joint jog turns 1.5 degrees a tick.
    QCOMPARE(errorOf(m_station->exec("motion.jog.set_params",
                                     {{"space", space}, {"override", 1}})),
             0);
    QCOMPARE(errorOf(m_station->exec("motion.jog.start",
                                     {{"index", index}, {"direction", positive}})),
             0);
    // The largest turn allowed per tick for any joint: 1.5 degrees for a joint jog, 9 for a
    // Cartesian one.
    const double step = space == 5 ? 1.5 : 9.0;
    QVector<double> before = start;
    for (int tick = 0; tick < 10; ++tick) {
        const QJsonObject monitor = dataOf(m_station->takeNotification("motion.move.monitor"));
        QVector<double> joints;
        for (const QJsonValue &value : monitor.value("joint").toArray())
            joints.append(value.toDouble());
        QCOMPARE(joints.size(), 7);
        const QByteArray seen = QStringLiteral("tick %1: J%2 %3, before %4")
                                    .arg(tick)
                                    .arg(joint + 1)
                                    .arg(joints.at(joint))
                                    .arg(before.at(joint))
                                    .toUtf8();
        QVERIFY2(joints.at(joint) >= low - 1e-9 && joints.at(joint) <= high + 1e-9,
                 seen.constData());
        for (int i = 0; i < joints.size(); ++i) {
            // remainder() with 360 takes the shortest way round. For example, from 200 to -161.5
            // it gives -1.5 rather than -361.5, so the J1-at-200 row passes.
            const double turn = std::abs(std::remainder(joints.at(i) - before.at(i), 360.0));
            QVERIFY2(turn <= step + 1e-6,
                     qPrintable(QStringLiteral("J%1 turned %2 at tick %3")
                                    .arg(i + 1)
                                    .arg(turn)
                                    .arg(tick)));
        }
        before = joints;
    }
    QCOMPARE(errorOf(m_station->exec("motion.move.stop")), 0);
    // QCOMPARE compares doubles fuzzily.
    if (!std::isnan(end))
        QCOMPARE(before.at(joint), end);
}

void TestRcsimCommands::jogEndsWhenTheStationLinkDrops_data()
{
    QTest::addColumn<bool>("stationCloses");
    QTest::newRow("station closes") << true;
    QTest::newRow("controller drops the link") << false;
}

void TestRcsimCommands::jogEndsWhenTheStationLinkDrops()
{
    QFETCH(bool, stationCloses);
    switchMotorOn();
    QCOMPARE(errorOf(m_station->exec("motion.jog.start", {{"index", 0}, {"direction", true}})),
             0);
    QVERIFY(!m_station->takeNotification("motion.move.monitor").isEmpty());
    QVERIFY(m_sim->isJogging());
    if (stationCloses)
        m_station->socket()->abort();
    else
        m_sim->dropLink();
    // QTRY_VERIFY spins the event loop, in which the simulator notices that the link is gone.
    QTRY_VERIFY(!m_sim->isJogging());
    QCOMPARE(m_sim->model()->robotState(), QString("idle"));
    QVERIFY(!m_sim->isStationConnected());
}

void TestRcsimCommands::motorOffEndsTheJog()
{
    switchMotorOn();
    QCOMPARE(errorOf(m_station->exec("motion.jog.start", {{"index", 3}, {"direction", true}})),
             0);
    // Switching the motor off ends the jog by the time it is answered, with the robot idle and the
    // power off.
    QCOMPARE(errorOf(m_station->exec("system.state.switch_motor_off")), 0);
    QVERIFY(!m_sim->isJogging());
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
    QCOMPARE(m_sim->state().value("power").toString(), QString("off"));
}

void TestRcsimCommands::modeSwitchIsRefusedWhileJogging()
{
    switchMotorOn();
    QCOMPARE(errorOf(m_station->exec("motion.jog.start", {{"index", 1}, {"direction", true}})),
             0);
    // The same code that the "program running" row gets for a jog. Operate stays manual, and the
    // jog goes on until it is stopped, after which the switch succeeds.
    QCOMPARE(errorOf(m_station->exec("system.state.switch_auto")), 10004);
    QCOMPARE(m_sim->model()->operate(), QString("manual"));
    QVERIFY(m_sim->isJogging());
    QCOMPARE(errorOf(m_station->exec("motion.move.stop")), 0);
    QCOMPARE(errorOf(m_station->exec("system.state.switch_auto")), 0);
}

// A quick turn goes to its posture only where every joint of the posture lies within its
// travel and, while they are on, within its soft limits (an axis whose soft bounds are equal
// is not limited). Otherwise the controller refuses it as it refuses a program's motion: the
// request is answered 0, an error alarm whose content names the joint, its value and the
// limit is reported after the answer and kept in the alarm log, and nothing moves. The soft
// limits are the travel but for one joint's.
void TestRcsimCommands::quickTurnKeepsTheTravelAndSoftLimits_data()
{
    QTest::addColumn<QString>("posture");
    QTest::addColumn<bool>("soft");
    // The joint whose soft limits differ from its travel (-1: none) and its bounds.
    QTest::addColumn<int>("joint");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    // The content of the alarm that refuses the turn; empty where the posture is reached.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("home") << "home" << false << -1 << 0.0 << 0.0 << QString();
    QTest::newRow("drag") << "drag" << false << -1 << 0.0 << 0.0 << QString();
    QTest::newRow("transport") << "transport" << false << -1 << 0.0 << 0.0 << QString();
    // Soft limits that equal the travel let the transport posture through.
    QTest::newRow("transport within soft limits at the travel")
        << "transport" << true << -1 << 0.0 << 0.0 << QString();
    // A bound equal to the posture's joint is allowed; drag's J4 is 90, as the refusal row with
    // 89.9 shows.
    QTest::newRow("drag: J4 at its soft upper")
        << "drag" << true << 3 << -120.0 << 90.0 << QString();
    QTest::newRow("drag: J6 at its soft lower")
        << "drag" << true << 5 << -30.0 << 120.0 << QString();
    QTest::newRow("transport: J4 beyond its soft upper")
        << "transport" << true << 3 << -120.0 << 100.0
        << "Cannot reach transport: J4 110 is outside the soft limits -120 to 100";
    // A bound a tenth below the posture refuses it, and the message prints the bound as 89.9.
    QTest::newRow("drag: J4 just beyond its soft upper")
        << "drag" << true << 3 << -120.0 << 89.9
        << "Cannot reach drag: J4 90 is outside the soft limits -120 to 89.9";
    QTest::newRow("transport: J2 beyond its soft lower")
        << "transport" << true << 1 << -50.0 << 120.0
        << "Cannot reach transport: J2 -60 is outside the soft limits -50 to 120";
    QTest::newRow("home: J1 beyond its soft lower")
        << "home" << true << 0 << 10.0 << 170.0
        << "Cannot reach home: J1 0 is outside the soft limits 10 to 170";
    QTest::newRow("transport: J2 beyond soft limits that are off")
        << "transport" << false << 1 << -50.0 << 120.0 << QString();
    // Bounds of 10 and 10 do not limit J1, although its home value of 0 lies outside them.
    QTest::newRow("home: J1's equal soft bounds do not limit it")
        << "home" << true << 0 << 10.0 << 10.0 << QString();
}

void TestRcsimCommands::quickTurnKeepsTheTravelAndSoftLimits()
{
    QFETCH(QString, posture);
    QFETCH(bool, soft);
    QFETCH(int, joint);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QString, refusal);
    switchMotorOn();
    QJsonArray lowers;
    QJsonArray uppers;
    // Every joint other than the row's has soft limits equal to its travel.
    for (int i = 0; i < rcsim::Arm::Joints; ++i) {
        lowers.append(i == joint ? lower : -rcsim::Arm::Travel[i]);
        uppers.append(i == joint ? upper : rcsim::Arm::Travel[i]);
    }
    m_sim->model()->seed("safety.soft_limit.get_params",
                         {{"enable", soft}, {"lower", lowers}, {"upper", uppers}});
    // A few ticks away from the posture, every joint.
    const QVector<double> target = rcsim::postureJoints(posture);
    QVector<double> start = target;
    // Each joint starts 5 degrees nearer zero than its target, or 5 above where the target is 0;
    // for example, 90 becomes 85, -60 becomes -55 and 0 becomes 5.
    for (double &angle : start)
        angle += angle > 0 ? -5 : 5;
    m_sim->model()->setJoints(start);
    QCOMPARE(errorOf(m_station->exec("motion.jog.set_params", {{"override", 1}})), 0);
    const auto monitors = [this] {
        return m_station->count(StationClient::isNotification("motion.move.monitor"));
    };
    // Counted before the turn, so the later comparisons see only what the turn causes.
    const int monitored = monitors();
    const int logged = m_sim->alarmHistory()->entries().size();

    // The request is answered 0 even where the turn is refused; the refusal arrives as an alarm.
    QCOMPARE(errorOf(m_station->exec("motion.move.quick_turn", {{"name", posture}})), 0);
    if (!refusal.isEmpty()) {
        const QJsonObject alarm = dataOf(m_station->takeNotification("system.alarm.report"));
        QCOMPARE(alarm.value("level").toString(), QString("error"));
        QCOMPARE(alarm.value("title").toString(), QString("Quick turn refused"));
        QCOMPARE(alarm.value("content").toString(), refusal);
        const QVector<QJsonObject> log = m_sim->alarmHistory()->entries();
        QCOMPARE(log.size(), logged + 1);
        QCOMPARE(log.last().value("title").toString(), QString("Quick turn refused"));
        QCOMPARE(log.last().value("content").toString(), refusal);
        QVERIFY(!m_sim->isJogging());
        QCOMPARE(m_sim->model()->robotState(), QString("idle"));
        // After the pong, no monitor would still be on its way, so equal counts mean that nothing
        // moved.
        QVERIFY(m_station->roundTrip());
        QCOMPARE(monitors(), monitored);
        // Compared exactly: not one joint moved.
        QCOMPARE(m_sim->model()->joints(), start);
        return;
    }
    // The turn counts as done once the simulator stops jogging; QTRY spins the event loop while it
    // runs.
    QTRY_VERIFY(!m_sim->isJogging());
    const QVector<double> ended = m_sim->model()->joints();
    for (int i = 0; i < rcsim::Arm::Joints; ++i) {
        // Compared with QCOMPARE, which is fuzzy for doubles, against the posture itself.
        QCOMPARE(ended.at(i), target.at(i));
        QVERIFY2(std::abs(ended.at(i)) <= rcsim::Arm::Travel[i],
                 qPrintable(QStringLiteral("J%1 %2").arg(i + 1).arg(ended.at(i))));
    }
    QCOMPARE(m_sim->model()->robotState(), QString("idle"));
    QVERIFY(m_station->roundTrip());
    // A turn that is reached raises no alarm and logs none.
    QCOMPARE(m_station->count(StationClient::isNotification("system.alarm.report")), 0);
    QCOMPARE(m_sim->alarmHistory()->entries().size(), logged);
}

// The one rule every motion to joint targets asks (a program's motion, a quick turn): a
// joint lies within its travel and the enabled soft limits up to a millionth of a degree
// beyond them, so that a solved extreme that only misses the bound by the arithmetic's
// rounding is not refused; a value refused is printed with as many decimals as it takes to
// read outside the range, never as the bound itself. J1's soft limits, where on, are -170 to
// 30; those of the other joints their travel.
void TestRcsimCommands::jointLimitsKeepAMarginAndReadOutside_data()
{
    QTest::addColumn<int>("joint");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("soft");
    // Why the joints are outside; empty where they are inside.
    QTest::addColumn<QString>("outside");

    QTest::newRow("at the travel") << 0 << 170.0 << false << QString();
    QTest::newRow("at - the travel") << 6 << -175.0 << false << QString();
    QTest::newRow("1e-9 beyond the travel") << 0 << 170.0 + 1e-9 << false << QString();
    QTest::newRow("1e-9 beyond - the travel") << 6 << -175.0 - 1e-9 << false << QString();
    QTest::newRow("0.001 beyond the travel")
        << 0 << 170.001 << false << "J1 170.001 is outside its travel -170 to 170";
    QTest::newRow("0.001 beyond - the travel")
        << 6 << -175.001 << false << "J7 -175.001 is outside its travel -175 to 175";
    QTest::newRow("2e-6 beyond the travel")
        << 0 << 170.000002 << false << "J1 170.000002 is outside its travel -170 to 170";
    QTest::newRow("beyond the travel by more than a tenth")
        << 3 << 150.04 << false << "J4 150 is outside its travel -120 to 120";
    // A solve gone wrong: never taken for a joint within its bounds.
    QTest::newRow("no number") << 0 << qQNaN() << false
                               << "J1 nan is outside its travel -170 to 170";
    QTest::newRow("infinite") << 1 << -qInf() << false
                              << "J2 -inf is outside its travel -120 to 120";
    QTest::newRow("at a soft limit") << 0 << 30.0 << true << QString();
    QTest::newRow("1e-9 beyond a soft limit") << 0 << 30.0 + 1e-9 << true << QString();
    QTest::newRow("0.001 beyond a soft limit")
        << 0 << 30.001 << true << "J1 30.001 is outside the soft limits -170 to 30";
    QTest::newRow("2e-6 beyond a soft limit")
        << 0 << 30.000002 << true << "J1 30.000002 is outside the soft limits -170 to 30";
    QTest::newRow("0.001 beyond soft limits that are off") << 0 << 30.001 << false << QString();
}

void TestRcsimCommands::jointLimitsKeepAMarginAndReadOutside()
{
    QFETCH(int, joint);
    QFETCH(double, value);
    QFETCH(bool, soft);
    QFETCH(QString, outside);
    QJsonArray lowers;
    QJsonArray uppers;
    for (int i = 0; i < rcsim::Arm::Joints; ++i) {
        lowers.append(-rcsim::Arm::Travel[i]);
        // J1's soft upper is 30; every other bound is the joint's travel.
        uppers.append(i == 0 ? 30 : rcsim::Arm::Travel[i]);
    }
    m_sim->model()->seed("safety.soft_limit.get_params",
                         {{"enable", soft}, {"lower", lowers}, {"upper", uppers}});
    // Every other joint is 0, inside every limit, so only the row's joint can be outside.
    QVector<double> joints(rcsim::Arm::Joints, 0.0);
    joints[joint] = value;
    // An empty text means the joints are inside. The model supplies the stored soft limits and
    // whether they are on.
    QCOMPARE(rcsim::outsideJointLimits(m_sim->model(), joints), outside);
}

void TestRcsimCommands::robotPositionIsTheModelsPose()
{
    // The joints and the Cartesian pose are set apart from each other, and the answer must show
    // each as it was set.
    m_sim->model()->setJoints({1, 2, 3, 4, 5, 6, 7});
    const double pose[] = {500, -100, 250, 0, 0, 180, -15};
    for (int i = 0; i < 7; ++i)
        m_sim->model()->setCartesian(i, pose[i]);

    const QJsonObject answer =
        m_station->exec("project.kn_program.get_rob_pos", {{"tool", "t1"}, {"wobj", "w1"}});
    QCOMPARE(errorOf(answer), 0);
    const QJsonObject data = dataOf(answer);
    const QJsonObject joint = data.value("joint").toObject();
    QCOMPARE(joint.value("inner_pos").toArray(), (QJsonArray{1, 2, 3, 4, 5, 6, 7}));
    QVERIFY(joint.value("extern_pos").isNull());
    const QJsonObject cartesian = data.value("cartesian").toObject();
    QCOMPARE(cartesian.value("external_joint").toArray().size(), 6);
    // The configuration object has 8 members.
    QCOMPARE(cartesian.value("conf").toObject().size(), 8);
    const QJsonObject poseNode = cartesian.value("pose").toObject();
    QCOMPARE(poseNode.value("elb").toDouble(), -15.0);
    const QJsonObject frame = poseNode.value("frame").toObject();
    QCOMPARE(frame.value("pos").toObject(), (QJsonObject{{"x", 500}, {"y", -100}, {"z", 250}}));
    QCOMPARE(frame.value("ori").toObject().value("euler").toObject(),
             (QJsonObject{{"a", 0}, {"b", 0}, {"c", 180}}));
    // A half turn about x: the quaternion's x part carries it all.
    const QJsonObject q = frame.value("ori").toObject().value("quaternion").toObject();
    QVERIFY(qAbs(q.value("q2").toDouble() - 1.0) < 1e-9);
    QVERIFY(qAbs(q.value("q1").toDouble()) < 1e-9);
}

void TestRcsimCommands::robotPositionRefusesANonTextTool()
{
    // A number as the tool is refused with empty data.
    const QJsonObject answer = m_station->exec("project.kn_program.get_rob_pos", {{"tool", 3}});
    QCOMPARE(errorOf(answer), 20000);
    QCOMPARE(dataOf(answer), QJsonObject());
}

void TestRcsimCommands::injectedErrorCodeLeavesTheModelAlone()
{
    // The injected code answers in place of the switch: the data is empty and the power stays off.
    m_sim->setErrorCode("system.state.switch_motor_on", 10005);
    const QJsonObject answer = m_station->exec("system.state.switch_motor_on");
    QCOMPARE(errorOf(answer), 10005);
    QCOMPARE(dataOf(answer), QJsonObject());
    QCOMPARE(m_sim->model()->power(), QString("off"));
    QVERIFY(m_station->roundTrip());
    // No notification but the report of the arm's pose that followed the welcome.
    QCOMPARE(m_station->count(StationClient::isType("ntf")), 1);
    QCOMPARE(m_station->count(StationClient::isNotification("motion.move.monitor")), 1);
}

void TestRcsimCommands::injectedReplyReplacesTheAnswer()
{
    // An injected code alone, then a code with data, replace the table's answer.
    m_sim->setReply("robot.calibrate.frame", 3);
    QCOMPARE(errorOf(m_station->exec("robot.calibrate.frame")), 3);
    const QJsonObject users{{"user_list", QJsonArray{"Operator"}}};
    m_sim->setReply("system.user.query", 0, users);
    const QJsonObject answer = m_station->exec("system.user.query");
    QCOMPARE(errorOf(answer), 0);
    QCOMPARE(dataOf(answer), users);
}

void TestRcsimCommands::delayedAnswerIsOvertakenByLaterOnes()
{
    // With a 200 ms delay on get_motor, the answer to get_operate, sent afterwards, must arrive
    // first.
    m_sim->setDelay("system.state.get_motor", 200);
    const qint64 slow = m_station->request("system.state.get_motor");
    const qint64 fast = m_station->request("system.state.get_operate");
    QCOMPARE(errorOf(m_station->takeResponse(slow)), 0);
    QVERIFY(!m_station->takeResponse(fast).isEmpty());
    QVERIFY(m_station->position(StationClient::isResponse(fast))
            < m_station->position(StationClient::isResponse(slow)));
}

void TestRcsimCommands::droppedCommandIsLoggedButNeverAnswered()
{
    m_sim->setDropped("system.controller.heart");
    const qint64 id = m_station->request("system.controller.heart");
    // After the pong, an answer to the dropped request would already be in the history.
    QVERIFY(m_station->roundTrip());
    QCOMPARE(m_station->position(StationClient::isResponse(id)), -1);
    // The request is still counted as received.
    QCOMPARE(m_sim->requestCount("system.controller.heart"), 1);
}

void TestRcsimCommands::clearedOverridesRestoreTheTable()
{
    m_sim->setErrorCode("system.state.get_motor", 30000);
    m_sim->setDropped("system.controller.heart");
    // Clearing one command's overrides leaves the others; clearOverrides() with no name clears the
    // drop on the heartbeat too.
    m_sim->clearOverrides("system.state.get_motor");
    QCOMPARE(errorOf(m_station->exec("system.state.get_motor")), 0);
    m_sim->clearOverrides();
    QCOMPARE(dataOf(m_station->exec("system.controller.heart")).value("name").toString(),
             QString("Mestra"));
}

void TestRcsimCommands::notificationsAreInjected()
{
    // notify() returns true while a station is linked.
    QVERIFY(m_sim->notify("safety.collision.set_state", {{"collision_state", true}}));
    const QJsonObject ntf = m_station->takeNotification("safety.collision.set_state");
    QCOMPARE(dataOf(ntf), (QJsonObject{{"collision_state", true}}));
    QVERIFY(m_sim->notifySample("fieldbus.modbus.result"));
    QCOMPARE(dataOf(m_station->takeNotification("fieldbus.modbus.result")),
             (QJsonObject{{"connect_state", false}}));
    m_sim->dropLink();
    // With no station linked, notify() returns false.
    QVERIFY(!m_sim->notify("safety.collision.set_state", {}));
}

void TestRcsimCommands::alarmReportsAreNumberedAndNotified()
{
    QVERIFY(m_sim->reportAlarm({{"level", "warning"}, {"title", "joint 3 hot"}}));
    QVERIFY(m_sim->reportAlarm({{"title", "second"}}));
    const QJsonObject first = dataOf(m_station->takeNotification("system.alarm.report"));
    // Alarms are numbered from 1 in report order, and "msg" false is added to each.
    QCOMPARE(first, (QJsonObject{{"id", 1}, {"level", "warning"}, {"title", "joint 3 hot"},
                                 {"msg", false}}));
    const QJsonObject second = dataOf(m_station->takeNotification("system.alarm.report"));
    QCOMPARE(second.value("id").toInt(), 2);
    // An alarm reported without a level reads as "error".
    QCOMPARE(second.value("level").toString(), QString("error"));
    QCOMPARE(m_sim->alarms().size(), 2);
}

void TestRcsimCommands::currentFrameStartsAtTheSystemFramesAndKeepsWhatWasSet()
{
    QCOMPARE(dataOf(m_station->exec("robot.frame.get_current")),
             (QJsonObject{{"tool_name", "tool0"}, {"wobj_name", "wobj0"}}));
    // Setting only the tool keeps the work object as it was.
    QCOMPARE(errorOf(m_station->exec("robot.frame.set_current", {{"tool_name", "gripper"}})), 0);
    QCOMPARE(dataOf(m_station->exec("robot.frame.get_current")),
             (QJsonObject{{"tool_name", "gripper"}, {"wobj_name", "wobj0"}}));
    // A number as the work-object name is refused, and the store keeps "wobj0".
    QCOMPARE(errorOf(m_station->exec("robot.frame.set_current", {{"wobj_name", 3}})), 20000);
    QCOMPARE(m_sim->stored("robot.frame.get_current").value("wobj_name"), QJsonValue("wobj0"));
}

void TestRcsimCommands::verifiedAlarmsAreRecorded()
{
    QCOMPARE(errorOf(m_station->exec("system.alarm.verify", {{"id", 7}})), 0);
    QCOMPARE(errorOf(m_station->exec("system.alarm.verify", {{"id", 2}})), 0);
    // A text id and a fractional id are refused; only whole-number ids are recorded.
    QCOMPARE(errorOf(m_station->exec("system.alarm.verify", {{"id", "7"}})), 20000);
    QCOMPARE(errorOf(m_station->exec("system.alarm.verify", {{"id", 1.5}})), 20000);
    // Recorded in the order in which they were verified, not sorted.
    QCOMPARE(m_sim->model()->verifiedAlarms(), (QVector<qint64>{7, 2}));
}

void TestRcsimCommands::requestLogRecordsIdCommandAndData()
{
    // The spy is made before the request, so that its signal is counted.
    QSignalSpy received(m_sim, &Simulator::requestReceived);
    const qint64 id = m_station->request("motion.jog.set_params", {{"step", 10}});
    QVERIFY(!m_station->takeResponse(id).isEmpty());
    QCOMPARE(m_sim->requestLog().size(), 1);
    const rcsim::ReceivedRequest logged = m_sim->requestLog().first();
    QCOMPARE(logged.id, id);
    QCOMPARE(logged.cmd, QString("motion.jog.set_params"));
    QCOMPARE(logged.data, (QJsonObject{{"step", 10}}));
    QCOMPARE(received.count(), 1);
    m_sim->clearRequestLog();
    QVERIFY(m_sim->requestLog().isEmpty());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRcsimCommands)
#include "tst_rcsimcommands.moc"
