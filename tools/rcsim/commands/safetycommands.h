#ifndef RCSIM_SAFETYCOMMANDS_H
#define RCSIM_SAFETYCOMMANDS_H

#include <QVector>

namespace rcsim {

class CommandTable;
class ControllerModel;

struct JointRange
{
    double lower = 0;
    double upper = 0;

    // Whether the range holds its joint: an axis whose bounds are equal is not limited.
    bool limits() const { return lower < upper; }
};

// The safety functions over the parameter store (storecommands.h must come first): a set of
// the collision detection or the virtual wall that switches the function on or off reports
// the new state after its answer, "safety.collision.set_state" {"collision_state"} and
// "safety.virtual_wall.state_change" {"wall_state"}. "motion.move.get_pos" answers the arm's
// pose (ControllerModel::monitorData), which the safe area and virtual wall pages read.
// The soft limits start from the arm's factory ranges, switched off.
void addSafetyCommands(CommandTable *table, ControllerModel *model);

// The soft limits the controller holds now: one range per joint (degrees), and whether they
// are switched on.
QVector<JointRange> softLimits(const ControllerModel *model);
bool softLimitsEnabled(const ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_SAFETYCOMMANDS_H
