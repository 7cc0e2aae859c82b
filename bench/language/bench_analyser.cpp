// Program-file analysis speed, analysed as the editor asks for it on every save and task
// switch, in two tasks:
//  - a large task: 100 000 lines in ten generated modules (declarations at each module's
//    head, procedures and traps full of motion instructions, control blocks, comments,
//    sockets);
//  - many small files: the real modules of the language tests' fixtures beside 400 small
//    generated modules of 20 to 300 lines.
// Each task is analysed fresh (every run reads files whose results differ from the tree's,
// so every node is built anew), again unchanged (the files the tree was built from, as
// after a task switch back) and with every file edited (a comment line added at the top or
// taken away again, which moves every line, as a save after an edit does). Beside it, the
// floor from the same run: reading the same files line by line and matching one compiled
// pattern against every line. Prints min and median
// of the runs and the ratios; asserts nothing. Last, what the editor's name lists read from the
// result (every module's variables of two types, routines and sockets, and a routine's line),
// with the time per name: lookups in the tree read no file, so the floor does not fit them.
// The many small files' goal is a speed
// (50 MB/s): beside it, the ratio to this run's floor that the goal means, so that a run on
// a loaded machine tells what a quiet one gives (the ratio holds better than the speed).
//
//   bench_analyser [runs] [large|small]   (default 15 runs, both tasks)

#include "../benchfigures.h"

#include "language/knanalyser.h"
#include "language/kngrammar.h"

#include <core/modulemanager.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Modules = 10;
constexpr int LinesPerModule = 10000;
constexpr int DeclarationsPerModule = 400;
constexpr int RoutineLength = 40; // body lines per routine
constexpr double SmallFilesGoal = 50; // MB/s

const char *const Body[] = {
    "    MoveJ p%1,v1000,z50,tool0",
    "    MoveL Offs(p%1,0,0,100),v500,fine,tool1\\WObj:=wobj1",
    "    MoveC p%1,p2,v300,z10,tool0",
    "    MoveAbsj j%1,v1000,fine,tool0",
    "    IF counter > %1 THEN",
    "        WHILE counter < 10 DO",
    "            counter := counter + 1",
    "        ENDWHILE",
    "    ENDIF",
    "    SetDO do%1,true",
    "    // step %1: approach the fixture",
    "    WaitTime 0.5",
    "",
    "    TriggL p%1,v1000,trg1,z50,tool0",
    "    SocketSendString(\"sock1\",\"hello %1\")",
};

const char *const Declarations[] = {
    "VAR int i%1 = %1",
    "LOCAL PERS double d%1 = 1.5e-3",
    "GLOBAL CONST bool b%1 = true",
    "VAR string s%1 = \"text, %1\"",
    "PERS robtarget p%1 = p:{{100,200.5,300},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}",
    "CONST speed v%1 = v:{50,500,100,0,0}",
    "VAR int a%1[3][2] = {{1,2},{3,4},{5,6}}",
    "// declaration %1 kept for reference",
};

template <size_t N>
QString pick(const char *const (&table)[N], int i)
{
    const QString text = QString::fromLatin1(table[i % N]);
    return text.contains(QLatin1String("%1")) ? text.arg(i) : text;
}

// A module of about the given length; shift moves every number, so that two folders made
// with different shifts give different results for every file.
QString module(int index, int length, int declarations, int routineLength, int shift)
{
    QStringList lines{QStringLiteral("MODULE m%1").arg(index)};
    for (int i = 0; i < declarations; ++i)
        lines.append(pick(Declarations, i + shift));
    int routine = shift;
    while (lines.size() + routineLength + 3 < length) {
        lines.append(routine % 5 == 4 ? QStringLiteral("TRAP t%1").arg(routine)
                                      : QStringLiteral("PROC r%1()").arg(routine));
        // Sockets are few: one per routine.
        lines.append(
            QStringLiteral("    SocketCreate(\"127.0.0.1\",5000,\"sock%1\")").arg(routine));
        for (int i = 1; i < routineLength; ++i)
            lines.append(pick(Body, routine * routineLength + i));
        lines.append(routine % 5 == 4 ? QStringLiteral("ENDTRAP") : QStringLiteral("ENDPROC"));
        lines.append(QString());
        ++routine;
    }
    while (lines.size() < length - 1)
        lines.append(QStringLiteral("// end of m%1").arg(index));
    lines.append(QStringLiteral("ENDMODULE"));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The cheapest honest pass over the same text: read each file, decode it, and match one
// precompiled anchored pattern against every line.
int floorPass(const QStringList &files, const QRegularExpression &pattern)
{
    int matches = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        QString line;
        while (stream.readLineInto(&line))
            matches += pattern.match(line).hasMatch() ? 1 : 0;
    }
    return matches;
}

