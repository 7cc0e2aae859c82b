/*
 * Holds the station's one link to the robot controller and maps it onto document nodes. send()
 * numbers each request and files it in m_pending, with its deadline in m_deadlines. An answer, an
 * expiry of the single-shot timer or the end of the link takes the entry out and hands it to
 * finish(). finish() ends a waiting event loop, writes the cmd node and runs the outcome handler.
 * Answers and notifications are type-checked against the schema and then refilled into the
 * rc.<name> nodes and the robot state. Connection events come from ControllerConnection and
 * discovery results from ControllerDetector as signals, and warnings go to the station log.
 */
#include "controllermanager.h"

#include "blockingwait.h"
#include "controllerconnection.h"
#include "controllerdetector.h"
#include "controllerinput.h"
#include "controllersteps.h"
#include "qrcpaths.h"
#include "robotstatenode.h"
#include "settingmanager.h"
#include "stationlog.h"

#include <core/doral.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace mestra {

namespace {

Q_LOGGING_CATEGORY(lcController, "mestra.controller")

const QString kRoot = QStringLiteral("rc");
// The last segment of a command's node paths: rc.<name>.request, .response, .notify and .cmd.
const QString kRequest = QStringLiteral("request");
const QString kResponse = QStringLiteral("response");
const QString kNotify = QStringLiteral("notify");
const QString kCmd = QStringLiteral("cmd");
const QString kUpgradeChannel = QStringLiteral("upgrade_tcp");
const QString kDetect = QStringLiteral("system.controller.detect");

// The station's own texts, in the two languages of the controller's error texts.
struct Text {
    const char *en;
    const char *cn;
};
const Text kUnknownError = {"unknown error", "未知错误"};
const Text kLinkLost = {"Connection to the controller lost", "与控制器的连接已断开"};
const Text kCannotConnect = {"Cannot connect to the controller at %1:%2",
                             "无法连接控制器 %1:%2"};
const Text kNoWelcome = {"The controller at %1:%2 did not answer", "控制器 %1:%2 无应答"};
const Text kOccupiedBy = {"The controller is occupied by %1", "控制器已被 %1 占用"};
const Text kOccupied = {"The controller is occupied by another station",
                        "控制器已被其他站点占用"};
const Text kBadAddress = {"Invalid controller address", "控制器地址无效"};
const Text kUpgradeFailed = {"Cannot connect to the upgrade service at %1:%2",
                             "无法连接升级服务 %1:%2"};

// Messages of a request that failed, naming its step (controllerStep).
const char *const kRefused =
    QT_TRANSLATE_NOOP("mestra", "%1 was refused by the controller: %2 (error %3)");
const char *const kNoAnswer = QT_TRANSLATE_NOOP("mestra", "%1: no answer from the controller");

// Anything but "en", an unset setting included, selects the "cn" texts.
QString languageSetting()
{
    return SettingManager::getStr(QStringLiteral("language")) == QLatin1String("en")
               ? QStringLiteral("en")
               : QStringLiteral("cn");
}

QString say(const Text &text)
{
    return QString::fromUtf8(languageSetting() == QLatin1String("en") ? text.en : text.cn);
}

doral::ModuleObject *emptyNode()
{
    return doral::ModuleManager::emptyMobj();
}

// For example name "motion.jog" and part "request" give "rc.motion.jog.request".
QString nodePath(const QString &name, const QString &part)
{
    return kRoot + QLatin1Char('.') + name + QLatin1Char('.') + part;
}

// Zero, negative or unset values fall back: a setting of 0 for "rc_request_timeout" yields 5000.
int positiveSetting(const QString &key, int fallback)
{
    const int value = SettingManager::getInt(key, fallback);
    return value > 0 ? value : fallback;
}

// A missing or non-numeric port reads as -1 and falls back; so does 0 or 70000, which are outside
// 1..65535.
quint16 portSetting(const QString &key, quint16 fallback)
{
    const int port = SettingManager::getObj(key).value(QLatin1String("port")).toInt(-1);
    return port > 0 && port <= 0xffff ? quint16(port) : fallback;
}

// What connectToRC accepts: an IP address, or "localhost".
QHostAddress parseAddress(const QString &text)
{
    // Text that is not an address yields a null QHostAddress, which both callers check before
    // using it.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    return QHostAddress(t);
}

} // namespace

