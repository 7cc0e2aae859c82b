#ifndef RCSIM_SIMULATOR_H
#define RCSIM_SIMULATOR_H

#include "rcsim/model/alarmhistory.h"
#include "rcsim/commands/commandcatalog.h"
#include "rcsim/commands/commandtable.h"
#include "rcsim/disk/controllerfolder.h"
#include "rcsim/model/controllermodel.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <memory>

class QTcpServer;

namespace mestra {
class LineChannel;
}

namespace rcsim {

class ControllerModel;
class DetectionResponder;
class Interpreter;
class JogMotion;
class UpgradeService;
class UserAccounts;
using mestra::LineChannel;

struct ListenOptions
{
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 tcpPort = 5050;    // 0: any free port, see Simulator::tcpPort()
    quint16 detectPort = 5053; // 0: any free port, see Simulator::detectPort()
    // The upgrade service beside the controller (see UpgradeService), off unless asked for.
    bool upgradeService = false;
    quint16 upgradePort = 5054; // 0: any free port, see Simulator::upgradePort()

    // Loopback with free ports, so that tests can run side by side.
    static ListenOptions anyFreePorts()
    {
        ListenOptions options;
        options.tcpPort = 0;
        options.detectPort = 0;
        return options;
    }
};

// What a detection answer reports besides the ports.
struct DetectInfo
{
    QString robotType = rcsim::robotType();
    QString alias;
    QString version = QStringLiteral("0.0.0");
    QString serial = QStringLiteral("RCSIM-0001");
    QStringList addrList;   // empty: the listen address
    QString occupiedAddr;   // empty: the address of the station holding the link, if any
    // False: discovery hears only the upgrade service, as when the controller service is
    // down but its upgrade service runs on.
    bool answerAsController = true;
};

struct ReceivedRequest
{
    qint64 id = 0;
    QString cmd;
    QJsonObject data;
};

// A simulated robot controller on loopback. One station at a time holds the link: it sends
// {"t":"hello"} and is welcomed; any further station is told "occupied" and closed. Requests
// {"t":"req"} are answered {"t":"res"} from a table of handlers (default: error code 0 and
// the schema's response sample); {"t":"ping"} is answered {"t":"pong"}; the controller sends
// {"t":"ntf"} notifications. The test controls below shape what the station sees.
class Simulator : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultHelloTimeoutMs = 10000;
    static constexpr int kRequestLogLimit = 100000;

    explicit Simulator(QObject *parent = nullptr);
    ~Simulator() override;

    // Loopback addresses only; false (see errorString) when a port is taken.
    bool listen(const ListenOptions &options = ListenOptions());
    void close();
    QString errorString() const;
    QHostAddress address() const;
    quint16 tcpPort() const;
    quint16 detectPort() const;
    // 0 while the upgrade service is not listening.
    quint16 upgradePort() const;
    UpgradeService *upgradeService() const;

    const CommandCatalog &catalog() const;
    ControllerModel *model() const;
    // The users, their passwords and the vector shared with the station for passwords.
    UserAccounts *users() const;

    // The controller's disk (see ControllerFolder): DIR holds the controller's own state and
    // DIR/hmi what its rsync service serves. False (see errorString) when DIR cannot be made.
    // Without one the project commands only remember the names they are given.
    bool setFolder(const QString &dir);
    // DIR; empty without a disk.
    QString folder() const;
    // DIR/hmi, the folder the rsync module "hmi" serves; empty without a disk.
    QString controllerFolder() const;
    // The project folders on the disk.
    QStringList projects() const;
    // The project "project.reload" loaded last, with its tasks and their module files;
    // empty while none is loaded (or its project file has gone from the disk).
    LoadedProject project() const;
    // The current project's folder on the disk; empty while none is loaded.
    QString projectFolder() const;
    bool isJogging() const;
    // The program run of the loaded project (interpreter.h).
    Interpreter *interpreter() const;

    // Controller identity and state as the welcome and "system.state.change" carry them.
    void setId(const QString &id);
    QString id() const;
    void setVersion(int version);
    // Members "operate", "power", "robot_state", "safety_stop"; notifies a change.
    void setState(const QJsonObject &fields);
    QJsonObject state() const;
    void setDetectInfo(const DetectInfo &info);
    DetectInfo detectInfo() const;
    // The data a detection answer carries now.
    QJsonObject detectData() const;
    // The datagrams a detection request is answered with now: {"t":"rc"} (unless the
    // controller does not answer) and, while the upgrade service listens, {"t":"upgrade"}.
    QVector<QJsonObject> detectAnswers() const;

