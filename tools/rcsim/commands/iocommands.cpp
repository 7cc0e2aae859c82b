/*
 * Keeps the IO signal table in two stores: the per-signal details under "singal_detail" and the
 * values under "signal_value". setIoSignals replaces both. The set command merges the named values
 * into the stored values, checking each name against the values and its type against the details,
 * and reading the simulation flag from its own store.
 */
#include "rcsim/commands/iocommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"

#include <QJsonObject>

namespace rcsim {

namespace {

const QString Detail = QStringLiteral("io.io_signal.get_signal_detail");
const QString Values = QStringLiteral("io.io_signal.get_signal_value");
const QString Simulation = QStringLiteral("io.io_signal.get_input_simu_mode");
const QString ValueField = QStringLiteral("signal_value");

// Digital, group and analogue inputs: written only in simulation mode.
bool isInput(int type)
{
    return type == 1 || type == 3 || type == 5;
}

// Writes the named signals that exist and may be written now; the others stay as they are.
Reply setValues(ControllerModel *model, const QJsonObject &data)
{
    // A missing or non-object "signal_value" is a parsing error, and nothing is stored.
    const QJsonValue written = data.value(ValueField);
    if (!written.isObject())
        return Reply::error(PackageParsingError);
    QJsonObject values = model->stored(Values).value(ValueField).toObject();
    const QJsonObject details =
        model->stored(Detail).value(QStringLiteral("singal_detail")).toObject();
    const bool simulating =
        model->stored(Simulation).value(QStringLiteral("input_simu_mode")).toBool();
    const QJsonObject signalValues = written.toObject();
    // For example, {"DI1": true} where DI1 has type 1 and simulation is off leaves DI1 unchanged.
    // A name with no details reads type 0, which is not an input.
    for (auto it = signalValues.begin(); it != signalValues.end(); ++it) {
        const int type =
            details.value(it.key()).toObject().value(QStringLiteral("signal_type")).toInt();
        if (!values.contains(it.key()) || (isInput(type) && !simulating))
            continue;
        values.insert(it.key(), it.value());
    }
    // The whole value object is written back even when every name was skipped, and the reply is ok
    // either way.
    model->store(Values, {{ValueField, values}});
    return Reply::ok();
}

} // namespace

void addIoCommands(CommandTable *table, ControllerModel *model)
{
    // Starts with an empty table, so set_signal_value writes nothing until setIoSignals fills it.
    setIoSignals(model, {});
    table->add(Detail, [model](const QJsonObject &) { return Reply::ok(model->stored(Detail)); });
    table->add(QStringLiteral("io.io_signal.set_signal_value"),
               [model](const QJsonObject &data) { return setValues(model, data); });
}

// Signals sharing a name collapse to one entry; the last one in the vector wins, because insert
// replaces.
void setIoSignals(ControllerModel *model, const QVector<IoSignal> &signalTable)
{
    QJsonObject details;
    QJsonObject values;
    for (const IoSignal &signal : signalTable) {
        details.insert(signal.name, QJsonObject{{QStringLiteral("signal_type"), signal.type},
                                                {QStringLiteral("is_default_IO"),
                                                 signal.isDefault},
                                                {QStringLiteral("bind_by_function"),
                                                 signal.boundByFunction}});
        values.insert(signal.name, signal.value);
    }
    model->seed(Detail, {{QStringLiteral("singal_detail"), details}});
    model->seed(Values, {{ValueField, values}});
}

} // namespace rcsim
