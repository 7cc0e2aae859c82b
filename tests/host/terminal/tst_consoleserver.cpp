/*
 * Tests the console server, through which TCP clients drive the Terminal. initTestCase first shows
 * that a taken port makes start fail, with one message in the log and on the console. It then
 * starts the server on a free port over a product with root credentials. Each test connects Client
 * objects and sends raw blocks of "\r"-ended lines. It waits until the reply ends in the "######"
 * marker that closes a batch. Replies go only to the sending client and never into the terminal
 * window or its history. init and cleanup bring the one shared server and terminal back to a known
 * state between tests.
 */
#include "terminalfixture.h"

#include <terminal/server.h>
#include <terminal/terminal.h>

#include <core/basecommand.h>
#include <core/commandmanager.h>
#include <core/doral.h>
#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>

#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Six hashes end every batch's reply, even a batch with no output. Waiting for them is how each
// test knows that a batch is done.
const QByteArray Marker("######");

// A console client as a service tool would be: it writes blocks and collects what comes
// back.
class Client : public QObject
{
public:
    Client()
    {
        // Collects everything the server sends, across any number of readyRead signals.
        connect(&socket, &QIODevice::readyRead, this, [this] { received += socket.readAll(); });
    }

    bool connectToServer()
    {
        // The port comes from the running server, which initTestCase started on a port the system
        // picked.
        socket.connectToHost(QHostAddress::LocalHost, Server::instance().serverPort());
        return socket.waitForConnected(10000);
    }

    // The channel the server made for this client, once it has accepted it.
    QString channelName() const
    {
        // Finds the server-side channel by matching the peer port of a channel's socket with this
        // client's local port. Names not starting with "socket", and channels without a socket,
        // are skipped.
        const QStringList names = doral::net()->names();
        for (const QString &name : names) {
            doral::NetworkObject *channel = doral::net()->get(name);
            if (name.startsWith(QLatin1String("socket")) && channel->socket()
                && channel->socket()->peerPort() == socket.localPort())
                return name;
        }
        return QString();
    }

    void send(const QByteArray &bytes)
    {
        // flush hands the bytes to the socket at once, without waiting for the event loop.
        socket.write(bytes);
        socket.flush();
    }

    QTcpSocket socket;
    QByteArray received;
};

// Says nothing, an empty line and one word: only the word may reach a client.
class QuietCommand : public doral::BaseCommand
{
public:
    QuietCommand() : BaseCommand(QStringLiteral("quiet")) {}
    // Emits an empty output line, "word" and an empty error, in that order.
    void exec(doral::ModuleObject *, const QString &) override
    {
        emit output(QString());
        emit output(QStringLiteral("word"));
        emit error(QString());
    }
};

