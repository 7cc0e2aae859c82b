/*
 * Registers the I/O signal detail command and seeds the stored detail and value answers in the
 * controller model, one entry of each per signal name.
 */
#include "iocommands.h"

#include "commandtable.h"
#include "controllermodel.h"

#include <QJsonObject>

namespace rcsim {

namespace {

const QString Detail = QStringLiteral("io.io_signal.get_signal_detail");
const QString Values = QStringLiteral("io.io_signal.get_signal_value");

} // namespace

void addIoCommands(CommandTable *table, ControllerModel *model)
{
    // Seeds with no signals first, so both stored answers exist as empty objects before any test
    // calls setIoSignals.
    setIoSignals(model, {});
    table->add(Detail, [model](const QJsonObject &) { return Reply::ok(model->stored(Detail)); });
}

void setIoSignals(ControllerModel *model, const QVector<IoSignal> &signalTable)
{
    QJsonObject details;
    QJsonObject values;
    for (const IoSignal &signal : signalTable) {
        // Entries are keyed by signal name, so a later signal with a duplicate name replaces the
        // earlier one in both objects.
        details.insert(signal.name, QJsonObject{{QStringLiteral("signal_type"), signal.type},
                                                {QStringLiteral("is_default_IO"),
                                                 signal.isDefault},
                                                {QStringLiteral("bind_by_function"),
                                                 signal.boundByFunction}});
        values.insert(signal.name, signal.value);
    }
    model->seed(Detail, {{QStringLiteral("singal_detail"), details}});
    model->seed(Values, {{QStringLiteral("signal_value"), values}});
}

} // namespace rcsim
