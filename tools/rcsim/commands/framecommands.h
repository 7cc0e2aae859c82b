#ifndef RCSIM_FRAMECOMMANDS_H
#define RCSIM_FRAMECOMMANDS_H

namespace rcsim {

class ControllerModel;

// "robot.frame": the current tool and work object ("get_current" / "set_current"), kept in
// the store of that pair. A controller starts with the system tool and work object current.
// Call after addStoreCommands, which builds the pair's store.
void addFrameCommands(ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_FRAMECOMMANDS_H
