/*
 * Tests platform::keepAwake against a fake screen saver and a fake logind exported on a private
 * dbus-daemon; both the session and system bus addresses point at that daemon. The fakes run on
 * their own thread, and serve is invoked there with a blocking queued call, so both services are
 * registered before any test runs. Each fake records its calls as '|'-joined strings. The logind
 * fake returns the read end of a pipe and keeps the write end, so a write shows whether the
 * station still holds the descriptor. The test functions share state: keepAwake has already been
 * called when repeatedCallsAskOnlyOnce starts.
 */
#include "os/keepawake.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// Stand-ins for the desktop's screen saver and for logind, served on a private bus daemon
// from a thread of their own (the station's calls block the main thread).
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public slots:
    // Records the application and reason and returns a fixed cookie; UnInhibit would log that
    // cookie back.
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << application + QLatin1Char('|') + reason;
        return 42;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    QStringList calls;
    int writeEnd = -1;

public slots:
    // Hands out the read end of a pipe: the inhibitor lasts while someone holds it open.
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode)
    {
        calls << QStringList{what, who, why, mode}.join(QLatin1Char('|'));
        int ends[2];
        // If pipe fails, an invalid descriptor is returned.
        if (pipe(ends) != 0)
            return QDBusUnixFileDescriptor();
        writeEnd = ends[1];
        // QDBusUnixFileDescriptor duplicates the descriptor, so the original read end is closed
        // here. Only the copy sent over the bus then keeps the pipe's read side open.
        QDBusUnixFileDescriptor handed(ends[0]);
        close(ends[0]);
        return handed;
    }
};

class FakeServices : public QObject
{
    Q_OBJECT

public:
    // Created in serve(), on the services' own thread.
    FakeScreenSaver *screenSaver = nullptr;
    FakeLogind *logind = nullptr;

public slots:
    bool serve(const QString &address)
    {
        screenSaver = new FakeScreenSaver;
        screenSaver->setParent(this);
        logind = new FakeLogind;
        logind->setParent(this);
        // This named connection is separate from the default connections keepAwake uses.
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("fakes"));
        // The whole setup fails if either service name or either object path cannot be registered.
        // ExportAllSlots makes the public slots callable as D-Bus methods.
        return bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))
            && bus.registerService(QStringLiteral("org.freedesktop.login1"))
            && bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), screenSaver,
                                  QDBusConnection::ExportAllSlots)
            && bus.registerObject(QStringLiteral("/org/freedesktop/login1"), logind,
                                  QDBusConnection::ExportAllSlots);
    }
};

class TestKeepAwake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void inhibitsScreenSaverAndSleepForTheProcess();
    void repeatedCallsAskOnlyOnce();

private:
    // The daemon's socket lives in this folder, so it must outlive the daemon.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QThread m_thread;
    FakeServices *m_fakes = nullptr;
};

void TestKeepAwake::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // --print-address=1 writes the bus address to standard output, which is read below. --nofork
    // keeps the daemon as this process's child, so kill() ends it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1"),
                    QStringLiteral("--address=unix:dir=") + m_dir.path()});
    QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon is missing");
    // Polls until the daemon has printed its address line.
    QTRY_VERIFY(m_daemon.canReadLine());
    const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!address.isEmpty());
    // The station's session and system buses both lead to the private daemon.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());

    m_fakes = new FakeServices;
    // The fakes are moved to the thread before it starts, so serve, and every object it creates
    // and parents, belong to that thread.
    m_fakes->moveToThread(&m_thread);
    m_thread.start();
    bool served = false;
    // BlockingQueuedConnection runs serve on m_thread and waits for its return value. Called from
    // m_thread itself, it would deadlock.
    QMetaObject::invokeMethod(m_fakes, "serve", Qt::BlockingQueuedConnection,
                              Q_RETURN_ARG(bool, served), Q_ARG(QString, address));
    QVERIFY(served);
    // The application name is the value the fakes receive as application and who, and the test
    // checks it.
    QCoreApplication::setApplicationName(QStringLiteral("doral"));
    // With SIGPIPE ignored, a write to a pipe whose read end is closed returns an error instead of
    // killing the test process.
    std::signal(SIGPIPE, SIG_IGN);
}

void TestKeepAwake::cleanupTestCase()
{
    // The thread is stopped before the fakes it runs are deleted; the daemon is killed last.
    m_thread.quit();
    m_thread.wait();
    delete m_fakes;
    m_daemon.kill();
    m_daemon.waitForFinished();
}

void TestKeepAwake::inhibitsScreenSaverAndSleepForTheProcess()
{
    QVERIFY(platform::keepAwake());

    // Exactly one call must have reached each fake.
    QCOMPARE(m_fakes->screenSaver->calls.size(), 1);
    QVERIFY(m_fakes->screenSaver->calls.constFirst().startsWith(QLatin1String("doral|")));
    QCOMPARE(m_fakes->logind->calls.size(), 1);
    const QStringList logind = m_fakes->logind->calls.constFirst().split(QLatin1Char('|'));
    // logind must be asked for sleep and idle inhibition in block mode, under the application
    // name; the reason at index 2 is not pinned.
    QCOMPARE(logind.value(0), QStringLiteral("sleep:idle"));
    QCOMPARE(logind.value(1), QStringLiteral("doral"));
    QCOMPARE(logind.value(3), QStringLiteral("block"));

    // The fake closed its own copy of the read end: a write only succeeds while the
    // station still holds the inhibitor open.
    QVERIFY(m_fakes->logind->writeEnd >= 0);
    // The write only succeeds while some read end of the pipe is still open. With SIGPIPE ignored,
    // a closed pipe would give -1 instead.
    QCOMPARE(write(m_fakes->logind->writeEnd, "x", 1), ssize_t(1));
}

void TestKeepAwake::repeatedCallsAskOnlyOnce()
{
    // keepAwake already ran in the previous test, so these calls must return true and reuse that
    // state, adding no new calls.
    QVERIFY(platform::keepAwake());
    QVERIFY(platform::keepAwake());
    QCOMPARE(m_fakes->screenSaver->calls.size(), 1);
    QCOMPARE(m_fakes->logind->calls.size(), 1);
}

// D-Bus needs no GUI application, only a core one.
QTEST_GUILESS_MAIN(TestKeepAwake)
#include "tst_keepawake.moc"
