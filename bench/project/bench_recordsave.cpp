// Saving a large point list (10 000 points) while the window goes on: the save in the
// background (the list copied in slices on the GUI thread, written on a worker) against the
// same save on the GUI thread, which is its floor and what the window was held for before.
// Prints, over the repeats, the minimum and median of: the longest hold of the GUI thread
// during the background save (a zero timer ticks on every turn of the event loop; the longest
// gap between two ticks), the time until its file is written, and the floor; then the longest
// gap of an idle event loop over as long (what the machine's load alone gives), and whether the
// two files are the same bytes. Asserts nothing; the hold should stay under 50 ms.
//
//   bench_recordsave [--points N] [--repeats R]

#include "../benchfigures.h"
#include "../benchoption.h"
#include "benchworkspace.h"

#include "project/projectrecords.h"

#include <core/doral.h>
#include <core/moduleobject.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using doral::ModuleObject;

const QString Kind = QStringLiteral("point");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

void fillPoints(ModuleObject *project, int count)
{
    const ModuleObject *defaults = project->rmobj(QStringLiteral("point.default"));
    ModuleObject *list = plova::ProjectRecords::list(Kind);
    list->clear(nullptr, true, true);
    for (int i = 0; i < count; ++i) {
        const QString element = doral::mIndex(i);
        list->insert(nullptr, element);
        ModuleObject *record = list->cmobj(element);
        record->copyFrom(nullptr, defaults);
        record->set(nullptr, QStringLiteral("id"), i, false);
        record->set(nullptr, QStringLiteral("name"), QStringLiteral("point%1").arg(i), false);
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Background
{
    double longestHoldMs = 0;
    double totalMs = 0;
};

// Turns the event loop until end says so (or, with no end, for idleMs), a zero timer
// measuring the longest gap between two turns.
Background turnWhile(const std::function<QObject *()> &start, int idleMs)
{
    Background result;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.longestHoldMs = std::max(result.longestHoldMs, (now - last) / 1e6);
        last = now;
    });
    ticker.start(0);
    QEventLoop loop;
    std::unique_ptr<QObject> job(start ? start() : nullptr);
    if (auto *save = qobject_cast<plova::RecordSave *>(job.get()))
        QObject::connect(save, &plova::RecordSave::finished, &loop, &QEventLoop::quit);
    else
        QTimer::singleShot(idleMs, &loop, &QEventLoop::quit);
    loop.exec();
    result.totalMs = clock.nsecsElapsed() / 1e6;
    return result;
}

void print(const char *what, const std::vector<double> &values)
{
    out() << QStringLiteral("%1: min %2 ms, median %3 ms")
                 .arg(QLatin1String(what), -48)
                 .arg(figures(values).min, 0, 'f', 1)
                 .arg(figures(values).median, 0, 'f', 1)
          << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int points = benchOption(app.arguments(), QStringLiteral("--points"), 10000);
    const int repeats = qMax(1, benchOption(app.arguments(), QStringLiteral("--repeats"), 3));
    BenchWorkspace workspace;
    fillPoints(workspace.project()->mobj(), points);
    const QString path = plova::ProjectRecords::filePath(Kind);
    out() << "points: " << points << ", repeats: " << repeats << Qt::endl;

    std::vector<double> holds, totals, floors, idleHolds;
    bool same = true;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        const Background background =
            turnWhile([] { return new plova::RecordSave(nullptr, Kind); }, 0);
        holds.push_back(background.longestHoldMs);
        totals.push_back(background.totalMs);
        // The machine's own share: the longest gap while the loop turns with nothing to do.
        idleHolds.push_back(turnWhile(nullptr, int(background.totalMs)).longestHoldMs);
        const QByteArray written = bytesOf(path);
        QElapsedTimer clock;
        clock.start();
        plova::ProjectRecords::save(nullptr, Kind);
        floors.push_back(clock.nsecsElapsed() / 1e6);
        same = same && !written.isEmpty() && written == bytesOf(path);
    }
    print("longest GUI-thread hold, background save", holds);
    print("background save until written", totals);
    print("floor: the same save on the GUI thread", floors);
    print("longest gap of an idle event loop as long", idleHolds);
    out() << QStringLiteral("hold / floor (medians): %1; same bytes as the floor's file: %2")
                 .arg(figures(holds).median / figures(floors).median, 0, 'f', 3)
                 .arg(same ? QStringLiteral("yes") : QStringLiteral("NO"))
          << Qt::endl;
    return 0;
}
