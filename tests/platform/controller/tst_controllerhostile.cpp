// The station's controller connection against a peer that writes raw lines: oversized
// lists, floods and error codes out of range are data here, not a handler table. After
// each, the station must show sane nodes, keep its memory and still answer.

#include "controllerfixture.h"
#include "rawcontroller.h"

#include <core/doral.h>
#include <mestra/controllerconnection.h>
#include <mestra/controllermanager.h>
#include <mestra/settingmanager.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

using mestra::ControllerManager;
using mestra::SettingManager;

namespace {

const QString kMonitor = QStringLiteral("motion.move.monitor");
const QString kBlock = QStringLiteral("motion.block_state");
const QString kHeart = QStringLiteral("system.controller.heart");

QByteArray notification(const QString &cmd, const QJsonObject &data)
{
    return RawController::line({{"t", "ntf"}, {"cmd", cmd}, {"data", data}});
}

QJsonArray numbers(int count, double value = 0.5)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(value);
    return list;
}

// A member "name" holding count lists of width numbers each.
QJsonObject nested(const QString &name, int count, int width)
{
    QJsonArray outer;
    for (int i = 0; i < count; ++i)
        outer.append(numbers(width));
    return {{name, outer}};
}

QJsonValue nodeJson(const QString &path)
{
    return doral::m(path)->exportToJson();
}

} // namespace

class TestControllerHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Kept first: it reads the process's peak memory.
    void floodKeepsMemoryBoundedAndTheLinkAnswering();
    void hostileLinesLeaveSaneNodesAndAWorkingLink_data();
    void hostileLinesLeaveSaneNodesAndAWorkingLink();
    void answersAreTakenWithinBounds_data();
    void answersAreTakenWithinBounds();
    void requestTimeoutIsReadForEveryRequest();

private:
    // A request answered by the peer: everything it sent before has been handled.
    bool roundTrip();

    ControllerManager *m_manager = nullptr;
    std::unique_ptr<RawController> m_peer;
};

void TestControllerHostile::initTestCase()
{
    fixture::prepareSettings({{"rc_request_timeout", 5000}});
    m_manager = fixture::manager();
    QVERIFY(m_manager->hasSchema());
}

void TestControllerHostile::init()
{
    m_peer = std::make_unique<RawController>();
    QVERIFY(m_peer->listen());
    SettingManager::set("server", QJsonObject{{"ip", "127.0.0.1"}, {"port", m_peer->port()}});
    QSignalSpy connected(m_manager, &ControllerManager::rcConnected);
    m_manager->connectToRC("127.0.0.1", QString());
    QVERIFY(connected.wait(5000));
}

void TestControllerHostile::cleanup()
{
    fixture::disconnect();
    m_peer.reset();
}

bool TestControllerHostile::roundTrip()
{
    return !m_manager->execRequest("system", "controller.heart", QJsonObject())->isEmptyMobj();
}

void TestControllerHostile::floodKeepsMemoryBoundedAndTheLinkAnswering()
{
    // 300 000 notifications (about 20 MB) as fast as the station takes them, while the
    // station's handlers are slow: the pings of the keep-alive are answered behind the
    // backlog, and the station must neither hoard the backlog nor drop the link.
    constexpr int kBurst = 300000;
    QSignalSpy lost(m_manager, &ControllerManager::rcDisconnected);
    int handled = 0;
    QObject context;
    connect(m_manager->notifyMobj(kBlock), &doral::ModuleObject::changed, &context, [&] {
        if (++handled % 64 == 0) {
            QElapsedTimer slow;
            slow.start();
            while (slow.nsecsElapsed() < 200000) {
            }
        }
    });
    const int pingsBefore = m_peer->pings();
    const qint64 before = RawController::memoryKb("VmRSS:");
    m_peer->flood(notification(kBlock, {{"block_state", true}}), kBurst);
    QTRY_VERIFY_WITH_TIMEOUT(handled == kBurst, 120000);
    QVERIFY(roundTrip());
    const qint64 grown = RawController::memoryKb("VmHWM:") - before;
    qInfo("peak growth %lld KB for %d messages, %d pings", grown, kBurst,
          m_peer->pings() - pingsBefore);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine and adds its shadow: the process's
    // size says nothing of what the station holds there. The flood still runs.
    Q_UNUSED(grown)
#else
    QVERIFY2(grown < 64 * 1024, qPrintable(QString("grew by %1 KB").arg(grown)));
#endif
    // The keep-alive ran through the flood and found the peer answering.
    QVERIFY(m_peer->pings() - pingsBefore > mestra::ControllerConnection::kMaxMissedPongs);
    QCOMPARE(lost.count(), 0);
    QVERIFY(m_manager->isConnected());
}

