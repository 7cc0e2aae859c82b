#ifndef RCSIM_CONTROLLERMODEL_H
#define RCSIM_CONTROLLERMODEL_H

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QVector>

#include <array>

namespace rcsim {

class CommandCatalog;

// The robot type of the simulated arm, as discovery and the controller's parameters say it
// (the station draws its picture by this name).
inline QString robotType()
{
    return QStringLiteral("Plova7Zent");
}

// Euler angles a, b, c in degrees (rotation about z, then y, then x) as a unit quaternion
// [q1 (scalar), q2, q3, q4]: the controller's convention for every frame.
QJsonArray quaternionOf(double a, double b, double c);

// What the simulated controller remembers: its state (mode, motor power, robot state,
// safety stop), the arm's joints and tool pose and the parameter store behind every get/set
// pair.
class ControllerModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kJoints = 7;

    explicit ControllerModel(const CommandCatalog &catalog, QObject *parent = nullptr);

    QString operate() const;
    QString power() const;
    QString robotState() const;
    QString safetyStop() const;
    // {"operate", "power", "robot_state", "safety_stop"}: the shape of "system.state.change".
    QJsonObject state() const;
    // Takes the known members that are texts; emits stateChanged once when any changed.
    void setState(const QJsonObject &fields);

    // 0 when a mode switch is allowed now, else the controller's error code.
    int modeSwitchRefusal() const;
    // 0 when a motion may start now; a running jog may be redirected when jogAllowed.
    int motionRefusal(bool jogAllowed) const;

    QVector<double> joints() const;
    // Turns the arm: the tool pose becomes the joints' (kinematics.h).
    void setJoints(const QVector<double> &joints);
    // The tool pose reported: coordinate i is 0-2 position (mm), 3-5 Euler angles (degrees),
    // 6 elbow value (degrees).
    double cartesian(int index) const;
    // For tests that need a given reading: sets one coordinate of the reported pose and
    // leaves the joints alone, until the joints next turn.
    void setCartesian(int index, double value);
    // The reported orientation as a unit quaternion [q1 (scalar), q2, q3, q4].
    QJsonArray quaternion() const;
    // The shape of "motion.move.monitor": 7 joints, 7 torques, 3 positions.
    QJsonObject monitorData() const;

    // The store behind a get/set pair, keyed by the get command's name.
    QJsonObject stored(const QString &getName) const;
    void seed(const QString &getName, const QJsonObject &values);
    void store(const QString &getName, const QJsonObject &values);

    // The alarm ids the station has confirmed ("system.alarm.verify"), in arrival order.
    QVector<qint64> verifiedAlarms() const;
    void verifyAlarm(qint64 id);

    // How a clock change ("system.controller.set_params") ends: the notification
    // "system.controller.result" reports success or failure, or never comes.
    enum class ClockResult { Succeeds, Fails, Silent };
    ClockResult clockResult() const { return m_clockResult; }
    void setClockResult(ClockResult result) { m_clockResult = result; }

    // A notification that a handler raises; the simulator sends it after the answer.
    void raise(const QString &cmd, const QJsonObject &data) { emit notificationRaised(cmd, data); }

signals:
    void stateChanged();
    void notificationRaised(const QString &cmd, const QJsonObject &data);

private:
    QJsonObject m_state;
    QVector<double> m_joints;
    double m_cartesian[kJoints] = {};
    std::array<double, 4> m_quaternion{{1, 0, 0, 0}};
    QHash<QString, QJsonObject> m_store;
    QVector<qint64> m_verified;
    ClockResult m_clockResult = ClockResult::Succeeds;
};

} // namespace rcsim

#endif // RCSIM_CONTROLLERMODEL_H
