/*
 * Runs the simulated controller. The constructor fills one CommandTable with every command group
 * over a shared ControllerModel, then turns model, jog, folder and interpreter signals into
 * notifications to the station. Network input flows from acceptConnections to onMessage, and from
 * there either to greet, which admits one station, or to takeRequest. takeRequest logs the
 * request, applies any per-command override (drop, hold or delay) and leads to answer, then
 * replyFor, then the table. Notifications all pass through sendNotification, which queues them
 * while an answer is being built, so a "res" always goes out before the notifications its handler
 * raised.
 */
#include "rcsim/simulator.h"

#include "rcsim/commands/alarmcommands.h"
#include "rcsim/commands/bodycommands.h"
#include "rcsim/commands/calibrationcommands.h"
#include "rcsim/commands/controllercommands.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/commands/democommands.h"
#include "rcsim/detectionresponder.h"
#include "rcsim/commands/framecommands.h"
#include "rcsim/commands/identifycommands.h"
#include "rcsim/program/interpreter.h"
#include "rcsim/commands/iocommands.h"
#include "rcsim/program/jogmotion.h"
#include "rcsim/commands/logcommands.h"
#include "rcsim/commands/motioncommands.h"
#include "rcsim/commands/pointercommands.h"
#include "rcsim/commands/networkcommands.h"
#include "rcsim/commands/posturecommands.h"
#include "rcsim/commands/projectcommands.h"
#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/rcsimlog.h"
#include "rcsim/commands/safetycommands.h"
#include "rcsim/commands/statecommands.h"
#include "rcsim/commands/storecommands.h"
#include "rcsim/commands/taskcommands.h"
#include "rcsim/disk/upgradeservice.h"
#include "rcsim/model/useraccounts.h"
#include "rcsim/commands/usercommands.h"

#include <mestra/linechannel.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace rcsim {

namespace {

// Message keys: the envelope type, the payload and the command name.
const QString kType = QStringLiteral("t");
const QString kData = QStringLiteral("data");
const QString kCmd = QStringLiteral("cmd");

// True only for a JSON number with no fraction: 7 and 7.0 pass, while 7.5, the string "7" and NaN
// fail, because floor(NaN) never equals NaN.
bool isRequestId(const QJsonValue &id)
{
    return id.isDouble() && std::floor(id.toDouble()) == id.toDouble();
}

} // namespace

