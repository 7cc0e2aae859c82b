// The simulator runs the pushed program: the pointer follows each statement, motions end at
// their targets, Print reaches the station, run-time errors stop the task with an alarm; its
// check finds the same faults before the run.
// A project is written on the simulator's disk as the station's build and push leave it and
// loaded with "project.reload"; the station side is a plain socket.

#include "greetedstationtest.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/program/interpreter.h"
#include "rcsim/program/jointpath.h"
#include "rcsim/program/kinematics.h"
#include "rcsim/simulator.h"
#include "rcsim/program/statementreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using rcsim::Interpreter;

namespace {

// The joints the arm stands in when a test starts: bent, as a program's first motion would
// find it.
const QVector<double> Ready{0, 20, 0, 70, 0, 60, 0};
// p1 was taught in these joints; p2 and p3 are the poses of the others, with no record; p4
// has the pose of p2 but the record of p1, as a point edited after it was taught.
const QVector<double> P1Joints{10, 35, 5, 70, -10, 60, 20};
const QVector<double> P2Joints{-20, 40, 0, 80, 0, 50, 0};
const QVector<double> P3Joints{-5, 30, 0, 90, 0, 60, 0};
// The flange points down beside the shoulder; "over" mirrors its place through the
// shoulder's axis, so that the line between them takes the wrist straight over the
// shoulder, and "beside" passes 2.5 mm beside that: joints 1 and 7 turn half a turn there.
const QVector<double> OverShoulder{-85, 10, 0, 80, 0, 90, -60};
// Taught postures: the line from NearStart to p5 (taught in P5Joints) turns joints 1 and 3
// by some 160 degrees near the shoulder's singular posture; the line from WristStart to p6
// (taught in P6Joints) needs joint 7 at 351 degrees.
const QVector<double> NearStart{3, 12, -8, 49, -57, 28, 32};
const QVector<double> P5Joints{-4, 54, 28, 100, 10, 87, -26};
const QVector<double> WristStart{-6, 25, -4, 106, 8, 74, 64};
const QVector<double> P6Joints{72, 41, -26, 64, -20, 10, -9};
// Reached from straight up by jogging joints 2 and 4 alone: the wrist is straight.
const QVector<double> Jogged{0, 30, 0, 60, 0, 0, 0};

// The pose of the joints, its place mirrored through the base's z axis and moved by side mm
// to the left of the way there.
rcsim::Pose mirrored(const QVector<double> &joints, double side)
{
    rcsim::Pose pose = rcsim::Arm::forward(joints);
    const double away = std::hypot(pose.pos.x, pose.pos.y);
    pose.pos = {-pose.pos.x - side * pose.pos.y / away, -pose.pos.y + side * pose.pos.x / away,
                pose.pos.z};
    return pose;
}

// A robtarget written as the station's build writes it.
QString robtarget(const QString &name, const rcsim::Pose &pose)
{
    const auto n = [](double value) { return QString::number(value, 'g', 12); };
    return QStringLiteral("GLOBAL PERS robtarget %1 = p:{{%2,%3,%4},{%5,%6,%7,%8},%9}"
                          "{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}\n")
        .arg(name, n(pose.pos.x), n(pose.pos.y), n(pose.pos.z), n(pose.quat[0]),
             n(pose.quat[1]), n(pose.quat[2]), n(pose.quat[3]), n(pose.elb));
}

QByteArray pointList()
{
    return ("MODULE _POINTLIST\n"
            "GLOBAL PERS jointtarget home = j:{10,-20,30,40,-50,60,-70}{EJ 0,0,0,0,0,0}\n"
            "GLOBAL PERS jointtarget bent = j:{0,0,0,150,0,0,0}{EJ 0,0,0,0,0,0}\n"
            "GLOBAL PERS jointtarget turned = j:{0,0,0,0,0,0,-20}{EJ 0,0,0,0,0,0}\n"
            "GLOBAL PERS jointtarget worded = j:{0,0,x,0,0,0,0}{EJ 0,0,0,0,0,0}\n"
            + robtarget("p1", rcsim::Arm::forward(P1Joints))
            + robtarget("p2", rcsim::Arm::forward(P2Joints))
            + robtarget("p3", rcsim::Arm::forward(P3Joints))
            + robtarget("p4", rcsim::Arm::forward(P2Joints))
            + robtarget("p5", rcsim::Arm::forward(P5Joints))
            + robtarget("p6", rcsim::Arm::forward(P6Joints))
            + robtarget("jogged", rcsim::Arm::forward(Jogged))
            + robtarget("over", mirrored(OverShoulder, 0))
            + robtarget("beside", mirrored(OverShoulder, 5))
            + "GLOBAL PERS robtarget far = p:{{1500,0,342.6061},{1,0,0,0},0}"
              "{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}\n"
              // Within the flange's reach, but pointing back at the shoulder.
              "GLOBAL PERS robtarget inward = p:{{1000,0,341.6061},"
              "{0.707106781187,0,-0.707106781187,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}\n"
              "ENDMODULE")
        .toUtf8();
}

const char *const Predefine = "MODULE _PREDEFINE\n"
                              "GLOBAL CONST speed v100 = v:{10,100,200,0,0}\n"
                              "GLOBAL CONST speed v1000 = v:{100,1000,200,0,0}\n"
                              "GLOBAL CONST speed v4000 = v:{100,4000,200,0,0}\n"
                              "GLOBAL CONST speed vlong = v:{100,1000,200,0,0,5}\n"
                              "GLOBAL CONST zone fine = s:{0,0}\n"
                              "GLOBAL CONST zone z10 = s:{10,5}\n"
                              "ENDMODULE";

QByteArray pointRecord(int index, const QString &name, const QVector<double> &joints)
{
    QString values;
    for (int i = 0; i < joints.size(); ++i)
        values += QStringLiteral("<mobj name=\"#%1\" t=\"d\">%2</mobj>").arg(i).arg(joints.at(i));
    return QStringLiteral(" <mobj name=\"#%1\" t=\"obj\">\n  <mobj name=\"name\" t=\"s\">%2"
                          "</mobj>\n  <mobj name=\"joint\" t=\"obj\">\n"
                          "   <mobj name=\"extern_pos\" t=\"list\"/>\n"
                          "   <mobj name=\"inner_pos\" t=\"list\">%3</mobj>\n"
                          "  </mobj>\n </mobj>\n")
        .arg(index)
        .arg(name, values)
        .toUtf8();
}

// The project's point records: the joints p1, p4, p5 and p6 were taught in.
QByteArray pointRecords()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mobj name=\"_list\" t=\"list\">\n"
           + pointRecord(0, "p1", P1Joints) + pointRecord(1, "p4", P1Joints)
           + pointRecord(2, "p5", P5Joints) + pointRecord(3, "p6", P6Joints) + "</mobj>\n";
}

QJsonObject dataOf(const QJsonObject &message)
{
    return message.value("data").toObject();
}

int errorOf(const QJsonObject &message)
{
    return message.value("error_code").toInt(-1);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// "file:line" of a pointer notification's execution pointer.
QString placeOf(const QJsonObject &pointer)
{
    const QJsonObject exe = dataOf(pointer).value("exe_pointer").toObject();
    return QStringLiteral("%1:%2").arg(exe.value("file_name").toString())
        .arg(exe.value("line").toInt());
}

QVector<double> numbers(const QJsonArray &array)
{
    QVector<double> values;
    for (const QJsonValue &value : array)
        values.append(value.toDouble());
    return values;
}

bool near(const QVector<double> &a, const QVector<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::abs(a.at(i) - b.at(i)) > 1e-6)
            return false;
    }
    return true;
}

// Position, quaternion (either sign) and elbow value, within the inverse kinematics'
// tolerances.
bool samePose(const QVector<double> &a, const QVector<double> &b)
{
    if (a.size() != 8 || b.size() != 8)
        return false;
    double dot = 0;
    for (int i = 3; i < 7; ++i)
        dot += a.at(i) * b.at(i);
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) <= rcsim::Arm::PositionTolerance
           && 1 - std::abs(dot) < 1e-9 && std::abs(std::remainder(a[7] - b[7], 360.0)) < 0.01;
}

