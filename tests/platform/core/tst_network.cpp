/*
 * Tests doral's network channels end to end over loopback TCP. Each test registers the server's
 * accepted socket under a fresh name with doral::net() and picks raw or framed handling. A plain
 * client socket then writes bytes, and the test checks the handle's signals, the files left in a
 * per-test temporary working directory, and whether the channel stays registered. Framed packages
 * are built here by package(), jsonPackage() and filePackage(), so tests decide exactly where the
 * bytes are cut. init() must run before accept(), and cleanup() restores the working directory and
 * cancels that test's name.
 */
#include "../../filesizelimit.h"

#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

using doral::NetworkHandle;
using doral::NetworkObject;

namespace {

// Builds one framed package: a kind byte, then the body length as a 4-byte big-endian count, then
// the body; e.g. a 3-byte body gives 8 bytes: kind, 00 00 00 03, body.
QByteArray package(int kind, const QByteArray &body)
{
    // The five header bytes start uninitialised; each one is overwritten just below, before the
    // body is appended.
    QByteArray bytes(5, Qt::Uninitialized);
    bytes[0] = char(kind);
    qToBigEndian<quint32>(quint32(body.size()), bytes.data() + 1);
    return bytes + body;
}

QByteArray jsonPackage(const QJsonObject &object)
{
    // The body is the object's text from toJson(), and package() measures that exact text for the
    // length header.
    return package(NetworkHandle::JsonPackage, QJsonDocument(object).toJson());
}

// A file body starts with the name length as a 2-byte big-endian count, then the name, then the
// raw content; e.g. name "a.zip" with content "PK" gives a 9-byte body (2 + 5 + 2) in a 14-byte
// package.
QByteArray filePackage(const QByteArray &name, const QByteArray &content)
{
    QByteArray length(2, Qt::Uninitialized);
    qToBigEndian<quint16>(quint16(name.size()), length.data());
    return package(NetworkHandle::FilePackage, length + name + content);
}

} // namespace

// A server on 127.0.0.1 whose accepted socket becomes a channel, and a plain client
// socket that writes bytes exactly as a test wants them cut.
class TestNetwork : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rawChannelPassesBlocksBothWays();
    void packageSplitOverSegmentsArrivesWhole_data();
    void packageSplitOverSegmentsArrivesWhole();
    void packagesInOneSegmentArriveInOrder();
    void receivedFileKeepsOnlyItsBaseName_data();
    void receivedFileKeepsOnlyItsBaseName();
    void receivedFileNeverReplacesOneThatIsThere_data();
    void receivedFileNeverReplacesOneThatIsThere();
    void fileNotStoredWholeIsReported_data();
    void fileNotStoredWholeIsReported();
    void brokenHeaderIsReportedAndCloses_data();
    void brokenHeaderIsReportedAndCloses();
    void jsonThatIsNoObjectIsReported();
    void sentFileArrivesAndIsAnnounced();
    void channelsFollowTheirSocket();

private:
    NetworkObject *accept(int packageType);

    // Listens anew in every init() and is closed in cleanup(), so each test gets a fresh port.
    QTcpServer m_server;
    // Deleted in cleanup(); it is the peer of the connection that accept() registers.
    QTcpSocket *m_client = nullptr;
    // Unique per test through s_count, so a channel left registered by an earlier test cannot
    // clash with the next test's name.
    QString m_name;
    // A fresh, empty working directory per test; the tests read and list received files relative
    // to the current directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    static int s_count;
};

int TestNetwork::s_count = 0;