    bool isStationConnected() const;
    QString stationAddress() const;
    // Sends a notification to the station; false when none is connected.
    bool notify(const QString &cmd, const QJsonObject &data);
    // The schema's notification sample of the command.
    bool notifySample(const QString &cmd);
    // "system.alarm.report" over the sample; a missing "id" gets the next alarm number.
    bool reportAlarm(const QJsonObject &alarm);
    QVector<QJsonObject> alarms() const;
    // The alarm log that "system.alarm.query" reads; every reported alarm is added to it.
    AlarmHistory *alarmHistory() { return &m_alarmHistory; }
    void dropLink();
    // Writes bytes to the station as they are (malformed or oversized lines); false when
    // none is connected.
    bool sendRaw(const QByteArray &bytes);
    // Pongs stop while false, so that the station's keep-alive gives up.
    void setPongEnabled(bool enabled);
    // A connection that has not said hello by then is closed.
    void setHelloTimeout(int milliseconds);

    // Per command, until clearOverrides: a fixed answer instead of the model's (the model
    // does not run), an answer delay, or no answer at all.
    void setReply(const QString &cmd, int errorCode, const QJsonObject &data = {});
    void setErrorCode(const QString &cmd, int errorCode);
    void setDelay(const QString &cmd, int milliseconds);
    void setDropped(const QString &cmd, bool dropped = true);
    // Requests of cmd wait unanswered until released, oldest first; the answer is made when
    // released. releaseHeld answers up to count of them and returns how many it answered.
    void setHeld(const QString &cmd, bool held = true);
    int releaseHeld(const QString &cmd, int count = 1);
    int heldCount(const QString &cmd) const;
    void clearOverrides(const QString &cmd = QString());

    QVector<ReceivedRequest> requestLog() const;
    int requestCount(const QString &cmd) const;
    void clearRequestLog();

    // The store behind a get/set pair, by the get command's name.
    QJsonObject stored(const QString &getName) const;

signals:
    // "project.reload" loaded a project from the disk: project() is the new one.
    void projectReloaded();
    void stationConnected(const QString &address);
    void stationDisconnected();
    void requestReceived(const QString &cmd, const QJsonObject &data);
    void pingReceived();
    // A line or datagram from the network was dropped (malformed, oversized, out of turn).
    void inputRejected(const QString &reason);

private:
    struct Override
    {
        bool hasReply = false;
        int errorCode = NoError;
        QJsonObject data;
        int delayMs = 0;
        bool dropped = false;
        bool held = false;
    };
    struct Held
    {
        QPointer<LineChannel> link;
        QJsonValue id;
        ReceivedRequest request;
        bool dataValid = true;
    };

    void acceptConnections();
    void onMessage(LineChannel *link, const QJsonObject &message);
    void greet(LineChannel *link, const QJsonObject &hello);
    void takeRequest(LineChannel *link, const QJsonObject &message);
    void answer(LineChannel *link, const QJsonValue &id, const ReceivedRequest &request,
                bool dataValid);
    Reply replyFor(const ReceivedRequest &request, bool dataValid);
    void onLinkClosed(LineChannel *link);
    // Hands the project "project.reload" loaded to the interpreter.
    void loadProgram();
    void reject(const QString &reason);
    void sendNotification(const QString &cmd, const QJsonObject &data);
    void flushDeferred();
    QJsonObject welcome() const;

    CommandCatalog m_catalog;
    CommandTable m_table;
    ControllerModel *m_model;
    ControllerFolder *m_folder;
    JogMotion *m_jog;
    Interpreter *m_interpreter;
    std::unique_ptr<UserAccounts> m_users;
    QTcpServer *m_server;
    DetectionResponder *m_detection;
    UpgradeService *m_upgrade;
    QSet<LineChannel *> m_links;
    QPointer<LineChannel> m_station;
    QString m_id = QStringLiteral("rcsim");
    int m_version = 1;
    DetectInfo m_detectInfo;
    bool m_pongEnabled = true;
    int m_helloTimeoutMs = kDefaultHelloTimeoutMs;
    QHash<QString, Override> m_overrides;
    QVector<Held> m_held;
    QVector<ReceivedRequest> m_log;
    QVector<QJsonObject> m_alarms;
    AlarmHistory m_alarmHistory;
    // Notifications raised while a request is being answered go out after its answer.
    bool m_answering = false;
    QVector<QPair<QString, QJsonObject>> m_deferred;
    QString m_error;
};

} // namespace rcsim

#endif // RCSIM_SIMULATOR_H
