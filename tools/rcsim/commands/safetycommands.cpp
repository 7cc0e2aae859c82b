#include "rcsim/commands/safetycommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/kinematics.h"

#include <QJsonArray>

namespace rcsim {

namespace {

struct SwitchReport
{
    const char *item;   // "safety.<item>.get_params" / "set_params"
    const char *notify; // the notification of a change of "enable"
    const char *field;  // its field
};

const SwitchReport Reports[] = {
    {"collision", "safety.collision.set_state", "collision_state"},
    {"virtual_wall", "safety.virtual_wall.state_change", "wall_state"},
};

const QString SoftLimit = QStringLiteral("safety.soft_limit.get_params");

// The arm's soft limits as it leaves the factory: each joint's travel (kinematics.h). Off
// until the operator switches them on.
void seedSoftLimits(ControllerModel *model)
{
    QJsonArray lower;
    QJsonArray upper;
    for (double travel : Arm::Travel) {
        lower.append(-travel);
        upper.append(travel);
    }
    model->seed(SoftLimit, {{QStringLiteral("enable"), false},
                            {QStringLiteral("lower"), lower},
                            {QStringLiteral("upper"), upper}});
}

} // namespace

QVector<JointRange> softLimits(const ControllerModel *model)
{
    const QJsonObject stored = model->stored(SoftLimit);
    const QJsonArray lower = stored.value(QStringLiteral("lower")).toArray();
    const QJsonArray upper = stored.value(QStringLiteral("upper")).toArray();
    QVector<JointRange> ranges;
    for (int joint = 0; joint < ControllerModel::kJoints; ++joint)
        ranges.append({lower.at(joint).toDouble(), upper.at(joint).toDouble()});
    return ranges;
}

bool softLimitsEnabled(const ControllerModel *model)
{
    return model->stored(SoftLimit).value(QStringLiteral("enable")).toBool();
}

void addSafetyCommands(CommandTable *table, ControllerModel *model)
{
    seedSoftLimits(model);
    const QString enable = QStringLiteral("enable");
    for (const SwitchReport &report : Reports) {
        const QString item = QLatin1String(report.item);
        const QString get = QStringLiteral("safety.%1.get_params").arg(item);
        const QString set = QStringLiteral("safety.%1.set_params").arg(item);
        const CommandTable::Handler store = table->handler(set);
        if (!store)
            continue;
        const QString notify = QLatin1String(report.notify);
        const QString field = QLatin1String(report.field);
        table->add(set, [=](const QJsonObject &data) {
            const QJsonValue before = model->stored(get).value(enable);
            const Reply reply = store(data);
            const QJsonValue after = model->stored(get).value(enable);
            if (reply.errorCode == NoError && after != before)
                model->raise(notify, {{field, after}});
            return reply;
        });
    }
    table->add(QStringLiteral("motion.move.get_pos"),
               [model](const QJsonObject &) { return Reply::ok(model->monitorData()); });
}

} // namespace rcsim