void TestNetwork::init()
{
    // Loopback only, on a port the system chooses.
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    m_client = new QTcpSocket(this);
    m_client->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
    // The client connects before accept() runs; the server queues the connection until accept()
    // takes it.
    QVERIFY(m_client->waitForConnected(5000));
    m_name = QStringLiteral("socket%1").arg(s_count++);
    m_oldDir = QDir::currentPath();
    m_dir.reset(new QTemporaryDir);
    // From here on, every relative path resolves inside the temporary directory, including the
    // files the tests read and list.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestNetwork::cleanup()
{
    // The old directory is restored before anything else; the temporary directory is removed only
    // when the next init() resets m_dir or the test object is destroyed.
    QDir::setCurrent(m_oldDir);
    delete m_client;
    m_client = nullptr;
    // Drops the channel that accept() registered under this test's name.
    doral::net()->cancel(m_name);
    m_server.close();
}

// Takes the queued server-side connection, registers it as a TCP channel under m_name and sets its
// package handling. It returns null if no connection comes within five seconds or the name is
// refused; callers turn a null into a failure with QVERIFY.
NetworkObject *TestNetwork::accept(int packageType)
{
    // hasPendingConnections() is checked first because the client connected in init() may already
    // be queued, and waitForNewConnection() only waits for a new one.
    if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(5000))
        return nullptr;
    QTcpSocket *socket = m_server.nextPendingConnection();
    if (!doral::net()->regist(m_name, NetworkObject::Tcp, socket))
        return nullptr;
    NetworkObject *channel = doral::net(m_name);
    // The handle is reached through the registered channel, so the package type can only be set
    // after regist() succeeds.
    channel->handle()->setPackageType(packageType);
    return channel;
}

void TestNetwork::rawChannelPassesBlocksBothWays()
{
    NetworkObject *channel = accept(NetworkHandle::Raw);
    QVERIFY(channel);
    QVERIFY(channel->handle()->isConnected());
    QSignalSpy raw(channel->handle(), &NetworkHandle::rawObtained);
    // The whole write must arrive as one rawObtained block with its \r characters intact; raw mode
    // neither splits nor strips them.
    m_client->write("ls\rhello\r");
    QTRY_COMPARE(raw.count(), 1);
    QCOMPARE(raw.at(0).at(0).toByteArray(), QByteArray("ls\rhello\r"));
    QVERIFY(channel->sendRaw("######", false));
    // QTRY_COMPARE runs the event loop while it polls, so the six bytes can travel back before
    // readAll().
    QTRY_COMPARE(m_client->bytesAvailable(), qint64(6));
    QCOMPARE(m_client->readAll(), QByteArray("######"));
}

void TestNetwork::packageSplitOverSegmentsArrivesWhole_data()
{
    QTest::addColumn<QList<int>>("cuts");
    // Each list gives the sizes of the pieces written before the rest; e.g. {1, 3} sends the kind
    // byte, then three length bytes, then the last length byte together with the whole body.
    QTest::newRow("inside the kind and length") << QList<int>{1, 3};
    QTest::newRow("after the header") << QList<int>{5};
    QTest::newRow("byte by byte header") << QList<int>{1, 1, 1, 1, 1, 4};
    // The header is 5 bytes, and the indented JSON text is longer than 16 bytes, so cuts of 7 and
    // then 9 both end inside the body.
    QTest::newRow("inside the body") << QList<int>{7, 9};
}

void TestNetwork::packageSplitOverSegmentsArrivesWhole()
{
    QFETCH(QList<int>, cuts);
    NetworkObject *channel = accept(NetworkHandle::Framed);
    QVERIFY(channel);
    QSignalSpy json(channel->handle(), &NetworkHandle::jsonObtained);
    int segments = 0;
    // Counting readyRead on the server socket confirms that each piece was taken as its own
    // segment before the next one is written.
    connect(channel->socket(), &QIODevice::readyRead, this, [&segments] { ++segments; });
    const QJsonObject object{{"upgrade", "ok"}, {"s", QJsonObject{{"file_transfer", true}}}};
    const QByteArray bytes = jsonPackage(object);
    int at = 0;
    for (int i = 0; i < cuts.size(); ++i) {
        m_client->write(bytes.mid(at, cuts.at(i)));
        m_client->flush();
        at += cuts.at(i);
        // Wait until the channel has taken this piece before sending the next.
        QTRY_COMPARE(segments, i + 1);
        // A partial package must not produce any signal.
        QCOMPARE(json.count(), 0);
    }
    // The remainder completes the package, so jsonObtained must now fire exactly once.
    m_client->write(bytes.mid(at));
    QTRY_COMPARE(json.count(), 1);
    QCOMPARE(json.at(0).at(0).toJsonObject(), object);
}

void TestNetwork::packagesInOneSegmentArriveInOrder()
{
    NetworkObject *channel = accept(NetworkHandle::Framed);
    QVERIFY(channel);
    QStringList order;
    connect(channel->handle(), &NetworkHandle::jsonObtained, this,
            [&order](const QJsonObject &o) { order << o.value("cmd").toString(); });
    connect(channel->handle(), &NetworkHandle::fileObtained, this,
            [&order](const QString &path) { order << "file " + path; });
    // Three packages go out in one write, with a file between two JSON objects, so the handle must
    // split them from a single buffer and keep their order.
    m_client->write(jsonPackage({{"cmd", "backup_origin"}}) + filePackage("export.zip", "PK")
                    + jsonPackage({{"cmd", "reboot"}}));
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, (QStringList{"backup_origin", "file export.zip", "reboot"}));
    QFile file("export.zip");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("PK"));
}

