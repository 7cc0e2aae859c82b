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

void addPostureCommands(CommandTable *table, ControllerModel *model, JogMotion *jog,
                        const AlarmReporter &alarm)
{
    const auto turn = [model, jog, alarm](const QJsonObject &data) {
        const QString name = data.value(QLatin1String("name")).toString();
        const QVector<double> target = postureJoints(name);
        if (target.isEmpty())
            return Reply::error(PackageParsingError);
        if (const int refusal = model->motionRefusal(true))
            return Reply::error(refusal);
        // A posture beyond the travel or the soft limits cannot be reached: the turn is
        // refused as a program's motion is, with an alarm that says why, before anything
        // moves; the request itself was carried out.
        const QString refusal = cannotReach(model, name, target);
        if (!refusal.isEmpty()) {
            qCInfo(lcRcsim).noquote() << "quick turn refused:" << refusal;
            alarm({{QStringLiteral("level"), QStringLiteral("error")},
                   {QStringLiteral("title"), QStringLiteral("Quick turn refused")},
                   {QStringLiteral("content"), refusal}});
            return Reply::ok();
        }
        const QJsonObject params = model->stored(QStringLiteral("motion.jog.get_params"));
        jog->turnTo(target, params.value(QLatin1String("override")).toDouble());
        return Reply::ok();
    };
    table->add(QStringLiteral("motion.move.quick_turn"), turn);
}

} // namespace rcsim
