/*
 * Serves the upgrade protocol on a loopback TCP server. acceptConnections passes each socket
 * through adopt into the core network manager; the first channel becomes the holder and later ones
 * are refused. Packages from the holder reach onCommand (JSON) or onFile (files), which record
 * them and call answer. answer applies per-key overrides for silence and delay, then reply sends
 * either the override replies, the defaultReplies, or, for "export", a zip built from the request.
 * Recorded commands, stored package files and overrides persist until clearRecords or
 * clearOverrides.
 */
#include "upgradeservice.h"

#include "rcsimlog.h"

#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>
#include <mestra/controllerinput.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>

namespace rcsim {

namespace {

const QString kExport = QStringLiteral("export");
const QString kFile = QStringLiteral("file");

// The key a command package answers to; empty for a package that is no command.
QString commandKey(const QJsonObject &object)
{
    // An object with an "export" field counts as export whatever its "cmd" says; an object with
    // neither field yields an empty key.
    if (object.contains(kExport))
        return kExport;
    return object.value(QStringLiteral("cmd")).toString();
}

// For example, "erase" gets {"erase": "ok"}, and "file" gets two packages in order: {"s":
// {"file_transfer": true}}, then {"upgrade": "ok"}. Any other key gets none, so reply emits no
// answered signal.
QVector<QJsonObject> defaultReplies(const QString &key)
{
    if (key == QLatin1String("backup_origin") || key == QLatin1String("recover")
        || key == QLatin1String("erase"))
        return {QJsonObject{{key, QStringLiteral("ok")}}};
    if (key == kFile)
        return {QJsonObject{{QStringLiteral("s"),
                             QJsonObject{{QStringLiteral("file_transfer"), true}}}},
                QJsonObject{{QStringLiteral("upgrade"), QStringLiteral("ok")}}};
    return {};
}

} // namespace

UpgradeService::UpgradeService(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &UpgradeService::acceptConnections);
}

UpgradeService::~UpgradeService()
{
    close();
}

