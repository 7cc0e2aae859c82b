// The simulated arm's inverse kinematics against its 50 ms motion tick: the time of a tick
// that finds no solution (it spends every iteration it may), of the ticks of straight
// lines between postures (20 mm a tick, as at 400 mm/s), and of a motion's target solved
// before it starts, found and not found. Prints figures; asserts nothing.

#include "benchfigures.h"

#include "rcsim/program/kinematics.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <vector>

using rcsim::Arm::TargetIterations;
using rcsim::Arm::TickIterations;
using rcsim::Pose;
using rcsim::ToolPath;

namespace {

constexpr int kRounds = 200;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Microseconds of body, kRounds times.
template <typename Body>
Figures<qint64> timed(Body body)
{
    std::vector<qint64> samples;
    QElapsedTimer clock;
    for (int round = 0; round < kRounds; ++round) {
        clock.start();
        body();
        samples.push_back(clock.nsecsElapsed() / 1000);
    }
    return figures(samples);
}

void print(const char *what, const Figures<qint64> &f)
{
    out() << what << ": min " << f.min << " us, median " << f.median << " us\n";
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QVector<double> ready{0, 20, 0, 70, 0, 60, 0};
    Pose unreachable;
    unreachable.pos = {0, 0, 2000};
    QVector<double> joints;
    out() << "iterations: " << TickIterations << " a tick, " << TargetIterations
          << " a seed of a target\n";
    print("tick without a solution",
          timed([&] { rcsim::Arm::inverse(unreachable, ready, TickIterations, &joints); }));

    // Lines between a few postures, one solve per 20 mm.
    const QVector<QVector<double>> postures{ready,
                                            {-90, 40, 30, 70, 20, 50, -30},
                                            {45, 70, -60, 90, -40, 30, 100},
                                            {0, -60, 0, 150, 0, 60, 0}};
    std::vector<qint64> ticks;
    QElapsedTimer clock;
    for (int from = 0; from < postures.size(); ++from) {
        for (int to = 0; to < postures.size(); ++to) {
            if (from == to)
                continue;
            const ToolPath path = ToolPath::line(rcsim::Arm::forward(postures.at(from)),
                                                 rcsim::Arm::forward(postures.at(to)));
            const int steps = int(path.length() / 20) + 1;
            QVector<double> at = postures.at(from);
            for (int step = 1; step <= steps; ++step) {
                clock.start();
                rcsim::Arm::inverse(path.at(double(step) / steps), at, TickIterations, &at);
                ticks.push_back(clock.nsecsElapsed() / 1000);
            }
        }
    }
    print("tick on a line", figures(ticks));
    const Pose target = rcsim::Arm::forward(postures.at(2));
    print("target found", timed([&] { rcsim::Arm::solveTarget(target, ready, &joints); }));
    print("target not found",
          timed([&] { rcsim::Arm::solveTarget(unreachable, ready, &joints); }));
    return 0;
}
