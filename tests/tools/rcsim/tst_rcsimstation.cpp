// The simulator as the station's own controller client sees it: mestra::ControllerManager
// connected to rcsim on loopback (the controller tests' fixture), and the nodes it fills.

#include "controllerfixture.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/program/kinematics.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>

#include <QJsonArray>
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

} // namespace

class TestRcsimStation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void stationSeesThePoseOnConnecting_data();
    void stationSeesThePoseOnConnecting();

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

QTEST_GUILESS_MAIN(TestRcsimStation)
#include "tst_rcsimstation.moc"
