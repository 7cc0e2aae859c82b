// The simulated arm's kinematics against its 50 ms motion tick: the time of a tick that
// finds no solution (it spends every iteration it may); over a table of straight lines
// (400 mm/s, joints at most 180 degrees a second, as v:{100,400,...} at override 1) the
// solve of the whole path before the motion starts, each tick's solve, and the largest turn
// of a joint in one tick, the figure the joint speed bounds (9 degrees); and a motion's
// target solved before it starts, found and not found. Min, median and max of each time.
// Prints figures; asserts nothing.
//
//     bench_rcsimkinematics

#include "benchfigures.h"

#include "rcsim/program/interpreter.h"
#include "rcsim/program/jointpath.h"
#include "rcsim/program/kinematics.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cmath>
#include <vector>

using rcsim::Arm::JointSpeed;
using rcsim::Arm::TargetIterations;
using rcsim::Arm::TickIterations;
using rcsim::JointPath;
using rcsim::Pose;
using rcsim::ToolPath;

namespace {

constexpr int kRounds = 200;
constexpr double kTick = rcsim::Interpreter::kTickMs / 1000.0;
constexpr double kLinearSpeed = 400;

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
    out() << what << ": min " << f.min << " us, median " << f.median << " us, max " << f.max
          << " us\n";
    out().flush();
}

struct Line
{
    const char *name;
    QVector<double> from;
    Pose to;
};

// The flange pointing down beside the shoulder, and the place mirrored through its axis,
// side mm to the left of the way there.
Pose mirrored(const QVector<double> &joints, double side)
{
    Pose pose = rcsim::Arm::forward(joints);
    const double away = std::hypot(pose.pos.x, pose.pos.y);
    pose.pos = {-pose.pos.x - side * pose.pos.y / away, -pose.pos.y + side * pose.pos.x / away,
                pose.pos.z};
    return pose;
}

QVector<Line> lines()
{
    const QVector<QVector<double>> postures{{0, 20, 0, 70, 0, 60, 0},
                                            {-90, 40, 30, 70, 20, 50, -30},
                                            {45, 70, -60, 90, -40, 30, 100},
                                            {10, 35, 5, 70, -10, 60, 20}};
    QVector<Line> table;
    for (int from = 0; from < postures.size(); ++from) {
        for (int to = 0; to < postures.size(); ++to) {
            if (from != to)
                table.append({"between postures", postures.at(from),
                              rcsim::Arm::forward(postures.at(to))});
        }
    }
    const QVector<double> over{-85, 10, 0, 80, 0, 90, -60};
    table.append({"over the shoulder", over, mirrored(over, 0)});
    table.append({"2.5 mm beside the shoulder", over, mirrored(over, 5)});
    table.append({"0.5 mm beside the shoulder", over, mirrored(over, 1)});
    table.append({"near the shoulder", {3, 12, -8, 49, -57, 28, 32},
                  rcsim::Arm::forward({-4, 54, 28, 100, 10, 87, -26})});
    return table;
}

QString outsideTravel(const JointPath &joints)
{
    for (int i = 0; i < rcsim::Arm::Joints; ++i) {
        const double reach = rcsim::Arm::Travel[i];
        if (joints.lowest().at(i) < -reach || joints.highest().at(i) > reach)
            return QStringLiteral("J%1 beyond its travel").arg(i + 1);
    }
    return QString();
}

// Runs the motion's ticks as the interpreter does; the largest turn of a joint in a tick,
// each tick's time in *ticks.
double runTicks(const ToolPath &path, const JointPath &joints, const QVector<double> &from,
                std::vector<qint64> *ticks)
{
    QVector<double> at = from;
    double largest = 0;
    QElapsedTimer clock;
    for (double seconds = kTick;; seconds += kTick) {
        const double end = std::min(seconds, joints.duration());
        clock.start();
        QVector<double> seed;
        QVector<double> next;
        const double t = joints.fractionAt(end, &seed);
        if (!rcsim::Arm::inverse(path.at(t), seed, TickIterations, &next))
            return qInf();
        ticks->push_back(clock.nsecsElapsed() / 1000);
        largest = std::max(largest, rcsim::Arm::largestTurn(at, next));
        at = next;
        if (end >= joints.duration())
            return largest;
    }
}

void lineTable()
{
    std::vector<qint64> ticks;
    std::vector<qint64> solves;
    std::vector<int> samples;
    double largest = 0;
    QElapsedTimer clock;
    for (const Line &line : lines()) {
        const ToolPath path = ToolPath::line(rcsim::Arm::forward(line.from), line.to);
        clock.start();
        JointPath joints = JointPath::solve(path, line.from);
        solves.push_back(clock.nsecsElapsed() / 1000);
        samples.push_back(joints.sampleCount());
        out() << "  " << line.name << ", " << qRound(path.length()) << " mm, "
              << joints.sampleCount() << " samples, solved in " << solves.back() << " us: ";
        if (joints.fault() != JointPath::Fault::None) {
            out() << "refused, a jump at " << qRound(joints.faultAt() * 100) << " %\n";
            continue;
        }
        const QString outside = outsideTravel(joints);
        if (!outside.isEmpty()) {
            out() << "refused, " << outside << "\n";
            continue;
        }
        const double seconds = joints.time(path.length(), kLinearSpeed, JointSpeed);
        const double turn = runTicks(path, joints, line.from, &ticks);
        largest = std::max(largest, turn);
        out() << QString::number(seconds, 'f', 2) << " s (" << path.length() / kLinearSpeed
              << " s at the tool's speed), largest turn " << QString::number(turn, 'f', 3)
              << " deg a tick\n";
    }
    print("path solved before the motion", figures(solves));
    const Figures<int> counts = figures(samples);
    out() << "samples a path: min " << counts.min << ", median " << counts.median << ", max "
          << counts.max << " (" << sizeof(double) * (rcsim::Arm::Joints + 2)
          << " bytes each)\n";
    print("tick on a line", figures(ticks));
    out() << "largest turn of a joint in a tick: " << QString::number(largest, 'f', 3)
          << " deg (" << JointSpeed * kTick << " allowed)\n";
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
    out() << "lines at " << kLinearSpeed << " mm/s, joints at most " << JointSpeed
          << " deg/s:\n";
    lineTable();
    const Pose target = rcsim::Arm::forward({45, 70, -60, 90, -40, 30, 100});
    print("target found", timed([&] { rcsim::Arm::solveTarget(target, ready, &joints); }));
    print("target not found",
          timed([&] { rcsim::Arm::solveTarget(unreachable, ready, &joints); }));
    return 0;
}