Simulator::Simulator(QObject *parent)
    : QObject(parent)
    , m_table(&m_catalog)
    , m_model(new ControllerModel(m_catalog, this))
    , m_folder(new ControllerFolder(this))
    , m_jog(new JogMotion(m_model, this))
    , m_interpreter(new Interpreter(
          m_model, [this](const QString &cmd, const QJsonObject &data) { sendNotification(cmd, data); },
          [this](const QJsonObject &alarm) { reportAlarm(alarm); }, this))
    , m_users(new UserAccounts)
    , m_server(new QTcpServer(this))
    , m_detection(new DetectionResponder([this] { return detectAnswers(); }, this))
    , m_upgrade(new UpgradeService(this))
{
    // A missing schema is only logged, and construction goes on.
    if (!m_catalog.isValid())
        qCCritical(lcRcsim) << "the controller protocol schema is not embedded";
    // The store comes first: the motion handlers read the jog parameters from it.
    addStoreCommands(&m_table, m_catalog, m_model);
    addStateCommands(&m_table, m_model, m_jog);
    addMotionCommands(&m_table, m_model, m_jog);
    addProjectCommands(&m_table, m_model);
    addProjectStateCommands(&m_table, m_model, m_folder);
    addPointerCommands(&m_table, m_model, m_interpreter);
    addIoCommands(&m_table, m_model);
    addFrameCommands(m_model);
    addAlarmCommands(&m_table, m_model);
    addPostureCommands(&m_table, m_model, m_jog,
                       [this](const QJsonObject &alarm) { reportAlarm(alarm); });
    addTaskCommands(
        &m_table, m_model,
        [this](const QString &cmd, const QJsonObject &data) { sendNotification(cmd, data); },
        m_interpreter);
    addControllerCommands(&m_table, m_model);
    addUserCommands(&m_table, m_model, m_users.get());
    addDemoCommands(&m_table, m_model);
    // This must come after addStoreCommands, because it looks up the store's safety set handlers
    // and wraps them, skipping any that are not registered yet.
    addSafetyCommands(&m_table, m_model);
    addLogCommands(&m_table, &m_alarmHistory);
    // After the motion commands: it wraps their stop.
    LoadIdentification *identification = addCalibrationCommands(&m_table, m_model);
    // A station that disconnects stops a running load identification.
    connect(this, &Simulator::stationDisconnected, identification, &LoadIdentification::stop);
    addBodyCommands(m_model);
    addIdentifyCommands(&m_table, m_model);
    addNetworkCommands(&m_table, m_catalog, m_model);

    connect(m_folder, &ControllerFolder::projectReloaded, this, &Simulator::projectReloaded);
    // This is connected here in the constructor, so the program is loaded before any slot that a
    // test connects later runs; the interpreter is the context object, so the load is skipped once
    // the interpreter is gone.
    connect(this, &Simulator::projectReloaded, m_interpreter, [this] { loadProgram(); });
    // Every state change sends the whole state as "system.state.change", not only the members that
    // changed.
    connect(m_model, &ControllerModel::stateChanged, this, [this] {
        sendNotification(QStringLiteral("system.state.change"), m_model->state());
    });
    // Model notifications, such as those from the safety wrappers, share sendNotification and so
    // are also held back while a request is being answered.
    connect(m_model, &ControllerModel::notificationRaised, this, &Simulator::sendNotification);
    // Each jog step pushes the current pose as "motion.move.monitor".
    connect(m_jog, &JogMotion::moved, this, [this] {
        sendNotification(QStringLiteral("motion.move.monitor"), m_model->monitorData());
    });
    connect(m_server, &QTcpServer::newConnection, this, &Simulator::acceptConnections);
    connect(m_detection, &DetectionResponder::rejected, this, &Simulator::reject);
}

Simulator::~Simulator()
{
    // Destruction aborts every open link through close.
    close();
}

bool Simulator::listen(const ListenOptions &options)
{
    // Starts from a clean slate, so a second listen can rebind with new options.
    close();
    if (!options.address.isLoopback()) {
        m_error = QStringLiteral("%1 is not a loopback address").arg(options.address.toString());
        return false;
    }
    if (!m_server->listen(options.address, options.tcpPort)) {
        m_error = m_server->errorString();
        return false;
    }
    // When the detection bind fails, only the TCP server has been opened, so only it is closed.
    if (!m_detection->bind(options.address, options.detectPort)) {
        m_error = m_detection->errorString();
        m_server->close();
        return false;
    }
    // The upgrade service is tried only when asked for, and its failure closes all three services.
    if (options.upgradeService && !m_upgrade->listen(options.address, options.upgradePort)) {
        m_error = m_upgrade->errorString();
        close();
        return false;
    }
    qCInfo(lcRcsim).noquote() << "listening on" << address().toString() << "tcp" << tcpPort()
                              << "detect" << detectPort();
    return true;
}

void Simulator::close()
{
    m_server->close();
    m_detection->close();
    m_upgrade->close();
    // Iterates a copy, because onLinkClosed removes links from m_links and that can happen while
    // the links are being aborted.
    const QSet<LineChannel *> links = m_links;
    for (LineChannel *link : links)
        link->abort();
}

QString Simulator::errorString() const
{
    return m_error;
}

QHostAddress Simulator::address() const
{
    return m_server->serverAddress();
}

quint16 Simulator::tcpPort() const
{
    return m_server->serverPort();
}

quint16 Simulator::detectPort() const
{
    return m_detection->port();
}

quint16 Simulator::upgradePort() const
{
    return m_upgrade->isListening() ? m_upgrade->port() : 0;
}

UpgradeService *Simulator::upgradeService() const
{
    return m_upgrade;
}

const CommandCatalog &Simulator::catalog() const
{
    return m_catalog;
}

ControllerModel *Simulator::model() const
{
    return m_model;
}

UserAccounts *Simulator::users() const
{
    return m_users.get();
}

