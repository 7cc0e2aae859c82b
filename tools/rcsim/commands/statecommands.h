#ifndef RCSIM_STATECOMMANDS_H
#define RCSIM_STATECOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;
class JogMotion;

// "system.state": mode and motor power switches and the four state queries. A change of
// state reaches the station through the model's stateChanged ("system.state.change").
void addStateCommands(CommandTable *table, ControllerModel *model, JogMotion *jog);

} // namespace rcsim

#endif // RCSIM_STATECOMMANDS_H
