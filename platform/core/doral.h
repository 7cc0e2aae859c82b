#ifndef DORAL_CORE_DORAL_H
#define DORAL_CORE_DORAL_H

// One include for the free functions of the core layer. The tree classes come with it; the
// other services are forward declared, include their header to use them:
//   core/statemanager.h, core/resourcemanager.h, core/networkmanager.h,
//   core/commandmanager.h, core/translationmanager.h, core/logger.h

#include <core/coreglobal.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace doral {

class CommandManager;
class NetworkManager;
class NetworkObject;
class ResourceManager;
class StateManager;
class TranslationManager;

// The module manager of the process.
DORAL_CORE_EXPORT ModuleManager *m();
// The node at a dotted path below base (the shared root when base is null). Never null: an
// absent path gives the shared empty node, whose isEmptyMobj() is true.
DORAL_CORE_EXPORT ModuleObject *m(const QString &path, ModuleObject *base = nullptr);
// Parts joined with "."; empty parts are skipped.
DORAL_CORE_EXPORT QString mName(const QString &a, const QString &b);
DORAL_CORE_EXPORT QString mName(const QString &a, const QString &b, const QString &c);
DORAL_CORE_EXPORT QString mName(const QString &a, const QString &b, const QString &c,
                                const QString &d);
// "#n", the name of list element n; with a base path "base.#n".
DORAL_CORE_EXPORT QString mIndex(int n, const QString &base = QString());
// True for a real node, false for null and for the shared empty node.
DORAL_CORE_EXPORT bool exists(const ModuleObject *node);

DORAL_CORE_EXPORT StateManager *state();
DORAL_CORE_EXPORT ResourceManager *resource();
DORAL_CORE_EXPORT NetworkManager *net();
// The channel of that name; an unknown name gives a new, unconnected TCP channel.
DORAL_CORE_EXPORT NetworkObject *net(const QString &name);
DORAL_CORE_EXPORT CommandManager *command();
DORAL_CORE_EXPORT TranslationManager *translator();

// Lower-case hex MD5 digest of salt followed by data.
DORAL_CORE_EXPORT QString md5(const QByteArray &data, const QByteArray &salt = QByteArray());

// The product description: a JSON object read once from productFile(). productValue gives
// the value of a top-level key, Null when the key or the file is absent.
DORAL_CORE_EXPORT QJsonValue productValue(const QString &key);
// "--product=FILE" among the application's arguments, else the environment variable
// DORAL_PRODUCT, else "./product.json".
DORAL_CORE_EXPORT QString productFile();
// Reads the description from file (productFile() when empty) and replaces the loaded one.
// False when the file is missing or not a JSON object; the description is then empty.
DORAL_CORE_EXPORT bool loadProduct(const QString &file = QString());

} // namespace doral

#endif
