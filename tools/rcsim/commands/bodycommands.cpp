#include "rcsim/commands/bodycommands.h"

#include "rcsim/model/controllermodel.h"

#include <QJsonArray>

namespace rcsim {

namespace {
// A plausible seven-axis arm: link length, twist, offset and joint angle per axis.
const double BodySeed[28] = {0, -90, 340, 0, 0, 90, 0, 0, 0, -90, 400, 0, 0, 90, 0, 0,
                             0, -90, 400, 0, 0, 90, 0, 0, 0, 0,   126, 0};
} // namespace

void addBodyCommands(ControllerModel *model)
{
    QJsonArray body;
    for (double value : BodySeed)
        body.append(value);
    model->seed(QStringLiteral("robot.body.get_DH_params"), {{QStringLiteral("DH_params"), body}});
}

} // namespace rcsim
