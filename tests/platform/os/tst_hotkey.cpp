/*
 * Exercises platform::HotKey against a real X display: a HotKey grabs a key combination globally
 * and emits activated when it is pressed. Key presses come from xdotool running as a separate
 * process. A second Xlib connection, OtherClient, stands in for another program and probes whether
 * a combination is free by trying to grab it itself. A failed grab is detected through an X error
 * handler that records the error code once XSync has flushed the request. The tests cover firing,
 * exclusivity against other clients, release on destruction, sharing between holders in one
 * process, and rejection of unusable sequences.
 */
#include "os/hotkey.h"

#include <QProcess>
#include <QSignalSpy>
#include <QX11Info>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/keysym.h>

using platform::HotKey;

namespace {

// Holds the last X error code seen by recordError; grab resets it before each probe.
int g_otherClientError = 0;

// Installed only around a probe, so the error is recorded here instead of reaching the default
// handler, which ends the process.
int recordError(Display *, XErrorEvent *event)
{
    g_otherClientError = event->error_code;
    return 0;
}

// Another X client, as another program on the desktop would be.
class OtherClient
{
public:
    // Opens its own connection to the default display, separate from Qt's, so the server treats it
    // as a distinct client.
    OtherClient() : m_display(XOpenDisplay(nullptr)) {}
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    // Returns false when the server reported an error for the grab, as it does when another client
    // already holds the combination.
    bool grab(KeySym sym, unsigned int modifiers)
    {
        const int code = XKeysymToKeycode(m_display, sym);
        // Flushes earlier requests first, so only an error caused by this grab can be recorded.
        XSync(m_display, False);
        g_otherClientError = 0;
        XErrorHandler previous = XSetErrorHandler(recordError);
        XGrabKey(m_display, code, modifiers, DefaultRootWindow(m_display), True, GrabModeAsync,
                 GrabModeAsync);
        // XGrabKey is asynchronous. XSync waits for the server, so any error arrives while
        // recordError is still installed.
        XSync(m_display, False);
        XSetErrorHandler(previous);
        return g_otherClientError == 0;
    }

private:
    Display *m_display;
};

void press(const QString &keys)
{
    // Each space-separated word becomes one xdotool argument; the test fails if xdotool exits with
    // a non-zero code.
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), keys.split(QLatin1Char(' '))), 0);
}

} // namespace

// Runs on the Xvfb display; xdotool plays the operator pressing keys in another program.
class TestHotKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void firesWhenTheCombinationIsPressed_data();
    void firesWhenTheCombinationIsPressed();
    void otherKeysDoNotFire();
    void combinationTakenElsewhereIsNotRegistered();
    void destroyingReleasesTheCombination();
    void sharedCombinationFiresEveryHolder();
    void unusableSequencesAreNotRegistered_data();
    void unusableSequencesAreNotRegistered();
    void changingTheShortcutMovesTheGrab();
};

void TestHotKey::initTestCase()
{
    // QX11Info only works on the X11 platform; without it every grab below would be meaningless.
    QVERIFY2(QX11Info::isPlatformX11(), "this test needs an X display");
}

void TestHotKey::firesWhenTheCombinationIsPressed_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("keys");

    // The host's default, in the text form the product description holds.
    QTest::newRow("host default") << "Ctrl+Shift+t" << "key ctrl+shift+t";
    QTest::newRow("function key") << "Meta+F9" << "key super+F9";
    QTest::newRow("navigation key") << "Alt+Shift+Insert" << "key alt+shift+Insert";
    QTest::newRow("digit") << "Ctrl+Alt+7" << "key ctrl+alt+7";
    // Caps Lock is switched on around the press, so the grab must match with that modifier set. It
    // is then switched off again so later rows start clean.
    QTest::newRow("caps lock on") << "Ctrl+Shift+F11" << "key Caps_Lock ctrl+shift+F11 Caps_Lock";
}

void TestHotKey::firesWhenTheCombinationIsPressed()
{
    QFETCH(QString, sequence);
    QFETCH(QString, keys);

    // The sequence is parsed as native text, unlike the portable-text constructor the other tests
    // use.
    HotKey hotKey(QKeySequence::fromString(sequence, QKeySequence::NativeText), true);
    QVERIFY(hotKey.isRegistered());
    QSignalSpy activated(&hotKey, &HotKey::activated);

    press(keys);
    // The combination is pressed twice to show the grab stays active after firing once.
    QTRY_COMPARE(activated.count(), 1);
    press(keys);
    QTRY_COMPARE(activated.count(), 2);
}

