// Declaration reading speed: one declaration of a 999-element array per type, and a program's
// worth of mixed declaration lines. Prints figures; asserts nothing.

#include "language/kngrammar.h"
#include "language/knvar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <algorithm>

namespace {

// Joins count copies with commas: ("1", 3) gives "1,1,1", the element list of an array
// initialiser.
QString repeated(const QString &item, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(item);
    return items.join(QLatin1Char(','));
}

// Mixed lines as a program module holds them, with some that are no declaration.
QStringList mixedLines(int count)
{
    // Twelve kinds in turn; two of them, the MoveJ line and the PROC line, are no declarations, so
    // at most ten of every twelve lines can be accepted.
    const QStringList kinds = {
        QStringLiteral("VAR int i%1 = %1"),
        QStringLiteral("LOCAL PERS double d%1 = 1.5e-3"),
        QStringLiteral("GLOBAL CONST bool b%1 = true"),
        QStringLiteral("VAR string s%1 = \"text, %1\""),
        QStringLiteral("PERS robtarget p%1 = p:{{100,200.5,300},{1,0,0,0},0}"
                       "{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}"),
        QStringLiteral("VAR jointtarget j%1 = j:{0,10,20,30,40,50,60}{EJ 0,0,0,0,0,0}"),
        QStringLiteral("CONST speed v%1 = v:{50,500,100,0,0}"),
        QStringLiteral("VAR int a%1[3][2] = {{1,2},{3,4},{5,6}}"),
        QStringLiteral("VAR clock c%1"),
        QStringLiteral("MoveJ p%1,v100,z10,tool0"),
        QStringLiteral("VAR num n%1 = 1"),
        QStringLiteral("PROC r%1()"),
    };
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(kinds.at(i % kinds.size()).arg(i));
    return lines;
}

double megabytes(const QStringList &lines)
{
    qint64 bytes = 0;
    for (const QString &line : lines)
        bytes += line.toUtf8().size() + 1;
    return bytes / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QElapsedTimer timer;
    // Grammar construction is timed on its own, since it runs once before any line is read.
    timer.start();
    const KNGrammar grammar;
    out << "grammar construction: " << timer.nsecsElapsed() / 1e6 << " ms\n";

    // Four element types of rising weight; the string element holds a comma and braces inside its
    // quotes.
    const QList<QPair<QString, QString>> elements = {
        {QStringLiteral("int"), QStringLiteral("-123")},
        {QStringLiteral("double"), QStringLiteral("1.5e-3")},
        {QStringLiteral("string"), QStringLiteral("\"a, {b}\"")},
        {QStringLiteral("robtarget"),
         QStringLiteral("p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}")},
    };
    // The last row shows the growth with the element count.
    QList<QPair<QPair<QString, QString>, int>> arrays;
    for (const auto &element : elements)
        arrays.append({element, 999});
    // One more row of ints at 9990 elements, ten times the 999 of the first row, so the two int
    // rows show the growth.
    arrays.append({elements.first(), 9990});
    for (const auto &array : arrays) {
        const auto &element = array.first;
        // The line reads as "VAR int big[999] = {-123,-123,...}" with the element repeated as many
        // times as the size says.
        const QString line = QStringLiteral("VAR %1 big[%2] = {%3}")
                                 .arg(element.first).arg(array.second)
                                 .arg(repeated(element.second, array.second));
        constexpr int runs = 50;
        KNVar var;
        bool ok = true;
        timer.restart();
        for (int i = 0; i < runs; ++i)
            ok = grammar.parseVar(line, &var) && ok;
        const double ms = timer.nsecsElapsed() / 1e6 / runs;
        // The rate divides characters by milliseconds, giving thousands per second; dividing by
        // 1e3 more gives millions of characters per second, printed as MB/s.
        out << "parseVar " << array.second << "-element " << element.first << " array (" << line.size()
            << " chars): " << ms << " ms per line, " << line.size() / ms / 1e3
            << " MB/s" << (ok ? "" : "  (refused!)") << '\n';
    }

    // Lines no declaration can be read from, where every character is a start the search
    // tries: 256 KB of punctuation, and of letters. Floor: one pass over the line (counting
    // its filler). Min and median of 5 runs.
    for (const QChar filler : {QLatin1Char(';'), QLatin1Char('x')}) {
        // 256 * 1024 = 262144 characters of one filler.
        const QString line(256 * 1024, filler);
        QVector<double> times;
        QVector<double> floors;
        for (int run = 0; run < 5; ++run) {
            KNVar var;
            timer.restart();
            grammar.parseVar(line, &var);
            times << timer.nsecsElapsed() / 1e6;
            timer.restart();
            // The volatile store keeps the count from being dropped as unused, so the floor really
            // makes its one pass.
            volatile int seen = line.count(filler);
            (void)seen;
            floors << timer.nsecsElapsed() / 1e6;
        }
        // Sorted, the first of the five times is the minimum and the third, at(2), is the median.
        std::sort(times.begin(), times.end());
        std::sort(floors.begin(), floors.end());
        out << "parseVar 256 KB line of '" << filler << "': min " << times.first()
            << " ms, median " << times.at(2) << " ms; floor (one pass) min " << floors.first()
            << " ms, median " << floors.at(2) << " ms; ratio of medians "
            << times.at(2) / qMax(floors.at(2), 1e-6) << '\n';
    }

    const QStringList lines = mixedLines(100000);
    int accepted = 0;
    timer.restart();
    for (const QString &line : lines) {
        // A fresh KNVar per line, so no result from an earlier line is carried into the next.
        KNVar var;
        accepted += grammar.parseVar(line, &var) ? 1 : 0;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Lines per second and MB/s come from one pass of the 100000 lines, not from a best of several
    // runs.
    out << "parseVar 100000 mixed lines: " << seconds * 1e3 << " ms, "
        << qRound(lines.size() / seconds) << " lines/s, " << megabytes(lines) / seconds
        << " MB/s, " << accepted << " declarations\n";
    return 0;
}
