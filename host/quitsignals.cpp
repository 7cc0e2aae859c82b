#include "quitsignals.h"

#include "crash/defaultaction.h"
#include "hostlog.h"

#include <core/logger.h>
#include <core/resourcemanager.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

const int QuitSignalNumbers[] = {SIGTERM, SIGHUP, SIGINT};
constexpr long long NsPerMs = 1000000;

int g_writeEnd = -1;
// The first quit signal's number; 0 until one came.
std::atomic<int> g_first{0};
// When the first came (CLOCK_MONOTONIC, ns); 0 until its handler has noted it.
std::atomic<long long> g_firstAt{0};
bool g_quitAsked = false;

static_assert(std::atomic<int>::is_always_lock_free
                  && std::atomic<long long>::is_always_lock_free,
              "the handler uses these atomics: they must not take a lock");

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 * NsPerMs + now.tv_nsec;
}

// Async-signal-safe: atomics, clock_gettime, write, sigaction and raise only.
//
// A system stop sends more than one signal (SIGTERM and at once SIGHUP to a session's
// processes, SIGINT then SIGHUP when a terminal closes after Ctrl+C, `timeout` the same
// signal twice): those must not cut the detach that the first one began. The quit starts on
// whichever quit signal comes first; when SIGTERM and SIGHUP are pending together the kernel
// hands over SIGHUP first, so the first may be a SIGHUP. A SIGHUP never ends the station; a
// SIGTERM or SIGINT that comes once the station had time to end (the pause after the first
// quit signal, of any number) ends it at once by that signal.
void onQuitSignal(int signal)
{
    const int saved = errno;
    const long long now = monotonicNs();
    int first = 0;
    if (g_first.compare_exchange_strong(first, signal)) {
        g_firstAt.store(now);
        const char byte = char(signal);
        while (write(g_writeEnd, &byte, 1) < 0 && errno == EINTR) {
        }
        errno = saved;
        return;
    }
    // 0: the first signal's handler, on another thread, has not noted its time yet.
    const long long firstAt = g_firstAt.load();
    if (signal != SIGHUP && firstAt != 0
        && now - firstAt >= QuitSignals::RepeatAfterMs * NsPerMs) {
        // Blocked while this handler runs, the signal is delivered with the default action
        // when it returns.
        crash::restoreDefaultAction(signal);
        raise(signal);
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
    // A file-size limit ends no run: a write past it fails (EFBIG) and is reported as any
    // failed write, the file it replaces left whole.
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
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
    // Said before the detach: what a module would have asked the person to keep (an edit
    // not yet written) is kept now, since a signal asks nobody.
    doral::resource()->set(this, QStringLiteral("doral"), QStringLiteral("quit_signal"),
                           int(byte));
    QCoreApplication::quit();
}

} // namespace host
