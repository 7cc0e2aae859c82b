#ifndef RCSIM_KINEMATICS_H
#define RCSIM_KINEMATICS_H

#include <QString>
#include <QVector>

#include <array>

namespace rcsim {

struct Vec3
{
    double x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3 &o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3 &o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double f) const { return {x * f, y * f, z * f}; }
    double dot(const Vec3 &o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3 &o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double length() const;
};

// A tool pose: position in mm, orientation as a unit quaternion [q1 (scalar), q2, q3, q4],
// and the elbow angle of the seven-axis arm.
struct Pose
{
    Vec3 pos;
    std::array<double, 4> quat{{1, 0, 0, 0}};
    double elb = 0;
};

// The arm the 3-D view draws (tools/make_arm_models, placed as the view places its links):
// seven joints, odd ones turning about their link's z axis and even ones about its y axis.
// Link 1 starts Base mm above the base's origin and rises to the shoulder (joints 1 to 3
// meet there); the upper arm reaches the elbow (joint 4), the forearm the wrist (joints 5
// to 7 meet there) and the hand the flange. At all joints 0 the arm stands straight up and
// the flange's axes are the base's. The base frame is the one the view draws as its corner
// axes. No tool or work object is modelled: the tool pose is the flange's in the base frame.
//
// The elbow value ("elb") is the elbow's turn about the line from the shoulder to the wrist,
// in degrees: 0 with the elbow above that line in the upright plane through it, turning
// right-handed about the line from the shoulder towards the wrist. With the wrist straight
// above or below the shoulder the turn counts from the side joint 2 bends the arm to; with
// the arm stretched (the elbow on the line) it reads 0. With the tool's position and
// orientation it fixes the seven joints.
namespace Arm {
constexpr int Joints = 7;
// The view draws link 1 one millimetre below the base's origin.
constexpr double Base = -1.0;
constexpr double Shoulder = 342.6061;
constexpr double UpperArm = 392.9384;
constexpr double Forearm = 365.5707;
constexpr double Hand = 250.8904;
constexpr double Reach = UpperArm + Forearm + Hand;
// How far each joint turns either way from 0 (degrees).
constexpr double Travel[Joints] = {170, 120, 170, 120, 170, 120, 175};
// The fastest a joint turns (degrees per second): a program's motion at 100 % of its speed's
// "per" and an override of 1, and a Cartesian jog at full speed.
constexpr double JointSpeed = 180.0;

// A joint solution is one whose flange lies within these of the pose asked for, and whose
// elbow value lies within OrientationTolerance of the one asked for, or the elbow itself
// within PositionTolerance of where that value puts it, its move weighed less where the
// value is hardly defined (the arm stretched, the wrist nearly straight above the shoulder).
constexpr double PositionTolerance = 0.01;     // mm
constexpr double OrientationTolerance = 0.001; // degrees
// The iterations of the inverse kinematics one motion tick may spend: under a millisecond
// at most, well inside one 50 ms tick (bench_rcsimkinematics prints the figures).
constexpr int TickIterations = 200;
// The iterations per seed when a motion's target is solved before the motion starts.
constexpr int TargetIterations = 150;

Vec3 shoulder();
bool withinReach(const Vec3 &pos);
// The same joint angle in (-180, 180] (degrees).
double wrapAngle(double degrees);
// The largest turn of one joint from one posture to the other (degrees); a joint missing from
// either does not count.
double largestTurn(const QVector<double> &from, const QVector<double> &to);

// The flange pose of the joints (degrees): position, orientation and elbow value.
Pose forward(const QVector<double> &joints);

// Joints whose pose is target within the tolerances, found by damped least squares from
// seed in at most iterations steps. False when none was found; *joints is then left alone.
bool inverse(const Pose &target, const QVector<double> &seed, int iterations,
             QVector<double> *joints);

// As inverse, for a motion's target before the motion starts: from seed first, then from
// a few postures turned towards the target, TargetIterations each. A solution counts with
// every joint within its travel, each angle taken in (-180, 180]; of the arm's equal
// postures, the one nearest to seed.
bool solveTarget(const Pose &target, const QVector<double> &seed, QVector<double> *joints);

// Whether the two poses are the same within the tolerances (the elbow value too).
bool samePose(const Pose &a, const Pose &b);

// The pose after a jog step along one Cartesian axis, in the base frame or in the flange's
// own: axis 0 to 2 shifts the position along x, y or z (mm); 3 to 5 turns the orientation
// about z, y or x (degrees: the Euler angles a, b, c), about the flange; 6 changes the
// elbow value (degrees).
Pose jogged(const Pose &pose, int axis, double amount, bool flangeFrame);
} // namespace Arm

// A path of the tool from one pose to another: straight for MoveL, through an auxiliary
// point on a circle for MoveC (straight when the three points are on one line).
// The orientation turns along the shortest way (slerp) and the elbow value changes evenly,
// the shorter way round.
class ToolPath
{
public:
    static ToolPath line(const Pose &from, const Pose &to);
    static ToolPath arc(const Pose &from, const Vec3 &via, const Pose &to);

    double length() const { return m_length; }
    // The pose at the fraction t (0 to 1) of the path.
    Pose at(double t) const;

private:
    Pose m_from;
    Pose m_to;
    double m_length = 0;
    // The arc: centre, the start's offset from it and the axis that turns it to the end.
    bool m_isArc = false;
    Vec3 m_centre;
    Vec3 m_u;
    Vec3 m_v;
    double m_angle = 0;
};

// Euler angles a, b, c in degrees (rotation about z, then y, then x) of a unit quaternion:
// the inverse of quaternionOf (controllermodel.h).
std::array<double, 3> eulerOf(const std::array<double, 4> &q);

} // namespace rcsim

#endif // RCSIM_KINEMATICS_H
