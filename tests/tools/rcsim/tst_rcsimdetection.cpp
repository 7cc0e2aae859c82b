// Discovery over UDP on loopback: what a detection answer reports, and that it tells a
// second station who holds the controller.

#include "stationclient.h"

#include "rcsim/simulator.h"

#include <QJsonArray>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

using rcsim::Simulator;

// Each test function gets a new simulator listening on free ports and a UDP socket bound to a free
// loopback port, made in init and freed in cleanup.
class TestRcsimDetection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void detectionReportsTheController();
    void detectionReportsTheStationHoldingTheLink();
    void configuredOccupantIsReported();
    void strayDatagramsAreDroppedAndDetectionGoesOn_data();
    void strayDatagramsAreDroppedAndDetectionGoesOn();

private:
    // Sends the datagram to the simulator's detect port and waits up to 5 seconds for a reply; on
    // timeout it returns an empty object, so the callers' comparisons fail instead of hanging.
    QJsonObject detect(const QByteArray &datagram = R"({"t":"detect"})");

    Simulator *m_sim = nullptr;
    QUdpSocket *m_udp = nullptr;
};

void TestRcsimDetection::init()
{
    m_sim = new Simulator(this);
    QVERIFY2(m_sim->listen(rcsim::ListenOptions::anyFreePorts()),
             qPrintable(m_sim->errorString()));
    m_udp = new QUdpSocket(this);
    QVERIFY(m_udp->bind(QHostAddress::LocalHost, 0));
}

void TestRcsimDetection::cleanup()
{
    // Both are parented to the test object but are deleted here, so every test function starts on
    // fresh ports with no answers left over.
    delete m_udp;
    delete m_sim;
}

QJsonObject TestRcsimDetection::detect(const QByteArray &datagram)
{
    m_udp->writeDatagram(datagram, QHostAddress::LocalHost, m_sim->detectPort());
    if (!QTest::qWaitFor([this] { return m_udp->hasPendingDatagrams(); }, 5000))
        return {};
    // Only the first pending datagram is read; a reply that is not a JSON object parses to an
    // empty object.
    return QJsonDocument::fromJson(m_udp->receiveDatagram().data()).object();
}

void TestRcsimDetection::detectionReportsTheController()
{
    rcsim::DetectInfo info;
    info.robotType = "Plova7Zent";
    info.alias = "cell 4";
    info.version = "2.1.0";
    info.serial = "SN-77";
    m_sim->setDetectInfo(info);
    const QJsonObject answer = detect();
    QCOMPARE(answer.value("t").toString(), QString("rc"));
    const QJsonObject data = answer.value("data").toObject();
    QCOMPARE(data.value("robot_type").toString(), QString("Plova7Zent"));
    QCOMPARE(data.value("alias").toString(), QString("cell 4"));
    QCOMPARE(data.value("version").toString(), QString("2.1.0"));
    QCOMPARE(data.value("disk_serial_number").toString(), QString("SN-77"));
    QCOMPARE(data.value("addr_list").toArray(), QJsonArray{"127.0.0.1"});
    // With no station connected and no occupant configured, occupied_addr is empty.
    QCOMPARE(data.value("occupied_addr").toString(), QString());
    // The TCP port is reported as a string, not a number.
    QCOMPARE(data.value("tcp_port").toString(), QString::number(m_sim->tcpPort()));
    QCOMPARE(data.value("mac_addr").toString(), QString("xx-xx-xx-xx-xx"));
}

void TestRcsimDetection::detectionReportsTheStationHoldingTheLink()
{
    StationClient station;
    QVERIFY(!station.connectAndGreet(m_sim->tcpPort()).isEmpty());
    QCOMPARE(detect().value("data").toObject().value("occupied_addr").toString(),
             QString("127.0.0.1"));
    station.socket()->abort();
    // Waits until the simulator has seen the abort; a detect sent sooner could still report the
    // old occupant.
    QTRY_VERIFY(!m_sim->isStationConnected());
    QCOMPARE(detect().value("data").toObject().value("occupied_addr").toString(), QString());
}

void TestRcsimDetection::configuredOccupantIsReported()
{
    rcsim::DetectInfo info;
    // The configured occupant is reported even though no station holds the link.
    info.occupiedAddr = "127.0.0.9";
    info.addrList = QStringList{"127.0.0.1", "127.0.0.2"};
    m_sim->setDetectInfo(info);
    const QJsonObject data = detect().value("data").toObject();
    QCOMPARE(data.value("occupied_addr").toString(), QString("127.0.0.9"));
    QCOMPARE(data.value("addr_list").toArray(), (QJsonArray{"127.0.0.1", "127.0.0.2"}));
}

void TestRcsimDetection::strayDatagramsAreDroppedAndDetectionGoesOn_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("not json") << QByteArray("who is there?");
    // Well-formed JSON whose "t" is not "detect".
    QTest::newRow("other type") << QByteArray(R"({"t":"rc","data":{}})");
    QTest::newRow("array") << QByteArray(R"(["detect"])");
    QTest::newRow("empty") << QByteArray();
}

void TestRcsimDetection::strayDatagramsAreDroppedAndDetectionGoesOn()
{
    QFETCH(QByteArray, datagram);
    QSignalSpy rejected(m_sim, &Simulator::inputRejected);
    m_udp->writeDatagram(datagram, QHostAddress::LocalHost, m_sim->detectPort());
    // Exactly one rejection per stray datagram.
    QTRY_COMPARE(rejected.count(), 1);
    // The stray datagram got no reply, so the next reply read really answers the detect below.
    QVERIFY(!m_udp->hasPendingDatagrams());
    // The simulator still answers a proper request after a rejected one.
    QCOMPARE(detect().value("t").toString(), QString("rc"));
}

QTEST_GUILESS_MAIN(TestRcsimDetection)
#include "tst_rcsimdetection.moc"
