#ifndef RCSIM_JOGMOTION_H
#define RCSIM_JOGMOTION_H

#include "rcsim/commands/safetycommands.h"
#include "rcsim/program/kinematics.h"

#include <QObject>
#include <QTimer>
#include <QVector>

namespace rcsim {

class ControllerModel;

// A continuous jog of one axis: joint space moves a joint, the Cartesian spaces move the
// tool along or about an axis of the base frame (spaces world, base and work object) or of
// the flange (spaces flange and tool), or change the elbow value, while the joints follow
// by the inverse kinematics (kinematics.h). Or a turn of every joint towards a posture (a
// quick turn), which ends by itself when the posture is reached. Either runs until stop(),
// and stops by itself as soon as the robot leaves the state "jogging" (motor power off, a
// state forced by a test).
//
// A jog keeps every joint within its travel (Arm::Travel) and, while they are on, within the
// soft limits ("safety.soft_limit.get_params"), its angles read in (-180, 180]: a joint jog
// stops at the limit; a Cartesian step that would take a joint past one, or turn a joint
// further in a tick than Arm::JointSpeed allows (near a singular posture), is not taken and
// the arm waits there. A joint already beyond a limit may turn back, never further out.
// (A Cartesian jog turns joints faster than a joint jog does, up to some four times at
// ordinary postures, so the joint jog's own speed would stop it where nothing is singular.)
class JogMotion : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 50;
    static constexpr int kFlangeSpace = 1;
    static constexpr int kToolSpace = 3;
    static constexpr int kJointSpace = 5;

    explicit JogMotion(ControllerModel *model, QObject *parent = nullptr);

    // override: the jog speed as a fraction of full speed.
    void start(int index, bool positive, double override, int space);
    // Turns the joints towards target at the joint jog speed times override.
    void turnTo(const QVector<double> &target, double override);
    void stop();
    bool isRunning() const;

signals:
    // After each step and once more when the jog ends: the pose to report.
    void moved();

private:
    void begin();
    void step();
    // True when the posture is reached.
    bool turnStep();
    void jointStep();
    void cartesianStep();
    // Whether a step from the joints to the next keeps every joint within its range (or no
    // further beyond it) and within a tick's turn.
    bool mayStep(const QVector<double> &from, const QVector<double> &to) const;
    void onStateChanged();

    ControllerModel *m_model;
    QTimer m_timer;
    int m_index = 0;
    int m_space = kJointSpace;
    double m_stepSize = 0.0;
    // The largest turn of a joint in one step of a Cartesian jog (degrees).
    double m_jointStep = 0.0;
    // The posture of a quick turn; empty while jogging.
    QVector<double> m_target;
    // The pose a Cartesian jog has reached: each step moves on from it, so that the small
    // misses of the inverse kinematics do not add up.
    Pose m_pose;
};

} // namespace rcsim

#endif // RCSIM_JOGMOTION_H
