#ifndef RCSIM_POINTERCOMMANDS_H
#define RCSIM_POINTERCOMMANDS_H

#include <QJsonObject>
#include <QString>

namespace rcsim {

class CommandTable;
class ControllerModel;
class Interpreter;

// The program pointer of "project.kn_task": "get_pointer" answers the execution and advance
// pointers {"exe_pointer", "adv_pointer"}, each {"task_name", "file_name", "line"};
// "pp_to_line" puts both at its place and "pp_to_main" at the start of "main" of its first
// task (file "main.mod", line 2 unless setMainStart says otherwise), each then notifying
// "project.kn_program.pointer". A robot running a program refuses a move (robot state
// error); fields of the wrong kind are a parsing error. A controller starts with no pointer.
// With a loaded project the moves go through the interpreter, on the pushed text: "main" of
// the motion task, or the first statement at or after the line of a routine (a place that
// is in no routine of the task is a parsing error).
void addPointerCommands(CommandTable *table, ControllerModel *model, Interpreter *interpreter);

// Controls for tests and demonstrations.
void setPointer(ControllerModel *model, const QJsonObject &pointer);
QJsonObject pointer(const ControllerModel *model);
void setMainStart(ControllerModel *model, const QString &fileName, int line);

} // namespace rcsim

#endif // RCSIM_POINTERCOMMANDS_H
