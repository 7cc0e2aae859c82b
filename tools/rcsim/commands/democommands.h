#ifndef RCSIM_DEMOCOMMANDS_H
#define RCSIM_DEMOCOMMANDS_H

namespace rcsim {

class CommandTable;
class ControllerModel;

// The built-in demonstrations: "app.demo.mode" on/off puts the robot state into "demo" or
// back to "idle"; in demonstration mode start runs ("demo_running"), pause and stop return
// to "demo". The chosen demonstration and the loop mode are stored; "get_cur_demo" answers
// the choice. Force and torque ("get_FT_data") are the schema's sample unless a test sets a
// reply.
void addDemoCommands(CommandTable *table, ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_DEMOCOMMANDS_H
