// The 3-D views' cost: construction and first show of three views, paintGL (finished),
// update-to-swap (min and median over the frames, beside the floor of the same run: as
// many GL widgets of the same size that only clear) and frames per second while the arm
// moves at the joint tick, how late a 1 ms timer fires meanwhile (beside the floor's), and
// the process's memory. Runs three, two and one shown views at 814 x 527 with the
// multisampling the views choose, 2x and 4x, and three at 1280 x 800; "--no-models" runs in
// a folder without model files. Run it from the run folder (build/run) under a display.

#include "../benchfigures.h"
#include "framepacer.h"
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

// Time from a frame's request to its swap, for any GL widget.
class SwapClock
{
public:
    void watch(QOpenGLWidget *view)
    {
        QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [this]() {
            if (m_requested.isValid()) {
                swapMs.push_back(m_requested.nsecsElapsed() / 1e6);
                m_requested.invalidate();
            }
        });
    }
    // As the station asks for the frames of views that move together: one window per turn
    // of the event loop.
    void request(QOpenGLWidget *view)
    {
        if (!m_requested.isValid())
            m_requested.start();
        plova_3d::FramePacer::request(view);
    }
    std::vector<double> swapMs;

private:
    QElapsedTimer m_requested;
};

class TimedView : public plova_3d::OsgContainer
{
    SwapClock m_clock;

public:
    explicit TimedView(QWidget *parent = nullptr)
        : OsgContainer(QStringLiteral("bench3d.joint"), parent)
    {
        m_clock.watch(this);
    }
    void requestFrame() { m_clock.request(this); }
    std::vector<double> &swapMs = m_clock.swapMs;
    std::vector<double> paintMs;

protected:
    void paintGL() override
    {
        QElapsedTimer timer;
        timer.start();
        OsgContainer::paintGL();
        context()->functions()->glFinish();
        paintMs.push_back(timer.nsecsElapsed() / 1e6);
    }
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

// How long each case moves the arm.
const int RunMs = 4000;

void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The floor of a frame: a GL widget of the same size that only clears, in the same run.
class ClearView : public QOpenGLWidget
{
    SwapClock m_clock;

public:
    ClearView() { m_clock.watch(this); }
    void requestFrame() { m_clock.request(this); }
    std::vector<double> &swapMs = m_clock.swapMs;
    bool painted = false;

protected:
    void paintGL() override
    {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClearColor(0.6f, 0.7f, 0.8f, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->glFinish();
        painted = true;
    }
};

struct Lateness
{
    double worst = 0;
    std::vector<double> each;
};

// Runs the event loop for RunMs while a 1 ms timer measures how late it fires, calling
// frame at the 55 Hz joint tick.
template <typename Frame>
Lateness tick(Frame frame)
{
    Lateness late;
    QElapsedTimer since;
    since.start();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        const double ms = since.nsecsElapsed() / 1e6 - 1;
        late.each.push_back(ms);
        late.worst = std::max(late.worst, ms);
        since.restart();
    });
    probe.start(1);
    QTimer joints;
    joints.setTimerType(Qt::PreciseTimer);
    int step = 0;
    QObject::connect(&joints, &QTimer::timeout, [&]() { frame(step++); });
    joints.start(18);
    waitMs(RunMs);
    return late;
}

// The floor: `visible` clearing widgets of the same size and multisampling, ticked alike.
std::vector<double> floorSwap(QSize size, int samples, int visible, Lateness *late)
{
    std::vector<std::unique_ptr<ClearView>> views;
    for (int i = 0; i < visible; ++i) {
        views.push_back(std::make_unique<ClearView>());
        QSurfaceFormat format = views.back()->format();
        format.setSamples(samples);
        views.back()->setFormat(format);
        views.back()->resize(size);
        views.back()->move(40 * i, 40 * i);
        views.back()->show();
    }
    while (std::any_of(views.begin(), views.end(), [](const auto &v) { return !v->painted; }))
        QCoreApplication::processEvents();
    waitMs(200);
    for (auto &view : views)
        view->swapMs.clear();
    *late = tick([&](int) {
        for (auto &view : views)
            view->requestFrame();
    });
    std::vector<double> swap;
    for (auto &view : views)
        swap.insert(swap.end(), view->swapMs.begin(), view->swapMs.end());
    return swap;
}

// `visible` views shown side by side (of three made), moved at the 55 Hz joint tick, with
// `samples` multisampling (-1: what the views choose), beside the floor of the same run.
void run(QSize size, int samples, int visible)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<TimedView>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(std::make_unique<TimedView>());
        if (samples >= 0) {
            QSurfaceFormat format = views.back()->format();
            format.setSamples(samples);
            views.back()->setFormat(format);
        }
        views.back()->resize(size);
    }
    const int used = views.front()->format().samples();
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

    QElapsedTimer run;
    run.start();
    const Lateness late = tick([&](int step) {
        const double angle = (step % 200) * 0.9;
        for (auto &view : views) {
            view->changeJointAngle({angle, angle / 2, 0, angle / 3, 0, angle / 4, 0});
            view->requestFrame();
        }
    });
    const double seconds = run.nsecsElapsed() / 1e9;
    const double rss = rssMb();

    std::vector<double> paint, swap;
    size_t frames = 0;
    for (int i = 0; i < visible; ++i) {
        paint.insert(paint.end(), views[i]->paintMs.begin(), views[i]->paintMs.end());
        swap.insert(swap.end(), views[i]->swapMs.begin(), views[i]->swapMs.end());
        frames += views[i]->paintMs.size();
    }
    views.clear();
    Lateness floorLate;
    const std::vector<double> floor = floorSwap(size, std::max(used, 0), visible, &floorLate);
    const Figures<double> swapTimes = figures(swap);
    const double floorMedian = figures(floor).median;
    std::printf("%4dx%-4d msaa %dx views shown %d | construction %6.1f ms | first show %6.1f ms"
                " | paintGL median %5.2f ms | update-to-swap min %5.2f median %5.2f ms,"
                " floor (clear only) median %5.2f ms, ratio %4.2f | %5.1f fps per view"
                " | 1 ms timer late: worst %5.1f median %4.1f ms, floor worst %5.1f ms"
                " | RSS %6.1f MB\n",
                size.width(), size.height(), used, visible, construction, firstShow,
                figures(paint).median, swapTimes.min, swapTimes.median, floorMedian,
                floorMedian > 0 ? swapTimes.median / floorMedian : 0.0,
                frames / seconds / visible, late.worst, figures(late.each).median, floorLate.worst,
                rss);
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
    std::printf("%s; renderer %s, the views choose %dx multisampling\n",
                noModels ? "without model files" : "with the model files of ./Plova",
                plova_3d::OsgContainer::rendererName().constData(),
                plova_3d::OsgContainer::affordableSamples());
    // -1: what the views choose. Three views as the bench always showed them, two as the
    // station shows them together (the monitor window over the demo page), one alone.
    for (int visible : {3, 2, 1}) {
        for (int samples : {-1, 2, 4})
            run(QSize(814, 527), samples, visible);
    }
    run(QSize(1280, 800), -1, 3);
    return 0;
}
