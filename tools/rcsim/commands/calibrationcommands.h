#ifndef RCSIM_CALIBRATIONCOMMANDS_H
#define RCSIM_CALIBRATIONCOMMANDS_H

#include <QJsonObject>
#include <QObject>

class QTimer;

namespace rcsim {

class CommandTable;
class ControllerModel;

// The load identification program: "load_identing" from its start until, after the set
// time, it reports "motion.load_identify.result" with the set load and turns "idle".
// A stop, the motors going off or the station's link ending end it without a result.
class LoadIdentification : public QObject
{
    Q_OBJECT
public:
    explicit LoadIdentification(ControllerModel *model);
    bool isRunning() const;
    void start();
    void stop();

private:
    void finish();

    ControllerModel *m_model;
    QTimer *m_timer;
};

// Frames and loads: "motion.move.get_joint_pos" (the model's joints), "robot.calibrate.frame"
// (checks the points, then answers the set result), "robot.frame.get_quaternion" and
// "get_rpy" (the model's Euler convention, see quaternionOf), "motion.load_identify.start"
// (automatic mode, motors on, idle, no safety stop). Wraps "motion.move.stop", so it must
// come after the motion commands. The caller ends the identification when the link ends.
LoadIdentification *addCalibrationCommands(CommandTable *table, ControllerModel *model);

// Controls for tests and demonstrations.
// The data of a successful calibration answer, as it is sent (fields may be left out).
void setCalibrationAnswer(ControllerModel *model, const QJsonObject &data);
// How long an identification runs and the load it finds ({"mass", "moment", "pose"}).
void setLoadIdentification(ControllerModel *model, int durationMs, const QJsonObject &load);

} // namespace rcsim

#endif // RCSIM_CALIBRATIONCOMMANDS_H
