#ifndef RCSIM_POSTURECOMMANDS_H
#define RCSIM_POSTURECOMMANDS_H

#include "rcsim/commands/commandtable.h"

#include <QString>
#include <QVector>

namespace rcsim {

class ControllerModel;
class JogMotion;

// "motion.move.quick_turn" {"name": "home" | "drag" | "transport"}: a motion like a jog that
// turns every joint towards the posture; it ends at "motion.move.stop", when the link ends
// or when the posture is reached. The speed is the jog override of "motion.jog.get_params".
// A posture outside the arm's travel or, while they are on, the soft limits is refused as a
// program's motion is: the request is answered 0, alarm reports the error "Quick turn
// refused" whose content says why ("Cannot reach transport: J4 110 is outside the soft
// limits -120 to 100", cannotReach in safetycommands.h), and the arm stays where it is.
void addPostureCommands(CommandTable *table, ControllerModel *model, JogMotion *jog,
                        const AlarmReporter &alarm);

// The joints of a posture, degrees; empty for an unknown name.
QVector<double> postureJoints(const QString &name);

} // namespace rcsim

#endif // RCSIM_POSTURECOMMANDS_H
