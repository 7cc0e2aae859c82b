// The 3-D views' cost: construction and first show of three views, paintGL (finished),
// update-to-swap and frames per second while the arm moves at the joint tick, the worst
// lateness of a 1 ms timer meanwhile, and the process's memory with three shown views.
// Runs at 814 x 527 and 1280 x 800, with 4x multisampling and without; "--no-models" runs
// in a folder without model files. Run it from the run folder (build/run) under a display.

#include "osgcontainer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class TimedView : public plova_3d::OsgContainer
{
public:
    explicit TimedView(QWidget *parent = nullptr)
        : OsgContainer(QStringLiteral("bench3d.joint"), parent)
    {
        connect(this, &QOpenGLWidget::frameSwapped, this, [this]() {
            if (m_requested.isValid()) {
                swapMs.push_back(m_requested.nsecsElapsed() / 1e6);
                m_requested.invalidate();
            }
        });
    }
    void requestFrame()
    {
        if (!m_requested.isValid())
            m_requested.start();
        update();
    }
    std::vector<double> paintMs;
    std::vector<double> swapMs;

protected:
    void paintGL() override
    {
        QElapsedTimer timer;
        timer.start();
        OsgContainer::paintGL();
        context()->functions()->glFinish();
        paintMs.push_back(timer.nsecsElapsed() / 1e6);
    }

private:
    QElapsedTimer m_requested;
};

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

double mean(const std::vector<double> &values)
{
    if (values.empty())
        return 0;
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / values.size();
}

void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Three views shown side by side (or `visible` of them), moved for five seconds at the
// 55 Hz joint tick.
void run(QSize size, bool multisample, int visible)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<TimedView>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(std::make_unique<TimedView>());
        if (!multisample) {
            QSurfaceFormat format = views.back()->format();
            format.setSamples(0);
            views.back()->setFormat(format);
        }
        views.back()->resize(size);
    }
    const double construction = clock.nsecsElapsed() / 1e6;
    clock.restart();
    for (int i = 0; i < visible; ++i) {
        views[i]->move(40 * i, 40 * i);
        views[i]->show();
    }
    while (std::any_of(views.begin(), views.begin() + visible,
                       [](const auto &v) { return v->paintMs.empty(); }))
        QCoreApplication::processEvents();
    const double firstShow = clock.nsecsElapsed() / 1e6;
    waitMs(200);
    for (auto &view : views) {
        view->paintMs.clear();
        view->swapMs.clear();
    }

    double worstLate = 0;
    QElapsedTimer since;
    since.start();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        worstLate = std::max(worstLate, since.nsecsElapsed() / 1e6 - 1);
        since.restart();
    });
    probe.start(1);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    int step = 0;
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        const double angle = (step++ % 200) * 0.9;
        for (auto &view : views) {
            view->changeJointAngle({angle, angle / 2, 0, angle / 3, 0, angle / 4, 0});
            view->requestFrame();
        }
    });
    tick.start(18);
    QElapsedTimer run;
    run.start();
    waitMs(5000);
    const double seconds = run.nsecsElapsed() / 1e9;
    tick.stop();
    probe.stop();

    std::vector<double> paint, swap;
    size_t frames = 0;
    for (int i = 0; i < visible; ++i) {
        paint.insert(paint.end(), views[i]->paintMs.begin(), views[i]->paintMs.end());
        swap.insert(swap.end(), views[i]->swapMs.begin(), views[i]->swapMs.end());
        frames += views[i]->paintMs.size();
    }
    std::printf("%4dx%-4d msaa %-3s views shown %d | construction %6.1f ms | first show %6.1f ms"
                " | paintGL %5.2f ms | update-to-swap %5.2f ms | %5.1f fps per view"
                " | worst 1 ms timer lateness %5.1f ms | RSS %6.1f MB\n",
                size.width(), size.height(), multisample ? "4x" : "off", visible, construction,
                firstShow, mean(paint), mean(swap), frames / seconds / visible, worstLate,
                rssMb());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const bool noModels = app.arguments().contains(QStringLiteral("--no-models"));
    QTemporaryDir empty;
    if (noModels)
        QDir::setCurrent(empty.path());
    std::printf("%s\n", noModels ? "without model files" : "with the model files of ./Plova");
    for (QSize size : {QSize(814, 527), QSize(1280, 800)}) {
        for (bool multisample : {true, false})
            run(size, multisample, 3);
    }
    // The monitor dialog open over the demo page: two views drawing on every joint vector.
    run(QSize(814, 527), true, 2);
    return 0;
}
