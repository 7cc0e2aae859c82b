#ifndef PLOVA_LANGUAGE_PROJECTITEMS_H
#define PLOVA_LANGUAGE_PROJECTITEMS_H

#include "language/languageglobal.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QObject;

namespace doral {
class ModuleObject;
}

// The project's records as the statement builder, the record pages and the run pages need
// them: IO signal names, a tool's frame, the tasks to run, a point taken from the robot's
// current position and a new program module of a task. Works on the project node
// ("plova.project") it is given; writes carry the changer. Texts are translated in the
// context of the language helper, which offers these services to the pages.
class PLOVA_LANGUAGE_EXPORT ProjectItems
{
    Q_DECLARE_TR_FUNCTIONS(KNHelper)

public:
    ProjectItems(doral::ModuleObject *project, QObject *changer);

    // Names of the IO records of type (every type when negative), in list order; with
    // skipBound, without those that signalDetail ("plova.robot.io.signal_detail") marks as
    // bound to a system function.
    QStringList ioSignals(const doral::ModuleObject *signalDetail, int type,
                          bool skipBound) const;
    // The frame of the tool named exactly so, else the template's frame.
    QJsonObject toolFrame(const QString &toolName) const;
    // Names of the tasks to run, in list order: "check" true or absent.
    QStringList checkedTasks() const;
    // Replaces the elements of tasks (a request's "tasks" list) by checkedTasks().
    void fillCheckedTasks(doral::ModuleObject *tasks) const;

    // Asks the controller for the robot's position in tool and wobj and stores it as the
    // point name (a record of that name in any letter case is replaced; the new one goes
    // last). Without a controller nothing happens. The list changes only after an answer:
    // an error code or a time-out leaves it as it was and tells the user. True when stored.
    bool addCurrentPoint(const QString &name, bool jointTarget, const QString &toolName,
                         const QString &wobjName) const;
    // Stores answer ({"cartesian", "joint"} of the position request) as the point name;
    // see addCurrentPoint.
    void storePoint(const QString &name, bool jointTarget,
                    const doral::ModuleObject *answer) const;

    // Writes "<folderPath><moduleName>.mod", a global routine of the module's name with an
    // empty body, creating the folder when needed; folderPath is the task folder of the
    // project, ending in "/", taskFolder the name the messages give it. An existing file
    // is left alone. With report, each refusal is told from sender. True when written.
    static bool createTaskFile(QObject *sender, const QString &moduleName,
                               const QString &taskFolder, const QString &folderPath,
                               bool report);
    // A task or module name that names a folder or file right inside its parent: not
    // empty, ".", "..", nor holding a path separator.
    static bool isPlainName(const QString &name);

private:
    void removePoints(const QString &name) const;

    doral::ModuleObject *m_project;
    QObject *m_changer;
};

#endif
