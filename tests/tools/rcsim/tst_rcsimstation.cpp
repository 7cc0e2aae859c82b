// The simulator as the station's own controller client sees it: mestra::ControllerManager
// connected to rcsim on loopback (the controller tests' fixture), the nodes it fills and the
// refusals it shows.

#include "controllerfixture.h"

#include "rcsim/commands/posturecommands.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/kinematics.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

QVector<double> numbers(const QJsonValue &array)
{
    QVector<double> values;
    for (const QJsonValue &value : array.toArray())
        values.append(value.toDouble());
    return values;
}

// The quaternion with the sign of its first non-zero number: q and -q are one orientation.
QVector<double> signedAsFirst(const QVector<double> &q)
{
    const auto lead = std::find_if(q.cbegin(), q.cend(), [](double v) { return v != 0; });
    const double sign = lead != q.cend() && *lead < 0 ? -1 : 1;
    QVector<double> turned;
    for (double v : q)
        turned.append(sign * v);
    return turned;
}

// What a monitor shows of the arm, in one list: joints, position, quaternion, Euler angles
// (as the quaternion they stand for) and elbow value.
QVector<double> shownPose(const QJsonObject &monitor)
{
    const QVector<double> euler = numbers(monitor.value("euler"));
    if (euler.size() != 3)
        return {};
    return numbers(monitor.value("joint")) + numbers(monitor.value("position"))
           + signedAsFirst(numbers(monitor.value("quaternion")))
           + signedAsFirst(numbers(rcsim::quaternionOf(euler.at(0), euler.at(1), euler.at(2))))
           << monitor.value("elb").toDouble();
}

// The same of the forward kinematics of the joints.
QVector<double> poseOf(const QVector<double> &joints)
{
    const rcsim::Pose pose = rcsim::Arm::forward(joints);
    const QVector<double> quat =
        signedAsFirst({pose.quat[0], pose.quat[1], pose.quat[2], pose.quat[3]});
    return joints + QVector<double>{pose.pos.x, pose.pos.y, pose.pos.z} + quat + quat
           << pose.elb;
}

bool near(const QVector<double> &a, const QVector<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!(std::abs(a.at(i) - b.at(i)) <= 1e-6))
            return false;
    }
    return true;
}

QString text(const QVector<double> &values)
{
    QStringList parts;
    for (double value : values)
        parts.append(QString::number(value, 'g', 8));
    return parts.join(',');
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestRcsimStation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void stationSeesThePoseOnConnecting_data();
    void stationSeesThePoseOnConnecting();
    void refusedMotionsLogOnlyTheirOwnTexts();
    void refusedQuickTurnIsAControllerAlarm();

private:
    mestra::ControllerManager *m_manager = nullptr;
    rcsim::Simulator *m_sim = nullptr;
};

void TestRcsimStation::initTestCase()
{
    fixture::prepareSettings();
    m_manager = fixture::manager();
    QVERIFY(m_manager->hasSchema());
}

void TestRcsimStation::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
}

// Before anything moves, the station shows where the arm stands, not the state node's zeros
// (a quaternion of four zeros) nor the schema's sample.
void TestRcsimStation::stationSeesThePoseOnConnecting_data()
{
    QTest::addColumn<QVector<double>>("joints");
    QTest::newRow("a fresh simulator: upright") << QVector<double>();
    QTest::newRow("bent before the station connects")
        << QVector<double>{10, 35, 5, 70, -10, 60, 20};
}

void TestRcsimStation::stationSeesThePoseOnConnecting()
{
    QFETCH(QVector<double>, joints);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    if (!joints.isEmpty())
        m_sim->model()->setJoints(joints);
    const QVector<double> standing = m_sim->model()->joints();
    const QVector<double> expected = poseOf(standing);
    QVERIFY(fixture::connectTo(m_sim));
    const auto stateNode = [] { return doral::m("mestra.r")->exportToJson().toObject(); };
    QTRY_VERIFY2(near(shownPose(stateNode()), expected),
                 qPrintable(text(shownPose(stateNode())) + " not " + text(expected)));
    const QJsonObject monitor =
        m_manager->notifyMobj("motion.move.monitor")->exportToJson().toObject();
    QVERIFY2(near(shownPose(monitor), expected), qPrintable(text(shownPose(monitor))));
    // A unit quaternion.
    const QVector<double> q = numbers(stateNode().value("quaternion"));
    QVERIFY(std::abs(std::hypot(std::hypot(q[0], q[1]), std::hypot(q[2], q[3])) - 1) < 1e-9);
    // Nothing moved to show it.
    QCOMPARE(m_sim->model()->joints(), standing);
    QVERIFY(!m_sim->isJogging());
    QCOMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
}

