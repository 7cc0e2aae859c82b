#ifndef RCSIM_PROJECTCOMMANDS_H
#define RCSIM_PROJECTCOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;

// "project": the robot's current position as a point ("kn_program.get_rob_pos"), taken
// from the model's joints and Cartesian pose.
void addProjectCommands(CommandTable *table, ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_PROJECTCOMMANDS_H