void TestNetwork::receivedFileKeepsOnlyItsBaseName_data()
{
    QTest::addColumn<QByteArray>("remote");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QByteArray("data.zkt") << "data.zkt";
    QTest::newRow("relative folder") << QByteArray("./upgrade/tamvo.zip") << "tamvo.zip";
    // Only the base name is kept, so a name that climbs out of the directory still lands inside
    // it.
    QTest::newRow("climbing out") << QByteArray("../../etc/passwd") << "passwd";
    QTest::newRow("windows path") << QByteArray("C:\\export\\out.zip") << "out.zip";
    // These rows have no usable base name. The expected result is no file, exactly one
    // packetError, and a stream that carries on to the next package.
    QTest::newRow("parent only") << QByteArray("..") << "";
    QTest::newRow("dot") << QByteArray("a/.") << "";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("trailing slash") << QByteArray("folder/") << "";
    QTest::newRow("control character") << QByteArray("a\nb") << "";
}

void TestNetwork::receivedFileKeepsOnlyItsBaseName()
{
    QFETCH(QByteArray, remote);
    QFETCH(QString, stored);
    NetworkObject *channel = accept(NetworkHandle::Framed);
    QVERIFY(channel);
    QSignalSpy files(channel->handle(), &NetworkHandle::fileObtained);
    QSignalSpy errors(channel->handle(), &NetworkHandle::packetError);
    QSignalSpy json(channel->handle(), &NetworkHandle::jsonObtained);
    // The JSON package that follows marks the point at which the file package has been fully
    // handled, whatever the outcome.
    m_client->write(filePackage(remote, "content") + jsonPackage({{"after", 1}}));
    QTRY_COMPARE(json.count(), 1);
    if (stored.isEmpty()) {
        QCOMPARE(files.count(), 0);
        QCOMPARE(errors.count(), 1);
        // A refused name must leave nothing at all on disk.
        QCOMPARE(QDir::current().entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    } else {
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.at(0).at(0).toString(), stored);
        // Only the stored name is present, so no partial or extra file was left beside it.
        QCOMPARE(QDir::current().entryList(QDir::Files), QStringList{stored});
        QFile::remove(stored);
    }
}

void TestNetwork::receivedFileNeverReplacesOneThatIsThere_data()
{
    QTest::addColumn<QByteArray>("remote");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("stored");
    // ../product.json reduces to product.json, which already exists, so the first free numbered
    // name is taken.
    QTest::newRow("program's product description") << QByteArray("../product.json")
                                                   << QStringList{"product.json"}
                                                   << "product-1.json";
    // Numbers are tried upward: -1 is taken as well, so the file becomes -2.
    QTest::newRow("library, next free number") << QByteArray("libplova.so")
        << QStringList{"libplova.so", "libplova-1.so"} << "libplova-2.so";
    // The number goes before the first dot, which keeps .tar.gz whole.
    QTest::newRow("two extensions") << QByteArray("export.tar.gz")
                                    << QStringList{"export.tar.gz"} << "export-1.tar.gz";
    QTest::newRow("no extension") << QByteArray("DoralUpdate") << QStringList{"DoralUpdate"}
                                  << "DoralUpdate-1";
    // A leading dot does not count as an extension, so the number is appended at the end.
    QTest::newRow("hidden file") << QByteArray(".config") << QStringList{".config"}
                                 << ".config-1";
}

void TestNetwork::receivedFileNeverReplacesOneThatIsThere()
{
    QFETCH(QByteArray, remote);
    QFETCH(QStringList, present);
    QFETCH(QString, stored);
    // These files already exist, and the received file must not overwrite any of them.
    for (const QString &name : present) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("station's own");
    }
    NetworkObject *channel = accept(NetworkHandle::Framed);
    QVERIFY(channel);
    QSignalSpy files(channel->handle(), &NetworkHandle::fileObtained);
    m_client->write(filePackage(remote, "from the peer"));
    QTRY_COMPARE(files.count(), 1);
    QCOMPARE(files.at(0).at(0).toString(), stored);
    // Each file that was there before still holds its own content.
    for (const QString &name : present) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("station's own"));
    }
    QFile received(stored);
    QVERIFY(received.open(QIODevice::ReadOnly));
    QCOMPARE(received.readAll(), QByteArray("from the peer"));
}

