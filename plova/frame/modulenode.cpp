/*
 * Keeps each submodule's state in its own node under "plova": the module is bound to that node and
 * its embedded template is imported into it, then the cached copy from the last run may overlay
 * the node and later be written back. Without a leaveOut list, both directions use the module
 * manager's JSON import and export of the whole node. With one, they go through a TreeData read or
 * write that skips the listed children.
 */
#include "modulenode.h"

#include <core/doral.h>
#include <core/logline.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <core/qlog.h>
#include <core/treedata.h>
#include <mestra/qrcpaths.h>
#include <senk/bmodule.h>

#include <QFileInfo>

namespace plova {

namespace {
const char *const Product = "plova";

QString cachePath(const senk::BModule *module)
{
    return mestra::getCachePath(module->name(), QLatin1String(Product));
}

// The template and an unfiltered cache both come in through here with the same two flags, so they
// are merged the same way.
bool importIntoNode(senk::BModule *module, const QString &file)
{
    return doral::ModuleManager::importFromJson(module, file, moduleNodePath(module->name()),
                                                false, true);
}
} // namespace

QString moduleNodePath(const QString &name)
{
    return doral::mName(QLatin1String(Product), name);
}

void bindModuleNode(senk::BModule *module)
{
    module->bindMobj(moduleNodePath(module->name()));
    importIntoNode(module, mestra::getTemplatePath(module->name()));
}

bool importModuleCache(senk::BModule *module, const QStringList &leaveOut)
{
    const QString file = cachePath(module);
    // No cache before the first detach: the template's values stand, nothing is wrong.
    if (!QFileInfo::exists(file)) {
        doral::QLog(QLatin1String(doral::LogColour::Info), doral::logPrefix(QLatin1Char('I')))
            << QStringLiteral("no cache file %1 yet: the template applies").arg(file);
        return false;
    }
    // An empty leaveOut takes the module manager's import, the same call the template goes
    // through.
    if (leaveOut.isEmpty())
        return importIntoNode(module, file);
    doral::TreeData cached;
    QString why;
    if (!doral::TreeData::readJsonFile(file, &cached, &why, leaveOut)) {
        doral::QLog(doral::logColour(QLatin1Char('W')), doral::logPrefix(QLatin1Char('W')))
            << QStringLiteral("cannot read %1: %2").arg(file, why);
        return false;
    }
    // Reached only when the file was read. The children in leaveOut are not in cached, so the node
    // keeps its values for them.
    cached.importInto(module, doral::m(moduleNodePath(module->name())));
    return true;
}

bool exportModuleCache(senk::BModule *module, const QStringList &leaveOut)
{
    // Each branch writes the same node to the same cache path; only the filter differs.
    if (leaveOut.isEmpty()) {
        return doral::ModuleManager::exportToJson(module, moduleNodePath(module->name()),
                                                  cachePath(module));
    }
    return doral::TreeData::writeJsonFile(cachePath(module),
                                          doral::m(moduleNodePath(module->name())), leaveOut);
}

} // namespace plova
