#pragma once

#include "mestra_global.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

class QTcpSocket;

namespace mestra {

// One compact JSON object per line over a TCP socket: the controller transport, used by the
// station's ControllerManager and by the controller simulator.
//
// The peer is not trusted: a line that is not a JSON object is reported and dropped, and a
// line may not grow beyond maxLineLength bytes (the rest of such a line is skipped up to its
// end), so a peer cannot exhaust memory.
//
// Nor can a peer that sends faster than the handlers take: a line is read only when the one
// before it has been handed out, and the socket buffers at most kReadBufferBytes meanwhile,
// so TCP holds the sender back. bytesRead() tells at the moment the socket reads that the
// peer sent something, however long the lines before wait.
//
// A handler of received() may run a nested event loop (a blocking request, a modal box):
// the messages that arrive meanwhile are still delivered, in order. Lines that arrive while
// the channel is caught up are handed out as they are read; a flood is split and handed out
// in slices of a few milliseconds, line by line, from the event loop, so that timers,
// painting and input get their turns in between. closed() comes after every message
// received before the connection ended.
class MESTRA_CORE_EXPORT LineChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaxLineLength = 16 * 1024 * 1024;
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;
    // How long one turn of the event loop may spend splitting and handing out lines.
    static constexpr qint64 kSliceMs = 4;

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
    // The peer has sent more than this side has handed out: lines wait to be split, or
    // bytes wait in the socket.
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
    void onReadyRead();
    void schedulePump();
    void pump();
    bool handOutNextLine();
    void append(const char *data, int size);
    void handOut(const QByteArray &text);
    void onSocketGone();
    void emitClosed();

    QTcpSocket *m_socket;
    // Bytes taken from the socket, split up to m_readPos.
    QByteArray m_read;
    int m_readPos = 0;
    // The start of a line that continues beyond m_read.
    QByteArray m_line;
    int m_maxLineLength = kDefaultMaxLineLength;
    bool m_skipping = false;
    bool m_closing = false;
    bool m_closed = false;
    bool m_socketGone = false;
    bool m_pumpQueued = false;
};

} // namespace mestra
