#ifndef RCSIM_IDENTIFYCOMMANDS_H
#define RCSIM_IDENTIFYCOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;

// The dynamic identification: "motion.dynamic_identify.start" sets the mode (type 0: 1
// testing; type 1: 2 preheating with preheat hours, else 3 running) and answers the
// "mode_duration" of the store "motion.dynamic_identify.start" (a test sets it, 30.33
// before); "get_mode" answers "ident_mode"; "motion.move.stop" sets it back to 0 (after
// whatever else stop does). Results and times are notifications a test sends itself.
// Call after addMotionCommands, whose stop it wraps.
void addIdentifyCommands(CommandTable *table, ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_IDENTIFYCOMMANDS_H
