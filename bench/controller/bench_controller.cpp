// The station's controller connection over loopback, with rcsim on its own thread:
// round-trip latency of a request and its answer (execRequest; in rounds, each beside the
// floor of the same round: a bare line echoed between two Qt sockets on the same two threads,
// the station side waiting in a nested event loop as execRequest does), how many joint
// notifications per second the station absorbs into "mestra.r" with 10 watchers while its
// event loop stays responsive, the cost of a monitor message before and after one with a
// 100 000-element list, and the peak memory of bursts of 100 000 and 300 000 messages from
// a raw peer. Prints figures; asserts nothing.

#include "../benchfigures.h"
#include "rawcontroller.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/linechannel.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Each round runs the bare floor and then the station back to back, so both samples see the same
// machine state; five rounds give a min, median and max of the per-round p99.
constexpr int kRounds = 5;
// With 2000 samples per round, percentile picks index 1000 for the median and 1980 for p99.
constexpr int kRoundTrips = 2000; // per round
constexpr int kNotifications = 20000;
constexpr int kWatchers = 10;
constexpr int kFloods = 5;

QTextStream &out()
{
    // A function-local static, so every part of the bench writes through one buffered stream; main
    // flushes it explicitly, before disconnecting and at the end.
    static QTextStream stream(stdout);
    return stream;
}

// Runs the event loop until done() holds or the limit passes; false on the limit.
template <typename Done>
bool runUntil(Done done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    // done is checked before any wait, so a condition that already holds returns true without
    // processing a single event.
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        // Each pass waits up to 50 ms for events, so the limit can be overrun by up to about 50 ms
        // plus the time the events take.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Makes a T on the anchor's (the controller's) thread; null when ready refuses it.
template <typename T, typename Ready>
T *makeOn(QObject *anchor, Ready ready)
{
    T *made = nullptr;
    // BlockingQueuedConnection holds the caller until the lambda has run on the anchor's thread,
    // which makes capturing made by reference sound and gives the new object that thread's
    // affinity; the caller must not itself be on that thread.
    QMetaObject::invokeMethod(
        anchor,
        [&made, ready] {
            made = new T;
            if (!ready(made)) {
                delete made;
                made = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    return made;
}

double percentile(std::vector<qint64> sorted, double p)
{
    // The vector must not be empty. The index is floor(p * size), capped at the last element; the
    // result is in microseconds, since the samples are nanoseconds.
    const size_t index = std::min(sorted.size() - 1, size_t(p * double(sorted.size())));
    return double(sorted[index]) / 1000.0;
}

// The floor's controller side: every line read is written back at once.
class EchoServer : public QTcpServer
{
public:
    EchoServer()
    {
        // This server is built on the controller thread by makeOn, so the handler and every echo
        // run there, the same thread as the simulator.
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, not just one, in case several arrive before the
            // signal is handled.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // Disabling Nagle's algorithm keeps each small echo from being held back to be
                // merged with later writes.
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // Echoes whatever bytes arrived, without splitting lines; the client side
                    // keeps reading until it sees the newline.
                    socket->write(socket->readAll());
                    socket->flush();
                });
            }
        });
    }
};