// The path is relative to the working folder. A missing or unreadable log reads as empty.
QString hostLog()
{
    QFile file(QStringLiteral("log/global.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Lets QHostAddress be used as a QTest data column.
Q_DECLARE_METATYPE(QHostAddress)

// The console server on 127.0.0.1: batches, their markers, clients and the loopback
// default.
class TestConsoleServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clientsAreNamedFromZeroInTheirOrder();
    void listensOnLoopbackByDefault();
    void notReachableOnOtherLocalAddresses_data();
    void notReachableOnOtherLocalAddresses();
    void listenAddressIsLoopbackUnlessNamed_data();
    void listenAddressIsLoopbackUnlessNamed();
    void listenPortFallsBackToTheDefault_data();
    void listenPortFallsBackToTheDefault();
    void blockIsOneBatch_data();
    void blockIsOneBatch();
    void commandSplitAcrossSegmentsRunsOnceWhole();
    void lineTooLongIsDroppedUpToItsEnd();
    void loginDelayDoublesUpToItsBound_data();
    void loginDelayDoublesUpToItsBound();
    void failedLoginHoldsTheClientsNextLines();
    void loginsFromAFileWaitTheirTurnToo();
    void emptyOutputLinesAreNotSent();
    void twoClientsGetOnlyTheirOwnOutput();
    void helloFromAClientClearsTheWindowAndSendsTheBanner();
    void linesHeldByAWaitAnswerInTheWindow();
    void suDialogForAClientHoldsOtherBlocksBack();
    void suFromAClientWhileTheWindowIsHidden();
    void blockFromAnUnknownSenderRunsNothing();

private:
    std::unique_ptr<Client> connectedClient();
};

void TestConsoleServer::initTestCase()
{
    // Removes any old log, so the failure line found below comes from this run.
    QFile::remove(QStringLiteral("log/global.log"));
    // Holds a loopback port so that the server's start on that port fails.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    fixture::writeProduct(QJsonObject{{"server", int(taken.serverPort())}});
    // A port in use is said on the console as well as in the log, naming the port.
    static QStringList console;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { console << text; });
    // start reads the product written just above; the port is taken, so start must fail.
    QVERIFY(!Server::instance().start());
    qInstallMessageHandler(previous);
    QVERIFY(!Server::instance().isListening());
    const QString line = QStringLiteral("] server starts failed at: %1").arg(taken.serverPort());
    QVERIFY(hostLog().contains(line));
    // Exactly one message reached the handler while it was installed.
    QCOMPARE(console.size(), 1);
    QVERIFY2(console.first().contains(line), qPrintable(console.first()));

    // Port 0: any free port, so that parallel tests do not collide.
    fixture::writeRootProduct(QJsonObject{{"server", 0}});
    // The product now has a "root" entry, so su with admin and secret can succeed in the later
    // tests.
    QVERIFY(Server::instance().start());
    QVERIFY(Server::instance().serverPort() != 0);
    Terminal::instance();
}

void TestConsoleServer::init()
{
    // Rebuilds "t", moves the terminal to the root and leaves only the mark line, so outputLines()
    // starts empty.
    fixture::resetTree();
    fixture::goTo(QString());
    fixture::startOutput();
}

void TestConsoleServer::cleanup()
{
    Terminal *terminal = Terminal::instance();
    // Waits for any "wait" a test started to finish. A current client left over would carry into
    // the next test.
    QTRY_VERIFY(!terminal->isWaiting());
    QCOMPARE(terminal->currentClient(), QString());
    if (terminal->isRootMode())
        terminal->execute(QStringLiteral("su"));
    terminal->hide();
}

std::unique_ptr<Client> TestConsoleServer::connectedClient()
{
    // Waits until the server has made the client's channel; a client that never gets one
    // shows as an empty channel name or a missing answer in the test.
    auto client = std::make_unique<Client>();
    // If the connection fails, the client is still returned; its empty channel name then fails the
    // test.
    if (!client->connectToServer())
        return client;
    QElapsedTimer timer;
    timer.start();
    // processEvents lets the server accept the connection on this thread. The loop gives up after
    // 10 s.
    while (client->channelName().isEmpty() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return client;
}

void TestConsoleServer::clientsAreNamedFromZeroInTheirOrder()
{
    const std::unique_ptr<Client> first = connectedClient();
    const std::unique_ptr<Client> second = connectedClient();
    // Channels are named socket0, socket1 and so on, in the order they are accepted. The expected
    // names hold only if no client connected earlier in the run.
    QCOMPARE(first->channelName(), QStringLiteral("socket0"));
    QCOMPARE(second->channelName(), QStringLiteral("socket1"));
    // Console channels carry raw bytes, not framed packages.
    QCOMPARE(doral::net()->get(QStringLiteral("socket0"))->handle()->packageType(),
             int(doral::NetworkHandle::Raw));
}

void TestConsoleServer::listensOnLoopbackByDefault()
{
    QCOMPARE(Server::instance().serverAddress(), QHostAddress(QHostAddress::LocalHost));
}

void TestConsoleServer::notReachableOnOtherLocalAddresses_data()
{
    QTest::addColumn<QHostAddress>("address");

    // On Linux every 127.x.y.z reaches this machine: only a wildcard listener answers there.
    QTest::newRow("127.0.0.2") << QHostAddress(QStringLiteral("127.0.0.2"));
    // Adds every non-loopback address of this machine; none of them may reach the loopback
    // listener.
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (!address.isLoopback())
            QTest::newRow(qPrintable(address.toString())) << address;
    }
}

void TestConsoleServer::notReachableOnOtherLocalAddresses()
{
    QFETCH(QHostAddress, address);

    QTcpSocket socket;
    socket.connectToHost(address, Server::instance().serverPort());
    // A refusal and a timeout both count, as long as the socket records some error.
    QVERIFY(!socket.waitForConnected(5000));
    QVERIFY(socket.error() != QAbstractSocket::UnknownSocketError);
}

void TestConsoleServer::listenAddressIsLoopbackUnlessNamed_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QHostAddress>("address");

    const QHostAddress loopback(QHostAddress::LocalHost);
    // listenAddress falls back to loopback for an absent value, an empty text, a host name or a
    // number. The " ANY " row shows that "any" is trimmed and matched in any case.
    QTest::newRow("absent") << QJsonValue() << loopback;
    QTest::newRow("empty") << QJsonValue(QString()) << loopback;
    QTest::newRow("not an address") << QJsonValue(QStringLiteral("console.local")) << loopback;
    QTest::newRow("a number") << QJsonValue(5) << loopback;
    QTest::newRow("any") << QJsonValue(QStringLiteral("any")) << QHostAddress(QHostAddress::Any);
    QTest::newRow("ANY") << QJsonValue(QStringLiteral(" ANY ")) << QHostAddress(QHostAddress::Any);
    QTest::newRow("an interface address") << QJsonValue(QStringLiteral("192.168.10.20"))
                                          << QHostAddress(QStringLiteral("192.168.10.20"));
    QTest::newRow("IPv6 loopback") << QJsonValue(QStringLiteral("::1"))
                                   << QHostAddress(QHostAddress::LocalHostIPv6);
}

