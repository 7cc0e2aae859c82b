#ifndef DORAL_CORE_NETWORKMANAGER_H
#define DORAL_CORE_NETWORKMANAGER_H

#include <core/coreglobal.h>
#include <core/doral.h>

#include <QHash>
#include <QObject>
#include <QStringList>

class QAbstractSocket;

namespace doral {

class NetworkObject;

// Named network channels (net()). GUI thread only.
class DORAL_CORE_EXPORT NetworkManager : public QObject
{
    Q_OBJECT
public:
    static NetworkManager *instance();

    // Adopts the socket (type NetworkObject::Tcp or Udp) as the channel name. An existing
    // channel of that name that is not connected takes the new socket and keeps its
    // handle; a connected one refuses (false). A socket that is already connected (a
    // client accepted by a server) ends its channel when the connection ends.
    bool regist(const QString &name, int type, QAbstractSocket *socket);
    // The channel, or null.
    NetworkObject *get(const QString &name) const;
    // The channel; an unknown name gives a new channel with an unconnected TCP socket.
    NetworkObject *channel(const QString &name);
    void cancel(const QString &name);
    QStringList names() const { return m_channels.keys(); }

private:
    NetworkManager() = default;
    QHash<QString, NetworkObject *> m_channels;
};

} // namespace doral

#endif
