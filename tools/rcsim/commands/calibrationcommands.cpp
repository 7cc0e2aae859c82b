/*
 * Registers handlers for joint positions, frame calibration, Euler/quaternion conversion and load
 * identification. Load identification runs as a single-shot timer owned by LoadIdentification. The
 * stores kCalibrationStore and kIdentificationStore, written by setCalibrationAnswer and
 * setLoadIdentification, supply the answers; defaults apply when they are empty. Start sets
 * robot_state to "load_identing" and arms the timer. The timeout raises kResult with the stored
 * load and returns the state to idle. A stop, or a state change with the power no longer "on" or
 * robot_state no longer "load_identing", cancels the timer without a result. The conversion
 * handlers are added only when none exists, and "motion.move.stop" is wrapped, so registration
 * order matters.
 */
#include "rcsim/commands/calibrationcommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"

#include <QJsonArray>
#include <QTimer>
#include <QtMath>

#include <cmath>

namespace rcsim {

namespace {

const QString kCalibrationStore = QStringLiteral("rcsim.calibrate.frame");
const QString kIdentificationStore = QStringLiteral("rcsim.load_identify");
const QString kIdentifying = QStringLiteral("load_identing");
const QString kResult = QStringLiteral("motion.load_identify.result");
constexpr int kDefaultIdentificationMs = 1000;

// The Euler part is always zeros, whatever the quaternion says. The array must hold four entries
// for q1 to q4.
QJsonObject frameOf(double x, double y, double z, const QJsonArray &quaternion)
{
    return {{QStringLiteral("pos"),
             QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), y},
                         {QStringLiteral("z"), z}}},
            {QStringLiteral("ori"),
             QJsonObject{{QStringLiteral("euler"),
                          QJsonObject{{QStringLiteral("a"), 0.0},
                                      {QStringLiteral("b"), 0.0},
                                      {QStringLiteral("c"), 0.0}}},
                         {QStringLiteral("quaternion"),
                          QJsonObject{{QStringLiteral("q1"), quaternion.at(0)},
                                      {QStringLiteral("q2"), quaternion.at(1)},
                                      {QStringLiteral("q3"), quaternion.at(2)},
                                      {QStringLiteral("q4"), quaternion.at(3)}}}}}};
}

// Used when no calibration answer is stored. It holds position 10, 20, 30 with the identity
// quaternion, zero calibration error and gravity vector (0, 0, -1).
QJsonObject defaultCalibrationAnswer()
{
    return {{QStringLiteral("frame"), frameOf(10, 20, 30, {1.0, 0.0, 0.0, 0.0})},
            {QStringLiteral("calibrate_error"), QJsonArray{0.0, 0.0, 0.0}},
            {QStringLiteral("gravity_vector"),
             QJsonObject{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0},
                         {QStringLiteral("z"), -1.0}}}};
}

bool isFinite(const QJsonValue &value)
{
    // Rejects non-numbers as well as NaN and infinite doubles.
    return value.isDouble() && std::isfinite(value.toDouble());
}

// The 1-based number of the first earlier point equal to a later one, 0 when all differ.
int firstRepeatedPoint(const QJsonArray &points)
{
    // Whole JSON values are compared, so two points match only when every field is equal. Example:
    // points A, B, A match at i = 2, j = 0, which returns 1.
    for (int i = 1; i < points.size(); ++i) {
        for (int j = 0; j < i; ++j) {
            if (points.at(j) == points.at(i))
                return j + 1;
        }
    }
    return 0;
}

