#include "terminal/server.h"

#include "terminal/terminal.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>

#include <QCoreApplication>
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

Server::Server() : QObject(QCoreApplication::instance()), m_tcpServer(new QTcpServer(this)) {}

bool Server::start()
{
    const int port = listenPort(doral::productValue(QStringLiteral("server")));
    const QHostAddress address =
        listenAddress(doral::productValue(QStringLiteral("server_address")));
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
    while (QTcpSocket *socket = m_tcpServer->nextPendingConnection()) {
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
    const QString client = m_clientNames.value(qobject_cast<doral::NetworkHandle *>(sender()));
    if (client.isEmpty()) {
        QString who;
        QDebug(&who) << sender();
        errorLine() << "no socket for:" << who.trimmed();
        return;
    }
    m_pending.enqueue(Batch{client, bytes});
    if (m_running)
        return;
    m_running = true;
    while (!m_pending.isEmpty()) {
        const Batch batch = m_pending.dequeue();
        runBatch(batch.client, batch.bytes);
    }
    m_running = false;
}

void Server::runBatch(const QString &client, const QByteArray &bytes)
{
    Terminal *terminal = Terminal::instance();
    terminal->setCurrentClient(client);
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\r'));
    for (const QString &line : lines)
        terminal->execute(line);
    terminal->setCurrentClient(QString());
    if (doral::NetworkObject *channel = doral::net()->get(client))
        channel->sendRaw(QByteArray(EndOfBatch), false);
}
