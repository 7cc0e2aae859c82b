// Start-up of the station as an operator feels it: the same start as doral_program, run
// offscreen in the default run folder (build/run). Prints the time from process start to
// the idle stage and to the main window on the screen, the processor time spent until idle
// (user and system; it counts in microseconds and varies less with the machine's load than
// the wall time, which the kernel counts in 10 ms ticks), and the peak memory at idle and
// once shown; beside it the floor from the same run: a bare Qt main window of the station's
// size in a process of the same program, started and shown the same way. Also the time from
// the main window on the screen to the end of the process (the station taken down: detach,
// modules and pages deleted), timed by the parent from the child's report to its exit.
//
//   build/bench/bench_hoststart [runs]   runs > 1: station and bare window in turn, each in a
//                                        fresh process, then the ratio pair by pair with the
//                                        min and median of every figure (default 5)
//   build/bench/bench_hoststart --once   one station start in this process
//   build/bench/bench_hoststart --bare   one bare window start in this process

#include "doral.h"
#include "productsection.h"
#include "station.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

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

// Processor time of this process so far (user and system), in milliseconds.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A field of /proc/self/status in MB ("VmHWM", the peak resident memory so far).
double statusMb(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).simplified().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

void waitExposed(QWidget *widget)
{
    QWindow *window = widget->windowHandle();
    while (!window->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One line a parent reads: idle ms, shown ms, peak MB at idle, peak MB shown, cpu ms at idle.
void report(double idle, double peakIdle, double cpuIdle)
{
    const double shown = processAgeMs();
    std::printf("figures %.1f %.1f %.1f %.1f %.2f\n", idle, shown, peakIdle, statusMb("VmHWM"),
                cpuIdle);
    std::fflush(stdout);
}

int stationOnce(int argc, char **argv)
{
    host::Station station(argc, argv);
    station.start();
    const double idle = processAgeMs();
    const double cpuIdle = cpuMs();
    const double peakIdle = statusMb("VmHWM");
    station.show();
    waitExposed(station.doral()->wgt());
    report(idle, peakIdle, cpuIdle);
    return 0;
}

// The floor: what a Qt program of this kind pays to show a main window of the same size.
int bareOnce(int argc, char **argv)
{
    QApplication app(argc, argv);
    host::ProductSection::load();
    const host::ProductSection size(host::ProductSection(), QStringLiteral("size"));
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(size.toInt(QStringLiteral("width"), 1024),
                  size.toInt(QStringLiteral("height"), 640));
    const double idle = processAgeMs();
    const double cpuIdle = cpuMs();
    const double peakIdle = statusMb("VmHWM");
    window.show();
    waitExposed(&window);
    report(idle, peakIdle, cpuIdle);
    return 0;
}

struct Figures
{
    double idle = 0, shown = 0, peakIdle = 0, peakShown = 0, cpuIdle = 0, exit = 0;
};

bool runChild(const std::string &command, Figures *figures)
{
    using Clock = std::chrono::steady_clock;
    FILE *child = popen(command.c_str(), "r");
    if (!child)
        return false;
    char line[512];
    bool found = false;
    Clock::time_point reported;
    while (std::fgets(line, sizeof line, child)) {
        if (!found
            && std::sscanf(line, "figures %lf %lf %lf %lf %lf", &figures->idle, &figures->shown,
                           &figures->peakIdle, &figures->peakShown, &figures->cpuIdle)
                   == 5) {
            found = true;
            reported = Clock::now();
        }
    }
    const bool ended = pclose(child) == 0;
    figures->exit = std::chrono::duration<double, std::milli>(Clock::now() - reported).count();
    return ended && found;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double minimum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

void printRow(const char *what, const std::vector<double> &values, const char *unit)
{
    std::printf("%-34s min %7.1f  median %7.1f %s\n", what, minimum(values), median(values),
                unit);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QDir::setCurrent(QStringLiteral(DORAL_RUN_DIR))) {
        std::fprintf(stderr, "no run folder %s\n", DORAL_RUN_DIR);
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0)
        return stationOnce(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return bareOnce(argc, argv);
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    // Each start in a fresh process, so that every one pays the whole start; the two in turn,
    // so that a ratio compares starts made while the machine was equally busy.
    const std::string self = "'/proc/" + std::to_string(getpid()) + "/exe'";
    std::vector<double> idle, shown, bareShown, ratioIdle, ratioShown, peakIdle, peakShown,
        barePeak, cpuIdle, bareCpu, ratioCpu, exitTime, bareExit, ratioExit;
    for (int i = 0; i < runs; ++i) {
        Figures station, bare;
        if (!runChild(self + " --once", &station) || !runChild(self + " --bare", &bare)) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
        std::printf("run %d: station idle %.0f ms (cpu %.1f ms), shown %.0f ms, peak %.0f MB at"
                    " idle, %.0f MB shown, exit %.1f ms | bare window shown %.0f ms (cpu %.1f"
                    " ms), peak %.0f MB, exit %.1f ms\n",
                    i + 1, station.idle, station.cpuIdle, station.shown, station.peakIdle,
                    station.peakShown, station.exit, bare.shown, bare.cpuIdle, bare.peakShown,
                    bare.exit);
        std::fflush(stdout);
        idle.push_back(station.idle);
        shown.push_back(station.shown);
        bareShown.push_back(bare.shown);
        ratioIdle.push_back(station.idle / bare.shown);
        ratioShown.push_back(station.shown / bare.shown);
        peakIdle.push_back(station.peakIdle);
        peakShown.push_back(station.peakShown);
        barePeak.push_back(bare.peakShown);
        cpuIdle.push_back(station.cpuIdle);
        bareCpu.push_back(bare.cpuIdle);
        ratioCpu.push_back(station.cpuIdle / bare.cpuIdle);
        exitTime.push_back(station.exit);
        bareExit.push_back(bare.exit);
        ratioExit.push_back(station.exit / bare.exit);
    }
    std::printf("over %d runs:\n", runs);
    printRow("station: time to idle", idle, "ms");
    printRow("station: time to main window", shown, "ms");
    printRow("floor, bare window: time shown", bareShown, "ms");
    printRow("ratio idle / bare window", ratioIdle, "x");
    printRow("ratio main window / bare window", ratioShown, "x");
    printRow("station: cpu to idle", cpuIdle, "ms");
    printRow("floor, bare window: cpu to idle", bareCpu, "ms");
    printRow("ratio cpu to idle / bare window", ratioCpu, "x");
    printRow("station: peak memory at idle", peakIdle, "MB");
    printRow("station: peak memory shown", peakShown, "MB");
    printRow("floor, bare window: peak memory", barePeak, "MB");
    printRow("station: shown to process exit", exitTime, "ms");
    printRow("floor, bare window: shown to exit", bareExit, "ms");
    printRow("ratio exit / bare window", ratioExit, "x");
    return 0;
}
