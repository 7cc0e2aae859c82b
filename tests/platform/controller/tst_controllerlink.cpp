// The controller link of the station's ControllerManager against rcsim on loopback:
// connecting and its order, the state node, keep-alive, disconnecting, and a peer that
// sends rubbish.

#include "controllerfixture.h"

#include "rcsim/disk/upgradeservice.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/networkobject.h>
#include <mestra/controllermanager.h>
#include <mestra/settingmanager.h>

#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using mestra::ControllerManager;
using mestra::SettingManager;

namespace {

// Reads one child of the state node "mestra.r" as text, named by its dotted path below that node.
QString rString(const QString &field)
{
    return doral::m("mestra.r." + field)->getString();
}

// The whole state node as JSON, used to compare snapshots taken before and after messages that
// must change nothing.
QJsonObject stateNode()
{
    return doral::m("mestra.r")->exportToJson().toObject();
}

} // namespace

// Each test gets a fresh simulator from init, which cleanup disconnects and deletes. Tests
// therefore share only the manager and the settings, and every test starts offline.
class TestControllerLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rcConnectedComesBeforeTheIdChanges();
    void connectedStationIsAnOperatorUntilTheLoginAnswers();
    void connectingWritesTheServerSettings();
    void upgradeAddressConnectsTheUpgradeChannelOnly();
    void reconnectingKeepsTheUpgradeConnection();
    void controllerIdIsCleanedBeforeUse_data();
    void controllerIdIsCleanedBeforeUse();
    void stateChangeIsMirroredWholeBeforeChanged();
    void stateAnswersAreMirrored();
    void jogMonitorAndBusyFlagAreMirrored();
    void modalLoopInAStateHandlerStillReceivesLaterNotifications();
    void disconnectEndsWithTheStateNodeResetInPlace();
    void keepAliveLossDropsTheLink();
    void busyThreadDoesNotLoseTheLink();
    void occupiedControllerIsReported();
    void failedAttemptsAreReported_data();
    void failedAttemptsAreReported();
    void rubbishFromThePeerIsSurvived_data();
    void rubbishFromThePeerIsSurvived();
    void switchingControllersDisconnectsTheFirst();

private:
    // The process-wide manager, fetched once in initTestCase and never deleted here.
    ControllerManager *m_manager = nullptr;
    // Simulator of the running test; owned by the test and deleted in cleanup.
    rcsim::Simulator *m_sim = nullptr;
};

void TestControllerLink::initTestCase()
{
    // Settings are prepared before the manager is fetched. Without its schema no node exists, and
    // every later test would fail for that reason alone.
    fixture::prepareSettings();
    m_manager = fixture::manager();
    QVERIFY(m_manager->hasSchema());
}

void TestControllerLink::init()
{
    // Resets the keep-alive interval to 200 ms before each test, because some tests change it and
    // the setting outlives them.
    SettingManager::set("rc_ping_interval", 200);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
}

void TestControllerLink::cleanup()
{
    // The link is ended while the simulator still exists, then the pointer is cleared so no later
    // test reaches a deleted simulator.
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
}

// The expected order: when rcConnected fires the manager already reports connected, but "id" still
// holds the default LOCALHOST. The later change of "id" finds "mode" already set from the welcome.
// "state" and "safety_stop" keep the template values "idle" and "NStop" because setState gave only
// operate and power.
void TestControllerLink::rcConnectedComesBeforeTheIdChanges()
{
    m_sim->setId("cell-7");
    m_sim->setVersion(3);
    m_sim->setState({{"operate", "auto"}, {"power", "on"}});
    QStringList events;
    // Connections made with this object as context end when it goes out of scope, so lambdas that
    // capture locals by reference never run after the test returns.
    QObject context;
    connect(m_manager, &ControllerManager::rcConnected, &context, [&] {
        events << QString("connected %1 id %2").arg(m_manager->isConnected()).arg(rString("id"));
    });
    connect(doral::m("mestra.r.id"), &doral::ModuleObject::changed, &context, [&] {
        events << "id " + rString("id") + " mode " + rString("mode");
    });
    QVERIFY(fixture::connectTo(m_sim));
    // Spins the event loop until both events have arrived or the default timeout passes.
    QTRY_COMPARE(events.size(), 2);
    QCOMPARE(events, (QStringList{"connected 1 id LOCALHOST", "id cell-7 mode auto"}));
    QCOMPARE(doral::m("mestra.r.version")->getInt(), 3);
    QCOMPARE(rString("power"), QString("on"));
    QCOMPARE(rString("state"), QString("idle"));
    QCOMPARE(rString("safety_stop"), QString("NStop"));
}

