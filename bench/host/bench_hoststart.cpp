// Start-up of the station as an operator feels it: the same start as doral_program, run
// offscreen. Prints the time from process start to the idle stage and to the main window on
// the screen, the processor time spent until idle (user and system; it counts in
// microseconds and varies less with the machine's load than the wall time, which the kernel
// counts in 10 ms ticks), and the peak memory at idle and once shown; beside it the floor
// from the same run: a bare Qt main window of the station's size in a process of the same
// program, built (its time to the point the station calls idle) and shown the same way. Also
// the time from the main window on the screen to the end of the process (the station taken
// down: detach, modules and pages deleted), timed by the parent from the child's report to
// its exit.
//
// The station starts twice per run: over a new station's log and over the log of a station
// in daily use (a year of entries, made once with the log bench's rows), each in a run folder
// of its own that links every entry of the default run folder (build/run) but keeps its own
// "DataBases" (build/bench/hoststart/). Each folder's first start is not counted: it brings
// the log file into the disk cache and, for a file of an earlier version, builds what the log
// store keeps in it.
//
//   build/bench/bench_hoststart [runs] [--log-rows N]
//                                        runs > 1: the two starts and the bare window in
//                                        turn, each in a fresh process, then the ratios pair
//                                        by pair with the min and median of every figure
//                                        (default 5 runs; N default 1000000, 0: no start over
//                                        a full log)
//   build/bench/bench_hoststart --once [folder]   one station start in this process
//   build/bench/bench_hoststart --bare            one bare window start in this process
//   build/bench/bench_hoststart --fill folder N   the folder's log made N rows long

#include "../benchfigures.h"
#include "../benchoption.h"
#include "../diagnosis/benchlogrows.h"

#include "doral.h"
#include "productsection.h"
#include "station.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// One start as the child reported it, and the time from its report to its end.
struct Start
{
    double idle = 0, shown = 0, peakIdle = 0, peakShown = 0, cpuIdle = 0, exit = 0;
};

bool runChild(const std::string &command, Start *start)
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
            && std::sscanf(line, "figures %lf %lf %lf %lf %lf", &start->idle, &start->shown,
                           &start->peakIdle, &start->peakShown, &start->cpuIdle)
                   == 5) {
            found = true;
            reported = Clock::now();
        }
    }
    const bool ended = pclose(child) == 0;
    start->exit = std::chrono::duration<double, std::milli>(Clock::now() - reported).count();
    return ended && found;
}

std::string quoted(const QString &text)
{
    return "'" + text.toStdString() + "'";
}

// The log of the folder given N rows of the log bench (more when starts added theirs);
// prints the rows it holds.
int fillOnce(int argc, char **argv, const QString &folder, qint64 rows)
{
    QCoreApplication app(argc, argv);
    plova::LogStore store(QDir(folder).filePath(QLatin1String(plova::LogStore::DefaultFile)));
    if (!store.open())
        return 1;
    const qint64 held = store.rowCount();
    if (held < rows) {
        std::printf("making a log of %lld rows in %s (once) ...\n",
                    static_cast<long long>(rows), qPrintable(folder));
        std::fflush(stdout);
        storeBenchLogRows(&store, held, rows);
    }
    std::printf("log of %s: %lld rows\n", qPrintable(folder),
                static_cast<long long>(store.rowCount()));
    return 0;
}

// A run folder of its own for starts over one log: every entry of the default run folder
// linked, but its own "DataBases". What a start made there itself stays.
bool prepareRunFolder(const QString &folder)
{
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("DataBases"))))
        return false;
    const QDir run(QStringLiteral(DORAL_RUN_DIR));
    const QFileInfoList entries =
        run.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == QLatin1String("DataBases"))
            continue;
        const QString link = QDir(folder).filePath(entry.fileName());
        const QFileInfo present(link);
        if (present.isSymLink())
            QFile::remove(link);
        else if (present.exists())
            continue;
        if (!QFile::link(entry.absoluteFilePath(), link))
            return false;
    }
    return true;
}

// One start of each kind, made in turn.
struct Turn
{
    Start station, full, bare;
};

// A figure over the runs: its name, unit and value in a turn; full: it needs the full log.
struct Row
{
    const char *what;
    const char *unit;
    bool full;
    double (*value)(const Turn &);
};

