#include "linechannel.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>

#include <utility>

namespace mestra {

namespace {
constexpr qint64 kReadChunk = 64 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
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
    // Not readyRead: the socket does not emit that again while a handler of it runs a nested
    // event loop, and the lines arriving meanwhile would wait for the loop's end.
    connect(m_socket, &QIODevice::channelReadyRead, this, &LineChannel::onReadyRead);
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
    m_read.clear();
    m_readPos = 0;
    m_line.clear();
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

void LineChannel::onReadyRead()
{
    QPointer<LineChannel> alive(this);
    emit bytesRead();
    if (!alive)
        return;
    // Caught up, the lines go out at once: an answer is awaited, and a turn of the loop in
    // between costs it a wake-up. Behind, the pump already queued takes them in its turn.
    if (!m_pumpQueued)
        pump();
}

bool LineChannel::isBacklogged() const
{
    return m_readPos < m_read.size() || m_socket->bytesAvailable() > 0;
}

void LineChannel::schedulePump()
{
    if (m_pumpQueued || m_closed)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(this, &LineChannel::pump, Qt::QueuedConnection);
}

// Line by line while the slice lasts, the rest on a later turn: a 64 KiB read holds hundreds
// of lines, and a timer due meanwhile must not wait for all of them.
void LineChannel::pump()
{
    m_pumpQueued = false;
    QPointer<LineChannel> alive(this);
    QElapsedTimer slice;
    slice.start();
    while (alive && !m_closed && handOutNextLine()) {
        if (alive && slice.elapsed() >= kSliceMs) {
            schedulePump();
            return;
        }
    }
    if (alive && m_socketGone && !isBacklogged())
        emitClosed();
}

// Splits off the next line and hands it out; with no whole line in what was read, reads
// more. False when the socket has nothing more.
bool LineChannel::handOutNextLine()
{
    if (m_readPos >= m_read.size()) {
        // No more than the socket holds: a read allocates what it asks for.
        const qint64 available = qMin(kReadChunk, m_socket->bytesAvailable());
        m_read = available > 0 ? m_socket->read(available) : QByteArray();
        m_readPos = 0;
        if (m_read.isEmpty())
            return false;
    }
    const int start = m_readPos;
    const int end = m_read.indexOf('\n', start);
    if (end < 0) {
        append(m_read.constData() + start, m_read.size() - start);
        m_readPos = m_read.size();
        return true;
    }
    m_readPos = end + 1;
    if (m_skipping) {
        m_skipping = false;
        return true;
    }
    if (!m_line.isEmpty()) {
        append(m_read.constData() + start, end - start);
        if (m_skipping) {
            m_skipping = false;
            return true;
        }
        const QByteArray line = std::exchange(m_line, QByteArray());
        handOut(line);
        return true;
    }
    if (end - start > m_maxLineLength) {
        emit rejected(QStringLiteral("line longer than %1 bytes dropped").arg(m_maxLineLength));
        return true;
    }
    // A line within one read is parsed where it lies, without a copy.
    handOut(QByteArray::fromRawData(m_read.constData() + start, end - start));
    return true;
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

void LineChannel::handOut(const QByteArray &text)
{
    const char *begin = text.constData();
    const char *end = begin + text.size();
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    if (begin == end)
        return;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(begin, int(end - begin)), &error);
    if (!document.isObject()) {
        const QString why = error.error == QJsonParseError::NoError
                                ? QStringLiteral("not a JSON object")
                                : error.errorString();
        emit rejected(QStringLiteral("malformed line dropped: %1").arg(why));
        return;
    }
    // A handler may run a nested event loop: the pump queued first hands out the lines
    // behind this one meanwhile.
    schedulePump();
    emit received(document.object());
}

void LineChannel::onSocketGone()
{
    if (m_socketGone)
        return;
    m_socketGone = true;
    // Lines that arrived with the close are still handed out first: taken from the socket
    // now, while it still holds them.
    if (m_socket->bytesAvailable() > 0) {
        m_read = m_read.mid(m_readPos) + m_socket->readAll();
        m_readPos = 0;
    }
    schedulePump();
}

void LineChannel::emitClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

} // namespace mestra
