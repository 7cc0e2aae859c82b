// Measures the impedance page's plotting: 600 answers (60 s at 10 Hz) into both plots, each
// answer adding a sample to the force and the torque plot (rescale, refit, replot), at the
// page's own size and at full-screen size, offscreen. Prints the median and worst time per
// answer and the points a curve keeps (near 50: the last 5 s).

#include "diagnosis/impedancedemo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QWidget>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
void measure(const QSize &size)
{
    plova::ImpedanceDemo page;
    qint64 clock = 1700000000000;
    page.setClock([&clock] { return clock; });
    page.wgt()->resize(size);
    page.wgt()->show();
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 600; ++i) {
        const double t = i / 10.0;
        const QJsonObject force{{"x", 5 + std::sin(t)}, {"y", 3 * std::cos(t)}, {"z", 12 + t / 10}};
        const QJsonObject torque{{"x", std::sin(t) / 2}, {"y", 0.3}, {"z", -std::cos(t)}};
        QElapsedTimer timer;
        timer.start();
        page.refreshPlot(force, QStringLiteral("force"));
        page.refreshPlot(torque, QStringLiteral("torque"));
        QCoreApplication::processEvents(); // the queued replots draw here
        times.push_back(timer.nsecsElapsed() / 1e6);
        clock += 100;
    }
    std::sort(times.begin(), times.end());
    std::printf("%4d x %4d: median %.2f ms, worst %.2f ms per answer; points per curve %d "
                "(budget: median under 10 ms at full-screen size)\n",
                size.width(), size.height(), times[times.size() / 2], times.back(),
                page.plotForce->graph(0)->dataCount());
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    measure(QSize(528, 254));
    measure(QSize(1920, 1080));
    return 0;
}
