/*
 * Holds the simulated controller's state as a JSON object under four fixed keys, the arm's joints
 * with the tool pose derived from them, a parameter store keyed by get command, and the confirmed
 * alarm ids. Turning the joints recomputes the reported pose through forward kinematics;
 * setCartesian overrides one coordinate until the joints next turn. State changes go through
 * setState, which emits stateChanged only when a value actually changed.
 */
#include "rcsim/model/controllermodel.h"

#include "rcsim/commands/commandcatalog.h"
#include "rcsim/commands/commandtable.h"
#include "rcsim/program/kinematics.h"

#include <QJsonArray>
#include <QtMath>

#include <algorithm>
#include <iterator>

namespace rcsim {

namespace {

// The member names of state(), which are also the only keys setState accepts.
const QString kOperate = QStringLiteral("operate");
const QString kPower = QStringLiteral("power");
const QString kRobotState = QStringLiteral("robot_state");
const QString kSafetyStop = QStringLiteral("safety_stop");
const QString kSafetyClear = QStringLiteral("NStop");

QJsonArray toArray(const double *values, int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(values[i]);
    return array;
}

} // namespace

// Combines the half angles of a z, y, x rotation into one quaternion. Example: a = 90 with b = c =
// 0 gives about [0.7071, 0, 0, 0.7071], a turn about z.
QJsonArray quaternionOf(double a, double b, double c)
{
    const double ha = qDegreesToRadians(a) / 2;
    const double hb = qDegreesToRadians(b) / 2;
    const double hc = qDegreesToRadians(c) / 2;
    const double ca = qCos(ha), sa = qSin(ha), cb = qCos(hb), sb = qSin(hb);
    const double cc = qCos(hc), sc = qSin(hc);
    return {ca * cb * cc + sa * sb * sc, ca * cb * sc - sa * sb * cc,
            ca * sb * cc + sa * cb * sc, sa * cb * cc - ca * sb * sc};
}

ControllerModel::ControllerModel(const CommandCatalog &catalog, QObject *parent)
    : QObject(parent)
{
    // The joints are zeroed first so that the pose and quaternion agree from the start.
    setJoints(QVector<double>(kJoints, 0.0));
    // The controller starts as the station's state template expects it to.
    const QJsonObject initial = catalog.stateTemplate();
    // The template names these "mode" and "state" where the model uses "operate" and
    // "robot_state". A member the template lacks becomes an empty text.
    m_state.insert(kOperate, initial.value(QLatin1String("mode")).toString());
    m_state.insert(kPower, initial.value(kPower).toString());
    m_state.insert(kRobotState, initial.value(QLatin1String("state")).toString());
    m_state.insert(kSafetyStop, initial.value(kSafetyStop).toString());
}

QString ControllerModel::operate() const
{
    return m_state.value(kOperate).toString();
}

QString ControllerModel::power() const
{
    return m_state.value(kPower).toString();
}

QString ControllerModel::robotState() const
{
    return m_state.value(kRobotState).toString();
}

QString ControllerModel::safetyStop() const
{
    return m_state.value(kSafetyStop).toString();
}

QJsonObject ControllerModel::state() const
{
    return m_state;
}

void ControllerModel::setState(const QJsonObject &fields)
{
    bool changed = false;
    for (const QString &key : {kOperate, kPower, kRobotState, kSafetyStop}) {
        const QJsonValue value = fields.value(key);
        // Non-text values and unchanged values are skipped, so setting the same state twice emits
        // nothing.
        if (value.isString() && value != m_state.value(key)) {
            m_state.insert(key, value);
            changed = true;
        }
    }
    if (changed)
        emit stateChanged();
}

// A mode switch is allowed only from idle or error.
int ControllerModel::modeSwitchRefusal() const
{
    const QString state = robotState();
    if (state != QLatin1String("idle") && state != QLatin1String("error"))
        return RobotStateError;
    return NoError;
}

int ControllerModel::motionRefusal(bool jogAllowed) const
{
    // The checks run in a fixed order, so the first failing condition decides the code. With a
    // safety stop active and motor power off, the answer is SafetyStopError.
    if (safetyStop() != kSafetyClear)
        return SafetyStopError;
    if (operate() != QLatin1String("manual"))
        return OperateModeError;
    if (power() != QLatin1String("on"))
        return MotorPowerError;
    const QString state = robotState();
    if (state == QLatin1String("idle") || (jogAllowed && state == QLatin1String("jogging")))
        return NoError;
    return RobotStateError;
}

QVector<double> ControllerModel::joints() const
{
    return m_joints;
}

void ControllerModel::setJoints(const QVector<double> &joints)
{
    // Resizing keeps the existing joints: a shorter vector changes only the leading joints, and a
    // longer one is cut to kJoints.
    m_joints.resize(kJoints);
    for (int i = 0; i < kJoints && i < joints.size(); ++i)
        m_joints[i] = joints.at(i);
    const Pose pose = Arm::forward(m_joints);
    const std::array<double, 3> euler = eulerOf(pose.quat);
    // The reading holds position x, y, z, then Euler a, b, c, then the elbow value.
    const double reading[kJoints] = {pose.pos.x, pose.pos.y, pose.pos.z, euler[0],
                                     euler[1],   euler[2],   pose.elb};
    std::copy(std::begin(reading), std::end(reading), m_cartesian);
    m_quaternion = pose.quat;
}

double ControllerModel::cartesian(int index) const
{
    // An index outside 0 to kJoints - 1 reads as 0.
    return index >= 0 && index < kJoints ? m_cartesian[index] : 0.0;
}

void ControllerModel::setCartesian(int index, double value)
{
    if (index < 0 || index >= kJoints)
        return;
    m_cartesian[index] = value;
    // Only the Euler angles feed the quaternion; a change of position or elbow leaves it as it
    // was.
    if (index >= 3 && index < 6) {
        const QJsonArray q = quaternionOf(m_cartesian[3], m_cartesian[4], m_cartesian[5]);
        for (int i = 0; i < 4; ++i)
            m_quaternion[size_t(i)] = q.at(i).toDouble();
    }
}

QJsonArray ControllerModel::quaternion() const
{
    return {m_quaternion[0], m_quaternion[1], m_quaternion[2], m_quaternion[3]};
}

QJsonObject ControllerModel::monitorData() const
{
    // No dynamics here: a gravity-like torque that follows each joint's angle is enough for
    // pages that plot torques.
    double torques[kJoints];
    // Example: a joint at 90 degrees gives a torque of 2.0, and one at 0 gives 0.
    for (int i = 0; i < kJoints; ++i)
        torques[i] = 2.0 * qSin(qDegreesToRadians(m_joints.at(i)));
    return {
        {QStringLiteral("joint"), toArray(m_joints.constData(), kJoints)},
        {QStringLiteral("position"), toArray(m_cartesian, 3)},
        {QStringLiteral("euler"), toArray(m_cartesian + 3, 3)},
        {QStringLiteral("quaternion"), quaternion()},
        {QStringLiteral("elb"), m_cartesian[6]},
        {QStringLiteral("torque"), toArray(torques, kJoints)},
    };
}

QJsonObject ControllerModel::stored(const QString &getName) const
{
    // An unknown name gives an empty object.
    return m_store.value(getName);
}

void ControllerModel::seed(const QString &getName, const QJsonObject &values)
{
    // seed replaces the whole entry. store instead merges members into it, creates the entry if
    // absent and overwrites members already there.
    m_store.insert(getName, values);
}

void ControllerModel::store(const QString &getName, const QJsonObject &values)
{
    QJsonObject &target = m_store[getName];
    for (auto it = values.begin(); it != values.end(); ++it)
        target.insert(it.key(), it.value());
}

QVector<qint64> ControllerModel::verifiedAlarms() const
{
    return m_verified;
}

void ControllerModel::verifyAlarm(qint64 id)
{
    // A repeated id is kept again, once per confirmation.
    m_verified.append(id);
}

} // namespace rcsim
