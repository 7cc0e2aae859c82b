// A large task (many module files, in folders) imported through the task exchange step: the
// time until its modules are listed beside a bare floor, the same tree copied by `cp -r` and
// made durable by one `sync`, in the same run (the runs in turn, each after a sync, so that
// none pays for what another left to write). Goal: at 2 000 files in 200 folders the import
// takes at most twice the floor. Also the station's replacing folder copy (each file written
// beside its name, synced and renamed) of the same tree, and the longest stretch the GUI
// thread was held while the files were copied, placed and listed (goal: no hold over 50 ms).
// Prints min and median of each; asserts nothing.
//
//     bench_taskcopy [--files N] [--folders F] [--kib K] [--repeats R]
//
// The files are spread evenly over the task folder itself and F - 1 folders in it
// (--folders 1: all in the task folder).

#include "benchoption.h"
#include "benchfigures.h"
#include "wizardstation.h"

#include "wizards/checktable.h"
#include "wizards/taskimexportdecisionwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// The folder of file i: the task folder itself for the first share, then "lib001", ...
QString folderOf(int i, int files, int folders)
{
    const int index = int(qint64(i) * folders / files);
    return index == 0 ? QString() : QString::asprintf("lib%03d/", index);
}

// The number of files folderOf puts in the task folder itself.
int topLevelFiles(int files, int folders)
{
    int count = 0;
    for (int i = 0; i < files && folderOf(i, files, folders).isEmpty(); ++i)
        ++count;
    return count;
}

bool writeTask(const QString &folder, int files, int folders, int kib)
{
    // Program text, so that the rebuild after the import reads what a task holds.
    QByteArray text = "MODULE m\nGLOBAL PROC p()\n";
    while (text.size() < kib * 1024)
        text += "    ! a comment line that stands for the body of the routine\n";
    text += "ENDPROC\nENDMODULE\n";
    for (int i = 0; i < files; ++i) {
        const QString file = QDir(folder).filePath(folderOf(i, files, folders)
                                                   + QString::asprintf("m%05d.mod", i));
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return false;
    }
    return true;
}

// cp -r of the tree, then one sync: the least the import's copy can cost.
bool bareCopy(const QString &from, const QString &to)
{
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), from, to}) != 0)
        return false;
    ::sync();
    return true;
}

double ratio(qint64 part, qint64 whole)
{
    return whole > 0 ? double(part) / double(whole) : 0.0;
}