void TestControllerHostile::hostileLinesLeaveSaneNodesAndAWorkingLink_data()
{
    QTest::addColumn<QByteArray>("before");  // what the peer sends first
    QTest::addColumn<QByteArray>("hostile"); // then
    QTest::addColumn<QByteArray>("after");   // then
    QTest::addColumn<QString>("path");       // the node that must show
    QTest::addColumn<QJsonValue>("content");

    const QByteArray clean = notification(kMonitor, {{"torque", numbers(7, 1.0)}});
    const QByteArray elbow = notification(kMonitor, {{"elb", 2.0}});
    const QString torque = "rc.motion.move.monitor.notify.torque";
    QTest::newRow("100 000 torques")
        << clean << notification(kMonitor, {{"torque", numbers(100000)}}) << elbow << torque
        << QJsonValue(numbers(7, 1.0));
    QTest::newRow("65 torques") << clean << notification(kMonitor, {{"torque", numbers(65)}})
                                << elbow << torque << QJsonValue(numbers(7, 1.0));
    const QString junk = "rc.motion.block_state.notify.junk";
    QTest::newRow("long list where the schema has none")
        << QByteArray() << notification(kBlock, {{"block_state", true}, {"junk", numbers(10001)}})
        << QByteArray() << junk << QJsonValue();
    QTest::newRow("lists within bounds, too many values in all")
        << QByteArray() << notification(kBlock, nested("junk", 20, 5000)) << QByteArray() << junk
        << QJsonValue();
    QJsonObject manyNames{{"block_state", true}};
    for (int i = 0; i < 200; ++i)
        manyNames.insert(QString("x%1").arg(i, 3, 10, QChar('0')), i);
    QTest::newRow("many names the schema does not know")
        << QByteArray() << notification(kBlock, manyNames) << QByteArray()
        << "rc.motion.block_state.notify.x064" << QJsonValue();
    QTest::newRow("malformed lines")
        << notification(kBlock, {{"block_state", false}})
        << QByteArray("{\"t\":\"ntf\",\"cmd\":\n[1,2]\n\xff\xfe\n")
        << notification(kBlock, {{"block_state", true}})
        << "rc.motion.block_state.notify.block_state" << QJsonValue(true);
}

void TestControllerHostile::hostileLinesLeaveSaneNodesAndAWorkingLink()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, hostile);
    QFETCH(QByteArray, after);
    QFETCH(QString, path);
    QFETCH(QJsonValue, content);
    QSignalSpy lost(m_manager, &ControllerManager::rcDisconnected);
    m_peer->sendRaw(before);
    QVERIFY(roundTrip());
    m_peer->sendRaw(hostile);
    m_peer->sendRaw(after);
    QVERIFY(roundTrip());
    QCOMPARE(nodeJson(path), content);
    QCOMPARE(lost.count(), 0);
}

void TestControllerHostile::answersAreTakenWithinBounds_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QJsonValue>("code"); // error_code as the peer writes it
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("content");

    const QString dh = "robot.body.get_DH_params";
    QTest::newRow("error code 2^31") << kHeart << QJsonValue(2147483648.0) << QJsonObject()
        << false << "Keep-alive was refused by the controller: unknown error (error 2147483648)"
        << QString() << QJsonValue();
    QTest::newRow("error code 2^32 + 1") << kHeart << QJsonValue(4294967297.0) << QJsonObject()
        << false << "Keep-alive was refused by the controller: unknown error (error 4294967297)"
        << QString() << QJsonValue();
    QTest::newRow("negative error code") << kHeart << QJsonValue(-3) << QJsonObject() << false
        << "Keep-alive was refused by the controller: unknown error (error -3)" << QString()
        << QJsonValue();
    // The sample holds 4 placeholders; seven axes have 28.
    QTest::newRow("28 DH parameters") << dh << QJsonValue(0)
        << QJsonObject{{"DH_params", numbers(28, 0.25)}} << true << QString() << "DH_params"
        << QJsonValue(numbers(28, 0.25));
    QTest::newRow("100 000 DH parameters") << dh << QJsonValue(0)
        << QJsonObject{{"DH_params", numbers(100000)}} << true << QString() << "DH_params"
        << QJsonValue(numbers(28, 0.25));
}

void TestControllerHostile::answersAreTakenWithinBounds()
{
    QFETCH(QString, cmd);
    QFETCH(QJsonValue, code);
    QFETCH(QJsonObject, data);
    QFETCH(bool, answered);
    QFETCH(QString, warning);
    QFETCH(QString, field);
    QFETCH(QJsonValue, content);
    fixture::LogCapture log;
    m_peer->setAnswer(cmd, [=](qint64 id) {
        return RawController::line({{"t", "res"}, {"id", id}, {"cmd", cmd},
                                    {"error_code", code}, {"data", data}});
    });
    const int dot = cmd.indexOf('.');
    doral::ModuleObject *result
        = m_manager->execRequest(cmd.left(dot), cmd.mid(dot + 1), QJsonObject());
    QCOMPARE(!result->isEmptyMobj(), answered);
    QCOMPARE(m_manager->cmdMobj(cmd)->getBool(), answered);
    QCOMPARE(log.titles(), warning.isEmpty() ? QStringList() : QStringList{warning});
    if (!field.isEmpty())
        QCOMPARE(m_manager->responseMobj(cmd)->cmobj(field)->exportToJson(), content);
    m_peer->setAnswer(cmd, RawController::Answer());
    QVERIFY(roundTrip());
    QVERIFY(m_manager->isConnected());
}

void TestControllerHostile::requestTimeoutIsReadForEveryRequest()
{
    // Connected while the setting said 5 s; a later, shorter value holds for the next
    // request.
    const QString name = "motion.jog.get_params";
    m_peer->setAnswer(name, [](qint64) { return QByteArray(); });
    SettingManager::set("rc_request_timeout", 100);
    QSignalSpy cmdChanged(m_manager->cmdMobj(name), &doral::ModuleObject::changed);
    QVERIFY(m_manager->request(name));
    QVERIFY(cmdChanged.wait(4000));
    QCOMPARE(cmdChanged.first().first().toBool(), false);
    SettingManager::set("rc_request_timeout", 5000);
}

QTEST_MAIN(TestControllerHostile)
#include "tst_controllerhostile.moc"
