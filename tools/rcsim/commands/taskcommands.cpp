/*
 * Registers the "project.kn_task" commands. Every command except check needs "tasks" to be an
 * array of strings; stop may omit it. When the interpreter holds a program, run, check and the
 * steps return its result code. Without one, run and stop only toggle the robot state between
 * "idle" and "program_running" and record and notify the running tasks through setRunningTasks and
 * the notifier. runRefusal is the shared precondition for starting motion.
 */
#include "rcsim/commands/taskcommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/interpreter.h"
#include "rcsim/commands/projectstatecommands.h"

#include <QJsonArray>

namespace rcsim {

namespace {

const QString kIdle = QStringLiteral("idle");
const QString kRunning = QStringLiteral("program_running");
const QString kRunningTasks = QStringLiteral("project.kn_task.running_tasks");
const QString kTasks = QStringLiteral("tasks");

// An empty array passes; any element that is not a string fails the whole list.
bool isTaskList(const QJsonValue &tasks)
{
    if (!tasks.isArray())
        return false;
    for (const QJsonValue &task : tasks.toArray()) {
        if (!task.isString())
            return false;
    }
    return true;
}

QStringList taskNames(const QJsonValue &tasks)
{
    QStringList names;
    for (const QJsonValue &task : tasks.toArray())
        names.append(task.toString());
    return names;
}

void setRobotState(ControllerModel *model, const QString &state)
{
    model->setState({{QStringLiteral("robot_state"), state}});
}

// 0 when a program may start now.
int runRefusal(const ControllerModel *model)
{
    // The order picks the error: with a safety stop active and the motor off, the answer is
    // SafetyStopError.
    if (model->safetyStop() != QLatin1String("NStop"))
        return SafetyStopError;
    if (model->power() != QLatin1String("on"))
        return MotorPowerError;
    if (model->robotState() != kIdle)
        return RobotStateError;
    return NoError;
}

} // namespace

void addTaskCommands(CommandTable *table, ControllerModel *model, const Notifier &notify,
                     Interpreter *interpreter)
{
    // Without a loaded project only the state changes: the running tasks live where
    // "get_running_tasks" answers them from.
    const auto run = [model, notify](const QJsonArray &tasks) {
        setRunningTasks(model, taskNames(tasks));
        notify(kRunningTasks, {{QStringLiteral("task_name"), tasks}});
    };

    table->add(QStringLiteral("project.kn_task.run"), [=](const QJsonObject &data) {
        const QJsonValue tasks = data.value(kTasks);
        if (!isTaskList(tasks))
            return Reply::error(PackageParsingError);
        if (const int refusal = runRefusal(model))
            return Reply::error(refusal);
        // The interpreter's code is returned as is; this branch changes neither the robot state
        // nor the running tasks itself.
        if (interpreter->hasProgram())
            return Reply::error(interpreter->run(taskNames(tasks)));
        setRobotState(model, kRunning);
        run(tasks.toArray());
        return Reply::ok();
    });
    // A question about the pushed program: the robot state stays as it is, even while a
    // program runs. Without a loaded project there is nothing to find fault with.
    table->add(QStringLiteral("project.kn_task.check"), [=](const QJsonObject &) {
        // Check never consults the robot state or runRefusal.
        return Reply::error(interpreter->hasProgram() ? interpreter->check() : NoError);
    });
    table->add(QStringLiteral("project.kn_task.stop"), [=](const QJsonObject &data) {
        // The tasks are only validated, never used: stop halts everything.
        if (!data.value(kTasks).isUndefined() && !isTaskList(data.value(kTasks)))
            return Reply::error(PackageParsingError);
        // The interpreter is stopped even without a program. The simulated run is cleared only
        // from "program_running", so a stop on an idle robot sends no notification.
        interpreter->stop();
        if (model->robotState() == kRunning) {
            setRobotState(model, kIdle);
            run(QJsonArray());
        }
        return Reply::ok();
    });
    table->add(QStringLiteral("project.kn_task.forward"), [=](const QJsonObject &data) {
        const QJsonValue tasks = data.value(kTasks);
        if (!isTaskList(tasks))
            return Reply::error(PackageParsingError);
        if (!interpreter->hasProgram()) {
            // Without a program a step moves nothing, so only the robot state is checked, not
            // power or safety stop.
            return model->robotState() == kIdle ? Reply::ok() : Reply::error(RobotStateError);
        }
        // A step runs its statement: the arm may move.
        if (const int refusal = runRefusal(model))
            return Reply::error(refusal);
        return Reply::error(interpreter->stepForward(taskNames(tasks)));
    });
    table->add(QStringLiteral("project.kn_task.back"), [=](const QJsonObject &data) {
        const QJsonValue tasks = data.value(kTasks);
        if (!isTaskList(tasks))
            return Reply::error(PackageParsingError);
        // Unlike forward, back requires an idle robot but never checks motor power or the safety
        // stop.
        if (model->robotState() != kIdle)
            return Reply::error(RobotStateError);
        if (!interpreter->hasProgram())
            return Reply::ok();
        return Reply::error(interpreter->stepBack(taskNames(tasks)));
    });
}

} // namespace rcsim
