#ifndef RCSIM_UPGRADESERVICE_H
#define RCSIM_UPGRADESERVICE_H

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <core/networkobject.h>

class QTcpServer;
class QTcpSocket;

namespace rcsim {

// The upgrade service that runs beside a controller, on loopback. It speaks the framed
// packages of the station's channel "upgrade_tcp" (1 byte kind, 4-byte big-endian length,
// body): each accepted connection becomes a channel of the core library. One station holds
// the service at a time; a further station is told {"connect": "fail"} and closed.
class UpgradeService : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 5054;

    explicit UpgradeService(QObject *parent = nullptr);
    ~UpgradeService() override;

    // Loopback addresses only; port 0 takes any free port. False (see errorString) when the
    // address is not loopback or the port is taken.
    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;

    bool isHeld() const { return !m_holder.isNull(); }
    QString holderAddress() const;
    // The channel of the station holding the service; null when none does.
    doral::NetworkObject *holder() const { return m_holder; }
    void dropHolder();

    // What a discovery answer says of this service:
    // {"disk_serial_number": serial, "eth": [{"ip": ip}]}.
    static QJsonObject announcement(const QString &serial, const QString &ip);

signals:
    void stationConnected(const QString &address);
    void stationDisconnected();
    void stationRefused(const QString &address);
    // A JSON package from the holding station.
    void jsonReceived(const QJsonObject &object);

private:
    void acceptConnections();
    doral::NetworkObject *adopt(QTcpSocket *socket);

    QTcpServer *m_server;
    QPointer<doral::NetworkObject> m_holder;
    QString m_holderAddress;
    QString m_error;
    int m_accepted = 0;
};

} // namespace rcsim

#endif // RCSIM_UPGRADESERVICE_H
