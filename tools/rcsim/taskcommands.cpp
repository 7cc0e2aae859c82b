#include "taskcommands.h"

#include "commandtable.h"
#include "controllermodel.h"

#include <QJsonArray>
#include <QSharedPointer>

namespace rcsim {

namespace {

const QString kIdle = QStringLiteral("idle");
const QString kRunning = QStringLiteral("program_running");
const QString kRunningTasks = QStringLiteral("project.kn_task.running_tasks");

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
    // The tasks that run; shared by the handlers below.
    auto running = QSharedPointer<QJsonArray>::create();
    const auto tell = [notify, running] {
        notify(kRunningTasks, {{QStringLiteral("task_name"), *running}});
    };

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
        *running = tasks.toArray();
        setRobotState(model, kRunning);
        tell();
        return Reply::ok();
    });
    table->add(QStringLiteral("project.kn_task.stop"), [=](const QJsonObject &data) {
        if (!data.value(QLatin1String("tasks")).isUndefined()
            && !isTaskList(data.value(QLatin1String("tasks"))))
            return Reply::error(PackageParsingError);
        if (model->robotState() == kRunning) {
            *running = QJsonArray();
            setRobotState(model, kIdle);
            tell();
        }
        return Reply::ok();
    });
    for (const char *step : {"project.kn_task.back", "project.kn_task.forward"}) {
        table->add(QLatin1String(step), [model](const QJsonObject &data) {
            if (!isTaskList(data.value(QLatin1String("tasks"))))
                return Reply::error(PackageParsingError);
            if (model->robotState() != kIdle)
                return Reply::error(RobotStateError);
            return Reply::ok();
        });
    }
    table->add(QStringLiteral("project.kn_task.get_running_tasks"),
               [running](const QJsonObject &) {
                   return Reply::ok({{QStringLiteral("task_name"), *running}});
               });
}

} // namespace rcsim
