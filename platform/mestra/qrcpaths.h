#pragma once

#include "mestra_global.h"

#include <QString>
#include <QStringList>

namespace mestra {

// The resource aliases: each module library embeds its resources under ":/<name>/" and
// registers its name at start. Lookups search the aliases in registration order.
class MESTRA_CORE_EXPORT QrcAliases
{
public:
    static void add(const QString &name);
    static void remove(const QString &name);
    static QStringList names();
    // The first ":/<alias>/<relative>" that exists, or an empty text.
    static QString find(const QString &relative);
    // The first alias, "plova" when none is registered: where a resource that exists
    // nowhere is expected.
    static QString primary();

private:
    QrcAliases() = delete;
};

// ":/<alias>/template/<name>.json".
MESTRA_CORE_EXPORT QString getTemplatePath(const QString &name);
// "./cache/<module>/<name>.json" ("./cache/<name>.json" without a module). The folder is
// created by whoever writes the file.
MESTRA_CORE_EXPORT QString getCachePath(const QString &name, const QString &module = QString());
// ":/<alias>/render/<group>/<name>.json", or ":/<alias>/render/<group>.json" when name is
// empty.
MESTRA_CORE_EXPORT QString getRenderPath(const QString &group, const QString &name);
// "<folder>/<name>[/<sub>]<ext>" under the module's alias (every alias when module is
// empty); when no alias has it, the same relative path beside the program, where files
// that are not built in (the calibration pictures) live.
MESTRA_CORE_EXPORT QString qrcPath(const QString &folder, const QString &ext,
                                   const QString &name, const QString &sub = QString(),
                                   const QString &module = QString());

} // namespace mestra
