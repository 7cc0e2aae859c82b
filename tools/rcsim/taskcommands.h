#ifndef RCSIM_TASKCOMMANDS_H
#define RCSIM_TASKCOMMANDS_H

#include <functional>

class QJsonObject;
class QString;

namespace rcsim {

class CommandTable;
class ControllerModel;

// "project.kn_task": run moves an idle robot with motor power to "program_running" and
// notifies "project.kn_task.running_tasks" with the tasks it was given; stop returns to
// "idle" and notifies an empty list; back and forward answer while the robot is idle.
// The running tasks are kept where "get_running_tasks" answers them from
// (projectstatecommands.h). notify sends a notification.
using Notifier = std::function<void(const QString &cmd, const QJsonObject &data)>;
void addTaskCommands(CommandTable *table, ControllerModel *model, const Notifier &notify);

} // namespace rcsim

#endif // RCSIM_TASKCOMMANDS_H