void TestNetwork::fileNotStoredWholeIsReported_data()
{
    QTest::addColumn<int>("limit"); // the largest file the disk takes, in bytes
    QTest::addColumn<int>("size");  // of the file sent
    // 13 bytes fit within the device's buffer, so the failure only shows when the remaining
    // buffered bytes are flushed.
    QTest::newRow("no byte taken") << 0 << 13;
    QTest::newRow("cut short") << 5 << 13;
    // More than the device's buffer: written as it arrives.
    QTest::newRow("large, no byte taken") << 0 << 100000;
    QTest::newRow("large, cut short") << 20000 << 100000;
}

// A file the disk does not take whole, in a write or in the flush of what the device still
// buffers, is a packet error with the system's reason, never a file obtained, and leaves no
// file behind.
void TestNetwork::fileNotStoredWholeIsReported()
{
    QFETCH(int, limit);
    QFETCH(int, size);
    NetworkObject *channel = accept(NetworkHandle::Framed);
    QVERIFY(channel);
    QSignalSpy files(channel->handle(), &NetworkHandle::fileObtained);
    QSignalSpy errors(channel->handle(), &NetworkHandle::packetError);
    QSignalSpy json(channel->handle(), &NetworkHandle::jsonObtained);
    {
        // The limit object lives only in this block, and the checks below run after it is gone.
        FileSizeLimit fileSize{rlim_t(limit)};
        m_client->write(filePackage("backup.zip", QByteArray(size, 'b'))
                        + jsonPackage({{"after", 1}}));
        // Waiting inside the block keeps the limit in force until the file package has been
        // handled.
        QTRY_COMPARE(json.count(), 1);
    }
    QCOMPARE(files.count(), 0);
    QCOMPARE(errors.count(), 1);
    // The error names the remote file and gives the system's text for EFBIG, the error a write
    // past the process's file size limit receives.
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("cannot store backup.zip: ")
                                                + QString::fromLocal8Bit(std::strerror(EFBIG)));
    // Hidden entries are included, so no partial or temporary file may remain under any name.
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestNetwork::brokenHeaderIsReportedAndCloses_data()
{
    // These bytes are written as they stand, not through package(), so that their headers can be
    // malformed.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("unknown kind") << QByteArray("\x07\x00\x00\x00\x01x", 6);
    QTest::newRow("file over the bound") << QByteArray("\x02\xff\xff\xff\xff", 5);
    QTest::newRow("json over the bound") << QByteArray("\x01\x40\x00\x00\x00", 5);
    QTest::newRow("file without name length") << QByteArray("\x02\x00\x00\x00\x01", 5);
    QTest::newRow("name longer than package")
        << QByteArray("\x02\x00\x00\x00\x04\x00\x09" "abcd", 11);
}

void TestNetwork::brokenHeaderIsReportedAndCloses()
{
    QFETCH(QByteArray, bytes);
    NetworkObject *channel = accept(NetworkHandle::Framed);
    QVERIFY(channel);
    QSignalSpy errors(channel->handle(), &NetworkHandle::packetError);
    m_client->write(bytes);
    QTRY_COMPARE(errors.count(), 1);
    // After the single report the connection is dropped, which the client sees as the unconnected
    // state.
    QTRY_COMPARE(m_client->state(), QAbstractSocket::UnconnectedState);
    // A channel of an accepted client goes with its connection.
    QTRY_VERIFY(!doral::net()->get(m_name));
}

void TestNetwork::jsonThatIsNoObjectIsReported()
{
    NetworkObject *channel = accept(NetworkHandle::Framed);
    QVERIFY(channel);
    QSignalSpy errors(channel->handle(), &NetworkHandle::packetError);
    QSignalSpy json(channel->handle(), &NetworkHandle::jsonObtained);
    // An array and text that is not JSON each count as one packetError. The third package still
    // arrives, so neither error ends the stream.
    m_client->write(package(NetworkHandle::JsonPackage, "[1,2]")
                    + package(NetworkHandle::JsonPackage, "{broken")
                    + jsonPackage({{"connect", "fail"}}));
    QTRY_COMPARE(json.count(), 1);
    QCOMPARE(errors.count(), 2);
    QCOMPARE(json.at(0).at(0).toJsonObject().value("connect").toString(), QString("fail"));
}