// Level 0 means "no controller" and lifts every restriction: a connected station is an
// operator (level 1) from the welcome on, before any handler of the connection runs, until
// a login answer says otherwise; the end of the link brings level 0 back.
void TestControllerLink::connectedStationIsAnOperatorUntilTheLoginAnswers()
{
    QCOMPARE(doral::m("mestra.r.level")->getInt(-1), 0);
    int levelAtConnection = -1;
    QObject context;
    connect(m_manager, &ControllerManager::rcConnected, &context,
            [&] { levelAtConnection = doral::m("mestra.r.level")->getInt(-1); });
    QVERIFY(fixture::connectTo(m_sim));
    QCOMPARE(levelAtConnection, 1);
    QCOMPARE(doral::m("mestra.r.level")->getInt(-1), 1);
    fixture::disconnect();
    QCOMPARE(doral::m("mestra.r.level")->getInt(-1), 0);
}

void TestControllerLink::connectingWritesTheServerSettings()
{
    SettingManager::set("server", QJsonObject{{"ip", "10.0.0.1"}, {"port", m_sim->tcpPort()}});
    SettingManager::set("upgrade_server", QJsonValue());
    QSignalSpy connected(m_manager, &ControllerManager::rcConnected);
    m_manager->connectToRC("localhost", QString());
    // Written when the attempt starts, not when it succeeds.
    QCOMPARE(SettingManager::getObj("server"),
             (QJsonObject{{"ip", "127.0.0.1"}, {"port", m_sim->tcpPort()}}));
    QVERIFY(!SettingManager::contains("upgrade_server"));
    // Waits for the attempt to finish so cleanup disconnects a completed link rather than one
    // still being made.
    QVERIFY(connected.wait());
}

void TestControllerLink::upgradeAddressConnectsTheUpgradeChannelOnly()
{
    // A bare listener stands in for the upgrade service; port 0 lets the system pick a free port.
    QTcpServer service;
    QVERIFY(service.listen(QHostAddress::LocalHost, 0));
    // The stored ip is empty on purpose. After the attempt it must hold the upgrade address passed
    // to connectToRC, with the stored port unchanged.
    SettingManager::set("upgrade_server", QJsonObject{{"ip", ""}, {"port", service.serverPort()}});
    const QJsonObject server = SettingManager::getObj("server");
    QAbstractSocket *socket = doral::net("upgrade_tcp")->socket();
    QSignalSpy upgradeConnected(socket, &QAbstractSocket::connected);
    QSignalSpy rcConnected(m_manager, &ControllerManager::rcConnected);
    // An empty controller address with an upgrade address connects only the upgrade channel. The
    // server setting stays as it was, and rcConnected never fires.
    m_manager->connectToRC(QString(), "127.0.0.1");
    QVERIFY(upgradeConnected.wait());
    QVERIFY(doral::net("upgrade_tcp")->isConnected());
    QCOMPARE(SettingManager::getObj("upgrade_server"),
             (QJsonObject{{"ip", "127.0.0.1"}, {"port", service.serverPort()}}));
    QCOMPARE(SettingManager::getObj("server"), server);
    QCOMPARE(rcConnected.count(), 0);
    QVERIFY(!m_manager->isConnected());
    // The same channel object throughout the process.
    QCOMPARE(doral::net("upgrade_tcp")->socket(), socket);
    // Closed here because the channel object lives on into later tests.
    doral::net("upgrade_tcp")->tryDisconnectFromHost();
}

