#ifndef RCSIM_PROJECTSTATECOMMANDS_H
#define RCSIM_PROJECTSTATECOMMANDS_H

#include <QString>
#include <QStringList>

namespace rcsim {

class CommandTable;
class ControllerFolder;
class ControllerModel;

// "project": the controller's current project and the tasks it runs. "get_cur_prj" answers
// the project file's path {"prj_path"}; "reload" makes its "prj_path" the current project (a
// request whose fields are not of the right kind is a parsing error);
// "kn_task.get_running_tasks" answers {"task_name": [...]}. The notification
// "project.kn_task.running_tasks" is the test's to send (Simulator::notify).
//
// With a disk (ControllerFolder open) "reload" reads the project file at "prj_path" on the
// disk with its tasks and refuses, with a parsing error, a path off the disk or a file it
// cannot read, and with a robot state error while a program runs; "get_cur_prj" answers
// the loaded project while its project file is on the disk, which the disk remembers across
// restarts. Without one the current project is only the remembered name, kept in the
// model's store, and a controller starts with no project and no running task.
void addProjectStateCommands(CommandTable *table, ControllerModel *model,
                             ControllerFolder *folder);

// Controls for tests and demonstrations.
void setCurrentProject(ControllerModel *model, const QString &prjPath);
QString currentProject(const ControllerModel *model);
void setRunningTasks(ControllerModel *model, const QStringList &tasks);

} // namespace rcsim

#endif // RCSIM_PROJECTSTATECOMMANDS_H