void TestConsoleServer::listenAddressIsLoopbackUnlessNamed()
{
    QFETCH(QJsonValue, value);
    QFETCH(QHostAddress, address);
    QCOMPARE(Server::listenAddress(value), address);
}

void TestConsoleServer::listenPortFallsBackToTheDefault_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("port");

    // Only a whole JSON number is used as the port. A fraction, the text "6000" or a bool gives
    // the default 5059.
    QTest::newRow("absent") << QJsonValue() << 5059;
    QTest::newRow("whole number") << QJsonValue(6000) << 6000;
    QTest::newRow("fraction") << QJsonValue(6000.5) << 5059;
    QTest::newRow("text") << QJsonValue(QStringLiteral("6000")) << 5059;
    QTest::newRow("bool") << QJsonValue(true) << 5059;
}

void TestConsoleServer::listenPortFallsBackToTheDefault()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, port);
    QCOMPARE(Server::listenPort(value), port);
}

void TestConsoleServer::blockIsOneBatch_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("answer");

    // The whole block is sent in one write. An "m" line answers with an empty line and the new
    // prompt "t.value>", and every output line ends in "\r".
    QTest::newRow("two lines each ended by \\r")
        << QByteArray("m t.value\rget\r")
        << QByteArray("\nt.value>\rtype: [double], value: [5]\r######");
    // The trailing "get" has no "\r", so it stays buffered and only the m line runs; the marker
    // still closes the batch.
    QTest::newRow("last line without \\r waits for the rest")
        << QByteArray("m t.text\rget") << QByteArray("\nt.text>\r######");
    QTest::newRow("no output") << QByteArray("cp t.none\r") << Marker;
    QTest::newRow("only line ends") << QByteArray("\r\r") << Marker;
    // Only "\r" ends a line. The line feed stays in the line, and get still runs at the root node,
    // which has no value.
    QTest::newRow("line feeds stay in the line") << QByteArray("get\n\r")
                                                 << QByteArray("type: [], value: []\r######");
    QTest::newRow("unknown command") << QByteArray("nope\r")
                                     << QByteArray("unknown command: nope\r######");
    QTest::newRow("multi-line output")
        << QByteArray("m t.alpha.beta\rexport JSON\r")
        << QByteArray("\nt.alpha.beta>\r{\n    \"leaf\": 1\n}\n\r######");
    QTest::newRow("UTF-8 both ways") << QByteArray("m t\rinsert gr\xc3\xbcn\r")
                                     << QByteArray("\nt>\rgr\xc3\xbcn inserted\r######");
    // With a leading space nothing runs, and only the marker comes back.
    QTest::newRow("leading space runs nothing") << QByteArray(" get\r") << Marker;
}

