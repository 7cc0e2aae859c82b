/*
 * Runs a jog or a quick turn off a QTimer that ticks every kIntervalMs. start() and turnTo() set
 * the distance moved per tick, and begin() starts the timer and sets the model's robot_state to
 * "jogging". On each tick step() does one of two things: if m_target is non-empty it turns every
 * joint towards that target, otherwise it moves one joint or one Cartesian axis. Either way it
 * writes the joints to the model and emits moved(). The jog ends through stop(), or through
 * onStateChanged() once the model leaves "jogging" or its power is not "on".
 */
#include "rcsim/program/jogmotion.h"

#include "rcsim/model/controllermodel.h"

#include <QJsonObject>
#include <QtGlobal>

#include <cmath>

namespace rcsim {

namespace {
// Full speed: degrees per second for joints and angles, millimetres per second for positions.
constexpr double kAngularSpeed = 30.0;
constexpr double kLinearSpeed = 100.0;
const QString kJogging = QStringLiteral("jogging");
} // namespace

JogMotion::JogMotion(ControllerModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &JogMotion::step);
    connect(m_model, &ControllerModel::stateChanged, this, &JogMotion::onStateChanged);
}

void JogMotion::start(int index, bool positive, double override, int space)
{
    m_index = index;
    m_space = space;
    // In the Cartesian spaces, indices 0 to 2 are positions in mm. The other indices, and every
    // joint, are in degrees.
    const bool linear = space != kJointSpace && index < 3;
    const double scale = qBound(0.0, override, 1.0);
    const double speed = (linear ? kLinearSpeed : kAngularSpeed) * scale;
    // At override 0.5, a positive position jog moves 100 * 0.5 * 50 / 1000 = 2.5 mm per tick.
    m_stepSize = (positive ? 1 : -1) * speed * kIntervalMs / 1000.0;
    // This is set in every space, but only mayStep() reads it, to cap a Cartesian tick.
    m_jointStep = Arm::JointSpeed * scale * kIntervalMs / 1000.0;
    // An empty target is what makes step() take the jog branch.
    m_target.clear();
    // Cartesian steps build on this pose, not on the joints read back each tick.
    m_pose = Arm::forward(m_model->joints());
    begin();
}

void JogMotion::turnTo(const QVector<double> &target, double override)
{
    // The step stays positive here, because turnStep() clamps the signed remainder by it. At
    // override 1 that is 1.5° per tick.
    m_stepSize = kAngularSpeed * qBound(0.0, override, 1.0) * kIntervalMs / 1000.0;
    m_target = target;
    begin();
}

void JogMotion::begin()
{
    // Calling start() again while a jog runs only changes its parameters and leaves the timer's
    // phase as it is.
    if (!m_timer.isActive())
        m_timer.start();
    m_model->setState({{QStringLiteral("robot_state"), kJogging}});
}

void JogMotion::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    // This leaves any state other than "jogging" as someone else set it.
    if (m_model->robotState() == kJogging)
        m_model->setState({{QStringLiteral("robot_state"), QStringLiteral("idle")}});
    emit moved();
}

bool JogMotion::isRunning() const
{
    return m_timer.isActive();
}

void JogMotion::step()
{
    if (!m_target.isEmpty()) {
        const bool reached = turnStep();
        emit moved();
        // On the last tick, moved() is emitted twice: once above and once by stop().
        if (reached)
            stop();
        return;
    }
    if (m_space == kJointSpace)
        jointStep();
    else
        cartesianStep();
    emit moved();
}

void JogMotion::jointStep()
{
    // Angles are wrapped into (-180, 180] so they compare with the ranges.
    QVector<double> joints = m_model->joints();
    for (double &angle : joints)
        angle = Arm::wrapAngle(angle);
    const JointRange range = jointRanges(m_model).at(m_index);
    const double at = joints.at(m_index);
    // A joint beyond its range stays where it is rather than jump back into it.
    joints[m_index] = qBound(std::min(range.lower, at), at + m_stepSize,
                             std::max(range.upper, at));
    m_model->setJoints(joints);
}

void JogMotion::cartesianStep()
{
    const bool flangeFrame = m_space == kFlangeSpace || m_space == kToolSpace;
    const Pose next = Arm::jogged(m_pose, m_index, m_stepSize, flangeFrame);
    const QVector<double> from = m_model->joints();
    QVector<double> joints;
    // A failed solve leaves both m_pose and the joints as they are, so the next tick tries the
    // same pose again.
    if (!Arm::inverse(next, from, Arm::TickIterations, &joints))
        return;
    for (double &angle : joints)
        angle = Arm::wrapAngle(angle);
    // A step the joints cannot follow is not taken: the arm waits there until the jog ends
    // or turns back.
    if (!mayStep(from, joints))
        return;
    m_pose = next;
    m_model->setJoints(joints);
}

bool JogMotion::mayStep(const QVector<double> &from, const QVector<double> &to) const
{
    const QVector<JointRange> ranges = jointRanges(m_model);
    for (int i = 0; i < Arm::Joints; ++i) {
        const double at = Arm::wrapAngle(from.value(i));
        const JointRange &range = ranges.at(i);
        // The turn is wrapped, so going from 179 to -179 counts as 2°.
        if (to.at(i) < std::min(range.lower, at) || to.at(i) > std::max(range.upper, at)
            || std::abs(Arm::wrapAngle(to.at(i) - at)) > m_jointStep)
            return false;
    }
    return true;
}

bool JogMotion::turnStep()
{
    QVector<double> joints = m_model->joints();
    bool reached = true;
    // Joints without a target entry, or target entries beyond the joints, are left out.
    for (int i = 0; i < joints.size() && i < m_target.size(); ++i) {
        const double rest = m_target.at(i) - joints.at(i);
        joints[i] += qBound(-m_stepSize, rest, m_stepSize);
        // This is tested on the remainder before the move. With a remainder of 0.5 and a step of
        // 1.5, the joint lands on its target on this tick and counts as reached.
        reached = reached && qAbs(rest) <= m_stepSize;
    }
    m_model->setJoints(joints);
    return reached;
}

void JogMotion::onStateChanged()
{
    const bool mayGoOn = m_model->robotState() == kJogging
                         && m_model->power() == QLatin1String("on");
    // Unlike stop(), this leaves robot_state alone, because the model has already changed it.
    if (m_timer.isActive() && !mayGoOn) {
        m_timer.stop();
        emit moved();
    }
}

} // namespace rcsim