bool Simulator::setFolder(const QString &dir)
{
    if (!m_folder->open(dir)) {
        // On failure m_error takes the folder's message, and the upgrade export folder is left as
        // it was.
        m_error = m_folder->errorString();
        return false;
    }
    // Upgrade exports land in the same disk folder.
    m_upgrade->setExportFolder(m_folder->folder());
    return true;
}

QString Simulator::folder() const
{
    return m_folder->folder();
}

QString Simulator::controllerFolder() const
{
    return m_folder->diskFolder();
}

QStringList Simulator::projects() const
{
    return m_folder->projects();
}

LoadedProject Simulator::project() const
{
    return m_folder->project();
}

QString Simulator::projectFolder() const
{
    return m_folder->project().folder;
}

bool Simulator::isJogging() const
{
    return m_jog->isRunning();
}

Interpreter *Simulator::interpreter() const
{
    return m_interpreter;
}

void Simulator::loadProgram()
{
    // Every task of the project is loaded, the reload's checked tasks first: the first of
    // them is the motion task until a run names another.
    const LoadedProject project = m_folder->project();
    QStringList tasks;
    // Checked names keep the reload's order, and names with no task or already taken are skipped:
    // checked ["b","x","b"] with tasks a and b gives ["b"], and the next loop appends "a" to give
    // ["b","a"].
    for (const QString &checked : project.checkedTasks) {
        if (project.task(checked) && !tasks.contains(checked))
            tasks.append(checked);
    }
    for (const ProjectTask &task : project.tasks) {
        if (!tasks.contains(task.name))
            tasks.append(task.name);
    }
    // A task whose folder was not pushed cannot run, but does not keep the others from it.
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [&project](const QString &name) {
                                   return !QFileInfo(project.task(name)->folder).isDir();
                               }),
                tasks.end());
    // The project file is looked for as <buildFolder>/<name>.prj: build folder "/d/p/build" and
    // name "cell" give "/d/p/build/cell.prj".
    const QString prjFile = QDir(project.buildFolder).filePath(project.name + QStringLiteral(".prj"));
    QString error;
    // A failed load is only logged; no alarm or notification is sent.
    if (!m_interpreter->loadProject(prjFile, tasks, &error))
        qCWarning(lcRcsim).noquote() << "the program of" << project.prjPath
                                     << "is not loaded:" << error;
}

void Simulator::setId(const QString &id)
{
    m_id = id;
}

QString Simulator::id() const
{
    return m_id;
}

void Simulator::setVersion(int version)
{
    m_version = version;
}

void Simulator::setState(const QJsonObject &fields)
{
    m_model->setState(fields);
}

QJsonObject Simulator::state() const
{
    return m_model->state();
}

void Simulator::setDetectInfo(const DetectInfo &info)
{
    m_detectInfo = info;
}

DetectInfo Simulator::detectInfo() const
{
    return m_detectInfo;
}

QJsonObject Simulator::detectData() const
{
    // Starts from the schema's notification sample, so fields not set below keep their sample
    // values.
    QJsonObject data = m_catalog.sample(QStringLiteral("system.controller.detect"),
                                        QStringLiteral("notify"));
    const QStringList addresses = m_detectInfo.addrList.isEmpty()
                                      ? QStringList{address().toString()}
                                      : m_detectInfo.addrList;
    // An explicit occupied address wins; otherwise it is the holding station's peer address, or
    // empty when no station is connected.
    QString occupied = m_detectInfo.occupiedAddr;
    if (occupied.isEmpty() && m_station)
        occupied = m_station->peerAddress();
    data.insert(QStringLiteral("addr_list"), QJsonArray::fromStringList(addresses));
    // Ports go out as decimal strings, for example "5050".
    data.insert(QStringLiteral("tcp_port"), QString::number(tcpPort()));
    data.insert(QStringLiteral("udp_remote_port"), QString::number(detectPort()));
    data.insert(QStringLiteral("robot_type"), m_detectInfo.robotType);
    data.insert(QStringLiteral("alias"), m_detectInfo.alias);
    data.insert(QStringLiteral("version"), m_detectInfo.version);
    data.insert(QStringLiteral("disk_serial_number"), m_detectInfo.serial);
    data.insert(QStringLiteral("occupied_addr"), occupied);
    return data;
}

