#include "rcsim/program/kinematics.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace rcsim {

namespace {

using Quat = std::array<double, 4>;

// A rotation as a matrix (rows).
struct Mat3
{
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Vec3 operator*(const Vec3 &v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Mat3 operator*(const Mat3 &o) const
    {
        Mat3 r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        }
        return r;
    }
};

const Vec3 kZ{0, 0, 1};
const Vec3 kY{0, 1, 0};

// Joints 1, 3, 5 and 7 turn about their link's z axis, 2, 4 and 6 about its y axis.
bool turnsAboutY(int joint)
{
    return joint % 2 == 1;
}

Mat3 jointTurn(int joint, double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    Mat3 r;
    // The two axes the joint turns into each other: x into z about y, x into y about z.
    const int other = turnsAboutY(joint) ? 2 : 1;
    const double sign = turnsAboutY(joint) ? -1 : 1;
    r.m[0][0] = c;
    r.m[other][other] = c;
    r.m[0][other] = -sign * s;
    r.m[other][0] = sign * s;
    return r;
}

// How far along the previous link's z axis each joint sits.
constexpr double kOffsets[Arm::Joints] = {Arm::Base, Arm::Shoulder, Arm::UpperArm, 0,
                                          Arm::Forearm, 0, Arm::Hand};

// The chain at the joints (radians): each joint's place and axis, the flange's place and
// its rotation, all in the base frame.
struct Chain
{
    Vec3 origins[Arm::Joints];
    Vec3 axes[Arm::Joints];
    Vec3 flange;
    Mat3 rotation;
};

Chain chainOf(const double *radians)
{
    Chain chain;
    Mat3 rotation;
    Vec3 place;
    for (int i = 0; i < Arm::Joints; ++i) {
        place = place + rotation * Vec3{0, 0, kOffsets[i]};
        chain.origins[i] = place;
        chain.axes[i] = rotation * (turnsAboutY(i) ? kY : kZ);
        rotation = rotation * jointTurn(i, radians[i]);
    }
    chain.flange = place;
    chain.rotation = rotation;
    return chain;
}

Quat quaternionOfMatrix(const Mat3 &r)
{
    const auto &m = r.m;
    Quat q;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        const double s = 2 * std::sqrt(1 + trace);
        q = {s / 4, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = 2 * std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
        q = {(m[2][1] - m[1][2]) / s, s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s};
    } else if (m[1][1] > m[2][2]) {
        const double s = 2 * std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]);
        q = {(m[0][2] - m[2][0]) / s, (m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s};
    } else {
        const double s = 2 * std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]);
        q = {(m[1][0] - m[0][1]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4};
    }
    // One sign for one rotation, so that a reading does not flip between the two.
    if (q[0] < 0) {
        for (double &value : q)
            value = -value;
    }
    return q;
}

Quat multiply(const Quat &a, const Quat &b)
{
    return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
            a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
            a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
            a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
}

Quat inverted(const Quat &q)
{
    return {q[0], -q[1], -q[2], -q[3]};
}

Vec3 rotated(const Quat &q, const Vec3 &v)
{
    const Quat turned = multiply(multiply(q, {0, v.x, v.y, v.z}), inverted(q));
    return {turned[1], turned[2], turned[3]};
}

// The turn (axis times angle in radians, in the base frame) that takes b to a.
Vec3 turnBetween(const Quat &a, const Quat &b)
{
    Quat d = multiply(a, inverted(b));
    if (d[0] < 0) {
        for (double &value : d)
            value = -value;
    }
    const Vec3 axis{d[1], d[2], d[3]};
    const double s = axis.length();
    if (s < 1e-12)
        return axis * 2;
    return axis * (2 * std::atan2(s, d[0]) / s);
}

Quat normalised(Quat q)
{
    const double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (norm > 0) {
        for (double &value : q)
            value /= norm;
    }
    return q;
}

