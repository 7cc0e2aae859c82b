/*
 * Registers the demonstration commands on the table. The mode, start, pause and stop commands
 * change the model's "robot_state", with start, pause and stop acting only while that state begins
 * with "demo". The chosen demonstration name and the loop flag live in one DemoChoice, shared by
 * the handlers that use it, so they persist between requests.
 */
#include "rcsim/commands/democommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"

#include <memory>

namespace rcsim {

namespace {
// Held through a shared_ptr captured by each handler, so every copy of a handler sees the same
// choice; the loop mode defaults to on.
struct DemoChoice
{
    QString name;
    bool loop = true;
};

// Builds a handler that moves to state only from a "demo…" state. For example, from "demo" a start
// gives "demo_running"; from "idle" a start changes nothing but is still answered ok.
CommandTable::Handler robotState(ControllerModel *model, const QString &state)
{
    // Only in demonstration mode: elsewhere there is no demonstration to run or stop.
    return [model, state](const QJsonObject &) {
        if (model->robotState().startsWith(QLatin1String("demo")))
            model->setState({{QStringLiteral("robot_state"), state}});
        return Reply::ok();
    };
}
} // namespace

void addDemoCommands(CommandTable *table, ControllerModel *model)
{
    auto choice = std::make_shared<DemoChoice>();
    table->add(QStringLiteral("app.demo.mode"), [model](const QJsonObject &data) {
        // Any "mode" other than the text "on", including a missing one, turns the mode off and
        // sets "idle".
        const bool on = data.value(QStringLiteral("mode")).toString() == QLatin1String("on");
        model->setState({{QStringLiteral("robot_state"),
                          on ? QStringLiteral("demo") : QStringLiteral("idle")}});
        return Reply::ok();
    });
    table->add(QStringLiteral("app.demo.start"), robotState(model, QStringLiteral("demo_running")));
    table->add(QStringLiteral("app.demo.pause"), robotState(model, QStringLiteral("demo")));
    table->add(QStringLiteral("app.demo.stop"), robotState(model, QStringLiteral("demo")));
    table->add(QStringLiteral("app.demo.select_demo"), [choice](const QJsonObject &data) {
        choice->name = data.value(QStringLiteral("name")).toString();
        return Reply::ok();
    });
    table->add(QStringLiteral("app.demo.set_loop_mode"), [choice](const QJsonObject &data) {
        // A missing or non-boolean "loop_mode" counts as true.
        choice->loop = data.value(QStringLiteral("loop_mode")).toBool(true);
        return Reply::ok();
    });
    table->add(QStringLiteral("app.demo.get_cur_demo"), [choice](const QJsonObject &) {
        return Reply::ok({{QStringLiteral("name"), choice->name}});
    });
}

} // namespace rcsim
