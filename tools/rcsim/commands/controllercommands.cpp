/*
 * Registers the controller parameter, alarm level, reboot and encoder alarm handlers. At
 * registration it stores the initial parameters, including the current local time, under kParams.
 * It also seeds the default level list info, warning and error. "set_params" changes only the
 * time, and the model's clockResult decides whether the time is stored and which result
 * notification follows.
 */
#include "rcsim/commands/controllercommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/rcsimlog.h"

#include <QDateTime>
#include <QJsonArray>

namespace rcsim {

namespace {

const QString kParams = QStringLiteral("system.controller.get_params");
const QString kAlarmLevels = QStringLiteral("system.alarm.set");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString kLevel = QStringLiteral("level");

// An empty array counts as a valid level list.
bool isLevelList(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &word : value.toArray()) {
        if (!word.isString())
            return false;
    }
    return true;
}

Reply setClock(ControllerModel *model, const QJsonObject &data)
{
    const QString time = data.value(QLatin1String("time")).toString();
    // A missing time reads as an empty string, which fails to parse, as does any text not in
    // kTimeFormat.
    if (!QDateTime::fromString(time, kTimeFormat).isValid())
        return Reply::error(PackageParsingError);
    const ControllerModel::ClockResult result = model->clockResult();
    // Succeeds stores and raises true; Fails raises false without storing; Silent stores without
    // raising.
    if (result != ControllerModel::ClockResult::Fails)
        model->store(kParams, {{QStringLiteral("time"), time}});
    if (result != ControllerModel::ClockResult::Silent)
        model->raise(QStringLiteral("system.controller.result"),
                     {{QStringLiteral("time_result"),
                       result == ControllerModel::ClockResult::Succeeds}});
    return Reply::ok();
}

Reply alarmLevels(ControllerModel *model, const QJsonObject &data)
{
    const QString command = data.value(QLatin1String("command")).toString();
    if (command == QLatin1String("read"))
        return Reply::ok({{kLevel, model->stored(kAlarmLevels).value(kLevel)}});
    // Any other command word fails, as does "set" with a non-string entry or no level array.
    if (command != QLatin1String("set") || !isLevelList(data.value(kLevel)))
        return Reply::error(PackageParsingError);
    model->store(kAlarmLevels, {{kLevel, data.value(kLevel)}});
    // The result is the string "true", not a JSON boolean.
    return Reply::ok({{QStringLiteral("result"), QStringLiteral("true")}});
}

} // namespace

void addControllerCommands(CommandTable *table, ControllerModel *model)
{
    model->store(kParams,
                 {{QStringLiteral("version"), QStringLiteral("R_2026.11.30.A")},
                  {QStringLiteral("robot_type"), robotType()},
                  {QStringLiteral("mac_addr"), QStringLiteral("00-1b-21-3a-4c-5d")},
                  {QStringLiteral("time"),
                   QDateTime::currentDateTime().toString(kTimeFormat)}});
    model->seed(kAlarmLevels, {{kLevel, QJsonArray{"info", "warning", "error"}}});

    table->add(QStringLiteral("system.controller.set_params"),
               [model](const QJsonObject &data) { return setClock(model, data); });
    table->add(QStringLiteral("system.controller.set_alias"), [model](const QJsonObject &data) {
        const QJsonValue alias = data.value(QLatin1String("alias"));
        // Any string is accepted, the empty one included.
        if (!alias.isString())
            return Reply::error(PackageParsingError);
        model->store(kParams, {{QStringLiteral("alias"), alias}});
        return Reply::ok();
    });
    table->add(kAlarmLevels,
               [model](const QJsonObject &data) { return alarmLevels(model, data); });
    // Only logs and answers ok; the model is left unchanged.
    table->add(QStringLiteral("system.controller.reboot"), [](const QJsonObject &) {
        qCInfo(lcRcsim) << "reboot requested";
        return Reply::ok();
    });
    // Like reboot, this only logs and answers ok.
    table->add(QStringLiteral("robot.servo.clear_alarm"), [](const QJsonObject &) {
        qCInfo(lcRcsim) << "multi-turn encoder alarm cleared";
        return Reply::ok();
    });
}

} // namespace rcsim
