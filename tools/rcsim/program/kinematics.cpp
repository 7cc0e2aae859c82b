#include "rcsim/program/kinematics.h"

#include <QtMath>

#include <cmath>

namespace rcsim {

namespace {

// The shortest turn from a to b at the fraction t.
std::array<double, 4> slerp(const std::array<double, 4> &a, std::array<double, 4> b, double t)
{
    double cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    if (cosine < 0) {
        cosine = -cosine;
        for (double &value : b)
            value = -value;
    }
    double wa = 1 - t;
    double wb = t;
    if (cosine < 0.9995) {
        const double angle = std::acos(cosine);
        wa = std::sin((1 - t) * angle) / std::sin(angle);
        wb = std::sin(t * angle) / std::sin(angle);
    }
    std::array<double, 4> q;
    double norm = 0;
    for (int i = 0; i < 4; ++i) {
        q[i] = wa * a[i] + wb * b[i];
        norm += q[i] * q[i];
    }
    norm = std::sqrt(norm);
    if (norm > 0) {
        for (double &value : q)
            value /= norm;
    }
    return q;
}

} // namespace

double Vec3::length() const
{
    return std::sqrt(dot(*this));
}

bool Arm::withinReach(const Vec3 &pos)
{
    return (pos - Vec3{0, 0, Shoulder}).length() <= Reach;
}

ToolPath ToolPath::line(const Pose &from, const Pose &to)
{
    ToolPath path;
    path.m_from = from;
    path.m_to = to;
    path.m_length = (to.pos - from.pos).length();
    return path;
}

ToolPath ToolPath::arc(const Pose &from, const Vec3 &via, const Pose &to)
{
    ToolPath path = line(from, to);
    const Vec3 a = via - from.pos;
    const Vec3 b = to.pos - from.pos;
    const Vec3 normal = a.cross(b);
    const double n2 = normal.dot(normal);
    // Three points on one line (or two of them the same) span no circle.
    if (n2 < 1e-9 * std::max(1.0, a.dot(a) * b.dot(b)))
        return path;
    const Vec3 offset = (b * a.dot(a) - a * b.dot(b)).cross(normal) * (1 / (2 * n2));
    path.m_isArc = true;
    path.m_centre = from.pos + offset;
    path.m_u = from.pos - path.m_centre;
    // Turning about the normal carries the start through the auxiliary point to the end.
    path.m_v = (normal * (1 / std::sqrt(n2))).cross(path.m_u);
    const Vec3 end = to.pos - path.m_centre;
    const double radius2 = path.m_u.dot(path.m_u);
    double angle = std::atan2(end.dot(path.m_v) / radius2, end.dot(path.m_u) / radius2);
    if (angle <= 0)
        angle += 2 * M_PI;
    path.m_angle = angle;
    path.m_length = std::sqrt(radius2) * angle;
    return path;
}

Pose ToolPath::at(double t) const
{
    t = qBound(0.0, t, 1.0);
    Pose pose;
    if (m_isArc) {
        const double angle = m_angle * t;
        pose.pos = m_centre + m_u * std::cos(angle) + m_v * std::sin(angle);
    } else {
        pose.pos = m_from.pos + (m_to.pos - m_from.pos) * t;
    }
    if (t >= 1.0)
        pose.pos = m_to.pos;
    pose.quat = slerp(m_from.quat, m_to.quat, t);
    pose.elb = m_from.elb + (m_to.elb - m_from.elb) * t;
    return pose;
}

std::array<double, 3> eulerOf(const std::array<double, 4> &q)
{
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double a = std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z));
    const double b = std::asin(qBound(-1.0, 2 * (w * y - z * x), 1.0));
    const double c = std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y));
    return {qRadiansToDegrees(a), qRadiansToDegrees(b), qRadiansToDegrees(c)};
}

} // namespace rcsim
