/*
 * Tracks the current project and the running tasks. With no open folder, the current project is
 * only the path stored in the model. With an open folder, the answer comes from the folder, and a
 * reload goes through the folder before the resulting path is mirrored into the store.
 */
#include "rcsim/commands/projectstatecommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/disk/controllerfolder.h"
#include "rcsim/model/controllermodel.h"

#include <QJsonArray>

#include <algorithm>

namespace rcsim {

namespace {

const QString CurrentProject = QStringLiteral("project.get_cur_prj");
const QString RunningTasks = QStringLiteral("project.kn_task.get_running_tasks");
const QString PrjPath = QStringLiteral("prj_path");
const QString TaskName = QStringLiteral("task_name");

// An empty array counts as a text list.
bool isTextList(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(),
                       [](const QJsonValue &item) { return item.isString(); });
}

// A non-array, including an absent value, gives an empty list.
QStringList texts(const QJsonValue &list)
{
    QStringList result;
    for (const QJsonValue &item : list.toArray())
        result << item.toString();
    return result;
}

Reply reload(ControllerModel *model, ControllerFolder *folder, const QJsonObject &data)
{
    const QJsonValue path = data.value(PrjPath);
    const QJsonValue tasks = data.value(QStringLiteral("tasks"));
    // "prj_path" must be text; "tasks" may be absent, but if present every entry must be text.
    if (!path.isString() || (!tasks.isUndefined() && !isTextList(tasks)))
        return Reply::error(PackageParsingError);
    // Without a disk the controller only remembers the name it was given.
    if (!folder->isOpen()) {
        setCurrentProject(model, path.toString());
        return Reply::ok();
    }
    // The running program's files must not change under it.
    if (model->robotState() == QLatin1String("program_running"))
        return Reply::error(RobotStateError);
    // An absent "tasks" passes an empty list. A failed reload is answered as a parsing error, and
    // the stored project is left as it was.
    if (!folder->reload(path.toString(), texts(tasks)))
        return Reply::error(PackageParsingError);
    // Stores the folder's own project path, which is not necessarily the text that was requested.
    setCurrentProject(model, folder->project().prjPath);
    return Reply::ok();
}

Reply currentProjectAnswer(const ControllerModel *model, const ControllerFolder *folder)
{
    if (!folder->isOpen())
        return Reply::ok(model->stored(CurrentProject));
    // Built from the folder on each request, so the stored path is not used while a folder is
    // open.
    return Reply::ok({{PrjPath, folder->project().prjPath}});
}

} // namespace

void addProjectStateCommands(CommandTable *table, ControllerModel *model,
                             ControllerFolder *folder)
{
    // Starts with an empty project path and no running tasks.
    setCurrentProject(model, QString());
    setRunningTasks(model, {});
    table->add(CurrentProject, [model, folder](const QJsonObject &) {
        return currentProjectAnswer(model, folder);
    });
    table->add(RunningTasks,
               [model](const QJsonObject &) { return Reply::ok(model->stored(RunningTasks)); });
    table->add(QStringLiteral("project.reload"),
               [model, folder](const QJsonObject &data) { return reload(model, folder, data); });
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
    // The running tasks are stored as a text array under "task_name", which is exactly what
    // get_running_tasks answers.
    model->seed(RunningTasks, {{TaskName, QJsonArray::fromStringList(tasks)}});
}

} // namespace rcsim
