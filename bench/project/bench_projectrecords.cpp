// The project module's data at the size of a large project (10 000 points, 2 000 variables,
// 200 tools, 200 work objects, 200 user frames, 200 IO signals, 20 tasks): saving and
// loading the seven record files, and exporting and importing the module's cache, as a
// project switch and a start and end of the station do. Prints the minimum and median time of
// each step over the repeats; asserts nothing. Each should stay under one second.
//
// Each file load is paired with its floor from the same run: QXmlStreamReader reading the same
// file without building anything. Last, what one point costs in point.xml (bytes and XML
// elements), and the whole process's peak memory beside the tree the bench fills itself
// (what the fill added to the resident memory).
//
//   bench_projectrecords [--points N] [--repeats R]
//
// --points sets the number of points (the other kinds keep their size), for the growth of a
// load with the number of records.
//
// What limits a project of 100 000 points is its size, not a cost per step: a point is 58
// XML elements (its template's nodes, each a node of the tree once loaded) and about 3 KB of
// point.xml, so 100 000 points are a file of 307 MB that takes the XML reader alone 5 s, and
// a tree of about 1.2 GB (some 12 KB a point); the process peaks near 1.5 GB (2026-12-15,
// load average 15 on 8 cores: peak 1502 MiB, filled tree 1180 MiB).

#include "../benchfigures.h"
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
#include <QFileInfo>
#include <QTextStream>
#include <QXmlStreamReader>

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

class FigureTable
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
    void print(const std::map<QString, QString> &floors) const
    {
        for (const QString &what : m_order) {
            const Figures<double> f = figures(m_times.at(what));
            out() << QStringLiteral("%1: min %2 ms, median %3 ms (peak so far %4 MiB)")
                         .arg(what, -46)
                         .arg(f.min, 0, 'f', 1)
                         .arg(f.median, 0, 'f', 1)
                         .arg(m_peaks.at(what));
            const auto floor = floors.find(what);
            if (floor != floors.end()) {
                const double floorMedian = figures(m_times.at(floor->second)).median;
                out() << QStringLiteral("; floor median %1 ms, ratio %2")
                             .arg(floorMedian, 0, 'f', 1)
                             .arg(f.median / floorMedian, 0, 'f', 2);
            }
            out() << Qt::endl;
        }
    }

private:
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

// The floor of a load: the file read through the XML reader, nothing built. Returns the
// number of its elements.
qint64 readOnly(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&file);
    int tokens = 0;
    qint64 elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
        ++tokens;
    }
    if (reader.hasError() || tokens == 0)
        out() << "floor: cannot read " << path << Qt::endl;
    return elements;
}

// What one point costs in its file: bytes and XML elements (each a node of the tree once
// loaded), the measure of how far a project's points can grow.
void printPointSize(int points)
{
    const QString path = ProjectRecords::filePath(QStringLiteral("point"));
    const qint64 bytes = QFileInfo(path).size();
    const qint64 elements = readOnly(path);
    out() << QStringLiteral("%1: %2 MB, %3 XML elements; per point %4 KB and %5 elements")
                 .arg(RecordFiles::fileName(QStringLiteral("point")))
                 .arg(bytes / 1e6, 0, 'f', 1)
                 .arg(elements)
                 .arg(bytes / 1e3 / qMax(1, points), 0, 'f', 2)
                 .arg(double(elements) / qMax(1, points), 0, 'f', 1)
          << Qt::endl;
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
    FigureTable figures;
    std::map<QString, QString> floors;
    const long residentBefore = residentKb("VmRSS:");
    figures.measure(QStringLiteral("fill records"), [&] { fill(node, kinds); });
    // The bench's own copy of the records, which a station holds as its project's tree too.
    const long filledTree = (residentKb("VmRSS:") - residentBefore) / 1024;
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
    printPointSize(points);
    out() << "peak memory of the whole process: " << residentKb("VmHWM:") / 1024
          << " MiB, of it the filled tree " << filledTree << " MiB (resident now "
          << residentKb("VmRSS:") / 1024 << " MiB)" << Qt::endl;
    return 0;
}
