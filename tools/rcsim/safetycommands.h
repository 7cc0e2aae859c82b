#ifndef RCSIM_SAFETYCOMMANDS_H
#define RCSIM_SAFETYCOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;

// The safety functions over the parameter store (storecommands.h must come first): a set of
// the collision detection or the virtual wall that switches the function on or off reports
// the new state after its answer, "safety.collision.set_state" {"collision_state"} and
// "safety.virtual_wall.state_change" {"wall_state"}. "motion.move.get_pos" answers the arm's
// pose (ControllerModel::monitorData), which the safe area and virtual wall pages read.
void addSafetyCommands(CommandTable *table, ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_SAFETYCOMMANDS_H
