#ifndef RCSIM_LINECHANNEL_H
#define RCSIM_LINECHANNEL_H

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

class QTcpSocket;

namespace rcsim {

// One JSON object per line over a TCP socket. The peer is not trusted: a line that is not a
// JSON object is reported and dropped, and a line may not grow beyond maxLineLength bytes
// (the rest of such a line is skipped up to its end), so a peer cannot exhaust memory.
class LineChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaxLineLength = 16 * 1024 * 1024;

    // Takes ownership of the socket.
    explicit LineChannel(QTcpSocket *socket, QObject *parent = nullptr);

    void send(const QJsonObject &message);
    // Sends what is queued, then closes.
    void closeAfterSending();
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
    void emitClosed();

    QTcpSocket *m_socket;
    QByteArray m_line;
    int m_maxLineLength = kDefaultMaxLineLength;
    bool m_skipping = false;
    bool m_closing = false;
    bool m_closed = false;
};

} // namespace rcsim

#endif // RCSIM_LINECHANNEL_H
