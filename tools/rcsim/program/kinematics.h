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

// The arm the 3-D view draws (tools/make_arm_models): joint 1 turns about the vertical
// axis, the shoulder (joint 2) sits Shoulder mm above the base, and the upper arm, forearm
// and hand follow, each straight. Its tool can reach no point farther from the shoulder
// than the three together.
namespace Arm {
constexpr double Shoulder = 342.6061;
constexpr double UpperArm = 392.9384;
constexpr double Forearm = 365.5707;
constexpr double Hand = 250.8904;
constexpr double Reach = UpperArm + Forearm + Hand;

bool withinReach(const Vec3 &pos);
} // namespace Arm

// A path of the tool from one pose to another: straight for MoveL and MoveJ, through an
// auxiliary point on a circle for MoveC (straight when the three points are on one line).
// The orientation turns along the shortest way (slerp) and the elbow changes evenly.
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