Reply calibrate(ControllerModel *model, const QJsonObject &data)
{
    // The toInt(-1) default makes a missing or fractional "point_num" fail the check below.
    const int points = data.value(QLatin1String("point_num")).toInt(-1);
    const QJsonArray posVec = data.value(QLatin1String("pos_vec")).toArray();
    // The count must be 3, 4 or 6 and must equal the number of points sent.
    if ((points != 3 && points != 4 && points != 6) || posVec.size() != points)
        return Reply::error(PackageParsingError);
    // The 1-based number of the repeated point is sent as the error code, so a copy of the first
    // point answers error 1. The result is never 0 here, because 0 means no repeat.
    if (const int repeated = firstRepeatedPoint(posVec))
        return Reply::error(repeated);
    // The stored "data" is sent as set. A store that holds no "data" answers an empty object
    // rather than the defaults.
    const QJsonObject stored = model->stored(kCalibrationStore);
    return Reply::ok(stored.isEmpty() ? defaultCalibrationAnswer()
                                      : stored.value(QLatin1String("data")).toObject());
}

Reply toQuaternion(const QJsonObject &data)
{
    const QJsonValue a = data.value(QLatin1String("a"));
    const QJsonValue b = data.value(QLatin1String("b"));
    const QJsonValue c = data.value(QLatin1String("c"));
    if (!isFinite(a) || !isFinite(b) || !isFinite(c))
        return Reply::error(PackageParsingError);
    const QJsonArray q = quaternionOf(a.toDouble(), b.toDouble(), c.toDouble());
    return Reply::ok({{QStringLiteral("q1"), q.at(0)},
                      {QStringLiteral("q2"), q.at(1)},
                      {QStringLiteral("q3"), q.at(2)},
                      {QStringLiteral("q4"), q.at(3)}});
}

// The inverse of quaternionOf: the quaternion is normalised first; a zero or non-finite one
// is no orientation.
Reply toEuler(const QJsonObject &data)
{
    double q[4];
    double norm = 0;
    for (int i = 0; i < 4; ++i) {
        const QJsonValue value = data.value(QStringLiteral("q%1").arg(i + 1));
        if (!isFinite(value))
            return Reply::error(PackageParsingError);
        q[i] = value.toDouble();
        norm += q[i] * q[i];
    }
    norm = std::sqrt(norm);
    // The negated test also rejects a NaN norm. isfinite catches squares that overflowed; for
    // example, four values of 1e200 sum to infinity and are rejected. The 1e-12 bound rejects a
    // zero quaternion.
    if (!(norm > 1e-12) || !std::isfinite(norm))
        return Reply::error(PackageParsingError);
    const double w = q[0] / norm, x = q[1] / norm, y = q[2] / norm, z = q[3] / norm;
    const double sinB = qBound(-1.0, 2 * (w * y - z * x), 1.0);
    const double b = std::asin(sinB);
    double a = 0;
    double c = 0;
    // Near |sinB| = 1 both atan2 pairs approach 0/0, so the split between a and c is
    // ill-conditioned. Example: q = (1, 0, 0, 0) takes the other branch and gives a = b = c = 0.
    if (std::abs(sinB) > 1 - 1e-9) {
        // b = ±90°: only a - c (or a + c) is defined; c is taken as 0.
        a = std::atan2(-2 * (x * y - w * z), 1 - 2 * (x * x + z * z));
    } else {
        c = std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y));
        a = std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z));
    }
    return Reply::ok({{QStringLiteral("a"), qRadiansToDegrees(a)},
                      {QStringLiteral("b"), qRadiansToDegrees(b)},
                      {QStringLiteral("c"), qRadiansToDegrees(c)}});
}

} // namespace

// The object is parented to the model, so it is destroyed with it; the timer is its child.
LoadIdentification::LoadIdentification(ControllerModel *model)
    : QObject(model)
    , m_model(model)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &LoadIdentification::finish);
    // Every state change is checked. An identification that is running ends when the power leaves
    // "on" or robot_state leaves "load_identing".
    connect(model, &ControllerModel::stateChanged, this, [this] {
        if (isRunning()
            && (m_model->power() != QLatin1String("on")
                || m_model->robotState() != kIdentifying)) {
            stop();
        }
    });
}

bool LoadIdentification::isRunning() const
{
    return m_timer->isActive();
}

