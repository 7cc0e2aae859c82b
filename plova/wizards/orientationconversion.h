#pragma once

#include "frame/plovaglobal.h"

#include <array>

namespace plova {

// Euler angles and quaternions of a frame, converted by the controller ("robot.frame.
// get_quaternion" and "get_rpy", group "robot"), waiting for the answer. A conversion
// counts only when the controller answered with every field, as finite numbers, and (for
// a quaternion) one of length about 1; otherwise the result is left untouched and false
// comes back (offline, an error code, a time-out or a partial answer alike).
class PLOVA_EXPORT OrientationConversion
{
public:
    using Euler = std::array<double, 3>;      // a, b, c in degrees
    using Quaternion = std::array<double, 4>; // q1 (scalar), q2, q3, q4

    static bool toQuaternion(const Euler &euler, Quaternion *quaternion);
    static bool toEuler(const Quaternion &quaternion, Euler *euler);
};

} // namespace plova