// Lives on waitFor's stack while the Pending entry points to it. done tells an end by finish() or
// the destructor from a loop quit by someone else.
struct ControllerManager::Wait {
    QEventLoop *loop = nullptr;
    bool done = false;
    Outcome outcome = RequestOutcome::LinkEnded;
};

// Names the request that completes for the handlers it runs; a handler's own wait may
// complete another one meanwhile.
struct ControllerManager::Completing {
    // Saves the enclosing completing id and restores it on destruction, so nested completions
    // unwind: while 7 completes, 9 completes inside a handler, then completingId() is 7 again. The
    // QPointer skips the restore when the manager died meanwhile.
    Completing(ControllerManager *manager, qint64 id)
        : manager(manager), outer(manager->m_completingId)
    {
        manager->m_completingId = id;
    }
    ~Completing()
    {
        if (manager)
            manager->m_completingId = outer;
    }
    QPointer<ControllerManager> manager;
    qint64 outer;
};

ControllerManager *ControllerManager::instance()
{
    // Created on first call and never deleted here; C++ makes the initialization of the
    // function-local static happen once.
    static ControllerManager *manager = new ControllerManager;
    return manager;
}

ControllerManager::ControllerManager()
    : m_robot(new RobotStateNode(this))
    , m_connection(new ControllerConnection(this))
    , m_detector(new ControllerDetector(this))
{
    // Every deadline is a millisecond count on this clock, so it stays comparable across requests.
    m_clock.start();
    // One timer serves all requests; armTimeouts points it at the earliest deadline.
    m_timeoutTimer.setSingleShot(true);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &ControllerManager::expireRequests);

    connect(m_connection, &ControllerConnection::welcomed, this, &ControllerManager::onWelcomed);
    connect(m_connection, &ControllerConnection::refused, this, &ControllerManager::onRefused);
    connect(m_connection, &ControllerConnection::lost, this, &ControllerManager::onLost);
    connect(m_connection, &ControllerConnection::received, this, &ControllerManager::onMessage);
    connect(m_connection, &ControllerConnection::rejected, this, [](const QString &reason) {
        qCWarning(lcController).noquote() << reason;
    });

    connect(m_detector, &ControllerDetector::controllerFound, this,
            &ControllerManager::onControllerFound);
    connect(m_detector, &ControllerDetector::upgradeServerFound, this,
            &ControllerManager::upgradeServerDetected);
    connect(m_detector, &ControllerDetector::rejected, this, [](const QString &reason) {
        qCInfo(lcController).noquote() << reason;
    });
    m_detector->setUp();

    // One upgrade channel for the whole process; pages connect to its socket in init.
    if (!doral::net()->get(kUpgradeChannel))
        doral::net()->regist(kUpgradeChannel, doral::NetworkObject::Tcp, new QTcpSocket);
    if (QAbstractSocket *socket = doral::net()->get(kUpgradeChannel)->socket()) {
        // Once connected, the attempt is over, so later socket errors are not reported as a failed
        // connection.
        connect(socket, &QAbstractSocket::connected, this, [this] {
            m_upgradeConnecting = false;
        });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this] {
            // Only an error during an attempt started by connectUpgrade is reported, and only
            // once: the flag is cleared here.
            if (!std::exchange(m_upgradeConnecting, false))
                return;
            const QJsonObject server = SettingManager::getObj(QStringLiteral("upgrade_server"));
            warn(say(kUpgradeFailed)
                     .arg(addressText(server.value(QLatin1String("ip"))))
                     .arg(portSetting(QStringLiteral("upgrade_server"), kDefaultUpgradePort)));
        });
    }

    // After this, exec sends but no longer opens a blocking wait.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_quitting = true; });

    // The nodes are built before the link is installed, because installing connects the bindings
    // made earlier.
    loadSchema();
    ControllerLink::install(this);
}