// The connection card's Disconnect leaves the upgrade channel open; the next Connect to the
// same controller keeps that connection. Closing and reopening it raced the service, which
// serves one station and refused the new connection when it had not yet seen the old close.
void TestControllerLink::reconnectingKeepsTheUpgradeConnection()
{
    // This test uses its own simulator with an upgrade service on free ports, so m_sim plays no
    // part.
    rcsim::ListenOptions options = rcsim::ListenOptions::anyFreePorts();
    options.upgradeService = true;
    options.upgradePort = 0;
    rcsim::Simulator sim;
    QVERIFY2(sim.listen(options), qPrintable(sim.errorString()));
    SettingManager::set("server", QJsonObject{{"ip", "127.0.0.1"}, {"port", sim.tcpPort()}});
    SettingManager::set("upgrade_server",
                        QJsonObject{{"ip", "127.0.0.1"}, {"port", sim.upgradePort()}});
    QSignalSpy accepted(sim.upgradeService(), &rcsim::UpgradeService::stationConnected);
    QSignalSpy refused(sim.upgradeService(), &rcsim::UpgradeService::stationRefused);
    QAbstractSocket *socket = doral::net("upgrade_tcp")->socket();
    quint16 localPort = 0;
    // Ten connect and disconnect cycles. The upgrade socket keeps the local port it had in the
    // first cycle, which shows it is the same TCP connection. The service accepts one station in
    // all and refuses none.
    for (int cycle = 0; cycle < 10; ++cycle) {
        QSignalSpy connected(m_manager, &ControllerManager::rcConnected);
        m_manager->connectToRC("127.0.0.1", "127.0.0.1");
        QVERIFY(connected.wait());
        QTRY_COMPARE(socket->state(), QAbstractSocket::ConnectedState);
        if (cycle == 0)
            localPort = socket->localPort();
        QCOMPARE(socket->localPort(), localPort);
        fixture::disconnect();
        // The next cycle starts only once the simulator has seen the station leave; otherwise the
        // controller link could be refused as occupied.
        QTRY_VERIFY(!sim.isStationConnected());
    }
    QTRY_COMPARE(accepted.count(), 1);
    QCOMPARE(refused.count(), 0);
    doral::net("upgrade_tcp")->tryDisconnectFromHost();
    QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
}

void TestControllerLink::controllerIdIsCleanedBeforeUse_data()
{
    // The rows expect '/', '\\' and spaces to become '_', and "../../etc" to change so that no
    // separator remains and it no longer starts with "..". An empty id becomes UNKNOWN, and 100
    // characters are cut to 64.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("used");
    QTest::newRow("plain") << "cell-7.a_b" << "cell-7.a_b";
    QTest::newRow("path") << "../../etc" << "_._.._etc";
    QTest::newRow("separators") << "a/b\\c d" << "a_b_c_d";
    QTest::newRow("empty") << "" << "UNKNOWN";
    QTest::newRow("long") << QString(100, 'x') << QString(64, 'x');
}

void TestControllerLink::controllerIdIsCleanedBeforeUse()
{
    QFETCH(QString, id);
    QFETCH(QString, used);
    m_sim->setId(id);
    QVERIFY(fixture::connectTo(m_sim));
    // QTRY because "id" changes only after rcConnected, as rcConnectedComesBeforeTheIdChanges
    // shows.
    QTRY_COMPARE(rString("id"), used);
}

