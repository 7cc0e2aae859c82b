#ifndef RCSIM_TASKCOMMANDS_H
#define RCSIM_TASKCOMMANDS_H

#include <functional>

class QJsonObject;
class QString;

namespace rcsim {

class CommandTable;
class ControllerModel;
class Interpreter;

// "project.kn_task": run (an idle robot with motor power and no safety stop), stop, the
// steps forward and back (an idle robot) and check. With a loaded project the interpreter
// runs and checks the program (interpreter.h); without one, run only moves the robot to
// "program_running" and notifies "project.kn_task.running_tasks" with the tasks it was
// given, stop returns to "idle" and notifies an empty list, the steps only answer and check
// finds nothing. The running tasks are kept
// where "get_running_tasks" answers them from (projectstatecommands.h). notify sends a
// notification.
using Notifier = std::function<void(const QString &cmd, const QJsonObject &data)>;
void addTaskCommands(CommandTable *table, ControllerModel *model, const Notifier &notify,
                     Interpreter *interpreter);

} // namespace rcsim

#endif // RCSIM_TASKCOMMANDS_H
