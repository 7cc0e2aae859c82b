#include "rcsim/commands/projectcommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/rcsimlog.h"

#include <QJsonArray>

namespace rcsim {

namespace {

// A point's external axes: the simulated arm has none.
constexpr int kExternalAxes = 6;

QJsonArray zeros(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(0);
    return array;
}

QJsonObject cartesianOf(const ControllerModel *model)
{
    const QJsonArray q = model->quaternion();
    const QJsonObject frame{
        {QStringLiteral("pos"), QJsonObject{{QStringLiteral("x"), model->cartesian(0)},
                                            {QStringLiteral("y"), model->cartesian(1)},
                                            {QStringLiteral("z"), model->cartesian(2)}}},
        {QStringLiteral("ori"),
         QJsonObject{
             {QStringLiteral("euler"), QJsonObject{{QStringLiteral("a"), model->cartesian(3)},
                                                   {QStringLiteral("b"), model->cartesian(4)},
                                                   {QStringLiteral("c"), model->cartesian(5)}}},
             {QStringLiteral("quaternion"),
              QJsonObject{{QStringLiteral("q1"), q.at(0)}, {QStringLiteral("q2"), q.at(1)},
                          {QStringLiteral("q3"), q.at(2)}, {QStringLiteral("q4"), q.at(3)}}}}},
    };
    QJsonObject conf;
    for (const char *key : {"cf1", "cf2", "cf3", "cf4", "cf5", "cf6", "cf7", "cfx"})
        conf.insert(QLatin1String(key), 0);
    return {
        {QStringLiteral("conf"), conf},
        {QStringLiteral("external_joint"), zeros(kExternalAxes)},
        {QStringLiteral("pose"), QJsonObject{{QStringLiteral("elb"), model->cartesian(6)},
                                             {QStringLiteral("frame"), frame}}},
    };
}

QJsonObject jointOf(const ControllerModel *model)
{
    QJsonArray inner;
    for (double angle : model->joints())
        inner.append(angle);
    // The protocol leaves the joint target's external axes open; the arm has none.
    return {{QStringLiteral("inner_pos"), inner},
            {QStringLiteral("extern_pos"), QJsonValue(QJsonValue::Null)}};
}

// The tool and work object must be named by texts; the simulator models neither, so the
// position is the flange's in the base frame whatever they name.
Reply robotPosition(const ControllerModel *model, const QJsonObject &data)
{
    for (const char *key : {"tool", "wobj"}) {
        const QJsonValue value = data.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString())
            return Reply::error(PackageParsingError);
    }
    // Said on the simulator's console, so that a person trying the station sees in which
    // frames the position was asked for (the request log keeps the same for tests).
    qCInfo(lcRcsim).noquote() << "robot position asked with tool"
                              << data.value(QStringLiteral("tool")).toString() << "and wobj"
                              << data.value(QStringLiteral("wobj")).toString();
    return Reply::ok({{QStringLiteral("cartesian"), cartesianOf(model)},
                      {QStringLiteral("joint"), jointOf(model)}});
}

} // namespace

void addProjectCommands(CommandTable *table, ControllerModel *model)
{
    table->add(QStringLiteral("project.kn_program.get_rob_pos"),
               [model](const QJsonObject &data) { return robotPosition(model, data); });
}

} // namespace rcsim