QByteArray toText(const QVector<double> &values)
{
    QStringList parts;
    for (double value : values)
        parts.append(QString::number(value));
    return parts.join(',').toUtf8();
}

} // namespace

class TestRcsimInterpreter : public GreetedStationTest
{
    Q_OBJECT

private slots:
    void statementReaderSplitsTheSubset_data();
    void statementReaderSplitsTheSubset();
    void toolPaths_data();
    void toolPaths();

    void runFollowsEachStatement_data();
    void runFollowsEachStatement();
    void motionEndsAtTheTarget_data();
    void motionEndsAtTheTarget();
    void moveLKeepsTheToolOnItsLine_data();
    void moveLKeepsTheToolOnItsLine();
    void pathMotionNeverJumpsAJoint_data();
    void pathMotionNeverJumpsAJoint();
    void moveAbsJKeepsTheTravelAndSoftLimits_data();
    void moveAbsJKeepsTheTravelAndSoftLimits();
    void stopHoldsTheArmAndRunGoesOn();
    void motionAtASpeedNearZeroCreeps();
    void pathAtASpeedBeyondAnyTimeCreepsEvenly();
    void stepsMoveOneStatement();
    void pointerMovesOnThePushedText_data();
    void pointerMovesOnThePushedText();
    void runTimeErrorStopsWithAnAlarm_data();
    void runTimeErrorStopsWithAnAlarm();
    void checkReportsEveryFault_data();
    void checkReportsEveryFault();
    void runWithoutMainIsRefused_data();
    void runWithoutMainIsRefused();
    void callsTooDeepEndTheRun();
    void theStationsBuildRuns();
    void cycleModeStartsMainAgain();
    void motorOffEndsTheRun();
    void unreadableProjectLoadsNothing();

private:
    // Writes the project "demo" with task t1 (modules main and, if given, util) on the
    // simulator's disk, reloads it and turns the motor on; the pointer notifications of the
    // reload are taken.
    bool load(const QString &main, const QString &util = QString());
    void setRunParams(bool loop, double override);
    // Runs and waits until the task ends; the pointer places and print lines meanwhile.
    void runToEnd(QStringList *places, QStringList *prints);
    QStringList takeAll(const QString &cmd, const std::function<QString(const QJsonObject &)> &f);
    // "file:line content" of each program alarm not yet taken.
    QStringList takeAlarms();
    // The notifications of these kinds not yet taken, after a round trip.
    int untaken(const QStringList &cmds);

    QTemporaryDir m_dir;
};

bool TestRcsimInterpreter::load(const QString &main, const QString &util)
{
    if (!m_sim->setFolder(m_dir.filePath("controller")))
        return false;
    const QString project = m_sim->controllerFolder() + "/demo";
    const QString build = project + "/_build";
    QDir(project).removeRecursively();
    const QByteArray prj = R"({"load": {"point": {"path": "point_list.sys"}},
                              "program": {"t1": {"enable": true, "path": "t1"}}})";
    const QByteArray knprog = R"({"load": ["predefine", "point_list"], "task_name": "t1"})";
    bool ok = writeFile(build + "/demo.prj", prj) && writeFile(build + "/t1/.knprog", knprog)
              && writeFile(build + "/point_list.sys", pointList())
              && writeFile(build + "/predefine.sys", Predefine)
              && writeFile(project + "/point.xml", pointRecords())
              && writeFile(build + "/t1/main.mod",
                           ("MODULE MOD_MAIN\n" + main + "\nENDMODULE").toUtf8());
    if (!util.isEmpty())
        ok = ok && writeFile(build + "/t1/util.mod",
                             ("MODULE MOD_UTIL\n" + util + "\nENDMODULE").toUtf8());
    // As the station reloads after a push.
    const QJsonObject reload{{"prj_path", "demo/_build/demo.prj"}, {"tasks", QJsonArray{"t1"}}};
    if (!ok || errorOf(m_station->exec("project.reload", reload)) != 0
        || m_sim->interpreter()->motionTask() != "t1")
        return false;
    m_sim->setState({{"power", "on"}});
    m_sim->model()->setJoints(Ready);
    setRunParams(false, 1.0);
    if (!m_station->roundTrip())
        return false;
    // The reload put the pointer at the start of main; only later moves count.
    takeAll("project.kn_program.pointer", placeOf);
    m_station->takeNotification("system.state.change");
    return true;
}

void TestRcsimInterpreter::setRunParams(bool loop, double override)
{
    m_sim->model()->seed("project.kn_task.get_run_params",
                         {{"loop_mode", loop}, {"override", override}});
}

QStringList TestRcsimInterpreter::takeAll(const QString &cmd,
                                          const std::function<QString(const QJsonObject &)> &f)
{
    QStringList values;
    for (QJsonObject message = m_station->take(StationClient::isNotification(cmd), 0);
         !message.isEmpty(); message = m_station->take(StationClient::isNotification(cmd), 0))
        values.append(f(message));
    return values;
}

QStringList TestRcsimInterpreter::takeAlarms()
{
    return takeAll("project.kn_program.alarm", [](const QJsonObject &message) {
        const QJsonArray entries = dataOf(message).value("kn_alarm").toArray();
        const QJsonObject where = entries.at(0).toObject().value("Program error").toObject();
        return QStringLiteral("%1:%2 %3")
            .arg(where.value("file_name").toString(), where.value("line").toString(),
                 where.value("content").toString());
    });
}

int TestRcsimInterpreter::untaken(const QStringList &cmds)
{
    if (!m_station->roundTrip())
        return -1;
    int count = 0;
    for (const QString &cmd : cmds)
        count += takeAll(cmd, [](const QJsonObject &) { return QString(); }).size();
    return count;
}

void TestRcsimInterpreter::runToEnd(QStringList *places, QStringList *prints)
{
    QCOMPARE(errorOf(m_station->exec("project.kn_task.run", {{"tasks", QJsonArray{"t1"}}})), 0);
    const QJsonObject started = m_station->takeNotification("project.kn_task.running_tasks");
    QCOMPARE(dataOf(started).value("task_name").toArray(), QJsonArray{"t1"});
    const QJsonObject ended = m_station->takeNotification("project.kn_task.running_tasks");
    QCOMPARE(dataOf(ended).value("task_name").toArray(), QJsonArray());
    QVERIFY(m_station->roundTrip());
    *places = takeAll("project.kn_program.pointer", placeOf);
    *prints = takeAll("project.kn_program.print", [](const QJsonObject &message) {
        return dataOf(message).value("info").toString();
    });
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
}

void TestRcsimInterpreter::statementReaderSplitsTheSubset_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("motion") << "  MoveL p1,v100,z10,tool0\\WObj:=w;" << int(rcsim::Statement::MoveL)
                            << QStringList{"p1", "v100", "z10", "tool0\\WObj:=w"};
    QTest::newRow("inline target keeps its braces")
        << "MoveAbsJ j:{1,2,3,4,5,6,7}{EJ 0,0,0,0,0,0},v100,fine,tool0"
        << int(rcsim::Statement::MoveAbsJ)
        << QStringList{"j:{1,2,3,4,5,6,7}{EJ 0,0,0,0,0,0}", "v100", "fine", "tool0"};
    QTest::newRow("comment mark inside a text")
        << R"(Print("a, b!", 3) ! note)" << int(rcsim::Statement::Print)
        << QStringList{R"("a, b!")", "3"};
    QTest::newRow("call with parentheses") << "helper()" << int(rcsim::Statement::Call)
                                           << QStringList();
    QTest::newRow("case does not matter") << "wAIT 0.5" << int(rcsim::Statement::Wait)
                                          << QStringList{"0.5"};
    QTest::newRow("WaitTime is no instruction of the language")
        << "WaitTime 0.5" << int(rcsim::Statement::Unknown) << QStringList();
    QTest::newRow("assignment is not run") << "a := 1" << int(rcsim::Statement::Unknown)
                                           << QStringList();
}

