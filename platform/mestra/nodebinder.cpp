/*
 * Keeps settings nodes in step with a controller through the current ControllerLink. bindGet makes
 * one binding per node with a "_get" entry and per response name; each copies the answer node's
 * fields into the node whenever the answer changes. bindSet makes one binding per node with a
 * "_set" request and watches its activations: a change from anyone but the owner or the binder
 * marks it pending, and a zero timer sends every pending set in one pass. Outcomes either record
 * the values as confirmed or, on refusal or timeout, put the confirmed ones back and ask for a
 * read-back. Bindings whose owner or target is gone are pruned, and linkChanged reconnects get
 * bindings to the new link's answer nodes.
 */
#include "nodebinder.h"

#include "controllerlink.h"

#include <core/doral.h>

#include <QJsonValue>
#include <QTimer>

namespace mestra {

namespace {
// Names of the binding entries; the tree walks and settingsOf leave these subtrees out.
const QString kGet = QStringLiteral("_get");
const QString kSet = QStringLiteral("_set");

// Answer fields whose name differs from the node field they fill.
QString nodeFieldFor(const QString &answerField)
{
    // Example: answer field "singal_detail" fills node field "signal_detail"; every other name
    // maps to itself.
    if (answerField == QLatin1String("singal_detail"))
        return QStringLiteral("signal_detail");
    return answerField;
}

bool isBindingEntry(const doral::ModuleObject *node)
{
    return node->name() == kGet || node->name() == kSet;
}

// Visits node and every descendant outside the "_get"/"_set" entries.
template <typename Visit>
void forEachSettingsNode(doral::ModuleObject *node, Visit visit)
{
    // Stops at a missing node and at a binding entry, so neither "_get"/"_set" nor anything below
    // them is visited.
    if (!doral::exists(node) || isBindingEntry(node))
        return;
    visit(node);
    const auto children = node->cmobjs();
    for (doral::ModuleObject *child : children)
        forEachSettingsNode(child, visit);
}

QStringList responseNames(const doral::ModuleObject *node)
{
    const QVariant response = node->cmobj(kGet)->cmobj(QStringLiteral("response"))->get();
    QStringList names;
    // Example: a list ["a", "", "b"] gives a and b; an empty string gives no names, so the node
    // gets no get binding.
    if (response.userType() == QMetaType::QVariantList
        || response.userType() == QMetaType::QStringList) {
        for (const QVariant &v : response.toList())
            names.append(v.toString());
    } else {
        names.append(response.toString());
    }
    names.removeAll(QString());
    return names;
}

// The node's settings as JSON: every field outside the "_get"/"_set" entries.
QJsonObject settingsOf(const doral::ModuleObject *node)
{
    QJsonObject fields;
    const auto children = node->cmobjs();
    for (const doral::ModuleObject *child : children) {
        if (!isBindingEntry(child))
            fields.insert(child->name(), child->exportToJson());
    }
    return fields;
}

// Copies the fields of source into target by name (each field replaced whole), owner the
// changer, then tells the node's watchers once that its content was refreshed.
void refillFields(doral::ModuleObject *target, const doral::ModuleObject *source,
                  QObject *owner)
{
    const auto fields = source->cmobjs();
    for (const doral::ModuleObject *field : fields) {
        if (isBindingEntry(field))
            continue;
        const QString name = nodeFieldFor(field->name());
        // A field the target lacks is created empty first; target fields the source lacks keep
        // their values.
        if (!target->hasCmobj(name))
            target->set(owner, name, QVariant());
        target->cmobj(name)->copyFrom(owner, field, true, true);
    }
    // One notice after all fields rather than one per field; the changer is owner, whose own
    // changes the set binding's handler skips.
    target->activate(owner, target, doral::ModuleObject::ContentChanged);
}

// True when item is node or lies below it, outside its binding entries.
bool isContentOf(const doral::ModuleObject *item, const doral::ModuleObject *node)
{
    // Walks up the parents; meeting a binding entry first means item lies inside "_get" or "_set"
    // and is not content.
    for (const doral::ModuleObject *n = item; doral::exists(n); n = n->pmobj()) {
        if (n == node)
            return true;
        if (isBindingEntry(n))
            return false;
    }
    return false;
}
} // namespace

struct NodeBinder::GetBinding {
    QPointer<QObject> owner;
    QPointer<doral::ModuleObject> target;
    QString response;
    QMetaObject::Connection connection;
};

struct NodeBinder::SetBinding {
    QPointer<QObject> owner;
    QPointer<doral::ModuleObject> target;
    QString request;
    // Set by an outside change; cleared by flushPending, sendSaved, cancelPending and
    // restoreConfirmed.
    bool pending = false;
    // Sets sent and not yet ended.
    int inFlight = 0;
    // What the controller last confirmed (an answer copied in, an accepted set).
    QJsonObject confirmed;
    bool hasConfirmed = false;
};

NodeBinder *NodeBinder::instance()
{
    static NodeBinder *binder = new NodeBinder;
    return binder;
}

void NodeBinder::bindGet(QObject *owner, doral::ModuleObject *node)
{
    prune();
    forEachSettingsNode(node, [this, owner](doral::ModuleObject *n) {
        if (!n->hasCmobj(kGet))
            return;
        for (const QString &name : responseNames(n)) {
            bool known = false;
            // A binding for the same owner, node and name already exists, so repeated bindGet
            // calls add nothing.
            for (const auto &b : qAsConst(m_gets))
                known = known || (b->owner == owner && b->target == n && b->response == name);
            if (known)
                continue;
            auto binding = std::make_shared<GetBinding>();
            binding->owner = owner;
            binding->target = n;
            binding->response = name;
            m_gets.append(binding);
            // Without a link or answer node nothing connects yet; linkChanged tries again.
            connectGet(binding);
        }
    });
}

void NodeBinder::connectGet(const std::shared_ptr<GetBinding> &binding)
{
    // The old connection goes first, so a reconnect never copies an answer twice.
    QObject::disconnect(binding->connection);
    ControllerLink *link = ControllerLink::current();
    if (!link || !binding->owner || !binding->target)
        return;
    doral::ModuleObject *answer = link->responseNode(binding->response);
    if (!doral::exists(answer))
        return;
    QPointer<doral::ModuleObject> source = answer;
    std::weak_ptr<GetBinding> weak = binding;
    // The owner is the connection's context, so it ends with the owner; the weak pointer and
    // source guard cover a pruned binding or a deleted answer node.
    binding->connection = connect(answer, &doral::ModuleObject::changed, binding->owner.data(),
                                  [this, weak, source] {
                                      const auto b = weak.lock();
                                      if (b && source)
                                          copyAnswer(*b, source);
                                  });
}

void NodeBinder::copyAnswer(const GetBinding &binding, doral::ModuleObject *answer)
{
    doral::ModuleObject *target = binding.target;
    QObject *owner = binding.owner;
    if (!target || !owner)
        return;
    refillFields(target, answer, owner);
    // An answer copied in also becomes the confirmed state of a set binding on the same node.
    if (const auto set = setBindingOf(target)) {
        set->confirmed = settingsOf(target);
        set->hasConfirmed = true;
    }
}

void NodeBinder::bindSet(QObject *owner, doral::ModuleObject *node)
{
    prune();
    forEachSettingsNode(node, [this, owner](doral::ModuleObject *n) {
        // One set binding per node: a live one already present wins, even if another owner asks.
        if (!n->hasCmobj(kSet) || setBindingOf(n))
            return;
        const QString request = n->cmobj(kSet)->cmobj(QStringLiteral("request"))->getString();
        if (request.isEmpty())
            return;
        auto binding = std::make_shared<SetBinding>();
        binding->owner = owner;
        binding->target = n;
        binding->request = request;
        m_sets.append(binding);
        std::weak_ptr<SetBinding> weak = binding;
        connect(n, &doral::ModuleObject::activated, owner,
                [this, weak](doral::ModuleObject *item, int, QObject *sender) {
                    if (const auto b = weak.lock())
                        onSetNodeActivated(b, item, sender);
                });
    });
}

void NodeBinder::onSetNodeActivated(const std::shared_ptr<SetBinding> &binding,
                                    doral::ModuleObject *item, QObject *sender)
{
    if (!binding->owner || !binding->target)
        return;
    // Skips the owner's own refills, the binder's changes and activations outside the content,
    // such as inside "_set".
    if (sender == binding->owner || sender == this || !isContentOf(item, binding->target))
        return;
    binding->pending = true;
    // Any number of activations before the timer fires give one send per binding.
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, &NodeBinder::flushPending);
    }
}

