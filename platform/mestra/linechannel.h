#pragma once

#include "mestra_global.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QQueue>

class QTcpSocket;

namespace mestra {

// One compact JSON object per line over a TCP socket: the controller transport, used by the
// station's ControllerManager and by the controller simulator.
//
// The peer is not trusted: a line that is not a JSON object is reported and dropped, and a
// line may not grow beyond maxLineLength bytes (the rest of such a line is skipped up to its
// end), so a peer cannot exhaust memory.
//
// Messages are handed out from the event loop, not from inside the socket's readyRead: a
// handler of received() may run a nested event loop (a blocking request, a modal box) and
// the messages that arrive meanwhile are still delivered, in order. closed() comes after
// every message received before the connection ended.
class MESTRA_CORE_EXPORT LineChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaxLineLength = 16 * 1024 * 1024;

    // Takes ownership of the socket, which may still be connecting.
    explicit LineChannel(QTcpSocket *socket, QObject *parent = nullptr);

    QTcpSocket *socket() const { return m_socket; }
    void send(const QJsonObject &message);
    // Bytes as they are (a peer that misbehaves on purpose, in tests).
    void sendRaw(const QByteArray &bytes);
    // Sends what is queued, then closes.
    void closeAfterSending();
    // Closes at once; messages not yet handed out are dropped and closed() is emitted now.
    void abort();
    bool isClosing() const;
    QString peerAddress() const;
    void setMaxLineLength(int bytes);

signals:
    void received(const QJsonObject &message);
    void rejected(const QString &reason);
    // Emitted once, when the connection is gone.
    void closed();

private:
    void readAvailable();
    void append(const char *data, int size);
    void finishLine();
    void scheduleDelivery();
    void deliver();
    void onSocketGone();
    void emitClosed();

    QTcpSocket *m_socket;
    QByteArray m_line;
    QQueue<QJsonObject> m_inbox;
    int m_maxLineLength = kDefaultMaxLineLength;
    bool m_skipping = false;
    bool m_closing = false;
    bool m_closed = false;
    bool m_socketGone = false;
    bool m_deliveryQueued = false;
};

} // namespace mestra