void TestConsoleServer::blockIsOneBatch()
{
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, answer);

    const std::unique_ptr<Client> client = connectedClient();
    // A snapshot of the history, to show that lines from a client are not recorded.
    const QStringList history = Terminal::instance()->history();
    client->send(block);
    QTRY_VERIFY(client->received.endsWith(Marker));
    QCOMPARE(client->received, answer);
    // Neither echoed into the window nor recorded.
    QCOMPARE(fixture::outputLines(), QStringList());
    QCOMPARE(Terminal::instance()->history(), history);
}

void TestConsoleServer::commandSplitAcrossSegmentsRunsOnceWhole()
{
    const std::unique_ptr<Client> client = connectedClient();
    // LowDelayOption turns off Nagle's algorithm so that each one-byte write can leave as its own
    // segment.
    client->socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // One byte per segment, the last character cut between two of them too.
    const QByteArray block("m t\rinsert gr\xc3\xbcn\r");
    for (char byte : block) {
        client->send(QByteArray(1, byte));
        // Two rounds of events give the write and the server's read a chance to happen before the
        // next byte.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The two lines complete in separate reads, so each forms its own batch with its own marker.
    // The "ü", cut between two segments, still arrives whole.
    QTRY_COMPARE(client->received.count(Marker), 2);
    QCOMPARE(client->received, QByteArray("\nt>\r######gr\xc3\xbcn inserted\r######"));
}

void TestConsoleServer::lineTooLongIsDroppedUpToItsEnd()
{
    const std::unique_ptr<Client> client = connectedClient();
    client->send("m t\r");
    QTRY_VERIFY(client->received.endsWith(Marker));
    client->received.clear();
    // The x bytes exceed MaxLineBytes before the line ends. The server drops everything up to the
    // next "\r", including "yyy", then runs the get that follows.
    client->send("set " + QByteArray(Server::MaxLineBytes, 'x'));
    client->send("yyy\rget\r");
    QTRY_VERIFY(client->received.endsWith(Marker));
    // The set never ran, so the node still shows an empty type and value.
    QCOMPARE(client->received,
             QByteArray("console line longer than ")
                 + QByteArray::number(Server::MaxLineBytes)
                 + " bytes dropped\rtype: [], value: []\r######");
}

void TestConsoleServer::loginDelayDoublesUpToItsBound_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("delay");
    // The delay is 1000·2^(failures−1) ms. Five failures give 16000; six would give 32000, which
    // is cut to the 30000 bound.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("first") << 1 << 1000;
    QTest::newRow("second") << 2 << 2000;
    QTest::newRow("fifth") << 5 << 16000;
    QTest::newRow("sixth, bounded") << 6 << 30000;
    QTest::newRow("thousandth") << 1000 << 30000;
}

void TestConsoleServer::loginDelayDoublesUpToItsBound()
{
    QFETCH(int, failures);
    QFETCH(int, delay);
    QCOMPARE(Terminal::loginDelayMs(failures), delay);
}

