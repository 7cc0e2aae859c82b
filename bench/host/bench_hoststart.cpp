// Start-up of the station as an operator feels it: the same start as doral_program, run
// offscreen in the default run folder (build/run). Prints the time from process start to
// the idle stage and to the main window on the screen, and the peak memory.
//
//   build/bench/bench_hoststart [runs]     runs > 1 starts child processes, one per run

#include "doral.h"
#include "station.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

double secondsSinceBoot()
{
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!uptime.open(QIODevice::ReadOnly))
        return 0;
    return uptime.readAll().split(' ').value(0).toDouble();
}

// Age of this process in milliseconds (the kernel counts its start in clock ticks).
double processAgeMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which may hold blanks, start after the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    return (secondsSinceBoot() - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

QByteArray statusField(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).simplified();
    }
    return QByteArray();
}

int runOnce(int argc, char **argv)
{
    host::Station station(argc, argv);
    station.start();
    const double idle = processAgeMs();
    station.show();
    QWindow *window = station.doral()->wgt()->windowHandle();
    while (!window->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double shown = processAgeMs();
    std::printf("time to idle: %.0f ms\ntime to main window: %.0f ms\npeak memory: %s\n",
                idle, shown, statusField("VmHWM").constData());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QDir::setCurrent(QStringLiteral(DORAL_RUN_DIR))) {
        std::fprintf(stderr, "no run folder %s\n", DORAL_RUN_DIR);
        return 1;
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1;
    if (runs <= 1)
        return runOnce(argc, argv);
    // Several runs: each in a fresh process, so that every one pays the whole start.
    const std::string self = "'/proc/" + std::to_string(getpid()) + "/exe'";
    for (int i = 0; i < runs; ++i) {
        if (std::system(self.c_str()) != 0)
            return 1;
    }
    return 0;
}
