#ifndef RCSIM_SAFETYCOMMANDS_H
#define RCSIM_SAFETYCOMMANDS_H

#include <QString>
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

// A number as the motion messages write it: up to ten significant digits, no trailing zeros.
QString formatNumber(double value);

// The range each joint may take now: its travel (Arm::Travel), within the soft limits while
// they are on (an axis whose soft bounds are equal keeps its travel).
QVector<JointRange> jointRanges(const ControllerModel *model);

// Whether the joints (degrees, as a motion turns them, not wrapped) lie within the arm's
// travel and, while they are on, within the soft limits: empty when they do, else why not,
// for the first joint that does not: "J4 150 is outside its travel -120 to 120" or "J1 40 is
// outside the soft limits -170 to 30". A joint up to a millionth of a degree beyond a bound
// lies within it (the rounding of a solved angle); one that is no number lies outside. The
// value refused is printed to a tenth of a degree, or with as many more decimals as it takes
// to read outside the range ("J1 170.001 is outside its travel -170 to 170"). Every motion
// that goes to a joint target asks this before it starts (a program's motion, a quick turn).
QString outsideJointLimits(const ControllerModel *model, const QVector<double> &joints);
// The soft limits' part of it alone: empty while they are off.
QString outsideSoftLimits(const ControllerModel *model, const QVector<double> &joints);
// The refusal of a motion to the target (its name or text as the motion gives it) whose
// joints lie outside those limits, "Cannot reach <target>: <why>"; empty when they lie
// within. The text of the alarm of a program's motion and of a quick turn alike.
QString cannotReach(const ControllerModel *model, const QString &target,
                    const QVector<double> &joints);

} // namespace rcsim

#endif // RCSIM_SAFETYCOMMANDS_H
