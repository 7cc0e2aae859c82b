/*
 * Sends discovery requests over the shared UDP channel and sorts the answers. setUp() registers
 * the channel and routes its raw datagrams to onDatagram(). start() binds the socket on first use,
 * writes one detect datagram per target and opens the single-shot window. onDatagram() accepts
 * answers only while the window runs and passes them through the controllerinput checks before
 * emitting. Targets are read from the settings at each start, but the bind address and port only
 * at the first successful bind.
 */
#include "controllerdetector.h"

#include "controllerinput.h"
#include "settingmanager.h"

#include <core/doral.h>
#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace mestra {

namespace {

Q_LOGGING_CATEGORY(lcDetect, "mestra.detect")

const QString kChannel = QStringLiteral("rc_udp");

// Gives a port from a JSON number in 1 to 65535; a text, 0, a negative number or anything above
// 65535 gives fallback.
quint16 portOf(const QJsonValue &value, quint16 fallback)
{
    const int port = value.toInt(-1);
    return port > 0 && port <= 0xffff ? quint16(port) : fallback;
}

// The broadcast address of the interface holding address; null when none does.
QHostAddress broadcastFor(const QHostAddress &address)
{
    // Walks every interface and its entries; the first entry whose IP equals address and that has
    // a broadcast address wins.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip() == address && !entry.broadcast().isNull())
                return entry.broadcast();
        }
    }
    return QHostAddress();
}

} // namespace

ControllerDetector::ControllerDetector(QObject *parent)
    : QObject(parent)
{
    m_window.setSingleShot(true);
    m_window.setInterval(kWindowMs);
}

QUdpSocket *ControllerDetector::socket() const
{
    // The channel lives in the process-wide network manager; the result is null when it is not
    // registered or its socket is not a QUdpSocket.
    doral::NetworkObject *channel = doral::net()->get(kChannel);
    return channel ? qobject_cast<QUdpSocket *>(channel->socket()) : nullptr;
}

bool ControllerDetector::setUp()
{
    doral::NetworkManager *manager = doral::net();
    // Registers only when no UDP socket is found under the channel name.
    if (!socket())
        manager->regist(kChannel, doral::NetworkObject::Udp, new QUdpSocket);
    doral::NetworkObject *channel = manager->get(kChannel);
    if (!channel)
        return false;
    // UniqueConnection keeps repeated setUp() calls from delivering each datagram more than once.
    connect(channel->handle(), &doral::NetworkHandle::rawObtained, this,
            &ControllerDetector::onDatagram, Qt::UniqueConnection);
    // Bound when a search starts: a station that never searches holds no port.
    return true;
}

bool ControllerDetector::bind()
{
    QUdpSocket *udp = socket();
    if (!udp)
        return false;
    // Already bound: the address and port of the first bind stay, whatever the settings say now.
    if (udp->state() == QAbstractSocket::BoundState)
        return true;
    const QHostAddress address = localAddress();
    // 0 asks for any free port (tests running side by side).
    const int setting = SettingManager::getInt(QStringLiteral("detect_port"), kDefaultLocalPort);
    // Out-of-range values fall back to 5052: -1 or 70000 gives 5052, while 0 lets the system pick
    // a port.
    const quint16 port = setting >= 0 && setting <= 0xffff ? quint16(setting)
                                                           : kDefaultLocalPort;
    if (!udp->bind(address, port)) {
        qCWarning(lcDetect).noquote() << "cannot bind the discovery socket to"
                                      << addressText(address) << port << udp->errorString();
        return false;
    }
    return true;
}

QHostAddress ControllerDetector::localAddress()
{
    if (!SettingManager::contains(QStringLiteral("local")))
        return QHostAddress(QHostAddress::LocalHost);
    const QString ip = SettingManager::getObj(QStringLiteral("local"))
                           .value(QLatin1String("ip")).toString().trimmed();
    if (ip.isEmpty())
        return QHostAddress(QHostAddress::AnyIPv4);
    // An ip that does not parse falls back to loopback, as an absent setting does.
    const QHostAddress address(ip);
    return address.isNull() ? QHostAddress(QHostAddress::LocalHost) : address;
}

QVector<ControllerDetector::Target> ControllerDetector::targets()
{
    QVector<Target> list;
    const QJsonValue configured = SettingManager::get(QStringLiteral("detect_targets"));
    // A configured array replaces the broadcast target entirely, even when it is empty or no entry
    // parses; start() then sends nothing.
    if (configured.isArray()) {
        const QJsonArray entries = configured.toArray();
        for (const QJsonValue &entry : entries) {
            const QJsonObject target = entry.toObject();
            // Entries whose ip is not an address are skipped; a missing or bad port becomes 5053.
            const QHostAddress address(addressText(target.value(QLatin1String("ip"))));
            if (!address.isNull())
                list.append({address, portOf(target.value(QLatin1String("port")),
                                             kDefaultControllerPort)});
        }
        return list;
    }
    const QString ip = SettingManager::getObj(QStringLiteral("local"))
                           .value(QLatin1String("ip")).toString().trimmed();
    const QHostAddress local(ip);
    QHostAddress broadcast;
    // Loopback or unparsable local addresses skip the broadcast lookup; these, and an address that
    // no interface holds, end at 127.0.0.1.
    if (!local.isNull() && !local.isLoopback())
        broadcast = broadcastFor(local);
    list.append({broadcast.isNull() ? QHostAddress(QHostAddress::LocalHost) : broadcast,
                 kDefaultControllerPort});
    return list;
}

void ControllerDetector::start()
{
    QUdpSocket *udp = socket();
    // Nothing is sent and no window opens when the channel is missing or the bind fails.
    if (!udp || !bind())
        return;
    const QByteArray datagram = QJsonDocument(QJsonObject{{QStringLiteral("t"),
                                                           QStringLiteral("detect")}})
                                    .toJson(QJsonDocument::Compact);
    for (const Target &target : targets())
        udp->writeDatagram(datagram, target.address, target.port);
    // Started after the sends; calling start() during an open window restarts it at the full 1000
    // ms.
    m_window.start();
}

void ControllerDetector::onDatagram(const QByteArray &datagram)
{
    // Answers come to a search; anything else is someone talking unasked.
    if (!isDetecting()) {
        emit rejected(QStringLiteral("discovery datagram outside a search dropped"));
        return;
    }
    // A datagram that is not a JSON object yields an empty object, whose empty type ends in
    // rejected().
    const QJsonObject message = QJsonDocument::fromJson(datagram).object();
    const QString type = message.value(QLatin1String("t")).toString();
    const QJsonValue data = message.value(QLatin1String("data"));
    if (type == QLatin1String("rc") && data.isObject()) {
        emit controllerFound(checkedDetectAnswer(data.toObject()));
        return;
    }
    // An upgrade announcement without a serial number comes back empty and falls through to
    // rejected().
    if (type == QLatin1String("upgrade") && data.isObject()) {
        const QJsonObject announcement = checkedUpgradeAnnouncement(data.toObject());
        if (!announcement.isEmpty()) {
            emit upgradeServerFound(announcement);
            return;
        }
    }
    emit rejected(QStringLiteral("discovery datagram dropped"));
}

} // namespace mestra
