#ifndef RCSIM_MOTIONCOMMANDS_H
#define RCSIM_MOTIONCOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;
class JogMotion;

// "motion": jog start and move stop. The jog speed and space come from the store of
// "motion.jog.get_params"/"set_params", so addStoreCommands must have seeded it.
void addMotionCommands(CommandTable *table, ControllerModel *model, JogMotion *jog);

} // namespace rcsim

#endif // RCSIM_MOTIONCOMMANDS_H
