#ifndef RCSIM_JOGMOTION_H
#define RCSIM_JOGMOTION_H

#include <QObject>
#include <QTimer>

namespace rcsim {

class ControllerModel;

// A continuous jog of one axis: joint space moves a joint, the Cartesian spaces move a
// position, an angle or the elbow. It runs until stop(), and stops by itself as soon as the
// robot leaves the state "jogging" (motor power off, a state forced by a test).
class JogMotion : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 50;
    static constexpr int kJointSpace = 5;

    explicit JogMotion(ControllerModel *model, QObject *parent = nullptr);

    // override: the jog speed as a fraction of full speed.
    void start(int index, bool positive, double override, int space);
    void stop();
    bool isRunning() const;

signals:
    // After each step and once more when the jog ends: the pose to report.
    void moved();

private:
    void step();
    void onStateChanged();

    ControllerModel *m_model;
    QTimer m_timer;
    int m_index = 0;
    int m_space = kJointSpace;
    double m_stepSize = 0.0;
};

} // namespace rcsim

#endif // RCSIM_JOGMOTION_H