QVector<QJsonObject> Simulator::detectAnswers() const
{
    QVector<QJsonObject> answers;
    if (m_detectInfo.answerAsController)
        answers.append({{kType, QStringLiteral("rc")}, {kData, detectData()}});
    // While the upgrade service listens it is announced as well, at the first listed address or
    // else the listen address; with answerAsController false this is the only answer.
    if (m_upgrade->isListening()) {
        const QString ip = m_detectInfo.addrList.isEmpty() ? address().toString()
                                                           : m_detectInfo.addrList.constFirst();
        answers.append({{kType, QStringLiteral("upgrade")},
                        {kData, UpgradeService::announcement(m_detectInfo.serial, ip)}});
    }
    return answers;
}

bool Simulator::isStationConnected() const
{
    return !m_station.isNull();
}

QString Simulator::stationAddress() const
{
    return m_station ? m_station->peerAddress() : QString();
}

bool Simulator::notify(const QString &cmd, const QJsonObject &data)
{
    if (!m_station)
        return false;
    sendNotification(cmd, data);
    return true;
}

bool Simulator::notifySample(const QString &cmd)
{
    return notify(cmd, m_catalog.sample(cmd, QStringLiteral("notify")));
}

bool Simulator::reportAlarm(const QJsonObject &alarm)
{
    const QString name = QStringLiteral("system.alarm.report");
    // Starts from the sample and numbers the alarm one past the count so far, so the first is 1;
    // the caller's fields are copied afterwards and override anything, "id" included.
    QJsonObject data = m_catalog.sample(name, QStringLiteral("notify"));
    data.insert(QStringLiteral("id"), m_alarms.size() + 1);
    for (auto it = alarm.begin(); it != alarm.end(); ++it)
        data.insert(it.key(), it.value());
    m_alarms.append(data);
    QJsonObject entry = data;
    // The history entry gets "err_code" equal to the alarm's id when the caller gave none; the
    // notification data is left as built.
    if (data.contains(QStringLiteral("id")) && !alarm.contains(QStringLiteral("err_code")))
        entry.insert(QStringLiteral("err_code"), data.value(QStringLiteral("id")));
    m_alarmHistory.append(entry);
    // The alarm is stored and added to the history even with no station; only the notification is
    // dropped then, and the call returns false.
    return notify(name, data);
}

QVector<QJsonObject> Simulator::alarms() const
{
    return m_alarms;
}

void Simulator::dropLink()
{
    if (m_station)
        m_station->abort();
}

bool Simulator::sendRaw(const QByteArray &bytes)
{
    if (!m_station)
        return false;
    m_station->sendRaw(bytes);
    return true;
}

void Simulator::setPongEnabled(bool enabled)
{
    m_pongEnabled = enabled;
}

void Simulator::setHelloTimeout(int milliseconds)
{
    m_helloTimeoutMs = milliseconds;
}

void Simulator::setReply(const QString &cmd, int errorCode, const QJsonObject &data)
{
    // operator[] creates the entry if it is missing and keeps its delay, drop and hold settings.
    Override &entry = m_overrides[cmd];
    entry.hasReply = true;
    entry.errorCode = errorCode;
    entry.data = data;
}

void Simulator::setErrorCode(const QString &cmd, int errorCode)
{
    // Same as setReply with empty data.
    setReply(cmd, errorCode);
}

void Simulator::setDelay(const QString &cmd, int milliseconds)
{
    m_overrides[cmd].delayMs = milliseconds;
}

void Simulator::setDropped(const QString &cmd, bool dropped)
{
    m_overrides[cmd].dropped = dropped;
}

void Simulator::setHeld(const QString &cmd, bool held)
{
    m_overrides[cmd].held = held;
}

int Simulator::releaseHeld(const QString &cmd, int count)
{
    int answered = 0;
    // Walks from the oldest entry; i advances only past entries for other commands, because takeAt
    // shifts the next entry into slot i.
    for (int i = 0; i < m_held.size() && answered < count;) {
        if (m_held.at(i).request.cmd != cmd) {
            ++i;
            continue;
        }
        // Matching entries are always removed, but only those answered are counted: with three
        // held for cmd and the first from a dropped link, releaseHeld(cmd, 1) discards the first,
        // answers the second and returns 1.
        const Held held = m_held.takeAt(i);
        // The link may have dropped meanwhile; a later station must not get the answer.
        if (held.link && held.link == m_station) {
            answer(held.link, held.id, held.request, held.dataValid);
            ++answered;
        }
    }
    return answered;
}

