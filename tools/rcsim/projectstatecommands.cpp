/*
 * Keeps the controller's current project path and its running task list as stored answers in
 * ControllerModel, and registers the commands that read them and the reload that changes the path.
 * addProjectStateCommands seeds both entries before it registers anything, so the two get commands
 * answer from the store even before any reload. setCurrentProject and setRunningTasks write the
 * same entries through seed, so a test's change shows in the next answer.
 */
#include "projectstatecommands.h"

#include "commandtable.h"
#include "controllermodel.h"

#include <QJsonArray>

#include <algorithm>

namespace rcsim {

namespace {

// The store keys are the get commands' own names, so model->stored() on them returns exactly what
// the station is answered.
const QString CurrentProject = QStringLiteral("project.get_cur_prj");
const QString RunningTasks = QStringLiteral("project.kn_task.get_running_tasks");
const QString PrjPath = QStringLiteral("prj_path");
const QString TaskName = QStringLiteral("task_name");

// An empty array counts as a text list, and any single non-string item fails it.
bool isTextList(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(),
                       [](const QJsonValue &item) { return item.isString(); });
}

Reply reload(ControllerModel *model, const QJsonObject &data)
{
    const QJsonValue path = data.value(PrjPath);
    const QJsonValue tasks = data.value(QStringLiteral("tasks"));
    // prj_path must be a string, and an empty one passes; tasks may be absent, but when present it
    // must be a list of strings.
    if (!path.isString() || (!tasks.isUndefined() && !isTextList(tasks)))
        return Reply::error(PackageParsingError);
    // Only the path is stored: the tasks list is checked for its form alone.
    setCurrentProject(model, path.toString());
    return Reply::ok();
}

} // namespace

void addProjectStateCommands(CommandTable *table, ControllerModel *model)
{
    // With these seeds, the get commands answer {"prj_path": ""} and {"task_name": []} until
    // something sets them.
    setCurrentProject(model, QString());
    setRunningTasks(model, {});
    table->add(CurrentProject,
               [model](const QJsonObject &) { return Reply::ok(model->stored(CurrentProject)); });
    table->add(RunningTasks,
               [model](const QJsonObject &) { return Reply::ok(model->stored(RunningTasks)); });
    table->add(QStringLiteral("project.reload"),
               [model](const QJsonObject &data) { return reload(model, data); });
}

void setCurrentProject(ControllerModel *model, const QString &prjPath)
{
    model->seed(CurrentProject, {{PrjPath, prjPath}});
}

QString currentProject(const ControllerModel *model)
{
    return model->stored(CurrentProject).value(PrjPath).toString();
}

void setRunningTasks(ControllerModel *model, const QStringList &tasks)
{
    model->seed(RunningTasks, {{TaskName, QJsonArray::fromStringList(tasks)}});
}

} // namespace rcsim