void TestRcsimInterpreter::statementReaderSplitsTheSubset()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(QStringList, args);
    const rcsim::ModuleText module = rcsim::StatementReader::read(
        "main.mod", "MODULE MOD_MAIN\r\nPROC main()\r\n" + line + "\r\nENDPROC\r\nENDMODULE");
    QCOMPARE(module.routines.size(), 1);
    QCOMPARE(module.routines.at(0).headerLine, 2);
    QCOMPARE(module.routines.at(0).endLine, 4);
    QCOMPARE(module.routines.at(0).statements.size(), 1);
    const rcsim::Statement statement = module.routines.at(0).statements.at(0);
    QCOMPARE(statement.line, 3);
    QCOMPARE(int(statement.kind), kind);
    QCOMPARE(statement.args, args);
}

void TestRcsimInterpreter::toolPaths_data()
{
    QTest::addColumn<bool>("arc");
    QTest::addColumn<QVector<double>>("via");
    QTest::addColumn<double>("t");
    QTest::addColumn<QVector<double>>("expected");
    QTest::addColumn<double>("length");
    // From (0, 0, 0) to (200, 0, 0).
    QTest::newRow("line middle") << false << QVector<double>() << 0.5
                                 << QVector<double>{100, 0, 0} << 200.0;
    QTest::newRow("half circle through its top")
        << true << QVector<double>{100, 100, 0} << 0.5 << QVector<double>{100, 100, 0}
        << 100 * M_PI;
    QTest::newRow("half circle below")
        << true << QVector<double>{100, 0, -100} << 0.5 << QVector<double>{100, 0, -100}
        << 100 * M_PI;
    QTest::newRow("three points on one line make a line")
        << true << QVector<double>{50, 0, 0} << 0.25 << QVector<double>{50, 0, 0} << 200.0;
}

void TestRcsimInterpreter::toolPaths()
{
    QFETCH(bool, arc);
    QFETCH(QVector<double>, via);
    QFETCH(double, t);
    QFETCH(QVector<double>, expected);
    QFETCH(double, length);
    rcsim::Pose from;
    rcsim::Pose to;
    to.pos = {200, 0, 0};
    const rcsim::ToolPath path = arc ? rcsim::ToolPath::arc(from, {via[0], via[1], via[2]}, to)
                                     : rcsim::ToolPath::line(from, to);
    const rcsim::Pose at = path.at(t);
    QVERIFY2(near({at.pos.x, at.pos.y, at.pos.z}, expected),
             toText({at.pos.x, at.pos.y, at.pos.z}).constData());
    QVERIFY(qAbs(path.length() - length) < 1e-6);
    const rcsim::Pose end = path.at(1);
    QVERIFY(near({end.pos.x, end.pos.y, end.pos.z}, {200, 0, 0}));
}

// Controller lines count from the wrapped module's "MODULE" line: the first line of the
// source is line 2.
void TestRcsimInterpreter::runFollowsEachStatement_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("util");
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QStringList>("prints");

    QTest::newRow("a call goes in and comes back")
        << "PROC main()\n    Print(\"a\");\n    helper;\n    Print(\"b\");\nENDPROC\n"
           "PROC helper()\n    Print(\"h\");\nENDPROC"
        << QString()
        << QStringList{"main.mod:4", "main.mod:8", "main.mod:9", "main.mod:5", "main.mod:6",
                       "main.mod:3"}
        << QStringList{"a", "h", "b"};
    QTest::newRow("a routine of another module")
        << "PROC main()\r\n    helper();\r\nENDPROC"
        << "! tools\r\nLOCAL PROC helper()\r\n    Print(\"in util\", 42);\r\nENDPROC"
        << QStringList{"util.mod:4", "util.mod:5", "main.mod:4", "main.mod:3"}
        << QStringList{"in util 42"};
    QTest::newRow("RETURN leaves the routine at once")
        << "PROC main()\n    helper;\nENDPROC\nPROC helper()\n    RETURN;\n    Print(\"no\");\n"
           "ENDPROC"
        << QString() << QStringList{"main.mod:6", "main.mod:4", "main.mod:3"}
        << QStringList();
    QTest::newRow("Wait waits and goes on")
        << "PROC main()\n    Wait 0.05\n    Wait 0.05;\n    Print(\"after\");\nENDPROC"
        << QString() << QStringList{"main.mod:4", "main.mod:5", "main.mod:6", "main.mod:3"}
        << QStringList{"after"};
    QTest::newRow("comments, blank lines and data are no statements")
        << "VAR num n = 7;\nPROC main()\n\n    ! a comment\n    VAR string s = \"x\";\n"
           "    Print(s, n, TRUE);\nENDPROC"
        << QString() << QStringList{"main.mod:8", "main.mod:7"}
        << QStringList{"x 7 true"};
    QTest::newRow("a motion is a statement")
        << "PROC main()\n    MoveL p1,v4000,fine,tool0;\n    Print(\"there\");\nENDPROC"
        << QString() << QStringList{"main.mod:4", "main.mod:5", "main.mod:3"}
        << QStringList{"there"};
}

void TestRcsimInterpreter::runFollowsEachStatement()
{
    QFETCH(QString, main);
    QFETCH(QString, util);
    QFETCH(QStringList, places);
    QFETCH(QStringList, prints);
    QVERIFY(load(main, util));
    QStringList seenPlaces;
    QStringList seenPrints;
    runToEnd(&seenPlaces, &seenPrints);
    QCOMPARE(seenPlaces, places);
    QCOMPARE(seenPrints, prints);
    // The answer of "get_pointer" is the last place notified.
    const QJsonObject pointer =
        m_station->exec("project.kn_task.get_pointer", {{"task_name", "t1"}});
    QCOMPARE(placeOf(pointer), places.last());
    QCOMPARE(dataOf(pointer).value("adv_pointer"), dataOf(pointer).value("exe_pointer"));
    QCOMPARE(dataOf(pointer).value("exe_pointer").toObject().value("task_name").toString(),
             QString("t1"));
}

void TestRcsimInterpreter::motionEndsAtTheTarget_data()
{
    QTest::addColumn<QString>("statement");
    // Empty where the inverse kinematics finds the joints.
    QTest::addColumn<QVector<double>>("joints");
    // The tool pose at the end: position, quaternion, elbow value.
    QTest::addColumn<QVector<double>>("pose");

    const auto poseOf = [](const QVector<double> &joints, const rcsim::Vec3 &shift = {}) {
        const rcsim::Pose pose = rcsim::Arm::forward(joints);
        return QVector<double>{pose.pos.x + shift.x, pose.pos.y + shift.y, pose.pos.z + shift.z,
                               pose.quat[0], pose.quat[1], pose.quat[2], pose.quat[3], pose.elb};
    };
    const QVector<double> home{10, -20, 30, 40, -50, 60, -70};
    QTest::newRow("MoveAbsJ turns the joints; the tool follows them")
        << "MoveAbsJ home,v4000,fine,tool0" << home << poseOf(home);
    QTest::newRow("MoveAbsJ to an inline target")
        << "MoveAbsJ j:{1,1,1,1,1,1,1}{EJ 0,0,0,0,0,0},v1000,fine,tool0"
        << QVector<double>(7, 1.0) << poseOf(QVector<double>(7, 1.0));
    QTest::newRow("MoveL ends at the point's taught joints")
        << "MoveL p1,v4000,z10,tool0\\WObj:=wobj0" << P1Joints << poseOf(P1Joints);
    QTest::newRow("MoveJ to a point without taught joints ends at a joint solution")
        << "MoveJ p2,v4000,fine,tool0" << QVector<double>() << poseOf(P2Joints);
    QTest::newRow("a point edited after teaching: its pose counts")
        << "MoveJ p4,v4000,fine,tool0" << QVector<double>() << poseOf(P2Joints);
    QTest::newRow("MoveC ends at its target")
        << "MoveC p3,p2,v4000,fine,tool0" << QVector<double>() << poseOf(P2Joints);
    QTest::newRow("Offs shifts the target")
        << "MoveL Offs(p2,10,20,-30),v4000,fine,tool0" << QVector<double>()
        << poseOf(P2Joints, {10, 20, -30});
}

