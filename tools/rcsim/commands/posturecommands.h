#ifndef RCSIM_POSTURECOMMANDS_H
#define RCSIM_POSTURECOMMANDS_H

#include <QString>
#include <QVector>

namespace rcsim {

class CommandTable;
class ControllerModel;
class JogMotion;

// "motion.move.quick_turn" {"name": "home" | "drag" | "transport"}: a motion like a jog that
// turns every joint towards the posture; it ends at "motion.move.stop", when the link ends
// or when the posture is reached. The speed is the jog override of "motion.jog.get_params".
// A posture outside the arm's travel or, while they are on, the soft limits is refused with
// 20000 and the arm stays where it is (outsideJointLimits, safetycommands.h).
void addPostureCommands(CommandTable *table, ControllerModel *model, JogMotion *jog);

// The joints of a posture, degrees; empty for an unknown name.
QVector<double> postureJoints(const QString &name);

} // namespace rcsim

#endif // RCSIM_POSTURECOMMANDS_H