// Solves a x = b by elimination with partial pivoting; false when a is singular.
template<int N>
bool solveLinear(double (&a)[N][N], double (&b)[N], double (&x)[N])
{
    for (int col = 0; col < N; ++col) {
        int pivot = col;
        for (int row = col + 1; row < N; ++row) {
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        }
        if (std::abs(a[pivot][col]) < 1e-12)
            return false;
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (int row = col + 1; row < N; ++row) {
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < N; ++k)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    for (int row = N - 1; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < N; ++k)
            sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    return true;
}

// The angle in (-pi, pi] of a difference of two angles.
double wrapped(double radians)
{
    return std::remainder(radians, 2 * M_PI);
}

// Where the elbow stands: its turn about the line from the shoulder to the wrist (radians)
// and its distance from that line (mm). The weight says how well the turn is defined: 1,
// falling to 0 as the line comes within kUpright of upright, where the turn's reference
// (upwards across the line) fades.
struct Elbow
{
    double angle = 0;
    double radius = 0;
    double weight = 1;
};

// sin 3°: within 3° of upright the line's upwards direction is too short to count on.
constexpr double kUpright = 0.0523359562;

// Where the chain's joints 2, 3 and 5 stand: the shoulder, the elbow and the wrist.
constexpr int kShoulder = 1;
constexpr int kElbow = 2;
constexpr int kWrist = 4;

Elbow elbowOf(const Chain &chain)
{
    const Vec3 shoulder = chain.origins[kShoulder];
    const Vec3 line = chain.origins[kWrist] - shoulder;
    const double length = line.length();
    if (length < 1e-9)
        return {};
    const Vec3 u = line * (1 / length);
    Vec3 offset = chain.origins[kElbow] - shoulder;
    offset = offset - u * offset.dot(u);
    // Upwards across the line; with the line upright, the way joint 2 bends the arm.
    Vec3 reference = kZ - u * u.z;
    const double upwards = reference.length();
    if (upwards < 1e-9) {
        const Vec3 forwards = chain.axes[kShoulder].cross(kZ);
        reference = forwards - u * forwards.dot(u);
    }
    Elbow elbow;
    elbow.weight = std::min(1.0, upwards / kUpright);
    elbow.radius = offset.length();
    if (elbow.radius < 1e-9)
        return elbow;
    elbow.angle = std::atan2(u.dot(reference.cross(offset)), reference.dot(offset));
    return elbow;
}

// The solver weighs a turn of the flange as a move of a point this far from it, so that
// millimetres and radians count alike; the elbow's turn counts as the elbow's own move.
constexpr double kLever = 500.0;
// The damping of the least squares, in millimetres: it keeps the steps near a singular
// posture finite and is small against the arm's own sizes elsewhere.
constexpr double kDamping = 1.0;
// The largest turn of one joint in one iteration (radians).
constexpr double kMaxStep = 0.2;
// A stalled solve (a singular posture where the error has no slope, or only a second-order
// one, such as the arm stretched straight up) goes on from the joints pushed this far
// (radians).
constexpr double kNudge = 0.05;
// A solve whose error has not shrunk by kProgress in kStallLimit iterations is stalled.
constexpr double kProgress = 0.01;
constexpr int kStallLimit = 8;
// The step of the difference quotient of the elbow's turn (radians).
constexpr double kProbe = 1e-6;
// Joints 1 to 4 place the elbow and the wrist; the others leave the elbow's turn alone.
constexpr int kElbowJoints = 4;

void nudge(double *radians)
{
    // Bent the way the arm already bends (forwards from straight), with the wrist turned a
    // little, so that every direction has a slope again.
    for (int joint : {1, 3, 5})
        radians[joint] += radians[joint] < 0 ? -kNudge : kNudge;
    radians[4] += kNudge;
}

// The rows of the solver: the flange's move (mm), its turn (radians times the lever) and
// the elbow's move about the line (its turn times its distance from the line, times the
// weight of the turn).
using Rows = double[7];

// One damped least-squares step that lessens the error; false when the arm gives no way to
// lessen it.
bool step(const Chain &chain, const Elbow &elbow, const Rows &error, double *radians)
{
    double jacobian[7][7];
    for (int joint = 0; joint < Arm::Joints; ++joint) {
        const Vec3 axis = chain.axes[joint];
        const Vec3 linear = axis.cross(chain.flange - chain.origins[joint]);
        double elbowRow = 0;
        if (joint < kElbowJoints && elbow.radius * elbow.weight > 0) {
            double probe[Arm::Joints];
            std::copy(radians, radians + Arm::Joints, probe);
            probe[joint] += kProbe;
            const double turned = elbowOf(chainOf(probe)).angle;
            elbowRow = elbow.radius * elbow.weight * wrapped(turned - elbow.angle) / kProbe;
        }
        const double column[7] = {linear.x,        linear.y,        linear.z, axis.x * kLever,
                                  axis.y * kLever, axis.z * kLever, elbowRow};
        for (int r = 0; r < 7; ++r)
            jacobian[r][joint] = column[r];
    }
    double square[7][7];
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 7; ++j) {
            double sum = i == j ? kDamping * kDamping : 0.0;
            for (int k = 0; k < Arm::Joints; ++k)
                sum += jacobian[i][k] * jacobian[j][k];
            square[i][j] = sum;
        }
    }
    double rhs[7];
    std::copy(std::begin(error), std::end(error), rhs);
    double y[7];
    if (!solveLinear(square, rhs, y))
        return false;
    double delta[Arm::Joints];
    double largest = 0;
    for (int joint = 0; joint < Arm::Joints; ++joint) {
        delta[joint] = 0;
        for (int r = 0; r < 7; ++r)
            delta[joint] += jacobian[r][joint] * y[r];
        largest = std::max(largest, std::abs(delta[joint]));
    }
    const double scale = largest > kMaxStep ? kMaxStep / largest : 1.0;
    for (int joint = 0; joint < Arm::Joints; ++joint)
        radians[joint] += delta[joint] * scale;
    return largest > 1e-9;
}

