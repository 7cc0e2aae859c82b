#pragma once

#include "controllerlink.h"
#include "controllerschema.h"
#include "mestra_global.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QMultiMap>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QEventLoop;

namespace doral {
class ModuleObject;
}

namespace mestra {

class ControllerConnection;
class ControllerDetector;
class RobotStateNode;

// The station's connection to the robot controller: one per process, reached through
// ManagerHelper::instance()->controllerManager() or instance().
//
// Nodes. Every command of the schema ":/<alias>/template/rc.json" has the nodes
// "rc.<name>.request", ".response", ".notify" (filled with the schema's samples, data
// fields as children) and ".cmd" (false), and "mestra.r" mirrors the controller state
// (template r.json). They exist as soon as the schema's alias is registered. A name that
// is not in the schema has no node: its accessors give the shared empty node.
//
// Answers. A response or notification refills its node in place, whole, before any
// changed(): fields the answer carries are written (nested content replaced exactly,
// nodes reused), fields it lacks keep their nodes and values; then changed() fires per
// written node, the node's own last. Fields whose JSON type differs from the schema's
// sample are dropped. Then, for a response, the cmd node is written: once per completed
// request, true on error code 0; false on an error code (the response node does not
// change, the error text goes to throwLog), a time-out or a request that could not be
// sent (written from the event loop, never inside request()).
//
// Waits. execRequest waits in a local event loop that takes no user input, until its
// answer, a time-out ("rc_timeout" ms, default 3000) or the end of the link; waits nest,
// and an outer wait whose answer came during an inner one returns that answer. A caller
// object may be destroyed during the wait: hold it in a QPointer and check it afterwards.
// Once the application is quitting nothing waits any more.
//
// Settings: "server" and "upgrade_server" {ip, port} (written by connectToRC), "rc_timeout",
// "rc_request_timeout" (asynchronous time-out, default 5000 ms), "rc_ping_interval"
// (keep-alive, default 1000 ms), and for discovery "local", "detect_port",
// "detect_targets" (see ControllerDetector).
class MESTRA_CORE_EXPORT ControllerManager : public QObject, public ControllerLink
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 5050;
    static constexpr quint16 kDefaultUpgradePort = 5054;
    static constexpr int kDefaultExecTimeoutMs = 3000;
    static constexpr int kDefaultRequestTimeoutMs = 5000;
    static constexpr int kDefaultPingIntervalMs = 1000;
    static constexpr int kHandshakeTimeoutMs = 5000;

    static ControllerManager *instance();
    ~ControllerManager() override;
    // The manager's name, "rc" like the subtree of its nodes; pages name it as the writer
    // of resources they reserve for it.
    QString name() const { return QStringLiteral("rc"); }

    // Builds the nodes from the schema that the registered aliases provide, once; true
    // when they exist.
    bool loadSchema();
    bool hasSchema() const { return m_schema.isValid(); }
    const ControllerSchema &schema() const { return m_schema; }
    bool isCommand(const QString &name) const { return m_schema.contains(name); }

    doral::ModuleObject *requestMobj(const QString &name) const;
    doral::ModuleObject *responseMobj(const QString &name) const;
    doral::ModuleObject *notifyMobj(const QString &name) const;
    doral::ModuleObject *cmdMobj(const QString &name) const;
    // The fields the last notification of name carried (after the type check), {} before
    // the first. notifyMobj keeps the fields a notification lacks from earlier ones; a
    // reader that gives absent fields a meaning of their own asks here.
    QJsonObject lastNotifyData(const QString &name) const;
    // The same for answers: the fields the last successful answer of name carried (after
    // the type check), {} before the first. A command whose answers differ in their fields
    // ("set" and "read" of one command) is told apart here.
    QJsonObject lastResponseData(const QString &name) const;

    // Sends the request node of name as it is filled. With node: the fields of node that
    // the schema declares for the request are first written into the request node. False
    // when nothing went out (unknown name, no connection).
    bool request(const QString &name, doral::ModuleObject *node = nullptr);
    // Sends "group.command" with exactly data (null: {}) and writes data's members into
    // the request node too. Data that is neither an object nor null is refused.
    bool request(const QString &group, const QString &command, const QJsonValue &data);
    // As request(), then waits (see Waits above). Returns responseMobj(name) when the
    // controller answered with error code 0, the empty node otherwise. wait false: returns
    // at once, responseMobj(name) when the request went out.
    doral::ModuleObject *execRequest(const QString &group, const QString &command,
                                     const QJsonValue &data, bool wait = true);
    doral::ModuleObject *execRequest(const QString &name, doral::ModuleObject *node,
                                     bool wait = true);

