#include "os/keepawake.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QString>

namespace platform {

namespace {

// A missing service answers at once; a hung one must not hold the station's start-up.
constexpr int CallTimeoutMs = 3000;

QString applicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("doral") : name;
}

QString reason()
{
    return QStringLiteral("The robot operator station is running");
}

QDBusMessage call(const QDBusConnection &bus, QDBusMessage request)
{
    if (!bus.isConnected())
        return QDBusMessage();
    return bus.call(request, QDBus::Block, CallTimeoutMs);
}

// The screen saver keeps the inhibition while our bus connection lives, so the cookie it
// returns is never used to lift it.
bool inhibitScreenSaver()
{
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
    request << applicationName() << reason();
    return call(QDBusConnection::sessionBus(), request).type() == QDBusMessage::ReplyMessage;
}

// logind holds the inhibitor while the returned descriptor is open: keep it for good.
bool inhibitSleep()
{
    static QDBusUnixFileDescriptor held;
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    request << QStringLiteral("sleep:idle") << applicationName() << reason()
            << QStringLiteral("block");
    const QDBusMessage reply = call(QDBusConnection::systemBus(), request);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    held = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    return held.isValid();
}

} // namespace

bool keepAwake()
{
    static bool asked = false;
    static bool held = false;
    if (asked)
        return held;
    asked = true;
    const bool screen = inhibitScreenSaver();
    const bool sleep = inhibitSleep();
    held = screen || sleep;
    return held;
}

} // namespace platform
