// A project exported to a zip archive (plova::ProjectArchive::pack, on a thread of its own as
// the export step runs it) beside a bare floor, `zip -r` of the same tree and one `sync`, in
// the same run: the runs in turn, each after a sync, so that none pays for what another left
// to write. Then the archive imported again (ProjectArchive::unpack into a scratch folder and
// one sync of its file system, on a thread of its own as the import step runs them) beside
// `unzip` of the same archive and one `sync`. Two projects: many small files (by default
// 20 000 files of 1 KiB in 200 folders) and a few large ones (200 files of 256 KiB in 26
// folders: 50 MiB, 226 entries). Goals: the small files pack within 1.5 times the floor and
// unpack within 1.7 times theirs. Also the pack's page faults and the processor time the
// kernel spent for it (the process's, over the pack). Prints min and median of each and the
// ratio of the medians; asserts nothing.
//
//     bench_projectpack [--files N] [--folders F] [--kib K] [--large 0|1] [--repeats R]
//                       [--main-thread 0|1] [--pack 0|1] [--unpack 0|1]
//
// --files, --folders and --kib shape the project of small files (files spread evenly over
// F folders of the project); --large 0 leaves the project of large files out;
// --main-thread 1 packs and unpacks on the main thread instead (another heap arena of the C
// library); --pack 0 or --unpack 0 leaves that pair out.

#include "benchfigures.h"
#include "benchoption.h"
#include "benchproject.h"

#include "project/backgroundwork.h"
#include "wizards/projectarchive.h"

#include <mestra/fileutils.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using benchproject::Shape;
using benchproject::writeProject;

// A program's run to its end, false (said why) when it failed.
bool runTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(program, arguments);
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return false;
    }
    return true;
}

// zip -r of the project's contents (relative names, as the pack writes them), then one sync:
// the least an archive of the tree can cost.
bool bareZip(const QString &project, const QString &archive)
{
    if (!runTool(QStringLiteral("zip"),
                 {QStringLiteral("-r"), QStringLiteral("-q"), archive, QStringLiteral(".")},
                 project)) {
        return false;
    }
    ::sync();
    return true;
}

// unzip of the archive into a new folder, then one sync: the least its import can cost.
bool bareUnzip(const QString &archive, const QString &folder)
{
    if (!runTool(QStringLiteral("unzip"),
                 {QStringLiteral("-q"), archive, QStringLiteral("-d"), folder},
                 QFileInfo(archive).path())) {
        return false;
    }
    ::sync();
    return true;
}

struct TimedRun
{
    qint64 ms = -1;
    long faults = 0;
    qint64 kernelMs = 0;
};

qint64 msOf(const timeval &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000;
}

// An archive job (true, or false and why) on a worker thread of its own, as the export and
// import steps run it, the event loop of this thread waiting for its end; or on this thread,
// as a program without a GUI may call it.
using Job = std::function<QPair<bool, QString>()>;

TimedRun timeOnce(const char *what, const Job &job, bool mainThread)
{
    QObject context;
    QEventLoop loop;
    QPair<bool, QString> done{false, QString()};
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    if (mainThread) {
        done = job();
    } else {
        plova::runOffGuiThread<QPair<bool, QString>>(
            &context, job, [&](QPair<bool, QString> &result) {
                done = result;
                loop.quit();
            });
        loop.exec();
    }
    TimedRun run;
    run.ms = clock.elapsed();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    run.faults = after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
    run.kernelMs = msOf(after.ru_stime) - msOf(before.ru_stime);
    if (!done.first) {
        std::fprintf(stderr, "the %s failed: %s\n", what, qPrintable(done.second));
        run.ms = -1;
    }
    return run;
}

Job packJob(const QString &project, const QString &archive)
{
    return [project, archive] {
        QString why;
        const bool ok = plova::ProjectArchive::pack(project, archive, &why);
        return qMakePair(ok, why);
    };
}

// As the import step unpacks: into a folder of a scratch folder, whose file system is synced
// once after it.
Job unpackJob(const QString &archive, const QString &scratch)
{
    return [archive, scratch] {
        QString why;
        mestra::FileSystemSync durable(scratch);
        const bool ok = plova::ProjectArchive::unpack(
                            archive, QDir(scratch).filePath(QStringLiteral("project")), &why)
            && durable.sync();
        return qMakePair(ok, why);
    };
}

double ratio(qint64 part, qint64 whole)
{
    return whole > 0 ? double(part) / double(whole) : 0.0;
}

const char *threadName(bool mainThread)
{
    return mainThread ? "the main thread" : "a worker thread";
}