void NodeBinder::flushPending()
{
    m_flushQueued = false;
    // Iterates a copy, so bindings added or pruned during a send do not disturb the loop.
    const auto sets = m_sets;
    for (const auto &binding : sets) {
        if (binding->pending) {
            binding->pending = false;
            send(binding);
        }
    }
}

bool NodeBinder::send(const std::shared_ptr<SetBinding> &binding)
{
    ControllerLink *link = ControllerLink::current();
    if (!link || !binding->target)
        return false;
    // The values as sent, captured so the outcome knows them even if the node changes meanwhile.
    const QJsonObject sent = settingsOf(binding->target);
    std::weak_ptr<SetBinding> weak = binding;
    const bool out = link->sendTracked(binding->request, binding->target,
                                       [this, weak, sent](const RequestOutcome &outcome) {
                                           if (const auto b = weak.lock())
                                               onSetOutcome(*b, sent, outcome);
                                       });
    if (out)
        ++binding->inFlight;
    return out;
}

void NodeBinder::onSetOutcome(SetBinding &binding, const QJsonObject &sent,
                              const RequestOutcome &outcome)
{
    // Example: two sets in flight, the first refused: inFlight drops to 1, nothing is restored, a
    // read-back is asked; the second answered then confirms its own values.
    binding.inFlight = qMax(0, binding.inFlight - 1);
    switch (outcome.kind) {
    case RequestOutcome::Answered:
        binding.confirmed = sent;
        binding.hasConfirmed = true;
        return;
    case RequestOutcome::LinkEnded:
        // Nobody can say what the controller holds now: the next connection reloads.
        return;
    case RequestOutcome::Refused:
    case RequestOutcome::TimedOut:
        break;
    }
    // A later set still on its way may yet be taken: only the last one ended puts the
    // confirmed values back. The read-back comes after every set sent before it.
    if (binding.inFlight == 0)
        restoreConfirmed(binding);
    readBack(binding);
}