    // The id of the last request sent, 0 when it did not go out: read right after request()
    // it names that request.
    qint64 lastRequestId() const { return m_lastRequestId; }
    // While a request completes (its response node refilled, then its cmd node written, for
    // an answer, a refusal or a time-out): its id, else 0. A page whose answer nodes other
    // requests share tells its own answer by it.
    qint64 completingId() const { return m_completingId; }

    bool isConnected() const;
    // Either address may be empty: that connection is left alone. The controller link uses
    // the port of the setting "server" (default 5050), the upgrade channel "upgrade_tcp"
    // that of "upgrade_server" (default 5054); both settings get {ip, port} at once.
    void connectToRC(const QString &rcAddr, const QString &upgradeAddr);
    // Ends the controller link (not the upgrade channel).
    void disconnectFromRC();
    void startDetecting();
    bool isDetecting() const;

    // ControllerLink
    doral::ModuleObject *responseNode(const QString &name) override;
    bool sendRequest(const QString &name, doral::ModuleObject *data) override;
    bool sendTracked(const QString &name, doral::ModuleObject *data,
                     const OutcomeHandler &done) override;

signals:
    // Emitted before "mestra.r.id" changes to the controller's id.
    void rcConnected();
    // Emitted after every pending wait has ended, before "mestra.r" is reset.
    void rcDisconnected();
    void upgradeServerDetected(const QJsonObject &announcement);

private:
    struct Wait;
    struct Completing;
    struct Pending {
        QString name;
        qint64 deadline = 0;
        Wait *wait = nullptr;
        OutcomeHandler done;
    };
    using Outcome = RequestOutcome::Kind;

    ControllerManager();
    doral::ModuleObject *part(const QString &name, const QString &part) const;
    void buildNodes();

    bool knownOrReported(const QString &name) const;
    QJsonObject nodePayload(const QString &name, doral::ModuleObject *node);
    bool givenPayload(const QString &name, const QJsonValue &data, QJsonObject *payload);
    doral::ModuleObject *exec(const QString &name, const QJsonObject &payload, bool wait);
    // "rc_request_timeout", read for every request.
    static int requestTimeout();
    qint64 send(const QString &name, const QJsonObject &data, int timeoutMs);
    doral::ModuleObject *waitFor(qint64 id, const QString &name);
    void failLater(const QString &name);

    void onWelcomed(const QJsonObject &welcome);
    void onRefused(const QString &reason, const QString &occupiedBy);
    void onLost(const QString &reason);
    void onMessage(const QJsonObject &message);
    void onAnswer(const QJsonObject &message);
    void onNotification(const QJsonObject &message);
    void onControllerFound(const QJsonObject &data);
    void endLink(bool report);

    QJsonObject checkedData(const QString &name, const QString &part,
                            const QJsonObject &data) const;
    void refill(doral::ModuleObject *node, const QJsonObject &data, bool exact);
    Pending take(qint64 id);
    void finish(const Pending &pending, Outcome outcome, qint64 errorCode = 0);
    void armTimeouts();
    void expireRequests();

    QString errorMessage(const QString &name, qint64 code) const;
    void warn(const QString &text);
    void connectUpgrade(const QString &ip);

    ControllerSchema m_schema;
    RobotStateNode *m_robot;
    ControllerConnection *m_connection;
    ControllerDetector *m_detector;
    QHash<QString, QPointer<doral::ModuleObject>> m_nodes;
    QHash<QString, QJsonObject> m_lastNotify;
    QHash<QString, QJsonObject> m_lastResponse;
    QHash<qint64, Pending> m_pending;
    QMultiMap<qint64, qint64> m_deadlines;
    QElapsedTimer m_clock;
    QTimer m_timeoutTimer;
    qint64 m_nextId = 1;
    qint64 m_lastRequestId = 0;
    qint64 m_completingId = 0;
    bool m_announced = false;
    bool m_quitting = false;
    bool m_upgradeConnecting = false;
    // Where the upgrade channel was last asked to connect.
    QHostAddress m_upgradeAddress;
    quint16 m_upgradePort = 0;
};

} // namespace mestra
