#ifndef RCSIM_CALIBRATIONCOMMANDS_H
#define RCSIM_CALIBRATIONCOMMANDS_H

namespace rcsim {

class CommandCatalog;
class CommandTable;
class ControllerModel;

// Frame calibration and the arm's body:
// - "motion.move.get_joint_pos": the model's joints as "inner_pos", no external axes.
// - "robot.calibrate.frame": answers what the store "robot.calibrate.frame" holds ("frame"
//   and "calibrate_error", a test sets them with ControllerModel::store), the response
//   sample before.
// - "robot.frame.get_quaternion" / "get_rpy": a real conversion between Euler angles a, b, c
//   in degrees (a about z, then b about y, then c about x) and the unit quaternion q1
//   (scalar), q2, q3, q4.
// - "robot.body.get_DH_params": the store starts with 28 parameters, not the sample's 4.
// Call after addStoreCommands, which builds the stores of the get/set pairs.
void addCalibrationCommands(CommandTable *table, const CommandCatalog &catalog,
                            ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_CALIBRATIONCOMMANDS_H
