#include "modulenode.h"

#include <core/doral.h>
#include <mestra/qrcpaths.h>
#include <senk/bmodule.h>

namespace plova {

namespace {
const char *const Product = "plova";

QString cachePath(const senk::BModule *module)
{
    return mestra::getCachePath(module->name(), QLatin1String(Product));
}

// An import into the node replaces the node's own value (the module, which others fetch from
// it) with the file's, so the binding is made after every import.
bool importAndBind(senk::BModule *module, const QString &file)
{
    const QString path = moduleNodePath(module->name());
    const bool imported = doral::ModuleManager::importFromJson(module, file, path, false, true);
    module->bindMobj(path);
    return imported;
}
} // namespace

QString moduleNodePath(const QString &name)
{
    return doral::mName(QLatin1String(Product), name);
}

void bindModuleNode(senk::BModule *module)
{
    importAndBind(module, mestra::getTemplatePath(module->name()));
}

bool importModuleCache(senk::BModule *module)
{
    return importAndBind(module, cachePath(module));
}

bool exportModuleCache(senk::BModule *module)
{
    return doral::ModuleManager::exportToJson(module, moduleNodePath(module->name()),
                                              cachePath(module));
}

} // namespace plova
