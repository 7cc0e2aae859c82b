// Folder walk of the file management page over 100 000 files in 100 folders: the time of a
// walk (count and size in one pass), and how long the page's destruction takes when it
// comes during a walk (to stay under 100 ms). Prints figures; asserts nothing.
//
// bench_filecounter [files]   (default 100000; built once in a temporary folder)

#include "operation/filecontroloptionpage.h"
#include "operation/filecounter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QThread>

#include <cstdio>

namespace {

void makeFiles(const QString &root, int files)
{
    for (int folder = 0; folder < 100; ++folder)
        QDir(root).mkpath(QString("workspace/%1").arg(folder));
    for (int i = 0; i < files; ++i) {
        QFile file(QString("%1/workspace/%2/%3.mod").arg(root).arg(i % 100).arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write("MODULE m\nENDMODULE\n");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int files = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QElapsedTimer clock;
    clock.start();
    makeFiles(dir.path(), files);
    std::printf("made %d files in %lld ms\n", files, clock.elapsed());
    QDir::setCurrent(dir.path());

    plova::FileCounter counter({"cache", "log", "workspace"});
    int counted = 0;
    QObject::connect(&counter, &plova::FileCounter::counted,
                     [&counted](const plova::FileCounter::Counts &counts) {
                         counted = counts.value("workspace");
                     });
    for (int run = 0; run < 3; ++run) {
        clock.restart();
        counter.start();
        std::printf("walk %d: %d files, count and size in %lld ms\n", run + 1, counted,
                    clock.elapsed());
    }

    QWidget window;
    for (int run = 0; run < 3; ++run) {
        auto *page = new plova::FileControlOptionPage(&window);
        page->runToState(senk::BModule::Idle);
        page->wgt()->show();
        // The walk starts on the worker thread; let it get under way.
        QThread::msleep(20);
        clock.restart();
        delete page;
        std::printf("page deleted during a walk: returned after %lld ms\n", clock.elapsed());
    }
    return 0;
}