void TestRcsimInterpreter::motionEndsAtTheTarget()
{
    QFETCH(QString, statement);
    QFETCH(QVector<double>, joints);
    QFETCH(QVector<double>, pose);
    QVERIFY(load("PROC main()\n    " + statement + ";\nENDPROC"));
    QStringList places;
    QStringList prints;
    runToEnd(&places, &prints);
    QCOMPARE(places, (QStringList{"main.mod:4", "main.mod:3"}));
    const QVector<double> ended = m_sim->model()->joints();
    if (!joints.isEmpty())
        QVERIFY2(near(ended, joints), toText(ended).constData());
    const QJsonObject pos = dataOf(m_station->exec("motion.move.get_pos"));
    const QVector<double> reached = numbers(pos.value("position").toArray())
                                    + numbers(pos.value("quaternion").toArray())
                                    << pos.value("elb").toDouble();
    QVERIFY2(samePose(reached, pose), toText(reached).constData());
    // The station saw the arm on its way and at the end.
    const QStringList monitors = takeAll("motion.move.monitor", [](const QJsonObject &m) {
        return QString::fromUtf8(toText(numbers(dataOf(m).value("joint").toArray())));
    });
    QVERIFY(!monitors.isEmpty());
    QCOMPARE(monitors.last(), QString::fromUtf8(toText(ended)));
}

// At every monitor tick of a MoveL the tool stands on the line from where it started to the
// target, within the inverse kinematics' tolerance, and further along it than before.
void TestRcsimInterpreter::moveLKeepsTheToolOnItsLine_data()
{
    QTest::addColumn<QVector<double>>("start");
    QTest::addColumn<QString>("target");
    // The target is the flange position of these joints, shifted.
    QTest::addColumn<QVector<double>>("targetJoints");
    QTest::addColumn<QVector<double>>("shift");
    // Whether the motion ends in targetJoints, the joints the point was taught in.
    QTest::addColumn<bool>("taught");

    const QVector<double> none{0, 0, 0};
    QTest::newRow("to a taught point") << Ready << "p1" << P1Joints << none << true;
    QTest::newRow("to a point without record") << Ready << "p2" << P2Joints << none << false;
    QTest::newRow("from a taught point to a shifted one")
        << P1Joints << "Offs(p1,-150,200,100)" << P1Joints << QVector<double>{-150, 200, 100}
        << false;
}

void TestRcsimInterpreter::moveLKeepsTheToolOnItsLine()
{
    QFETCH(QVector<double>, start);
    QFETCH(QString, target);
    QFETCH(QVector<double>, targetJoints);
    QFETCH(QVector<double>, shift);
    QFETCH(bool, taught);
    // 400 mm/s: a tick of 50 ms moves the tool some 20 mm.
    QVERIFY(load("PROC main()\n    MoveL " + target
                 + ",v:{100,400,200,0,0},fine,tool0;\nENDPROC"));
    m_sim->model()->setJoints(start);
    const rcsim::Vec3 from = rcsim::Arm::forward(start).pos;
    const rcsim::Vec3 to = rcsim::Arm::forward(targetJoints).pos
                           + rcsim::Vec3{shift[0], shift[1], shift[2]};
    const double length = (to - from).length();
    QStringList places;
    QStringList prints;
    runToEnd(&places, &prints);
    QCOMPARE(places, (QStringList{"main.mod:4", "main.mod:3"}));
    const QStringList ticks = takeAll("motion.move.monitor", [](const QJsonObject &m) {
        return QString::fromUtf8(toText(numbers(dataOf(m).value("position").toArray())));
    });
    // Not one jump: a tick gains at most 50 ms of the motion's time, and the motion takes at
    // least its length at 400 mm/s; the last tick at the target.
    const int least = int(std::ceil(length / (400 * 0.05)));
    QVERIFY2(ticks.size() >= least, qPrintable(QStringLiteral("%1 ticks for %2 mm")
                                                   .arg(ticks.size())
                                                   .arg(length)));
    double along = -1;
    for (const QString &tick : ticks) {
        const QStringList parts = tick.split(',');
        const rcsim::Vec3 at{parts.at(0).toDouble(), parts.at(1).toDouble(),
                             parts.at(2).toDouble()};
        const double t = (at - from).dot(to - from) / (length * length);
        const double off = (at - (from + (to - from) * t)).length();
        // Along the line, as across it, the tool may miss by the tolerance.
        const double slack = rcsim::Arm::PositionTolerance / length;
        QVERIFY2(off <= rcsim::Arm::PositionTolerance && t >= along - slack && t <= 1 + slack,
                 qPrintable(QStringLiteral("%1 mm off the line at %2").arg(off).arg(t)));
        along = t;
    }
    QVERIFY(std::abs(along - 1) <= rcsim::Arm::PositionTolerance / length);
    if (taught) {
        QVERIFY2(near(m_sim->model()->joints(), targetJoints),
                 toText(m_sim->model()->joints()).constData());
    }
}

// A path motion is solved along its whole path before it starts. Where the joints would
// jump (the path crosses a singular posture) or leave their travel, it is refused at its
// start and the arm stands where it stood; otherwise no joint turns faster than MoveJ's
// joint speed between two monitor ticks (180 degrees a second at 100 %: 9 degrees a tick,
// 10 % more for the tick's timing), however fast the tool goes.
void TestRcsimInterpreter::pathMotionNeverJumpsAJoint_data()
{
    QTest::addColumn<QVector<double>>("start");
    QTest::addColumn<QString>("target");
    // The start of the alarm; empty where the motion runs.
    QTest::addColumn<QString>("refusal");
    // Where a motion that runs ends; empty where the inverse kinematics decides.
    QTest::addColumn<QVector<double>>("end");

    const QString singular("Cannot reach %1: the path crosses a singular posture or changes "
                           "the arm's configuration at ");
    QTest::newRow("through the shoulder's singular posture")
        << OverShoulder << "over" << singular.arg("over") << QVector<double>();
    QTest::newRow("beside the shoulder's singular posture")
        << OverShoulder << "beside" << QString() << QVector<double>();
    QTest::newRow("near it, between two taught postures")
        << NearStart << "p5" << QString() << P5Joints;
    QTest::newRow("between two taught postures, beyond a joint's travel")
        << WristStart << "p6" << "Cannot reach p6: J7 351 is outside its travel -175 to 175"
        << QVector<double>();
    QTest::newRow("sideways from a posture jogged at joints 2 and 4")
        << Jogged << "Offs(jogged,0,300,0)" << singular.arg("Offs(jogged,0,300,0)")
        << QVector<double>();
    QTest::newRow("from the arm standing straight up")
        << QVector<double>(7, 0.0) << "p2" << singular.arg("p2") << QVector<double>();
}

void TestRcsimInterpreter::pathMotionNeverJumpsAJoint()
{
    QFETCH(QVector<double>, start);
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    QFETCH(QVector<double>, end);
    QVERIFY(load("PROC main()\n    MoveL " + target
                 + ",v:{100,400,200,0,0},fine,tool0;\n    Print(\"after\");\nENDPROC"));
    m_sim->model()->setJoints(start);
    QStringList places;
    QStringList prints;
    runToEnd(&places, &prints);
    QVector<QVector<double>> ticks{start};
    for (const QString &tick : takeAll("motion.move.monitor", [](const QJsonObject &m) {
             return QString::fromUtf8(toText(numbers(dataOf(m).value("joint").toArray())));
         })) {
        QVector<double> joints;
        for (const QString &part : tick.split(','))
            joints.append(part.toDouble());
        ticks.append(joints);
    }
    const QStringList alarms = takeAlarms();
    if (!refusal.isEmpty()) {
        QCOMPARE(alarms.size(), 1);
        QVERIFY2(alarms.at(0).startsWith("main.mod:3 " + refusal), qPrintable(alarms.at(0)));
        QCOMPARE(prints, QStringList());
        for (const QVector<double> &tick : ticks)
            QVERIFY2(near(tick, start), toText(tick).constData());
        return;
    }
    QVERIFY2(alarms.isEmpty(), qPrintable(alarms.join('\n')));
    QCOMPARE(prints, QStringList{"after"});
    for (int i = 1; i < ticks.size(); ++i) {
        for (int joint = 0; joint < rcsim::Arm::Joints; ++joint) {
            const double turn = std::abs(ticks.at(i).at(joint) - ticks.at(i - 1).at(joint));
            QVERIFY2(turn <= 9 * 1.1, qPrintable(QStringLiteral("J%1 turned %2 at tick %3")
                                                     .arg(joint + 1)
                                                     .arg(turn)
                                                     .arg(i)));
        }
    }
    const QVector<double> ended = m_sim->model()->joints();
    if (!end.isEmpty())
        QVERIFY2(near(ended, end), toText(ended).constData());
}

