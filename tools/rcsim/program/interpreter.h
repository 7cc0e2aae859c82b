#ifndef RCSIM_INTERPRETER_H
#define RCSIM_INTERPRETER_H

#include "rcsim/commands/commandtable.h"
#include "rcsim/program/jointpath.h"
#include "rcsim/program/kinematics.h"
#include "rcsim/program/loadedprogram.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <functional>

namespace rcsim {

class ControllerModel;

// The controller's program run: the motion task of the loaded project, statement by
// statement from its program pointer, as tools/rcsim/README.md describes.
//
// The pointer is a call stack: per routine entered, the statement to run next (the number
// of statements: the routine's end line). Every move of it is reported as
// "project.kn_program.pointer" and kept where "project.kn_task.get_pointer" answers from.
// Motions and waits take their time on a timer; other statements run one per turn of the
// event loop. A run-time error stops the task with "project.kn_program.alarm" and an alarm
// of the controller's log. The check and the run judge a statement by one rule (fault()):
// the run refuses nothing the check passed but what depends on the arm (its reach, its travel
// and soft limits, the joints along a path) and calls nested deeper than kMaxCallDepth.
class Interpreter : public QObject
{
    Q_OBJECT

public:
    using Notifier = std::function<void(const QString &cmd, const QJsonObject &data)>;
    using AlarmReporter = rcsim::AlarmReporter;

    static constexpr int kTickMs = 50;
    // Routines open at once at most, main included: a call beyond them ends the run, so that
    // a routine that calls itself stops instead of growing the stack without end.
    static constexpr int kMaxCallDepth = 100;

    Interpreter(ControllerModel *model, Notifier notify, AlarmReporter alarm,
                QObject *parent = nullptr);

    // Loads a pushed project ("<folder>/_build/<name>.prj"); tasks empty: its enabled tasks.
    // The pointer goes to the start of "main" of the motion task (the first task). A run in
    // progress stops first. False when the project cannot be read; nothing is loaded then.
    bool loadProject(const QString &prjFile, const QStringList &tasks, QString *error = nullptr);
    void unloadProject();
    bool hasProgram() const { return !m_project.isEmpty(); }
    const LoadedProgram &project() const { return m_project; }
    QString motionTask() const { return m_task; }

    // The requests of "project.kn_task", each answering a controller error code. The state
    // checks (power, safety stop, idle) are the caller's.
    int run(const QStringList &tasks);
    int stop();
    int stepForward(const QStringList &tasks);
    int stepBack(const QStringList &tasks);
    int pointerToMain(const QStringList &tasks);
    int pointerToLine(const QString &task, const QString &fileName, int line);
    // Reports every fault of the loaded tasks that does not depend on the arm, each as
    // "project.kn_program.alarm" at its line; runs nothing and moves no pointer. Answers
    // 20000 when it found one.
    int check();
    bool isRunning() const { return m_mode != Mode::Idle; }

signals:
    // The task stopped: stop, end of main in once mode, an error, or a step done.
    void halted();

private:
    enum class Mode { Idle, Running, Stepping };
    struct Frame
    {
        RoutinePlace place;
        int index = 0; // the statement to run next; the count of statements: the end line
    };
    struct Motion
    {
        Statement statement;
        QString target;
        ToolPath path;
        // MoveL, MoveC: the tool follows the path and the joints the inverse kinematics.
        bool followsPath = false;
        QVector<double> fromJoints;
        // The joints at the end; on a path, empty where the inverse kinematics decides.
        QVector<double> toJoints;
        // A path's joints, solved before it starts.
        JointPath joints;
        qint64 durationMs = 0;
        // The motion's own time: it follows the clock but gains at most a tick a tick, so
        // that a late tick does not make the arm jump.
        qint64 elapsedMs = 0;
        qint64 clockMs = 0;
    };

    bool selectTask(const QStringList &tasks);
    bool resetToMain();
    int begin(const QStringList &tasks, Mode mode);
    void start(Mode mode);
    void scheduleNext(int delayMs = 0);
    void executeNext();
    // Runs the statement at the pointer; false when it goes on by itself (motion, wait).
    bool execute(const Statement &statement);
    void advance();
    void returnFromRoutine();
    void endOfMain();
    void finishStatement();
    void halt();
    void fail(const Statement &statement, const QString &message);
    void failAt(const QString &fileName, int line, const QString &text, const QString &message);
    void notifyAlarm(const QString &fileName, int line, const QString &text,
                     const QString &message);
    // Why the statement cannot run wherever the arm stands; empty when it can.
    QString fault(const Statement &statement) const;
    // A motion's arguments as it reads them.
    struct MotionArguments
    {
        QVector<double> speed;
        // MoveAbsJ, and MoveJ to a jointtarget: the joints; else empty.
        QVector<double> joints;
        Pose to;
        Pose via; // MoveC
    };
    // Empty when the motion's arguments are sound (their number, the speed, the target and
    // the auxiliary point), which go to *arguments; else why not. Whether the arm reaches the
    // target is the motion's own question.
    QString readMotion(const Statement &statement, MotionArguments *arguments) const;
    // MoveAbsJ, and MoveJ to a jointtarget: the motion turns the joints to a jointtarget.
    bool turnsJoints(const Statement &statement) const;

    bool startMotion(const Statement &statement);
    // Solves and times a path motion at these speeds (mm/s, degrees per second); empty
    // when the arm can follow the path, else why not.
    QString planPath(Motion *motion, double linearSpeed, double jointSpeed) const;
    // The joints of the motion at fraction t of its time; false when none are found.
    bool jointsAt(double t, QVector<double> *joints) const;
    void motionTick();
    void printLine(const Statement &statement);
    void startWait(const Statement &statement);
    // The line Print sends; null when an argument is no value, with the reason in *fault.
    QString printText(const Statement &statement, QString *fault) const;
    // Empty when the statement names a time, which goes to *seconds; else why not.
    QString waitTime(const Statement &statement, double *seconds) const;

    // Values of the statement's arguments through the declarations of the task.
    QString valueText(const QString &argument) const;
    // Every field of a value of the type ("robtarget", "jointtarget", "speed") written in
    // place or declared under the name, in order: the literal read whole in the form the
    // station writes, each field a finite number (a number beyond a double's range reads as
    // infinite). Else false, with why in *error.
    bool readLiteral(const QString &argument, const QString &type, QVector<double> *numbers,
                     QString *error) const;
    bool readPose(const QString &argument, Pose *pose, QString *error) const;
    double runOverride() const;

    void reportPointer();
    QJsonObject place() const;
    void setRobotState(const QString &state);
    void notifyRunningTasks(bool running);

    ControllerModel *m_model;
    Notifier m_notify;
    AlarmReporter m_alarm;
    LoadedProgram m_project;
    QString m_task;
    QVector<Frame> m_stack;
    Mode m_mode = Mode::Idle;
    QTimer m_next;
    QTimer m_tick;
    QTimer m_wait;
    QElapsedTimer m_clock;
    Motion m_motion;
};

} // namespace rcsim

#endif // RCSIM_INTERPRETER_H
