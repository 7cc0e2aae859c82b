// Discovery through the process's "rc_udp" channel: answers of rcsim fill the detect
// notification node, upgrade services are announced, and what the network sends is
// checked before use. All traffic stays on 127.0.0.1.

#include "controllerfixture.h"

#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>
#include <mestra/controllerdetector.h>
#include <mestra/controllermanager.h>
#include <mestra/settingmanager.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUdpSocket>
#include <QtTest>

using mestra::ControllerDetector;
using mestra::ControllerManager;
using mestra::SettingManager;

// Lets QVector<ControllerDetector::Target> be carried in a QVariant.
Q_DECLARE_METATYPE(QVector<ControllerDetector::Target>)

namespace {
// The notification node that each discovery answer rewrites.
const QString kDetect = QStringLiteral("system.controller.detect");
}

// Each test gets a fresh simulator whose detect port is the only detect target, and "local" is
// cleared. cleanup disconnects, deletes the simulator, closes the UDP peer and waits until no
// search is running, so the next test starts idle. m_manager is shared by all tests and comes from
// the fixture.
class TestControllerDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void channelsAreRegisteredOnceAndDiscoveryListensOnLoopbackFromTheFirstSearch();
    void detectionFillsTheDetectNodeForAWhile();
    void detectionReportsTheStationHoldingTheController();
    void eachAnswerReplacesThePreviousOneWhole();
    void answerFieldsAreCheckedBeforeUse();
    void answersOutsideASearchAreDropped();
    void upgradeServiceIsAnnounced_data();
    void upgradeServiceIsAnnounced();
    void targetsFollowTheSettings_data();
    void targetsFollowTheSettings();
    void discoverySocketAddressFollowsTheSetting_data();
    void discoverySocketAddressFollowsTheSetting();

private:
    // Sends one datagram to the station's discovery port; with search true, it first opens a
    // search that has no targets, so only this datagram can fill the node.
    void sendToStation(const QJsonObject &message, bool search = true);

    ControllerManager *m_manager = nullptr;
    rcsim::Simulator *m_sim = nullptr;
    // Bound on first use and kept for the whole test, so forged datagrams all come from one source
    // in order.
    QUdpSocket m_peer;
};

void TestControllerDetection::initTestCase()
{
    fixture::prepareSettings();
    m_manager = fixture::manager();
}

void TestControllerDetection::init()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // A null "local" makes the discovery socket bind to loopback, as the first test and the
    // "absent" row expect.
    SettingManager::set("local", QJsonValue());
    const QJsonObject target{{"ip", "127.0.0.1"}, {"port", m_sim->detectPort()}};
    SettingManager::set("detect_targets", QJsonArray{target});
}

void TestControllerDetection::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    m_peer.close();
    // Waits until the search has ended on its own, so no search carries over into the next test.
    QTRY_VERIFY(!m_manager->isDetecting());
}

void TestControllerDetection::sendToStation(const QJsonObject &message, bool search)
{
    if (search) {
        // A search of its own, without rcsim's answers.
        SettingManager::set("detect_targets", QJsonArray());
        m_manager->startDetecting();
    }
    // One peer socket for a whole test: its datagrams arrive in the order sent.
    if (m_peer.state() != QAbstractSocket::BoundState)
        QVERIFY(m_peer.bind(QHostAddress::LocalHost, 0));
    // The discovery port is known only once some search has bound the socket; calls with search
    // false rely on an earlier search.
    const quint16 port = doral::net()->get("rc_udp")->socket()->localPort();
    m_peer.writeDatagram(QJsonDocument(message).toJson(QJsonDocument::Compact),
                         QHostAddress::LocalHost, port);
}

