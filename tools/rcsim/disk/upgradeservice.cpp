/*
 * Runs a loopback TCP service that hands each accepted socket to the core library's network
 * manager as a channel, keeps the first station as the holder and refuses later ones with
 * {"connect": "fail"}. Each JSON package from the holder is recorded in order and answered by its
 * command key through answer(), which applies any per-key override (silent, delayed or replaced
 * replies) before reply() writes to the holder. Received package files are moved, when the rename
 * succeeds, into a temporary folder made on first use, and are listed with their sizes. An
 * "export" command without set replies is answered with a zip built from the latest export request
 * and the export folder. The holder is held by a QPointer and cleared when its socket disconnects.
 */
#include "rcsim/disk/upgradeservice.h"

#include "rcsim/rcsimlog.h"

#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>
#include <mestra/controllerinput.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace rcsim {

namespace {

const QString kExport = QStringLiteral("export");
const QString kFile = QStringLiteral("file");

// The key a command package answers to; empty for a package that is no command.
QString commandKey(const QJsonObject &object)
{
    // The "export" key wins over "cmd", so {"export": [...], "cmd": "reboot"} answers to "export";
    // a package with neither key, or with a non-string "cmd", gives an empty key.
    if (object.contains(kExport))
        return kExport;
    return object.value(QStringLiteral("cmd")).toString();
}

bool addEntry(QuaZip *zip, const QString &name, const QByteArray &bytes)
{
    // One archive entry succeeds only when every byte was written and the entry closed without a
    // zip error, so a short write fails the whole archive.
    QuaZipFile entry(zip);
    if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    const bool written = entry.write(bytes) == bytes.size();
    entry.close();
    return written && entry.getZipError() == ZIP_OK;
}

// The files of folder (hidden ones too, links left out) under their relative paths.
bool addFolder(QuaZip *zip, const QString &folder)
{
    // Walks the folder recursively and stores each file under its path relative to folder, e.g.
    // folder/a/b.txt as "a/b.txt"; the first file that cannot be opened or added stops the walk
    // and fails.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        QFile file(walk.next());
        if (!file.open(QIODevice::ReadOnly)
            || !addEntry(zip, QDir(folder).relativeFilePath(file.fileName()), file.readAll()))
            return false;
    }
    return true;
}

QVector<QJsonObject> defaultReplies(const QString &key)
{
    // The three maintenance keys answer {key: "ok"} and "file" answers two packages in this order;
    // every other key, "reboot" included, gets an empty list, so reply() sends nothing for it.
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
    // Closing first stops any earlier listening and aborts the holder's socket, so listen() may be
    // called again to move to another port.
    close();
    // The address is checked before anything is bound, and the reason is kept for errorString().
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
    // The stored address is reported only while the QPointer still points at a live channel.
    return m_holder ? m_holderAddress : QString();
}

void UpgradeService::dropHolder()
{
    if (m_holder && m_holder->socket())
        m_holder->socket()->abort();
}

void UpgradeService::setReplies(const QString &key, const QVector<QJsonObject> &replies)
{
    // operator[] makes a default Override for a new key, so replies, delay and silence set in
    // separate calls add up for that key; hasReplies tells an explicit empty list (send nothing)
    // from no list (send the defaults).
    Override &o = m_overrides[key];
    o.hasReplies = true;
    o.replies = replies;
}

void UpgradeService::setDelay(const QString &key, int ms)
{
    // A negative delay is clamped to 0, which answers at once.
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
    return m_holder && m_holder->writeJsonPackage(reply, true);
}

bool UpgradeService::sendFile(const QString &path, const QString &name)
{
    return m_holder && m_holder->sendFilePackage(path, name, true);
}

int UpgradeService::commandCount(const QString &key) const
{
    // Counts with the same key rule used for answering, e.g. three {"cmd": "erase"} and one
    // {"export": []} give 3 for "erase" and 1 for "export".
    return int(std::count_if(m_commands.cbegin(), m_commands.cend(),
                             [&](const QJsonObject &c) { return commandKey(c) == key; }));
}

void UpgradeService::clearRecords()
{
    // Stored package files are removed from disk as well as from the list; m_stored is not reset,
    // so later stored names keep counting up.
    m_commands.clear();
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
    // The counter prefix keeps names apart: two packages named "a.bin" are stored as "1-a.bin" and
    // "2-a.bin", and export archives draw from the same counter.
    return m_store->filePath(QStringLiteral("%1-%2").arg(++m_stored).arg(name));
}

