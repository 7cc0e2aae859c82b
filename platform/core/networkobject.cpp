/*
 * Sends and receives a channel's bytes on one socket. Sends frame JSON and files with a 5-byte
 * header. A file is queued after its header and streamed by pump in chunks, and pump runs again on
 * each bytesWritten. Bytes sent meanwhile wait behind the file, so the order is kept. m_queued and
 * m_written count bytes in send order, so the handle can signal each finished file. Stream input
 * goes to the handle, while UDP datagrams go out whole as raw blocks. A state change updates the
 * handle, drops the queue and removes an accepted channel.
 */
#include <core/networkobject.h>

#include <core/networkhandle.h>
#include <core/networkmanager.h>

#include <QFile>
#include <QJsonDocument>
#include <QUdpSocket>
#include <QtEndian>

namespace doral {

namespace {

// File packages are streamed in chunks while the socket's queue stays short.
constexpr qint64 ChunkSize = 256 * 1024;
constexpr qint64 QueueLimit = 1024 * 1024;

// The kind byte, then the body length big-endian. Kind 1 with length 300 gives 01 00 00 01 2C.
QByteArray header(int kind, quint32 length)
{
    QByteArray bytes(5, Qt::Uninitialized);
    bytes[0] = char(kind);
    qToBigEndian<quint32>(length, bytes.data() + 1);
    return bytes;
}

} // namespace

NetworkObject::NetworkObject(const QString &name, int type, QAbstractSocket *socket,
                             QObject *parent)
    : QObject(parent), m_name(name), m_type(type), m_handle(new NetworkHandle(this))
{
    adopt(socket);
}

NetworkObject::~NetworkObject()
{
    dropQueue();
}

bool NetworkObject::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void NetworkObject::adopt(QAbstractSocket *socket)
{
    // The old socket's connections to this object are cut before it goes, so its last signals
    // cannot touch the new socket's state. The same socket adopted again is kept.
    if (m_socket && m_socket != socket) {
        m_socket->disconnect(this);
        m_socket->deleteLater();
    }
    // The byte counters restart at zero, since bytesWritten of the new socket counts from its own
    // start.
    dropQueue();
    m_socket = socket;
    socket->setParent(this);
    connect(socket, &QIODevice::readyRead, this, &NetworkObject::onReadyRead);
    connect(socket, &QIODevice::bytesWritten, this, &NetworkObject::onBytesWritten);
    connect(socket, &QAbstractSocket::stateChanged, this, &NetworkObject::onStateChanged);
    m_accepted = socket->state() == QAbstractSocket::ConnectedState;
    m_handle->setConnected(m_accepted);
    // Bytes that came before the adoption are handed over once the caller has connected.
    QMetaObject::invokeMethod(this, [this] { onReadyRead(); }, Qt::QueuedConnection);
}

bool NetworkObject::sendRaw(const QByteArray &bytes, bool flush)
{
    if (!isConnected())
        return false;
    enqueue(bytes);
    if (flush)
        m_socket->flush();
    return true;
}

bool NetworkObject::writeJsonPackage(const QJsonObject &object, bool flush)
{
    const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The size is checked before sendRaw checks the connection, so a too-long object reports
    // packetError even while unconnected.
    if (quint32(body.size()) > NetworkHandle::MaxJsonBody) {
        emit m_handle->packetError(QStringLiteral("JSON package too long to send"));
        return false;
    }
    return sendRaw(header(NetworkHandle::JsonPackage, quint32(body.size())) + body, flush);
}

bool NetworkObject::sendFilePackage(const QString &localPath, const QString &remoteName,
                                    bool flush)
{
    if (!isConnected())
        return false;
    const QByteArray name = remoteName.toUtf8();
    auto *file = new QFile(localPath);
    // The 2-byte name length, the name and the file. A 5-byte name and a 1000-byte file give 1007.
    const qint64 body = 2 + qint64(name.size()) + file->size();
    QString refusal;
    if (!file->open(QIODevice::ReadOnly))
        refusal = QStringLiteral("cannot read %1: %2").arg(localPath, file->errorString());
    else if (name.size() > 0xffff || body > qint64(NetworkHandle::MaxFileBody))
        refusal = QStringLiteral("file package too long to send: %1").arg(localPath);
    if (!refusal.isEmpty()) {
        delete file;
        emit m_handle->packetError(refusal);
        return false;
    }
    QByteArray start = header(NetworkHandle::FilePackage, quint32(body));
    QByteArray nameLength(2, Qt::Uninitialized);
    qToBigEndian<quint16>(quint16(name.size()), nameLength.data());
    // Header and name go through enqueue, so they wait behind any file still streaming.
    enqueue(start + nameLength + name);
    Outgoing out;
    out.file = file;
    out.left = file->size();
    m_queue.enqueue(out);
    // m_queued now stands at this file's last byte in send order. On a fresh socket, 12 header and
    // name bytes and a 1000-byte file record an end at 1012.
    m_queued += out.left;
    m_fileEnds.enqueue(m_queued);
    pump();
    if (flush)
        m_socket->flush();
    return true;
}

void NetworkObject::tryDisconnectFromHost()
{
    if (m_socket)
        m_socket->disconnectFromHost();
}

void NetworkObject::onReadyRead()
{
    if (!m_socket)
        return;
    // UDP skips the handle's framing: each datagram is handed over whole.
    if (auto *udp = qobject_cast<QUdpSocket *>(m_socket.data())) {
        // Only a bound socket can hold datagrams; asking an unbound one is a warning.
        if (udp->state() != QAbstractSocket::BoundState)
            return;
        while (udp->hasPendingDatagrams()) {
            QByteArray datagram(int(udp->pendingDatagramSize()), Qt::Uninitialized);
            const qint64 n = udp->readDatagram(datagram.data(), datagram.size());
            // A negative count is a failed read, and that datagram is skipped.
            if (n >= 0)
                emit m_handle->rawObtained(datagram.left(int(n)));
        }
        return;
    }
    // The read queued at adoption may find a stream that never opened or already closed.
    if (!m_socket->isOpen())
        return;
    const QByteArray bytes = m_socket->readAll();
    // A false from feed means the stream cannot be framed any further, so the connection is
    // dropped at once with its unsent bytes.
    if (!bytes.isEmpty() && !m_handle->feed(bytes))
        m_socket->abort();
}

void NetworkObject::onBytesWritten(qint64 bytes)
{
    m_written += bytes;
    // One write report may pass several file ends, and each one passed gets its own packageSent.
    while (!m_fileEnds.isEmpty() && m_written >= m_fileEnds.head()) {
        m_fileEnds.dequeue();
        emit m_handle->packageSent();
    }
    // Written bytes free queue space, so the next chunk can go.
    pump();
}

void NetworkObject::onStateChanged(QAbstractSocket::SocketState state)
{
    m_handle->setConnected(state == QAbstractSocket::ConnectedState);
    if (state != QAbstractSocket::UnconnectedState)
        return;
    dropQueue();
    // A channel that was adopted already connected leaves the manager when its connection ends.
    if (m_accepted)
        NetworkManager::instance()->cancel(m_name);
}

void NetworkObject::enqueue(const QByteArray &bytes)
{
    m_queued += bytes.size();
    // With nothing waiting, the bytes go straight to the socket. Otherwise they queue, so they
    // keep their place behind a streaming file.
    if (m_queue.isEmpty()) {
        m_socket->write(bytes);
        return;
    }
    Outgoing out;
    out.bytes = bytes;
    m_queue.enqueue(out);
}

void NetworkObject::pump()
{
    // The socket never holds much more than QueueLimit unsent, so a large file is not read into
    // memory whole. With 256 KiB chunks, four fill the 1 MiB limit.
    while (!m_queue.isEmpty() && isConnected() && m_socket->bytesToWrite() < QueueLimit) {
        Outgoing &out = m_queue.head();
        if (!out.file) {
            m_socket->write(out.bytes);
            m_queue.dequeue();
            continue;
        }
        // A zero-length file has nothing to read and is dropped at once.
        if (out.left == 0) {
            delete out.file;
            m_queue.dequeue();
            continue;
        }
        const QByteArray chunk = out.file->read(qMin(ChunkSize, out.left));
        if (chunk.isEmpty()) {
            // The header promised more bytes than there are: the stream is lost.
            emit m_handle->packetError(QStringLiteral("cannot read %1").arg(out.file->fileName()));
            m_socket->abort();
            return;
        }
        out.left -= chunk.size();
        m_socket->write(chunk);
        if (out.left == 0) {
            delete out.file;
            m_queue.dequeue();
        }
    }
}

void NetworkObject::dropQueue()
{
    // Queued files are closed and freed; byte entries need no cleanup.
    while (!m_queue.isEmpty())
        delete m_queue.dequeue().file;
    m_fileEnds.clear();
    m_queued = 0;
    m_written = 0;
}

} // namespace doral
