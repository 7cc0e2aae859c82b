// Program-file analysis speed: a generated task of 100 000 lines in ten modules (declarations
// at each module's head, procedures and traps full of motion instructions, control blocks,
// comments, sockets), analysed as the editor asks for it on every save and task switch.
// Beside it, the floor: reading the same files line by line and matching one compiled pattern
// against every line. Prints figures; asserts nothing.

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
constexpr int Runs = 10;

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

QString module(int index)
{
    QStringList lines{QStringLiteral("MODULE m%1").arg(index)};
    for (int i = 0; i < DeclarationsPerModule; ++i)
        lines.append(pick(Declarations, i));
    int routine = 0;
    while (lines.size() + RoutineLength + 3 < LinesPerModule) {
        lines.append(routine % 5 == 4 ? QStringLiteral("TRAP t%1").arg(routine)
                                      : QStringLiteral("PROC r%1()").arg(routine));
        // Sockets are few: one per routine.
        lines.append(
            QStringLiteral("    SocketCreate(\"127.0.0.1\",5000,\"sock%1\")").arg(routine));
        for (int i = 1; i < RoutineLength; ++i)
            lines.append(pick(Body, routine * RoutineLength + i));
        lines.append(routine % 5 == 4 ? QStringLiteral("ENDTRAP") : QStringLiteral("ENDPROC"));
        lines.append(QString());
        ++routine;
    }
    while (lines.size() < LinesPerModule - 1)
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QStringList files;
    qint64 bytes = 0;
    for (int i = 0; i < Modules; ++i) {
        const QByteArray text = module(i).toUtf8();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("m%1.mod").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
        files.append(path);
        bytes += text.size();
    }
    const double lines = double(Modules) * LinesPerModule;
    const double megabytes = bytes / 1e6;

    const KNGrammar grammar;
    KNAnalyser analyser(&grammar);
    QObject context;
    double analysis = 1e9;
    QElapsedTimer timer;
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        analyser.analyseProgram(&context, dir.path());
        analysis = std::min(analysis, timer.nsecsElapsed() / 1e9);
        // The replaced results go when the analyser's thread returns to its event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QRegularExpression pattern(grammar.pattern(QStringLiteral("func_end")),
                               QRegularExpression::CaseInsensitiveOption);
    pattern.optimize();
    double floor = 1e9;
    int matches = 0;
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        matches = floorPass(files, pattern);
        floor = std::min(floor, timer.nsecsElapsed() / 1e9);
    }

    int routines = 0;
    int sockets = 0;
    for (const QString &name : analyser.names(QString())) {
        routines += analyser.names(name + QStringLiteral(".func.all")).size();
        sockets += analyser.names(name + QStringLiteral(".ins.all")).size();
    }
    out << "task: " << Modules << " modules, " << lines << " lines, " << megabytes << " MB, "
        << routines << " routines, " << sockets << " sockets\n";
    out << "analyseProgram (best of " << Runs << "): " << analysis * 1e3 << " ms, "
        << qRound64(lines / analysis) << " lines/s, " << megabytes / analysis << " MB/s\n";
    out << "floor: read + one compiled pattern per line (best of " << Runs
        << "): " << floor * 1e3 << " ms, " << qRound64(lines / floor) << " lines/s, "
        << megabytes / floor << " MB/s, " << matches << " matches\n";
    out << "analysis / floor: " << analysis / floor << "\n";
    return 0;
}
