/*
 * Adds socket, Modbus and JWD behaviour on top of the stores. The socket set wraps the handler
 * already in the table and, after a successful set, notifies the connect state taken from the
 * socket get store. The Modbus set filters members by JSON type against the catalog's sample. The
 * Modbus connect answers and notifies the stored enable flag.
 */
#include "rcsim/commands/networkcommands.h"

#include "rcsim/commands/commandcatalog.h"
#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"

namespace rcsim {

namespace {
const QString SocketGet = QStringLiteral("network.socket.get_params");
const QString SocketSet = QStringLiteral("network.socket.set_params");
const QString ModbusGet = QStringLiteral("fieldbus.modbus.get_params");
const QString ConnectState = QStringLiteral("connect_state");
const QString Enable = QStringLiteral("enable");
} // namespace

void addNetworkCommands(CommandTable *table, const CommandCatalog &catalog,
                        ControllerModel *model)
{
    // Taken before add replaces it. Without an earlier handler, a set is answered ok and still
    // notifies, with whatever the store already holds.
    const CommandTable::Handler storeSocket = table->handler(SocketSet);
    table->add(SocketSet, [model, storeSocket](const QJsonObject &data) {
        const Reply reply = storeSocket ? storeSocket(data) : Reply::ok();
        // A refused set is returned unchanged and raises no notification.
        if (reply.errorCode == NoError) {
            model->raise(QStringLiteral("network.socket.connect"),
                         {{ConnectState, model->stored(SocketGet).value(Enable).toBool()}});
        }
        return reply;
    });
    table->add(QStringLiteral("network.socket.get_state"), [model](const QJsonObject &) {
        return Reply::ok({{QStringLiteral("socket_state"),
                           model->stored(SocketGet).value(Enable).toBool()}});
    });

    // The sample is read once, here, and captured by the handler.
    const QJsonObject modbusSample = catalog.sample(ModbusGet, QStringLiteral("response"));
    table->add(QStringLiteral("fieldbus.modbus.set_params"),
               [model, modbusSample](const QJsonObject &data) {
                   QJsonObject taken;
                   for (auto it = data.begin(); it != data.end(); ++it) {
                       // Keeps only members whose JSON type matches the sample's. Keys absent from
                       // the sample read as undefined and are dropped. For example, with a numeric
                       // "port" in the sample, {"enable": true, "port": "502"} keeps only
                       // "enable".
                       if (modbusSample.value(it.key()).type() == it.value().type())
                           taken.insert(it.key(), it.value());
                   }
                   model->store(ModbusGet, taken);
                   return Reply::ok();
               });
    table->add(QStringLiteral("fieldbus.modbus.connect"), [model](const QJsonObject &) {
        // A missing "enable" reports false.
        const QJsonObject state{{ConnectState, model->stored(ModbusGet).value(Enable).toBool()}};
        model->raise(QStringLiteral("fieldbus.modbus.result"), state);
        return Reply::ok(state);
    });

    model->store(QStringLiteral("network.jwd.get_params"), {{Enable, false}});
}

} // namespace rcsim