void TestControllerDetection::channelsAreRegisteredOnceAndDiscoveryListensOnLoopbackFromTheFirstSearch()
{
    doral::NetworkObject *udp = doral::net()->get("rc_udp");
    doral::NetworkObject *upgrade = doral::net()->get("upgrade_tcp");
    QVERIFY(udp);
    QVERIFY(upgrade);
    QVERIFY(qobject_cast<QUdpSocket *>(udp->socket()));
    // Before the first search the socket holds no port, and nothing asks it for datagrams.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings.append(text);
        });
    // Runs pending events while the handler is installed, so any warning raised by the unbound
    // socket would be caught.
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    QCOMPARE(warnings, QStringList());
    QCOMPARE(udp->socket()->state(), QAbstractSocket::UnconnectedState);
    QAbstractSocket *udpSocket = udp->socket();
    QAbstractSocket *upgradeSocket = upgrade->socket();
    QCOMPARE(ControllerManager::instance(), m_manager);
    m_manager->startDetecting();
    QCOMPARE(udp->socket()->state(), QAbstractSocket::BoundState);
    // Without the setting "local" nothing listens beyond this host.
    QCOMPARE(udp->socket()->localAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(udp->socket()->localPort() != 0);
    // The same socket objects after startDetecting show that the channels were not registered a
    // second time.
    QCOMPARE(doral::net()->get("rc_udp")->socket(), udpSocket);
    QCOMPARE(doral::net()->get("upgrade_tcp")->socket(), upgradeSocket);
}

void TestControllerDetection::detectionFillsTheDetectNodeForAWhile()
{
    rcsim::DetectInfo info;
    info.robotType = "Plova3Zent";
    info.alias = "cell 4";
    info.version = "2.1.0";
    info.serial = "SN-77";
    m_sim->setDetectInfo(info);
    doral::ModuleObject *node = m_manager->notifyMobj(kDetect);
    QSignalSpy changed(node, &doral::ModuleObject::changed);
    QVERIFY(!m_manager->isDetecting());
    m_manager->startDetecting();
    QVERIFY(m_manager->isDetecting());
    // One answer from rcsim gives exactly one change, which the count of 1 confirms.
    QVERIFY(changed.wait());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(node->cmobj("robot_type")->getString(), QString("Plova3Zent"));
    QCOMPARE(node->cmobj("alias")->getString(), QString("cell 4"));
    QCOMPARE(node->cmobj("version")->getString(), QString("2.1.0"));
    QCOMPARE(node->cmobj("disk_serial_number")->getString(), QString("SN-77"));
    QCOMPARE(node->rmobj("addr_list.#0")->getString(), QString("127.0.0.1"));
    // Empty because no station holds the simulator; the next test connects first to fill it.
    QCOMPARE(node->cmobj("occupied_addr")->getString(), QString());
    QCOMPARE(node->cmobj("tcp_port")->getString(), QString::number(m_sim->tcpPort()));
    // The search times out by itself; the node's contents remain after it ends.
    QTRY_VERIFY(!m_manager->isDetecting());
}

void TestControllerDetection::detectionReportsTheStationHoldingTheController()
{
    // Connecting first makes the simulator report this station's address as the one holding it.
    QVERIFY(fixture::connectTo(m_sim));
    doral::ModuleObject *node = m_manager->notifyMobj(kDetect);
    QSignalSpy changed(node, &doral::ModuleObject::changed);
    m_manager->startDetecting();
    QVERIFY(changed.wait());
    QCOMPARE(node->cmobj("occupied_addr")->getString(), QString("127.0.0.1"));
}

void TestControllerDetection::eachAnswerReplacesThePreviousOneWhole()
{
    doral::ModuleObject *node = m_manager->notifyMobj(kDetect);
    QSignalSpy changed(node, &doral::ModuleObject::changed);
    sendToStation({{"t", "rc"},
                   {"data", QJsonObject{{"robot_type", "A"}, {"alias", "first"},
                                        {"occupied_addr", "127.0.0.5"},
                                        {"addr_list", QJsonArray{"127.0.0.1", "127.0.0.2"}}}}});
    QVERIFY(changed.wait());
    QCOMPARE(node->cmobj("alias")->getString(), QString("first"));
    // The second answer carries only robot_type; the checks below show that the first answer's
    // fields are cleared, not merged.
    sendToStation({{"t", "rc"}, {"data", QJsonObject{{"robot_type", "B"}}}});
    QVERIFY(changed.wait());
    QCOMPARE(node->cmobj("robot_type")->getString(), QString("B"));
    QCOMPARE(node->cmobj("alias")->getString(), QString());
    QCOMPARE(node->cmobj("occupied_addr")->getString(), QString());
    QCOMPARE(node->cmobj("addr_list")->cmobjCount(), 0);
    QCOMPARE(node->rmobj("addr_list.#0")->getString(), QString());
}

