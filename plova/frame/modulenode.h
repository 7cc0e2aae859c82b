#pragma once

#include "plovaglobal.h"

#include <QString>
#include <QStringList>

namespace senk {
class BModule;
}

namespace plova {

// The submodules of the main module each keep their state in the node "plova.<name>": a
// template embedded under ":/plova/template/<name>.json" gives its shape and first values, and
// several modules keep a cached copy of the last run under the cache path of <name> in
// "plova".

// "plova.<name>".
PLOVA_EXPORT QString moduleNodePath(const QString &name);
// Binds the module to "plova.<name()>" and imports the template of that name into the node.
// Call it from the module's constructor, where name() already answers the module's own name.
PLOVA_EXPORT void bindModuleNode(senk::BModule *module);
// Overlays the module's node with its cached copy, without the children named in leaveOut
// (state of the last run that must not come back); false when there is none to read.
PLOVA_EXPORT bool importModuleCache(senk::BModule *module,
                                    const QStringList &leaveOut = QStringList());
// Writes the module's node to its cache file, without the children named in leaveOut (state
// that belongs to this run only); false when it could not be written.
PLOVA_EXPORT bool exportModuleCache(senk::BModule *module,
                                    const QStringList &leaveOut = QStringList());

} // namespace plova
