/*
 * Checks that under the offscreen platform, a HotKey asked to register never registers, refuses a
 * later registration, accepts unregistering, keeps its shortcut and logs nothing. A message
 * handler collects every Qt log message for the HotKey's whole lifetime, including its
 * destruction, and the list must end up empty.
 */
#include "os/hotkey.h"

#include <QtTest>

namespace {

QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}

} // namespace

// Without an X display (offscreen, Wayland) there is no global hot key; the station goes on.
class TestHotKeyOffscreen : public QObject
{
    Q_OBJECT

private slots:
    void staysSilentlyUnregistered();
};

void TestHotKeyOffscreen::staysSilentlyUnregistered()
{
    // The test only means something when it is run with the offscreen platform selected.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        platform::HotKey hotKey(QKeySequence(QStringLiteral("Ctrl+Shift+T")), true);
        QVERIFY(!hotKey.isRegistered());
        QVERIFY(!hotKey.setRegistered(true));
        // Unregistering succeeds even though nothing was ever registered.
        QVERIFY(hotKey.setRegistered(false));
        QCOMPARE(hotKey.shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    }
    qInstallMessageHandler(previous);
    QCOMPARE(g_messages, QStringList());
}

QTEST_MAIN(TestHotKeyOffscreen)
#include "tst_hotkeyoffscreen.moc"
