#include "linechannel.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>

namespace mestra {

namespace {
constexpr qint64 kReadChunk = 64 * 1024;
// A flood of messages is handed out in slices, so that the event loop (painting, timers,
// input) still gets its turns.
constexpr qint64 kDeliverySliceMs = 4;
}

LineChannel::LineChannel(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    m_socket->setParent(this);
    // Unread bytes stay with the peer (TCP flow control) instead of piling up here.
    m_socket->setReadBufferSize(kReadBufferBytes);
    // Requests and answers are single short lines that the other side waits for: Nagle's
    // algorithm would hold a line back until the previous one is acknowledged. The option
    // only takes on a connected socket.
    const auto lowDelay = [this] {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    };
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        lowDelay();
    else
        connect(m_socket, &QTcpSocket::connected, this, lowDelay);
    connect(m_socket, &QTcpSocket::readyRead, this, &LineChannel::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &LineChannel::onSocketGone);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            onSocketGone();
    });
}

void LineChannel::send(const QJsonObject &message)
{
    if (m_closed || m_closing)
        return;
    QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact);
    line.append('\n');
    write(line);
}

// Written at once rather than on the event loop's next turn: the peer is waiting for it.
// What the socket does not take now stays buffered and goes when it can.
void LineChannel::write(const QByteArray &bytes)
{
    m_socket->write(bytes);
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->flush();
}

void LineChannel::sendRaw(const QByteArray &bytes)
{
    if (!m_closed && !m_closing)
        write(bytes);
}

void LineChannel::closeAfterSending()
{
    m_closing = true;
    m_socket->disconnectFromHost();
}

void LineChannel::abort()
{
    m_closing = true;
    m_inbox.clear();
    m_inboxBytes = 0;
    m_socket->abort();
    emitClosed();
}

bool LineChannel::isClosing() const
{
    return m_closing || m_closed;
}

QString LineChannel::peerAddress() const
{
    const QHostAddress address = m_socket->peerAddress();
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4).toString() : address.toString();
}

void LineChannel::setMaxLineLength(int bytes)
{
    m_maxLineLength = bytes;
}

void LineChannel::readAvailable()
{
    QElapsedTimer slice;
    slice.start();
    bool read = false;
    while (!m_closed && m_socket->bytesAvailable() > 0) {
        if (!hasRoom()) {
            // Delivery resumes reading once it has made room.
            m_readPaused = true;
            break;
        }
        if (slice.elapsed() >= kDeliverySliceMs) {
            // The rest on a later turn; no new readyRead would come for bytes already here.
            QMetaObject::invokeMethod(this, &LineChannel::readAvailable, Qt::QueuedConnection);
            break;
        }
        const QByteArray chunk = m_socket->read(kReadChunk);
        read = read || !chunk.isEmpty();
        int start = 0;
        for (;;) {
            const int end = chunk.indexOf('\n', start);
            if (end < 0) {
                append(chunk.constData() + start, chunk.size() - start);
                break;
            }
            append(chunk.constData() + start, end - start);
            start = end + 1;
            finishLine();
        }
    }
    QPointer<LineChannel> alive(this);
    if (read)
        emit bytesRead();
    if (alive)
        scheduleDelivery();
}

bool LineChannel::isBacklogged() const
{
    return m_readPaused || m_socket->bytesAvailable() > 0;
}

bool LineChannel::hasRoom() const
{
    return m_inbox.size() < kMaxInboxMessages && m_inboxBytes < kMaxInboxBytes;
}

void LineChannel::resumeReading()
{
    // Half empty first, so that a full inbox is not refilled one message at a time.
    if (!m_readPaused || m_inbox.size() > kMaxInboxMessages / 2
        || m_inboxBytes > kMaxInboxBytes / 2)
        return;
    m_readPaused = false;
    QMetaObject::invokeMethod(this, &LineChannel::readAvailable, Qt::QueuedConnection);
}

void LineChannel::append(const char *data, int size)
{
    if (m_skipping || size == 0)
        return;
    if (m_line.size() + size > m_maxLineLength) {
        m_skipping = true;
        m_line.clear();
        m_line.squeeze();
        emit rejected(QStringLiteral("line longer than %1 bytes dropped").arg(m_maxLineLength));
        return;
    }
    m_line.append(data, size);
}

void LineChannel::finishLine()
{
    if (m_skipping) {
        m_skipping = false;
        return;
    }
    const QByteArray line = m_line.trimmed();
    m_line.clear();
    if (line.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (!document.isObject()) {
        const QString why = error.error == QJsonParseError::NoError
                                ? QStringLiteral("not a JSON object")
                                : error.errorString();
        emit rejected(QStringLiteral("malformed line dropped: %1").arg(why));
        return;
    }
    m_inbox.enqueue({document.object(), line.size()});
    m_inboxBytes += line.size();
}

void LineChannel::scheduleDelivery()
{
    if (m_deliveryQueued || (m_inbox.isEmpty() && !m_socketGone))
        return;
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(this, &LineChannel::deliver, Qt::QueuedConnection);
}

// A handler may run a nested event loop; the delivery queued before each message lets that
// loop hand out the messages behind it.
void LineChannel::deliver()
{
    m_deliveryQueued = false;
    QPointer<LineChannel> alive(this);
    QElapsedTimer slice;
    slice.start();
    while (alive && !m_closed && !m_inbox.isEmpty()) {
        const Received next = m_inbox.dequeue();
        m_inboxBytes -= next.bytes;
        const QJsonObject &message = next.message;
        resumeReading();
        scheduleDelivery();
        emit received(message);
        if (slice.elapsed() >= kDeliverySliceMs)
            return; // the rest in the delivery already queued
    }
    if (alive && m_socketGone && m_inbox.isEmpty() && !m_readPaused
        && m_socket->bytesAvailable() == 0)
        emitClosed();
}

void LineChannel::onSocketGone()
{
    if (m_socketGone)
        return;
    m_socketGone = true;
    // Lines that arrived with the close are still delivered first.
    if (m_socket->bytesAvailable() > 0)
        readAvailable();
    scheduleDelivery();
}

void LineChannel::emitClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

} // namespace mestra
