/*
 * Points both bus addresses at a socket that does not exist, and checks that keepAwake returns
 * false on the first call and on a repeated one without logging anything. The message handler is
 * installed only around the two calls, so only their output is checked.
 */
#include "os/keepawake.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}

} // namespace

// Tests and plain X servers have no desktop bus: the station must start all the same.
class TestKeepAwakeWithoutBus : public QObject
{
    Q_OBJECT

private slots:
    void isASilentNoOp();
};

void TestKeepAwakeWithoutBus::isASilentNoOp()
{
    QTemporaryDir dir;
    // The socket path lies inside a fresh temporary folder, so no bus can be listening there.
    const QByteArray nowhere =
        "unix:path=" + QFile::encodeName(dir.filePath(QStringLiteral("no-bus")));
    qputenv("DBUS_SESSION_BUS_ADDRESS", nowhere);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere);

    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    const bool held = platform::keepAwake();
    const bool again = platform::keepAwake();
    qInstallMessageHandler(previous);

    QVERIFY(!held);
    QVERIFY(!again);
    QCOMPARE(g_messages, QStringList());
}

QTEST_GUILESS_MAIN(TestKeepAwakeWithoutBus)
#include "tst_keepawakewithoutbus.moc"