int Simulator::heldCount(const QString &cmd) const
{
    // Also counts stale entries whose link has closed.
    return int(std::count_if(m_held.cbegin(), m_held.cend(),
                             [&cmd](const Held &held) { return held.request.cmd == cmd; }));
}

void Simulator::clearOverrides(const QString &cmd)
{
    // Requests already held stay in m_held; only the settings are removed.
    if (cmd.isEmpty())
        m_overrides.clear();
    else
        m_overrides.remove(cmd);
}

QVector<ReceivedRequest> Simulator::requestLog() const
{
    return m_log;
}

int Simulator::requestCount(const QString &cmd) const
{
    return int(std::count_if(m_log.cbegin(), m_log.cend(),
                             [&cmd](const ReceivedRequest &r) { return r.cmd == cmd; }));
}

void Simulator::clearRequestLog()
{
    m_log.clear();
}

QJsonObject Simulator::stored(const QString &getName) const
{
    return m_model->stored(getName);
}

void Simulator::acceptConnections()
{
    // Drains every pending connection; each one gets a LineChannel parented to the simulator and
    // tracked in m_links.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *link = new LineChannel(socket, this);
        m_links.insert(link);
        connect(link, &LineChannel::received, this,
                [this, link](const QJsonObject &message) { onMessage(link, message); });
        connect(link, &LineChannel::rejected, this, &Simulator::reject);
        connect(link, &LineChannel::closed, this, [this, link] { onLinkClosed(link); });
        // A connection that never says hello does not stay open for ever.
        QTimer::singleShot(m_helloTimeoutMs, link, [this, link] {
            if (link != m_station) {
                reject(QStringLiteral("connection without hello closed"));
                link->abort();
            }
        });
    }
}

void Simulator::onMessage(LineChannel *link, const QJsonObject &message)
{
    const QString type = message.value(kType).toString();
    // Until a link is the station only hello is accepted; once it is the station, a second hello
    // falls through to "unknown type".
    if (link != m_station) {
        if (type == QLatin1String("hello"))
            greet(link, message);
        else
            reject(QStringLiteral("message before hello dropped"));
        return;
    }
    if (type == QLatin1String("ping")) {
        emit pingReceived();
        // With pongs off the ping is still signalled, so tests can watch the station's keep-alive.
        if (m_pongEnabled)
            link->send({{kType, QStringLiteral("pong")}});
    } else if (type == QLatin1String("req")) {
        takeRequest(link, message);
    } else {
        reject(QStringLiteral("message of unknown type dropped"));
    }
}

void Simulator::greet(LineChannel *link, const QJsonObject &hello)
{
    const QJsonValue station = hello.value(QLatin1String("station"));
    // "station" is optional, but it must be a string when present.
    if (!station.isUndefined() && !station.isString()) {
        reject(QStringLiteral("hello with a malformed station dropped"));
        return;
    }
    // The newcomer is told who holds the link and is closed once that line is written.
    if (m_station) {
        link->send({{kType, QStringLiteral("occupied")},
                    {QStringLiteral("by"), m_station->peerAddress()}});
        link->closeAfterSending();
        return;
    }
    m_station = link;
    link->send(welcome());
    // Monitor reports come only while the arm moves: without this one a station would show
    // its own defaults for the pose until the first motion.
    sendNotification(QStringLiteral("motion.move.monitor"), m_model->monitorData());
    qCInfo(lcRcsim).noquote() << "station connected from" << link->peerAddress();
    emit stationConnected(link->peerAddress());
}

QJsonObject Simulator::welcome() const
{
    return {{kType, QStringLiteral("welcome")},
            {QStringLiteral("id"), m_id},
            {QStringLiteral("version"), m_version},
            {QStringLiteral("state"), m_model->state()}};
}

