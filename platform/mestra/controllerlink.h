#pragma once

#include "mestra_global.h"

#include <QString>

#include <functional>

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
// How one request ended: answered with error code 0, refused with a code, no answer within
// the request time-out, or the link ended first.
struct RequestOutcome {
    enum Kind { Answered, Refused, TimedOut, LinkEnded };
    Kind kind = LinkEnded;
    qint64 errorCode = 0;
};
using OutcomeHandler = std::function<void(const RequestOutcome &)>;

class MESTRA_CORE_EXPORT ControllerLink
{
public:
    virtual ~ControllerLink();

    virtual doral::ModuleObject *responseNode(const QString &name) = 0;
    virtual bool sendRequest(const QString &name, doral::ModuleObject *data) = 0;
    // As sendRequest; when it went out, done runs once with the outcome of this very
    // request (never that of another request of the same name). The default reports
    // nothing.
    virtual bool sendTracked(const QString &name, doral::ModuleObject *data,
                             const OutcomeHandler &done);

    // The installed link or null.
    static ControllerLink *current();
    // Installs link (null withdraws it); bindings made before are connected to it. A link
    // withdraws itself when destroyed.
    static void install(ControllerLink *link);
};

} // namespace mestra