// Round trips of a bare line through the echo server, in microseconds each, sorted.
std::vector<qint64> floorRound(QTcpSocket *socket)
{
    // Only the length and the trailing newline matter here; the echo server never parses the
    // content.
    const QByteArray line = R"({"t":"req","id":1,"cmd":"system.controller.heart","data":{}})"
                            "\n";
    std::vector<qint64> nanos;
    QElapsedTimer clock;
    for (int i = 0; i < kRoundTrips; ++i) {
        clock.start();
        socket->write(line);
        socket->flush();
        QByteArray echoed;
        // The echo may arrive in several pieces, so reading repeats until the accumulated bytes
        // end with a newline.
        while (!echoed.endsWith('\n')) {
            // A fresh nested loop per wait mirrors how execRequest blocks, so the floor pays the
            // same event-loop cost.
            QEventLoop loop;
            QObject::connect(socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
            // If bytes are already buffered, their readyRead has already fired and waiting would
            // stall, so they are read at once.
            if (socket->bytesAvailable() == 0)
                loop.exec(QEventLoop::ExcludeUserInputEvents);
            echoed += socket->readAll();
        }
        // The sample spans the write, the flush and the whole wait.
        nanos.push_back(clock.nsecsElapsed());
    }
    std::sort(nanos.begin(), nanos.end());
    return nanos;
}

// Times execRequest from call to return. Answers that come back as an empty module object are
// counted in *failed but are still timed, so they show in the max.
std::vector<qint64> stationRound(mestra::ControllerManager *manager, int *failed)
{
    std::vector<qint64> nanos;
    QElapsedTimer clock;
    for (int i = 0; i < kRoundTrips; ++i) {
        clock.start();
        // The call blocks until the answer or a failure, so one sample is one full round trip.
        doral::ModuleObject *answer = manager->execRequest(
            QStringLiteral("system"), QStringLiteral("controller.heart"), QJsonValue());
        nanos.push_back(clock.nsecsElapsed());
        *failed += answer->isEmptyMobj() ? 1 : 0;
    }
    std::sort(nanos.begin(), nanos.end());
    return nanos;
}

void roundTrips(mestra::ControllerManager *manager, QObject *anchor)
{
    // The echo server sits on the controller thread like the simulator, so both paths cross the
    // same two threads.
    EchoServer *echo = makeOn<EchoServer>(
        anchor, [](EchoServer *server) { return server->listen(QHostAddress::LocalHost); });
    if (!echo) {
        out() << "the echo server could not listen\n";
        return;
    }
    QTcpSocket floorSocket;
    floorSocket.connectToHost(QHostAddress::LocalHost, echo->serverPort());
    // Blocks for up to 5 s; the outcome is not checked.
    floorSocket.waitForConnected(5000);
    floorSocket.setSocketOption(QAbstractSocket::LowDelayOption, 1);

    out() << "request/answer round trip over loopback, " << kRounds << " rounds of "
          << kRoundTrips << " requests (us):\n";
    std::vector<double> stationP99, floorP99, stationMedian, floorMedian;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<qint64> bare = floorRound(&floorSocket);
        const std::vector<qint64> station = stationRound(manager, &failed);
        // The ratio printed below is station p99 over floor p99 within one round, e.g. 180 us
        // against 60 us gives 3.
        stationP99.push_back(percentile(station, 0.99));
        floorP99.push_back(percentile(bare, 0.99));
        stationMedian.push_back(percentile(station, 0.5));
        floorMedian.push_back(percentile(bare, 0.5));
        out() << "  round " << round + 1 << ": station median " << stationMedian.back()
              << ", p99 " << stationP99.back() << ", max " << double(station.back()) / 1000.0
              << "; floor median " << floorMedian.back() << ", p99 " << floorP99.back()
              << "; p99 ratio " << stationP99.back() / floorP99.back() << '\n';
    }
    // figures sorts its own copy on every call, so the vectors are left in round order; the final
    // ratio divides the median station p99 by the median floor p99.
    out() << "  p99 over the rounds: station min "
          << figures(stationP99).min << ", median "
          << figures(stationP99).median << ", max "
          << figures(stationP99).max << "; floor min "
          << figures(floorP99).min << ", median "
          << figures(floorP99).median << "; ratio of the medians "
          << figures(stationP99).median / figures(floorP99).median
          << (failed ? QStringLiteral(" (%1 without answer)").arg(failed) : QString()) << '\n';
    // Closes the floor socket at once, before its peer is deleted.
    floorSocket.abort();
    // The server must be deleted on its own thread, and deleting it also deletes the sockets it
    // accepted, which are its children; blocking ensures it is gone before the function returns.
    QMetaObject::invokeMethod(anchor, [echo] { delete echo; }, Qt::BlockingQueuedConnection);
}