void TestControllerLink::stateChangeIsMirroredWholeBeforeChanged()
{
    QVERIFY(fixture::connectTo(m_sim));
    QStringList seen;
    QObject context;
    // Each handler reads the other field. Both report the new value, so the whole notification is
    // applied before any changed signal is emitted.
    connect(doral::m("mestra.r.mode"), &doral::ModuleObject::changed, &context,
            [&] { seen << "mode " + rString("mode") + " sees power " + rString("power"); });
    connect(doral::m("mestra.r.power"), &doral::ModuleObject::changed, &context,
            [&] { seen << "power " + rString("power") + " sees mode " + rString("mode"); });
    m_sim->notify("system.state.change", {{"operate", "auto"}, {"power", "on"},
                                          {"robot_state", "program_running"},
                                          {"safety_stop", "GStop"}});
    QTRY_COMPARE(seen.size(), 2);
    QVERIFY(seen.contains("mode auto sees power on"));
    QVERIFY(seen.contains("power on sees mode auto"));
    QCOMPARE(rString("state"), QString("program_running"));
    QCOMPARE(rString("safety_stop"), QString("GStop"));
    // The notify node of the command keeps the data of the last notification as well.
    QCOMPARE(m_manager->notifyMobj("system.state.change")->cmobj("robot_state")->getString(),
             QString("program_running"));
    // A field of the wrong type changes nothing.
    m_sim->notify("system.state.change", {{"operate", 1}, {"power", "off"}});
    // "operate" given as a number is dropped on its own: "power" from the same message still
    // changes while "mode" keeps "auto".
    QTRY_COMPARE(rString("power"), QString("off"));
    QCOMPARE(rString("mode"), QString("auto"));
}

void TestControllerLink::stateAnswersAreMirrored()
{
    QVERIFY(fixture::connectTo(m_sim));
    // Each entry names the command, the field of its reply data, the value the simulator answers
    // with, and the child of "mestra.r" expected to take that value.
    const struct {
        const char *command;
        const char *field;
        const char *value;
        const char *node;
    } answers[] = {
        {"get_operate", "operate", "auto", "mode"},
        {"get_motor", "power", "estop", "power"},
        {"get_robot_state", "robot_state", "error", "state"},
        {"get_safety_stop", "safety_stop", "EStop", "safety_stop"},
    };
    for (const auto &a : answers) {
        const QString name = QString("system.state.") + a.command;
        // Reply code 0 with the given data.
        m_sim->setReply(name, 0, {{a.field, a.value}});
        // execRequest returns only once the answer arrives, returning a non-empty node on success,
        // so the state node is compared at once without waiting.
        QVERIFY(!m_manager->execRequest("system", QString("state.") + a.command, QJsonValue())
                     ->isEmptyMobj());
        QCOMPARE(rString(a.node), QString(a.value));
    }
}

void TestControllerLink::jogMonitorAndBusyFlagAreMirrored()
{
    QVERIFY(fixture::connectTo(m_sim));
    QVERIFY(!m_manager->execRequest("system", "state.switch_motor_on", QJsonValue())
                 ->isEmptyMobj());
    QTRY_COMPARE(rString("power"), QString("on"));
    QSignalSpy joints(doral::m("mestra.r.joint"), &doral::ModuleObject::changed);
    QVERIFY(!m_manager->execRequest("motion", "jog.start",
                                    QJsonObject{{"index", 2}, {"direction", true}})
                 ->isEmptyMobj());
    QTRY_COMPARE(rString("state"), QString("jogging"));
    // At least two monitor updates arrive while jogging. Joint index 2 is the one jogged, so its
    // value must have left zero.
    QTRY_VERIFY(joints.count() >= 2);
    QCOMPARE(doral::m("mestra.r.joint")->cmobjCount(), 7);
    QCOMPARE(doral::m("mestra.r.torque")->cmobjCount(), 7);
    QCOMPARE(doral::m("mestra.r.position")->cmobjCount(), 3);
    QVERIFY(doral::m("mestra.r.joint.#2")->getDouble() != 0.0);
    // request returns at once and only tells whether the message went out, so the return to "idle"
    // is awaited afterwards.
    QVERIFY(m_manager->request("motion", "move.stop", QJsonValue()));
    QTRY_COMPARE(rString("state"), QString("idle"));

    m_sim->notify("motion.block_state", {{"block_state", true}});
    QTRY_VERIFY(doral::m("mestra.r.block")->getBool());
    // Wrong shapes are not taken: not numbers, too long.
    const QJsonObject before = stateNode();
    QJsonArray tooLong;
    // 65 numbers, one list the monitor must not take as "torque".
    for (int i = 0; i < 65; ++i)
        tooLong.append(1.0);
    m_sim->notify("motion.move.monitor", {{"joint", QJsonArray{"a", "b"}}, {"torque", tooLong}});
    m_sim->notify("motion.block_state", {{"block_state", "no"}});
    // The valid false arrives after the rejected messages, so once it shows they have all been
    // handled. Setting "block" back to true in the copy then leaves only their effects, and
    // equality with the snapshot shows there were none.
    m_sim->notify("motion.block_state", {{"block_state", false}});
    QTRY_VERIFY(!doral::m("mestra.r.block")->getBool());
    QJsonObject after = stateNode();
    after.insert("block", true);
    QCOMPARE(after, before);
}