void Simulator::takeRequest(LineChannel *link, const QJsonObject &message)
{
    const QJsonValue id = message.value(QLatin1String("id"));
    const QJsonValue cmd = message.value(kCmd);
    // The id must be an integral number and cmd a non-empty string; otherwise nothing is logged or
    // answered.
    if (!isRequestId(id) || !cmd.isString() || cmd.toString().isEmpty()) {
        reject(QStringLiteral("request without id or command dropped"));
        return;
    }
    const QJsonValue data = message.value(kData);
    // Only missing, null or object data is valid; an array or a string is still logged, as an
    // empty object, and is later answered as a parsing error.
    const bool dataValid = data.isUndefined() || data.isNull() || data.isObject();
    const ReceivedRequest request{qint64(id.toDouble()), cmd.toString(), data.toObject()};
    // The log keeps the newest kRequestLogLimit requests and drops the oldest first.
    if (m_log.size() >= kRequestLogLimit)
        m_log.removeFirst();
    m_log.append(request);
    emit requestReceived(request.cmd, request.data);

    // The override is read on arrival; a command without one gets a default Override and is
    // answered at once.
    const Override entry = m_overrides.value(request.cmd);
    // Dropped requests are still logged and signalled, but never answered.
    if (entry.dropped)
        return;
    if (entry.held) {
        // The raw id is kept so that it is echoed unchanged when the request is released.
        m_held.append({link, id, request, dataValid});
        return;
    }
    if (entry.delayMs <= 0) {
        answer(link, id, request, dataValid);
        return;
    }
    // The QPointer guard keeps the delayed answer from reaching a deleted link.
    const QPointer<LineChannel> guard(link);
    QTimer::singleShot(entry.delayMs, this, [=] {
        // The link may have dropped meanwhile; a later station must not get the answer.
        if (guard && guard == m_station)
            answer(guard, id, request, dataValid);
    });
}

void Simulator::answer(LineChannel *link, const QJsonValue &id, const ReceivedRequest &request,
                       bool dataValid)
{
    // While replyFor runs, notifications raised by the handlers are queued, so the station sees
    // the "res" first.
    m_answering = true;
    const Reply reply = replyFor(request, dataValid);
    m_answering = false;
    link->send({{kType, QStringLiteral("res")},
                {QStringLiteral("id"), id},
                {kCmd, request.cmd},
                {QStringLiteral("error_code"), reply.errorCode},
                {kData, reply.data}});
    flushDeferred();
}

Reply Simulator::replyFor(const ReceivedRequest &request, bool dataValid)
{
    // Malformed data and commands outside the schema are parsing errors checked before any
    // override, so setReply cannot mask them.
    if (!dataValid || !m_catalog.contains(request.cmd))
        return Reply::error(PackageParsingError);
    const Override entry = m_overrides.value(request.cmd);
    if (entry.hasReply)
        return {entry.errorCode, entry.data};
    return m_table.answer(request.cmd, request.data);
}

void Simulator::onLinkClosed(LineChannel *link)
{
    m_links.remove(link);
    // deleteLater, because this runs from the link's own closed signal.
    link->deleteLater();
    // Closing a link that never became the station leaves the station untouched.
    if (link != m_station)
        return;
    m_station = nullptr;
    // A jog must never outlive the link of the station that holds it.
    m_jog->stop();
    qCInfo(lcRcsim) << "station disconnected";
    emit stationDisconnected();
}

void Simulator::reject(const QString &reason)
{
    qCWarning(lcRcsim).noquote() << reason;
    emit inputRejected(reason);
}

void Simulator::sendNotification(const QString &cmd, const QJsonObject &data)
{
    if (m_answering) {
        m_deferred.append({cmd, data});
        return;
    }
    // With no station connected the notification is dropped, and that includes deferred ones.
    if (m_station)
        m_station->send({{kType, QStringLiteral("ntf")}, {kCmd, cmd}, {kData, data}});
}

void Simulator::flushDeferred()
{
    // Takes the queue out first, so notifications sent while flushing are not appended to the list
    // being walked.
    const auto deferred = std::exchange(m_deferred, {});
    for (const auto &notification : deferred)
        sendNotification(notification.first, notification.second);
}

} // namespace rcsim
