#ifndef RCSIM_LOGCOMMANDS_H
#define RCSIM_LOGCOMMANDS_H

namespace rcsim {

class AlarmHistory;
class CommandTable;

// "system.alarm.query": pages of the controller's alarm log; "system.alarm.statis": its
// counts and time windows (see AlarmHistory::query and AlarmHistory::statis).
void addLogCommands(CommandTable *table, const AlarmHistory *history);

} // namespace rcsim

#endif // RCSIM_LOGCOMMANDS_H
