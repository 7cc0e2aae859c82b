#ifndef RCSIM_BODYCOMMANDS_H
#define RCSIM_BODYCOMMANDS_H

namespace rcsim {

class ControllerModel;

// The arm's body: "robot.body.get_DH_params" starts with the 28 parameters of a seven-axis
// arm (link length, twist, offset and joint angle per axis), not the sample's 4. Call after
// addStoreCommands, which builds the store of the get/set pair.
void addBodyCommands(ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_BODYCOMMANDS_H
