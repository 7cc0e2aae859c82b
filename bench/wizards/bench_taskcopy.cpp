// A large task (many module files) imported through the task exchange step: the longest
// stretch the GUI thread was held while its files were copied, placed and listed, beside the
// plain copy of the same folder on one thread as floor, in the same run. Goal: no hold over
// 50 ms. Prints min and median of each; asserts nothing.
//
//     bench_taskcopy [--files N] [--kib K] [--repeats R]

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
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool writeTask(const QString &folder, int files, int kib)
{
    QDir().mkpath(folder);
    // Program text, so that the rebuild after the import reads what a task holds.
    QByteArray text = "MODULE m\nGLOBAL PROC p()\n";
    while (text.size() < kib * 1024)
        text += "    ! a comment line that stands for the body of the routine\n";
    text += "ENDPROC\nENDMODULE\n";
    for (int i = 0; i < files; ++i) {
        QFile out(QDir(folder).filePath(QString::asprintf("m%05d.mod", i)));
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return false;
    }
    return true;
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
    const int files = benchOption(args, QStringLiteral("--files"), 2000);
    const int kib = benchOption(args, QStringLiteral("--kib"), 100);
    const int repeats = std::max(1, benchOption(args, QStringLiteral("--repeats"), 5));
    constexpr int Long = 600000;

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    wizardstation::Station station;
    wizardstation::Station::setCurrentProject(QStringLiteral("RC1/cell"));
    doral::ModuleObject *list = wizardstation::Station::node(QStringLiteral("task._list"));
    const QString source = folder.filePath(QStringLiteral("from"));
    if (!writeTask(QDir(source).filePath(QStringLiteral("big")), files, kib)) {
        std::fprintf(stderr, "cannot write the task\n");
        return 1;
    }
    const QString target = station.path(QStringLiteral("RC1/cell/big"));

    // The floor: the same folder copied on one thread, nothing else running.
    std::vector<qint64> floor;
    for (int i = 0; i < repeats; ++i) {
        const QString copy = folder.filePath(QStringLiteral("floor"));
        QElapsedTimer clock;
        clock.start();
        if (!mestra::copyDirectoryFiles(QDir(source).filePath(QStringLiteral("big")), copy)) {
            std::fprintf(stderr, "cannot copy the task\n");
            return 1;
        }
        floor.push_back(clock.elapsed());
        mestra::rmAll(copy);
    }

    std::vector<qint64> took;
    std::vector<qint64> holds;
    std::vector<qint64> allHolds;
    for (int i = 0; i < repeats; ++i) {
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
        // ended before the last module was listed (the rebuild after the import left out).
        qint64 longest = 0;
        qint64 longestImporting = 0;
        QElapsedTimer gap;
        QTimer tick;
        tick.setInterval(1);
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 held = gap.restart();
            longest = std::max(longest, held);
            if (fileCount(list, QStringLiteral("big")) < files)
                longestImporting = std::max(longestImporting, held);
        });
        QElapsedTimer clock;
        clock.start();
        gap.start();
        tick.start();
        page->press("btnNext");
        qint64 listed = -1;
        if (!QTest::qWaitFor(
                [&] {
                    if (listed < 0 && fileCount(list, QStringLiteral("big")) == files)
                        listed = clock.elapsed();
                    return !wizard || !wizard->isWorking();
                },
                Long)) {
            std::fprintf(stderr, "the import did not end\n");
            return 1;
        }
        tick.stop();
        if (fileCount(list, QStringLiteral("big")) != files
            || QDir(target).entryList(QDir::Files).size() != files) {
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
    const Figures t = figures(took);
    const Figures h = figures(holds);
    const Figures a = figures(allHolds);
    std::printf("task of %d files, %d KiB each (%.0f MB), %d repeats\n", files, kib,
                files * kib / 1024.0, repeats);
    std::printf("plain copy on one thread (floor): min %lld ms, median %lld ms\n",
                (long long)f.min, (long long)f.median);
    std::printf("import until every module is listed: min %lld ms, median %lld ms; "
                "ratio of medians to the floor %.2f\n",
                (long long)t.min, (long long)t.median,
                f.median > 0 ? double(t.median) / double(f.median) : 0.0);
    std::printf("longest hold of the GUI thread while the task was copied, placed and listed: "
                "min %lld ms, median %lld ms; goal <= 50 ms\n",
                (long long)h.min, (long long)h.median);
    std::printf("longest hold with the project rebuild that follows the import: min %lld ms, "
                "median %lld ms\n",
                (long long)a.min, (long long)a.median);
    return 0;
}
