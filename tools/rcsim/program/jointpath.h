#ifndef RCSIM_JOINTPATH_H
#define RCSIM_JOINTPATH_H

#include "rcsim/program/kinematics.h"

#include <QVector>

#include <array>
#include <vector>

namespace rcsim {

// The joints of a path motion (MoveL, MoveC), solved along the tool path before the motion
// starts, so that the arm never takes a joint jump a controller would not make.
//
// From the start joints the path is marched in steps of at most kSpacing (mm of the tool's
// way, degrees of its turn or of the elbow value, whichever is most), each solve seeded by
// the one before. Where two neighbouring solutions lie more than kGap apart the step is
// halved; where they still do at kFinest, they stay apart however fine the spacing: the
// path crosses a singular posture or the arm changes its configuration there, and no
// controller follows it (Fault::Jump).
//
// Each stretch between two samples then takes the longer of its tool travel at the path
// speed and its largest joint travel at the joint speed, so that no joint turns faster than
// the joint speed allows, however fast the tool moves where the arm is near a singular
// posture. A motion tick seeds its own solve with the joints interpolated between the
// samples around it.
class JointPath
{
public:
    enum class Fault { None, NoSolution, Jump };

    // The coarsest step, in mm or degrees.
    static constexpr double kSpacing = 1.0;
    // The finest step, in mm or degrees: below it a gap counts as a jump.
    static constexpr double kFinest = 1e-3;
    // The largest joint turn between two neighbouring samples (degrees).
    static constexpr double kGap = 0.5;

    JointPath() = default;
    static JointPath solve(const ToolPath &path, const QVector<double> &start);

    Fault fault() const { return m_fault; }
    // The fraction of the path where the fault lies.
    double faultAt() const { return m_faultAt; }
    int sampleCount() const { return int(m_samples.size()); }
    // The least and the largest angle each joint takes on the way.
    QVector<double> lowest() const;
    QVector<double> highest() const;
    // The solution at the path's end.
    QVector<double> lastJoints() const;

    // Times the motion at linearSpeed (mm/s) of the tool and jointSpeed (degrees per second)
    // of every joint; answers the seconds it takes.
    double time(double length, double linearSpeed, double jointSpeed);
    double duration() const;
    // Where the motion stands after seconds: the fraction of the path, and the joints
    // between the samples around it (the seed of the tick's solve) in *seed.
    double fractionAt(double seconds, QVector<double> *seed) const;

private:
    struct Sample
    {
        double t = 0;
        double seconds = 0;
        std::array<double, Arm::Joints> joints{};
    };

    void march(const ToolPath &path, double measure);
    void append(double t, const QVector<double> &joints);

    std::vector<Sample> m_samples;
    std::array<double, Arm::Joints> m_lowest{};
    std::array<double, Arm::Joints> m_highest{};
    Fault m_fault = Fault::None;
    double m_faultAt = 0;
};

} // namespace rcsim

#endif // RCSIM_JOINTPATH_H
