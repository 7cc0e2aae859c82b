// The project module's data at the size of a large project (10 000 points, 2 000 variables,
// 200 tools, 200 work objects, 200 user frames, 200 IO signals, 20 tasks): saving and
// loading the seven record files, and exporting and importing the module's cache, as a
// project switch and a start and end of the station do. Prints the minimum and median time of
// each step over the repeats; asserts nothing. Each should stay under one second.
//
// Each file load is paired with its floor from the same run: QXmlStreamReader reading the same
// file without building anything. The process's peak memory comes last.
//
//   bench_projectrecords [--points N] [--repeats R]
//
// --points sets the number of points (the other kinds keep their size), for the growth of a
// load with the number of records.

#include "../benchoption.h"
#include "../residentmemory.h"
#include "benchworkspace.h"

#include "frame/modulenode.h"
#include "project/projectrecords.h"

#include "language/recordfiles.h"

#include <core/doral.h>
#include <core/moduleobject.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

using doral::ModuleObject;
using plova::ProjectRecords;

struct KindSize
{
    const char *kind;
    int count;
};

std::vector<KindSize> sizes(int points)
{
    return {{"task", 20},        {"var", 2000}, {"point", points}, {"io", 200},
            {"user_frame", 200}, {"tool", 200}, {"wobj", 200}};
}

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Nodes taken out of the tree go at the next turn of the event loop; the station's loop turns
// between one step and the next, so the bench does too.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Figures
{
public:
    void measure(const QString &what, const std::function<void()> &step)
    {
        QElapsedTimer timer;
        timer.start();
        step();
        const double ms = timer.nsecsElapsed() / 1e6;
        settle();
        if (!m_times.count(what)) {
            m_order.push_back(what);
            m_peaks[what] = residentKb("VmHWM:") / 1024;
        }
        m_times[what].push_back(ms);
    }
    double median(const QString &what) const { return stat(what, false); }
    double minimum(const QString &what) const { return stat(what, true); }
    void print(const std::map<QString, QString> &floors) const
    {
        for (const QString &what : m_order) {
            out() << QStringLiteral("%1: min %2 ms, median %3 ms (peak so far %4 MiB)")
                         .arg(what, -46)
                         .arg(minimum(what), 0, 'f', 1)
                         .arg(median(what), 0, 'f', 1)
                         .arg(m_peaks.at(what));
            const auto floor = floors.find(what);
            if (floor != floors.end()) {
                out() << QStringLiteral("; floor median %1 ms, ratio %2")
                             .arg(median(floor->second), 0, 'f', 1)
                             .arg(median(what) / median(floor->second), 0, 'f', 2);
            }
            out() << Qt::endl;
        }
    }

private:
    double stat(const QString &what, bool least) const
    {
        std::vector<double> times = m_times.at(what);
        std::sort(times.begin(), times.end());
        return least ? times.front() : times[times.size() / 2];
    }
    std::map<QString, std::vector<double>> m_times;
    std::vector<QString> m_order;
    std::map<QString, long> m_peaks;
};

// Full records: each a copy of its kind's template record with a name of its own.
void fill(ModuleObject *project, const std::vector<KindSize> &kinds)
{
    for (const KindSize &size : kinds) {
        const QString kind = QString::fromLatin1(size.kind);
        ModuleObject *kindNode = project->cmobj(kind);
        ModuleObject *defaults = kindNode->cmobj(QStringLiteral("default"));
        ModuleObject *list = ProjectRecords::list(kind);
        list->clear(nullptr, true, true);
        for (int i = 0; i < size.count; ++i) {
            const QString element = doral::mIndex(i);
            list->insert(nullptr, element);
            ModuleObject *record = list->cmobj(element);
            record->copyFrom(nullptr, defaults);
            record->set(nullptr, QStringLiteral("id"), i, false);
            record->set(nullptr, QStringLiteral("name"), kind + QString::number(i), false);
        }
    }
}

int recordCount(const std::vector<KindSize> &kinds)
{
    int count = 0;
    for (const KindSize &size : kinds)
        count += ProjectRecords::list(QString::fromLatin1(size.kind))->cmobjCount();
    return count;
}

// The floor of a load: the file read through the XML reader, nothing built.
void readOnly(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&file);
    int tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    if (reader.hasError() || tokens == 0)
        out() << "floor: cannot read " << path << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int points = benchOption(app.arguments(), QStringLiteral("--points"), 10000);
    const int repeats = qMax(1, benchOption(app.arguments(), QStringLiteral("--repeats"), 3));
    const std::vector<KindSize> kinds = sizes(points);
    BenchWorkspace workspace;
    ModuleObject *node = workspace.project()->mobj();
    Figures figures;
    std::map<QString, QString> floors;
    figures.measure(QStringLiteral("fill records"), [&] { fill(node, kinds); });
    out() << "records: " << recordCount(kinds) << ", repeats: " << repeats << Qt::endl;

    plova::GuideProject *project = workspace.project();
    for (int repeat = 0; repeat < repeats; ++repeat) {
        figures.measure(QStringLiteral("save the seven record files"), [&] {
            for (const KindSize &size : kinds)
                ProjectRecords::save(nullptr, QString::fromLatin1(size.kind));
        });
        for (const KindSize &size : kinds) {
            const QString kind = QString::fromLatin1(size.kind);
            const QString file = RecordFiles::fileName(kind);
            const QString load = QStringLiteral("load %1 (%2 records)").arg(file).arg(size.count);
            const QString floor = QStringLiteral("  floor: read %1 only").arg(file);
            floors[load] = floor;
            figures.measure(floor, [&] { readOnly(ProjectRecords::filePath(kind)); });
            figures.measure(load, [&] { ProjectRecords::load(nullptr, kind); });
        }
        figures.measure(QStringLiteral("load the seven record files"), [&] {
            for (const KindSize &size : kinds)
                ProjectRecords::load(nullptr, QString::fromLatin1(size.kind));
        });
        figures.measure(QStringLiteral("export the cache"),
                        [project] { plova::exportModuleCache(project); });
        for (const KindSize &size : kinds)
            ProjectRecords::list(QString::fromLatin1(size.kind))->clear(nullptr, true, true);
        settle();
        figures.measure(QStringLiteral("import the cache (empty lists)"),
                        [project] { plova::importModuleCache(project); });
        figures.measure(QStringLiteral("import the cache over the same lists"),
                        [project] { plova::importModuleCache(project); });
    }
    out() << "records at the end: " << recordCount(kinds) << Qt::endl;
    figures.print(floors);
    out() << "peak memory: " << residentKb("VmHWM:") / 1024 << " MiB (resident now "
          << residentKb("VmRSS:") / 1024 << " MiB)" << Qt::endl;
    return 0;
}
