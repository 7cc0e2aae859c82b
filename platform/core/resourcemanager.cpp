/*
 * A ResourceManager created on first use and never deleted keeps three hashes: registered objects
 * by name, values by name and key, and watchers by the same name-and-key slot. regist and cancel
 * hold objects through QPointer, so a destroyed object reads as null and frees its name. set
 * always stores the value, but it signals only a watcher that already exists, and that watcher
 * must be enabled. getWatcher is what creates watchers.
 */
#include <core/resourcemanager.h>

#include <core/qlog.h>
#include <core/resourcewatcher.h>

namespace doral {

ResourceManager *ResourceManager::instance()
{
    static ResourceManager *manager = new ResourceManager;
    return manager;
}

ResourceManager *resource()
{
    return ResourceManager::instance();
}

// For name "pump" and key "speed" the slot is "pump", the separator, then "speed"; value, set and
// getWatcher all look up that one string.
QString ResourceManager::slot(const QString &name, const QString &key)
{
    // A separator no name or key contains in practice.
    return name + QChar(0x1f) + key;
}

bool ResourceManager::regist(QObject *object, const QString &name, bool autoCancel)
{
    if (!object || name.isEmpty())
        return false;
    QPointer<QObject> &holder = m_objects[name];
    // A holder whose object was destroyed reads as null here, so its name can be taken again;
    // registering the same object twice is accepted.
    if (holder && holder != object) {
        QLog(logColour(QLatin1Char('W')), logPrefix(QLatin1Char('W')))
            << "resource name" << name << "is taken by" << holder.data();
        return false;
    }
    holder = object;
    if (autoCancel) {
        connect(object, &QObject::destroyed, this, [this, object, name] {
            cancel(object, name);
        });
    }
    return true;
}

bool ResourceManager::cancel(QObject *object, const QString &name)
{
    const auto it = m_objects.find(name);
    // A destroyed holder reads as null through the guard: let it go too.
    if (it == m_objects.end() || (it->data() != object && *it))
        return false;
    m_objects.erase(it);
    return true;
}

QObject *ResourceManager::getModulePtr(QObject *, const QString &name, bool *ok) const
{
    // A name never registered gives a null guard, and nothing is inserted.
    QObject *object = m_objects.value(name).data();
    if (ok)
        *ok = object != nullptr;
    return object;
}

void ResourceManager::set(QObject *setter, const QString &name, const QString &key,
                          const QJsonValue &value, bool notify)
{
    const QString id = slot(name, key);
    m_values.insert(id, value);
    ResourceWatcher *watcher = m_watchers.value(id);
    // With no watcher created yet for this slot, nothing is emitted, so a listener must call
    // getWatcher before the first set it wants to hear.
    if (notify && watcher && watcher->isEnabled())
        emit watcher->valueChanged(value, key, setter);
}

QJsonValue ResourceManager::value(const QString &name, const QString &key) const
{
    return m_values.value(slot(name, key));
}

void ResourceManager::enableWatcher(QObject *object, const QString &name, const QString &key,
                                    bool enable, bool)
{
    getWatcher(object, name, key)->setEnabled(enable);
}

bool ResourceManager::lock(QObject *, const QString &, const QString &, const QString &, bool,
                           bool)
{
    return true;
}

ResourceWatcher *ResourceManager::getWatcher(QObject *, const QString &name, const QString &key)
{
    ResourceWatcher *&watcher = m_watchers[slot(name, key)];
    if (!watcher)
        watcher = new ResourceWatcher(this);
    return watcher;
}

} // namespace doral
