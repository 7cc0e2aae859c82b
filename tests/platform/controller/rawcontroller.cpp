/*
 * Implements the raw-line controller peer: the loopback QTcpServer hands new connections to
 * accept, which keeps the first socket and refuses the rest while it lives. readLines splits
 * incoming bytes at '\n', and onLine answers hello, ping and req messages on that one socket.
 * flood stores a line and a count, and feedFlood runs again on every bytesWritten, so the lines go
 * out in chunks while the socket's write queue is small. memoryKb reads one figure from
 * /proc/self/status so floods can be measured.
 */
#include "rawcontroller.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// Two roles: the most bytes that may wait in the socket before another chunk is queued, and about
// the size of each chunk.
constexpr qint64 kChunkBytes = 256 * 1024;
}

RawController::RawController(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &RawController::accept);
}

bool RawController::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 RawController::port() const
{
    return m_server->serverPort();
}

bool RawController::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

QByteArray RawController::line(const QJsonObject &message)
{
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

void RawController::sendRaw(const QByteArray &bytes)
{
    if (m_socket)
        m_socket->write(bytes);
}

void RawController::flood(const QByteArray &line, int count)
{
    m_floodLine = line + '\n';
    m_floodLeft = count;
    feedFlood();
}

void RawController::setAnswer(const QString &cmd, const Answer &answer)
{
    m_answers.insert(cmd, answer);
}

void RawController::accept()
{
    // m_socket is a QPointer and becomes null once a disconnected socket is deleted, so a new
    // station is taken only after the previous one has gone.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_socket) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_socket = socket;
        m_buffer.clear();
        // bytesWritten drives the flood, so each chunk the station reads lets the next one be
        // queued.
        connect(socket, &QTcpSocket::readyRead, this, &RawController::readLines);
        connect(socket, &QTcpSocket::bytesWritten, this, &RawController::feedFlood);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void RawController::readLines()
{
    // m_buffer keeps a partial line between reads; each complete line is removed with its '\n'
    // before it is handled.
    m_buffer += m_socket->readAll();
    int end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        onLine(line);
        // Handling a line can end the connection, which nulls the QPointer, so the loop must not
        // touch m_socket afterwards.
        if (!m_socket)
            return;
    }
}

void RawController::onLine(const QByteArray &line)
{
    // A malformed line gives an empty object and an empty type, so no branch matches and the line
    // is ignored.
    const QJsonObject message = QJsonDocument::fromJson(line).object();
    const QString type = message.value(QLatin1String("t")).toString();
    if (type == QLatin1String("hello")) {
        const QJsonObject state{{"operate", "manual"}, {"power", "off"},
                                {"robot_state", "idle"}, {"safety_stop", "NStop"}};
        sendRaw(RawController::line({{"t", "welcome"}, {"id", "raw"}, {"version", 1},
                                     {"state", state}}));
    } else if (type == QLatin1String("ping")) {
        ++m_pings;
        sendRaw(RawController::line({{"t", "pong"}}));
    } else if (type == QLatin1String("req")) {
        // JSON numbers arrive as double; the id is truncated to qint64 and echoed back in the
        // answer.
        const qint64 id = qint64(message.value(QLatin1String("id")).toDouble());
        const QString cmd = message.value(QLatin1String("cmd")).toString();
        const Answer answer = m_answers.value(cmd);
        // An answer set for the command replaces the default reply; an Answer that returns empty
        // bytes writes nothing and leaves the request unanswered.
        sendRaw(answer ? answer(id)
                       : RawController::line({{"t", "res"}, {"id", id}, {"cmd", cmd},
                                              {"error_code", 0}, {"data", QJsonObject()}}));
        emit requestReceived(cmd, id);
    }
}

void RawController::feedFlood()
{
    if (!m_socket || m_floodLeft == 0)
        return;
    // Only as much as the station has taken: the rest waits here as a count.
    if (m_socket->bytesToWrite() > kChunkBytes)
        return;
    // Example: a 63-byte line plus '\n' gives 262144 / 64 + 1 = 4097 lines (262208 bytes), capped
    // by m_floodLeft. flood always appends '\n', so the division never sees zero.
    const int lines = int(qMin<qint64>(m_floodLeft, kChunkBytes / m_floodLine.size() + 1));
    QByteArray chunk;
    chunk.reserve(lines * m_floodLine.size());
    for (int i = 0; i < lines; ++i)
        chunk += m_floodLine;
    m_floodLeft -= lines;
    m_socket->write(chunk);
    // Emitted once the last chunk is queued, not once the station has read it.
    if (m_floodLeft == 0)
        emit floodWritten();
}

qint64 RawController::memoryKb(const char *key)
{
    // Example: "VmRSS:   12345 kB" loses the key, is trimmed, and its first space-separated word
    // "12345" becomes 12345. Text that does not parse gives 0, not -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}