void TestHotKey::otherKeysDoNotFire()
{
    HotKey hotKey(QKeySequence(QStringLiteral("Ctrl+Shift+F8")), true);
    HotKey witness(QKeySequence(QStringLiteral("Ctrl+Shift+F7")), true);
    QVERIFY(hotKey.isRegistered());
    QSignalSpy activated(&hotKey, &HotKey::activated);
    QSignalSpy witnessed(&witness, &HotKey::activated);

    // Same key without Shift, then with Alt added; the witness shows the keys arrived.
    press(QStringLiteral("key ctrl+F8 ctrl+alt+shift+F8 ctrl+shift+F7"));
    // The witness is pressed last, so once it fires the earlier keys have been delivered, and the
    // zero count for hotKey means something.
    QTRY_COMPARE(witnessed.count(), 1);
    QCOMPARE(activated.count(), 0);
}

void TestHotKey::combinationTakenElsewhereIsNotRegistered()
{
    OtherClient other;
    // The other client takes the combination first, so HotKey's grab must fail, and a later retry
    // through setRegistered fails too.
    QVERIFY(other.grab(XK_F6, ControlMask | ShiftMask));

    HotKey hotKey(QKeySequence(QStringLiteral("Ctrl+Shift+F6")), true);
    QVERIFY(!hotKey.isRegistered());
    QVERIFY(!hotKey.setRegistered(true));
}

void TestHotKey::destroyingReleasesTheCombination()
{
    {
        HotKey hotKey(QKeySequence(QStringLiteral("Ctrl+Shift+F5")), true);
        QVERIFY(hotKey.isRegistered());
        OtherClient refused;
        // While the HotKey holds the combination, another client cannot grab it.
        QVERIFY(!refused.grab(XK_F5, ControlMask | ShiftMask));
    }
    OtherClient other;
    // Once the HotKey is destroyed, the same combination is free for another client again.
    QVERIFY(other.grab(XK_F5, ControlMask | ShiftMask));
}

void TestHotKey::sharedCombinationFiresEveryHolder()
{
    HotKey first(QKeySequence(QStringLiteral("Ctrl+Shift+F4")), true);
    // This holder is heap-allocated so it can be destroyed mid-test. Both holders report
    // registered, so a second holder in the same process shares the grab instead of failing.
    auto *second = new HotKey(QKeySequence(QStringLiteral("Ctrl+Shift+F4")), true);
    QVERIFY(first.isRegistered());
    QVERIFY(second->isRegistered());
    QSignalSpy firstActivated(&first, &HotKey::activated);
    QSignalSpy secondActivated(second, &HotKey::activated);

    press(QStringLiteral("key ctrl+shift+F4"));
    QTRY_COMPARE(firstActivated.count(), 1);
    QTRY_COMPARE(secondActivated.count(), 1);

    // The combination stays grabbed while one holder remains.
    delete second;
    // Deleting one holder must not release the grab the remaining holder still needs.
    press(QStringLiteral("key ctrl+shift+F4"));
    QTRY_COMPARE(firstActivated.count(), 2);
}

void TestHotKey::unusableSequencesAreNotRegistered_data()
{
    QTest::addColumn<QKeySequence>("sequence");

    // The rows cover an empty sequence, two Ctrl+Alt function keys, a two-chord sequence and a Qt
    // key with no X key symbol.
    QTest::newRow("empty") << QKeySequence();
    QTest::newRow("console switch") << QKeySequence(QStringLiteral("Ctrl+Alt+F1"));
    QTest::newRow("console switch with shift")
        << QKeySequence(QStringLiteral("Ctrl+Alt+Shift+F12"));
    QTest::newRow("two chords") << QKeySequence(QStringLiteral("Ctrl+K, Ctrl+T"));
    QTest::newRow("key without symbol") << QKeySequence(Qt::CTRL | Qt::Key_LaunchMail);
}

void TestHotKey::unusableSequencesAreNotRegistered()
{
    QFETCH(QKeySequence, sequence);

    HotKey hotKey(sequence, true);
    QVERIFY(!hotKey.isRegistered());
}

void TestHotKey::changingTheShortcutMovesTheGrab()
{
    HotKey hotKey(QKeySequence(QStringLiteral("Ctrl+Shift+F3")), true);
    QVERIFY(hotKey.isRegistered());
    // Changing the shortcut with registration requested releases the old grab and takes the new
    // one.
    QVERIFY(hotKey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F2")), true));
    QCOMPARE(hotKey.shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F2")));

    OtherClient other;
    // F3 must be free again, while F2 is now held by the HotKey.
    QVERIFY(other.grab(XK_F3, ControlMask | ShiftMask));
    QVERIFY(!other.grab(XK_F2, ControlMask | ShiftMask));

    // Without the second argument, the shortcut still changes and the call succeeds, but the
    // HotKey ends up unregistered.
    QVERIFY(hotKey.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F1"))));
    QVERIFY(!hotKey.isRegistered());
}

QTEST_MAIN(TestHotKey)
#include "tst_hotkey.moc"
