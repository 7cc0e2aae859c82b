#pragma once

#include "mestra_global.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

class QObject;

namespace doral {
class ModuleObject;
}

namespace mestra {

// The controller state node "mestra.r", shaped by the template r.json. Every write is one
// compound write: the fields it touches are all in place before the first changed(), and
// the nodes are updated in place, never re-created, since pages watch its leaves.
class MESTRA_CORE_EXPORT RobotStateNode
{
public:
    static constexpr int kMaxListLength = 64;
    // The user level of a connected station before (or without) a login answer.
    static constexpr int kConnectedLevel = 1;

    explicit RobotStateNode(QObject *changer);

    // Reads the template and builds the node from it; false when the template is missing.
    bool build(const QString &templatePath);
    doral::ModuleObject *node() const;
    // Back to the template's values (id "LOCALHOST", level 0, ...).
    void reset();
    // "level" alone.
    void setLevel(int level);
    // id, version and the state fields of a checked welcome.
    void applyWelcome(const QJsonObject &welcome);
    // What the answer or notification of command name says about the robot: the state
    // fields (system.state.change and the get_* answers), the motion fields
    // (motion.move.monitor) and the busy flag (motion.block_state). Fields of the wrong
    // type are left out. Nothing for other commands.
    void apply(const QString &name, const QJsonObject &data);

private:
    QJsonObject stateFields(const QJsonObject &data) const;
    QJsonObject motionFields(const QJsonObject &data) const;
    void write(const QJsonObject &fields);

    QObject *m_changer;
    QJsonObject m_template;
};

} // namespace mestra
