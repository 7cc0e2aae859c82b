#ifndef RCSIM_PROJECTSTATECOMMANDS_H
#define RCSIM_PROJECTSTATECOMMANDS_H

#include <QString>
#include <QStringList>

namespace rcsim {

class CommandTable;
class ControllerModel;

// "project": the controller's current project and the tasks it runs, kept in the model's
// store. "get_cur_prj" answers the project file's path {"prj_path"}; "reload" makes its
// "prj_path" the current project (a request whose fields are not of the right kind is a
// parsing error); "kn_task.get_running_tasks" answers {"task_name": [...]}. A controller
// starts with no project and no running task. The notification
// "project.kn_task.running_tasks" is the test's to send (Simulator::notify).
void addProjectStateCommands(CommandTable *table, ControllerModel *model);

// Controls for tests and demonstrations.
void setCurrentProject(ControllerModel *model, const QString &prjPath);
QString currentProject(const ControllerModel *model);
void setRunningTasks(ControllerModel *model, const QStringList &tasks);

} // namespace rcsim

#endif // RCSIM_PROJECTSTATECOMMANDS_H