// MoveAbsJ turns the joints to a target within every joint's travel (the angles as written,
// not wrapped) and, while they are on, its soft limits (an axis whose soft bounds are equal
// is not limited); any other target is refused at the start, as a path motion's joints are,
// and the arm stands where it stood. The soft limits, where on, are the travel but J1's
// -170 to 30 and J3's 20 to 20.
void TestRcsimInterpreter::moveAbsJKeepsTheTravelAndSoftLimits_data()
{
    QTest::addColumn<QVector<double>>("target");
    QTest::addColumn<bool>("soft");
    // Why the motion is refused; empty where it runs.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("inside") << QVector<double>{10, -20, 30, 40, -50, 60, -70} << false
                            << QString();
    QTest::newRow("at + the travel") << QVector<double>{170, 120, 170, 120, 170, 120, 175}
                                     << false << QString();
    QTest::newRow("at - the travel")
        << QVector<double>{-170, -120, -170, -120, -170, -120, -175} << false << QString();
    QTest::newRow("beyond + the travel") << QVector<double>{0, 0, 0, 150, 0, 0, 0} << false
                                         << "J4 150 is outside its travel -120 to 120";
    QTest::newRow("just beyond - the travel")
        << QVector<double>{0, 0, 0, 0, 0, 0, -175.5} << false
        << "J7 -175.5 is outside its travel -175 to 175";
    QTest::newRow("a turn beyond the travel, not read as -170")
        << QVector<double>{190, 0, 0, 0, 0, 0, 0} << false
        << "J1 190 is outside its travel -170 to 170";
    QTest::newRow("beyond the travel within the soft limits")
        << QVector<double>{0, 121, 0, 0, 0, 0, 0} << true
        << "J2 121 is outside its travel -120 to 120";
    QTest::newRow("at an enabled soft limit") << QVector<double>{30, 0, 0, 0, 0, 0, 0} << true
                                              << QString();
    QTest::newRow("beyond an enabled soft limit")
        << QVector<double>{40, 0, 0, 0, 0, 0, 0} << true
        << "J1 40 is outside the soft limits -170 to 30";
    QTest::newRow("beyond soft limits that are off")
        << QVector<double>{40, 0, 0, 0, 0, 0, 0} << false << QString();
    QTest::newRow("equal soft bounds do not limit")
        << QVector<double>{0, 0, 100, 0, 0, 0, 0} << true << QString();
}

void TestRcsimInterpreter::moveAbsJKeepsTheTravelAndSoftLimits()
{
    QFETCH(QVector<double>, target);
    QFETCH(bool, soft);
    QFETCH(QString, refusal);
    QStringList values;
    for (double value : target)
        values.append(QString::number(value));
    const QString jointtarget = "j:{" + values.join(',') + "}{EJ 0,0,0,0,0,0}";
    QVERIFY(load("PROC main()\n    MoveAbsJ " + jointtarget
                 + ",v4000,fine,tool0;\n    Print(\"after\");\nENDPROC"));
    m_sim->model()->seed("safety.soft_limit.get_params",
                         {{"enable", soft},
                          {"upper", QJsonArray{30, 120, 20, 120, 170, 120, 175}},
                          {"lower", QJsonArray{-170, -120, 20, -120, -170, -120, -175}}});
    QStringList places;
    QStringList prints;
    runToEnd(&places, &prints);
    const QStringList monitors = takeAll("motion.move.monitor", [](const QJsonObject &m) {
        return QString::fromUtf8(toText(numbers(dataOf(m).value("joint").toArray())));
    });
    const QStringList alarms = takeAlarms();
    if (!refusal.isEmpty()) {
        QCOMPARE(alarms,
                 QStringList{"main.mod:3 Cannot reach " + jointtarget + ": " + refusal});
        QCOMPARE(prints, QStringList());
        // The arm never moved.
        for (const QString &monitor : monitors)
            QCOMPARE(monitor, QString::fromUtf8(toText(Ready)));
        QCOMPARE(m_sim->model()->joints(), Ready);
        return;
    }
    QVERIFY2(alarms.isEmpty(), qPrintable(alarms.join('\n')));
    QCOMPARE(prints, QStringList{"after"});
    QVERIFY2(near(m_sim->model()->joints(), target),
             toText(m_sim->model()->joints()).constData());
}

// A slow MoveAbsJ (10 % of the joint speed at override 0.5: 20 degrees take some two
// seconds) is stopped on its way: the arm stays where it is, the pointer on the motion; the
// next run, at override 1, finishes it within a second.
void TestRcsimInterpreter::stopHoldsTheArmAndRunGoesOn()
{
    QVERIFY(load("PROC main()\n    MoveAbsJ turned,v100,fine,tool0;\n    Print(\"done\");\n"
                 "ENDPROC"));
    setRunParams(false, 0.5);
    QCOMPARE(errorOf(m_station->exec("project.kn_task.run", {{"tasks", QJsonArray{"t1"}}})), 0);
    const QJsonObject moving = m_station->take([](const QJsonObject &m) {
        return StationClient::isNotification("motion.move.monitor")(m)
               && dataOf(m).value("joint").toArray().at(6).toDouble() < 0;
    });
    QVERIFY(!moving.isEmpty());
    QCOMPARE(errorOf(m_station->exec("project.kn_task.stop", {{"tasks", QJsonArray{"t1"}}})), 0);
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
    const QVector<double> held = m_sim->model()->joints();
    QVERIFY(held.at(6) < 0 && held.at(6) > -20);
    QVERIFY(m_station->roundTrip());
    QCOMPARE(m_sim->model()->joints(), held);
    QCOMPARE(placeOf(m_station->exec("project.kn_task.get_pointer", {{"task_name", "t1"}})),
             QString("main.mod:3"));
    takeAll("project.kn_task.running_tasks", [](const QJsonObject &) { return QString(); });
    takeAll("project.kn_program.pointer", placeOf);

    setRunParams(false, 1.0);
    QStringList places;
    QStringList prints;
    runToEnd(&places, &prints);
    QCOMPARE(places, (QStringList{"main.mod:4", "main.mod:5", "main.mod:3"}));
    QCOMPARE(prints, QStringList{"done"});
    QCOMPARE(m_sim->model()->joints(), (QVector<double>{0, 0, 0, 0, 0, 0, -20}));
}

// A speed near 0 gives a motion a time beyond any timer: the arm creeps, it does not jump.
void TestRcsimInterpreter::motionAtASpeedNearZeroCreeps()
{
    QVERIFY(load("PROC main()\n    MoveAbsJ turned,v:{1e-300,1e-300,200,0,0},fine,tool0;\n"
                 "ENDPROC"));
    QCOMPARE(errorOf(m_station->exec("project.kn_task.run", {{"tasks", QJsonArray{"t1"}}})), 0);
    QVERIFY(!m_station->takeNotification("motion.move.monitor").isEmpty());
    QVERIFY(m_station->roundTrip());
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("program_running"));
    // Joint 4 has 70 degrees to go.
    QVERIFY2(m_sim->model()->joints().at(3) > 69.9, toText(m_sim->model()->joints()).constData());
    QCOMPARE(errorOf(m_station->exec("project.kn_task.stop", {{"tasks", QJsonArray{"t1"}}})), 0);
}

// Where the time of a path overflows, its middle comes at the middle of that time, not on
// its first stretch with a jump to the end.
void TestRcsimInterpreter::pathAtASpeedBeyondAnyTimeCreepsEvenly()
{
    const rcsim::ToolPath path = rcsim::ToolPath::line(rcsim::Arm::forward(Ready),
                                                       rcsim::Arm::forward(P2Joints));
    rcsim::JointPath joints = rcsim::JointPath::solve(path, Ready);
    QCOMPARE(int(joints.fault()), int(rcsim::JointPath::Fault::None));
    const double least = std::numeric_limits<double>::denorm_min();
    QVERIFY(joints.time(path.length(), least, least) > 0);
    QVector<double> seed;
    const double half = joints.fractionAt(joints.duration() / 2, &seed);
    QVERIFY2(std::abs(half - 0.5) < 0.01, qPrintable(QString::number(half)));
}

