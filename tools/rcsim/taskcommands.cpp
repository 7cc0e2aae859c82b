/*
 * Registers the "project.kn_task" run, stop, back and forward handlers on the command table; each
 * handler validates the request's "tasks" value and reads the controller model before it changes
 * anything. Run and stop share one local lambda. That lambda stores the task names through
 * setRunningTasks and then sends the running-tasks notification with the same array, so the stored
 * list and the notified list cannot differ.
 */
#include "taskcommands.h"

#include "commandtable.h"
#include "controllermodel.h"
#include "projectstatecommands.h"

#include <QJsonArray>

namespace rcsim {

namespace {

const QString kIdle = QStringLiteral("idle");
const QString kRunning = QStringLiteral("program_running");
const QString kRunningTasks = QStringLiteral("project.kn_task.running_tasks");

// An empty array passes, so run with "tasks": [] is accepted and notifies an empty list.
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

void setRobotState(ControllerModel *model, const QString &state)
{
    model->setState({{QStringLiteral("robot_state"), state}});
}

} // namespace

void addTaskCommands(CommandTable *table, ControllerModel *model, const Notifier &notify)
{
    // The running tasks live where "get_running_tasks" answers them from.
    const auto run = [model, notify](const QJsonArray &tasks) {
        QStringList names;
        for (const QJsonValue &task : tasks)
            names.append(task.toString());
        setRunningTasks(model, names);
        notify(kRunningTasks, {{QStringLiteral("task_name"), tasks}});
    };

    // The checks run in this order: package shape, safety stop, power, robot state. A malformed
    // package therefore answers PackageParsingError even when the robot is also safety-stopped.
    table->add(QStringLiteral("project.kn_task.run"), [=](const QJsonObject &data) {
        const QJsonValue tasks = data.value(QLatin1String("tasks"));
        if (!isTaskList(tasks))
            return Reply::error(PackageParsingError);
        if (model->safetyStop() != QLatin1String("NStop"))
            return Reply::error(SafetyStopError);
        if (model->power() != QLatin1String("on"))
            return Reply::error(MotorPowerError);
        if (model->robotState() != kIdle)
            return Reply::error(RobotStateError);
        // The state is set before the tasks are stored and notified, so a listener reacting to the
        // notification already sees "program_running".
        setRobotState(model, kRunning);
        run(tasks.toArray());
        return Reply::ok();
    });
    // "tasks" may be absent, but when present it must be a string list. Stopping a robot that is
    // not running still answers ok, changes nothing and sends no notification.
    table->add(QStringLiteral("project.kn_task.stop"), [=](const QJsonObject &data) {
        if (!data.value(QLatin1String("tasks")).isUndefined()
            && !isTaskList(data.value(QLatin1String("tasks"))))
            return Reply::error(PackageParsingError);
        if (model->robotState() == kRunning) {
            setRobotState(model, kIdle);
            run(QJsonArray());
        }
        return Reply::ok();
    });
    // Back and forward share one handler that only validates and answers; neither touches state or
    // notifies.
    for (const char *step : {"project.kn_task.back", "project.kn_task.forward"}) {
        table->add(QLatin1String(step), [model](const QJsonObject &data) {
            if (!isTaskList(data.value(QLatin1String("tasks"))))
                return Reply::error(PackageParsingError);
            if (model->robotState() != kIdle)
                return Reply::error(RobotStateError);
            return Reply::ok();
        });
    }
}

} // namespace rcsim
