/*
 * Registers the dynamic identification handlers, which keep the mode as "ident_mode" in the store
 * of GetMode. The handler already registered for "motion.move.stop" is wrapped so that every stop
 * also resets that mode to 0.
 */
#include "rcsim/commands/identifycommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"

namespace rcsim {

namespace {
const QString GetMode = QStringLiteral("motion.dynamic_identify.get_mode");
const QString Start = QStringLiteral("motion.dynamic_identify.start");
const QString Stop = QStringLiteral("motion.move.stop");
const QString Mode = QStringLiteral("ident_mode");
const QString Duration = QStringLiteral("mode_duration");

void setMode(ControllerModel *model, int mode)
{
    model->store(GetMode, {{Mode, mode}});
}
} // namespace

void addIdentifyCommands(CommandTable *table, ControllerModel *model)
{
    setMode(model, 0);
    // The duration answered by start is read from this store on each request, so a test that
    // changes it changes the answer.
    model->seed(Start, {{Duration, 30.33}});
    table->add(GetMode, [model](const QJsonObject &) {
        return Reply::ok({{Mode, model->stored(GetMode).value(Mode).toInt()}});
    });
    table->add(Start, [model](const QJsonObject &data) {
        const bool run = data.value(QLatin1String("type")).toInt() == 1;
        const bool preheat = data.value(QLatin1String("preheat")).toInt() > 0;
        // Type other than 1 gives 1; type 1 with preheat above 0 gives 2; otherwise 3. For
        // example, {"type": 1, "preheat": 0} gives 3.
        setMode(model, !run ? 1 : preheat ? 2 : 3);
        return Reply::ok({{Duration, model->stored(Start).value(Duration)}});
    });
    // Taken before add replaces it. The mode is reset before the earlier stop runs. With no
    // earlier handler, the wrapper only answers ok.
    const CommandTable::Handler stop = table->handler(Stop);
    table->add(Stop, [model, stop](const QJsonObject &data) {
        setMode(model, 0);
        return stop ? stop(data) : Reply::ok();
    });
}

} // namespace rcsim
