// Line classification speed: findInstruction over a program's worth of mixed lines, as the
// editor asks it on every cursor move. Prints figures; asserts nothing.

#include "language/kngrammar.h"
#include "language/knins.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace {

// Lines as a program module holds them: statements of many groups, declarations, control
// lines, comments, blank lines, and long lines that name no instruction.
QStringList mixedLines(int count)
{
    const QStringList kinds = {
        QStringLiteral("    MoveJ p%1,v1000,z50,tool0"),
        QStringLiteral("    MoveL Offs(p%1,0,0,100),v500,fine,tool1,wobj1"),
        QStringLiteral("    SetDO do%1,true"),
        QStringLiteral("    TriggL p%1,v1000,trg1,z50,tool0"),
        QStringLiteral("    SocketReadInt(4,5,\"sock%1\")"),
        QStringLiteral("    n%1 := StrLen(\"some text\")"),
        QStringLiteral("    FCCondForce ninf,pinf,ninf,pinf,-5,%1,false,600"),
        QStringLiteral("    HomeSetAt(%1)"),
        QStringLiteral("    IF i%1 > 3 THEN"),
        QStringLiteral("    WAIT %1"),
        QStringLiteral("    ! comment %1 about the next motion"),
        QStringLiteral("LOCAL VAR robtarget p%1 = p:{{100,200.5,300},{1,0,0,0},0}"
                       "{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}"),
        QStringLiteral("PROC routine%1()"),
        QStringLiteral("ENDPROC"),
        QString(),
        QStringLiteral("    total%1 := total + weight * factor + offset - correction / 2"),
    };
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString &kind = kinds.at(i % kinds.size());
        lines.append(kind.contains(QLatin1String("%1")) ? kind.arg(i) : kind);
    }
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const KNGrammar grammar;
    const QStringList lines = mixedLines(100000);

    constexpr int runs = 5;
    double best = 1e9;
    int found = 0;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        found = 0;
        timer.start();
        for (const QString &line : lines) {
            KNIns ins;
            found += grammar.findInstruction(line, &ins) ? 1 : 0;
        }
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    out << "findInstruction over " << lines.size() << " mixed lines (best of " << runs
        << "): " << best * 1e3 << " ms, " << qRound(lines.size() / best) << " lines/s, "
        << best * 1e6 / lines.size() << " us per line, " << found << " instructions\n";
    return 0;
}