void TestControllerDetection::answerFieldsAreCheckedBeforeUse()
{
    doral::ModuleObject *node = m_manager->notifyMobj(kDetect);
    QSignalSpy changed(node, &doral::ModuleObject::changed);
    // A number for robot_type and an array for version are dropped, the 1000-character alias is
    // cut to 256, only the valid entry of addr_list is kept, and markup in occupied_addr leaves it
    // empty.
    sendToStation({{"t", "rc"},
                   {"data", QJsonObject{{"robot_type", 5},
                                        {"alias", QString(1000, 'a')},
                                        {"version", QJsonArray{"1"}},
                                        {"addr_list", QJsonArray{"bogus", 3, "127.0.0.9"}},
                                        {"occupied_addr", "<b>me</b>"}}}});
    QVERIFY(changed.wait());
    QVERIFY(!node->hasCmobj("robot_type"));
    QVERIFY(!node->hasCmobj("version"));
    QCOMPARE(node->cmobj("alias")->getString().size(), 256);
    QCOMPARE(node->exportToJson().toObject().value("addr_list").toArray(),
             QJsonArray{"127.0.0.9"});
    QCOMPARE(node->cmobj("occupied_addr")->getString(), QString());

    // Datagrams that are not answers change nothing: the answer behind them is the next
    // change.
    sendToStation({{"t", "detect"}});
    sendToStation({{"t", "rc"}, {"data", "text"}});
    sendToStation({{"t", "rc"}, {"data", QJsonObject{{"alias", "next"}}}});
    QVERIFY(changed.wait());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(node->cmobj("alias")->getString(), QString("next"));
}

void TestControllerDetection::answersOutsideASearchAreDropped()
{
    doral::ModuleObject *node = m_manager->notifyMobj(kDetect);
    QSignalSpy changed(node, &doral::ModuleObject::changed);
    QSignalSpy upgrade(m_manager, &ControllerManager::upgradeServerDetected);
    // The station listens from its first search on; this one has ended.
    SettingManager::set("detect_targets", QJsonArray());
    m_manager->startDetecting();
    QTRY_VERIFY(!m_manager->isDetecting());
    const QJsonObject announcement{{"disk_serial_number", "SN-9"},
                                   {"eth", QJsonArray{QJsonObject{{"ip", "127.0.0.1"}}}}};
    sendToStation({{"t", "rc"}, {"data", QJsonObject{{"alias", "forged"}}}}, false);
    sendToStation({{"t", "upgrade"}, {"data", announcement}}, false);
    // Read (and dropped) before the search opens.
    auto *udp = qobject_cast<QUdpSocket *>(doral::net()->get("rc_udp")->socket());
    // Waiting until the station has read both datagrams ensures they are dropped now, rather than
    // being read during the search that the next send opens.
    QTRY_VERIFY(!udp->hasPendingDatagrams());
    QVERIFY(!m_manager->isDetecting());
    sendToStation({{"t", "rc"}, {"data", QJsonObject{{"alias", "asked"}}}});
    QVERIFY(changed.wait());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(node->cmobj("alias")->getString(), QString("asked"));
    // The upgrade announcement arrived outside a search, so it was never emitted.
    QCOMPARE(upgrade.count(), 0);
}

void TestControllerDetection::upgradeServiceIsAnnounced_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QJsonObject>("announced");
    const QJsonArray eth{QJsonObject{{"ip", "127.0.0.1"}}};
    QTest::newRow("complete") << QJsonObject{{"disk_serial_number", "SN-1"}, {"eth", eth}}
                              << QJsonObject{{"disk_serial_number", "SN-1"}, {"eth", eth}};
    QTest::newRow("bad addresses left out")
        << QJsonObject{{"disk_serial_number", "SN-2"}, {"extra", 1},
                       {"eth", QJsonArray{QJsonObject{{"ip", "x"}}, 5,
                                          QJsonObject{{"ip", "127.0.0.3"}}}}}
        << QJsonObject{{"disk_serial_number", "SN-2"},
                       {"eth", QJsonArray{QJsonObject{{"ip", "127.0.0.3"}}}}};
    // Without a serial number the announcement is not emitted at all.
    QTest::newRow("no serial number") << QJsonObject{{"eth", QJsonArray()}} << QJsonObject();
}

