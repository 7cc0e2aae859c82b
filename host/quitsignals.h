#pragma once

#include <QObject>

class QSocketNotifier;

namespace host {

// SIGTERM (a system shutdown, `kill`), SIGHUP (the session ended) and SIGINT (Ctrl+C in the
// shell that started the station) end the run the way the station ends it: the event loop
// quits and the modules detach (background jobs finished, the module caches and the logs
// written). The exit question is the window's: a signal is not asked, so the quit is said
// first on the resource "doral", key "quit_signal" (the signal's number), for modules that
// keep then what the question would have had the person keep. The handler only writes a byte
// to a pipe that the GUI thread watches.
//
// Later signals do not cut that end short: a system stop sends SIGTERM and at once SIGHUP, a
// terminal closed after Ctrl+C sends SIGHUP, `timeout` sends its signal twice. The quit starts
// on whichever quit signal comes first (SIGHUP too: pending together with SIGTERM, it is
// handed over first). A SIGHUP never ends the station; a SIGTERM or SIGINT that comes
// RepeatAfterMs or more after the first quit signal, whatever its number, ends the process at
// once by that signal, for a station that does not get to its end. SIGXFSZ is ignored: a
// write past a file-size limit fails.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // A SIGTERM or SIGINT this long after the first quit signal ends the process at once.
    static constexpr int RepeatAfterMs = 1000;

    // Installs the handlers; the application must exist. Once per process.
    static void install();
    // A signal asked the station to quit (also one that came before the event loop ran).
    static bool quitAsked();

private:
    explicit QuitSignals(int readEnd, QObject *parent);
    void onSignal();

    QSocketNotifier *m_notifier;
};

} // namespace host