bool UpgradeService::listen(const QHostAddress &address, quint16 port)
{
    // Closing first lets a second listen replace the first one, and it also drops the current
    // holder.
    close();
    if (!address.isLoopback()) {
        m_error = QStringLiteral("%1 is not a loopback address").arg(address.toString());
        return false;
    }
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

void UpgradeService::close()
{
    m_server->close();
    dropHolder();
}

bool UpgradeService::isListening() const
{
    return m_server->isListening();
}

quint16 UpgradeService::port() const
{
    return m_server->serverPort();
}

QString UpgradeService::errorString() const
{
    return m_error;
}

QString UpgradeService::holderAddress() const
{
    // m_holder is a QPointer, so it turns null when the channel object is deleted; an address left
    // over from that channel is then not reported.
    return m_holder ? m_holderAddress : QString();
}

void UpgradeService::dropHolder()
{
    if (m_holder && m_holder->socket())
        m_holder->socket()->abort();
}

void UpgradeService::setReplies(const QString &key, const QVector<QJsonObject> &replies)
{
    // operator[] creates a default Override for a new key. hasReplies makes even an empty vector
    // win over the defaults: setReplies("erase", {}) makes erase answer with nothing.
    Override &o = m_overrides[key];
    o.hasReplies = true;
    o.replies = replies;
}

void UpgradeService::setDelay(const QString &key, int ms)
{
    // A negative delay is stored as 0, which answer treats as an immediate reply.
    m_overrides[key].delayMs = qMax(0, ms);
}

void UpgradeService::setSilent(const QString &key, bool silent)
{
    m_overrides[key].silent = silent;
}

void UpgradeService::clearOverrides()
{
    m_overrides.clear();
}

bool UpgradeService::send(const QJsonObject &reply)
{
    // False with no holder; otherwise the result of the channel's write.
    return m_holder && m_holder->writeJsonPackage(reply, true);
}

bool UpgradeService::sendFile(const QString &path, const QString &name)
{
    return m_holder && m_holder->sendFilePackage(path, name, true);
}

int UpgradeService::commandCount(const QString &key) const
{
    // Uses the same key rule as onCommand, so commandCount("export") also counts objects that
    // carry an unrelated "cmd".
    return int(std::count_if(m_commands.cbegin(), m_commands.cend(),
                             [&](const QJsonObject &c) { return commandKey(c) == key; }));
}

void UpgradeService::clearRecords()
{
    m_commands.clear();
    // Removes the stored package files from disk, not only the records.
    for (const Package &package : qAsConst(m_packages))
        QFile::remove(package.path);
    m_packages.clear();
}

QString UpgradeService::storePath(const QString &name)
{
    // Beside the working folder's files, so that a received package is moved, not copied.
    if (!m_store)
        m_store = std::make_unique<QTemporaryDir>(
            QDir::current().filePath(QStringLiteral("rcsim-upgrade-XXXXXX")));
    // The counter keeps names unique: two received "pkg.zip" become "1-pkg.zip" and "2-pkg.zip".
    // The folder is a QTemporaryDir, which by default is removed when m_store is destroyed.
    return m_store->filePath(QStringLiteral("%1-%2").arg(++m_stored).arg(name));
}

void UpgradeService::onCommand(const QJsonObject &object)
{
    // Every package is recorded, including those with no command key, before any answer.
    m_commands.append(object);
    const QString key = commandKey(object);
    if (key.isEmpty()) {
        qCInfo(lcRcsim).noquote() << "upgrade service: no command in"
                                  << QJsonDocument(object).toJson(QJsonDocument::Compact);
        return;
    }
    answer(key, object);
}

void UpgradeService::onFile(const QString &path)
{
    Package package;
    package.name = QFileInfo(path).fileName();
    package.path = storePath(package.name);
    // When the rename fails, the file stays where it arrived and that path is recorded; the size
    // is read from wherever the file ended up.
    if (!QFile::rename(path, package.path))
        package.path = path;
    package.size = QFileInfo(package.path).size();
    m_packages.append(package);
    emit packageReceived(package.path);
    answer(kFile, QJsonObject());
}

void UpgradeService::answer(const QString &key, const QJsonObject &request)
{
    // value() gives a default Override for an unknown key: not silent, no delay, no replies.
    const Override o = m_overrides.value(key);
    if (o.silent)
        return;
    if (o.delayMs <= 0) {
        reply(key, request);
        return;
    }
    // With this as context, the timer is dropped if the service is destroyed first. reply reads
    // the overrides and the holder again when the timer fires, so later changes and a holder that
    // has gone in the meantime take effect.
    QTimer::singleShot(o.delayMs, this, [this, key, request] { reply(key, request); });
}

void UpgradeService::reply(const QString &key, const QJsonObject &request)
{
    if (!m_holder)
        return;
    const Override o = m_overrides.value(key);
    // Without override replies, export answers with a one-entry zip, "export.json", holding the
    // request's JSON, sent as a file named m_exportName.
    if (key == kExport && !o.hasReplies) {
        // The exported data, a zip archive as the controller's: here the request itself.
        const QString path = storePath(QStringLiteral("export"));
        QuaZip zip(path);
        bool written = zip.open(QuaZip::mdCreate);
        if (written) {
            QuaZipFile entry(&zip);
            written = entry.open(QIODevice::WriteOnly,
                                 QuaZipNewInfo(QStringLiteral("export.json")))
                && entry.write(QJsonDocument(request).toJson()) >= 0;
            entry.close();
            zip.close();
            // The zip's error is checked after close, so a failure while finishing the archive
            // also counts as not written.
            written = written && zip.getZipError() == 0;
        }
        if (!written) {
            qCWarning(lcRcsim).noquote() << "upgrade service: cannot write" << path;
            return;
        }
        if (m_holder->sendFilePackage(path, m_exportName, true))
            emit answered(key);
        return;
    }
    const QVector<QJsonObject> replies = o.hasReplies ? o.replies : defaultReplies(key);
    for (const QJsonObject &r : replies)
        m_holder->writeJsonPackage(r, true);
    // answered is emitted only when there was at least one package to send.
    if (!replies.isEmpty())
        emit answered(key);
}

QJsonObject UpgradeService::announcement(const QString &serial, const QString &ip)
{
    return QJsonObject{{QStringLiteral("disk_serial_number"), serial},
                       {QStringLiteral("eth"),
                        QJsonArray{QJsonObject{{QStringLiteral("ip"), ip}}}}};
}

doral::NetworkObject *UpgradeService::adopt(QTcpSocket *socket)
{
    // A connected socket's channel goes away by itself when the connection ends.
    const QString name = QStringLiteral("rcsim_upgrade_%1_%2").arg(port()).arg(++m_accepted);
    doral::NetworkManager *manager = doral::net();
    if (!manager->regist(name, doral::NetworkObject::Tcp, socket)) {
        socket->abort();
        socket->deleteLater();
        return nullptr;
    }
    return manager->get(name);
}

void UpgradeService::acceptConnections()
{
    // Drains every pending connection, so several connections that arrive together are each
    // handled.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const QString address = mestra::addressText(socket->peerAddress());
        doral::NetworkObject *channel = adopt(socket);
        if (!channel)
            continue;
        // A refused station is still registered as a channel, so it can be sent the failure
        // package before the disconnect.
        if (m_holder) {
            qCInfo(lcRcsim).noquote() << "upgrade service already held; refused" << address;
            channel->writeJsonPackage(QJsonObject{{QStringLiteral("connect"),
                                                   QStringLiteral("fail")}},
                                      true);
            channel->tryDisconnectFromHost();
            emit stationRefused(address);
            continue;
        }
        m_holder = channel;
        m_holderAddress = address;
        // Qt calls slots in connection order, so jsonReceived is emitted before onCommand records
        // and answers the package.
        connect(channel->handle(), &doral::NetworkHandle::jsonObtained, this,
                &UpgradeService::jsonReceived);
        connect(channel->handle(), &doral::NetworkHandle::jsonObtained, this,
                &UpgradeService::onCommand);
        connect(channel->handle(), &doral::NetworkHandle::fileObtained, this,
                &UpgradeService::onFile);
        // The channel is deleted later once its connection has ended.
        connect(channel->socket(), &QAbstractSocket::disconnected, this, [this, channel] {
            // Checks identity so that a late disconnect from an earlier channel cannot clear a
            // newer holder.
            if (m_holder == channel) {
                m_holder.clear();
                m_holderAddress.clear();
                emit stationDisconnected();
            }
        });
        emit stationConnected(address);
    }
}

} // namespace rcsim
