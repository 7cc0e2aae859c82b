/*
 * Keeps the process-wide table of named channels. regist adopts a caller's socket, channel makes a
 * TCP channel on demand, get only looks a name up, and cancel takes a channel out and deletes it
 * later. Every channel is created with the manager as its parent.
 */
#include <core/networkmanager.h>

#include <core/networkobject.h>

#include <QTcpSocket>

namespace doral {

NetworkManager *NetworkManager::instance()
{
    static NetworkManager *manager = new NetworkManager;
    return manager;
}

NetworkManager *net()
{
    return NetworkManager::instance();
}

NetworkObject *net(const QString &name)
{
    return NetworkManager::instance()->channel(name);
}

bool NetworkManager::regist(const QString &name, int type, QAbstractSocket *socket)
{
    if (!socket || name.isEmpty())
        return false;
    // A reused name keeps its NetworkObject and handle, so anything connected to the handle's
    // signals stays connected across the new socket.
    if (NetworkObject *existing = m_channels.value(name)) {
        if (existing->isConnected())
            return false;
        existing->m_type = type;
        existing->adopt(socket);
        return true;
    }
    m_channels.insert(name, new NetworkObject(name, type, socket, this));
    return true;
}

NetworkObject *NetworkManager::get(const QString &name) const
{
    return m_channels.value(name);
}

NetworkObject *NetworkManager::channel(const QString &name)
{
    NetworkObject *object = m_channels.value(name);
    if (!object) {
        object = new NetworkObject(name, NetworkObject::Tcp, new QTcpSocket, this);
        m_channels.insert(name, object);
    }
    return object;
}

void NetworkManager::cancel(const QString &name)
{
    // Deleted later, not at once, because onStateChanged of the very channel being removed calls
    // cancel.
    if (NetworkObject *object = m_channels.take(name))
        object->deleteLater();
}

} // namespace doral
