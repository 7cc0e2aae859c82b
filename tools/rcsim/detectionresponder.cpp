/*
 * Answers UDP discovery requests. Each time the socket is ready, every pending datagram is
 * drained; each valid one is parsed as JSON, and a "detect" request is answered to its sender with
 * one compact datagram per object the source returns, then reported through detected. Anything
 * else is reported through rejected.
 */
#include "rcsim/detectionresponder.h"

#include <QJsonDocument>
#include <QNetworkDatagram>

namespace rcsim {

DetectionResponder::DetectionResponder(Source source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
{
    // Connected in the constructor; datagrams only arrive after bind succeeds.
    connect(&m_socket, &QUdpSocket::readyRead, this, &DetectionResponder::readPending);
}

bool DetectionResponder::bind(const QHostAddress &address, quint16 port)
{
    return m_socket.bind(address, port);
}

void DetectionResponder::close()
{
    m_socket.close();
}

quint16 DetectionResponder::port() const
{
    return m_socket.localPort();
}

QString DetectionResponder::errorString() const
{
    return m_socket.errorString();
}

void DetectionResponder::readPending()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (datagram.isValid())
            answer(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void DetectionResponder::answer(const QByteArray &datagram, const QHostAddress &sender,
                                quint16 senderPort)
{
    // Bad JSON or a non-object top level yields an empty object and is rejected.
    const QJsonObject message = QJsonDocument::fromJson(datagram).object();
    if (message.value(QLatin1String("t")).toString() != QLatin1String("detect")) {
        emit rejected(QStringLiteral("datagram dropped: not a detection request"));
        return;
    }
    // An empty list sends nothing, yet detected is still emitted.
    const QVector<QJsonObject> replies = m_source();
    for (const QJsonObject &reply : replies)
        m_socket.writeDatagram(QJsonDocument(reply).toJson(QJsonDocument::Compact), sender,
                               senderPort);
    emit detected(sender, senderPort);
}

} // namespace rcsim