int fileCount(const doral::ModuleObject *list, const QString &task)
{
    for (const doral::ModuleObject *row : list->cmobjs()) {
        if (row->cmobj(QStringLiteral("name"))->getString() == task)
            return row->cmobj(QStringLiteral("files"))->size();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int files = std::max(1, benchOption(args, QStringLiteral("--files"), 2000));
    const int folders
        = std::clamp(benchOption(args, QStringLiteral("--folders"), 200), 1, files);
    const int kib = benchOption(args, QStringLiteral("--kib"), 100);
    const int repeats = std::max(1, benchOption(args, QStringLiteral("--repeats"), 5));
    constexpr int Long = 600000;
    const int listedFiles = topLevelFiles(files, folders);

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    wizardstation::Station station;
    wizardstation::Station::setCurrentProject(QStringLiteral("RC1/cell"));
    doral::ModuleObject *list = wizardstation::Station::node(QStringLiteral("task._list"));
    const QString source = folder.filePath(QStringLiteral("from"));
    const QString task = QDir(source).filePath(QStringLiteral("big"));
    if (!writeTask(task, files, folders, kib)) {
        std::fprintf(stderr, "cannot write the task\n");
        return 1;
    }
    const QString target = station.path(QStringLiteral("RC1/cell/big"));
    const QString copy = folder.filePath(QStringLiteral("copy"));

    std::vector<qint64> floor;
    std::vector<qint64> replacing;
    std::vector<qint64> took;
    std::vector<qint64> holds;
    std::vector<qint64> allHolds;
    for (int i = 0; i < repeats; ++i) {
        // The floor: cp -r and one sync, nothing else running.
        ::sync();
        QElapsedTimer clock;
        clock.start();
        if (!bareCopy(task, copy) || mestra::pathCount(copy) != files) {
            std::fprintf(stderr, "cannot copy the task with cp\n");
            return 1;
        }
        floor.push_back(clock.elapsed());
        mestra::rmAll(copy);

        // The station's folder copy that replaces each file in place.
        ::sync();
        clock.restart();
        if (!mestra::copyDirectoryFiles(task, copy)) {
            std::fprintf(stderr, "cannot copy the task\n");
            return 1;
        }
        replacing.push_back(clock.elapsed());
        mestra::rmAll(copy);

        list->importFromJson(nullptr, QJsonArray{QJsonObject{{"name", "weld"}}});
        mestra::rmAll(target);
        wizardstation::OwnerPage *page = station.page;
        page->changeState(QStringLiteral("import"));
        QPointer<plova::TaskImexportDecisionWizard> wizard
            = new plova::TaskImexportDecisionWizard(true, page, page->stepArea());
        page->showWizard(wizard);
        wizard->choosePath(source);
        if (!QTest::qWaitFor([&] { return !wizard->isWorking(); }, Long))
            return 1;
        wizard->items()->setChecked(0, true);

        // The longest gap between turns of the event loop, over all and over those that
        // ended before the modules were listed (the rebuild after the import left out), and
        // when they were listed; the rebuild turns the event loop in its own.
        qint64 longest = 0;
        qint64 longestImporting = 0;
        qint64 listed = -1;
        QElapsedTimer gap;
        QTimer tick;
        tick.setInterval(1);
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 held = gap.restart();
            longest = std::max(longest, held);
            if (listed >= 0)
                return;
            longestImporting = std::max(longestImporting, held);
            if (fileCount(list, QStringLiteral("big")) == listedFiles)
                listed = clock.elapsed();
        });
        ::sync();
        clock.restart();
        gap.start();
        tick.start();
        page->press("btnNext");
        if (!QTest::qWaitFor([&] { return !wizard || !wizard->isWorking(); }, Long)) {
            std::fprintf(stderr, "the import did not end\n");
            return 1;
        }
        tick.stop();
        if (fileCount(list, QStringLiteral("big")) != listedFiles
            || mestra::pathCount(target) != files) {
            std::fprintf(stderr, "the import is not complete\n");
            return 1;
        }
        took.push_back(listed >= 0 ? listed : clock.elapsed());
        holds.push_back(longestImporting);
        allHolds.push_back(longest);
        page->changeState(QStringLiteral("idle"));
        QCoreApplication::processEvents();
    }

    const Figures f = figures(floor);
    const Figures r = figures(replacing);
    const Figures t = figures(took);
    const Figures h = figures(holds);
    const Figures a = figures(allHolds);
    std::printf("task of %d files in %d folders, %d KiB each (%.0f MB), %d repeats\n", files,
                folders, kib, files * kib / 1024.0, repeats);
    std::printf("floor, cp -r and one sync: min %lld ms, median %lld ms\n", (long long)f.min,
                (long long)f.median);
    std::printf("import until its modules are listed: min %lld ms, median %lld ms; "
                "ratio of medians to the floor %.2f (goal <= 2)\n",
                (long long)t.min, (long long)t.median, ratio(t.median, f.median));
    std::printf("the station's replacing folder copy (each file synced and renamed): "
                "min %lld ms, median %lld ms; ratio of medians to the floor %.2f\n",
                (long long)r.min, (long long)r.median, ratio(r.median, f.median));
    std::printf("longest hold of the GUI thread while the task was copied, placed and listed: "
                "min %lld ms, median %lld ms; goal <= 50 ms\n",
                (long long)h.min, (long long)h.median);
    std::printf("longest hold with the project rebuild that follows the import: min %lld ms, "
                "median %lld ms\n",
                (long long)a.min, (long long)a.median);
    return 0;
}
