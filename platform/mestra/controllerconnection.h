#pragma once

#include "mestra_global.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace mestra {

class LineChannel;

// The station's end of one controller link: TCP, one JSON object per line. It says hello,
// waits for the welcome (or "occupied"), then keeps the link alive with pings and hands
// the controller's answers and notifications on. ControllerManager owns one.
//
// Keep-alive counts pings, not time: a ping goes out every pingInterval while no more than
// kMaxMissedPongs are unanswered; one more turn without a pong drops the link. A GUI
// thread held up in a blocking wait sends no pings meanwhile, so it does not lose the
// robot by being slow. Any bytes from the controller count as an answer too, when they
// are read, since a pong may be queued behind a long message; and while the station has
// not yet read all the controller sent (a backlog), no ping counts as missed.
class MESTRA_CORE_EXPORT ControllerConnection : public QObject
{
    Q_OBJECT

public:
    enum State { Closed, Connecting, Greeting, Connected };
    static constexpr int kMaxMissedPongs = 3;

    explicit ControllerConnection(QObject *parent = nullptr);
    ~ControllerConnection() override;

    // Ends any link first. handshakeMs bounds connecting plus the welcome.
    void open(const QHostAddress &address, quint16 port, int pingIntervalMs, int handshakeMs);
    // Ends the link or the attempt without emitting lost() or refused().
    void close();
    State state() const { return m_state; }
    bool isConnected() const { return m_state == Connected; }
    QHostAddress address() const { return m_address; }
    quint16 port() const { return m_port; }
    // False when the link is not up.
    bool send(const QJsonObject &message);

signals:
    // The checked welcome: "id" (text), "version" (number), "state" (object of texts).
    void welcomed(const QJsonObject &welcome);
    // The attempt failed before the welcome; occupiedBy is the holder's address when the
    // controller serves another station (empty when it did not say or said nonsense).
    void refused(const QString &reason, const QString &occupiedBy);
    // "res" and "ntf" messages after the welcome, as received.
    void received(const QJsonObject &message);
    // The link that was welcomed is gone (peer closed, error, keep-alive lost).
    void lost(const QString &reason);
    // Input that was dropped: malformed, oversized or out of turn.
    void rejected(const QString &reason);

private:
    void onReceived(const QJsonObject &message);
    void onGreeting(const QJsonObject &message);
    void onClosed();
    void onHandshakeTimeout();
    void ping();
    void teardown();

    QPointer<LineChannel> m_channel;
    QTimer m_pingTimer;
    QTimer m_handshakeTimer;
    QHostAddress m_address;
    quint16 m_port = 0;
    State m_state = Closed;
    int m_missedPongs = 0;
};

} // namespace mestra
