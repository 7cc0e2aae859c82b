// The simulator's side of the controller transport: handshake, one station at a time,
// keep-alive, and a link that survives whatever the peer sends.

#include "stationclient.h"

#include <mestra/linechannel.h>
#include "rcsim/simulator.h"

#include <QtTest>

using rcsim::Simulator;

// init() and cleanup() give each test its own simulator listening on fresh ports, so no state
// carries over between tests.
class TestRcsimTransport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listensOnEphemeralLoopbackPorts();
    void refusesAddressesOffThisHost_data();
    void refusesAddressesOffThisHost();
    void takenPortIsReported();
    void helloIsWelcomedWithIdVersionAndState();
    void secondStationIsToldOccupied();
    void stationIsFreedWhenItsLinkCloses();
    void messagesBeforeHelloAreDropped();
    void connectionWithoutHelloIsClosed();
    void pingIsAnsweredWithPong();
    void silencedKeepAliveAnswersRequestsButNoPings();
    void droppedLinkIsSeenByTheStation();
    void malformedLinesAreDroppedAndTheLinkSurvives_data();
    void malformedLinesAreDroppedAndTheLinkSurvives();
    void oversizedLineIsDroppedAndTheLinkSurvives();
    void lineAtTheLimitIsAccepted();
    void linesSplitAcrossWritesOrSharingOneWrite();

private:
    Simulator *m_sim = nullptr;
};

void TestRcsimTransport::init()
{
    m_sim = new Simulator(this);
    // On failure, the simulator's error text is shown in the test output.
    QVERIFY2(m_sim->listen(rcsim::ListenOptions::anyFreePorts()),
             qPrintable(m_sim->errorString()));
}

void TestRcsimTransport::cleanup()
{
    delete m_sim;
    m_sim = nullptr;
}

