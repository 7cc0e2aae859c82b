/*
 * Registers the jog start and move stop handlers that drive the shared JogMotion. Start checks the
 * request fields first, then asks the model for a motion refusal, then reads the override and
 * space from the jog parameter store before starting.
 */
#include "rcsim/commands/motioncommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/jogmotion.h"

#include <cmath>

namespace rcsim {

namespace {

bool isAxisIndex(const QJsonValue &value)
{
    const double index = value.toDouble(-1);
    return value.isDouble() && index >= 0 && index < ControllerModel::kJoints
           && std::floor(index) == index;
}

Reply startJog(ControllerModel *model, JogMotion *jog, const QJsonObject &data)
{
    const QJsonValue index = data.value(QLatin1String("index"));
    const QJsonValue direction = data.value(QLatin1String("direction"));
    if (!isAxisIndex(index) || !direction.isBool())
        return Reply::error(PackageParsingError);
    // A nonzero refusal code is answered as the error, and the jog does not start.
    if (const int refusal = model->motionRefusal(true))
        return Reply::error(refusal);
    const QJsonObject params = model->stored(QStringLiteral("motion.jog.get_params"));
    // A missing space falls back to joint space, and a missing override becomes 0.
    const int space = params.value(QLatin1String("space")).toInt(JogMotion::kJointSpace);
    jog->start(index.toInt(), direction.toBool(),
               params.value(QLatin1String("override")).toDouble(), space);
    return Reply::ok();
}

} // namespace

void addMotionCommands(CommandTable *table, ControllerModel *model, JogMotion *jog)
{
    table->add(QStringLiteral("motion.jog.start"), [model, jog](const QJsonObject &data) {
        return startJog(model, jog, data);
    });
    // Stops the jog unconditionally and always answers ok.
    table->add(QStringLiteral("motion.move.stop"), [jog](const QJsonObject &) {
        jog->stop();
        return Reply::ok();
    });
}

} // namespace rcsim
