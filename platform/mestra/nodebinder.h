#pragma once

#include "controllerlink.h"
#include "mestra_global.h"

#include <QJsonObject>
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
//
// The controller's word is final: what it confirmed of a set node (the last answer copied
// in, or the last set it accepted) is kept. When it refuses a set (error code) or does not
// answer in time, the node gets the confirmed values back and the node's "_get" requests
// go out, so node and page show what the controller holds; the controller manager has
// told the user which setting and why. A set cut off by the end of the link leaves the
// node as it is: the next connection reloads it.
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

    // The field at path below the set node of node as the controller confirmed it while a
    // set of that node is on its way, else as the node holds it (an edit made while not
    // connected counts until the next connection's reload). Gates read this.
    QVariant confirmedValue(doral::ModuleObject *node, const QString &path) const;
    // Every set node at or below node with a set on its way gets the values the controller
    // confirmed back (the station is closing: that answer will not be waited for).
    void restoreUnconfirmed(doral::ModuleObject *node);

private:
    struct GetBinding;
    struct SetBinding;

    NodeBinder() = default;
    void connectGet(const std::shared_ptr<GetBinding> &binding);
    void copyAnswer(const GetBinding &binding, doral::ModuleObject *answer);
    void onSetNodeActivated(const std::shared_ptr<SetBinding> &binding,
                            doral::ModuleObject *item, QObject *sender);
    void flushPending();
    bool send(const std::shared_ptr<SetBinding> &binding);
    void onSetOutcome(SetBinding &binding, const QJsonObject &sent,
                      const RequestOutcome &outcome);
    void readBack(SetBinding &binding);
    void restoreConfirmed(SetBinding &binding);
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
