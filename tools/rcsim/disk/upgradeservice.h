#ifndef RCSIM_UPGRADESERVICE_H
#define RCSIM_UPGRADESERVICE_H

#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <memory>

#include <core/networkobject.h>

class QTcpServer;
class QTcpSocket;
class QTemporaryDir;

namespace rcsim {

// The upgrade service that runs beside a controller, on loopback. It speaks the framed
// packages of the station's channel "upgrade_tcp" (1 byte kind, 4-byte big-endian length,
// body): each accepted connection becomes a channel of the core library. One station holds
// the service at a time; a further station is told {"connect": "fail"} and closed.
//
// It answers the holder's commands, each by its key: "backup_origin", "recover", "erase",
// "reboot" ({"cmd": key}), "export" ({"export": [categories]}) and "file" (a package
// received). By default "backup_origin", "recover" and "erase" answer {key: "ok"}, "reboot"
// answers nothing, "export" answers with a file (exportFileName(), a zip archive holding the
// request as "export.json" and the controller's folder, setExportFolder) and
// "file" answers {"s": {"file_transfer": true}} and then {"upgrade": "ok"}. Tests change the
// replies, delay them or silence them per key. Received packages are kept in a folder of
// the service's own (beside the working folder's files, removed with the service).
class UpgradeService : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 5054;

    explicit UpgradeService(QObject *parent = nullptr);
    ~UpgradeService() override;

    // Loopback addresses only; port 0 takes any free port. False (see errorString) when the
    // address is not loopback or the port is taken.
    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;

    bool isHeld() const { return !m_holder.isNull(); }
    QString holderAddress() const;
    // The channel of the station holding the service; null when none does.
    doral::NetworkObject *holder() const { return m_holder; }
    void dropHolder();

    // The replies to a command key, sent in order (an empty list: none); "export" answers
    // with its file unless silent.
    void setReplies(const QString &key, const QVector<QJsonObject> &replies);
    // Replies to the key go out ms after the command (0: at once).
    void setDelay(const QString &key, int ms);
    // The key gets no answer at all.
    void setSilent(const QString &key, bool silent = true);
    // Back to the default answers.
    void clearOverrides();
    // The name the export file is sent under (a station must not trust it).
    void setExportFileName(const QString &name) { m_exportName = name; }
    QString exportFileName() const { return m_exportName; }
    // The folder an export packs (hidden files too); empty: the archive is empty.
    void setExportFolder(const QString &folder) { m_exportFolder = folder; }
    // Sends a JSON package to the holder now, asked for or not; false without one.
    bool send(const QJsonObject &reply);
    // Sends the file at path to the holder under name, asked for or not.
    bool sendFile(const QString &path, const QString &name);

    // Every JSON package the holders sent, in order.
    QVector<QJsonObject> commands() const { return m_commands; }
    int commandCount(const QString &key) const;
    struct Package
    {
        QString name; // as stored on arrival
        QString path; // where the service keeps it
        qint64 size = 0;
    };
    QVector<Package> packages() const { return m_packages; }
    void clearRecords();

    // What a discovery answer says of this service:
    // {"disk_serial_number": serial, "eth": [{"ip": ip}]}.
    static QJsonObject announcement(const QString &serial, const QString &ip);

signals:
    void stationConnected(const QString &address);
    void stationDisconnected();
    void stationRefused(const QString &address);
    // A JSON package from the holding station.
    void jsonReceived(const QJsonObject &object);
    // A package file from the holding station, kept at path.
    void packageReceived(const QString &path);
    // A reply or export file went out to the holder.
    void answered(const QString &key);

private:
    void acceptConnections();
    doral::NetworkObject *adopt(QTcpSocket *socket);
    void onCommand(const QJsonObject &object);
    void onFile(const QString &path);
    // Answers the command key (after its delay).
    void answer(const QString &key);
    void reply(const QString &key);
    QString storePath(const QString &name);
    bool writeExport(const QString &path) const;

    struct Override
    {
        bool hasReplies = false;
        QVector<QJsonObject> replies;
        int delayMs = 0;
        bool silent = false;
    };
    QHash<QString, Override> m_overrides;
    QString m_exportName = QStringLiteral("rc_export.zip");
    QString m_exportFolder;
    QVector<QJsonObject> m_commands;
    QVector<Package> m_packages;
    std::unique_ptr<QTemporaryDir> m_store;
    int m_stored = 0;

    QTcpServer *m_server;
    QPointer<doral::NetworkObject> m_holder;
    QString m_holderAddress;
    QString m_error;
    int m_accepted = 0;
};

} // namespace rcsim

#endif // RCSIM_UPGRADESERVICE_H
