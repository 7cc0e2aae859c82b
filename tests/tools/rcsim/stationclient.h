#ifndef STATIONCLIENT_H
#define STATIONCLIENT_H

// A bare station for the simulator's tests: a plain QTcpSocket that speaks the line
// protocol, so that the tests see exactly the bytes a station would.

#include <QJsonObject>
#include <QTcpSocket>
#include <QVector>

#include <functional>

class StationClient : public QObject
{
    Q_OBJECT

public:
    using Match = std::function<bool(const QJsonObject &)>;
    static constexpr int kWaitMs = 5000;

    explicit StationClient(QObject *parent = nullptr);

    bool connectTo(quint16 port);
    // Connects and says hello; the answer ("welcome" or "occupied") or an empty object.
    QJsonObject connectAndGreet(quint16 port);
    void send(const QJsonObject &message);
    void sendRaw(const QByteArray &bytes);
    qint64 request(const QString &cmd, const QJsonObject &data = {});
    // request() and the answer to it (empty object when none came).
    QJsonObject exec(const QString &cmd, const QJsonObject &data = {});

    // The first message not yet taken that matches, waiting for it if need be.
    QJsonObject take(const Match &match, int timeoutMs = kWaitMs);
    QJsonObject takeResponse(qint64 id);
    QJsonObject takeNotification(const QString &cmd);
    // Sends a ping and waits for the pong: everything the controller sent before has arrived.
    bool roundTrip();
    // Index in arrival order of the first message that matches, or -1.
    int position(const Match &match) const;
    int count(const Match &match) const;
    bool waitForDisconnected(int timeoutMs = kWaitMs);
    QTcpSocket *socket();

    static Match isResponse(qint64 id);
    static Match isNotification(const QString &cmd);
    static Match isType(const QString &type);

private:
    void readLines();

    QTcpSocket m_socket;
    QByteArray m_buffer;
    QVector<QJsonObject> m_history;
    QVector<bool> m_taken;
    qint64 m_nextId = 1;
};

#endif // STATIONCLIENT_H
