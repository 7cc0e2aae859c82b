// The project module's data at the size of a large project (10 000 points, 2 000 variables,
// 200 tools, 200 work objects, 200 user frames, 200 IO signals, 20 tasks): saving and
// loading the seven record files, and exporting and importing the module's cache, as a
// project switch and a start and end of the station do. Prints one time per step; asserts
// nothing. Each should stay under one second.

#include "benchworkspace.h"

#include "frame/modulenode.h"
#include "project/projectrecords.h"

#include "language/recordfiles.h"

#include <core/doral.h>
#include <core/moduleobject.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <functional>

#include <time.h>

namespace {

using doral::ModuleObject;
using plova::ProjectRecords;

struct KindSize
{
    const char *kind;
    int count;
};

const KindSize Sizes[] = {
    {"task", 20},   {"var", 2000},  {"point", 10000}, {"io", 200},
    {"user_frame", 200}, {"tool", 200}, {"wobj", 200},
};

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Wall time and the thread's processor time (which other programs on the machine inflate less).
void measure(const QString &what, const std::function<void()> &step)
{
    QElapsedTimer timer;
    const double cpuStart = cpuMs();
    timer.start();
    step();
    out() << QStringLiteral("%1: %2 ms (cpu %3 ms)")
                 .arg(what, -44)
                 .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1)
                 .arg(cpuMs() - cpuStart, 0, 'f', 1)
          << Qt::endl;
}

// Full records: each a copy of its kind's template record with a name of its own.
void fill(ModuleObject *project)
{
    for (const KindSize &size : Sizes) {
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

int recordCount()
{
    int count = 0;
    for (const KindSize &size : Sizes)
        count += ProjectRecords::list(QString::fromLatin1(size.kind))->cmobjCount();
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchWorkspace workspace;
    ModuleObject *node = workspace.project()->mobj();
    measure(QStringLiteral("fill records"), [node] { fill(node); });
    out() << "records: " << recordCount() << Qt::endl;

    measure(QStringLiteral("save the seven record files"), [] {
        for (const KindSize &size : Sizes)
            ProjectRecords::save(nullptr, QString::fromLatin1(size.kind));
    });
    for (const KindSize &size : Sizes) {
        const QString kind = QString::fromLatin1(size.kind);
        measure(QStringLiteral("load %1 (%2 records)").arg(RecordFiles::fileName(kind)).arg(size.count),
                [kind] { ProjectRecords::load(nullptr, kind); });
    }
    measure(QStringLiteral("load the seven record files"), [] {
        for (const KindSize &size : Sizes)
            ProjectRecords::load(nullptr, QString::fromLatin1(size.kind));
    });
    out() << "records loaded: " << recordCount() << Qt::endl;

    plova::GuideProject *project = workspace.project();
    measure(QStringLiteral("export the cache"), [project] { plova::exportModuleCache(project); });
    for (const KindSize &size : Sizes)
        ProjectRecords::list(QString::fromLatin1(size.kind))->clear(nullptr, true, true);
    measure(QStringLiteral("import the cache (empty lists)"),
            [project] { plova::importModuleCache(project); });
    out() << "records imported: " << recordCount() << Qt::endl;
    measure(QStringLiteral("import the cache over the same lists"),
            [project] { plova::importModuleCache(project); });
    return 0;
}
