/*
 * Drives the test's side of the simulator's line protocol. Each JSON object is sent in compact
 * form with a trailing newline. Each newline-ended line that arrives is parsed and appended to a
 * history, together with a "taken" flag. take() returns the earliest untaken message that a
 * predicate matches, waiting for arrivals up to a deadline, and marks it taken so that it is never
 * returned twice. position() and count() look at the whole history, taken or not. Request ids come
 * from a counter that starts at 1, so exec() pairs each request with its own response.
 */
#include "stationclient.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

StationClient::StationClient(QObject *parent)
    : QObject(parent)
{
    // readLines() is the only writer of m_history and m_taken, and it appends to both together, so
    // the two always have the same length.
    connect(&m_socket, &QTcpSocket::readyRead, this, &StationClient::readLines);
}

bool StationClient::connectTo(quint16 port)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    // Blocks for up to kWaitMs and gives false when no connection is made in that time.
    return m_socket.waitForConnected(kWaitMs);
}

QJsonObject StationClient::connectAndGreet(quint16 port)
{
    if (!connectTo(port))
        return {};
    send({{"t", "hello"}, {"station", "127.0.0.1"}});
    // Either answer ends the wait, so a caller can tell a refused hello from no answer at all; no
    // answer comes back as an empty object.
    return take([](const QJsonObject &m) {
        return m.value("t") == "welcome" || m.value("t") == "occupied";
    });
}

void StationClient::send(const QJsonObject &message)
{
    // The compact form has no newline inside it, so the added '\n' alone ends the line.
    sendRaw(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
}

void StationClient::sendRaw(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

qint64 StationClient::request(const QString &cmd, const QJsonObject &data)
{
    const qint64 id = m_nextId++;
    send({{"t", "req"}, {"id", id}, {"cmd", cmd}, {"data", data}});
    return id;
}

QJsonObject StationClient::exec(const QString &cmd, const QJsonObject &data)
{
    return takeResponse(request(cmd, data));
}

QJsonObject StationClient::take(const Match &match, int timeoutMs)
{
    int found = -1;
    const auto find = [&] {
        // The scan stops at the first match, so when several messages match, the earliest arrival
        // wins.
        for (int i = 0; i < m_history.size() && found < 0; ++i) {
            if (!m_taken.at(i) && match(m_history.at(i)))
                found = i;
        }
        return found >= 0;
    };
    // Woken by each arrival rather than polling: a polling wait sleeps between its turns of
    // the event loop, and the simulator's timers (a program's next statement) would wait too.
    QDeadlineTimer deadline(timeoutMs);
    while (!find()) {
        QSignalSpy arrived(&m_socket, &QTcpSocket::readyRead);
        // A spy is made afresh on each turn. A deadline that has passed, or no bytes before it
        // ends, gives an empty object and marks nothing taken.
        if (deadline.hasExpired() || !arrived.wait(int(deadline.remainingTime())))
            return {};
    }
    // A later take() with the same match moves on to the next such message.
    m_taken[found] = true;
    return m_history.at(found);
}

QJsonObject StationClient::takeResponse(qint64 id)
{
    return take(isResponse(id));
}

QJsonObject StationClient::takeNotification(const QString &cmd)
{
    return take(isNotification(cmd));
}

bool StationClient::roundTrip()
{
    send({{"t", "ping"}});
    // No pong within kWaitMs gives false.
    return !take(isType("pong")).isEmpty();
}

int StationClient::position(const Match &match) const
{
    for (int i = 0; i < m_history.size(); ++i) {
        if (match(m_history.at(i)))
            return i;
    }
    return -1;
}

int StationClient::count(const Match &match) const
{
    // Taken messages are counted as well.
    return int(std::count_if(m_history.cbegin(), m_history.cend(), match));
}

bool StationClient::waitForDisconnected(int timeoutMs)
{
    const auto closed = [this] { return m_socket.state() == QAbstractSocket::UnconnectedState; };
    // qWaitFor runs the event loop until the socket is unconnected or the time runs out.
    return QTest::qWaitFor(closed, timeoutMs);
}

QTcpSocket *StationClient::socket()
{
    return &m_socket;
}

StationClient::Match StationClient::isResponse(qint64 id)
{
    return [id](const QJsonObject &m) {
        // JSON numbers arrive as doubles, so the id is compared as a double.
        return m.value("t") == "res" && m.value("id").toDouble() == double(id);
    };
}

StationClient::Match StationClient::isNotification(const QString &cmd)
{
    return [cmd](const QJsonObject &m) { return m.value("t") == "ntf" && m.value("cmd") == cmd; };
}

StationClient::Match StationClient::isType(const QString &type)
{
    return [type](const QJsonObject &m) { return m.value("t") == type; };
}

void StationClient::readLines()
{
    m_buffer += m_socket.readAll();
    int end;
    // A partial line stays in m_buffer until a later read brings its newline.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        // A line that is not a JSON object is still recorded, as an empty object, so that indexes
        // keep in step with arrival order.
        m_history.append(QJsonDocument::fromJson(line).object());
        m_taken.append(false);
    }
}