void TestRcsimInterpreter::stepsMoveOneStatement()
{
    QVERIFY(load("PROC main()\n    Print(\"a\");\n    helper;\n    MoveAbsJ home,v4000,fine,"
                 "tool0;\nENDPROC\nPROC helper()\n    Print(\"h\");\nENDPROC"));
    const QJsonObject tasks{{"tasks", QJsonArray{"t1"}}};
    // Each step: the request, the place the pointer ends on, the line printed if any.
    const struct
    {
        const char *cmd;
        const char *place;
        const char *print;
    } steps[] = {
        {"project.kn_task.forward", "main.mod:4", "a"},
        {"project.kn_task.forward", "main.mod:8", nullptr}, // into helper
        {"project.kn_task.back", "main.mod:4", nullptr},    // back onto the call
        {"project.kn_task.forward", "main.mod:8", nullptr},
        {"project.kn_task.forward", "main.mod:9", "h"},
        {"project.kn_task.forward", "main.mod:5", nullptr}, // out of helper
        {"project.kn_task.back", "main.mod:4", nullptr},
        {"project.kn_task.forward", "main.mod:8", nullptr},
        {"project.kn_task.forward", "main.mod:9", "h"},
        {"project.kn_task.forward", "main.mod:5", nullptr},
        {"project.kn_task.forward", "main.mod:6", nullptr}, // the motion
        {"project.kn_task.forward", "main.mod:3", nullptr}, // the end of main
        {"project.kn_task.back", "main.mod:3", nullptr},    // nothing before the first
    };
    for (const auto &step : steps) {
        const QString what = QStringLiteral("%1 to %2").arg(step.cmd, step.place);
        QVERIFY2(errorOf(m_station->exec(step.cmd, tasks)) == 0, qPrintable(what));
        if (QString(step.cmd).endsWith("forward")) {
            // A step runs until its statement is done, then the robot is idle again.
            QVERIFY(!m_station->takeNotification("project.kn_task.running_tasks").isEmpty());
            QVERIFY(!m_station->takeNotification("project.kn_task.running_tasks").isEmpty());
        }
        QVERIFY(m_station->roundTrip());
        const QStringList places = takeAll("project.kn_program.pointer", placeOf);
        QVERIFY2(!places.isEmpty() && places.last() == step.place,
                 qPrintable(what + ": " + places.join(' ')));
        const QStringList prints = takeAll("project.kn_program.print", [](const QJsonObject &m) {
            return dataOf(m).value("info").toString();
        });
        QCOMPARE(prints, step.print ? QStringList{step.print} : QStringList());
        QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
    }
    QCOMPARE(m_sim->model()->joints(), (QVector<double>{10, -20, 30, 40, -50, 60, -70}));
}

void TestRcsimInterpreter::pointerMovesOnThePushedText_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("place");

    // main: header 2, statements 4 and 5, end 6; helper: header 7, statement 8, end 9.
    QTest::newRow("to main") << "project.kn_task.pp_to_main"
                             << QJsonObject{{"tasks", QJsonArray{"t1"}}} << 0 << "main.mod:4";
    QTest::newRow("to a routine: its header goes to its first statement")
        << "project.kn_task.pp_to_line"
        << QJsonObject{{"task_name", "t1"}, {"file_name", "main.mod"}, {"line", 7}} << 0
        << "main.mod:8";
    QTest::newRow("to the cursor on a statement")
        << "project.kn_task.pp_to_line"
        << QJsonObject{{"task_name", "t1"}, {"file_name", "main.mod"}, {"line", 5}} << 0
        << "main.mod:5";
    QTest::newRow("to the cursor on a blank line: the next statement")
        << "project.kn_task.pp_to_line"
        << QJsonObject{{"task_name", "t1"}, {"file_name", "main.mod"}, {"line", 3}} << 0
        << "main.mod:4";
    QTest::newRow("to the cursor on a routine's end")
        << "project.kn_task.pp_to_line"
        << QJsonObject{{"task_name", "t1"}, {"file_name", "main.mod"}, {"line", 9}} << 0
        << "main.mod:9";
    QTest::newRow("outside every routine") << "project.kn_task.pp_to_line"
                                           << QJsonObject{{"task_name", "t1"},
                                                          {"file_name", "main.mod"},
                                                          {"line", 1}}
                                           << 20000 << "main.mod:4";
    QTest::newRow("a module the task has not")
        << "project.kn_task.pp_to_line"
        << QJsonObject{{"task_name", "t1"}, {"file_name", "other.mod"}, {"line", 2}} << 20000
        << "main.mod:4";
}

void TestRcsimInterpreter::pointerMovesOnThePushedText()
{
    QFETCH(QString, cmd);
    QFETCH(QJsonObject, data);
    QFETCH(int, error);
    QFETCH(QString, place);
    QVERIFY(load("PROC main()\n\n    Print(\"a\");\n    helper;\nENDPROC\nPROC helper()\n"
                 "    Print(\"h\");\nENDPROC"));
    // Somewhere else first, so that a move shows.
    QCOMPARE(errorOf(m_station->exec("project.kn_task.forward", {{"tasks", QJsonArray{"t1"}}})),
             0);
    QVERIFY(!m_station->takeNotification("project.kn_task.running_tasks").isEmpty());
    QVERIFY(!m_station->takeNotification("project.kn_task.running_tasks").isEmpty());
    QCOMPARE(errorOf(m_station->exec(cmd, data)), error);
    QVERIFY(m_station->roundTrip());
    const QString expected = error == 0 ? place : QString("main.mod:5");
    QCOMPARE(placeOf(m_station->exec("project.kn_task.get_pointer", {{"task_name", "t1"}})),
             expected);
    // The run goes on from there.
    if (error == 0 && place == "main.mod:8") {
        takeAll("project.kn_program.print", [](const QJsonObject &) { return QString(); });
        QStringList places;
        QStringList prints;
        runToEnd(&places, &prints);
        QCOMPARE(prints, QStringList{"h"});
        QCOMPARE(places.last(), QString("main.mod:4"));
    }
}