bool packPair(const QString &root, const QString &project, int repeats, bool mainThread)
{
    const QString bare = QDir(root).filePath(QStringLiteral("bare.zip"));
    const QString packed = QDir(root).filePath(QStringLiteral("cell.zip"));
    std::vector<qint64> floor;
    std::vector<qint64> took;
    std::vector<long> faults;
    std::vector<qint64> kernel;
    for (int i = 0; i < repeats; ++i) {
        ::sync();
        QElapsedTimer clock;
        clock.start();
        if (!bareZip(project, bare))
            return false;
        floor.push_back(clock.elapsed());
        QFile::remove(bare);

        ::sync();
        const TimedRun run = timeOnce("pack", packJob(project, packed), mainThread);
        if (run.ms < 0)
            return false;
        took.push_back(run.ms);
        faults.push_back(run.faults);
        kernel.push_back(run.kernelMs);
        QFile::remove(packed);
    }
    const Figures f = figures(floor);
    const Figures t = figures(took);
    const Figures p = figures(faults);
    const Figures k = figures(kernel);
    std::printf("  floor, zip -r and one sync: min %lld ms, median %lld ms\n",
                (long long)f.min, (long long)f.median);
    std::printf("  pack on %s: min %lld ms, median %lld ms; "
                "ratio of medians to the floor %.2f\n",
                threadName(mainThread), (long long)t.min, (long long)t.median,
                ratio(t.median, f.median));
    std::printf("  the pack's page faults: median %ld; kernel time: median %lld ms\n", p.median,
                (long long)k.median);
    std::fflush(stdout);
    return true;
}

// The project's archive, as the pack writes it, unpacked again and again.
bool unpackPair(const QString &root, const QString &project, int repeats, bool mainThread)
{
    const QString archive = QDir(root).filePath(QStringLiteral("cell.zip"));
    const QString bare = QDir(root).filePath(QStringLiteral("unzipped"));
    const QString scratch = QDir(root).filePath(QStringLiteral("scratch"));
    QString why;
    if (!plova::ProjectArchive::pack(project, archive, &why)) {
        std::fprintf(stderr, "the pack failed: %s\n", qPrintable(why));
        return false;
    }
    std::vector<qint64> floor;
    std::vector<qint64> took;
    for (int i = 0; i < repeats; ++i) {
        ::sync();
        QElapsedTimer clock;
        clock.start();
        if (!bareUnzip(archive, bare))
            return false;
        floor.push_back(clock.elapsed());
        if (!mestra::rmAll(bare) || !QDir().mkpath(scratch))
            return false;

        ::sync();
        const TimedRun run = timeOnce("unpack", unpackJob(archive, scratch), mainThread);
        if (run.ms < 0)
            return false;
        took.push_back(run.ms);
        if (!mestra::rmAll(scratch))
            return false;
    }
    const Figures f = figures(floor);
    const Figures t = figures(took);
    std::printf("  floor, unzip and one sync: min %lld ms, median %lld ms\n", (long long)f.min,
                (long long)f.median);
    std::printf("  unpack and one sync on %s: min %lld ms, median %lld ms; "
                "ratio of medians to the floor %.2f\n",
                threadName(mainThread), (long long)t.min, (long long)t.median,
                ratio(t.median, f.median));
    std::fflush(stdout);
    return QFile::remove(archive);
}

struct Pairs
{
    bool pack;
    bool unpack;
    int repeats;
    bool mainThread;
};

bool pairs(const QString &root, const Shape &shape, const Pairs &run)
{
    const QString project = QDir(root).filePath(QStringLiteral("cell"));
    if (!writeProject(project, shape)) {
        std::fprintf(stderr, "cannot write the project\n");
        return false;
    }
    std::printf("%s: %d files in %d folders, %d KiB each (%.1f MiB), %d repeats\n", shape.title,
                shape.files, shape.folders, shape.kib, shape.files * shape.kib / 1024.0,
                run.repeats);
    std::fflush(stdout);
    return (!run.pack || packPair(root, project, run.repeats, run.mainThread))
        && (!run.unpack || unpackPair(root, project, run.repeats, run.mainThread))
        && mestra::rmAll(project);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int files = std::max(1, benchOption(args, QStringLiteral("--files"), 20000));
    const int folders
        = std::clamp(benchOption(args, QStringLiteral("--folders"), 200), 1, files);
    const int kib = std::max(1, benchOption(args, QStringLiteral("--kib"), 1));
    const bool large = benchOption(args, QStringLiteral("--large"), 1) != 0;
    const Pairs run{benchOption(args, QStringLiteral("--pack"), 1) != 0,
                    benchOption(args, QStringLiteral("--unpack"), 1) != 0,
                    std::max(1, benchOption(args, QStringLiteral("--repeats"), 5)),
                    benchOption(args, QStringLiteral("--main-thread"), 0) != 0};

    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    if (!pairs(root.path(),
               {"small files (goals: pack ratio <= 1.5, unpack ratio <= 1.7)", files, folders,
                kib},
               run)) {
        return 1;
    }
    if (large && !pairs(root.path(), {"large files", 200, 26, 256}, run))
        return 1;
    return 0;
}