void TestControllerLink::modalLoopInAStateHandlerStillReceivesLaterNotifications()
{
    // The busy box runs modally from the handler of "mestra.r.block" until the controller
    // reports that it is free again. No keep-alive traffic may help here.
    SettingManager::set("rc_ping_interval", 600000);
    QVERIFY(fixture::connectTo(m_sim));
    QStringList events;
    QObject context;
    // Handler runs a nested event loop on true. The false notification must be delivered inside
    // that loop: it re-enters this handler, which records "free", and the inner connection quits
    // the loop. The expected order is therefore "busy", "free", "box closed"; a lost notification
    // shows as "gave up" after 5 s.
    connect(doral::m("mestra.r.block"), &doral::ModuleObject::changed, &context,
            [&](const QVariant &value) {
                if (!value.toBool()) {
                    events << "free";
                    return;
                }
                events << "busy";
                QEventLoop modal;
                connect(doral::m("mestra.r.block"), &doral::ModuleObject::changed, &modal,
                        [&](const QVariant &v) {
                            if (!v.toBool())
                                modal.quit();
                        });
                QTimer::singleShot(5000, &modal, [&] {
                    events << "gave up";
                    modal.quit();
                });
                modal.exec();
                events << "box closed";
            });
    // Both in one write, so that the second is already waiting behind the first.
    QVERIFY(m_sim->sendRaw(
        "{\"t\":\"ntf\",\"cmd\":\"motion.block_state\",\"data\":{\"block_state\":true}}\n"
        "{\"t\":\"ntf\",\"cmd\":\"motion.block_state\",\"data\":{\"block_state\":false}}\n"));
    // The 10 s timeout is longer than the 5 s give-up timer, so a missed notification fails the
    // list comparison rather than the wait.
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 3, 10000);
    QCOMPARE(events, (QStringList{"busy", "free", "box closed"}));
    QVERIFY(m_manager->isConnected());
}

void TestControllerLink::disconnectEndsWithTheStateNodeResetInPlace()
{
    m_sim->setId("cell-9");
    QVERIFY(fixture::connectTo(m_sim));
    QTRY_COMPARE(rString("id"), QString("cell-9"));
    // The user page's login level; the controller's messages never touch it.
    doral::m("mestra.r")->set(this, "level", 2);
    m_sim->notify("system.state.change", {{"operate", "auto"}, {"power", "on"}});
    QTRY_COMPARE(rString("mode"), QString("auto"));
    QCOMPARE(doral::m("mestra.r.level")->getInt(), 2);

    // Node pointers kept so the test can show that disconnect resets these same objects in place
    // rather than replacing them.
    doral::ModuleObject *mode = doral::m("mestra.r.mode");
    doral::ModuleObject *joint0 = doral::m("mestra.r.joint.#0");
    QStringList events;
    QObject context;
    connect(m_manager, &ControllerManager::rcDisconnected, &context,
            [&] { events << "disconnected id " + rString("id"); });
    connect(doral::m("mestra.r.id"), &doral::ModuleObject::changed, &context,
            [&] { events << "id " + rString("id"); });
    // The disconnect is synchronous. Both events are recorded by the time it returns:
    // rcDisconnected first while "id" still reads cell-9, then "id" back to LOCALHOST.
    m_manager->disconnectFromRC();
    QCOMPARE(events, (QStringList{"disconnected id cell-9", "id LOCALHOST"}));
    QCOMPARE(doral::m("mestra.r.mode"), mode);
    QCOMPARE(doral::m("mestra.r.joint.#0"), joint0);
    QCOMPARE(rString("mode"), QString("manual"));
    QCOMPARE(rString("power"), QString("off"));
    QCOMPARE(doral::m("mestra.r.level")->getInt(), 0);
    QCOMPARE(doral::m("mestra.r.joint")->cmobjCount(), 7);
    QVERIFY(!m_manager->isConnected());
    QTRY_VERIFY(!m_sim->isStationConnected());
}

