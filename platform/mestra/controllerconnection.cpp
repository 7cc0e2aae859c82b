/*
 * Runs one controller link through Connecting, Greeting and Connected: the socket's connected
 * signal sends hello, a welcome starts the repeating ping timer, and every exit goes through
 * teardown(), which stops both timers, sets Closed and detaches the channel. The handshake timer
 * bounds connecting plus the welcome. The missed-pong counter is reset by any bytes read and
 * checked by ping().
 */
#include "controllerconnection.h"

#include "controllerinput.h"
#include "linechannel.h"

#include <QJsonDocument>
#include <QTcpSocket>

namespace mestra {

namespace {
const QString kType = QStringLiteral("t");

QString typeOf(const QJsonObject &message)
{
    return message.value(kType).toString();
}
} // namespace

ControllerConnection::ControllerConnection(QObject *parent)
    : QObject(parent)
{
    // Single-shot: one timeout ends the attempt, while the ping timer repeats.
    m_handshakeTimer.setSingleShot(true);
    connect(&m_pingTimer, &QTimer::timeout, this, &ControllerConnection::ping);
    connect(&m_handshakeTimer, &QTimer::timeout, this, &ControllerConnection::onHandshakeTimeout);
}

ControllerConnection::~ControllerConnection()
{
    teardown();
}

void ControllerConnection::open(const QHostAddress &address, quint16 port, int pingIntervalMs,
                                int handshakeMs)
{
    // Ends any earlier link silently before the new channel and timers are set up.
    teardown();
    m_address = address;
    m_port = port;
    m_state = Connecting;
    m_missedPongs = 0;
    // qMax keeps zero or negative intervals from reaching the timers: 0 becomes 1 ms.
    m_pingTimer.setInterval(qMax(1, pingIntervalMs));
    auto *socket = new QTcpSocket;
    m_channel = new LineChannel(socket, this);
    connect(m_channel, &LineChannel::received, this, &ControllerConnection::onReceived);
    connect(m_channel, &LineChannel::rejected, this, &ControllerConnection::rejected);
    connect(m_channel, &LineChannel::closed, this, &ControllerConnection::onClosed);
    // Whatever arrives shows the controller alive, counted when it is read: a pong may
    // wait behind a long answer or a backlog of notifications.
    connect(m_channel, &LineChannel::bytesRead, this, [this] { m_missedPongs = 0; });
    connect(socket, &QTcpSocket::readyRead, this, [this] { m_missedPongs = 0; });
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        m_state = Greeting;
        m_channel->send({{kType, QStringLiteral("hello")},
                         {QStringLiteral("station"), addressText(socket->localAddress())}});
    });
    m_handshakeTimer.start(qMax(1, handshakeMs));
    socket->connectToHost(address, port);
}

void ControllerConnection::close()
{
    teardown();
}

bool ControllerConnection::send(const QJsonObject &message)
{
    if (m_state != Connected || !m_channel)
        return false;
    m_channel->send(message);
    return true;
}

void ControllerConnection::onReceived(const QJsonObject &message)
{
    // Until Connected, every message goes to the greeting handling instead of received().
    if (m_state != Connected) {
        onGreeting(message);
        return;
    }
    const QString type = typeOf(message);
    if (type == QLatin1String("pong"))
        m_missedPongs = 0;
    else if (type == QLatin1String("res") || type == QLatin1String("ntf"))
        emit received(message);
    else
        emit rejected(QStringLiteral("message of unknown type dropped"));
}

void ControllerConnection::onGreeting(const QJsonObject &message)
{
    const QString type = typeOf(message);
    // occupied ends the attempt in Connecting and Greeting alike; by is read before teardown and
    // is empty when it is not an address.
    if (type == QLatin1String("occupied")) {
        const QString by = addressText(message.value(QLatin1String("by")));
        teardown();
        emit refused(QStringLiteral("occupied"), by);
        return;
    }
    // Only a welcome in Greeting completes the handshake; anything else is dropped and the
    // handshake timer keeps running.
    if (m_state != Greeting || type != QLatin1String("welcome")) {
        emit rejected(QStringLiteral("message before the welcome dropped"));
        return;
    }
    m_handshakeTimer.stop();
    m_state = Connected;
    m_pingTimer.start();
    emit welcomed(checkedWelcome(message));
}

void ControllerConnection::onClosed()
{
    // Read before teardown() sets Closed: a welcomed link gives lost(), an attempt still under way
    // gives refused().
    const State was = m_state;
    teardown();
    if (was == Connected)
        emit lost(QStringLiteral("the controller closed the link"));
    else if (was != Closed)
        emit refused(QStringLiteral("no connection"), QString());
}

void ControllerConnection::onHandshakeTimeout()
{
    // A late timeout after the welcome or after teardown does nothing.
    if (m_state == Connected || m_state == Closed)
        return;
    teardown();
    emit refused(QStringLiteral("no answer"), QString());
}

void ControllerConnection::ping()
{
    if (m_state != Connected)
        return;
    // The controller sent more than the station has taken yet: it is alive, the station
    // is behind (a flood, slow handlers, a loaded machine).
    if (m_channel && m_channel->isBacklogged())
        m_missedPongs = 0;
    // With kMaxMissedPongs 3: ticks 1 to 3 send unanswered pings and raise the count to 3; tick 4
    // finds 3 and drops the link.
    if (m_missedPongs >= kMaxMissedPongs) {
        teardown();
        emit lost(QStringLiteral("the controller stopped answering"));
        return;
    }
    ++m_missedPongs;
    m_channel->send({{kType, QStringLiteral("ping")}});
}

void ControllerConnection::teardown()
{
    m_pingTimer.stop();
    m_handshakeTimer.stop();
    m_state = Closed;
    // m_channel is cleared, and the channel's and socket's signals are disconnected, before
    // abort(), so aborting cannot call back into onClosed().
    if (LineChannel *channel = m_channel.data()) {
        m_channel = nullptr;
        channel->disconnect(this);
        channel->socket()->disconnect(this);
        channel->abort();
        // It may be in the middle of handing out a message.
        channel->deleteLater();
    }
}

} // namespace mestra
