// The simulated arm is the arm the 3-D view draws: for a joint set, the flange pose the
// simulator reports is where the view draws the flange, and the elbow value is the elbow's
// turn about the line from the shoulder to the wrist in that drawing. The inverse kinematics
// finds joints for a reachable pose that give the pose back, and finds none for a pose the
// arm cannot take.

#include "stationclient.h"

#include "hudaxis.h"
#include "osgcontainer.h"
#include "viewprobe.h"

#include "rcsim/commands/posturecommands.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/kinematics.h"
#include "rcsim/simulator.h"

#include <osg/MatrixTransform>

#include <QJsonArray>
#include <QProcess>
#include <QtTest>

#include <cmath>

using rcsim::Arm::forward;
using rcsim::Pose;

namespace {

QJsonObject dataOf(const QJsonObject &message)
{
    return message.value("data").toObject();
}

osg::Vec3d originOf(osg::Node *node, const osg::Matrixd &toBase)
{
    return osg::Vec3d() * osg::computeLocalToWorld(node->getParentalNodePaths().front()) * toBase;
}

// The elbow's turn about the line from the shoulder to the wrist, from above that line in
// the upright plane through it, in degrees; 0 with the arm stretched.
double elbowTurn(const osg::Vec3d &shoulder, const osg::Vec3d &elbow, const osg::Vec3d &wrist)
{
    osg::Vec3d u = wrist - shoulder;
    u.normalize();
    const osg::Vec3d offset = (elbow - shoulder) - u * ((elbow - shoulder) * u);
    if (offset.length() < 1e-6)
        return 0;
    const osg::Vec3d up = osg::Z_AXIS - u * u.z();
    return osg::RadiansToDegrees(std::atan2(u * (up ^ offset), up * offset));
}

double angleBetween(double a, double b)
{
    return std::abs(std::remainder(a - b, 360.0));
}

} // namespace

class TestRcsimKinematics : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void flangeIsWhereTheViewDrawsIt_data();
    void flangeIsWhereTheViewDrawsIt();
    void inverseKinematicsGivesThePoseBack_data();
    void inverseKinematicsGivesThePoseBack();

private:
    rcsim::Simulator *m_sim = nullptr;
    StationClient *m_station = nullptr;
};

void TestRcsimKinematics::initTestCase()
{
    // The view draws the arm from the part models in its working folder.
    QProcess models;
    models.start(QStringLiteral(MAKE_ARM_MODELS), {QStringLiteral("Plova")});
    QVERIFY(models.waitForFinished(60000) && models.exitCode() == 0);
    m_sim = new rcsim::Simulator(this);
    QVERIFY(m_sim->listen(rcsim::ListenOptions::anyFreePorts()));
    m_station = new StationClient(this);
    QCOMPARE(m_station->connectAndGreet(m_sim->tcpPort()).value("t").toString(),
             QString("welcome"));
}

void TestRcsimKinematics::cleanupTestCase()
{
    delete m_station;
    delete m_sim;
}

void TestRcsimKinematics::flangeIsWhereTheViewDrawsIt_data()
{
    QTest::addColumn<QVector<double>>("joints");
    QTest::newRow("straight up") << QVector<double>(7, 0.0);
    QTest::newRow("drag posture") << rcsim::postureJoints("drag");
    QTest::newRow("transport posture") << rcsim::postureJoints("transport");
    QTest::newRow("every joint turned") << QVector<double>{10, 20, 30, 40, 50, 60, 70};
    QTest::newRow("every joint turned back")
        << QVector<double>{-35, -50, 120, -100, -150, 45, -170};
    QTest::newRow("elbow below the line") << QVector<double>{0, 90, 0, -90, 0, 0, 0};
    QTest::newRow("elbow turned aside") << QVector<double>{90, 45, 80, 70, 0, 30, 0};
    QTest::newRow("at the limits") << QVector<double>{170, 120, -170, 120, 170, -120, 175};
}