void TestControllerLink::keepAliveLossDropsTheLink()
{
    // 50 ms between pings. Six answered pings show the link holds; once the simulator stops
    // answering, the manager drops the link and logs exactly one title.
    SettingManager::set("rc_ping_interval", 50);
    QVERIFY(fixture::connectTo(m_sim));
    fixture::LogCapture log;
    QSignalSpy pings(m_sim, &rcsim::Simulator::pingReceived);
    QSignalSpy disconnected(m_manager, &ControllerManager::rcDisconnected);
    // Answered pings keep the link.
    QTRY_VERIFY(pings.count() >= 6);
    QVERIFY(m_manager->isConnected());
    m_sim->setPongEnabled(false);
    QVERIFY(disconnected.wait());
    QVERIFY(!m_manager->isConnected());
    QCOMPARE(rString("id"), QString("LOCALHOST"));
    QCOMPARE(log.titles(), QStringList{"Connection to the controller lost"});
    QTRY_VERIFY(!m_sim->isStationConnected());
}

void TestControllerLink::busyThreadDoesNotLoseTheLink()
{
    SettingManager::set("rc_ping_interval", 50);
    QVERIFY(fixture::connectTo(m_sim));
    QSignalSpy disconnected(m_manager, &ControllerManager::rcDisconnected);
    // Twenty ping intervals without an event loop: no pings go out meanwhile.
    QThread::msleep(1000);
    // The spy is created after the sleep, so it counts only pings sent once the loop runs again.
    QSignalSpy pings(m_sim, &rcsim::Simulator::pingReceived);
    QTRY_VERIFY(pings.count() >= 6);
    QVERIFY(m_manager->isConnected());
    QCOMPARE(disconnected.count(), 0);
}

void TestControllerLink::occupiedControllerIsReported()
{
    QTcpSocket holder;
    holder.connectToHost(QHostAddress::LocalHost, m_sim->tcpPort());
    QVERIFY(holder.waitForConnected(5000));
    holder.write("{\"t\":\"hello\",\"station\":\"127.0.0.1\"}\n");
    QTRY_VERIFY(m_sim->isStationConnected());

    SettingManager::set("server", QJsonObject{{"ip", "127.0.0.1"}, {"port", m_sim->tcpPort()}});
    fixture::LogCapture log;
    QSignalSpy connected(m_manager, &ControllerManager::rcConnected);
    m_manager->connectToRC("127.0.0.1", QString());
    QTRY_COMPARE(log.titles().size(), 1);
    QCOMPARE(log.titles(), QStringList{"The controller is occupied by 127.0.0.1"});
    QCOMPARE(connected.count(), 0);
    QVERIFY(!m_manager->isConnected());
}

void TestControllerLink::failedAttemptsAreReported_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("message");
    // The port for "nobody listens" comes from a listener closed again at once. The bad address is
    // refused before anything connects, so it keeps the simulator's port.
    QTest::newRow("nobody listens") << "127.0.0.1" << true << "Cannot connect to the controller";
    QTest::newRow("not an address") << "robot<b>1</b>" << false << "Invalid controller address";
}