ControllerManager::~ControllerManager()
{
    // The link is withdrawn first. Then each waiting loop is marked done and told to quit so
    // waitFor can return; outcome handlers are not run here.
    ControllerLink::install(nullptr);
    const auto pending = std::exchange(m_pending, {});
    for (const Pending &p : pending) {
        if (p.wait) {
            p.wait->done = true;
            p.wait->loop->quit();
        }
    }
    delete m_robot;
}

bool ControllerManager::loadSchema()
{
    // The schema is loaded once. A failed load leaves no nodes built, and a later call tries
    // again.
    if (m_schema.isValid())
        return true;
    const QString schemaFile = getTemplatePath(QStringLiteral("rc"));
    if (!m_schema.load(schemaFile))
        return false;
    buildNodes();
    // A missing state template only logs; the command nodes are still usable and the result is
    // true.
    if (!m_robot->build(getTemplatePath(QStringLiteral("r"))))
        qCWarning(lcController) << "the controller state template is missing";
    return true;
}

// For every schema command it creates request, response and notify, each imported from the
// schema's sample for that part, plus a cmd node set to false. All four are cached by path.
void ControllerManager::buildNodes()
{
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    for (const QString &name : m_schema.names()) {
        for (const QString &part : {kRequest, kResponse, kNotify}) {
            const QString path = nodePath(name, part);
            root->set(this, path, QVariant(), false);
            doral::ModuleObject *node = doral::m(path);
            node->importFromJson(this, m_schema.data(name, part));
            // QPointer entries turn null if a node is destroyed, and part() then looks the path up
            // again.
            m_nodes.insert(path, node);
        }
        const QString cmd = nodePath(name, kCmd);
        root->set(this, cmd, false, false);
        m_nodes.insert(cmd, doral::m(cmd));
    }
}

// Takes the cached node while it lives. Otherwise a known command is looked up by path, and an
// unknown one gets the shared empty node, so callers never receive null.
doral::ModuleObject *ControllerManager::part(const QString &name, const QString &part) const
{
    const QString path = nodePath(name, part);
    if (doral::ModuleObject *node = m_nodes.value(path).data())
        return node;
    return m_schema.contains(name) ? doral::m(path) : emptyNode();
}

doral::ModuleObject *ControllerManager::requestMobj(const QString &name) const
{
    return part(name, kRequest);
}

doral::ModuleObject *ControllerManager::responseMobj(const QString &name) const
{
    return part(name, kResponse);
}

doral::ModuleObject *ControllerManager::notifyMobj(const QString &name) const
{
    return part(name, kNotify);
}

doral::ModuleObject *ControllerManager::cmdMobj(const QString &name) const
{
    return part(name, kCmd);
}

QJsonObject ControllerManager::lastNotifyData(const QString &name) const
{
    return m_lastNotify.value(name);
}

QJsonObject ControllerManager::lastResponseData(const QString &name) const
{
    return m_lastResponse.value(name);
}

doral::ModuleObject *ControllerManager::responseNode(const QString &name)
{
    return responseMobj(name);
}

bool ControllerManager::sendRequest(const QString &name, doral::ModuleObject *data)
{
    return request(name, data);
}

// Same checks and payload as request(). When nothing went out, failLater has already queued the
// false cmd write and done never runs.
bool ControllerManager::sendTracked(const QString &name, doral::ModuleObject *data,
                                    const OutcomeHandler &done)
{
    if (!knownOrReported(name))
        return false;
    const qint64 id = send(name, nodePayload(name, data), requestTimeout());
    if (id == 0)
        return false;
    // send just inserted this entry; the handler is attached to it and finish() calls it.
    m_pending[id].done = done;
    return true;
}