void TestRcsimTransport::listensOnEphemeralLoopbackPorts()
{
    // By default the simulator binds to loopback, and both its TCP port and its detect port are
    // chosen by the system, so neither is 0.
    QCOMPARE(m_sim->address(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(m_sim->tcpPort() != 0);
    QVERIFY(m_sim->detectPort() != 0);
}

void TestRcsimTransport::refusesAddressesOffThisHost_data()
{
    // Both the wildcard address and an address that is not loopback are refused, and the error
    // names loopback.
    QTest::addColumn<QString>("address");
    QTest::newRow("any") << "0.0.0.0";
    QTest::newRow("documentation net") << "192.0.2.1";
}

void TestRcsimTransport::refusesAddressesOffThisHost()
{
    QFETCH(QString, address);
    // A second simulator on the stack leaves m_sim listening and untouched.
    Simulator other;
    rcsim::ListenOptions options = rcsim::ListenOptions::anyFreePorts();
    options.address = QHostAddress(address);
    QVERIFY(!other.listen(options));
    QVERIFY(other.errorString().contains("loopback"));
}

void TestRcsimTransport::takenPortIsReported()
{
    Simulator other;
    rcsim::ListenOptions options = rcsim::ListenOptions::anyFreePorts();
    // The port is already held by m_sim; only a non-empty error text is required.
    options.tcpPort = m_sim->tcpPort();
    QVERIFY(!other.listen(options));
    QVERIFY(!other.errorString().isEmpty());
}

void TestRcsimTransport::helloIsWelcomedWithIdVersionAndState()
{
    // These are set before the greeting so that the welcome carries them.
    m_sim->setId("RC-42");
    m_sim->setVersion(3);
    m_sim->setState({{"power", "on"}});
    QSignalSpy connected(m_sim, &Simulator::stationConnected);
    StationClient station;
    const QJsonObject welcome = station.connectAndGreet(m_sim->tcpPort());
    QCOMPARE(welcome.value("t").toString(), QString("welcome"));
    QCOMPARE(welcome.value("id").toString(), QString("RC-42"));
    QCOMPARE(welcome.value("version").toInt(), 3);
    // The welcome state joins the power value set above with the defaults for the other three
    // fields.
    const QJsonObject state{{"operate", "manual"}, {"power", "on"}, {"robot_state", "idle"},
                            {"safety_stop", "NStop"}};
    QCOMPARE(welcome.value("state").toObject(), state);
    QCOMPARE(connected.count(), 1);
    // The signal's first argument is the station's address.
    QCOMPARE(connected.first().first().toString(), QString("127.0.0.1"));
    QVERIFY(m_sim->isStationConnected());
}

void TestRcsimTransport::secondStationIsToldOccupied()
{
    StationClient first;
    QCOMPARE(first.connectAndGreet(m_sim->tcpPort()).value("t").toString(), QString("welcome"));
    StationClient second;
    // The second station learns who holds the controller and is then disconnected, while the first
    // keeps working.
    const QJsonObject answer = second.connectAndGreet(m_sim->tcpPort());
    QCOMPARE(answer, (QJsonObject{{"t", "occupied"}, {"by", "127.0.0.1"}}));
    QVERIFY(second.waitForDisconnected());
    QVERIFY(first.roundTrip());
    QCOMPARE(first.exec("system.state.get_motor").value("error_code").toInt(), 0);
}

void TestRcsimTransport::stationIsFreedWhenItsLinkCloses()
{
    QSignalSpy disconnected(m_sim, &Simulator::stationDisconnected);
    {
        StationClient first;
        QVERIFY(!first.connectAndGreet(m_sim->tcpPort()).isEmpty());
        first.socket()->disconnectFromHost();
    }
    // The close arrives through the event loop, so the test waits for the signal.
    QTRY_COMPARE(disconnected.count(), 1);
    QVERIFY(!m_sim->isStationConnected());
    StationClient next;
    QCOMPARE(next.connectAndGreet(m_sim->tcpPort()).value("t").toString(), QString("welcome"));
}

void TestRcsimTransport::messagesBeforeHelloAreDropped()
{
    QSignalSpy rejected(m_sim, &Simulator::inputRejected);
    StationClient station;
    QVERIFY(station.connectTo(m_sim->tcpPort()));
    // A request and a ping sent before hello are each rejected, giving two rejections.
    station.request("system.state.get_motor");
    station.send({{"t", "ping"}});
    QTRY_COMPARE(rejected.count(), 2);
    station.send({{"t", "hello"}});
    QVERIFY(!station.take(StationClient::isType("welcome")).isEmpty());
    // After hello, the only pong comes from roundTrip and no response appears, so neither early
    // message was queued for later; the request log also stays empty.
    QVERIFY(station.roundTrip());
    QCOMPARE(station.count(StationClient::isType("res")), 0);
    QCOMPARE(station.count(StationClient::isType("pong")), 1);
    QVERIFY(m_sim->requestLog().isEmpty());
}

void TestRcsimTransport::connectionWithoutHelloIsClosed()
{
    // With a 50 ms hello timeout, a silent client is closed, and the freed slot then welcomes a
    // new station.
    m_sim->setHelloTimeout(50);
    StationClient silent;
    QVERIFY(silent.connectTo(m_sim->tcpPort()));
    QVERIFY(silent.waitForDisconnected());
    StationClient station;
    QCOMPARE(station.connectAndGreet(m_sim->tcpPort()).value("t").toString(), QString("welcome"));
}

void TestRcsimTransport::pingIsAnsweredWithPong()
{
    QSignalSpy pings(m_sim, &Simulator::pingReceived);
    StationClient station;
    QVERIFY(!station.connectAndGreet(m_sim->tcpPort()).isEmpty());
    QVERIFY(station.roundTrip());
    // Each round trip is one ping, so two give two signals.
    QVERIFY(station.roundTrip());
    QCOMPARE(pings.count(), 2);
    // The keep-alive is no request: nothing of it lands in the request log.
    QVERIFY(m_sim->requestLog().isEmpty());
}

void TestRcsimTransport::silencedKeepAliveAnswersRequestsButNoPings()
{
    StationClient station;
    QVERIFY(!station.connectAndGreet(m_sim->tcpPort()).isEmpty());
    // With pongs off, a ping goes unanswered while requests are still answered.
    m_sim->setPongEnabled(false);
    station.send({{"t", "ping"}});
    const qint64 id = station.request("system.controller.heart");
    const QJsonObject answer = station.takeResponse(id);
    QCOMPARE(answer.value("data").toObject(), (QJsonObject{{"name", "Mestra"}}));
    QCOMPARE(station.count(StationClient::isType("pong")), 0);
    m_sim->setPongEnabled(true);
    // A round trip needs a pong, so this passes only after pongs are turned back on.
    QVERIFY(station.roundTrip());
}

void TestRcsimTransport::droppedLinkIsSeenByTheStation()
{
    QSignalSpy disconnected(m_sim, &Simulator::stationDisconnected);
    StationClient station;
    QVERIFY(!station.connectAndGreet(m_sim->tcpPort()).isEmpty());
    m_sim->dropLink();
    // dropLink() emits stationDisconnected before returning, which is why the count is checked
    // without waiting.
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(!m_sim->isStationConnected());
    QVERIFY(station.waitForDisconnected());
}

void TestRcsimTransport::malformedLinesAreDroppedAndTheLinkSurvives_data()
{
    // Each line is rejected once; the binary row gives its length explicitly because it contains a
    // NUL byte.
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("not json") << QByteArray("not json at all");
    QTest::newRow("cut off object") << QByteArray(R"({"t":"req","id":1,)");
    QTest::newRow("array") << QByteArray("[1,2,3]");
    QTest::newRow("bare number") << QByteArray("42");
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4);
    QTest::newRow("request id is text") << QByteArray(R"({"t":"req","id":"1","cmd":"a.b.c"})");
    QTest::newRow("request id is fractional")
        << QByteArray(R"({"t":"req","id":1.5,"cmd":"a.b.c"})");
    QTest::newRow("request without command") << QByteArray(R"({"t":"req","id":1})");
    QTest::newRow("command not a text") << QByteArray(R"({"t":"req","id":1,"cmd":7})");
    QTest::newRow("unknown type") << QByteArray(R"({"t":"shout"})");
    QTest::newRow("no type") << QByteArray(R"({"cmd":"system.state.get_motor"})");
}

void TestRcsimTransport::malformedLinesAreDroppedAndTheLinkSurvives()
{
    QFETCH(QByteArray, line);
    QSignalSpy rejected(m_sim, &Simulator::inputRejected);
    StationClient station;
    QVERIFY(!station.connectAndGreet(m_sim->tcpPort()).isEmpty());
    station.sendRaw(line + '\n');
    // The line ends with a newline, so it is handled as one whole line and gives exactly one
    // rejection.
    QTRY_COMPARE(rejected.count(), 1);
    QVERIFY(station.roundTrip());
    QCOMPARE(station.exec("system.state.get_motor").value("error_code").toInt(), 0);
    // One response in total shows that the bad line got no answer and the following request got
    // one.
    QCOMPARE(station.count(StationClient::isType("res")), 1);
    QVERIFY(m_sim->isStationConnected());
}

void TestRcsimTransport::oversizedLineIsDroppedAndTheLinkSurvives()
{
    QSignalSpy rejected(m_sim, &Simulator::inputRejected);
    StationClient station;
    QVERIFY(!station.connectAndGreet(m_sim->tcpPort()).isEmpty());
    // A valid request hidden behind more than the limit is still too long.
    QByteArray line = R"({"t":"req","id":9,"cmd":"system.state.get_motor","pad":")";
    // The padding alone is as long as the limit, so the whole line is longer than it allowed.
    line += QByteArray(mestra::LineChannel::kDefaultMaxLineLength, 'x');
    line += "\"}\n";
    station.sendRaw(line);
    QVERIFY(station.roundTrip());
    QCOMPARE(rejected.count(), 1);
    // The rejection's text says the line was longer than allowed.
    QVERIFY(rejected.first().first().toString().contains("longer"));
    QCOMPARE(station.count(StationClient::isType("res")), 0);
    QVERIFY(m_sim->requestLog().isEmpty());
    QCOMPARE(station.exec("system.state.get_motor").value("error_code").toInt(), 0);
}

