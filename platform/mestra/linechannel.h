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
// Nor can a peer that sends faster than the handlers take: reading stops while the inbox
// holds kMaxInboxMessages messages (or kMaxInboxBytes of lines) and goes on once delivery
// has taken half of them, and the socket buffers at most kReadBufferBytes meanwhile, so
// TCP holds the sender back. bytesRead() tells at the moment of reading that the peer sent
// something, however long the inbox makes it wait.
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
    static constexpr int kMaxInboxMessages = 2000;
    static constexpr qint64 kMaxInboxBytes = 32 * 1024 * 1024;
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;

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
    // Messages read and not yet handed out.
    int inboxSize() const { return m_inbox.size(); }
    // The peer has sent more than this side has read: reading waits for room in the inbox,
    // or bytes wait in the socket.
    bool isBacklogged() const;

signals:
    void received(const QJsonObject &message);
    void rejected(const QString &reason);
    // Bytes came from the peer (emitted as they are read, before their messages).
    void bytesRead();
    // Emitted once, when the connection is gone.
    void closed();

private:
    void write(const QByteArray &bytes);
    void readAvailable();
    void append(const char *data, int size);
    void finishLine();
    bool hasRoom() const;
    void resumeReading();
    void scheduleDelivery();
    void deliver();
    void onSocketGone();
    void emitClosed();

    QTcpSocket *m_socket;
    QByteArray m_line;
    struct Received {
        QJsonObject message;
        qint64 bytes;
    };
    QQueue<Received> m_inbox;
    qint64 m_inboxBytes = 0;
    int m_maxLineLength = kDefaultMaxLineLength;
    bool m_skipping = false;
    bool m_closing = false;
    bool m_closed = false;
    bool m_socketGone = false;
    bool m_deliveryQueued = false;
    // Reading waits for room in the inbox.
    bool m_readPaused = false;
};

} // namespace mestra