// The shortest turn from a to b at the fraction t.
Quat slerp(const Quat &a, Quat b, double t)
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
    Quat q;
    for (size_t i = 0; i < 4; ++i)
        q[i] = wa * a[i] + wb * b[i];
    return normalised(q);
}

// Of the joints that give the same pose as solved, the one within the arm's travel nearest
// to seed. Turning one joint of a z, y, z triple by half a turn, the y joint the other way
// and the next z joint by half a turn too leaves the arm where it is: each of the three
// triples (joints 1-3, 3-5, 5-7) may be flipped so.
bool nearestWithinTravel(const QVector<double> &solved, const QVector<double> &seed,
                         QVector<double> *joints)
{
    bool found = false;
    double nearest = std::numeric_limits<double>::infinity();
    for (int flips = 0; flips < 8; ++flips) {
        QVector<double> candidate = solved;
        for (int triple = 0; triple < 3; ++triple) {
            if (!(flips & (1 << triple)))
                continue;
            const int first = 2 * triple;
            candidate[first] += 180;
            candidate[first + 1] = -candidate[first + 1];
            candidate[first + 2] += 180;
        }
        bool within = true;
        double distance = 0;
        for (int i = 0; i < Arm::Joints; ++i) {
            candidate[i] = Arm::wrapAngle(candidate.at(i));
            within = within && std::abs(candidate.at(i)) <= Arm::Travel[i];
            distance = std::max(distance, std::abs(candidate.at(i) - seed.value(i)));
        }
        if (within && distance < nearest) {
            nearest = distance;
            *joints = candidate;
            found = true;
        }
    }
    return found;
}

} // namespace

double Vec3::length() const
{
    return std::sqrt(dot(*this));
}

Vec3 Arm::shoulder()
{
    return {0, 0, Base + Shoulder};
}

bool Arm::withinReach(const Vec3 &pos)
{
    return (pos - shoulder()).length() <= Reach;
}

double Arm::wrapAngle(double degrees)
{
    const double angle = std::remainder(degrees, 360.0);
    return angle <= -180.0 ? angle + 360.0 : angle;
}

double Arm::largestTurn(const QVector<double> &from, const QVector<double> &to)
{
    double largest = 0;
    for (int i = 0; i < to.size() && i < from.size(); ++i)
        largest = std::max(largest, std::abs(to.at(i) - from.at(i)));
    return largest;
}

Pose Arm::forward(const QVector<double> &joints)
{
    double radians[Joints] = {};
    for (int i = 0; i < Joints && i < joints.size(); ++i)
        radians[i] = qDegreesToRadians(joints.at(i));
    const Chain chain = chainOf(radians);
    Pose pose;
    pose.pos = chain.flange;
    pose.quat = quaternionOfMatrix(chain.rotation);
    pose.elb = qRadiansToDegrees(elbowOf(chain).angle);
    return pose;
}

