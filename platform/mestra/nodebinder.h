#pragma once

#include "mestra_global.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <memory>

namespace doral {
class ModuleObject;
}

namespace mestra {

// Ties settings nodes to controller requests through their "_get" {"response": name or
// [names]} and "_set" {"request": name} entries, over the installed ControllerLink.
//
// Get: each answer of a named response copies its data fields into the node by name (the
// field "singal_detail" lands in "signal_detail"), the owner being the changer, and then
// activates the node (activated(node, 0, owner)), which is how bound pages reload.
// Set: the node's request goes out (1) when a page saved into the node or below it
// (sendSaved) and (2) once per event-loop turn after the node's content was changed by
// anyone but its owner and the answers copied in (a menu writing a field directly).
class MESTRA_CORE_EXPORT NodeBinder : public QObject
{
    Q_OBJECT
public:
    static NodeBinder *instance();

    void bindGet(QObject *owner, doral::ModuleObject *node);
    void bindSet(QObject *owner, doral::ModuleObject *node);

    // The nearest node at or above node that carries "_set", or null.
    static doral::ModuleObject *setNodeOf(doral::ModuleObject *node);
    // Sends the "_set" request of setNodeOf(node) when autoBindSet bound it. True when the
    // link took the request.
    bool sendSaved(doral::ModuleObject *node);
    // Forgets a change-triggered send of setNodeOf(node) that has not gone out yet.
    void cancelPending(doral::ModuleObject *node);

    // Called when a ControllerLink is installed or withdrawn.
    void linkChanged();

private:
    struct GetBinding;
    struct SetBinding;

    NodeBinder() = default;
    void connectGet(const std::shared_ptr<GetBinding> &binding);
    void copyAnswer(const GetBinding &binding, doral::ModuleObject *answer);
    void onSetNodeActivated(const std::shared_ptr<SetBinding> &binding,
                            doral::ModuleObject *item, QObject *sender);
    void flushPending();
    bool send(SetBinding &binding);
    std::shared_ptr<SetBinding> setBindingOf(doral::ModuleObject *node) const;
    void prune();

    QVector<std::shared_ptr<GetBinding>> m_gets;
    QVector<std::shared_ptr<SetBinding>> m_sets;
    bool m_flushQueued = false;
};

// Ties every node with "_get" at or below node to its answers (see NodeBinder).
MESTRA_CORE_EXPORT void autoBindGet(QObject *owner, doral::ModuleObject *node);
// Ties every node with "_set" at or below node to its request (see NodeBinder).
MESTRA_CORE_EXPORT void autoBindSet(QObject *owner, doral::ModuleObject *node);

} // namespace mestra
