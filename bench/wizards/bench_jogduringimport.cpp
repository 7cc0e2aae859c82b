// The time from letting go of a held jog button until the stop request reaches the
// controller (rcsim on 127.0.0.1, in this process), while a large record import runs, and
// as floor the same with nothing running, in the same run. Also the longest stretch the GUI
// thread was held during the import. Goals: release-to-stop < 100 ms during the import, no
// hold over 50 ms. Prints min and median of each; asserts nothing.
//
//     bench_jogduringimport [--records N] [--repeats R]

#include "jogimport.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int option(const QStringList &args, const QString &name, int fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

struct Figures
{
    qint64 min = 0;
    qint64 median = 0;
};

Figures figures(std::vector<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
        return {};
    return {samples.front(), samples[samples.size() / 2]};
}

// The longest gap between turns of the event loop while it runs.
class HoldWatch : public QObject
{
public:
    HoldWatch()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int records = option(args, QStringLiteral("--records"), 100000);
    const int repeats = std::max(1, option(args, QStringLiteral("--repeats"), 7));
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

    std::vector<qint64> floor;
    while (int(floor.size()) < repeats) {
        const qint64 ms = rig.holdAndRelease(Long);
        if (ms < 0)
            return 1;
        floor.push_back(ms);
    }

    std::vector<qint64> during;
    std::vector<qint64> holds;
    HoldWatch watch;
    while (int(during.size()) < repeats) {
        jogimport::ioList()->clear(nullptr, true, true);
        plova::ImExportWizard *wizard = rig.openImport(file, Long);
        if (!wizard)
            return 1;
        watch.start();
        rig.station.page->press("btnNext");
        while (wizard && wizard->isWorking() && int(during.size()) < repeats) {
            const qint64 ms = rig.holdAndRelease(Long);
            if (ms < 0)
                return 1;
            // Only a stop that came while the import still ran counts.
            if (wizard && wizard->isWorking())
                during.push_back(ms);
        }
        QTest::qWaitFor([&] { return !wizard || !wizard->isWorking(); }, Long);
        holds.push_back(watch.stop());
    }

    const Figures f = figures(floor);
    const Figures d = figures(during);
    const Figures h = figures(holds);
    std::printf("release-to-stop, nothing running (floor): min %.2f ms, median %.2f ms "
                "(%d samples)\n",
                f.min / 1000.0, f.median / 1000.0, repeats);
    std::printf("release-to-stop during an import of %d records: min %.2f ms, median %.2f ms "
                "(%d samples, %zu imports); goal < 100 ms\n",
                records, d.min / 1000.0, d.median / 1000.0, repeats, holds.size());
    std::printf("ratio of medians to the floor: %.2f\n",
                f.median > 0 ? double(d.median) / double(f.median) : 0.0);
    std::printf("longest hold of the GUI thread per import: min %lld ms, median %lld ms; "
                "goal <= 50 ms\n",
                (long long)h.min, (long long)h.median);
    return 0;
}