// A 10 ms timer that records how late each of its ticks comes.
class TickLateness
{
public:
    // Lateness is the time since the previous tick minus 10 ms, clamped at zero: ticks at 10.4 ms
    // and then 23.0 ms give 2.6 ms for the second.
    TickLateness()
    {
        m_timer.setInterval(10);
        // The timer fires only while this thread's event loop runs, so it measures how responsive
        // the main thread stays inside runUntil.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            m_late.push_back(std::max(0.0, now - m_last - 10));
            m_last = now;
        });
    }
    // Resets the clock, the last tick and the samples, so one object can be started again; the
    // first tick is measured from the start.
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
        if (m_late.empty())
            return QStringLiteral("(no tick)");
        // figures sorts a copy, so m_late keeps its tick order.
        const Figures<double> late = figures(m_late);
        return QStringLiteral("worst %1 ms, median %2 ms over %3 ticks")
            .arg(late.max, 0, 'f', 1)
            .arg(late.median, 0, 'f', 1)
            .arg(m_late.size());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    std::vector<double> m_late;

public:
    // No ticks gives 0, from figures' empty case.
    double worst() const
    {
        return figures(m_late).max;
    }
};

// The floor of a busy loop: the event loop kept busy for ms with bare work in slices of
// sliceMs (what a flood costs the loop at best, with the machine's own delays), the timer
// beside it.
void busyFloor(qint64 ms, qint64 sliceMs, TickLateness *ticker)
{
    QElapsedTimer clock;
    clock.start();
    QObject context;
    std::function<void()> slice;
    // volatile keeps the compiler from removing the busy loop.
    volatile double sink = 0;
    // Each slice spins for sliceMs and then queues the next one, so the event loop gets a turn
    // between slices, where the timer can fire.
    slice = [&] {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < sliceMs)
            sink = sink + 1;
        // Queues the next slice only until ms has passed; a slice still queued when the function
        // returns is dropped when context is destroyed.
        if (clock.elapsed() < ms)
            QMetaObject::invokeMethod(&context, slice, Qt::QueuedConnection);
    };
    ticker->start();
    QMetaObject::invokeMethod(&context, slice, Qt::QueuedConnection);
    // The limit of ms plus 60 s only guards against a wedged loop.
    runUntil([&] { return clock.elapsed() >= ms; }, int(ms) + 60000);
    ticker->stop();
}

struct FloodRun {
    // From posting the flood to the last notification absorbed, or to giving up.
    qint64 elapsedMs = 0;
    int absorbed = 0;
    double worstLate = 0;
    // The worst lateness of the idle floor and of the busy floor, run after the flood for the same
    // span.
    double idleWorst = 0;
    double busyWorst = 0;
};

FloodRun notificationFlood(mestra::ControllerManager *manager, rcsim::Simulator *sim)
{
    doral::ModuleObject *joint = doral::m(QStringLiteral("mestra.r.joint"));
    // Every connection uses watchers as its context, so all of them are cut when it is destroyed
    // at return and do not pile up across the five floods.
    QObject watchers;
    double sum = 0.0;
    for (int w = 0; w < kWatchers; ++w) {
        QObject::connect(joint, &doral::ModuleObject::changed, &watchers,
                         [&sum, joint] { sum += joint->cmobj(0)->getDouble(); });
    }
    int absorbed = 0;
    // One change per absorbed notification ends the wait.
    QObject::connect(manager->notifyMobj(QStringLiteral("motion.move.monitor")),
                     &doral::ModuleObject::changed, &watchers, [&absorbed] { ++absorbed; });

    // A 10 ms tick on the station's thread: how late it fires tells how responsive it stayed.
    TickLateness ticker;
    QElapsedTimer clock;
    clock.start();
    ticker.start();
    // The simulator lives on the controller thread, so this call is queued there, and the whole
    // flood is sent from that thread in one go.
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
    // A limit of 120 s; all is false when it gave up.
    const bool all = runUntil([&] { return absorbed >= kNotifications; }, 120000);
    FloodRun run;
    run.elapsedMs = clock.elapsed();
    run.absorbed = absorbed;
    ticker.stop();
    run.worstLate = ticker.worst();
    // The floors run as long as the flood, capped at 5 s: a 3200 ms flood gives 3200 ms floors, a
    // 9000 ms flood gives 5000 ms floors.
    const qint64 span = std::min<qint64>(run.elapsedMs, 5000);
    // The floors: the same timer for as long with nothing else to do, and beside a loop
    // busy in slices as long as the channel's.
    TickLateness idle;
    idle.start();
    // A condition that never holds just pumps events for the span.
    runUntil([&] { return false; }, int(span));
    idle.stop();
    run.idleWorst = idle.worst();
    TickLateness busy;
    // The busy floor uses the channel's own slice length, so it matches how the channel splits its
    // work.
    busyFloor(span, mestra::LineChannel::kSliceMs, &busy);
    run.busyWorst = busy.worst();
    out() << "  " << absorbed << " of " << kNotifications << (all ? "" : " (gave up)") << " in "
          << run.elapsedMs << " ms ("
          << (run.elapsedMs > 0 ? qint64(absorbed) * 1000 / run.elapsedMs : 0)
          << " per second); 10 ms timer late by " << ticker.describe() << "; floors: idle "
          << idle.describe() << ", busy loop " << busy.describe() << '\n';
    Q_UNUSED(sum)
    return run;
}

