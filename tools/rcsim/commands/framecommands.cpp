/*
 * Seeds the store of "robot.frame.get_current" with "tool0" and "wobj0" as the starting current
 * tool and work object.
 */
#include "rcsim/commands/framecommands.h"

#include "rcsim/model/controllermodel.h"

namespace rcsim {

void addFrameCommands(ControllerModel *model)
{
    model->seed(QStringLiteral("robot.frame.get_current"),
                {{QStringLiteral("tool_name"), QStringLiteral("tool0")},
                 {QStringLiteral("wobj_name"), QStringLiteral("wobj0")}});
}

} // namespace rcsim
