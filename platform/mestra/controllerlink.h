#pragma once

#include "mestra_global.h"

#include <QString>

namespace doral {
class ModuleObject;
}

namespace mestra {

// What the page layer needs of the controller connection. The ControllerManager
// implements it and installs itself with install(); without a link, pages still work:
// nothing is sent and no answer arrives.
//
// Contract for the implementer:
// - responseNode(name) is the node each answer of request name refills in place (same
//   node every time, never removed), after which the node's own changed() is emitted
//   exactly once per answer. Its children are the answer's data fields.
// - sendRequest(name, data) sends request name with the fields of data that the protocol
//   schema declares for it ("_get" and "_set" never go out) and returns false when nothing
//   was sent (no connection, unknown name). It must not block.
// - "mestra.r" is updated in place: the leaves "level", "mode", "state" and "power" are
//   never removed and re-created, since pages watch them.
class MESTRA_CORE_EXPORT ControllerLink
{
public:
    virtual ~ControllerLink();

    virtual doral::ModuleObject *responseNode(const QString &name) = 0;
    virtual bool sendRequest(const QString &name, doral::ModuleObject *data) = 0;

    // The installed link or null.
    static ControllerLink *current();
    // Installs link (null withdraws it); bindings made before are connected to it. A link
    // withdraws itself when destroyed.
    static void install(ControllerLink *link);
};

} // namespace mestra