bool ControllerManager::knownOrReported(const QString &name) const
{
    if (m_schema.contains(name))
        return true;
    qCWarning(lcController).noquote() << "no such controller command, not sent:" << name;
    return false;
}

// With no node, or the request node itself, the request node is sent as it stands. Otherwise only
// the schema sample's keys present in node are copied, for example sample {speed, axis} and node
// {speed, _get} give {speed}. The non-exact refill leaves axis as it was, and the whole request
// node is exported.
QJsonObject ControllerManager::nodePayload(const QString &name, doral::ModuleObject *node)
{
    doral::ModuleObject *requestNode = requestMobj(name);
    if (node && node != requestNode && doral::exists(node)) {
        // Only the fields the command takes: a settings node carries more ("_get", "_set",
        // fields of the page).
        const QJsonObject sample = m_schema.data(name, kRequest);
        QJsonObject fields;
        for (auto it = sample.begin(); it != sample.end(); ++it) {
            if (node->hasCmobj(it.key()))
                fields.insert(it.key(), node->cmobj(it.key())->exportToJson());
        }
        refill(requestNode, fields, false);
    }
    return requestNode->exportToJson().toObject();
}

// Null or absent data becomes {}, since toObject of a non-object is empty. An array, string or
// number is refused, and the cmd node is set false later.
bool ControllerManager::givenPayload(const QString &name, const QJsonValue &data,
                                     QJsonObject *payload)
{
    if (!data.isObject() && !data.isNull() && !data.isUndefined()) {
        qCWarning(lcController).noquote() << "request data is not an object, not sent:" << name;
        failLater(name);
        return false;
    }
    *payload = data.toObject();
    // The request node mirrors what was sent, but fields outside data keep their earlier values
    // there.
    refill(requestMobj(name), *payload, false);
    return true;
}

int ControllerManager::requestTimeout()
{
    return positiveSetting(QStringLiteral("rc_request_timeout"), kDefaultRequestTimeoutMs);
}

bool ControllerManager::request(const QString &name, doral::ModuleObject *node)
{
    if (!knownOrReported(name))
        return false;
    return send(name, nodePayload(name, node), requestTimeout()) != 0;
}

bool ControllerManager::request(const QString &group, const QString &command,
                                const QJsonValue &data)
{
    const QString name = group + QLatin1Char('.') + command;
    QJsonObject payload;
    if (!knownOrReported(name) || !givenPayload(name, data, &payload))
        return false;
    return send(name, payload, requestTimeout()) != 0;
}

doral::ModuleObject *ControllerManager::execRequest(const QString &group, const QString &command,
                                                    const QJsonValue &data, bool wait)
{
    const QString name = group + QLatin1Char('.') + command;
    QJsonObject payload;
    if (!knownOrReported(name) || !givenPayload(name, data, &payload))
        return emptyNode();
    return exec(name, payload, wait);
}

doral::ModuleObject *ControllerManager::execRequest(const QString &name,
                                                    doral::ModuleObject *node, bool wait)
{
    if (!knownOrReported(name))
        return emptyNode();
    return exec(name, nodePayload(name, node), wait);
}

// A blocking wait uses "rc_timeout" (default 3000 ms); everything else uses "rc_request_timeout"
// (default 5000 ms). While quitting, wait true still sends but returns the empty node without
// waiting.
doral::ModuleObject *ControllerManager::exec(const QString &name, const QJsonObject &payload,
                                             bool wait)
{
    const bool blocking = wait && !m_quitting;
    const int timeout = blocking ? positiveSetting(QStringLiteral("rc_timeout"),
                                                   kDefaultExecTimeoutMs)
                                 : requestTimeout();
    // Announced before the request goes out, so that what ends at the announcement (a
    // hold-to-move button's stop) leaves before it.
    if (blocking && m_connection->isConnected())
        BlockingWait::announce();
    const qint64 id = send(name, payload, timeout);
    if (id == 0)
        return emptyNode();
    // The response node is returned before the answer arrives and is refilled later.
    if (!wait)
        return responseMobj(name);
    // Nothing waits once the application is on its way out (the detach stage).
    return blocking ? waitFor(id, name) : emptyNode();
}