void TestRcsimKinematics::flangeIsWhereTheViewDrawsIt()
{
    QFETCH(QVector<double>, joints);
    m_sim->model()->setJoints(joints);
    const QJsonObject answer = dataOf(m_station->exec("project.kn_program.get_rob_pos",
                                                      {{"tool", "tool0"}, {"wobj", "wobj0"}}));
    const QJsonObject pose = answer.value("cartesian").toObject().value("pose").toObject();
    const QJsonObject frame = pose.value("frame").toObject();
    const QJsonObject pos = frame.value("pos").toObject();
    const osg::Vec3d reported(pos.value("x").toDouble(), pos.value("y").toDouble(),
                              pos.value("z").toDouble());
    const QJsonObject q = frame.value("ori").toObject().value("quaternion").toObject();
    const osg::Quat reportedTurn(q.value("q2").toDouble(), q.value("q3").toDouble(),
                                 q.value("q4").toDouble(), q.value("q1").toDouble());
    // The monitor reports the same pose.
    const QJsonObject monitor = dataOf(m_station->exec("motion.move.get_pos"));
    QCOMPARE(monitor.value("position").toArray(),
             (QJsonArray{reported.x(), reported.y(), reported.z()}));
    QCOMPARE(monitor.value("elb").toDouble(), pose.value("elb").toDouble());

    plova_3d::OsgContainer view;
    QVariantList angles;
    for (double angle : joints)
        angles.append(angle);
    view.changeJointAngle(angles);
    // The base frame is the one whose axes the view draws in its corner.
    auto *axes = dynamic_cast<plova_3d::HUDAxis *>(view.root()->getChild(1));
    QVERIFY(axes);
    axes->readModel();
    QVERIFY(axes->hasModel());
    const osg::Matrixd toBase = osg::Matrixd::inverse(
        axes->getChild(0)->asTransform()->asMatrixTransform()->getMatrix());
    osg::MatrixTransform *flange = viewprobe::link(view, 7);
    const osg::Matrixd flangeInBase =
        osg::computeLocalToWorld(flange->getParentalNodePaths().front()) * toBase;
    const osg::Vec3d drawn = flangeInBase.getTrans();
    QVERIFY2((drawn - reported).length() < 1e-3,
             qPrintable(QString("drawn %1 %2 %3, reported %4 %5 %6")
                            .arg(drawn.x()).arg(drawn.y()).arg(drawn.z())
                            .arg(reported.x()).arg(reported.y()).arg(reported.z())));
    const osg::Quat drawnTurn = flangeInBase.getRotate();
    const double dot = drawnTurn.asVec4() * reportedTurn.asVec4();
    QVERIFY2(std::abs(std::abs(dot) - 1) < 1e-9, qPrintable(QString::number(dot, 'g', 12)));

    // Shoulder (joint 2), elbow (joint 4) and wrist (joint 6) as the view places them.
    const double drawnElbow = elbowTurn(originOf(viewprobe::link(view, 2), toBase),
                                        originOf(viewprobe::link(view, 4), toBase),
                                        originOf(viewprobe::link(view, 6), toBase));
    QVERIFY2(angleBetween(pose.value("elb").toDouble(), drawnElbow) < 1e-3,
             qPrintable(QString("reported %1, drawn %2")
                            .arg(pose.value("elb").toDouble()).arg(drawnElbow)));
}

void TestRcsimKinematics::inverseKinematicsGivesThePoseBack_data()
{
    // Position (mm), Euler angles a, b, c and the elbow value (degrees).
    QTest::addColumn<QVector<double>>("pose");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("in front, pointing down") << QVector<double>{562, 0, 431, 180, 0, 180, 0}
                                             << true;
    QTest::newRow("aside, the elbow turned")
        << QVector<double>{335, -604, 362, 121, 33, 152, 20} << true;
    QTest::newRow("low, the hand turned") << QVector<double>{493, -397, 235, -101, 0, -162, -13}
                                          << true;
    QTest::newRow("far and low") << QVector<double>{636, -135, 235, 167, 66, -132, -55} << true;
    QTest::newRow("the upper arm turned aside")
        << QVector<double>{264, -510, 556, 178, 11, -113, 26} << true;
    QTest::newRow("the elbow below the line") << QVector<double>{393, 0, 958, 0, 0, 0, 180}
                                              << true;
    QTest::newRow("almost stretched") << QVector<double>{57, 0, 1323, 0, 0, 0, 0} << true;
    QTest::newRow("beyond the reach") << QVector<double>{0, 0, 1400, 0, 0, 0, 0} << false;
    // Within the reach of the flange, but the hand points back at the shoulder: the wrist
    // would have to stand beyond the reach of the upper arm and forearm.
    QTest::newRow("the hand pointing back") << QVector<double>{1000, 0, 341.6061, 0, -90, 0, 0}
                                            << false;
    // The first row turned half about the flange's axis: joint 7 would stand at 180 degrees,
    // beyond its travel.
    QTest::newRow("beyond joint 7's travel") << QVector<double>{562, 0, 431, 0, 0, 180, 0}
                                             << false;
}

void TestRcsimKinematics::inverseKinematicsGivesThePoseBack()
{
    QFETCH(QVector<double>, pose);
    QFETCH(bool, reachable);
    Pose target;
    target.pos = {pose[0], pose[1], pose[2]};
    const QJsonArray q = rcsim::quaternionOf(pose[3], pose[4], pose[5]);
    for (int i = 0; i < 4; ++i)
        target.quat[size_t(i)] = q.at(i).toDouble();
    target.elb = pose[6];
    // As a motion solves its target: from the joints the arm stands in, here straight up.
    const QVector<double> seed(7, 0.0);
    QVector<double> joints;
    QCOMPARE(rcsim::Arm::solveTarget(target, seed, &joints), reachable);
    if (!reachable) {
        QVERIFY(joints.isEmpty());
        return;
    }
    for (int i = 0; i < joints.size(); ++i)
        QVERIFY2(std::abs(joints.at(i)) <= rcsim::Arm::Travel[i], qPrintable(QString::number(i)));
    const Pose back = forward(joints);
    QVERIFY2((back.pos - target.pos).length() <= rcsim::Arm::PositionTolerance,
             qPrintable(QString("%1 %2 %3").arg(back.pos.x).arg(back.pos.y).arg(back.pos.z)));
    double dot = 0;
    for (size_t i = 0; i < 4; ++i)
        dot += back.quat[i] * target.quat[i];
    const double turned = osg::RadiansToDegrees(2 * std::acos(std::min(1.0, std::abs(dot))));
    QVERIFY2(turned <= rcsim::Arm::OrientationTolerance, qPrintable(QString::number(turned)));
    // The elbow value is reached, not only the flange pose.
    QVERIFY2(angleBetween(back.elb, target.elb) < 0.01, qPrintable(QString::number(back.elb)));
    // A motion's next tick goes on from there: the joints solve the pose again at once.
    QVector<double> again;
    QVERIFY(rcsim::Arm::inverse(target, joints, 0, &again));
}

QTEST_MAIN(TestRcsimKinematics)
#include "tst_rcsimkinematics.moc"
