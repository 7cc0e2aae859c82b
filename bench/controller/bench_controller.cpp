// The station's controller connection over loopback, with rcsim on its own thread:
// round-trip latency of a request and its answer (execRequest), how many joint
// notifications per second the station absorbs into "mestra.r" with 10 watchers while its
// event loop stays responsive, the cost of a monitor message before and after one with a
// 100 000-element list, and the peak memory of bursts of 100 000 and 300 000 messages from
// a raw peer. Prints figures; asserts nothing.

#include "rawcontroller.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRoundTrips = 10000;
constexpr int kNotifications = 20000;
constexpr int kWatchers = 10;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Runs the event loop until done() holds or the limit passes; false on the limit.
template <typename Done>
bool runUntil(Done done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

double percentile(std::vector<qint64> sorted, double p)
{
    const size_t index = std::min(sorted.size() - 1, size_t(p * double(sorted.size())));
    return double(sorted[index]) / 1000.0;
}

void roundTrips(mestra::ControllerManager *manager)
{
    std::vector<qint64> nanos;
    nanos.reserve(kRoundTrips);
    QElapsedTimer clock;
    int failed = 0;
    for (int i = 0; i < kRoundTrips; ++i) {
        clock.start();
        doral::ModuleObject *answer = manager->execRequest(
            QStringLiteral("system"), QStringLiteral("controller.heart"), QJsonValue());
        nanos.push_back(clock.nsecsElapsed());
        failed += answer->isEmptyMobj() ? 1 : 0;
    }
    std::sort(nanos.begin(), nanos.end());
    out() << "request/answer round trip over loopback, " << kRoundTrips << " requests"
          << (failed ? QStringLiteral(" (%1 without answer)").arg(failed) : QString()) << '\n'
          << "  median " << percentile(nanos, 0.5) << " us, p99 " << percentile(nanos, 0.99)
          << " us, max " << double(nanos.back()) / 1000.0 << " us\n";
}

// A 10 ms timer that records how late each of its ticks comes.
class TickLateness
{
public:
    TickLateness()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            m_late.push_back(std::max(0.0, now - m_last - 10));
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_late.clear();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    // "worst W ms, median M ms over N ticks"
    QString describe() const
    {
        std::vector<double> sorted = m_late;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return QStringLiteral("(no tick)");
        return QStringLiteral("worst %1 ms, median %2 ms over %3 ticks")
            .arg(sorted.back(), 0, 'f', 1)
            .arg(sorted[sorted.size() / 2], 0, 'f', 1)
            .arg(sorted.size());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    std::vector<double> m_late;
};

void notificationFlood(mestra::ControllerManager *manager, rcsim::Simulator *sim)
{
    doral::ModuleObject *joint = doral::m(QStringLiteral("mestra.r.joint"));
    QObject watchers;
    double sum = 0.0;
    for (int w = 0; w < kWatchers; ++w) {
        QObject::connect(joint, &doral::ModuleObject::changed, &watchers,
                         [&sum, joint] { sum += joint->cmobj(0)->getDouble(); });
    }
    int absorbed = 0;
    QObject::connect(manager->notifyMobj(QStringLiteral("motion.move.monitor")),
                     &doral::ModuleObject::changed, &watchers, [&absorbed] { ++absorbed; });

    // A 10 ms tick on the station's thread: how late it fires tells how responsive it stayed.
    TickLateness ticker;
    QElapsedTimer clock;
    clock.start();
    ticker.start();
    QMetaObject::invokeMethod(sim, [sim] {
        for (int i = 0; i < kNotifications; ++i) {
            QJsonArray joints;
            for (int j = 0; j < 7; ++j)
                joints.append(0.001 * (i + j));
            sim->notify(QStringLiteral("motion.move.monitor"),
                        {{QStringLiteral("joint"), joints},
                         {QStringLiteral("torque"), joints},
                         {QStringLiteral("position"), QJsonArray{1.0, 2.0, 3.0}},
                         {QStringLiteral("euler"), QJsonArray{0.0, 0.0, 0.0}},
                         {QStringLiteral("quaternion"), QJsonArray{1.0, 0.0, 0.0, 0.0}},
                         {QStringLiteral("elb"), 0.0}});
        }
    });
    const bool all = runUntil([&] { return absorbed >= kNotifications; }, 120000);
    const qint64 elapsed = clock.elapsed();
    ticker.stop();
    // The floor: the same timer for as long with nothing else to do.
    TickLateness idle;
    idle.start();
    runUntil([&] { return false; }, int(std::min<qint64>(elapsed, 5000)));
    idle.stop();
    out() << "joint notifications into \"mestra.r\" with " << kWatchers << " watchers: "
          << absorbed << " of " << kNotifications << (all ? "" : " (gave up)") << " in "
          << elapsed << " ms\n"
          << "  " << (elapsed > 0 ? qint64(absorbed) * 1000 / elapsed : 0)
          << " per second; a 10 ms timer meanwhile late by " << ticker.describe()
          << "; idle (floor) late by " << idle.describe() << '\n';
    Q_UNUSED(sum)
}

// Microseconds per message to absorb count monitor notifications that carry only "elb":
// the fields they lack stay as the node holds them.
double elbowOnly(mestra::ControllerManager *manager, rcsim::Simulator *sim, int count)
{
    int absorbed = 0;
    QObject context;
    QObject::connect(manager->notifyMobj(QStringLiteral("motion.move.monitor")),
                     &doral::ModuleObject::changed, &context, [&absorbed] { ++absorbed; });
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(sim, [sim, count] {
        for (int i = 0; i < count; ++i)
            sim->notify(QStringLiteral("motion.move.monitor"), {{QStringLiteral("elb"), i}});
    });
    runUntil([&] { return absorbed >= count; }, 600000);
    return double(clock.nsecsElapsed()) / 1000.0 / qMax(1, absorbed);
}

void monitorAfterALongList(mestra::ControllerManager *manager, rcsim::Simulator *sim)
{
    constexpr int kMessages = 2000;
    constexpr int kLong = 100000;
    const double clean = elbowOnly(manager, sim, kMessages);
    QJsonArray torque;
    for (int i = 0; i < kLong; ++i)
        torque.append(0.5);
    int absorbed = 0;
    QObject context;
    QObject::connect(manager->notifyMobj(QStringLiteral("motion.move.monitor")),
                     &doral::ModuleObject::changed, &context, [&absorbed] { ++absorbed; });
    QMetaObject::invokeMethod(sim, [sim, torque] {
        sim->notify(QStringLiteral("motion.move.monitor"), {{QStringLiteral("torque"), torque},
                                                            {QStringLiteral("elb"), 1.0}});
    });
    runUntil([&] { return absorbed >= 1; }, 600000);
    const double after = elbowOnly(manager, sim, kMessages);
    out() << "monitor message (elb only), " << kMessages << " each:\n"
          << "  clean " << clean << " us; after one with a " << kLong << "-element torque list "
          << after << " us (" << QString::number(after / clean, 'f', 2) << "x)\n";
}

// A raw peer on the controller thread floods the station with small notifications; the
// peer writes only as fast as the station reads, so the growth is the station's.
void burstMemory(mestra::ControllerManager *manager, QObject *anchor)
{
    RawController *peer = nullptr;
    QMetaObject::invokeMethod(
        anchor,
        [&peer] {
            peer = new RawController;
            if (!peer->listen()) {
                delete peer;
                peer = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    if (!peer) {
        out() << "the raw peer could not listen\n";
        return;
    }
    mestra::SettingManager::set(QStringLiteral("server"),
                                QJsonObject{{QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                                            {QStringLiteral("port"), peer->port()}});
    manager->connectToRC(QStringLiteral("127.0.0.1"), QString());
    if (!runUntil([manager] { return manager->isConnected(); }, 5000)) {
        out() << "no connection to the raw peer\n";
        return;
    }
    const QByteArray line = R"({"t":"ntf","cmd":"motion.block_state","data":{"block_state":true}})";
    int absorbed = 0;
    QObject context;
    QObject::connect(manager->notifyMobj(QStringLiteral("motion.block_state")),
                     &doral::ModuleObject::changed, &context, [&absorbed] { ++absorbed; });
    const qint64 base = RawController::memoryKb("VmRSS:");
    out() << "bursts of small notifications from a raw peer (" << line.size() + 1
          << " bytes each), resident memory before " << base / 1024 << " MB:\n";
    for (int burst : {100000, 300000}) {
        absorbed = 0;
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(peer, [peer, line, burst] { peer->flood(line, burst); });
        runUntil([&] { return absorbed >= burst; }, 600000);
        out() << "  " << burst << " messages: " << absorbed << " taken in " << clock.elapsed()
              << " ms, peak growth " << (RawController::memoryKb("VmHWM:") - base) / 1024
              << " MB, link " << (manager->isConnected() ? "kept" : "lost") << '\n';
    }
    manager->disconnectFromRC();
    QMetaObject::invokeMethod(anchor, [peer] { delete peer; }, Qt::BlockingQueuedConnection);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    mestra::SettingManager::setFile(dir.filePath(QStringLiteral("config.ini")));
    mestra::SettingManager::set(QStringLiteral("detect_port"), 0);
    mestra::SettingManager::set(QStringLiteral("rc_timeout"), 5000);

    QThread controllerThread;
    controllerThread.start();
    rcsim::Simulator *sim = nullptr;
    QObject anchor;
    anchor.moveToThread(&controllerThread);
    QMetaObject::invokeMethod(
        &anchor,
        [&sim] {
            sim = new rcsim::Simulator;
            if (!sim->listen(rcsim::ListenOptions::anyFreePorts())) {
                delete sim;
                sim = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    if (!sim) {
        out() << "the simulator could not listen\n";
        return 1;
    }

    mestra::QrcAliases::add(QStringLiteral("plova"));
    mestra::ControllerManager *manager = mestra::ControllerManager::instance();
    mestra::SettingManager::set(QStringLiteral("server"),
                                QJsonObject{{QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                                            {QStringLiteral("port"), sim->tcpPort()}});
    manager->connectToRC(QStringLiteral("127.0.0.1"), QString());
    if (!runUntil([manager] { return manager->isConnected(); }, 5000)) {
        out() << "no connection to the simulator\n";
        return 1;
    }
    roundTrips(manager);
    notificationFlood(manager, sim);
    monitorAfterALongList(manager, sim);
    out().flush();
    manager->disconnectFromRC();
    burstMemory(manager, &anchor);
    out().flush();

    QMetaObject::invokeMethod(&anchor, [sim] { delete sim; }, Qt::BlockingQueuedConnection);
    controllerThread.quit();
    controllerThread.wait();
    return 0;
}