// Ids start at 1 and only increase, so 0 can mean "not sent". The deadline is now plus the
// time-out: elapsed 12000 and 5000 ms give 17000. m_deadlines keeps entries ordered by deadline,
// and several ids may share one key.
qint64 ControllerManager::send(const QString &name, const QJsonObject &data, int timeoutMs)
{
    if (!m_connection->isConnected()) {
        qCInfo(lcController).noquote() << "not connected, not sent:" << name;
        failLater(name);
        m_lastRequestId = 0;
        return 0;
    }
    const qint64 id = m_nextId++;
    m_lastRequestId = id;
    m_connection->send({{QStringLiteral("t"), QStringLiteral("req")},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("cmd"), name},
                        {QStringLiteral("data"), data}});
    Pending pending;
    pending.name = name;
    pending.deadline = m_clock.elapsed() + timeoutMs;
    m_pending.insert(id, pending);
    m_deadlines.insert(pending.deadline, id);
    armTimeouts();
    return id;
}

// Waits nest: an inner waitFor runs its own loop inside an outer one, and the outer loop's Wait is
// marked by finish() while the inner loop runs. The outer call then returns as soon as control
// reaches its exec again. User input is held back meanwhile.
doral::ModuleObject *ControllerManager::waitFor(qint64 id, const QString &name)
{
    QEventLoop loop;
    Wait wait;
    wait.loop = &loop;
    m_pending[id].wait = &wait;
    QPointer<ControllerManager> self(this);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The manager was destroyed while waiting, so none of its members may be touched.
    if (!self)
        return emptyNode();
    if (!wait.done) {
        // The loop was ended from outside (the application quits): stop waiting, the
        // request still completes when its answer or time-out comes.
        const auto it = m_pending.find(id);
        if (it != m_pending.end())
            it->wait = nullptr;
        return emptyNode();
    }
    // A refusal, a time-out or the end of the link all give the empty node.
    return wait.outcome == RequestOutcome::Answered ? responseMobj(name) : emptyNode();
}

// Queued, so the false cmd write happens on a later event-loop pass; name is captured by value.
void ControllerManager::failLater(const QString &name)
{
    // Never inside request(): the caller is still busy with its own change.
    QMetaObject::invokeMethod(
        this, [this, name] { cmdMobj(name)->set(this, false); }, Qt::QueuedConnection);
}

bool ControllerManager::isConnected() const
{
    return m_connection->isConnected();
}

void ControllerManager::connectToRC(const QString &rcAddr, const QString &upgradeAddr)
{
    // An empty controller address leaves the current link as it is. A bad one only warns and
    // leaves the "server" setting unchanged.
    if (!rcAddr.trimmed().isEmpty()) {
        const QHostAddress address = parseAddress(rcAddr);
        if (address.isNull()) {
            warn(say(kBadAddress));
        } else {
            // Only the ip changes: the stored port, or 5050, is kept and written back with it.
            const quint16 port = portSetting(QStringLiteral("server"), kDefaultPort);
            SettingManager::set(QStringLiteral("server"),
                                QJsonObject{{QStringLiteral("ip"), addressText(address)},
                                            {QStringLiteral("port"), port}});
            // The running link is ended without the "lost" warning before the new one opens.
            if (m_connection->state() != ControllerConnection::Closed)
                endLink(false);
            m_connection->open(address, port,
                               positiveSetting(QStringLiteral("rc_ping_interval"),
                                               kDefaultPingIntervalMs),
                               kHandshakeTimeoutMs);
        }
    }
    if (!upgradeAddr.trimmed().isEmpty())
        connectUpgrade(upgradeAddr);
}