void notificationFloods(mestra::ControllerManager *manager, rcsim::Simulator *sim)
{
    out() << "joint notifications into \"mestra.r\" with " << kWatchers << " watchers, "
          << kFloods << " floods of " << kNotifications
          << "; the floors: the same timer idle, and beside a loop busy in "
          << mestra::LineChannel::kSliceMs << " ms slices for as long:\n";
    std::vector<double> worst, idle, busy, rate;
    for (int i = 0; i < kFloods; ++i) {
        const FloodRun run = notificationFlood(manager, sim);
        worst.push_back(run.worstLate);
        idle.push_back(run.idleWorst);
        busy.push_back(run.busyWorst);
        // Computed in double, and zero when no time passed, to avoid a division by zero.
        rate.push_back(run.elapsedMs > 0 ? run.absorbed * 1000.0 / run.elapsedMs : 0);
    }
    out() << "  worst lateness over the floods: min " << figures(worst).min
          << " ms, median " << figures(worst).median << " ms; floors' worst: idle min "
          << figures(idle).min << " median " << figures(idle).median
          << " ms, busy loop min " << figures(busy).min << " median "
          << figures(busy).median << " ms; ratio to the busy floor (medians) "
          << (figures(busy).median > 0 ? figures(worst).median / figures(busy).median : 0.0)
          << "; notifications per second median " << qint64(figures(rate).median) << '\n';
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
    // Queued to the simulator's thread; the timing starts before posting, so it includes the trip
    // across threads.
    QMetaObject::invokeMethod(sim, [sim, count] {
        for (int i = 0; i < count; ++i)
            sim->notify(QStringLiteral("motion.move.monitor"), {{QStringLiteral("elb"), i}});
    });
    runUntil([&] { return absorbed >= count; }, 600000);
    // Total microseconds divided by the messages absorbed, at least 1: 2000 messages in 40 ms give
    // 20 us each.
    return double(clock.nsecsElapsed()) / 1000.0 / qMax(1, absorbed);
}