void TestRcsimTransport::lineAtTheLimitIsAccepted()
{
    QSignalSpy rejected(m_sim, &Simulator::inputRejected);
    StationClient station;
    QVERIFY(!station.connectAndGreet(m_sim->tcpPort()).isEmpty());
    const QByteArray head = R"({"t":"ping","pad":")";
    const QByteArray tail = "\"}";
    // The padding makes head plus padding plus tail exactly the limit; the newline is not counted.
    const int padding = mestra::LineChannel::kDefaultMaxLineLength - head.size() - tail.size();
    station.sendRaw(head + QByteArray(padding, 'x') + tail + '\n');
    // An explicit wait is passed for this large line.
    QVERIFY(!station.take(StationClient::isType("pong"), 20000).isEmpty());
    QCOMPARE(rejected.count(), 0);
}

void TestRcsimTransport::linesSplitAcrossWritesOrSharingOneWrite()
{
    StationClient station;
    QVERIFY(!station.connectAndGreet(m_sim->tcpPort()).isEmpty());
    const QByteArray first = R"({"t":"req","id":1,"cmd":"system.state.get_motor"})";
    // Ten bytes go first and the rest of that line follows in a later write, together with two
    // more lines; the three lines end in CRLF, LF with a blank line, and LF.
    station.sendRaw(first.left(10));
    QTest::qWait(20); // let the first piece arrive on its own
    station.sendRaw(first.mid(10) + "\r\n"
                    + R"({"t":"req","id":2,"cmd":"system.state.get_operate"})" + "\n\n"
                    + R"({"t":"req","id":3,"cmd":"system.state.get_robot_state"})" + "\n");
    // All three are answered by id with the simulator's defaults, so CRLF, blank lines and split
    // writes are all handled.
    QCOMPARE(station.takeResponse(1).value("data").toObject(), (QJsonObject{{"power", "off"}}));
    QCOMPARE(station.takeResponse(2).value("data").toObject(),
             (QJsonObject{{"operate", "manual"}}));
    QCOMPARE(station.takeResponse(3).value("data").toObject(),
             (QJsonObject{{"robot_state", "idle"}}));
}

QTEST_GUILESS_MAIN(TestRcsimTransport)
#include "tst_rcsimtransport.moc"
