/*
 * Wraps the parameter store's set handlers for collision detection and the virtual wall, so that a
 * change of their "enable" field is reported as a notification. It also registers the pose query.
 * Each wrapper reads "enable" from the store before and after calling the original handler, and
 * compares the two values.
 */
#include "safetycommands.h"

#include "commandtable.h"
#include "controllermodel.h"

namespace rcsim {

namespace {

struct SwitchReport
{
    const char *item;   // "safety.<item>.get_params" / "set_params"
    const char *notify; // the notification of a change of "enable"
    const char *field;  // its field
};

// The two functions that are reported; each entry's item gives both the get and the set command
// names.
const SwitchReport Reports[] = {
    {"collision", "safety.collision.set_state", "collision_state"},
    {"virtual_wall", "safety.virtual_wall.state_change", "wall_state"},
};

} // namespace

void addSafetyCommands(CommandTable *table, ControllerModel *model)
{
    const QString enable = QStringLiteral("enable");
    for (const SwitchReport &report : Reports) {
        const QString item = QLatin1String(report.item);
        const QString get = QStringLiteral("safety.%1.get_params").arg(item);
        const QString set = QStringLiteral("safety.%1.set_params").arg(item);
        // This is the store's own set handler; when none is registered yet, the item is skipped
        // and its sets are not reported.
        const CommandTable::Handler store = table->handler(set);
        if (!store)
            continue;
        const QString notify = QLatin1String(report.notify);
        const QString field = QLatin1String(report.field);
        // The wrapper captures copies of the handler, the model pointer and the names, so it stays
        // valid after this loop ends.
        table->add(set, [=](const QJsonObject &data) {
            const QJsonValue before = model->stored(get).value(enable);
            const Reply reply = store(data);
            const QJsonValue after = model->stored(get).value(enable);
            // Only a successful set that changes the value notifies: switching enable from false
            // to true raises "safety.collision.set_state" {"collision_state": true}, and setting
            // true again raises nothing.
            if (reply.errorCode == NoError && after != before)
                model->raise(notify, {{field, after}});
            return reply;
        });
    }
    table->add(QStringLiteral("motion.move.get_pos"),
               [model](const QJsonObject &) { return Reply::ok(model->monitorData()); });
}

} // namespace rcsim
