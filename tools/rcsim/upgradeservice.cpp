#include "upgradeservice.h"

#include "rcsimlog.h"

#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>
#include <mestra/controllerinput.h>

#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>

namespace rcsim {

UpgradeService::UpgradeService(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &UpgradeService::acceptConnections);
}

UpgradeService::~UpgradeService()
{
    close();
}

bool UpgradeService::listen(const QHostAddress &address, quint16 port)
{
    close();
    if (!address.isLoopback()) {
        m_error = QStringLiteral("%1 is not a loopback address").arg(address.toString());
        return false;
    }
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

void UpgradeService::close()
{
    m_server->close();
    dropHolder();
}

bool UpgradeService::isListening() const
{
    return m_server->isListening();
}

quint16 UpgradeService::port() const
{
    return m_server->serverPort();
}

QString UpgradeService::errorString() const
{
    return m_error;
}

QString UpgradeService::holderAddress() const
{
    return m_holder ? m_holderAddress : QString();
}

void UpgradeService::dropHolder()
{
    if (m_holder && m_holder->socket())
        m_holder->socket()->abort();
}

QJsonObject UpgradeService::announcement(const QString &serial, const QString &ip)
{
    return QJsonObject{{QStringLiteral("disk_serial_number"), serial},
                       {QStringLiteral("eth"),
                        QJsonArray{QJsonObject{{QStringLiteral("ip"), ip}}}}};
}

doral::NetworkObject *UpgradeService::adopt(QTcpSocket *socket)
{
    // A connected socket's channel goes away by itself when the connection ends.
    const QString name = QStringLiteral("rcsim_upgrade_%1_%2").arg(port()).arg(++m_accepted);
    doral::NetworkManager *manager = doral::net();
    if (!manager->regist(name, doral::NetworkObject::Tcp, socket)) {
        socket->abort();
        socket->deleteLater();
        return nullptr;
    }
    return manager->get(name);
}

void UpgradeService::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const QString address = mestra::addressText(socket->peerAddress());
        doral::NetworkObject *channel = adopt(socket);
        if (!channel)
            continue;
        if (m_holder) {
            qCInfo(lcRcsim).noquote() << "upgrade service already held; refused" << address;
            channel->writeJsonPackage(QJsonObject{{QStringLiteral("connect"),
                                                   QStringLiteral("fail")}},
                                      true);
            channel->tryDisconnectFromHost();
            emit stationRefused(address);
            continue;
        }
        m_holder = channel;
        m_holderAddress = address;
        connect(channel->handle(), &doral::NetworkHandle::jsonObtained, this,
                &UpgradeService::jsonReceived);
        // The channel is deleted later once its connection has ended.
        connect(channel->socket(), &QAbstractSocket::disconnected, this, [this, channel] {
            if (m_holder == channel) {
                m_holder.clear();
                m_holderAddress.clear();
                emit stationDisconnected();
            }
        });
        emit stationConnected(address);
    }
}

} // namespace rcsim
