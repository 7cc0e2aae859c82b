// The time from letting go of a held jog button until the stop request reaches the
// controller (rcsim on 127.0.0.1, in this process), while a large record import runs, and
// as floor the same with nothing running, in the same run. Also the longest stretch the GUI
// thread was held while the records went in, and with the project rebuild that follows an
// import. Goals: release-to-stop < 100 ms during the import, no hold over 50 ms. Prints min
// and median of each; asserts nothing.
//
//     bench_jogduringimport [--records N] [--repeats R]

#include "benchfigures.h"
#include "benchoption.h"
#include "jogimport.h"

#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

// The longest gap between turns of the event loop while it runs, over all and over those that
// ended while the records were still going in.
class HoldWatch : public QObject
{
public:
    explicit HoldWatch(std::function<bool()> importing)
        : m_importing(std::move(importing))
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 gap = m_clock.restart();
            m_longest = std::max(m_longest, gap);
            if (m_importing())
                m_longestImporting = std::max(m_longestImporting, gap);
        });
    }
    void start()
    {
        m_longest = m_longestImporting = 0;
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 longest() const { return m_longest; }
    qint64 longestImporting() const { return m_longestImporting; }

private:
    std::function<bool()> m_importing;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    qint64 m_longestImporting = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int records = benchOption(args, QStringLiteral("--records"), 100000);
    const int repeats = std::max(1, benchOption(args, QStringLiteral("--repeats"), 7));
    constexpr int Long = 600000;

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    jogimport::Rig rig;
    if (!rig.start()) {
        std::fprintf(stderr, "no station against rcsim\n");
        return 1;
    }
    rig.watchStops();
    const QString file = folder.filePath(QStringLiteral("io.xml"));
    if (!jogimport::writeIoFile(file, records)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }

    // Each sample: the jog held until the controller jogs, then let go through the event
    // queue; the floor with nothing else running, then each during an import (started
    // between the hold and the release), the list emptied before each import.
    std::vector<qint64> floor;
    while (int(floor.size()) < repeats) {
        if (!rig.hold(Long))
            return 1;
        rig.releaseQueued();
        const qint64 us = rig.stopAfter(Long);
        if (us < 0)
            return 1;
        floor.push_back(us);
    }

    std::vector<qint64> during;
    std::vector<qint64> holds;
    std::vector<qint64> importHolds;
    HoldWatch watch([records] { return jogimport::ioList()->size() < records; });
    int late = 0;
    while (int(during.size()) < repeats) {
        jogimport::ioList()->clear(nullptr, true, true);
        QPointer<plova::ImExportWizard> wizard = rig.openImport(file, Long);
        if (!wizard || !rig.hold(Long))
            return 1;
        watch.start();
        rig.station.page->press("btnNext");
        rig.releaseQueued();
        const qint64 us = rig.stopAfter(Long);
        const bool running = rig.stopDuringWork;
        if (us < 0 || !QTest::qWaitFor([&] { return !wizard || !wizard->isWorking(); }, Long))
            return 1;
        watch.stop();
        holds.push_back(watch.longest());
        importHolds.push_back(watch.longestImporting());
        // Only a stop that came while the import still ran counts.
        if (running)
            during.push_back(us);
        else
            ++late;
    }

    const Figures f = figures(floor);
    const Figures d = figures(during);
    const Figures h = figures(holds);
    const Figures hi = figures(importHolds);
    std::printf("release-to-stop, nothing running (floor): min %.2f ms, median %.2f ms "
                "(%d samples)\n",
                f.min / 1000.0, f.median / 1000.0, repeats);
    std::printf("release-to-stop during an import of %d records: min %.2f ms, median %.2f ms "
                "(%d samples, %zu imports, %d stops after the import's end left out); "
                "goal < 100 ms\n",
                records, d.min / 1000.0, d.median / 1000.0, repeats, holds.size(), late);
    std::printf("ratio of medians to the floor: %.2f\n",
                f.median > 0 ? double(d.median) / double(f.median) : 0.0);
    std::printf("longest hold of the GUI thread while the records went in: min %lld ms, "
                "median %lld ms; goal <= 50 ms\n",
                (long long)hi.min, (long long)hi.median);
    std::printf("longest hold with the project rebuild that follows the import: min %lld ms, "
                "median %lld ms\n",
                (long long)h.min, (long long)h.median);
    return 0;
}