void TestControllerDetection::upgradeServiceIsAnnounced()
{
    QFETCH(QJsonObject, data);
    QFETCH(QJsonObject, announced);
    QSignalSpy spy(m_manager, &ControllerManager::upgradeServerDetected);
    sendToStation({{"t", "upgrade"}, {"data", data}});
    // An announcement behind it shows that the first one has been handled.
    const QJsonObject marker{{"disk_serial_number", "SN-END"}, {"eth", QJsonArray()}};
    sendToStation({{"t", "upgrade"}, {"data", marker}});
    QTRY_VERIFY(!spy.isEmpty() && spy.last().first().toJsonObject() == marker);
    QCOMPARE(spy.count(), announced.isEmpty() ? 1 : 2);
    if (!announced.isEmpty())
        QCOMPARE(spy.first().first().toJsonObject(), announced);
}

void TestControllerDetection::targetsFollowTheSettings_data()
{
    QTest::addColumn<QJsonValue>("local");
    QTest::addColumn<QJsonValue>("targets");
    QTest::addColumn<QString>("expected");
    const QJsonValue none;
    // With no targets, discovery falls back to loopback; the "configured" row shows 5053 used for
    // a target that has no port.
    QTest::newRow("nothing set") << none << none << "127.0.0.1:5053";
    QTest::newRow("any address") << QJsonValue(QJsonObject{{"ip", ""}}) << none
                                 << "127.0.0.1:5053";
    QTest::newRow("loopback") << QJsonValue(QJsonObject{{"ip", "127.0.0.1"}}) << none
                              << "127.0.0.1:5053";
    QTest::newRow("address of no interface") << QJsonValue(QJsonObject{{"ip", "192.0.2.77"}})
                                             << none << "127.0.0.1:5053";
    // The "nonsense" address is dropped and the port-less entry takes 5053, so two targets remain
    // in the order given.
    QTest::newRow("configured")
        << none
        << QJsonValue(QJsonArray{QJsonObject{{"ip", "127.0.0.2"}, {"port", 6000}},
                                 QJsonObject{{"ip", "127.0.0.3"}},
                                 QJsonObject{{"ip", "nonsense"}}})
        << "127.0.0.2:6000 127.0.0.3:5053";
}

void TestControllerDetection::targetsFollowTheSettings()
{
    QFETCH(QJsonValue, local);
    QFETCH(QJsonValue, targets);
    QFETCH(QString, expected);
    SettingManager::set("local", local);
    SettingManager::set("detect_targets", targets);
    QStringList found;
    // targets() reads the settings at each call, so the values set just above apply.
    for (const ControllerDetector::Target &t : ControllerDetector::targets())
        found << t.address.toString() + ":" + QString::number(t.port);
    QCOMPARE(found.join(' '), expected);
}

void TestControllerDetection::discoverySocketAddressFollowsTheSetting_data()
{
    QTest::addColumn<QJsonValue>("local");
    QTest::addColumn<QString>("address");
    QTest::newRow("absent") << QJsonValue() << "127.0.0.1";
    QTest::newRow("empty: any") << QJsonValue(QJsonObject{{"ip", ""}}) << "0.0.0.0";
    QTest::newRow("chosen") << QJsonValue(QJsonObject{{"ip", "127.0.0.4"}}) << "127.0.0.4";
    QTest::newRow("nonsense") << QJsonValue(QJsonObject{{"ip", "x.y"}}) << "127.0.0.1";
}

void TestControllerDetection::discoverySocketAddressFollowsTheSetting()
{
    QFETCH(QJsonValue, local);
    QFETCH(QString, address);
    SettingManager::set("local", local);
    QCOMPARE(ControllerDetector::localAddress().toString(), address);
}

QTEST_GUILESS_MAIN(TestControllerDetection)
#include "tst_controllerdetection.moc"
