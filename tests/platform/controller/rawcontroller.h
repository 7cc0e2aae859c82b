#pragma once

// A controller peer for tests and benchmarks that writes raw lines: its own framing on a
// plain QTcpServer, no handler table, so malformed and oversized traffic is only data.
// It welcomes the first station, answers pings with pongs and every request with error
// code 0 and empty data unless an answer is set for the command.

#include <QByteArray>
#include <QJsonObject>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QTcpServer;
class QTcpSocket;

class RawController : public QObject
{
    Q_OBJECT

public:
    // The answer line (with its line end) for a request of that id.
    using Answer = std::function<QByteArray(qint64 id)>;

    explicit RawController(QObject *parent = nullptr);

    // 127.0.0.1 on a free port.
    bool listen();
    quint16 port() const;
    bool isConnected() const;

    void sendRaw(const QByteArray &bytes);
    // count copies of line, each ended by "\n", written a bounded chunk at a time as the
    // station takes them, so that the peer itself holds little.
    void flood(const QByteArray &line, int count);
    int floodLeft() const { return m_floodLeft; }
    void setAnswer(const QString &cmd, const Answer &answer);
    int pings() const { return m_pings; }

    static QByteArray line(const QJsonObject &message);
    // A figure of this process's /proc status in kilobytes ("VmRSS:" now, "VmHWM:" at the
    // most so far); -1 when unreadable. Floods are measured with it.
    static qint64 memoryKb(const char *key);

signals:
    void requestReceived(const QString &cmd, qint64 id);
    void floodWritten();

private:
    void accept();
    void readLines();
    void onLine(const QByteArray &line);
    void feedFlood();

    QTcpServer *m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QHash<QString, Answer> m_answers;
    QByteArray m_floodLine;
    int m_floodLeft = 0;
    int m_pings = 0;
};
