#ifndef RCSIM_NETWORKCOMMANDS_H
#define RCSIM_NETWORKCOMMANDS_H

namespace rcsim {

class CommandCatalog;
class CommandTable;
class ControllerModel;

// The controller's interfaces to other systems:
// - socket: "network.socket.set_params" stores its data and connects the interface when
//   "enable" is true (disconnects otherwise); "get_state" answers "socket_state" and every
//   accepted set notifies "network.socket.connect" with "connect_state". A test refuses a
//   set with Simulator::setErrorCode (10026: the remote server is not responding).
// - Modbus: "fieldbus.modbus.set_params" stores the members that fit the get answer's sample
//   (the role "is_master" as the integer index); "fieldbus.modbus.connect" answers and
//   notifies "fieldbus.modbus.result" with "connect_state", true while Modbus is enabled.
// - JWD: a controller starts with the external control interface off.
// Call after addStoreCommands, which builds the stores of the get/set pairs.
void addNetworkCommands(CommandTable *table, const CommandCatalog &catalog,
                        ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_NETWORKCOMMANDS_H
