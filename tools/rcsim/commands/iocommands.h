#ifndef RCSIM_IOCOMMANDS_H
#define RCSIM_IOCOMMANDS_H

#include <QJsonValue>
#include <QString>
#include <QVector>

namespace rcsim {

class CommandTable;
class ControllerModel;

// One IO signal of the simulated controller.
struct IoSignal
{
    QString name;
    int type = 1;                 // 1 DI, 2 DO, 3 GI, 4 GO, 5 AI, 6 AO
    bool isDefault = false;       // a standard signal of the controller
    bool boundByFunction = false; // bound to a system function
    QJsonValue value = false;     // its current value
};

// "io.io_signal": the controller's signal table. "get_signal_detail" answers
// {"singal_detail": {name: {"signal_type", "is_default_IO", "bind_by_function"}}} (the
// field is spelled so); the values live in the store of "get_signal_value".
// "set_signal_value" writes only the signals it names that exist, inputs (types 1, 3, 5)
// only while the store of "get_input_simu_mode" / "set_input_simu_mode" holds simulation
// on. A controller starts without signals. Call after addStoreCommands.
void addIoCommands(CommandTable *table, ControllerModel *model);

// Replaces the signal table and the signal values (tests and demonstrations).
void setIoSignals(ControllerModel *model, const QVector<IoSignal> &signalTable);

} // namespace rcsim

#endif // RCSIM_IOCOMMANDS_H
