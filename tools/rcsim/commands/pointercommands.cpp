/*
 * Keeps the execution and advance pointers in the store of GetPointer, and where "main" starts in
 * the store of MainStart. With a program loaded in the interpreter, pointer moves are delegated to
 * it. Otherwise both pointers are written here and "project.kn_program.pointer" is notified. Both
 * moves refuse while the robot state is "program_running".
 */
#include "rcsim/commands/pointercommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/program/interpreter.h"

#include <QJsonArray>

namespace rcsim {

namespace {

const QString GetPointer = QStringLiteral("project.kn_task.get_pointer");
const QString PointerReport = QStringLiteral("project.kn_program.pointer");
// Where "main" starts, kept in the model's store beside the pointer.
const QString MainStart = QStringLiteral("rcsim.main_start");
const QString TaskName = QStringLiteral("task_name");
const QString FileName = QStringLiteral("file_name");
const QString Line = QStringLiteral("line");

QJsonObject place(const QString &task, const QString &file, int line)
{
    return {{TaskName, task}, {FileName, file}, {Line, line}};
}

bool isRunning(const ControllerModel *model)
{
    return model->robotState() == QLatin1String("program_running");
}

// Refuses while running. Otherwise it sets both pointers to the same place, then notifies with the
// whole pointer object read back from the store.
Reply moveTo(ControllerModel *model, const QJsonObject &at)
{
    if (isRunning(model))
        return Reply::error(RobotStateError);
    setPointer(model, {{QStringLiteral("exe_pointer"), at}, {QStringLiteral("adv_pointer"), at}});
    model->raise(PointerReport, pointer(model));
    return Reply::ok();
}

} // namespace

void addPointerCommands(CommandTable *table, ControllerModel *model, Interpreter *interpreter)
{
    setPointer(model, {{QStringLiteral("exe_pointer"), place(QString(), QString(), 0)},
                       {QStringLiteral("adv_pointer"), place(QString(), QString(), 0)}});
    setMainStart(model, QStringLiteral("main.mod"), 2);
    table->add(GetPointer, [model](const QJsonObject &data) {
        // Only the type of "task_name" is checked; the answer is the same pointer whichever task
        // is named.
        if (!data.value(TaskName).isString())
            return Reply::error(PackageParsingError);
        return Reply::ok(pointer(model));
    });
    table->add(QStringLiteral("project.kn_task.pp_to_line"), [=](const QJsonObject &data) {
        // "line" must be a JSON number, and both names must be texts; otherwise the request is a
        // parsing error.
        if (!data.value(TaskName).isString() || !data.value(FileName).isString()
            || !data.value(Line).isDouble())
            return Reply::error(PackageParsingError);
        if (interpreter->hasProgram()) {
            if (isRunning(model))
                return Reply::error(RobotStateError);
            // The interpreter's return value becomes the reply's error code as it stands. This
            // handler raises no pointer notification on this path.
            return Reply::error(interpreter->pointerToLine(data.value(TaskName).toString(),
                                                           data.value(FileName).toString(),
                                                           data.value(Line).toInt()));
        }
        return moveTo(model, place(data.value(TaskName).toString(),
                                   data.value(FileName).toString(), data.value(Line).toInt()));
    });
    table->add(QStringLiteral("project.kn_task.pp_to_main"), [=](const QJsonObject &data) {
        const QJsonValue tasks = data.value(QStringLiteral("tasks"));
        // Only the array itself is checked; a non-text entry becomes an empty task name.
        if (!tasks.isArray())
            return Reply::error(PackageParsingError);
        if (interpreter->hasProgram()) {
            if (isRunning(model))
                return Reply::error(RobotStateError);
            QStringList names;
            for (const QJsonValue &task : tasks.toArray())
                names.append(task.toString());
            return Reply::error(interpreter->pointerToMain(names));
        }
        const QJsonObject start = model->stored(MainStart);
        // The place is the first task's name, with the file and line kept by setMainStart.
        return moveTo(model, place(tasks.toArray().first().toString(),
                                   start.value(FileName).toString(),
                                   start.value(Line).toInt()));
    });
}

void setPointer(ControllerModel *model, const QJsonObject &pointer)
{
    // setPointer, pointer and setMainStart share the store keys used by the handlers, so tests
    // read and write what the commands use.
    model->seed(GetPointer, pointer);
}

QJsonObject pointer(const ControllerModel *model)
{
    return model->stored(GetPointer);
}

void setMainStart(ControllerModel *model, const QString &fileName, int line)
{
    model->seed(MainStart, {{FileName, fileName}, {Line, line}});
}

} // namespace rcsim