void UpgradeService::onCommand(const QJsonObject &object)
{
    // Every package is recorded before its key is read, so commands() also holds packages that are
    // no command.
    m_commands.append(object);
    const QString key = commandKey(object);
    if (key.isEmpty()) {
        qCInfo(lcRcsim).noquote() << "upgrade service: no command in"
                                  << QJsonDocument(object).toJson(QJsonDocument::Compact);
        return;
    }
    answer(key);
}

void UpgradeService::onFile(const QString &path)
{
    Package package;
    package.name = QFileInfo(path).fileName();
    package.path = storePath(package.name);
    // When the rename fails, the package is listed at the path it arrived at.
    if (!QFile::rename(path, package.path))
        package.path = path;
    package.size = QFileInfo(package.path).size();
    m_packages.append(package);
    emit packageReceived(package.path);
    answer(kFile);
}

void UpgradeService::answer(const QString &key)
{
    // value() gives a default Override for a key without one: not silent, no delay, default
    // replies.
    const Override o = m_overrides.value(key);
    if (o.silent)
        return;
    // Without a delay the reply is written inside the handler of the incoming package; with one, a
    // single-shot timer owned by this service sends it later, and reply() checks the holder again
    // then, since the station may have left in the meantime.
    if (o.delayMs <= 0) {
        reply(key);
        return;
    }
    QTimer::singleShot(o.delayMs, this, [this, key] { reply(key); });
}

void UpgradeService::reply(const QString &key)
{
    if (!m_holder)
        return;
    // The override is read again at reply time, so replies changed during a delay take effect.
    const Override o = m_overrides.value(key);
    // An "export" without set replies is answered with a freshly written archive; answered is
    // emitted only when the channel accepted the file.
    if (key == kExport && !o.hasReplies) {
        const QString path = storePath(QStringLiteral("export.zip"));
        if (!writeExport(path)) {
            qCWarning(lcRcsim).noquote() << "upgrade service: cannot write" << path;
            return;
        }
        if (m_holder->sendFilePackage(path, m_exportName, true))
            emit answered(key);
        return;
    }
    // Set replies, even an empty list, replace the defaults entirely; answered is emitted when at
    // least one package was handed to the channel, whatever each write returned.
    const QVector<QJsonObject> replies = o.hasReplies ? o.replies : defaultReplies(key);
    for (const QJsonObject &r : replies)
        m_holder->writeJsonPackage(r, true);
    if (!replies.isEmpty())
        emit answered(key);
}

// The controller's backup: what was asked for ("export.json") and its whole folder,
// whatever categories were chosen.
bool UpgradeService::writeExport(const QString &path) const
{
    QJsonObject request;
    // Scans the recorded commands from newest to oldest and keeps the first export request; with
    // none, an empty object is written as export.json.
    for (auto it = m_commands.crbegin(); it != m_commands.crend() && request.isEmpty(); ++it) {
        if (commandKey(*it) == kExport)
            request = *it;
    }
    QuaZip zip(path);
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdCreate))
        return false;
    bool written = addEntry(&zip, QStringLiteral("export.json"), QJsonDocument(request).toJson());
    // The folder is added only when it is set and export.json was written.
    if (written && !m_exportFolder.isEmpty())
        written = addFolder(&zip, m_exportFolder);
    // The archive is closed even after a failed entry, and success needs both every entry and the
    // close to be free of errors.
    zip.close();
    return written && zip.getZipError() == ZIP_OK;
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
    // A socket the manager does not take is aborted and scheduled for deletion here, and the
    // caller skips it.
    if (!manager->regist(name, doral::NetworkObject::Tcp, socket)) {
        socket->abort();
        socket->deleteLater();
        return nullptr;
    }
    return manager->get(name);
}

void UpgradeService::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const QString address = mestra::addressText(socket->peerAddress());
        doral::NetworkObject *channel = adopt(socket);
        if (!channel)
            continue;
        // A further station still gets a registered channel, so the refusal goes out as a framed
        // package before the channel is asked to disconnect.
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
        // jsonObtained is connected twice, and Qt calls slots in connection order: listeners of
        // jsonReceived see each package before onCommand records and answers it.
        connect(channel->handle(), &doral::NetworkHandle::jsonObtained, this,
                &UpgradeService::jsonReceived);
        connect(channel->handle(), &doral::NetworkHandle::jsonObtained, this,
                &UpgradeService::onCommand);
        connect(channel->handle(), &doral::NetworkHandle::fileObtained, this,
                &UpgradeService::onFile);
        // The channel is deleted later once its connection has ended.
        connect(channel->socket(), &QAbstractSocket::disconnected, this, [this, channel] {
            // Comparing with the captured channel means only the current holder's disconnect
            // clears the holder.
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