// The controller log as the station's log page asks for it, after two runs whose MoveL is
// refused (the target beyond the arm's reach): each entry tells its own title, level and
// content, and nothing of the log's seeded examples; it has no reason or repair.
void TestRcsimStation::refusedMotionsLogOnlyTheirOwnTexts()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    QTemporaryDir dir;
    QVERIFY(m_sim->setFolder(dir.filePath("controller")));
    const QString build = m_sim->controllerFolder() + "/demo/_build";
    QVERIFY(writeFile(build + "/demo.prj",
                      R"({"program": {"t1": {"enable": true, "path": "t1"}}})"));
    QVERIFY(writeFile(build + "/t1/.knprog", R"({"load": [], "task_name": "t1"})"));
    QVERIFY(writeFile(build + "/t1/main.mod",
                      "MODULE MOD_MAIN\nPROC main()\n    MoveL p:{{1500,0,342.6061},{1,0,0,0},0}"
                      "{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0},v:{100,1000,200,0,0},fine,"
                      "tool0;\nENDPROC\nENDMODULE"));
    QVERIFY(fixture::connectTo(m_sim));
    const QJsonArray tasks{"t1"};
    QVERIFY(!m_manager
                 ->execRequest("project", "reload",
                               QJsonObject{{"prj_path", "demo/_build/demo.prj"}, {"tasks", tasks}})
                 ->isEmptyMobj());
    m_sim->setState({{"power", "on"}});
    for (int run = 1; run <= 2; ++run) {
        QVERIFY(!m_manager->execRequest("project", "kn_task.run", QJsonObject{{"tasks", tasks}})
                     ->isEmptyMobj());
        QTRY_COMPARE(m_sim->alarms().size(), run);
        QTRY_COMPARE(m_sim->state().value("robot_state").toString(), QString("idle"));
    }

    // As the controller log page fills its request: the search text in the title, content
    // and time filters, the levels checked, the first page.
    const QString query = "system.alarm.query";
    doral::ModuleObject *request = m_manager->requestMobj(query);
    for (const char *filter : {"filter.title", "filter.content", "filter.date_time"})
        request->set(this, QLatin1String(filter), QString());
    request->set(this, "filter.level", QJsonArray{"info", "warning", "error"});
    request->set(this, "limit", 20);
    request->set(this, "offset", 0);
    QVERIFY(!m_manager->execRequest(query, nullptr)->isEmptyMobj());
    const QJsonArray logs = m_manager->lastResponseData(query).value("logs").toArray();
    QCOMPARE(logs.size(), 2);
    for (const QJsonValue &log : logs) {
        const QJsonObject entry = log.toObject();
        const QByteArray seen = QJsonDocument(entry).toJson(QJsonDocument::Compact);
        QCOMPARE(entry.value("title").toString(), QString("Program error"));
        QCOMPARE(entry.value("level").toString(), QString("error"));
        QVERIFY2(entry.value("content").toString().startsWith(
                     "t1 main.mod line 3: Cannot reach p:{{1500,0,342.6061}"),
                 seen.constData());
        QVERIFY2(entry.value("reason").toString().isEmpty(), seen.constData());
        QVERIFY2(entry.value("repair").toString().isEmpty(), seen.constData());
    }
}

// A quick turn to a posture beyond the soft limits is refused as a controller refuses it:
// the request is answered (no refusal for the station to show) and the reason comes as a
// controller alarm, on the alarm reporting path the log button shows and in the log the log
// page reads; the arm stays.
void TestRcsimStation::refusedQuickTurnIsAControllerAlarm()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    m_sim->model()->seed("safety.soft_limit.get_params",
                         {{"enable", true},
                          {"lower", QJsonArray{-170, -120, -170, -120, -170, -120, -175}},
                          {"upper", QJsonArray{170, 120, 170, 100, 170, 120, 175}}});
    // A few ticks of a quick turn at full speed away from the drag posture.
    m_sim->model()->seed("motion.jog.get_params", {{"override", 1}});
    QVector<double> standing = rcsim::postureJoints("drag");
    for (double &angle : standing)
        angle += 5;
    m_sim->model()->setJoints(standing);
    QVERIFY(fixture::connectTo(m_sim));
    m_sim->setState({{"power", "on"}});
    fixture::LogCapture log;
    const QString report = "system.alarm.report";
    QVERIFY(!m_manager->execRequest("motion", "move.quick_turn", QJsonObject{{"name", "transport"}})
                 ->isEmptyMobj());
    QTRY_COMPARE(m_manager->lastNotifyData(report).value("title").toString(),
                 QString("Quick turn refused"));
    QCOMPARE(m_manager->notifyMobj(report)->cmobj("level")->getString(), QString("error"));
    QVERIFY2(!log.titles().join('\n').contains("refused by the controller"),
             qPrintable(log.titles().join('\n')));
    QVERIFY(!m_sim->isJogging());
    QCOMPARE(m_sim->model()->joints(), standing);

    const QString query = "system.alarm.query";
    doral::ModuleObject *request = m_manager->requestMobj(query);
    request->set(this, "filter.content", QString("transport"));
    request->set(this, "filter.level", QJsonArray{"error"});
    request->set(this, "limit", 20);
    request->set(this, "offset", 0);
    QVERIFY(!m_manager->execRequest(query, nullptr)->isEmptyMobj());
    const QJsonArray logs = m_manager->lastResponseData(query).value("logs").toArray();
    QCOMPARE(logs.size(), 1);
    const QJsonObject entry = logs.at(0).toObject();
    QCOMPARE(entry.value("title").toString(), QString("Quick turn refused"));
    QCOMPARE(entry.value("content").toString(),
             QString("Cannot reach transport: J4 110 is outside the soft limits -120 to 100"));

    // Within them the posture is reached.
    QVERIFY(!m_manager->execRequest("motion", "move.quick_turn", QJsonObject{{"name", "drag"}})
                 ->isEmptyMobj());
    QTRY_VERIFY(!m_sim->isJogging());
    QCOMPARE(m_sim->model()->joints(), rcsim::postureJoints("drag"));
}

QTEST_GUILESS_MAIN(TestRcsimStation)
#include "tst_rcsimstation.moc"