bool Arm::inverse(const Pose &target, const QVector<double> &seed, int iterations,
                  QVector<double> *joints)
{
    double radians[Joints] = {};
    for (int i = 0; i < Joints && i < seed.size(); ++i)
        radians[i] = qDegreesToRadians(seed.at(i));
    const Quat goal = normalised(target.quat);
    const double elbowGoal = qDegreesToRadians(target.elb);
    const double turnTolerance = qDegreesToRadians(OrientationTolerance);
    double best = std::numeric_limits<double>::infinity();
    int stalled = 0;
    for (int i = 0;; ++i) {
        const Chain chain = chainOf(radians);
        const Elbow elbow = elbowOf(chain);
        const Vec3 move = target.pos - chain.flange;
        const Vec3 turn = turnBetween(goal, quaternionOfMatrix(chain.rotation));
        const double elbowTurn = wrapped(elbowGoal - elbow.angle);
        const double elbowMove = elbow.radius * elbow.weight * elbowTurn;
        if (move.length() <= PositionTolerance && turn.length() <= turnTolerance
            && (std::abs(elbowMove) <= PositionTolerance
                || std::abs(elbowTurn) <= turnTolerance)) {
            joints->resize(Joints);
            for (int j = 0; j < Joints; ++j)
                (*joints)[j] = qRadiansToDegrees(radians[j]);
            return true;
        }
        if (i >= iterations)
            return false;
        const Rows error = {move.x,          move.y,          move.z,   turn.x * kLever,
                            turn.y * kLever, turn.z * kLever, elbowMove};
        double size = 0;
        for (double value : error)
            size += value * value;
        if (size < best * (1 - kProgress) * (1 - kProgress)) {
            best = size;
            stalled = 0;
        } else {
            ++stalled;
        }
        if (!step(chain, elbow, error, radians) || stalled >= kStallLimit) {
            nudge(radians);
            stalled = 0;
            best = std::numeric_limits<double>::infinity();
        }
    }
}

bool Arm::solveTarget(const Pose &target, const QVector<double> &seed, QVector<double> *joints)
{
    // Turned towards the target, with the arm bent forwards, backwards, or as it is.
    const double aim = qRadiansToDegrees(std::atan2(target.pos.y, target.pos.x));
    QVector<double> aimed = seed;
    aimed.resize(Joints);
    aimed[0] = aim;
    QVector<QVector<double>> seeds{seed, aimed};
    for (double turn : {aim, aim > 0 ? aim - 180 : aim + 180}) {
        for (double bend : {1, -1})
            seeds.append({turn, 30 * bend, 0, 60 * bend, 0, 60 * bend, 0});
    }
    for (const QVector<double> &start : seeds) {
        QVector<double> solved;
        if (inverse(target, start, TargetIterations, &solved)
            && nearestWithinTravel(solved, seed, joints))
            return true;
    }
    return false;
}

bool Arm::samePose(const Pose &a, const Pose &b)
{
    return (a.pos - b.pos).length() <= PositionTolerance
           && qRadiansToDegrees(turnBetween(normalised(a.quat), normalised(b.quat)).length())
                  <= OrientationTolerance
           && std::abs(wrapAngle(a.elb - b.elb)) <= OrientationTolerance;
}

Pose Arm::jogged(const Pose &pose, int axis, double amount, bool flangeFrame)
{
    Pose moved = pose;
    const Quat q = normalised(pose.quat);
    if (axis == 6) {
        moved.elb += amount;
    } else if (axis >= 0 && axis < 3) {
        Vec3 along;
        (axis == 0 ? along.x : axis == 1 ? along.y : along.z) = 1;
        if (flangeFrame)
            along = rotated(q, along);
        moved.pos = pose.pos + along * amount;
    } else if (axis >= 3 && axis < 6) {
        // A turns about z, B about y, C about x.
        const double half = qDegreesToRadians(amount) / 2;
        Quat turn{std::cos(half), 0, 0, 0};
        turn[size_t(6 - axis)] = std::sin(half);
        moved.quat = normalised(flangeFrame ? multiply(q, turn) : multiply(turn, q));
    }
    return moved;
}

ToolPath ToolPath::line(const Pose &from, const Pose &to)
{
    ToolPath path;
    path.m_from = from;
    path.m_to = to;
    // The elbow value is an angle: it turns the shorter way round.
    path.m_to.elb = from.elb + std::remainder(to.elb - from.elb, 360.0);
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
