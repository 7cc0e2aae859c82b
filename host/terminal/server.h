#ifndef DORAL_TERMINAL_SERVER_H
#define DORAL_TERMINAL_SERVER_H

#include <QHash>
#include <QHostAddress>
#include <QJsonValue>
#include <QObject>
#include <QList>
#include <QStringList>

class QTcpServer;
class QTimer;

namespace doral {
class NetworkHandle;
}

// The console server: what a client sends is framed into lines at "\r"; the complete lines
// of each block are one batch, a piece without its "\r" waits for the rest (a command cut
// across TCP segments runs once, whole). The terminal's output for a batch goes back to
// that client, each line ended by "\r", and "######" follows every batch. A line longer than
// MaxLineBytes is dropped up to its end, with a message. Clients are channels of the
// network manager named "socket0", "socket1", ... in the order they connect.
//
// After a failed root login (su), the rest of that client's input waits as long as the
// terminal refuses the next login (Terminal::loginWaitMs).
//
// It listens on the loopback address unless the product description's "server_address"
// names another one ("any" for every address), and on the port of "server" (5059).
class Server : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultPort = 5059;
    static constexpr int MaxLineBytes = 4 * 1024 * 1024;

    static Server &instance();

    // Listens as the product description says; false (and a log line) when it cannot.
    bool start();
    bool isListening() const;
    QHostAddress serverAddress() const;
    quint16 serverPort() const;
    // Batches that wait for their turn (a batch running, or a login delay).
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
        QStringList lines;
    };
    // What the server keeps per client.
    struct Client
    {
        QByteArray partial;    // a line without its "\r" yet
        bool skipping = false; // within a line too long, up to its end
    };

    Server();
    QStringList frame(const QString &client, const QByteArray &bytes);
    void runPending();
    // Runs the batch's lines until it is done (true) or a failed login holds it.
    bool runBatch(Batch &batch);
    void sendToClient(const QString &client, const QByteArray &bytes);

    QTcpServer *m_tcpServer;
    int m_clientCount = 0;
    QHash<doral::NetworkHandle *, QString> m_clientNames;
    // A batch can open the modal login dialog, whose event loop delivers further blocks:
    // they wait here instead of running inside the batch.
    bool m_running = false;
    QList<Batch> m_pending;
    QHash<QString, Client> m_clients;
    QTimer *m_holdTimer;
};

#endif
