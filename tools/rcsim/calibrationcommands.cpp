/*
 * Registers handlers on the command table for joint positions, frame calibration and
 * Euler/quaternion conversion, and seeds two model stores. The calibrate-frame store is seeded
 * from the catalog's response sample, so its handler has data before any test stores its own. The
 * body store is seeded from BodySeed. The conversion handlers keep no state: each reply is
 * computed from the request alone.
 */
#include "calibrationcommands.h"

#include "commandcatalog.h"
#include "commandtable.h"
#include "controllermodel.h"

#include <QJsonArray>
#include <QtMath>

namespace rcsim {

namespace {
const QString CalibrateFrame = QStringLiteral("robot.calibrate.frame");

// Copies the doubles in order; an empty vector gives an empty array.
QJsonArray numbers(const QVector<double> &values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

// Renames the four entries of ControllerModel::quaternionOf's array, taken in order, as q1 to q4.
QJsonObject quaternionOf(double a, double b, double c)
{
    const QJsonArray q = ControllerModel::quaternionOf(a, b, c);
    return {{QStringLiteral("q1"), q.at(0)},
            {QStringLiteral("q2"), q.at(1)},
            {QStringLiteral("q3"), q.at(2)},
            {QStringLiteral("q4"), q.at(3)}};
}

// The inverse of ControllerModel::quaternionOf.
QJsonObject eulerOf(const QJsonObject &q)
{
    double w = q.value(QLatin1String("q1")).toDouble();
    double x = q.value(QLatin1String("q2")).toDouble();
    double y = q.value(QLatin1String("q3")).toDouble();
    double z = q.value(QLatin1String("q4")).toDouble();
    // Normalising makes a scaled quaternion give the same angles. A zero quaternion is left
    // unscaled, and every formula then gets zeros, so the reply is a = 0, b = 0, c = 0.
    const double norm = qSqrt(w * w + x * x + y * y + z * z);
    if (norm > 0) {
        w /= norm;
        x /= norm;
        y /= norm;
        z /= norm;
    }
    // The clamp keeps rounding from pushing the value just past ±1, where asin would return NaN.
    // Example: the identity q1 = 1 gives sinB = 0, so b = 0.
    const double sinB = qBound(-1.0, 2 * (w * y - z * x), 1.0);
    return {{QStringLiteral("a"), qRadiansToDegrees(qAtan2(2 * (w * z + x * y),
                                                          1 - 2 * (y * y + z * z)))},
            {QStringLiteral("b"), qRadiansToDegrees(qAsin(sinB))},
            {QStringLiteral("c"), qRadiansToDegrees(qAtan2(2 * (w * x + y * z),
                                                          1 - 2 * (x * x + y * y)))}};
}

// A plausible seven-axis arm: link length, twist, offset and joint angle per axis.
const double BodySeed[28] = {0, -90, 340, 0,   0, 90, 0, 0,  0, -90, 400, 0,  0, 90, 0, 0,
                             0, -90, 400, 0,   0, 90, 0, 0,  0, 0, 126, 0};
} // namespace

void addCalibrationCommands(CommandTable *table, const CommandCatalog &catalog,
                            ControllerModel *model)
{
    // "extern_pos" is always kJoints zeros, whatever the model holds.
    table->add(QStringLiteral("motion.move.get_joint_pos"), [model](const QJsonObject &) {
        return Reply::ok({{QStringLiteral("inner_pos"), numbers(model->joints())},
                          {QStringLiteral("extern_pos"),
                           numbers(QVector<double>(ControllerModel::kJoints, 0.0))}});
    });
    // The sample is shaped, so its arrays already have the state template's lengths.
    model->seed(CalibrateFrame, catalog.sample(CalibrateFrame, QStringLiteral("response")));
    table->add(CalibrateFrame, [model](const QJsonObject &) {
        return Reply::ok(model->stored(CalibrateFrame));
    });
    table->add(QStringLiteral("robot.frame.get_quaternion"), [](const QJsonObject &data) {
        return Reply::ok(quaternionOf(data.value(QLatin1String("a")).toDouble(),
                                      data.value(QLatin1String("b")).toDouble(),
                                      data.value(QLatin1String("c")).toDouble()));
    });
    table->add(QStringLiteral("robot.frame.get_rpy"),
               [](const QJsonObject &data) { return Reply::ok(eulerOf(data)); });
    // The 28 values keep BodySeed's order, four per axis.
    QJsonArray body;
    for (double value : BodySeed)
        body.append(value);
    model->seed(QStringLiteral("robot.body.get_DH_params"), {{QStringLiteral("DH_params"), body}});
}

} // namespace rcsim
