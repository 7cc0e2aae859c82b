/*
 * Runs the engineering console's TCP listener. Each accepted connection is registered with the
 * network manager as a raw channel named socketN. Its bytes are cut into lines at carriage
 * returns, and the complete lines of each block form a batch that Terminal executes as that
 * client. Batches wait in a queue while their client must wait after a failed login or while
 * another batch runs, and a single-shot hold timer retries them. Each fully run batch is answered
 * with "######".
 */
#include "terminal/server.h"

#include "terminal/terminal.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

const char *const HostLog = "./log/global";
const char *const EndOfBatch = "######";

doral::FLog errorLine()
{
    return doral::FLog(doral::logPrefix(QLatin1Char('E')), QString(),
                       QString::fromLatin1(HostLog));
}

} // namespace

Server &Server::instance()
{
    // Lives as long as the application; the channels it registered are the manager's.
    static Server *server = new Server;
    return *server;
}

Server::Server()
    : QObject(QCoreApplication::instance())
    , m_tcpServer(new QTcpServer(this))
    , m_holdTimer(new QTimer(this))
{
    // Single-shot, because runPending starts it again with the shortest login wait whenever
    // batches remain.
    m_holdTimer->setSingleShot(true);
    connect(m_holdTimer, &QTimer::timeout, this, &Server::runPending);
}

bool Server::start()
{
    // An absent or non-integer "server" value gives DefaultPort through listenPort.
    const int port = listenPort(doral::productValue(QStringLiteral("server")));
    const QHostAddress address =
        listenAddress(doral::productValue(QStringLiteral("server_address")));
    // Out-of-range ports are refused before the quint16 cast could wrap them: 70000 would
    // otherwise become 4464.
    if (port < 0 || port > 0xffff || !m_tcpServer->listen(address, quint16(port))) {
        // On the console too: whoever started the station in engineering mode looks there
        // first when the console does not answer (another station holding the port).
        const QString why = port < 0 || port > 0xffff ? QStringLiteral("no port number")
                                                      : m_tcpServer->errorString();
        doral::QFLog(QLatin1String(doral::LogColour::Error), doral::logPrefix(QLatin1Char('E')),
                     QString(), QString::fromLatin1(HostLog))
            << "server starts failed at:" << port << QStringLiteral("(%1)").arg(why);
        return false;
    }
    // UniqueConnection keeps a repeated start from delivering each connection twice.
    connect(m_tcpServer, &QTcpServer::newConnection, this, &Server::registNewClient,
            Qt::UniqueConnection);
    return true;
}

bool Server::isListening() const
{
    return m_tcpServer->isListening();
}

QHostAddress Server::serverAddress() const
{
    return m_tcpServer->serverAddress();
}

quint16 Server::serverPort() const
{
    return m_tcpServer->serverPort();
}

QHostAddress Server::listenAddress(const QJsonValue &value)
{
    // "any", in any case, listens on all interfaces. Empty or unparsable text falls back to
    // localhost, so the console stays local unless an address is named.
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::Any);
    const QHostAddress address(text);
    return address.isNull() ? QHostAddress(QHostAddress::LocalHost) : address;
}

int Server::listenPort(const QJsonValue &value)
{
    return value.toInt(DefaultPort);
}

void Server::registNewClient()
{
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket *socket = m_tcpServer->nextPendingConnection()) {
        // The counter grows even when registration fails, so a name is never handed out twice.
        const QString name = QStringLiteral("socket%1").arg(m_clientCount++);
        doral::NetworkManager *manager = doral::net();
        if (!manager->regist(name, doral::NetworkObject::Tcp, socket)) {
            errorLine() << "cannot register client:" << name;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        doral::NetworkHandle *handle = manager->get(name)->handle();
        handle->setPackageType(doral::NetworkHandle::Raw);
        m_clientNames.insert(handle, name);
        connect(handle, &doral::NetworkHandle::rawObtained, this, &Server::handleCommand);
    }
}

