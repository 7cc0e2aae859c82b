/*
 * Frames a TCP socket as newline-separated JSON objects: readAvailable reads in 64 KiB chunks and
 * splits them at newlines, append gathers the pieces of the current line within the length limit,
 * and finishLine parses a finished line and emits received or rejected. Two flags track closing:
 * m_closing once a close was asked for, m_closed once closed() has been emitted, which emitClosed
 * lets happen only once.
 */
#include "linechannel.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>

namespace rcsim {

namespace {
constexpr qint64 kReadChunk = 64 * 1024;
}

LineChannel::LineChannel(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    // Reparenting makes the socket deleted with the channel.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &LineChannel::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &LineChannel::emitClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        // An error counts as closing only when it left the socket unconnected.
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            emitClosed();
    });
}

void LineChannel::send(const QJsonObject &message)
{
    // Nothing is written after closed(); while only closing, messages are still queued.
    if (m_closed)
        return;
    QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact);
    line.append('\n');
    m_socket->write(line);
}

void LineChannel::closeAfterSending()
{
    m_closing = true;
    m_socket->disconnectFromHost();
}

void LineChannel::abort()
{
    m_closing = true;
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
    // A slot of received may delete the channel or close it; the guard and isClosing() stop
    // reading before freed members are touched or further lines are delivered.
    QPointer<LineChannel> alive(this);
    while (alive && !isClosing() && m_socket->bytesAvailable() > 0) {
        const QByteArray chunk = m_socket->read(kReadChunk);
        int start = 0;
        while (alive && !isClosing()) {
            const int end = chunk.indexOf('\n', start);
            if (end < 0) {
                // Bytes after the last newline stay in m_line until a later chunk ends the line.
                append(chunk.constData() + start, chunk.size() - start);
                break;
            }
            append(chunk.constData() + start, end - start);
            start = end + 1;
            finishLine();
        }
    }
}

void LineChannel::append(const char *data, int size)
{
    if (m_skipping || size == 0)
        return;
    // Overflow drops the line gathered so far and skips its remaining pieces until finishLine
    // meets the newline; e.g. with a limit of 10, pieces of 6 and then 5 bytes drop the line.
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
    // Blank or whitespace-only lines are ignored without a report.
    const QByteArray line = m_line.trimmed();
    m_line.clear();
    if (line.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // Valid JSON that is not an object, such as [1, 2], is rejected with its own reason.
    if (!document.isObject()) {
        const QString why = error.error == QJsonParseError::NoError
                                ? QStringLiteral("not a JSON object")
                                : error.errorString();
        emit rejected(QStringLiteral("malformed line dropped: %1").arg(why));
        return;
    }
    emit received(document.object());
}

void LineChannel::emitClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

} // namespace rcsim
