#ifndef RCSIM_ALARMCOMMANDS_H
#define RCSIM_ALARMCOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;

// "system.alarm.verify": the station confirms that the operator has seen an alarm report
// that asked for a message box; the model records the id (ControllerModel::verifiedAlarms).
void addAlarmCommands(CommandTable *table, ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_ALARMCOMMANDS_H
