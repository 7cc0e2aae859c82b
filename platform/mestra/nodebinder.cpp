#include "nodebinder.h"

#include "controllerlink.h"

#include <core/doral.h>

#include <QTimer>

namespace mestra {

namespace {
const QString kGet = QStringLiteral("_get");
const QString kSet = QStringLiteral("_set");

// Answer fields whose name differs from the node field they fill.
QString nodeFieldFor(const QString &answerField)
{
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

// True when item is node or lies below it, outside its binding entries.
bool isContentOf(const doral::ModuleObject *item, const doral::ModuleObject *node)
{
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
    bool pending = false;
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
            for (const auto &b : qAsConst(m_gets))
                known = known || (b->owner == owner && b->target == n && b->response == name);
            if (known)
                continue;
            auto binding = std::make_shared<GetBinding>();
            binding->owner = owner;
            binding->target = n;
            binding->response = name;
            m_gets.append(binding);
            connectGet(binding);
        }
    });
}

void NodeBinder::connectGet(const std::shared_ptr<GetBinding> &binding)
{
    QObject::disconnect(binding->connection);
    ControllerLink *link = ControllerLink::current();
    if (!link || !binding->owner || !binding->target)
        return;
    doral::ModuleObject *answer = link->responseNode(binding->response);
    if (!doral::exists(answer))
        return;
    QPointer<doral::ModuleObject> source = answer;
    std::weak_ptr<GetBinding> weak = binding;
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
    const auto fields = answer->cmobjs();
    for (doral::ModuleObject *field : fields) {
        if (isBindingEntry(field))
            continue;
        const QString name = nodeFieldFor(field->name());
        if (!target->hasCmobj(name))
            target->set(owner, name, QVariant());
        target->cmobj(name)->copyFrom(owner, field, true, true);
    }
    target->activate(owner, target, doral::ModuleObject::ContentChanged);
}

void NodeBinder::bindSet(QObject *owner, doral::ModuleObject *node)
{
    prune();
    forEachSettingsNode(node, [this, owner](doral::ModuleObject *n) {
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
    if (sender == binding->owner || sender == this || !isContentOf(item, binding->target))
        return;
    binding->pending = true;
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, &NodeBinder::flushPending);
    }
}

void NodeBinder::flushPending()
{
    m_flushQueued = false;
    const auto sets = m_sets;
    for (const auto &binding : sets) {
        if (binding->pending) {
            binding->pending = false;
            send(*binding);
        }
    }
}

bool NodeBinder::send(SetBinding &binding)
{
    ControllerLink *link = ControllerLink::current();
    if (!link || !binding.target)
        return false;
    return link->sendRequest(binding.request, binding.target);
}

doral::ModuleObject *NodeBinder::setNodeOf(doral::ModuleObject *node)
{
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
    binding->pending = false;
    return send(*binding);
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
    NodeBinder::instance()->bindGet(owner, node);
}

void autoBindSet(QObject *owner, doral::ModuleObject *node)
{
    NodeBinder::instance()->bindSet(owner, node);
}

} // namespace mestra