void TestNetwork::sentFileArrivesAndIsAnnounced()
{
    NetworkObject *server = accept(NetworkHandle::Framed);
    QVERIFY(server);
    // The client side as a channel too, registered before it connects.
    auto *socket = new QTcpSocket;
    QVERIFY(doral::net()->regist("upgrade_tcp", NetworkObject::Tcp, socket));
    NetworkObject *upgrade = doral::net("upgrade_tcp");
    QVERIFY(!upgrade->handle()->isConnected());
    QVERIFY(!upgrade->sendFilePackage("absent", "x", false));
    QSignalSpy connected(socket, &QAbstractSocket::connected);
    socket->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
    QTRY_COMPARE(connected.count(), 1);
    QVERIFY(upgrade->handle()->isConnected());
    NetworkObject *peer = nullptr;
    {
        // This is the second connection, the one from socket; it is registered as its own channel
        // so it can receive what upgrade sends.
        if (!m_server.hasPendingConnections())
            QVERIFY(m_server.waitForNewConnection(5000));
        QVERIFY(doral::net()->regist(m_name + "_peer", NetworkObject::Tcp,
                                     m_server.nextPendingConnection()));
        peer = doral::net(m_name + "_peer");
    }
    // Just over 3 MiB filled with a pattern from i * 7, so any loss, reordering or truncation
    // shows up in the comparison.
    QByteArray content(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    QFile out("package.zkt");
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    QSignalSpy sent(upgrade->handle(), &NetworkHandle::packageSent);
    QSignalSpy files(peer->handle(), &NetworkHandle::fileObtained);
    QSignalSpy json(peer->handle(), &NetworkHandle::jsonObtained);
    // Sent under a path name, while the receiver must store it as tamvo.zip only.
    QVERIFY(upgrade->sendFilePackage("package.zkt", "./upgrade/tamvo.zip", false));
    QVERIFY(upgrade->writeJsonPackage({{"cmd", "reboot"}}, true));
    // The 3 MiB transfer gets a longer timeout.
    QTRY_COMPARE_WITH_TIMEOUT(files.count(), 1, 20000);
    QTRY_COMPARE(sent.count(), 1);
    QTRY_COMPARE(json.count(), 1);
    QCOMPARE(files.at(0).at(0).toString(), QString("tamvo.zip"));
    QFile in("tamvo.zip");
    QVERIFY(in.open(QIODevice::ReadOnly));
    QVERIFY(in.readAll() == content);
    upgrade->tryDisconnectFromHost();
    QTRY_VERIFY(!upgrade->handle()->isConnected());
    // Unlike an accepted channel, a client channel stays registered after it disconnects, so it is
    // cancelled by hand.
    QCOMPARE(doral::net()->get("upgrade_tcp"), upgrade); // a client channel stays
    doral::net()->cancel("upgrade_tcp");
    // The peer's name is not m_name, so cleanup() would not cancel it.
    doral::net()->cancel(m_name + "_peer");
}

void TestNetwork::channelsFollowTheirSocket()
{
    // Looking up a name that was never registered yields a channel that has a socket but is not
    // connected, and a second lookup returns the same object.
    NetworkObject *unknown = doral::net("rc_udp_test");
    QVERIFY(unknown);
    QVERIFY(unknown->socket());
    QVERIFY(!unknown->handle()->isConnected());
    // Both kinds of send fail while the channel is unconnected.
    QVERIFY(!unknown->sendRaw("x"));
    QVERIFY(!unknown->writeJsonPackage({{"a", 1}}));
    QCOMPARE(doral::net("rc_udp_test"), unknown);
    NetworkObject *server = accept(NetworkHandle::Raw);
    QVERIFY(server);
    // A connected channel refuses a second socket under its name.
    QVERIFY(!doral::net()->regist(m_name, NetworkObject::Tcp, new QTcpSocket(this)));
    doral::net()->cancel("rc_udp_test");
    // Removal is checked with QTRY, so it may happen later in the event loop.
    QTRY_VERIFY(!doral::net()->get("rc_udp_test"));
}

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
