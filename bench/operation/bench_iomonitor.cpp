// The IO tab of the monitor window with 1 000 signals of mixed types answered by rcsim: the
// time to build the controls, then per value answer the number of refreshes (1: no storm of
// changes), rows added and removed, cells redrawn, and the time of an answer with 0, 10 and
// 1 000 values changed next to a bare round trip; then the same answers applied to the
// station's node as the controller binding applies them, timed without the network (the
// refresh itself); last a details answer with the types unchanged, which must rebuild
// nothing. Prints figures; asserts nothing.

#include "controllerfixture.h"
#include "robotstation.h"

#include "operation/iomonitor.h"
#include "operation/monitor.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/commands/iocommands.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QJsonObject>
#include <QTextStream>

#include <memory>

namespace {

constexpr int kSignals = 1000;
const QString kValues = QStringLiteral("io.io_signal.get_signal_value");
const QString kDetails = QStringLiteral("io.io_signal.get_signal_detail");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QVector<rcsim::IoSignal> signalTable(int generation)
{
    QVector<rcsim::IoSignal> table;
    for (int i = 0; i < kSignals; ++i) {
        const int type = i % 6 + 1;
        const QJsonValue value = type <= 2 ? QJsonValue(i % 2 == 0) : QJsonValue(i + generation);
        table.append({QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')), type, i < 100,
                      false, value});
    }
    return table;
}

// The value store of the simulator with the first count numeric values moved on.
void changeValues(rcsim::Simulator *sim, int count, int generation)
{
    QJsonObject values = sim->stored(kValues).value(QStringLiteral("signal_value")).toObject();
    int changed = 0;
    for (auto it = values.begin(); it != values.end() && changed < count; ++it) {
        if (it.value().isDouble()) {
            it.value() = it.value().toInt() + generation;
            ++changed;
        } else {
            it.value() = !it.value().toBool();
            ++changed;
        }
    }
    sim->model()->store(kValues, {{QStringLiteral("signal_value"), values}});
}

// The controller's current values copied into the station's node, as an answer is: the
// node's change runs the page's refresh.
double applyValues(rcsim::Simulator *sim)
{
    doral::ModuleObject answer(QStringLiteral("signal_value"));
    answer.importFromJson(nullptr, sim->stored(kValues).value(QStringLiteral("signal_value")));
    QElapsedTimer clock;
    clock.start();
    doral::m(QStringLiteral("plova.robot.io.signal_value"))->copyFrom(nullptr, &answer, true, true);
    return double(clock.nsecsElapsed()) / 1e6;
}

double exec(const QString &name)
{
    QElapsedTimer clock;
    clock.start();
    fixture::manager()->execRequest(name, nullptr);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    std::unique_ptr<rcsim::Simulator> sim(fixture::startSimulator(nullptr));
    if (!sim) {
        out() << "rcsim could not listen\n";
        return 1;
    }
    rcsim::setIoSignals(sim->model(), signalTable(0));
    RobotStation station;
    plova::Monitor monitor;
    monitor.runToState(senk::BModule::Idle);
    plova::IoMonitor *page = nullptr;
    for (senk::BModule *module : monitor.submodules()) {
        if (auto *io = qobject_cast<plova::IoMonitor *>(module))
            page = io;
    }
    QElapsedTimer clock;
    clock.start();
    if (!fixture::connectTo(sim.get())) {
        out() << "no connection\n";
        return 1;
    }
    // Details first (the controls), then the values (the rows).
    exec(kDetails);
    const double values = exec(kValues);
    exec(kDetails);
    out() << "rows " << page->table()->rowCount() << ", controls built "
          << page->counters().rebuilt << ", connection to rows and controls "
          << clock.elapsed() << " ms (last value answer " << values << " ms)\n";

    const double bare = exec(QStringLiteral("system.state.get_operate"));
    out() << "bare round trip " << bare << " ms\n";
    int generation = 1;
    for (int changed : {0, 10, kSignals}) {
        changeValues(sim.get(), changed, generation++);
        const plova::IoMonitor::Counters before = page->counters();
        const double ms = exec(kValues);
        const plova::IoMonitor::Counters after = page->counters();
        out() << changed << " values changed: " << ms << " ms, refreshes "
              << after.refreshes - before.refreshes << ", rows added "
              << after.added - before.added << ", removed " << after.removed - before.removed
              << ", cells redrawn " << after.redrawn - before.redrawn << "\n";
    }
    for (int changed : {0, 10, kSignals}) {
        changeValues(sim.get(), changed, generation++);
        const plova::IoMonitor::Counters before = page->counters();
        const double ms = applyValues(sim.get());
        const plova::IoMonitor::Counters after = page->counters();
        out() << changed << " values changed, applied without the network: " << ms
              << " ms, refreshes " << after.refreshes - before.refreshes << ", cells redrawn "
              << after.redrawn - before.redrawn << "\n";
    }
    const int rebuilt = page->counters().rebuilt;
    const double details = exec(kDetails);
    out() << "details with types unchanged: " << details << " ms, controls rebuilt "
          << page->counters().rebuilt - rebuilt << "\n";
    out().flush();
    fixture::disconnect();
    return 0;
}
