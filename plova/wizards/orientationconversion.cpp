/*
 * Converts a frame's Euler angles to a quaternion and back by sending a request to the
 * controller's "robot" group and reading named numbers out of its answer. Both directions go
 * through answerOf. It fails when the request comes back as an empty object, or when any field is
 * missing or not a finite number. toQuaternion also rejects a result whose length is not about 1.
 * On any failure the caller's array is left as it was.
 */
#include "orientationconversion.h"

#include <core/moduleobject.h>
#include <mestra/controllermanager.h>

#include <QJsonObject>

#include <cmath>

namespace plova {

namespace {

// The largest difference allowed between a quaternion's length and 1. A length of 1.0004 passes,
// and one of 1.002 is refused.
constexpr double UnitTolerance = 1e-3;

// The named numbers of the answer to command, when the answer came and carried them all.
template <std::size_t N>
bool answerOf(const QString &command, const QJsonObject &data, const char *const (&names)[N],
              std::array<double, N> *values)
{
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    if (rc->execRequest(QStringLiteral("robot"), command, data)->isEmptyMobj())
        return false;
    // The request's own result only tells whether it answered. The fields are read afterwards from
    // the last response stored under "robot." followed by the command.
    const QJsonObject answer =
        rc->lastResponseData(QStringLiteral("robot.") + command);
    // The numbers are gathered in a local array and copied out only after all N have passed. A
    // half-valid answer therefore never reaches *values.
    std::array<double, N> read{};
    for (std::size_t i = 0; i < N; ++i) {
        const QJsonValue value = answer.value(QLatin1String(names[i]));
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return false;
        read[i] = value.toDouble();
    }
    *values = read;
    return true;
}

} // namespace

bool OrientationConversion::toQuaternion(const Euler &euler, Quaternion *quaternion)
{
    static const char *const names[] = {"q1", "q2", "q3", "q4"};
    Quaternion result{};
    const QJsonObject data{{QStringLiteral("a"), euler[0]},
                           {QStringLiteral("b"), euler[1]},
                           {QStringLiteral("c"), euler[2]}};
    if (!answerOf(QStringLiteral("frame.get_quaternion"), data, names, &result))
        return false;
    double length = 0;
    for (double q : result)
        length += q * q;
    // For example, (0.5, 0.5, 0.5, 0.5) has squared sum 1.0 and is kept. (0.5, 0.5, 0.5, 0.49) has
    // a length of about 0.995, more than 1e-3 off, so it is refused.
    if (std::abs(std::sqrt(length) - 1.0) > UnitTolerance)
        return false;
    *quaternion = result;
    return true;
}

bool OrientationConversion::toEuler(const Quaternion &quaternion, Euler *euler)
{
    static const char *const names[] = {"a", "b", "c"};
    const QJsonObject data{{QStringLiteral("q1"), quaternion[0]},
                           {QStringLiteral("q2"), quaternion[1]},
                           {QStringLiteral("q3"), quaternion[2]},
                           {QStringLiteral("q4"), quaternion[3]}};
    // Unlike toQuaternion, there is no further check on the angles beyond their being present and
    // finite.
    return answerOf(QStringLiteral("frame.get_rpy"), data, names, euler);
}

} // namespace plova