void LoadIdentification::start()
{
    const QJsonObject stored = m_model->stored(kIdentificationStore);
    // The duration is in milliseconds; kDefaultIdentificationMs applies when the store has no
    // integer "duration".
    m_timer->start(stored.value(QLatin1String("duration")).toInt(kDefaultIdentificationMs));
    m_model->setState({{QStringLiteral("robot_state"), kIdentifying}});
}

void LoadIdentification::stop()
{
    // Stopping when idle does nothing, so the wrapped motion stop costs nothing without an
    // identification.
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    // The state returns to idle only when it is still "load_identing", so a state set elsewhere is
    // kept.
    if (m_model->robotState() == kIdentifying)
        m_model->setState({{QStringLiteral("robot_state"), QStringLiteral("idle")}});
}

void LoadIdentification::finish()
{
    const QJsonObject stored = m_model->stored(kIdentificationStore);
    // Without a stored load, the result carries an empty object.
    m_model->raise(kResult, stored.value(QLatin1String("load")).toObject());
    m_model->setState({{QStringLiteral("robot_state"), QStringLiteral("idle")}});
}

LoadIdentification *addCalibrationCommands(CommandTable *table, ControllerModel *model)
{
    auto *identification = new LoadIdentification(model);
    table->add(QStringLiteral("motion.move.get_joint_pos"), [model](const QJsonObject &) {
        QJsonArray inner;
        QJsonArray outer;
        // "extern_pos" has one zero per joint, the same length as "inner_pos".
        for (double joint : model->joints()) {
            inner.append(joint);
            outer.append(0.0);
        }
        return Reply::ok({{QStringLiteral("inner_pos"), inner},
                          {QStringLiteral("extern_pos"), outer}});
    });
    table->add(QStringLiteral("robot.calibrate.frame"),
               [model](const QJsonObject &data) { return calibrate(model, data); });
    // A conversion handler registered earlier is kept.
    if (!table->hasHandler(QStringLiteral("robot.frame.get_quaternion")))
        table->add(QStringLiteral("robot.frame.get_quaternion"), toQuaternion);
    if (!table->hasHandler(QStringLiteral("robot.frame.get_rpy")))
        table->add(QStringLiteral("robot.frame.get_rpy"), toEuler);
    table->add(QStringLiteral("motion.load_identify.start"),
               [model, identification](const QJsonObject &) {
                   // The order of the checks decides which error is sent when several apply.
                   // Example: manual mode with the motors off gives OperateModeError, not
                   // MotorPowerError.
                   if (model->safetyStop() != QLatin1String("NStop"))
                       return Reply::error(SafetyStopError);
                   if (model->operate() != QLatin1String("auto"))
                       return Reply::error(OperateModeError);
                   if (model->power() != QLatin1String("on"))
                       return Reply::error(MotorPowerError);
                   if (model->robotState() != QLatin1String("idle"))
                       return Reply::error(RobotStateError);
                   identification->start();
                   return Reply::ok();
               });
    // The existing handler is captured before it is replaced. Without one, a stop still ends the
    // identification and answers ok with no data.
    const CommandTable::Handler stopMotion = table->handler(QStringLiteral("motion.move.stop"));
    table->add(QStringLiteral("motion.move.stop"),
               [identification, stopMotion](const QJsonObject &data) {
                   identification->stop();
                   return stopMotion ? stopMotion(data) : Reply::ok();
               });
    return identification;
}

void setCalibrationAnswer(ControllerModel *model, const QJsonObject &data)
{
    // The answer is kept under "data", which calibrate unwraps.
    model->store(kCalibrationStore, {{QStringLiteral("data"), data}});
}

void setLoadIdentification(ControllerModel *model, int durationMs, const QJsonObject &load)
{
    // Both values live in one store, read by start (duration) and finish (load).
    model->store(kIdentificationStore,
                 {{QStringLiteral("duration"), durationMs}, {QStringLiteral("load"), load}});
}

} // namespace rcsim
