// KNHelper's project item services: ProjectItems over "plova.project", with the helper as
// the changer of every write.

#include "language/knhelper.h"

#include "language/projectitems.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>

namespace {

// The node that holds the project records. Each service below wraps it in a new ProjectItems on
// every call, so no state is kept between calls.
doral::ModuleObject *project()
{
    return doral::m(QStringLiteral("plova.project"));
}

} // namespace

QStringList KNHelper::ioSignals(int type, bool skipBound) const
{
    // A read needs no changer, so the changer is null. The signals are read against the
    // controller's signal-detail node, and skipBound is passed on unchanged.
    return ProjectItems(project(), nullptr)
        .ioSignals(doral::m(QStringLiteral("plova.robot.io.signal_detail")), type, skipBound);
}

QJsonObject KNHelper::toolFrame(const QString &toolName) const
{
    return ProjectItems(project(), nullptr).toolFrame(toolName);
}

bool KNHelper::addCurrentPoint(const QString &pointName, bool jointTarget,
                               const QString &toolName, const QString &wobjName)
{
    // Writing a point changes nodes, so the helper is the changer and the change goes out in its
    // name.
    return ProjectItems(project(), this)
        .addCurrentPoint(pointName, jointTarget, toolName, wobjName);
}

bool KNHelper::createTaskFile(QObject *sender, const QString &moduleName,
                              const QString &taskFolder, bool report) const
{
    // workspacePath with an empty file name gives the task folder of the current project, ending
    // in "/".
    return ProjectItems::createTaskFile(sender, moduleName, taskFolder,
                                        workspacePath(QString(), taskFolder), report);
}

void KNHelper::fillCheckedTasks(const QString &requestName)
{
    // The caller's request node gets its "tasks" field filled here. The request itself is not
    // sent.
    doral::ModuleObject *request = mestra::ControllerManager::instance()->requestMobj(requestName);
    ProjectItems(project(), this).fillCheckedTasks(request->cmobj(QStringLiteral("tasks")));
}