void Server::handleCommand(QByteArray bytes)
{
    // sender() tells which client's handle emitted; a handle missing from m_clientNames is only
    // logged.
    const QString client = m_clientNames.value(qobject_cast<doral::NetworkHandle *>(sender()));
    if (client.isEmpty()) {
        QString who;
        QDebug(&who) << sender();
        errorLine() << "no socket for:" << who.trimmed();
        return;
    }
    const QStringList lines = frame(client, bytes);
    // A block without a carriage return only extends the client's partial line and queues nothing.
    if (lines.isEmpty())
        return;
    m_pending.append(Batch{client, lines});
    runPending();
}

QStringList Server::frame(const QString &client, const QByteArray &bytes)
{
    // The state persists across blocks: partial holds the unfinished line, and skipping marks a
    // line already past MaxLineBytes.
    Client &state = m_clients[client];
    QStringList lines;
    int start = 0;
    for (;;) {
        const int end = bytes.indexOf('\r', start);
        const int size = (end < 0 ? bytes.size() : end) - start;
        // Once the held bytes plus this piece pass the limit, the partial line is dropped and the
        // client is told once. Bytes are then ignored up to the next '\r'.
        if (!state.skipping && state.partial.size() + size > MaxLineBytes) {
            state.skipping = true;
            state.partial.clear();
            // Releases the memory the long line had grown.
            state.partial.squeeze();
            sendToClient(client, tr("console line longer than %1 bytes dropped")
                                         .arg(MaxLineBytes).toUtf8() + "\r");
        }
        if (!state.skipping)
            state.partial.append(bytes.constData() + start, size);
        if (end < 0)
            break;
        // Decoded whole, so that a character cut between two blocks stays one.
        if (!state.skipping)
            lines.append(QString::fromUtf8(state.partial));
        state.partial.clear();
        // A carriage return always ends skipping, so the next line starts fresh.
        state.skipping = false;
        start = end + 1;
    }
    return lines;
}

void Server::runPending()
{
    // A batch can open the modal login dialog, whose event loop delivers further blocks:
    // they wait in the queue instead of running inside the batch.
    if (m_running)
        return;
    m_running = true;
    QSet<QString> held;
    // 0 means no wait has been seen yet; otherwise the smallest wait is kept, so waits of 300 and
    // 120 give a delay of 120.
    int waitMs = 0;
    for (int i = 0; i < m_pending.size();) {
        const QString client = m_pending.at(i).client;
        // A client's batches stay in order: one held holds the ones behind it.
        if (!held.contains(client)) {
            Batch batch = m_pending.takeAt(i);
            // A batch that ran is gone from the queue, so i already points at the next one.
            if (runBatch(batch))
                continue;
            // Put back at its place holding only the lines not yet run, which keeps the client's
            // order.
            m_pending.insert(i, batch);
            held.insert(client);
        }
        const int wait = Terminal::instance()->loginWaitMs(client);
        waitMs = waitMs == 0 ? wait : qMin(waitMs, wait);
        ++i;
    }
    m_running = false;
    // qMax keeps the delay at least 1 ms.
    if (!m_pending.isEmpty())
        m_holdTimer->start(qMax(1, waitMs));
}

bool Server::runBatch(Batch &batch)
{
    Terminal *terminal = Terminal::instance();
    if (terminal->loginWaitMs(batch.client) > 0)
        return false;
    // Set only while the batch's lines run and cleared afterwards, so commands executed outside a
    // batch have no current client.
    terminal->setCurrentClient(batch.client);
    while (!batch.lines.isEmpty()) {
        terminal->execute(batch.lines.takeFirst());
        // A failed login: the rest waits for the delay.
        if (!batch.lines.isEmpty() && terminal->loginWaitMs(batch.client) > 0)
            break;
    }
    terminal->setCurrentClient(QString());
    if (!batch.lines.isEmpty())
        return false;
    // Sent only after every line has run, which marks the end of the batch for the client.
    sendToClient(batch.client, QByteArray(EndOfBatch));
    return true;
}

void Server::sendToClient(const QString &client, const QByteArray &bytes)
{
    // A client whose channel is no longer registered is skipped silently.
    if (doral::NetworkObject *channel = doral::net()->get(client))
        channel->sendRaw(bytes, false);
}