void ControllerManager::connectUpgrade(const QString &ip)
{
    const QHostAddress address = parseAddress(ip);
    if (address.isNull()) {
        warn(say(kBadAddress));
        return;
    }
    const quint16 port = portSetting(QStringLiteral("upgrade_server"), kDefaultUpgradePort);
    SettingManager::set(QStringLiteral("upgrade_server"),
                        QJsonObject{{QStringLiteral("ip"), addressText(address)},
                                    {QStringLiteral("port"), port}});
    QAbstractSocket *socket = doral::net(kUpgradeChannel)->socket();
    if (!socket)
        return;
    // The upgrade service serves one station at a time and may not have seen a closed
    // connection yet when a new one arrives: a channel already open, or opening, to the same
    // service is kept rather than closed and opened again.
    const bool open = socket->state() != QAbstractSocket::UnconnectedState;
    // Same address and port in a connecting or connected state: nothing to do. A socket that is
    // closing is aborted and reconnected.
    if (open && socket->state() != QAbstractSocket::ClosingState
        && m_upgradeAddress == address && m_upgradePort == port)
        return;
    if (open)
        socket->abort();
    m_upgradeAddress = address;
    m_upgradePort = port;
    // Set just before connecting, so errorOccurred knows this attempt is the one to report.
    m_upgradeConnecting = true;
    socket->connectToHost(address, port);
}

void ControllerManager::disconnectFromRC()
{
    if (m_connection->state() != ControllerConnection::Closed)
        endLink(false);
}

void ControllerManager::startDetecting()
{
    m_detector->start();
}

bool ControllerManager::isDetecting() const
{
    return m_detector->isDetecting();
}

// m_announced is set before rcConnected because a handler of that signal may end the link. endLink
// then clears the flag, and the welcome is not applied.
void ControllerManager::onWelcomed(const QJsonObject &welcome)
{
    m_announced = true;
    qCInfo(lcController).noquote() << "connected to controller"
                                   << welcome.value(QLatin1String("id")).toString();
    // Level 0 means "no controller": it lifts every restriction. Until the login answers,
    // a connected station is an operator.
    m_robot->setLevel(RobotStateNode::kConnectedLevel);
    emit rcConnected();
    // A handler may have dropped the link again.
    if (m_announced && m_connection->isConnected())
        m_robot->applyWelcome(welcome);
}

// A refused handshake never set m_announced, so no rcDisconnected follows. The reason picks the
// text: "occupied", "no answer", or any other.
void ControllerManager::onRefused(const QString &reason, const QString &occupiedBy)
{
    const QString address = addressText(m_connection->address());
    const QString port = QString::number(m_connection->port());
    qCInfo(lcController).noquote() << "connection refused:" << reason;
    if (reason == QLatin1String("occupied"))
        warn(occupiedBy.isEmpty() ? say(kOccupied) : say(kOccupiedBy).arg(occupiedBy));
    else if (reason == QLatin1String("no answer"))
        warn(say(kNoWelcome).arg(address, port));
    else
        warn(say(kCannotConnect).arg(address, port));
}

void ControllerManager::onLost(const QString &reason)
{
    qCWarning(lcController).noquote() << "link lost:" << reason;
    endLink(true);
}

// Pending requests are swapped out and timing stopped before any handler runs, so a request sent
// from a handler sees a closed link and fails at once. Each old request ends as LinkEnded in
// ascending id order. Only a link that had been welcomed emits rcDisconnected and resets the robot
// state; only onLost adds the warning.
void ControllerManager::endLink(bool report)
{
    const bool announced = std::exchange(m_announced, false);
    m_connection->close();
    QHash<qint64, Pending> pending = std::exchange(m_pending, {});
    m_deadlines.clear();
    m_timeoutTimer.stop();
    QList<qint64> ids = pending.keys();
    std::sort(ids.begin(), ids.end());
    for (qint64 id : ids) {
        const Completing completing(this, id);
        finish(pending.value(id), RequestOutcome::LinkEnded);
    }
    if (!announced)
        return;
    if (report)
        warn(say(kLinkLost));
    emit rcDisconnected();
    m_robot->reset();
}

