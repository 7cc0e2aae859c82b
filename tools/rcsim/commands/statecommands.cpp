/*
 * Registers the "system.state" commands on the table against the model's state: the two mode
 * switches share one handler builder that asks the model whether a change is allowed, motor on
 * checks the safety stop, motor off halts the jog before cutting power, and the four queries share
 * a builder that answers one field of the state. No handler reads its request data.
 */
#include "rcsim/commands/statecommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/jogmotion.h"

namespace rcsim {

namespace {

CommandTable::Handler modeSwitch(ControllerModel *model, const QString &mode)
{
    return [model, mode](const QJsonObject &) {
        // Any nonzero code from the model is sent back as the error and the state is left alone;
        // only "operate" changes on success.
        if (const int refusal = model->modeSwitchRefusal())
            return Reply::error(refusal);
        model->setState({{QStringLiteral("operate"), mode}});
        return Reply::ok();
    };
}

CommandTable::Handler stateQuery(ControllerModel *model, const QString &field)
{
    return [model, field](const QJsonObject &) {
        // Answers the field under its own name, e.g. {"power": "on"}, as it stands in the model's
        // state at the moment of the call.
        return Reply::ok({{field, model->state().value(field)}});
    };
}

} // namespace

void addStateCommands(CommandTable *table, ControllerModel *model, JogMotion *jog)
{
    table->add(QStringLiteral("system.state.switch_manual"),
               modeSwitch(model, QStringLiteral("manual")));
    table->add(QStringLiteral("system.state.switch_auto"),
               modeSwitch(model, QStringLiteral("auto")));
    table->add(QStringLiteral("system.state.switch_motor_on"), [model](const QJsonObject &) {
        // Only the safety stop is checked: any value other than "NStop" refuses, and switching on
        // while already on just sets "on" again.
        if (model->safetyStop() != QLatin1String("NStop"))
            return Reply::error(SafetyStopError);
        model->setState({{QStringLiteral("power"), QStringLiteral("on")}});
        return Reply::ok();
    });
    // Power off always succeeds and ends any motion first.
    table->add(QStringLiteral("system.state.switch_motor_off"), [model, jog](const QJsonObject &) {
        jog->stop();
        model->setState({{QStringLiteral("power"), QStringLiteral("off")}});
        return Reply::ok();
    });
    table->add(QStringLiteral("system.state.get_operate"),
               stateQuery(model, QStringLiteral("operate")));
    table->add(QStringLiteral("system.state.get_motor"),
               stateQuery(model, QStringLiteral("power")));
    table->add(QStringLiteral("system.state.get_robot_state"),
               stateQuery(model, QStringLiteral("robot_state")));
    table->add(QStringLiteral("system.state.get_safety_stop"),
               stateQuery(model, QStringLiteral("safety_stop")));
}

} // namespace rcsim