void TestControllerLink::failedAttemptsAreReported()
{
    QFETCH(QString, address);
    QFETCH(bool, closedPort);
    QFETCH(QString, message);
    quint16 port = m_sim->tcpPort();
    if (closedPort) {
        // The probe listens only inside this block; its destruction frees the port again, leaving
        // a port where nothing answers.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    SettingManager::set("server", QJsonObject{{"ip", "127.0.0.1"}, {"port", port}});
    fixture::LogCapture log;
    QSignalSpy connected(m_manager, &ControllerManager::rcConnected);
    m_manager->connectToRC(address, QString());
    QTRY_COMPARE(log.titles().size(), 1);
    QVERIFY2(log.titles().first().startsWith(message), qPrintable(log.titles().first()));
    QCOMPARE(connected.count(), 0);
    QVERIFY(!m_manager->isConnected());
    // A failed attempt leaves the stored port as it was.
    QCOMPARE(SettingManager::getObj("server").value("port").toInt(), int(port));
}

void TestControllerLink::rubbishFromThePeerIsSurvived_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Rows cover text that is not JSON, a top-level array, an unknown message type, an answer
    // without an id or matching no request, a notification naming no command or with list data,
    // and a line with a 16 MiB title.
    QTest::newRow("not JSON") << QByteArray("this is no JSON\n");
    QTest::newRow("array") << QByteArray("[1,2,3]\n");
    QTest::newRow("unknown type") << QByteArray("{\"t\":\"reboot\"}\n");
    QTest::newRow("answer without id") << QByteArray("{\"t\":\"res\",\"cmd\":\"a\"}\n");
    QTest::newRow("answer to nothing")
        << QByteArray("{\"t\":\"res\",\"id\":987654,\"cmd\":\"system.controller.heart\","
                      "\"error_code\":0,\"data\":{}}\n");
    QTest::newRow("notification of no command")
        << QByteArray("{\"t\":\"ntf\",\"cmd\":\"no.such.thing\",\"data\":{}}\n");
    QTest::newRow("notification data not an object")
        << QByteArray("{\"t\":\"ntf\",\"cmd\":\"system.alarm.report\",\"data\":[1]}\n");
    QTest::newRow("oversized line")
        << QByteArray("{\"t\":\"ntf\",\"cmd\":\"system.alarm.report\",\"data\":{\"title\":\"")
               + QByteArray(16 * 1024 * 1024, 'x') + QByteArray("\"}}\n");
}

void TestControllerLink::rubbishFromThePeerIsSurvived()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(fixture::connectTo(m_sim));
    doral::ModuleObject *alarm = m_manager->notifyMobj("system.alarm.report");
    QSignalSpy alarms(alarm, &doral::ModuleObject::changed);
    QVERIFY(m_sim->sendRaw(bytes));
    // A valid alarm after the rubbish must still arrive, which shows the reader keeps to line
    // boundaries after a bad line.
    QVERIFY(m_sim->notify("system.alarm.report", {{"title", "after"}}));
    // 20 s leaves room to transfer the 16 MiB line over loopback.
    QVERIFY(alarms.wait(20000));
    // Exactly one change: none of the rubbish rows touched the alarm node.
    QCOMPARE(alarms.count(), 1);
    QCOMPARE(alarm->cmobj("title")->getString(), QString("after"));
    QVERIFY(m_manager->isConnected());
    // A request and its answer still work after the rubbish.
    QVERIFY(!m_manager->execRequest("system", "controller.heart", QJsonValue())->isEmptyMobj());
}

void TestControllerLink::switchingControllersDisconnectsTheFirst()
{
    QVERIFY(fixture::connectTo(m_sim));
    rcsim::Simulator *other = fixture::startSimulator(this);
    QVERIFY(other);
    other->setId("second");
    QStringList events;
    QObject context;
    connect(m_manager, &ControllerManager::rcDisconnected, &context, [&] { events << "down"; });
    connect(m_manager, &ControllerManager::rcConnected, &context, [&] { events << "up"; });
    // Connecting to a second simulator while linked to the first: by the time connectTo returns,
    // the first link's rcDisconnected has come before the new rcConnected.
    QVERIFY(fixture::connectTo(other));
    QCOMPARE(events, (QStringList{"down", "up"}));
    QTRY_COMPARE(rString("id"), QString("second"));
    QTRY_VERIFY(!m_sim->isStationConnected());
    // The link to the second simulator is ended before it is deleted, since cleanup disconnects
    // and deletes only m_sim.
    fixture::disconnect();
    delete other;
}

QTEST_GUILESS_MAIN(TestControllerLink)
#include "tst_controllerlink.moc"