// Only "t" equal to "res" is an answer; anything else is treated as a notification.
void ControllerManager::onMessage(const QJsonObject &message)
{
    if (message.value(QLatin1String("t")).toString() == QLatin1String("res"))
        onAnswer(message);
    else
        onNotification(message);
}

void ControllerManager::onAnswer(const QJsonObject &message)
{
    const QJsonValue id = message.value(QLatin1String("id"));
    const QJsonValue cmd = message.value(QLatin1String("cmd"));
    const QJsonValue code = message.value(QLatin1String("error_code"));
    const QJsonValue data = message.value(QLatin1String("data"));
    // data may be an object, null or absent, and the latter two count as {}.
    if (!isWholeNumber(id) || !cmd.isString() || !isWholeNumber(code)
        || !(data.isObject() || data.isNull() || data.isUndefined())) {
        qCWarning(lcController) << "malformed answer dropped";
        return;
    }
    const qint64 requestId = qint64(id.toDouble());
    const auto it = m_pending.constFind(requestId);
    // Happens for an answer arriving after its time-out or after the link was ended, since those
    // already took the entry.
    if (it == m_pending.constEnd()) {
        qCInfo(lcController) << "answer to no pending request dropped, id" << requestId;
        return;
    }
    if (it->name != cmd.toString()) {
        qCWarning(lcController) << "answer names another command, dropped, id" << requestId;
        return;
    }
    // Taken out first: handlers of the refill may wait themselves, and this request must
    // not time out meanwhile.
    const Pending pending = take(requestId);
    const Completing completing(this, requestId);
    // Whole numbers up to 2^53 arrive exactly; the code is logged as it came.
    const qint64 errorCode = qint64(code.toDouble());
    // A refusal leaves the response node and m_lastResponse as they were; finish writes false.
    if (errorCode != 0) {
        warn(errorMessage(pending.name, errorCode));
        finish(pending, RequestOutcome::Refused, errorCode);
        return;
    }
    // Order matters: the last data is recorded and the node refilled before the robot state and
    // finish(), so cmd handlers and outcome handlers read the new answer.
    const QJsonObject checked = checkedData(pending.name, kResponse, data.toObject());
    m_lastResponse.insert(pending.name, checked);
    refill(responseMobj(pending.name), checked, false);
    m_robot->apply(pending.name, checked);
    finish(pending, RequestOutcome::Answered);
}

// A notification completes no request and writes no cmd node.
void ControllerManager::onNotification(const QJsonObject &message)
{
    const QJsonValue cmd = message.value(QLatin1String("cmd"));
    const QJsonValue data = message.value(QLatin1String("data"));
    if (!cmd.isString() || !(data.isObject() || data.isNull() || data.isUndefined())) {
        qCWarning(lcController) << "malformed notification dropped";
        return;
    }
    const QString name = cmd.toString();
    if (!m_schema.contains(name)) {
        // The name is cut to 128 characters in the log.
        qCWarning(lcController).noquote() << "notification of no known command dropped:"
                                          << name.left(128);
        return;
    }
    const QJsonObject checked = checkedData(name, kNotify, data.toObject());
    m_lastNotify.insert(name, checked);
    refill(notifyMobj(name), checked, false);
    m_robot->apply(name, checked);
}

void ControllerManager::onControllerFound(const QJsonObject &data)
{
    // Each answer describes one controller: nothing of the previous one may remain.
    refill(notifyMobj(kDetect), data, true);
}

// Keeps the members that conformingMembers accepts against the schema sample for this part, and
// logs the dropped names in one line cut to 512 characters.
QJsonObject ControllerManager::checkedData(const QString &name, const QString &part,
                                           const QJsonObject &data) const
{
    QStringList dropped;
    const QJsonObject checked = conformingMembers(data, m_schema.data(name, part), &dropped);
    if (!dropped.isEmpty())
        qCWarning(lcController).noquote()
            << "malformed fields (wrong type or too large) dropped from" << name << part
            << dropped.join(QLatin1Char(',')).left(512);
    return checked;
}