const Row Rows[] = {
    {"station: time to idle", "ms", false, [](const Turn &t) { return t.station.idle; }},
    {"station over a full log: time to idle", "ms", true,
     [](const Turn &t) { return t.full.idle; }},
    {"ratio idle full log / new log", "x", true,
     [](const Turn &t) { return t.full.idle / t.station.idle; }},
    {"station: time to main window", "ms", false, [](const Turn &t) { return t.station.shown; }},
    {"station over a full log: time to main window", "ms", true,
     [](const Turn &t) { return t.full.shown; }},
    {"floor, bare window: time built (before shown)", "ms", false,
     [](const Turn &t) { return t.bare.idle; }},
    {"floor, bare window: time shown", "ms", false, [](const Turn &t) { return t.bare.shown; }},
    {"ratio idle / bare window built", "x", false,
     [](const Turn &t) { return t.station.idle / t.bare.idle; }},
    {"ratio main window / bare window shown", "x", false,
     [](const Turn &t) { return t.station.shown / t.bare.shown; }},
    {"station: cpu to idle", "ms", false, [](const Turn &t) { return t.station.cpuIdle; }},
    {"station over a full log: cpu to idle", "ms", true,
     [](const Turn &t) { return t.full.cpuIdle; }},
    {"floor, bare window: cpu to built", "ms", false,
     [](const Turn &t) { return t.bare.cpuIdle; }},
    {"ratio cpu to idle / bare window built", "x", false,
     [](const Turn &t) { return t.station.cpuIdle / t.bare.cpuIdle; }},
    {"station: peak memory at idle", "MB", false,
     [](const Turn &t) { return t.station.peakIdle; }},
    {"station: peak memory shown", "MB", false,
     [](const Turn &t) { return t.station.peakShown; }},
    {"floor, bare window: peak memory", "MB", false,
     [](const Turn &t) { return t.bare.peakShown; }},
    {"station: shown to process exit", "ms", false, [](const Turn &t) { return t.station.exit; }},
    {"floor, bare window: shown to exit", "ms", false, [](const Turn &t) { return t.bare.exit; }},
    {"ratio exit / bare window", "x", false,
     [](const Turn &t) { return t.station.exit / t.bare.exit; }},
};

void printRow(const Row &row, const std::vector<Turn> &turns)
{
    std::vector<double> samples;
    for (const Turn &turn : turns)
        samples.push_back(row.value(turn));
    const Figures<double> f = figures(samples);
    std::printf("%-46s min %7.2f  median %7.2f %s\n", row.what, f.min, f.median, row.unit);
}

void printRun(const char *what, const Start &start)
{
    std::printf("  %-24s idle %4.0f ms (cpu %5.1f ms), shown %4.0f ms, peak %3.0f MB at idle, "
                "%3.0f MB shown, exit %5.1f ms\n",
                what, start.idle, start.cpuIdle, start.shown, start.peakIdle, start.peakShown,
                start.exit);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    const QString mode = arguments.value(1);
    const bool once = mode == QLatin1String("--once");
    const QString folder =
        once && argc > 2 ? arguments.at(2) : QStringLiteral(DORAL_RUN_DIR);
    if (mode == QLatin1String("--fill"))
        return fillOnce(argc, argv, arguments.value(2), arguments.value(3).toLongLong());
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "no run folder %s\n", qPrintable(folder));
        return 1;
    }
    if (once)
        return stationOnce(argc, argv);
    if (mode == QLatin1String("--bare"))
        return bareOnce(argc, argv);
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    const qint64 logRows = benchOption(arguments, QStringLiteral("--log-rows"), 1000000);

    const std::string self = "'/proc/" + std::to_string(getpid()) + "/exe'";
    const QString folders =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2)
        + QStringLiteral("/hoststart/");
    const QString newLog = folders + QStringLiteral("new-log");
    const QString fullLog = folders + QStringLiteral("log-%1").arg(logRows);
    const std::string fullName = "over " + std::to_string(logRows) + " rows";
    QStringList used{newLog};
    if (logRows > 0)
        used << fullLog;
    for (const QString &path : used) {
        const qint64 rows = path == newLog ? 0 : logRows;
        if (!prepareRunFolder(path)
            || std::system((self + " --fill " + quoted(path) + " " + std::to_string(rows))
                               .c_str())
                   != 0) {
            std::fprintf(stderr, "cannot prepare the run folder %s\n", qPrintable(path));
            return 1;
        }
        Start warm;
        if (!runChild(self + " --once " + quoted(path), &warm)) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
    }
    std::fflush(stdout);

    // Each start in a fresh process, so that every one pays the whole start; in turn, so that
    // a ratio compares starts made while the machine was equally busy.
    std::vector<Turn> turns;
    for (int i = 0; i < runs; ++i) {
        Turn turn;
        if (!runChild(self + " --once " + quoted(newLog), &turn.station)
            || (logRows > 0 && !runChild(self + " --once " + quoted(fullLog), &turn.full))
            || !runChild(self + " --bare", &turn.bare)) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
        std::printf("run %d:\n", i + 1);
        printRun("station", turn.station);
        if (logRows > 0)
            printRun(fullName.c_str(), turn.full);
        printRun("bare window", turn.bare);
        std::fflush(stdout);
        turns.push_back(turn);
    }
    std::printf("over %d runs (station: over a new station's log; full log: %lld rows):\n",
                runs, static_cast<long long>(logRows));
    for (const Row &row : Rows) {
        if (!row.full || logRows > 0)
            printRow(row, turns);
    }
    return 0;
}
