#include "quitsignals.h"

#include "crash/defaultaction.h"
#include "hostlog.h"

#include <core/logger.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

const int QuitSignalNumbers[] = {SIGTERM, SIGHUP, SIGINT};

int g_writeEnd = -1;
std::atomic<bool> g_signalled{false};
bool g_quitAsked = false;

// Async-signal-safe: an atomic, write, sigaction and raise only.
void onQuitSignal(int signal)
{
    if (g_signalled.exchange(true)) {
        // Blocked while this handler runs, the signal is delivered with the default action
        // when it returns.
        crash::restoreDefaultAction(signal);
        raise(signal);
        return;
    }
    const int saved = errno;
    const char byte = char(signal);
    while (write(g_writeEnd, &byte, 1) < 0 && errno == EINTR) {
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(int readEnd, QObject *parent)
    : QObject(parent)
    , m_notifier(new QSocketNotifier(readEnd, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::onSignal);
}

void QuitSignals::install()
{
    int ends[2];
    if (g_writeEnd >= 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_writeEnd = ends[1];
    new QuitSignals(ends[0], QCoreApplication::instance());
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onQuitSignal;
    // A read or wait cut by the signal goes on; the quit comes through the pipe.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : QuitSignalNumbers)
        sigaddset(&action.sa_mask, signal);
    for (int signal : QuitSignalNumbers)
        sigaction(signal, &action, nullptr);
}

bool QuitSignals::quitAsked()
{
    return g_quitAsked;
}

void QuitSignals::onSignal()
{
    char byte = 0;
    if (read(int(m_notifier->socket()), &byte, 1) != 1)
        return;
    m_notifier->setEnabled(false);
    g_quitAsked = true;
    const QChar level = QLatin1Char('S');
    doral::FLog(doral::logPrefix(level), QString(), hostLogFile())
        << QStringLiteral("signal %1 (%2): the station quits")
               .arg(int(byte))
               .arg(QString::fromLocal8Bit(strsignal(byte)));
    QCoreApplication::quit();
}

} // namespace host