void TestConsoleServer::failedLoginHoldsTheClientsNextLines()
{
    const std::unique_ptr<Client> client = connectedClient();
    const std::unique_ptr<Client> other = connectedClient();
    // The wrong password fails, and the rest of this batch is held for the 1 s delay instead of
    // running.
    client->send("su -user=admin -passwd=guess\rsu -user=admin -passwd=secret\rget\r");
    QTRY_COMPARE(client->received, QByteArray("incorrect password attempts\r"));
    // The held rest counts as one pending batch.
    QCOMPARE(Server::instance().pendingBatches(), 1);
    QVERIFY(!Terminal::instance()->isRootMode());
    // Another connection is not held.
    other->send("m t.value\rget\r");
    QTRY_VERIFY(other->received.endsWith(Marker));
    // The other client's batch ran at once, and the held batch is still the only one pending.
    QCOMPARE(Server::instance().pendingBatches(), 1);
    // Once the delay is over, the rest runs.
    QTRY_VERIFY_WITH_TIMEOUT(client->received.endsWith(Marker), 10000);
    // The other client moved the terminal meanwhile.
    QCOMPARE(client->received, QByteArray("incorrect password attempts\rlogin to root user\r"
                                          "type: [double], value: [5]\r######"));
    QVERIFY(Terminal::instance()->isRootMode());
}

void TestConsoleServer::loginsFromAFileWaitTheirTurnToo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guess.sh"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // In a script run by sh, the second su is refused with the remaining delay instead of waiting.
    // The correct password therefore never runs, and root mode stays off.
    file.write("su -user=admin -passwd=a\nsu -user=admin -passwd=secret\n");
    file.close();
    const std::unique_ptr<Client> client = connectedClient();
    client->send("sh " + path.toUtf8() + "\r");
    QTRY_VERIFY(client->received.endsWith(Marker));
    QCOMPARE(client->received, QByteArray("incorrect password attempts\r"
                                          "su refused: next try in 1 s\r######"));
    QVERIFY(!Terminal::instance()->isRootMode());
}

void TestConsoleServer::emptyOutputLinesAreNotSent()
{
    QuietCommand quiet;
    // The command is registered only for this test and cancelled at its end.
    doral::command()->regist(&quiet);
    const std::unique_ptr<Client> client = connectedClient();
    client->send("quiet\rquiet\r");
    QTRY_VERIFY(client->received.endsWith(Marker));
    QCOMPARE(client->received, QByteArray("word\rword\r######"));
    // The command's output does not reach the window either.
    QCOMPARE(fixture::outputLines(), QStringList());
    doral::command()->cancel(QStringLiteral("quiet"));
}

void TestConsoleServer::twoClientsGetOnlyTheirOwnOutput()
{
    const std::unique_ptr<Client> first = connectedClient();
    const std::unique_ptr<Client> second = connectedClient();
    first->send("m t.value\rget\r");
    second->send("m t.text\rget\r");
    QTRY_VERIFY(first->received.endsWith(Marker));
    QTRY_VERIFY(second->received.endsWith(Marker));
    QCOMPARE(first->received, QByteArray("\nt.value>\rtype: [double], value: [5]\r######"));
    // Each reply holds only its own sender's lines, even though both batches ran on the same
    // terminal.
    QCOMPARE(second->received, QByteArray("\nt.text>\rtype: [QString], value: [hi]\r######"));
}

void TestConsoleServer::helloFromAClientClearsTheWindowAndSendsTheBanner()
{
    fixture::outputArea()->setPlainText(QStringLiteral("earlier lines"));
    const std::unique_ptr<Client> client = connectedClient();
    client->send("hello\r");
    QTRY_VERIFY(client->received.endsWith(Marker));
    // hello clears the window, and the reply holds only the banner line.
    QCOMPARE(client->received, QByteArray("Doral Terminal [Version 4.7.20.37]\r######"));
    QCOMPARE(fixture::outputArea()->toPlainText(), QString());
}

