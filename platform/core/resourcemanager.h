#ifndef DORAL_CORE_RESOURCEMANAGER_H
#define DORAL_CORE_RESOURCEMANAGER_H

#include <core/coreglobal.h>
#include <core/doral.h>

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QPointer>

namespace doral {

class ResourceWatcher;

// Objects registered by name, and values kept per name and key with watchers
// (resource()). Names need no registered object to carry values. GUI thread only.
class DORAL_CORE_EXPORT ResourceManager : public QObject
{
    Q_OBJECT
public:
    static ResourceManager *instance();

    // False when another object holds the name. autoCancel drops the registration when
    // the object is destroyed.
    bool regist(QObject *object, const QString &name, bool autoCancel = true);
    // Only the object that holds the name can cancel it.
    bool cancel(QObject *object, const QString &name);
    // The object registered under name, or null; ok tells which.
    QObject *getModulePtr(QObject *asker, const QString &name, bool *ok = nullptr) const;

    // Stores the value and, when notify is true, emits the key's watcher valueChanged.
    void set(QObject *setter, const QString &name, const QString &key, const QJsonValue &value,
             bool notify = true);
    QJsonValue value(const QString &name, const QString &key) const;
    // Switches the key's watcher on or off (watchers start on). The last flag is accepted:
    // equal values are always announced.
    void enableWatcher(QObject *object, const QString &name, const QString &key,
                       bool enable = true, bool flag = true);
    // Never null: created on first request, so a value can be watched before it is set.
    ResourceWatcher *getWatcher(QObject *asker, const QString &name, const QString &key);
    // Accepted for a page that reserves a key of its resource for a writer (owner, a
    // name): nothing here depends on it, values stay open to every setter. True.
    bool lock(QObject *object, const QString &name, const QString &key, const QString &owner,
              bool a = true, bool b = true);

private:
    ResourceManager() = default;
    static QString slot(const QString &name, const QString &key);

    QHash<QString, QPointer<QObject>> m_objects;
    QHash<QString, QJsonValue> m_values;
    QHash<QString, ResourceWatcher *> m_watchers;
};

} // namespace doral

#endif