struct Task {
    QStringList files;
    qint64 bytes = 0;
    qint64 lines = 0;
};

bool writeFile(const QString &path, const QByteArray &text, Task *task)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    task->files.append(path);
    task->bytes += text.size();
    task->lines += text.count('\n');
    return true;
}

// The large task's ten modules.
bool largeTask(const QString &folder, int shift, Task *task)
{
    QDir().mkpath(folder);
    for (int i = 0; i < Modules; ++i) {
        const QString text =
            module(i, LinesPerModule, DeclarationsPerModule, RoutineLength, shift);
        if (!writeFile(QDir(folder).filePath(QStringLiteral("m%1.mod").arg(i)), text.toUtf8(),
                       task))
            return false;
    }
    return true;
}

// The fixtures' real modules (shifted: a comment line in front, which moves every line) and
// 400 small ones of 20 to 300 lines with a few declarations and short routines.
bool smallTask(const QString &folder, int shift, Task *task)
{
    QDir().mkpath(folder);
    const QDir fixtures(QStringLiteral(DORAL_ANALYSER_FIXTURES));
    for (const QString &name : fixtures.entryList({QStringLiteral("*.mod")}, QDir::Files)) {
        QFile file(fixtures.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text =
            QByteArray(shift % 2 ? "// shifted\n" : "") + file.readAll();
        if (!writeFile(QDir(folder).filePath(name), text, task))
            return false;
    }
    for (int i = 0; i < 400; ++i) {
        const int length = 20 + (i * 37) % 281;
        const QString text = module(i, length, length / 10, 6 + i % 10, shift);
        if (!writeFile(QDir(folder).filePath(QStringLiteral("s%1.mod").arg(i)), text.toUtf8(),
                       task))
            return false;
    }
    return true;
}

void printRow(QTextStream &out, const char *what, const QVector<double> &seconds,
              const Task &task)
{
    const double megabytes = task.bytes / 1e6;
    const Figures<double> f = figures(seconds);
    out << "  " << what << ": min " << f.min * 1e3 << " ms (" << megabytes / f.min
        << " MB/s), median " << f.median * 1e3 << " ms (" << megabytes / f.median << " MB/s)\n";
}

void printRatio(QTextStream &out, const char *what, const QVector<double> &analysis,
                const QVector<double> &floor)
{
    const Figures<double> a = figures(analysis);
    const Figures<double> f = figures(floor);
    out << "  " << what << " / floor: " << a.min / f.min << " (min), " << a.median / f.median
        << " (median)\n";
}

// Runs the task: fresh analyses alternate between the two folders (every result differs
// from the tree's), unchanged ones analyse the same folder again; the floor between them.
// Adds the comment line at the top of each file, or takes it away again.
bool toggleEdit(const QStringList &files)
{
    const QByteArray edit("// edited\n");
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = file.readAll();
        file.close();
        text = text.startsWith(edit) ? text.mid(edit.size()) : edit + text;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            return false;
    }
    return true;
}

