// What the export's heap setting costs in memory: the growth of a process's resident memory
// over one project export through the export wizard (ProjectImexportWizard, which packs on
// a worker thread), with the setting the pack makes (a heap top pad kept per arena) and
// without it, each in a process of its own: this program runs itself in turn as each, the
// second with libbench_nomallopt.so preloaded, which turns the pack's mallopt into nothing.
// Prints the growths and their difference, the setting's cost (min, median and max over the
// runs). Asserts nothing.
//
//     bench_packheap [--files N] [--folders F] [--runs R]
//
// The project: N files of 1 KiB in F folders (by default 2 000 in 20), as bench_projectpack
// makes it.

#include "benchfigures.h"
#include "benchoption.h"
#include "benchproject.h"
#include "residentmemory.h"

#include "wizardstation.h"

#include "wizards/checktable.h"
#include "wizards/projectimexportwizard.h"

#include <core/moduleobject.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One export through the wizard in this process; prints "before after" in KiB.
int exportOnce(int files, int folders)
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    wizardstation::Station station;
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.id"),
                                          QStringLiteral("RC1"));
    QTemporaryDir outside;
    const benchproject::Shape shape{"cell", files, folders, 1};
    if (!outside.isValid()
        || !benchproject::writeProject(station.path(QStringLiteral("RC1/cell")), shape)) {
        std::fprintf(stderr, "cannot write the project\n");
        return 1;
    }
    wizardstation::OwnerPage *page = station.page;
    page->changeState(QStringLiteral("export"));
    QPointer<plova::ProjectImexportWizard> wizard
        = new plova::ProjectImexportWizard(false, page, page->stepArea());
    page->showWizard(wizard);
    wizard->items()->setChecked(0, true);
    wizard->choosePath(outside.path());
    const long before = residentKb("VmRSS:");
    page->press("btnNext");
    if (!QTest::qWaitFor([&] { return !wizard || !wizard->isWorking(); }, 600000)
        || !QFile::exists(QDir(outside.path()).filePath(QStringLiteral("cell.zip")))) {
        std::fprintf(stderr, "the export failed\n");
        return 1;
    }
    std::printf("%ld %ld\n", before, residentKb("VmRSS:"));
    return 0;
}

// The growth of a child's resident memory over its export, in KiB; -1 when it failed.
long childGrowth(const QStringList &arguments, const QString &preload)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!preload.isEmpty())
        environment.insert(QStringLiteral("LD_PRELOAD"), preload);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments + QStringList{"--child"});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s", child.readAllStandardError().constData());
        return -1;
    }
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    return figures.size() == 2 ? figures.at(1).toLong() - figures.at(0).toLong() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const int files = std::max(1, benchOption(args, QStringLiteral("--files"), 2000));
    const int folders = std::clamp(benchOption(args, QStringLiteral("--folders"), 20), 1, files);
    if (args.contains(QStringLiteral("--child")))
        return exportOnce(files, folders);

    const int runs = std::max(1, benchOption(args, QStringLiteral("--runs"), 5));
    const QString shim = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("libbench_nomallopt.so"));
    if (!QFile::exists(shim)) {
        std::fprintf(stderr, "%s is missing\n", qPrintable(shim));
        return 1;
    }
    std::vector<long> padded;
    std::vector<long> plain;
    std::vector<long> cost;
    for (int i = 0; i < runs; ++i) {
        const long with = childGrowth(args, QString());
        const long without = childGrowth(args, shim);
        if (with < 0 || without < 0) {
            std::fprintf(stderr, "an export failed\n");
            return 1;
        }
        padded.push_back(with);
        plain.push_back(without);
        cost.push_back(with - without);
    }
    const Figures p = figures(padded);
    const Figures n = figures(plain);
    const Figures c = figures(cost);
    std::printf("one export through the wizard of %d files of 1 KiB in %d folders, %d runs\n",
                files, folders, runs);
    std::printf("  resident growth with the heap top pad: min %ld KiB, median %ld KiB\n", p.min,
                p.median);
    std::printf("  resident growth without it (the floor): min %ld KiB, median %ld KiB\n",
                n.min, n.median);
    std::printf("  the setting's cost: min %ld KiB, median %ld KiB, max %ld KiB\n", c.min,
                c.median, c.max);
    return 0;
}
