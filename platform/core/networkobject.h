#ifndef DORAL_CORE_NETWORKOBJECT_H
#define DORAL_CORE_NETWORKOBJECT_H

#include <core/coreglobal.h>

#include <QAbstractSocket>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQueue>

class QFile;

namespace doral {

class NetworkHandle;

// A named channel: one socket and its handle (see NetworkManager). Sockets and channels
// live on the GUI thread. The flush flag of the send operations pushes the bytes to the
// network at once instead of at the next event loop turn.
class DORAL_CORE_EXPORT NetworkObject : public QObject
{
    Q_OBJECT
public:
    enum Type { Tcp = 1, Udp = 2 };

    QString name() const { return m_name; }
    int type() const { return m_type; }
    QAbstractSocket *socket() const { return m_socket; }
    NetworkHandle *handle() const { return m_handle; }
    bool isConnected() const;

    // The bytes as they are. False when not connected.
    bool sendRaw(const QByteArray &bytes, bool flush = false);
    // One JSON package. False when not connected or too long.
    bool writeJsonPackage(const QJsonObject &object, bool flush = false);
    // One file package under remoteName; the file is streamed, and the handle emits
    // packageSent() once all of it has been written. False when not connected, when the
    // file cannot be read or when it or the name is too long.
    bool sendFilePackage(const QString &localPath, const QString &remoteName,
                         bool flush = false);
    void tryDisconnectFromHost();

private:
    friend class NetworkManager;
    NetworkObject(const QString &name, int type, QAbstractSocket *socket, QObject *parent);
    ~NetworkObject() override;
    void adopt(QAbstractSocket *socket);
    void onReadyRead();
    void onBytesWritten(qint64 bytes);
    void onStateChanged(QAbstractSocket::SocketState state);
    // Bytes behind a file that is still being streamed wait their turn.
    void enqueue(const QByteArray &bytes);
    void pump();
    void dropQueue();

    struct Outgoing
    {
        QByteArray bytes;
        QFile *file = nullptr;
        qint64 left = 0;
    };

    QString m_name;
    int m_type;
    QPointer<QAbstractSocket> m_socket;
    NetworkHandle *m_handle;
    // Whether the socket was connected when it was adopted: such a channel (a client
    // accepted by a server) goes away when its connection ends.
    bool m_accepted = false;
    QQueue<Outgoing> m_queue;
    // Bytes sent so far in order, bytes the socket has written, and the counts at which a
    // file package ends.
    qint64 m_queued = 0;
    qint64 m_written = 0;
    QQueue<qint64> m_fileEnds;
};

} // namespace doral

#endif