void measure(QTextStream &out, const char *name, const KNGrammar &grammar, const QString &a,
             const QString &b, const Task &task, const Task &otherTask, int runs,
             double goal = 0)
{
    KNAnalyser analyser(&grammar);
    QObject context;
    QElapsedTimer timer;
    QVector<double> fresh, unchanged, edited, deletion, floor;
    QRegularExpression pattern(grammar.pattern(QStringLiteral("func_end")),
                               QRegularExpression::CaseInsensitiveOption);
    pattern.optimize();
    int matches = 0;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        analyser.analyseProgram(&context, run % 2 ? b : a);
        fresh.append(timer.nsecsElapsed() / 1e9);
        // The replaced results go when the analyser's thread returns to its event loop.
        timer.start();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deletion.append(timer.nsecsElapsed() / 1e9);

        timer.start();
        analyser.analyseProgram(&context, run % 2 ? b : a);
        unchanged.append(timer.nsecsElapsed() / 1e9);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (!toggleEdit(run % 2 ? otherTask.files : task.files)) {
            out << "cannot edit the task files\n";
            return;
        }
        timer.start();
        analyser.analyseProgram(&context, run % 2 ? b : a);
        edited.append(timer.nsecsElapsed() / 1e9);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        timer.start();
        matches = floorPass(task.files, pattern);
        floor.append(timer.nsecsElapsed() / 1e9);
    }
    // The editor's name lists, as completion and the builders read them.
    QVector<double> reading;
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        listed = 0;
        for (const QString &file : analyser.names(QString())) {
            for (const char *path : {".var.GLOBAL.int", ".var.LOCAL.robtarget", ".func.GLOBAL.TRAP",
                                     ".func.all", ".ins.all"}) {
                listed += analyser.names(file + QLatin1String(path)).size();
            }
            if (analyser.contains(file + QStringLiteral(".func.all"), QStringLiteral("R1")))
                listed += analyser.value(file + QStringLiteral(".func.all.r1.s")).toInt();
        }
        reading.append(timer.nsecsElapsed() / 1e9);
    }
    int routines = 0;
    int sockets = 0;
    const QStringList files = analyser.names(QString());
    for (const QString &file : files) {
        routines += analyser.names(file + QStringLiteral(".func.all")).size();
        sockets += analyser.names(file + QStringLiteral(".ins.all")).size();
    }
    out << name << ": " << files.size() << " files, " << task.lines << " lines, "
        << task.bytes / 1e6 << " MB, " << routines << " routines, " << sockets
        << " sockets; " << runs << " runs\n";
    printRow(out, "analyseProgram, fresh", fresh, task);
    printRow(out, "analyseProgram, again unchanged", unchanged, task);
    printRow(out, "analyseProgram, every file edited", edited, task);
    printRow(out, "floor: read + one compiled pattern per line", floor, task);
    out << "  (" << matches << " floor matches; deleting the replaced nodes afterwards: median "
        << figures(deletion).median * 1e3 << " ms)\n";
    printRatio(out, "fresh", fresh, floor);
    printRatio(out, "unchanged", unchanged, floor);
    printRatio(out, "edited", edited, floor);
    // Lookups in the finished tree, nothing read from a file: no floor of reading files fits
    // them, so the time per name stands for itself.
    const Figures<double> read = figures(reading);
    out << "  reading the editor's name lists of every file (" << listed << " names): min "
        << read.min * 1e3 << " ms, median " << read.median * 1e3 << " ms ("
        << read.median * 1e6 / qMax(1, listed) << " us per name)\n";
    if (goal > 0) {
        const double megabytes = task.bytes / 1e6;
        const double goalSeconds = megabytes / goal;
        const Figures<double> f = figures(floor);
        out << "  goal " << goal << " MB/s: " << goalSeconds * 1e3 << " ms = "
            << goalSeconds / f.min << " x this run's floor (min), " << goalSeconds / f.median
            << " (median); fresh reaches it where the floor reads "
            << goal * figures(fresh).min / f.min << " MB/s or more (min)\n";
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? qMax(2, QByteArray(argv[1]).toInt()) : 15;
    QTemporaryDir dir;
    Task large, largeOther, small, smallOther;
    const QString largeA = dir.filePath(QStringLiteral("large/a"));
    const QString largeB = dir.filePath(QStringLiteral("large/b"));
    const QString smallA = dir.filePath(QStringLiteral("small/a"));
    const QString smallB = dir.filePath(QStringLiteral("small/b"));
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool withLarge = only.isEmpty() || only == QLatin1String("large");
    const bool withSmall = only.isEmpty() || only == QLatin1String("small");
    if ((withLarge && (!largeTask(largeA, 0, &large) || !largeTask(largeB, 1, &largeOther)))
        || (withSmall && (!smallTask(smallA, 0, &small) || !smallTask(smallB, 1, &smallOther)))) {
        out << "cannot write the task files\n";
        return 1;
    }
    const KNGrammar grammar;
    if (withLarge)
        measure(out, "large task", grammar, largeA, largeB, large, largeOther, runs);
    if (withSmall) {
        measure(out, "many small files", grammar, smallA, smallB, small, smallOther, runs,
                SmallFilesGoal);
    }
    return 0;
}