// The check finds beforehand, with the same alarm, every fault but those of the arm's reach.
void TestRcsimInterpreter::runTimeErrorStopsWithAnAlarm_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("checked");

    QTest::newRow("unknown instruction")
        << "SetDO do1,true" << "Unknown instruction: SetDO" << true;
    QTest::newRow("WaitTime is an unknown instruction")
        << "WaitTime 0.05" << "Unknown instruction: WaitTime 0.05" << true;
    QTest::newRow("unknown routine") << "nowhere" << "Unknown routine: nowhere" << true;
    QTest::newRow("out of the arm's reach")
        << "MoveL far,v1000,fine,tool0" << "Cannot reach far: farther than 1009.3995 mm"
        << false;
    QTest::newRow("no joint solution")
        << "MoveL inward,v1000,fine,tool0"
        << "Cannot reach inward: no joint solution within tolerance" << false;
    QTest::newRow("outside the travel")
        << "MoveAbsJ bent,v1000,fine,tool0"
        << "Cannot reach bent: J4 150 is outside its travel -120 to 120" << false;
    QTest::newRow("a point that does not exist")
        << "MoveJ nopoint,v1000,fine,tool0" << "Unknown robtarget: nopoint" << true;
    QTest::newRow("a jointtarget that does not exist")
        << "MoveAbsJ p1,v1000,fine,tool0" << "Unknown jointtarget: p1" << true;
    QTest::newRow("an unknown auxiliary point")
        << "MoveC nopoint,p2,v1000,fine,tool0" << "Unknown robtarget: nopoint" << true;
    QTest::newRow("an unknown speed") << "MoveJ p1,v7,fine,tool0" << "Unknown speed: v7" << true;
    QTest::newRow("too few arguments")
        << "MoveL p1,v1000" << "Wrong number of arguments: MoveL p1,v1000" << true;
    QTest::newRow("Wait without a time") << "Wait" << "Wait needs a time in seconds" << true;
    QTest::newRow("Wait of unknown data") << "Wait pause" << "Wait needs a time in seconds"
                                          << true;
    QTest::newRow("Wait without end") << "Wait inf" << "Wait needs a time in seconds" << true;
    // Numbers beyond a double's range read as infinite: the arm would be sent to no place.
    QTest::newRow("a joint beyond any number")
        << "MoveAbsJ j:{1e999,0,0,0,0,0,0}{EJ 0,0,0,0,0,0},v1000,fine,tool0"
        << "Not a jointtarget: j:{1e999" << true;
    QTest::newRow("a position beyond any number")
        << "MoveL p:{{-1e999,0,500},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0},v1000,"
           "fine,tool0"
        << "Not a robtarget: p:{{-1e999" << true;
    QTest::newRow("an orientation beyond any number")
        << "MoveJ p:{{400,0,500},{1e999,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0},v1000,"
           "fine,tool0"
        << "Not a robtarget: p:{{400,0,500},{1e999" << true;
    QTest::newRow("a speed beyond any number")
        << "MoveAbsJ home,v:{1e999,100,200,0,0},fine,tool0" << "Not a speed: v:{1e999" << true;
    // A literal is read whole, field by field, or refused: no field is skipped or guessed.
    const QString ej = "{EJ 0,0,0,0,0,0}";
    const QString cfg = "{cfg 0,0,0,0,0,0,0,0}" + ej;
    QTest::newRow("a word among the joints")
        << "MoveAbsJ j:{10,20,inf,40,50,60,70}" + ej + ",v1000,fine,tool0"
        << "Not a jointtarget: j:{10,20,inf," << true;
    QTest::newRow("a joint that is not a number")
        << "MoveAbsJ j:{nan,0,0,0,0,0,0}" + ej + ",v1000,fine,tool0"
        << "Not a jointtarget: j:{nan," << true;
    QTest::newRow("a signed not-a-number")
        << "MoveAbsJ j:{0,0,0,0,0,0,+nan}" + ej + ",v1000,fine,tool0"
        << "Not a jointtarget: j:{0,0,0,0,0,0,+nan}" << true;
    QTest::newRow("a hex float") << "MoveAbsJ j:{0x1p3,0,0,0,0,0,0}" + ej + ",v1000,fine,tool0"
                                 << "Not a jointtarget: j:{0x1p3," << true;
    QTest::newRow("a decimal comma makes eight joints")
        << "MoveAbsJ j:{10,20,30,40,50,60,1,5}" + ej + ",v1000,fine,tool0"
        << "Not a jointtarget: j:{10,20,30,40,50,60,1,5}" << true;
    QTest::newRow("six joints") << "MoveAbsJ j:{10,20,30,40,50,60}" + ej + ",v1000,fine,tool0"
                                << "Not a jointtarget: j:{10,20,30,40,50,60}" << true;
    QTest::newRow("a declared jointtarget with a word")
        << "MoveJ worded,v1000,fine,tool0" << "Not a jointtarget: worded" << true;
    QTest::newRow("a position that is not a number")
        << "MoveL p:{{400,nan,500},{0.5,0.5,0.5,0.5},0}" + cfg + ",v1000,fine,tool0"
        << "Not a robtarget: p:{{400,nan,500}" << true;
    QTest::newRow("a quaternion that is not a number")
        << "MoveJ p:{{400,0,500},{nan,0,1,0},0}" + cfg + ",v1000,fine,tool0"
        << "Not a robtarget: p:{{400,0,500},{nan," << true;
    QTest::newRow("an auxiliary point of three quaternion numbers")
        << "MoveC p:{{400,0,500},{0,1,0},0}" + cfg + ",p2,v1000,fine,tool0"
        << "Not a robtarget: p:{{400,0,500},{0,1,0}" << true;
    QTest::newRow("a speed that is not a number")
        << "MoveAbsJ home,v:{100,nan,200,0,0},fine,tool0" << "Not a speed: v:{100,nan," << true;
    QTest::newRow("a speed of four numbers")
        << "MoveAbsJ home,v:{100,1000,200,0},fine,tool0" << "Not a speed: v:{100,1000,200,0}"
        << true;
    QTest::newRow("a declared speed of six numbers")
        << "MoveAbsJ home,vlong,fine,tool0" << "Not a speed: vlong" << true;
    QTest::newRow("Offs by an endless number")
        << "MoveL Offs(p1,inf,0,0),v1000,fine,tool0"
        << "Offs needs a point and three numbers: Offs(p1,inf,0,0)" << true;
    QTest::newRow("Offs by not a number")
        << "MoveL Offs(p1,0,nan,0),v1000,fine,tool0"
        << "Offs needs a point and three numbers: Offs(p1,0,nan,0)" << true;
    QTest::newRow("Print of unknown data") << "Print(nothing)" << "Unknown data: nothing" << true;
}

void TestRcsimInterpreter::runTimeErrorStopsWithAnAlarm()
{
    QFETCH(QString, statement);
    QFETCH(QString, content);
    QFETCH(bool, checked);
    QVERIFY(load("PROC main()\n    Print(\"before\");\n    " + statement
                 + ";\n    Print(\"after\");\nENDPROC"));
    m_sim->model()->seed("safety.soft_limit.get_params",
                         {{"enable", true},
                          {"upper", QJsonArray{170, 120, 170, 120, 170, 120, 175}},
                          {"lower", QJsonArray{-170, -120, -170, -120, -170, -120, -175}}});
    const int logged = m_sim->alarmHistory()->entries().size();

    // The check runs nothing, moves nothing and logs nothing.
    QCOMPARE(errorOf(m_station->exec("project.kn_task.check")), checked ? 20000 : 0);
    QCOMPARE(untaken({"system.state.change", "project.kn_task.running_tasks",
                      "project.kn_program.pointer", "project.kn_program.print",
                      "system.alarm.report", "motion.move.monitor"}),
             0);
    const auto text = [](const QJsonObject &message) {
        return QString::fromUtf8(QJsonDocument(dataOf(message)).toJson(QJsonDocument::Compact));
    };
    const QStringList found = takeAll("project.kn_program.alarm", text);
    QCOMPARE(found.size(), checked ? 1 : 0);
    QCOMPARE(m_sim->alarmHistory()->entries().size(), logged);
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));

    QStringList places;
    QStringList prints;
    runToEnd(&places, &prints);
    QCOMPARE(prints, QStringList{"before"});
    // The arm stands where it stood.
    QCOMPARE(m_sim->model()->joints(), Ready);
    // The pointer stays on the failed statement.
    QCOMPARE(places, QStringList{"main.mod:4"});
    const QJsonObject alarm = m_station->takeNotification("project.kn_program.alarm");
    const QJsonArray entries = dataOf(alarm).value("kn_alarm").toArray();
    QCOMPARE(entries.size(), 1);
    const QJsonObject where = entries.at(0).toObject().value("Program error").toObject();
    QCOMPARE(where.value("task_name").toString(), QString("t1"));
    QCOMPARE(where.value("file_name").toString(), QString("main.mod"));
    QCOMPARE(where.value("line").toString(), QString("4"));
    QVERIFY2(where.value("content").toString().startsWith(content),
             qPrintable(where.value("content").toString()));
    // The check told the same, word for word.
    if (checked)
        QCOMPARE(text(alarm), found.at(0));
    // The controller's alarm log and its report.
    QCOMPARE(m_sim->alarmHistory()->entries().size(), logged + 1);
    const QJsonObject logEntry = m_sim->alarmHistory()->entries().last();
    QVERIFY2(logEntry.value("content").toString().startsWith("t1 main.mod line 4: " + content),
             qPrintable(logEntry.value("content").toString()));
    QCOMPARE(dataOf(m_station->takeNotification("system.alarm.report")).value("level").toString(),
             QString("error"));
}

