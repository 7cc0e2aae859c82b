#ifndef RCSIM_CONTROLLERCOMMANDS_H
#define RCSIM_CONTROLLERCOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;

// The controller's own parameters, over the store of "system.controller.get_params":
// "set_params" takes a clock time ("yyyy-MM-dd hh:mm:ss") and then reports the clock change
// with "system.controller.result" {"time_result"} as ControllerModel::clockResult says;
// "set_alias" stores the alias; "system.alarm.set" reads ({"level"}) or sets ({"result":
// "true"}) the alarm levels the controller saves to its log; "system.controller.reboot" and
// "robot.servo.clear_alarm" are logged (and in the request log).
void addControllerCommands(CommandTable *table, ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_CONTROLLERCOMMANDS_H