void TestConsoleServer::linesHeldByAWaitAnswerInTheWindow()
{
    const std::unique_ptr<Client> client = connectedClient();
    // wait 30 holds the rest of the batch. The client gets only the marker, and the held lines run
    // later with their output in the window.
    client->send("wait 30\rm t.value\rget\r");
    QTRY_VERIFY(client->received.endsWith(Marker));
    QCOMPARE(client->received, Marker);
    QTRY_VERIFY(!Terminal::instance()->isWaiting());
    // The empty first line is the one the m command writes before its prompt.
    QCOMPARE(fixture::outputLines(),
             (QStringList{"", "t.value>", "type: [double], value: [5]"}));
    QCOMPARE(client->received, Marker);
}

void TestConsoleServer::suDialogForAClientHoldsOtherBlocksBack()
{
    const std::unique_ptr<Client> asking = connectedClient();
    const std::unique_ptr<Client> other = connectedClient();
    Terminal *terminal = Terminal::instance();
    // A shown window makes su open the login prompt. Hidden, a bare su answers "empty user or
    // password" (see suFromAClientWhileTheWindowIsHidden).
    terminal->show();

    QString clientDuringDialog;
    int pendingDuringDialog = 0;
    QByteArray otherDuringDialog;
    // Stands in for the modal dialog: it runs an event loop while it is open, in which
    // the other client's block arrives.
    terminal->setLoginPrompt([&](QString *user, QString *password) {
        clientDuringDialog = terminal->currentClient();
        other->send("m t.value\rget\r");
        QElapsedTimer timer;
        timer.start();
        // Waits until the server queues the other client's block instead of running it while the
        // dialog is open.
        while (Server::instance().pendingBatches() == 0 && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        pendingDuringDialog = Server::instance().pendingBatches();
        // One more round of events gives a held block the chance to run; its reply must still be
        // empty.
        QCoreApplication::processEvents();
        otherDuringDialog = other->received;
        *user = QStringLiteral("admin");
        *password = QStringLiteral("secret");
        return true;
    });

    asking->send("su\r");
    QTRY_VERIFY(asking->received.endsWith(Marker));
    QTRY_VERIFY(other->received.endsWith(Marker));
    // Puts back the default prompt so later tests do not use this lambda.
    terminal->setLoginPrompt(Terminal::LoginPrompt());

    QCOMPARE(clientDuringDialog, asking->channelName());
    QCOMPARE(pendingDuringDialog, 1);
    QCOMPARE(otherDuringDialog, QByteArray());
    QCOMPARE(asking->received, QByteArray("login to root user\r######"));
    QCOMPARE(other->received, QByteArray("\nt.value>\rtype: [double], value: [5]\r######"));
    QVERIFY(terminal->isRootMode());
    // When the dialog closed, the queued block ran and nothing stays pending.
    QCOMPARE(Server::instance().pendingBatches(), 0);
}

void TestConsoleServer::suFromAClientWhileTheWindowIsHidden()
{
    const std::unique_ptr<Client> client = connectedClient();
    client->send("su\rsu -user=admin -passwd=secret\rsu -user=admin -passwd=x\r");
    QTRY_VERIFY(client->received.endsWith(Marker));
    // A bare su with the window hidden fails at once. The correct login then succeeds, and a later
    // wrong password does not leave root mode.
    QCOMPARE(client->received, QByteArray("empty user or password\rlogin to root user\r"
                                          "incorrect password attempts\r######"));
    QVERIFY(Terminal::instance()->isRootMode());
}

void TestConsoleServer::blockFromAnUnknownSenderRunsNothing()
{
    fixture::outputArea()->setPlainText(QStringLiteral("kept"));
    // This handle belongs to no socket channel, so the server can find no client for its data.
    doral::NetworkHandle stray;
    connect(&stray, &doral::NetworkHandle::rawObtained, &Server::instance(),
            &Server::handleCommand);
    emit stray.rawObtained("hello\r");
    QCOMPARE(fixture::outputArea()->toPlainText(), QStringLiteral("kept"));
    // The server logs the sender and runs nothing, so "hello" does not clear the window.
    QVERIFY(hostLog().contains(QStringLiteral("] no socket for: doral::NetworkHandle(0x")));
}

QTEST_MAIN(TestConsoleServer)
#include "tst_consoleserver.moc"