// The station's own build of a fixture project (its builder's test compares it byte for
// byte): CRLF lines, a comment in UTF-8, MoveJ to a jointtarget, Wait. Its second task's
// folder is left out: the task that was pushed is checked sound and runs.
void TestRcsimInterpreter::theStationsBuildRuns()
{
    QVERIFY(m_sim->setFolder(m_dir.filePath("controller")));
    const QString build = m_sim->controllerFolder() + "/fixture/_build";
    QDir(m_sim->controllerFolder() + "/fixture").removeRecursively();
    QVERIFY(QDir().mkpath(build + "/t1"));
    const QDir source(QStringLiteral(STATION_BUILD));
    for (const char *name : {"demo.prj", "point_list.sys", "predefine.sys", "tools.sys",
                                "wobjs.sys", "t1/.knprog", "t1/main.mod", "t1/util.mod"})
        QVERIFY2(QFile::copy(source.filePath(name), build + "/" + name), name);
    QCOMPARE(errorOf(m_station->exec("project.reload", {{"prj_path", "fixture/_build/demo.prj"},
                                                        {"tasks", QJsonArray{"t1"}}})),
             0);
    QCOMPARE(m_sim->interpreter()->motionTask(), QString("t1"));
    QCOMPARE(errorOf(m_station->exec("project.kn_task.check")), 0);
    m_sim->setState({{"power", "on"}});
    setRunParams(false, 1.0);
    // The arm stands at home, so that the slow MoveJ (v100) takes one tick.
    const QVector<double> home{0, -30, 0, 90, 0, 60, 0};
    m_sim->model()->setJoints(home);
    QVERIFY(m_station->roundTrip());
    // (Opening the disk reloaded the project a test before left there: only the last counts.)
    QCOMPARE(takeAll("project.kn_program.pointer", placeOf).last(), QString("main.mod:3"));
    QStringList places;
    QStringList prints;
    runToEnd(&places, &prints);
    QCOMPARE(places, (QStringList{"main.mod:4", "util.mod:4", "util.mod:5", "main.mod:5",
                                  "main.mod:3"}));
    QCOMPARE(m_sim->model()->joints(), home);
}

// Every routine is checked, called or not, and every task needs its main.
void TestRcsimInterpreter::checkReportsEveryFault_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("util");
    QTest::addColumn<QStringList>("alarms");

    QTest::newRow("a sound program")
        << "PROC main()\n    helper;\n    MoveAbsJ home,v1000,fine,tool0;\n"
           "    MoveJ home,v1000,fine,tool0;\n    MoveC p1,p2,v100,z10,tool0\\WObj:=wobj0;\n"
           "    MoveL Offs(p2,0,0,10),v:{10,100,200,0,0},fine,tool0;\n    EXIT;\nENDPROC"
        << "PROC helper()\n    VAR num t = 0.1;\n    Wait t;\n    Print(\"t\", t);\n"
           "    RETURN;\nENDPROC"
        << QStringList();
    QTest::newRow("every fault, in every module")
        << "PROC start()\n    nowhere;\n    Print(\"a\", x);\nENDPROC"
        << "PROC helper()\n    WaitTime 1;\n    Wait;\n    MoveL Offs(p1,1,2),v100,fine,tool0;\n"
           "ENDPROC"
        << QStringList{":0 Routine main not found", "main.mod:3 Unknown routine: nowhere",
                       "main.mod:4 Unknown data: x",
                       "util.mod:3 Unknown instruction: WaitTime 1",
                       "util.mod:4 Wait needs a time in seconds: Wait",
                       "util.mod:5 Offs needs a point and three numbers: Offs(p1,1,2)"};
}

void TestRcsimInterpreter::checkReportsEveryFault()
{
    QFETCH(QString, main);
    QFETCH(QString, util);
    QFETCH(QStringList, alarms);
    QVERIFY(load(main, util));
    QCOMPARE(errorOf(m_station->exec("project.kn_task.check")), alarms.isEmpty() ? 0 : 20000);
    QVERIFY(m_station->roundTrip());
    QCOMPARE(takeAlarms(), alarms);
}

void TestRcsimInterpreter::runWithoutMainIsRefused_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::newRow("run") << "project.kn_task.run";
    QTest::newRow("step forward") << "project.kn_task.forward";
}

void TestRcsimInterpreter::runWithoutMainIsRefused()
{
    QFETCH(QString, cmd);
    QVERIFY(load("PROC start()\n    Print(\"a\");\nENDPROC"));
    QCOMPARE(errorOf(m_station->exec(cmd, {{"tasks", QJsonArray{"t1"}}})), 20000);
    QCOMPARE(takeAlarms(), QStringList{":0 Routine main not found"});
    QCOMPARE(untaken({"project.kn_task.running_tasks", "project.kn_program.print",
                      "system.state.change"}),
             0);
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
}

// A routine that calls itself ends the run once the calls stand kMaxCallDepth deep.
void TestRcsimInterpreter::callsTooDeepEndTheRun()
{
    QVERIFY(load("PROC main()\n    again;\nENDPROC\nPROC again()\n    Print(\"in\");\n"
                 "    again;\nENDPROC"));
    QStringList places;
    QStringList prints;
    runToEnd(&places, &prints);
    QCOMPARE(prints.size(), Interpreter::kMaxCallDepth - 1);
    QCOMPARE(places.last(), QString("main.mod:7"));
    QCOMPARE(takeAlarms(),
             QStringList{QStringLiteral("main.mod:7 Calls nested deeper than %1 routines: again")
                             .arg(Interpreter::kMaxCallDepth)});
}

void TestRcsimInterpreter::cycleModeStartsMainAgain()
{
    QVERIFY(load("PROC main()\n    Print(\"again\");\nENDPROC"));
    setRunParams(true, 1.0);
    QCOMPARE(errorOf(m_station->exec("project.kn_task.run", {{"tasks", QJsonArray{"t1"}}})), 0);
    for (int round = 0; round < 3; ++round)
        QCOMPARE(dataOf(m_station->takeNotification("project.kn_program.print")).value("info"),
                 QJsonValue("again"));
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("program_running"));
    // Run while running is refused; stop ends the cycle.
    QCOMPARE(errorOf(m_station->exec("project.kn_task.run", {{"tasks", QJsonArray{"t1"}}})),
             10004);
    QCOMPARE(errorOf(m_station->exec("project.kn_task.stop", {{"tasks", QJsonArray{"t1"}}})), 0);
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
    QVERIFY(!m_sim->interpreter()->isRunning());
    QCOMPARE(dataOf(m_station->takeNotification("project.kn_task.running_tasks")),
             (QJsonObject{{"task_name", QJsonArray{"t1"}}}));
    QCOMPARE(dataOf(m_station->takeNotification("project.kn_task.running_tasks")),
             (QJsonObject{{"task_name", QJsonArray()}}));
}

void TestRcsimInterpreter::motorOffEndsTheRun()
{
    QVERIFY(load("PROC main()\n    MoveAbsJ home,v100,fine,tool0;\nENDPROC"));
    QCOMPARE(errorOf(m_station->exec("project.kn_task.run", {{"tasks", QJsonArray{"t1"}}})), 0);
    QVERIFY(!m_station->takeNotification("motion.move.monitor").isEmpty());
    QCOMPARE(errorOf(m_station->exec("system.state.switch_motor_off")), 0);
    QVERIFY(!m_sim->interpreter()->isRunning());
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
    const QVector<double> held = m_sim->model()->joints();
    QVERIFY(m_station->roundTrip());
    QCOMPARE(m_sim->model()->joints(), held);
}

void TestRcsimInterpreter::unreadableProjectLoadsNothing()
{
    QVERIFY(load("PROC main()\n    Print(\"a\");\nENDPROC"));
    QString error;
    QVERIFY(!m_sim->interpreter()->loadProject(m_dir.filePath("none/_build/none.prj"), {},
                                               &error));
    QVERIFY(error.contains("none.prj"));
    // A task folder the project names but that is missing.
    QVERIFY(!m_sim->interpreter()->loadProject(
        m_sim->controllerFolder() + "/demo/_build/demo.prj", {"t9"}, &error));
    QVERIFY(!m_sim->interpreter()->hasProgram());
    // Without a program, run only changes the state, as before any push.
    QCOMPARE(errorOf(m_station->exec("project.kn_task.run", {{"tasks", QJsonArray{"t1"}}})), 0);
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("program_running"));
    QVERIFY(m_station->roundTrip());
    QCOMPARE(m_station->count(StationClient::isNotification("project.kn_program.print")), 0);
}

QTEST_GUILESS_MAIN(TestRcsimInterpreter)
#include "tst_rcsiminterpreter.moc"
