/*
 * Mirrors controller answers and notifications into the node "mestra.r". apply looks the command
 * name up in a fixed table to pick state, motion or busy fields, keeps only values of the expected
 * type, and hands the result to write. write creates the node when it does not exist and imports
 * every field in one importFromJson call with m_changer as the changer. build stores the template
 * and writes it, so reset can later restore those values.
 */
#include "robotstatenode.h"

#include "controllerschema.h"

#include <core/doral.h>

#include <QJsonArray>

#include <cmath>

namespace mestra {

namespace {

const QString kNodePath = QStringLiteral("mestra.r");

// Controller field -> field of "mestra.r".
struct FieldMap {
    const char *controller;
    const char *node;
};

// Controller names differ from node names here: "operate" lands in "mode", "robot_state" in
// "state".
const FieldMap kStateMap[] = {
    {"operate", "mode"},
    {"power", "power"},
    {"robot_state", "state"},
    {"safety_stop", "safety_stop"},
};

// Lists of numbers and the one number that the monitor carries, under the same names.
const char *const kMotionLists[] = {"joint", "position", "euler", "quaternion", "torque"};
const char *const kMotionNumbers[] = {"elb"};

enum class Mirror { State, Motion, Block };

// known tells whether name is in the table; for an unknown name the returned State means nothing,
// and apply returns before using it.
Mirror mirrorOf(const QString &name, bool *known)
{
    static const QHash<QString, Mirror> table = {
        {QStringLiteral("system.state.change"), Mirror::State},
        {QStringLiteral("system.state.get_operate"), Mirror::State},
        {QStringLiteral("system.state.get_motor"), Mirror::State},
        {QStringLiteral("system.state.get_robot_state"), Mirror::State},
        {QStringLiteral("system.state.get_safety_stop"), Mirror::State},
        {QStringLiteral("motion.move.monitor"), Mirror::Motion},
        {QStringLiteral("motion.block_state"), Mirror::Block},
    };
    const auto it = table.constFind(name);
    *known = it != table.constEnd();
    return *known ? it.value() : Mirror::State;
}

bool isFiniteNumber(const QJsonValue &value)
{
    return value.isDouble() && std::isfinite(value.toDouble());
}

bool isNumberList(const QJsonValue &value)
{
    // The length is checked first: a list of 65 numbers is refused whole, not cut to 64; one
    // non-number or non-finite element also refuses the whole list.
    if (!value.isArray() || value.toArray().size() > RobotStateNode::kMaxListLength)
        return false;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &v : array) {
        if (!isFiniteNumber(v))
            return false;
    }
    return true;
}

} // namespace

RobotStateNode::RobotStateNode(QObject *changer)
    : m_changer(changer)
{
}

bool RobotStateNode::build(const QString &templatePath)
{
    m_template = ControllerSchema::readObject(templatePath);
    // An empty object counts as no template: nothing is written and the node is not created here.
    if (m_template.isEmpty())
        return false;
    // Writing the template first puts every field in place before any answer is mirrored.
    reset();
    return true;
}

doral::ModuleObject *RobotStateNode::node() const
{
    return doral::m(kNodePath);
}

void RobotStateNode::reset()
{
    write(m_template);
}

void RobotStateNode::setLevel(int level)
{
    write({{QStringLiteral("level"), level}});
}

void RobotStateNode::applyWelcome(const QJsonObject &welcome)
{
    // The welcome's "state" object is filtered exactly like a state answer.
    QJsonObject fields = stateFields(welcome.value(QLatin1String("state")).toObject());
    // A welcome without "id" or "version" inserts an undefined value, which QJsonObject drops, so
    // the node keeps its current id or version.
    fields.insert(QStringLiteral("id"), welcome.value(QLatin1String("id")));
    fields.insert(QStringLiteral("version"), welcome.value(QLatin1String("version")));
    write(fields);
}

void RobotStateNode::apply(const QString &name, const QJsonObject &data)
{
    bool known = false;
    const Mirror mirror = mirrorOf(name, &known);
    if (!known)
        return;
    switch (mirror) {
    case Mirror::State:
        write(stateFields(data));
        break;
    case Mirror::Motion:
        write(motionFields(data));
        break;
    case Mirror::Block: {
        const QJsonValue block = data.value(QLatin1String("block_state"));
        // A block_state that is not a bool writes nothing, leaving the last busy flag in place.
        if (block.isBool())
            write({{QStringLiteral("block"), block}});
        break;
    }
    }
}

QJsonObject RobotStateNode::stateFields(const QJsonObject &data) const
{
    QJsonObject fields;
    // Data {"operate": "auto", "power": 1} gives {"mode": "auto"}: the number under "power" is
    // dropped, since only strings pass.
    for (const FieldMap &map : kStateMap) {
        const QJsonValue v = data.value(QLatin1String(map.controller));
        if (v.isString())
            fields.insert(QLatin1String(map.node), v);
    }
    return fields;
}

QJsonObject RobotStateNode::motionFields(const QJsonObject &data) const
{
    QJsonObject fields;
    for (const char *name : kMotionLists) {
        const QJsonValue v = data.value(QLatin1String(name));
        if (isNumberList(v))
            fields.insert(QLatin1String(name), v);
    }
    for (const char *name : kMotionNumbers) {
        const QJsonValue v = data.value(QLatin1String(name));
        if (isFiniteNumber(v))
            fields.insert(QLatin1String(name), v);
    }
    return fields;
}

void RobotStateNode::write(const QJsonObject &fields)
{
    // An answer with no usable field neither creates the node nor touches it.
    if (fields.isEmpty())
        return;
    doral::ModuleObject *r = node();
    if (!doral::exists(r)) {
        // The node is created by setting its path to a null value, then looked up again, since the
        // earlier pointer did not point at an existing node.
        doral::ModuleManager::rootMobj()->set(m_changer, kNodePath, QVariant(), false);
        r = node();
    }
    r->importFromJson(m_changer, fields);
}

} // namespace mestra
