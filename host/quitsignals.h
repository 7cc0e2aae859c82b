#pragma once

#include <QObject>

class QSocketNotifier;

namespace host {

// SIGTERM (a system shutdown, `kill`), SIGHUP (the session ended) and SIGINT (Ctrl+C in the
// shell that started the station) end the run the way the station ends it: the event loop
// quits and the modules detach (background jobs finished, the module caches and the logs
// written). The exit question is the window's: a signal is not asked. The handler only
// writes a byte to a pipe that the GUI thread watches; a second signal, for a station that
// does not get to its end, ends the process at once by that signal.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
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
