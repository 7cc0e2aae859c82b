#include "rcsim/commands/safetycommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/kinematics.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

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

// How far beyond a bound a joint may lie and still count as within it: the rounding of a
// solved or summed angle, not a turn of the arm.
const double LimitMargin = 1e-6;

// A refused joint value as the messages print it: to a tenth of a degree, or with as many
// more decimals (no trailing zeros) as it takes to read outside [lower, upper], so that a
// value just beyond a bound never reads as the bound.
QString refusedValue(double value, double lower, double upper)
{
    for (int decimals = 1; decimals <= 9 && std::abs(value) < 1e9; ++decimals) {
        QString text = QString::number(value, 'f', decimals);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        const double shown = text.toDouble();
        if (shown < lower || shown > upper)
            return text;
    }
    return QString::number(value, 'g', 17);
}

// Empty when every joint lies within its travel, else why not.
QString outsideTravel(const QVector<double> &joints)
{
    for (int i = 0; i < joints.size() && i < Arm::Joints; ++i) {
        const double travel = Arm::Travel[i];
        // Written so that a value that is no number (a solve gone wrong) lies outside too.
        if (!(std::abs(joints.at(i)) <= travel + LimitMargin)) {
            return QStringLiteral("J%1 %2 is outside its travel %3 to %4")
                .arg(i + 1)
                .arg(refusedValue(joints.at(i), -travel, travel), formatNumber(-travel),
                     formatNumber(travel));
        }
    }
    return QString();
}

} // namespace

QString formatNumber(double value)
{
    return QString::number(value, 'g', 10);
}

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

QVector<JointRange> jointRanges(const ControllerModel *model)
{
    const bool soft = softLimitsEnabled(model);
    const QVector<JointRange> limits = softLimits(model);
    QVector<JointRange> ranges;
    for (int i = 0; i < Arm::Joints; ++i) {
        JointRange range{-Arm::Travel[i], Arm::Travel[i]};
        if (soft && limits.at(i).limits()) {
            range.lower = std::max(range.lower, limits.at(i).lower);
            range.upper = std::min(range.upper, limits.at(i).upper);
        }
        ranges.append(range);
    }
    return ranges;
}

QString outsideJointLimits(const ControllerModel *model, const QVector<double> &joints)
{
    const QString outside = outsideTravel(joints);
    return outside.isEmpty() ? outsideSoftLimits(model, joints) : outside;
}

QString cannotReach(const ControllerModel *model, const QString &target,
                    const QVector<double> &joints)
{
    const QString outside = outsideJointLimits(model, joints);
    return outside.isEmpty() ? QString()
                             : QStringLiteral("Cannot reach %1: %2").arg(target, outside);
}

QString outsideSoftLimits(const ControllerModel *model, const QVector<double> &joints)
{
    if (!softLimitsEnabled(model))
        return QString();
    const QVector<JointRange> limits = softLimits(model);
    for (int i = 0; i < joints.size() && i < limits.size(); ++i) {
        const JointRange &range = limits.at(i);
        const double joint = joints.at(i);
        if (range.limits()
            && !(joint >= range.lower - LimitMargin && joint <= range.upper + LimitMargin)) {
            return QStringLiteral("J%1 %2 is outside the soft limits %3 to %4")
                .arg(i + 1)
                .arg(refusedValue(joint, range.lower, range.upper), formatNumber(range.lower),
                     formatNumber(range.upper));
        }
    }
    return QString();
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