void monitorAfterALongList(mestra::ControllerManager *manager, rcsim::Simulator *sim)
{
    constexpr int kMessages = 2000;
    constexpr int kLong = 100000;
    // Measured first, so the after figure can be compared against the same node before it ever
    // held a long list.
    const double clean = elbowOnly(manager, sim, kMessages);
    QJsonArray torque;
    for (int i = 0; i < kLong; ++i)
        torque.append(0.5);
    int absorbed = 0;
    QObject context;
    QObject::connect(manager->notifyMobj(QStringLiteral("motion.move.monitor")),
                     &doral::ModuleObject::changed, &context, [&absorbed] { ++absorbed; });
    // The lambda carries its own torque array into the queued call.
    QMetaObject::invokeMethod(sim, [sim, torque] {
        sim->notify(QStringLiteral("motion.move.monitor"), {{QStringLiteral("torque"), torque},
                                                            {QStringLiteral("elb"), 1.0}});
    });
    // Waits until the long message has been absorbed, so the second measurement starts after it.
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
    RawController *peer =
        makeOn<RawController>(anchor, [](RawController *raw) { return raw->listen(); });
    if (!peer) {
        out() << "the raw peer could not listen\n";
        return;
    }
    // Points the server setting at the peer's port before connecting, as main does for the
    // simulator.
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
    // Taken before any burst, as the base for both bursts.
    const qint64 base = RawController::memoryKb("VmRSS:");
    out() << "bursts of small notifications from a raw peer (" << line.size() + 1
          << " bytes each), resident memory before " << base / 1024 << " MB:\n";
    for (int burst : {100000, 300000}) {
        // Reset for each burst so the wait counts only this burst's messages.
        absorbed = 0;
        QElapsedTimer clock;
        clock.start();
        // Queued to the peer's thread; this returns at once and the main loop absorbs while the
        // peer writes.
        QMetaObject::invokeMethod(peer, [peer, line, burst] { peer->flood(line, burst); });
        runUntil([&] { return absorbed >= burst; }, 600000);
        out() << "  " << burst << " messages: " << absorbed << " taken in " << clock.elapsed()
              << " ms, peak growth " << (RawController::memoryKb("VmHWM:") - base) / 1024
              << " MB, link " << (manager->isConnected() ? "kept" : "lost") << '\n';
    }
    // Disconnects before deleting the peer, which is then deleted on its own thread while the
    // caller blocks.
    manager->disconnectFromRC();
    QMetaObject::invokeMethod(anchor, [peer] { delete peer; }, Qt::BlockingQueuedConnection);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The settings file lives in a temporary directory that is removed when main returns.
    QTemporaryDir dir;
    mestra::SettingManager::setFile(dir.filePath(QStringLiteral("config.ini")));
    mestra::SettingManager::set(QStringLiteral("detect_port"), 0);
    mestra::SettingManager::set(QStringLiteral("rc_timeout"), 5000);

    QThread controllerThread;
    controllerThread.start();
    QObject anchor;
    // Objects made through makeOn on anchor live on the controller thread.
    anchor.moveToThread(&controllerThread);
    rcsim::Simulator *sim = makeOn<rcsim::Simulator>(&anchor, [](rcsim::Simulator *simulator) {
        // Any free ports; the chosen TCP port is then written into the server setting.
        return simulator->listen(rcsim::ListenOptions::anyFreePorts());
    });
    if (!sim) {
        out() << "the simulator could not listen\n";
        return 1;
    }

    mestra::QrcAliases::add(QStringLiteral("plova"));
    // The manager is used from the main thread; every wait in the bench pumps that thread's loop.
    mestra::ControllerManager *manager = mestra::ControllerManager::instance();
    mestra::SettingManager::set(QStringLiteral("server"),
                                QJsonObject{{QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                                            {QStringLiteral("port"), sim->tcpPort()}});
    manager->connectToRC(QStringLiteral("127.0.0.1"), QString());
    if (!runUntil([manager] { return manager->isConnected(); }, 5000)) {
        out() << "no connection to the simulator\n";
        return 1;
    }
    // These three need the simulator connection; it is dropped before burstMemory, which
    // reconnects the same manager to the raw peer.
    roundTrips(manager, &anchor);
    notificationFloods(manager, sim);
    monitorAfterALongList(manager, sim);
    // Flushed so the figures so far are printed even if the burst run stalls.
    out().flush();
    manager->disconnectFromRC();
    burstMemory(manager, &anchor);
    out().flush();

    // The simulator is deleted on its own thread before that thread is quit and joined.
    QMetaObject::invokeMethod(&anchor, [sim] { delete sim; }, Qt::BlockingQueuedConnection);
    controllerThread.quit();
    controllerThread.wait();
    return 0;
}
