#ifndef DORAL_TERMINAL_SERVER_H
#define DORAL_TERMINAL_SERVER_H

#include <QHash>
#include <QHostAddress>
#include <QJsonValue>
#include <QObject>
#include <QQueue>

class QTcpServer;

namespace doral {
class NetworkHandle;
}

// The console server: every block of text a client sends is one batch of terminal lines,
// split at "\r"; the terminal's output for those lines goes back to that client, each line
// ended by "\r", and "######" follows every batch. Clients are channels of the network
// manager named "socket0", "socket1", ... in the order they connect.
//
// It listens on the loopback address unless the product description's "server_address"
// names another one ("any" for every address), and on the port of "server" (5059).
class Server : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultPort = 5059;

    static Server &instance();

    // Listens as the product description says; false (and a log line) when it cannot.
    bool start();
    bool isListening() const;
    QHostAddress serverAddress() const;
    quint16 serverPort() const;
    // Blocks that arrived while a batch was running and wait for their turn.
    int pendingBatches() const { return m_pending.size(); }

    // The address to listen on for a "server_address" value: loopback when absent,
    // empty or not an address.
    static QHostAddress listenAddress(const QJsonValue &value);
    // The port for a "server" value: DefaultPort unless it is a whole number.
    static int listenPort(const QJsonValue &value);

public slots:
    void registNewClient();
    void handleCommand(QByteArray bytes);

private:
    struct Batch
    {
        QString client;
        QByteArray bytes;
    };

    Server();
    void runBatch(const QString &client, const QByteArray &bytes);

    QTcpServer *m_tcpServer;
    int m_clientCount = 0;
    QHash<doral::NetworkHandle *, QString> m_clientNames;
    // A batch can open the modal login dialog, whose event loop delivers further blocks:
    // they wait here instead of running inside the batch.
    bool m_running = false;
    QQueue<Batch> m_pending;
};

#endif