void ControllerManager::refill(doral::ModuleObject *node, const QJsonObject &data, bool exact)
{
    // A node that no longer exists is skipped.
    if (!doral::exists(node))
        return;
    // Built aside and copied in one write: every field is in place before the first
    // changed(), nested content is replaced exactly and the existing nodes are reused.
    // Fields the data lacks keep their nodes and values, untouched: a refill costs what
    // the message holds, not what the node held before.
    doral::ModuleObject source;
    source.importFromJson(nullptr, data);
    if (exact)
        node->copyFrom(this, &source, true, true);
    else
        node->refillFrom(this, &source);
}

// Removing by deadline and id drops only this request's entry, since several ids may share one
// deadline.
ControllerManager::Pending ControllerManager::take(qint64 id)
{
    const Pending pending = m_pending.take(id);
    m_deadlines.remove(pending.deadline, id);
    return pending;
}

// The wait is marked first; quit only makes its loop return once control gets back to it. Then cmd
// is written, true only for Answered, and last the handler runs with the outcome and error code.
void ControllerManager::finish(const Pending &pending, Outcome outcome, qint64 errorCode)
{
    if (pending.wait) {
        pending.wait->done = true;
        pending.wait->outcome = outcome;
        pending.wait->loop->quit();
    }
    cmdMobj(pending.name)->set(this, outcome == RequestOutcome::Answered);
    if (pending.done) {
        RequestOutcome result;
        result.kind = outcome;
        result.errorCode = errorCode;
        pending.done(result);
    }
}

// Waits until the earliest deadline, clamped to 0..24 h. Deadline 17000 at elapsed 16200 gives 800
// ms, and a deadline already past gives 0, which fires on the next loop pass.
void ControllerManager::armTimeouts()
{
    if (m_deadlines.isEmpty()) {
        m_timeoutTimer.stop();
        return;
    }
    const qint64 due = m_deadlines.firstKey() - m_clock.elapsed();
    m_timeoutTimer.start(int(qBound<qint64>(0, due, 24 * 3600 * 1000)));
}

// All due ids are collected and the timer re-armed before any handler runs, since handlers may
// send or wait.
void ControllerManager::expireRequests()
{
    const qint64 now = m_clock.elapsed();
    QVector<qint64> due;
    auto it = m_deadlines.begin();
    while (it != m_deadlines.end() && it.key() <= now) {
        due.append(it.value());
        it = m_deadlines.erase(it);
    }
    armTimeouts();
    for (qint64 id : due) {
        // A handler of an earlier id may have completed or ended this one already, for example
        // through endLink.
        if (!m_pending.contains(id))
            continue;
        const Pending pending = take(id);
        const Completing completing(this, id);
        qCWarning(lcController).noquote() << "no answer in time:" << pending.name;
        warn(QCoreApplication::translate("mestra", kNoAnswer).arg(controllerStep(pending.name)));
        finish(pending, RequestOutcome::TimedOut);
    }
}

// The schema's text for the code in the current language, else "unknown error". The user sees the
// step name, reason and code; the log keeps the raw name.
QString ControllerManager::errorMessage(const QString &name, qint64 code) const
{
    QString reason = m_schema.errorText(name, code, languageSetting());
    if (reason.isEmpty())
        reason = say(kUnknownError);
    // The log keeps the request name; the user reads the step.
    qCWarning(lcController).noquote() << "request refused:" << name << code << reason;
    return QCoreApplication::translate("mestra", kRefused)
        .arg(controllerStep(name), reason)
        .arg(code);
}

// Every station warning of the manager goes to the station log with the "warning" kind.
void ControllerManager::warn(const QString &text)
{
    StationLog::record(this, QStringLiteral("warning"), text);
}

} // namespace mestra
