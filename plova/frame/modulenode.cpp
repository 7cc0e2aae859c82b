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
} // namespace

QString moduleNodePath(const QString &name)
{
    return doral::mName(QLatin1String(Product), name);
}

void bindModuleNode(senk::BModule *module)
{
    const QString path = moduleNodePath(module->name());
    module->bindMobj(path);
    doral::ModuleManager::importFromJson(module, mestra::getTemplatePath(module->name()), path,
                                         false, true);
}

bool importModuleCache(senk::BModule *module)
{
    return doral::ModuleManager::importFromJson(module, cachePath(module),
                                                moduleNodePath(module->name()), false, true);
}

bool exportModuleCache(senk::BModule *module)
{
    return doral::ModuleManager::exportToJson(module, moduleNodePath(module->name()),
                                              cachePath(module));
}

} // namespace plova
