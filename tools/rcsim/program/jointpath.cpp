/*
 * Samples the joint solution along a ToolPath. solve() records the start joints, and march()
 * advances the path fraction t from 0 to 1 with an adaptive step. Each solve is seeded by the
 * previous solution, and append() records every sample while tracking each joint's extremes. A
 * fault ends the march but keeps the samples solved up to it. time() then gives each sample a
 * cumulative number of seconds. fractionAt() maps a time back to a fraction and an interpolated
 * seed by searching those seconds, so it needs time() to have run first.
 */
#include "rcsim/program/jointpath.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rcsim {

namespace {

// How far the path goes, in mm of the tool's way or degrees of its turn or of the elbow
// value, whichever is most: the measure the spacing is counted in.
double measureOf(const ToolPath &path)
{
    const Pose from = path.at(0);
    const Pose to = path.at(1);
    double dot = 0;
    for (size_t i = 0; i < 4; ++i)
        dot += from.quat[i] * to.quat[i];
    // The abs() treats q and -q as the same rotation, and min() keeps acos in its domain despite
    // rounding. A dot of 0.9239 gives 2 * 22.5° = 45°.
    const double turn = qRadiansToDegrees(2 * std::acos(std::min(1.0, std::abs(dot))));
    return std::max({path.length(), turn, std::abs(to.elb - from.elb)});
}

} // namespace

JointPath JointPath::solve(const ToolPath &path, const QVector<double> &start)
{
    JointPath solved;
    QVector<double> joints = start;
    // Missing joints are padded with 0.
    joints.resize(Arm::Joints);
    // Infinite starting bounds let the first append() set the extremes.
    solved.m_lowest.fill(std::numeric_limits<double>::infinity());
    solved.m_highest.fill(-std::numeric_limits<double>::infinity());
    solved.append(0, joints);
    solved.march(path, measureOf(path));
    return solved;
}

void JointPath::march(const ToolPath &path, double measure)
{
    // In fractions of the path.
    const double coarsest = measure > kSpacing ? kSpacing / measure : 1.0;
    const double finest = measure > kFinest ? kFinest / measure : 1.0;
    double step = coarsest;
    double t = 0;
    QVector<double> joints = lastJoints();
    QVector<double> next;
    while (t < 1.0) {
        const double t1 = std::min(1.0, t + step);
        const bool found = Arm::inverse(path.at(t1), joints, Arm::TickIterations, &next);
        if (!found || Arm::largestTurn(joints, next) > kGap) {
            if (t1 - t > finest) {
                // t stays where it is. Halving t1 - t also covers a step that was clipped at the
                // path's end.
                step = (t1 - t) / 2;
                continue;
            }
            m_fault = found ? Fault::Jump : Fault::NoSolution;
            // A jump is placed at the last good fraction, and a missing solution at the fraction
            // that failed.
            m_faultAt = found ? t : t1;
            return;
        }
        append(t1, next);
        joints = next;
        t = t1;
        // After a success the step doubles, up to the coarsest, so it recovers once the hard
        // stretch is passed.
        step = std::min(coarsest, step * 2);
    }
}

void JointPath::append(double t, const QVector<double> &joints)
{
    Sample sample;
    sample.t = t;
    for (int i = 0; i < Arm::Joints; ++i) {
        sample.joints[size_t(i)] = joints.at(i);
        m_lowest[size_t(i)] = std::min(m_lowest[size_t(i)], joints.at(i));
        m_highest[size_t(i)] = std::max(m_highest[size_t(i)], joints.at(i));
    }
    m_samples.push_back(sample);
}

QVector<double> JointPath::lowest() const
{
    return QVector<double>(m_lowest.cbegin(), m_lowest.cend());
}

QVector<double> JointPath::highest() const
{
    return QVector<double>(m_highest.cbegin(), m_highest.cend());
}

QVector<double> JointPath::lastJoints() const
{
    if (m_samples.empty())
        return {};
    const auto &joints = m_samples.back().joints;
    return QVector<double>(joints.cbegin(), joints.cend());
}

double JointPath::time(double length, double linearSpeed, double jointSpeed)
{
    double seconds = 0;
    // The first sample keeps 0 seconds.
    for (size_t i = 1; i < m_samples.size(); ++i) {
        const Sample &before = m_samples[i - 1];
        Sample &sample = m_samples[i];
        double turn = 0;
        for (size_t j = 0; j < sample.joints.size(); ++j)
            turn = std::max(turn, std::abs(sample.joints[j] - before.joints[j]));
        // For example, take 0.02 of a 50 mm path at 100 mm/s, which is 0.01 s. If the largest turn
        // is 0.4° at 10°/s, that is 0.04 s, and the stretch takes 0.04 s.
        const double way = (sample.t - before.t) * length;
        // No way at no speed takes no time.
        seconds += std::max(way > 0 ? way / linearSpeed : 0.0,
                            turn > 0 ? turn / jointSpeed : 0.0);
        sample.seconds = seconds;
    }
    if (std::isfinite(seconds))
        return seconds;
    // A speed near 0 takes beyond any number: the motion creeps along the path evenly
    // rather than stand still on its first stretch and jump at its end.
    for (Sample &sample : m_samples)
        sample.seconds = sample.t * std::numeric_limits<double>::max();
    return duration();
}

double JointPath::duration() const
{
    return m_samples.empty() ? 0 : m_samples.back().seconds;
}

double JointPath::fractionAt(double seconds, QVector<double> *seed) const
{
    // This finds the first sample whose seconds exceed the time asked for.
    const auto after = std::upper_bound(
        m_samples.cbegin(), m_samples.cend(), seconds,
        [](double s, const Sample &sample) { return s < sample.seconds; });
    if (after == m_samples.cend()) {
        *seed = lastJoints();
        return 1.0;
    }
    // After time() has run the first sample is at 0 seconds, so only a negative time lands here.
    if (after == m_samples.cbegin()) {
        *seed = QVector<double>(after->joints.cbegin(), after->joints.cend());
        return after->t;
    }
    const Sample &before = *(after - 1);
    const double span = after->seconds - before.seconds;
    // Take a sample at t 0.2 and 1.0 s, and the next at t 0.3 and 1.5 s. At 1.2 s, f = 0.4 and the
    // fraction is 0.24. A zero span gives f = 1, which avoids dividing by zero.
    const double f = span > 0 ? (seconds - before.seconds) / span : 1.0;
    seed->resize(Arm::Joints);
    for (size_t j = 0; j < before.joints.size(); ++j)
        (*seed)[int(j)] = before.joints[j] + (after->joints[j] - before.joints[j]) * f;
    return before.t + (after->t - before.t) * f;
}

} // namespace rcsim
