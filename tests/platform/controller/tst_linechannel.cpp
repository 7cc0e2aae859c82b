// The line channel under a flood from a peer on 127.0.0.1 that writes all its lines at once:
// every message arrives, in order, before closed(); and the event loop gets its turns while
// the flood is split and handed out.

#include <mestra/linechannel.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using mestra::LineChannel;

namespace {

// A line of a given number; long lines carry a filler that spans several socket reads.
QByteArray numbered(int n, int filler = 0)
{
    QByteArray line = "{\"n\":" + QByteArray::number(n);
    if (filler > 0)
        line += ",\"f\":\"" + QByteArray(filler, 'x') + '"';
    return line + "}\n";
}

} // namespace

class TestLineChannel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void floodArrivesWholeInOrderBeforeClosed_data();
    void floodArrivesWholeInOrderBeforeClosed();
    void timersRunBetweenSlicesOfOneRead();

private:
    // Connects a channel to the server's next connection; the peer's socket is returned.
    QTcpSocket *connectChannel();

    std::unique_ptr<QTcpServer> m_server;
    std::unique_ptr<LineChannel> m_channel;
};

void TestLineChannel::init()
{
    m_server = std::make_unique<QTcpServer>();
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
}

void TestLineChannel::cleanup()
{
    m_channel.reset();
    m_server.reset();
}

QTcpSocket *TestLineChannel::connectChannel()
{
    auto *socket = new QTcpSocket;
    m_channel = std::make_unique<LineChannel>(socket);
    socket->connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    if (!m_server->waitForNewConnection(10000))
        return nullptr;
    QTcpSocket *peer = m_server->nextPendingConnection();
    if (!peer || !socket->waitForConnected(10000))
        return nullptr;
    return peer;
}

void TestLineChannel::floodArrivesWholeInOrderBeforeClosed_data()
{
    QTest::addColumn<int>("count");
    // Every how manieth line carries a filler of 150 000 bytes (0: none).
    QTest::addColumn<int>("longEvery");
    // At this message a handler runs a nested event loop until 300 more came (-1: none).
    QTest::addColumn<int>("nestedAt");

    QTest::newRow("20 000 short lines") << 20000 << 0 << -1;
    QTest::newRow("lines longer than a read among them") << 3000 << 500 << -1;
    QTest::newRow("a handler waits in a nested loop mid-flood") << 20000 << 0 << 100;
}

void TestLineChannel::floodArrivesWholeInOrderBeforeClosed()
{
    QFETCH(int, count);
    QFETCH(int, longEvery);
    QFETCH(int, nestedAt);

    QTcpSocket *peer = connectChannel();
    QVERIFY(peer);
    QVector<int> seen;
    int seenAtClose = -1;
    int closedCount = 0;
    QStringList rejected;
    connect(m_channel.get(), &LineChannel::received, this, [&](const QJsonObject &message) {
        seen << message.value(QLatin1String("n")).toInt(-1);
        if (seen.last() != nestedAt)
            return;
        QEventLoop nested;
        const int until = seen.size() + 300;
        QTimer check;
        connect(&check, &QTimer::timeout, &nested, [&] {
            if (seen.size() >= until || closedCount > 0)
                nested.quit();
        });
        check.start(1);
        nested.exec();
    });
    connect(m_channel.get(), &LineChannel::rejected, this,
            [&](const QString &reason) { rejected << reason; });
    connect(m_channel.get(), &LineChannel::closed, this, [&] {
        seenAtClose = seen.size();
        ++closedCount;
    });

    QByteArray bytes;
    for (int n = 0; n < count; ++n)
        bytes += numbered(n, longEvery > 0 && n % longEvery == 7 ? 150000 : 0);
    peer->write(bytes);
    peer->disconnectFromHost();

    QTRY_COMPARE_WITH_TIMEOUT(closedCount, 1, 120000);
    QCOMPARE(rejected, QStringList());
    QCOMPARE(seenAtClose, count);
    QCOMPARE(seen.size(), count);
    for (int n = 0; n < count; ++n) {
        if (seen.at(n) != n)
            QFAIL(qPrintable(QStringLiteral("message %1 is %2").arg(n).arg(seen.at(n))));
    }
}

// Handlers that take a millisecond for each line, accepted or rejected, and a 1 ms timer: the
// timer ticks between slices, so only a slice's worth of lines is handled between two ticks,
// however many lines one read of the socket brought.
void TestLineChannel::timersRunBetweenSlicesOfOneRead()
{
    QTcpSocket *peer = connectChannel();
    QVERIFY(peer);
    constexpr int kLines = 600;
    int handled = 0;
    int sinceTick = 0;
    int mostBetweenTicks = 0;
    int ticks = 0;
    QVector<int> seen;
    const auto handle = [&] {
        ++handled;
        ++sinceTick;
        QThread::usleep(1000);
    };
    connect(m_channel.get(), &LineChannel::received, this, [&](const QJsonObject &message) {
        seen << message.value(QLatin1String("n")).toInt(-1);
        handle();
    });
    connect(m_channel.get(), &LineChannel::rejected, this, handle);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [&] {
        // Ticks before the first line and after the last say nothing of the slices.
        if (handled > 0 && handled < kLines)
            ++ticks;
        mostBetweenTicks = std::max(mostBetweenTicks, sinceTick);
        sinceTick = 0;
    });

    // Short lines, every second one not JSON: all of them fit in one read of the socket.
    QByteArray bytes;
    for (int n = 0; n < kLines / 2; ++n)
        bytes += numbered(n) + "not json\n";
    QVERIFY(bytes.size() < 16 * 1024);
    peer->write(bytes);
    peer->flush();
    timer.start(1);
    QTRY_COMPARE_WITH_TIMEOUT(handled, kLines, 120000);
    timer.stop();
    mostBetweenTicks = std::max(mostBetweenTicks, sinceTick);

    QCOMPARE(seen.size(), kLines / 2);
    for (int n = 0; n < seen.size(); ++n)
        QCOMPARE(seen.at(n), n);
    // A slice of a few milliseconds holds a few of these lines; all of them in one go would
    // leave the timer waiting for 600 ms.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY2(mostBetweenTicks <= 12, qPrintable(QString::number(mostBetweenTicks)));
}

QTEST_GUILESS_MAIN(TestLineChannel)
#include "tst_linechannel.moc"