void NodeBinder::restoreConfirmed(SetBinding &binding)
{
    if (!binding.hasConfirmed || !binding.owner || !binding.target)
        return;
    // Cleared so a flush already queued does not send the refused values again.
    binding.pending = false;
    // A temporary node built from the confirmed JSON gives refillFields a source to copy from.
    doral::ModuleObject source;
    source.importFromJson(nullptr, binding.confirmed);
    refillFields(binding.target, &source, binding.owner);
}

void NodeBinder::restoreUnconfirmed(doral::ModuleObject *node)
{
    const auto sets = m_sets;
    for (const auto &binding : sets) {
        // Only bindings with sets in flight whose target lies at or below node.
        if (binding->inFlight > 0 && binding->target && isContentOf(binding->target, node))
            restoreConfirmed(*binding);
    }
}

void NodeBinder::readBack(SetBinding &binding)
{
    ControllerLink *link = ControllerLink::current();
    if (!link || !binding.target || !binding.target->hasCmobj(kGet))
        return;
    for (const QString &name : responseNames(binding.target))
        link->sendRequest(name, nullptr);
}

QVariant NodeBinder::confirmedValue(doral::ModuleObject *node, const QString &path) const
{
    doral::ModuleObject *setNode = setNodeOf(node);
    const auto binding = setBindingOf(setNode);
    // With no set in flight or nothing confirmed, the node's current value is the confirmed one.
    if (!binding || binding->inFlight == 0 || !binding->hasConfirmed)
        return node->rmobj(path)->get();
    doral::ModuleObject source;
    source.importFromJson(nullptr, binding->confirmed);
    // The path is below node, which lies at or below the set node.
    QStringList steps = path.split(QLatin1Char('.'));
    // Example: set node S, node S.a.b and path "c.d" prepend b, then a, giving "a.b.c.d" in the
    // snapshot rooted at S.
    for (const doral::ModuleObject *n = node; n && n != setNode; n = n->pmobj())
        steps.prepend(n->name());
    return source.rmobj(steps.join(QLatin1Char('.')))->get();
}

doral::ModuleObject *NodeBinder::setNodeOf(doral::ModuleObject *node)
{
    // The nearest node with a "_set" entry, starting with node itself.
    for (doral::ModuleObject *n = node; doral::exists(n); n = n->pmobj()) {
        if (n->hasCmobj(kSet))
            return n;
    }
    return nullptr;
}

std::shared_ptr<NodeBinder::SetBinding> NodeBinder::setBindingOf(
    doral::ModuleObject *node) const
{
    if (!node)
        return nullptr;
    for (const auto &binding : m_sets) {
        // A binding whose owner is gone is not returned, even before prune removes it.
        if (binding->target == node && binding->owner)
            return binding;
    }
    return nullptr;
}

bool NodeBinder::sendSaved(doral::ModuleObject *node)
{
    const auto binding = setBindingOf(setNodeOf(node));
    if (!binding)
        return false;
    // The explicit send replaces the pending one, so the timer does not send it again.
    binding->pending = false;
    return send(binding);
}

void NodeBinder::cancelPending(doral::ModuleObject *node)
{
    if (const auto binding = setBindingOf(setNodeOf(node)))
        binding->pending = false;
}

void NodeBinder::linkChanged()
{
    prune();
    for (const auto &binding : qAsConst(m_gets))
        connectGet(binding);
}

void NodeBinder::prune()
{
    // Backwards, so removeAt does not skip the entry after a removed one.
    for (int i = m_gets.size() - 1; i >= 0; --i) {
        if (!m_gets.at(i)->owner || !m_gets.at(i)->target) {
            QObject::disconnect(m_gets.at(i)->connection);
            m_gets.removeAt(i);
        }
    }
    for (int i = m_sets.size() - 1; i >= 0; --i) {
        if (!m_sets.at(i)->owner || !m_sets.at(i)->target)
            m_sets.removeAt(i);
    }
}

void autoBindGet(QObject *owner, doral::ModuleObject *node)
{
    // Free forms of bindGet and bindSet on the single binder.
    NodeBinder::instance()->bindGet(owner, node);
}

void autoBindSet(QObject *owner, doral::ModuleObject *node)
{
    NodeBinder::instance()->bindSet(owner, node);
}

} // namespace mestra
