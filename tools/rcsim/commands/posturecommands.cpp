#include "rcsim/commands/posturecommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/commands/safetycommands.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/jogmotion.h"
#include "rcsim/rcsimlog.h"

namespace rcsim {

QVector<double> postureJoints(const QString &name)
{
    if (name == QLatin1String("home"))
        return {0, 0, 0, 0, 0, 0, 0};
    if (name == QLatin1String("drag"))
        return {0, 30, 0, 90, 0, -30, 0};
    if (name == QLatin1String("transport"))
        return {0, -60, 0, 110, 0, 60, 0};
    return {};
}

void addPostureCommands(CommandTable *table, ControllerModel *model, JogMotion *jog)
{
    table->add(QStringLiteral("motion.move.quick_turn"), [model, jog](const QJsonObject &data) {
        const QVector<double> target =
            postureJoints(data.value(QLatin1String("name")).toString());
        if (target.isEmpty())
            return Reply::error(PackageParsingError);
        if (const int refusal = model->motionRefusal(true))
            return Reply::error(refusal);
        // A posture beyond the travel or the soft limits cannot be reached: the turn is
        // refused with the code of every request the controller cannot carry out, before
        // anything moves.
        const QString outside = outsideJointLimits(model, target);
        if (!outside.isEmpty()) {
            qCInfo(lcRcsim).noquote() << "quick turn refused:" << outside;
            return Reply::error(PackageParsingError);
        }
        const QJsonObject params = model->stored(QStringLiteral("motion.jog.get_params"));
        jog->turnTo(target, params.value(QLatin1String("override")).toDouble());
        return Reply::ok();
    });
}

} // namespace rcsim
