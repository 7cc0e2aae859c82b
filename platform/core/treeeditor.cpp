#include "treeeditor_p.h"

#include "takenode.h"

#include <core/treedata.h>

#include <core/doral.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
#include <vector>

namespace doral {

namespace {

using Shape = ModuleObject::Shape;

// A JSON value as a source of a compound write.
struct JsonSource
{
    QJsonValue value;

    Shape shape() const
    {
        return value.isArray() ? ModuleObject::ListShape
             : value.isObject() ? ModuleObject::ObjectShape : ModuleObject::ValueShape;
    }
    QVariant scalar() const
    {
        // Numbers stay real numbers whatever their digits; null is no value.
        switch (value.type()) {
        case QJsonValue::Bool: return value.toBool();
        case QJsonValue::Double: return value.toDouble();
        case QJsonValue::String: return value.toString();
        default: return QVariant();
        }
    }
    int count() const
    {
        return value.isArray() ? value.toArray().size()
             : value.isObject() ? value.toObject().size() : 0;
    }
    template <class F>
    void forEach(F f) const
    {
        if (value.isArray()) {
            const QJsonArray array = value.toArray();
            for (int i = 0; i < array.size(); ++i)
                f(i, QString(), JsonSource{array.at(i)});
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                f(-1, it.key(), JsonSource{it.value()});
        }
    }
};

// Another node as a source: its value, shape and children by name.
struct NodeSource
{
    const ModuleObject *node;

    Shape shape() const { return node->shape(); }
    QVariant scalar() const { return node->shape() == ModuleObject::ListShape
                                         ? QVariant() : node->get(); }
    int count() const { return node->size(); }
    template <class F>
    void forEach(F f) const
    {
        const QVector<ModuleObject *> children = node->cmobjs();
        for (int i = 0; i < children.size(); ++i)
            f(i, children.at(i)->name(), NodeSource{children.at(i)});
    }
};

// A variant: list types become elements, anything else is a value.
struct VariantSource
{
    QVariant value;

    Shape shape() const
    {
        return TreeEditor::isListVariant(value) ? ModuleObject::ListShape
                                                : ModuleObject::ValueShape;
    }
    QVariant scalar() const { return shape() == ModuleObject::ListShape ? QVariant() : value; }
    int count() const { return shape() == ModuleObject::ListShape ? value.toList().size() : 0; }
    template <class F>
    void forEach(F f) const
    {
        if (shape() != ModuleObject::ListShape)
            return;
        const QVariantList list = value.toList();
        for (int i = 0; i < list.size(); ++i)
            f(i, QString(), VariantSource{list.at(i)});
    }
};

// Entries of plain data (a file read) as a source.
struct DataSource
{
    const TreeData *data;
    int entry;

    Shape shape() const { return Shape(data->at(entry).shape); }
    QVariant scalar() const { return data->at(entry).value; }
    int count() const
    {
        int n = 0;
        forEach([&n](int, const QString &, const DataSource &) { ++n; });
        return n;
    }
    template <class F>
    void forEach(F f) const
    {
        const int end = entry + data->at(entry).span;
        int index = 0;
        for (int i = entry + 1; i < end; i += data->at(i).span)
            f(index++, data->at(i).name, DataSource{data, i});
    }
};

// Below this many children a name is looked for among them; from it on a node keeps a name
// index, which costs more memory than most nodes (a record's fields) are worth.
const int IndexFrom = 16;

// Nodes taken out of a tree go when their thread's event loop next turns, as deleteLater()
// would take each (a handler further up the stack may still hold one), but gathered: the
// nodes a turn removes wait in one deferred deletion instead of an event each, and a loop
// that turns deletes them a few milliseconds at a time, one share per turn, so that
// emptying a list of thousands of records holds it for none of them at once. Without a
// running loop (a thread or the program ending) the rest goes at once.
class Disposal : public QObject
{
public:
    static void add(ModuleObject *node);
    ~Disposal() override;

private:
    static constexpr int SliceMs = 10;
    std::vector<QPointer<ModuleObject>> m_nodes;
};

thread_local Disposal *gathering = nullptr;

void Disposal::add(ModuleObject *node)
{
    if (node->thread() != QThread::currentThread()) {
        node->deleteLater();
        return;
    }
    if (!gathering) {
        gathering = new Disposal;
        gathering->deleteLater();
    }
    gathering->m_nodes.emplace_back(node);
}

Disposal::~Disposal()
{
    if (gathering == this)
        gathering = nullptr;
    const bool slices = QThread::currentThread()->loopLevel() > 0;
    QElapsedTimer clock;
    clock.start();
    size_t next = 0;
    for (; next < m_nodes.size(); ++next) {
        if (slices && next % 64 == 63 && clock.elapsed() >= SliceMs)
            break;
        delete m_nodes[next].data();
    }
    if (next == m_nodes.size())
        return;
    auto *rest = new Disposal;
    rest->m_nodes.assign(std::make_move_iterator(m_nodes.begin() + long(next)),
                         std::make_move_iterator(m_nodes.end()));
    rest->deleteLater();
}

int childPosition(const QVector<ModuleObject *> &children, const ModuleObject *child)
{
    // From the end: lists are emptied and trimmed from their end.
    return children.lastIndexOf(const_cast<ModuleObject *>(child));
}

bool isElementName(const QString &name)
{
    return name.startsWith(QLatin1Char('#'));
}

// The value a list node shows: its elements' values, structured elements as variants of
// their JSON form.
QVariant signalValue(const ModuleObject *node)
{
    return node->get();
}

} // namespace

namespace {

// The writes under way on this thread and the nodes that went meanwhile.
struct WritesUnderWay
{
    int editors = 0;
    QSet<const ModuleObject *> gone;
};

thread_local WritesUnderWay writes;

} // namespace

TreeEditor::TreeEditor(QObject *changer, bool notify) : m_changer(changer), m_notify(notify)
{
    ++writes.editors;
}

TreeEditor::~TreeEditor()
{
    if (--writes.editors == 0)
        writes.gone.clear();
}

void TreeEditor::nodeMade(const ModuleObject *node)
{
    // A new node may take the address of one that went.
    if (!writes.gone.isEmpty())
        writes.gone.remove(node);
}

void TreeEditor::nodeGone(const ModuleObject *node)
{
    if (writes.editors > 0)
        writes.gone.insert(node);
}

void TreeEditor::mergeJson(ModuleObject *node, const QJsonValue &value, const MergeRule &rule)
{
    merge(node, JsonSource{value}, rule);
}

void TreeEditor::mergeNode(ModuleObject *node, const ModuleObject *source,
                           const MergeRule &rule)
{
    merge(node, NodeSource{source}, rule);
}

void TreeEditor::mergeVariant(ModuleObject *node, const QVariant &value, const MergeRule &rule)
{
    merge(node, VariantSource{value}, rule);
}

void TreeEditor::mergeData(ModuleObject *node, const TreeData &data, int entry,
                           const MergeRule &rule)
{
    if (entry < 0 || entry >= data.size())
        return;
    // One record per entry written: room for all at once, as a large import would
    // otherwise hold the records twice while they grow.
    m_records.reserve(m_records.size() + data.at(entry).span);
    merge(node, DataSource{&data, entry}, rule);
}

void TreeEditor::start(ModuleObject *node, const TreeData &data)
{
    if (data.isEmpty())
        return;
    const TreeData::Entry &top = data.at(0);
    if (top.shape != ModuleObject::ObjectShape)
        node->m_value = top.value;
    if (top.shape != ModuleObject::ValueShape || top.value.isValid())
        node->m_shape = top.shape;
    touch(node);
    if (top.shape != ModuleObject::ListShape)
        return;
    const QVector<ModuleObject *> children = node->m_children;
    for (int i = children.size() - 1; i >= 0; --i) {
        if (!isElementName(children.at(i)->m_name) && children.at(i)->m_parent == node)
            removeChild(children.at(i));
    }
}

void TreeEditor::fillChild(ModuleObject *node, const TreeData &data, int entry, int position)
{
    ModuleObject *child = nullptr;
    if (node->m_shape == ModuleObject::ListShape) {
        if (position < node->m_children.size()) {
            child = node->m_children.at(position);
            if (child->m_name != elementName(position))
                renumber(node, position);
        } else {
            child = createChild(node, elementName(node->m_children.size()));
        }
    } else {
        child = node->child(data.at(entry).name);
        if (!child)
            child = createChild(node, data.at(entry).name);
    }
    merge(child, DataSource{&data, entry}, MergeRule{true, true, true});
    finish(child, false);
}

void TreeEditor::trim(ModuleObject *node, const TreeData &data)
{
    const std::vector<int> entries = data.children(0);
    if (node->m_shape == ModuleObject::ListShape) {
        while (node->m_children.size() > int(entries.size()))
            removeChild(node->m_children.last());
        return;
    }
    QSet<QString> named;
    for (int entry : entries)
        named.insert(data.at(entry).name);
    const QVector<ModuleObject *> children = node->m_children;
    for (int i = children.size() - 1; i >= 0; --i) {
        if (!named.contains(children.at(i)->m_name) && children.at(i)->m_parent == node)
            removeChild(children.at(i));
    }
}

QVariant TreeEditor::watchedValue(const ModuleObject *node)
{
    return wantsChanged(node) ? node->get() : QVariant();
}

template <class Source>
void TreeEditor::merge(ModuleObject *node, const Source &source, const MergeRule &rule)
{
    const bool watched = m_notify && wantsChanged(node);
    const QVariant old = watched ? node->get() : QVariant();
    const QVariant value = source.scalar();
    const Shape shape = source.shape();
    // An object fills the children only: the node's own value (for a module's node, the
    // module itself) is not the source's to replace.
    if (shape != ModuleObject::ObjectShape)
        node->m_value = value;
    // A null value keeps an empty list or object what it is.
    if (shape != ModuleObject::ValueShape || value.isValid())
        node->m_shape = quint8(shape);
    touch(node);
    if (shape == ModuleObject::ListShape && rule.listsReplace)
        mergeList(node, source, rule);
    else
        mergeMembers(node, source, rule);
    if (watched)
        m_olds.append({m_records.size(), old});
    m_records.append(node);
}

template <class Source>
void TreeEditor::mergeMembers(ModuleObject *node, const Source &source, const MergeRule &rule)
{
    // Children there before the write that the source does not name go when asked to.
    const QVector<ModuleObject *> before = rule.removeExtra ? node->m_children
                                                            : QVector<ModuleObject *>();
    // Which of them the source names: by position among few (no allocation for each record
    // of a large refill), in a set among many.
    const bool few = before.size() <= IndexFrom;
    QVarLengthArray<bool, IndexFrom> keptAt(few ? before.size() : 0);
    std::fill(keptAt.begin(), keptAt.end(), false);
    QSet<ModuleObject *> kept;
    // A node built from nothing gets room for all its children at once.
    if (node->m_children.isEmpty() && rule.addMissing)
        node->m_children.reserve(source.count());
    source.forEach([&](int, const QString &name, const Source &member) {
        ModuleObject *child = node->child(name);
        if (!child) {
            if (!rule.addMissing)
                return;
            child = createChild(node, shared(name));
        } else if (few) {
            const int at = before.indexOf(child);
            if (at >= 0)
                keptAt[at] = true;
        } else {
            kept.insert(child);
        }
        if (rule.exactBelow)
            merge(child, member, MergeRule{true, true, rule.listsReplace, false});
        else
            merge(child, member, rule);
    });
    for (int i = before.size() - 1; i >= 0; --i) {
        const bool named = few ? keptAt[i] : kept.contains(before.at(i));
        if (!named && before.at(i)->m_parent == node)
            removeChild(before.at(i));
    }
}

template <class Source>
void TreeEditor::mergeList(ModuleObject *node, const Source &source, const MergeRule &rule)
{
    // The node becomes exactly the list: named children go, elements are reused in
    // place, missing ones are appended and the surplus is removed from the end. Inside
    // a list, objects are replaced as a whole, not merged.
    const QVector<ModuleObject *> children = node->m_children;
    for (int i = children.size() - 1; i >= 0; --i) {
        if (!isElementName(children.at(i)->m_name))
            removeChild(children.at(i));
    }
    MergeRule inner = rule;
    inner.addMissing = true;
    inner.removeExtra = true;
    const int count = source.count();
    if (node->m_children.isEmpty())
        node->m_children.reserve(count);
    source.forEach([&](int index, const QString &, const Source &element) {
        ModuleObject *child = nullptr;
        if (index < node->m_children.size()) {
            child = node->m_children.at(index);
            if (child->m_name != elementName(index))
                renumber(node, index);
        } else {
            child = createChild(node, elementName(index));
        }
        merge(child, element, inner);
    });
    while (node->m_children.size() > count)
        removeChild(node->m_children.last());
}

QString TreeEditor::shared(const QString &name)
{
    const auto it = m_names.constFind(name);
    if (it != m_names.cend())
        return *it;
    m_names.insert(name);
    return name;
}

void TreeEditor::finish(ModuleObject *top, bool ancestors)
{
    if (!m_notify)
        return;
    const QVector<ModuleObject *> records = std::move(m_records);
    m_records.clear();
    const QVector<QPair<int, QVariant>> olds = std::move(m_olds);
    m_olds.clear();
    // A handler may take written nodes out of the tree meanwhile (a page reloading its list
    // when the current project changes): those have left, and say nothing more.
    const auto present = [top](const ModuleObject *node) {
        if (!node || (!writes.gone.isEmpty() && writes.gone.contains(node)))
            return false;
        if (!top)
            return true;
        for (const ModuleObject *a = node; a; a = a->m_parent) {
            if (a == top)
                return true;
        }
        return false;
    };
    for (int i = 0, next = 0; i < records.size(); ++i) {
        QVariant old;
        if (next < olds.size() && olds.at(next).first == i)
            old = olds.at(next++).second;
        ModuleObject *node = records.at(i);
        if (present(node) && wantsChanged(node))
            emit node->changed(signalValue(node), old, m_changer);
    }
    for (ModuleObject *node : records) {
        if (present(node))
            bubble(node, ModuleObject::ContentChanged, m_changer);
    }
    if (!ancestors)
        return;
    for (ModuleObject *a = top ? top->m_parent : nullptr; a; a = a->m_parent)
        bubble(a, ModuleObject::ContentChanged, m_changer);
}

ModuleObject *TreeEditor::ensure(ModuleObject *base, const QString &path)
{
    ModuleObject *node = base;
    if (path.isEmpty())
        return node;
    int start = 0;
    for (;;) {
        const int dot = path.indexOf(QLatin1Char('.'), start);
        const QStringView section =
            QStringView(path).mid(start, dot < 0 ? -1 : dot - start);
        if (section.isEmpty())
            return nullptr;
        ModuleObject *child = node->child(section);
        if (!child) {
            // Most writes name a child, not a path: no copy of the name then.
            const QString name = section.size() == path.size() ? path : section.toString();
            const int index = ModuleObject::indexOfRname(name);
            if (index >= 0) {
                // A list element: the elements before it come into being too.
                node->m_shape = ModuleObject::ListShape;
                while (node->m_children.size() < index)
                    createChild(node, elementName(node->m_children.size()));
            }
            child = createChild(node, name);
        }
        node = child;
        if (dot < 0)
            return node;
        start = dot + 1;
    }
}

ModuleObject *TreeEditor::createChild(ModuleObject *parent, const QString &name)
{
    ModuleObject *child = silentChild(parent, name);
    if (m_notify) {
        emit parent->added(name, m_changer);
        bubble(child, ModuleObject::Built, m_changer);
    }
    return child;
}

ModuleObject *TreeEditor::silentChild(ModuleObject *parent, const QString &name)
{
    auto *child = new ModuleObject(name);
    if (child->thread() != parent->thread())
        child->moveToThread(parent->thread());
    attach(parent, child, parent->m_children.size());
    return child;
}

void TreeEditor::removeChild(ModuleObject *child)
{
    // Later: a handler further up the stack may still hold the node.
    if (takeChild(child))
        Disposal::add(child);
}

bool takeNode(QObject *changer, ModuleObject *node)
{
    return node && !node->isEmptyMobj() && TreeEditor(changer).takeChild(node);
}

bool TreeEditor::takeChild(ModuleObject *child)
{
    ModuleObject *parent = child->m_parent;
    if (!parent)
        return false;
    if (m_notify)
        bubble(child, ModuleObject::Removed, m_changer);
    if (child->m_parent != parent)
        return false; // a handler took it already
    const QString name = child->m_name;
    const int index = childPosition(parent->m_children, child);
    detach(child);
    if (isElementName(name))
        renumber(parent, index);
    if (m_notify)
        emit parent->removed(name, m_changer);
    return true;
}

void TreeEditor::assign(ModuleObject *node, const QVariant &value)
{
    if (isListVariant(value)) {
        TreeEditor silent(nullptr, false);
        silent.mergeVariant(node, value, MergeRule());
        return;
    }
    node->m_value = value;
    if (value.isValid())
        node->m_shape = ModuleObject::ValueShape;
    touch(node);
}

quint64 TreeEditor::nextRevision()
{
    // Shared by every tree, whatever its thread.
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TreeEditor::touch(ModuleObject *node)
{
    const quint64 revision = nextRevision();
    for (ModuleObject *a = node; a; a = a->m_parent)
        a->m_revision = revision;
}

void TreeEditor::attach(ModuleObject *parent, ModuleObject *child, int index)
{
    child->m_parent = parent;
    parent->m_children.insert(index, child);
    if (!parent->m_index.isEmpty()) {
        parent->m_index.insert(qHash(QStringView(child->m_name)), child);
    } else if (parent->m_children.size() >= IndexFrom) {
        parent->m_index.reserve(parent->m_children.size() * 2);
        for (ModuleObject *c : qAsConst(parent->m_children))
            parent->m_index.insert(qHash(QStringView(c->m_name)), c);
    }
    touch(child);
}

void TreeEditor::detach(ModuleObject *child)
{
    ModuleObject *parent = child->m_parent;
    if (!parent)
        return;
    if (!parent->m_index.isEmpty())
        parent->m_index.remove(qHash(QStringView(child->m_name)), child);
    const int at = childPosition(parent->m_children, child);
    if (at >= 0)
        parent->m_children.remove(at);
    child->m_parent = nullptr;
    touch(parent);
    touch(child);
}

void TreeEditor::renumber(ModuleObject *list, int from)
{
    for (int i = qMax(0, from); i < list->m_children.size(); ++i) {
        ModuleObject *child = list->m_children.at(i);
        const QString name = elementName(i);
        if (child->m_name == name || !isElementName(child->m_name))
            continue;
        const bool indexed = !list->m_index.isEmpty();
        if (indexed)
            list->m_index.remove(qHash(QStringView(child->m_name)), child);
        child->m_name = name;
        if (indexed)
            list->m_index.insert(qHash(QStringView(name)), child);
        touch(child);
    }
}

void TreeEditor::bubble(ModuleObject *item, int kind, QObject *changer)
{
    for (ModuleObject *a = item; a; a = a->m_parent) {
        if (a->m_activatedWatched.load(std::memory_order_relaxed))
            emit a->activated(item, kind, changer);
    }
}

void TreeEditor::activatePath(ModuleObject *node, QObject *changer)
{
    for (ModuleObject *item = node; item; item = item->m_parent)
        bubble(item, ModuleObject::ContentChanged, changer);
}

void TreeEditor::announceWrite(ModuleObject *node, QObject *changer, const QVariant &old)
{
    if (wantsChanged(node))
        emit node->changed(node->get(), old, changer);
    activatePath(node, changer);
}

QString TreeEditor::elementName(int index)
{
    // Most lists are short and every record has some: their element names are shared.
    static const QVector<QString> names = [] {
        QVector<QString> list;
        for (int i = 0; i < 64; ++i)
            list.append(mIndex(i));
        return list;
    }();
    return index >= 0 && index < names.size() ? names.at(index) : mIndex(index);
}

void TreeEditor::announceBuilt(ModuleObject *node, QObject *changer)
{
    bubble(node, ModuleObject::Built, changer);
    const QVector<ModuleObject *> children = node->m_children;
    for (ModuleObject *child : children)
        announceBuilt(child, changer);
}

bool TreeEditor::wantsChanged(const ModuleObject *node)
{
    return node->m_changedWatched.load(std::memory_order_relaxed);
}

bool TreeEditor::isListVariant(const QVariant &value)
{
    const int type = value.userType();
    return type == QMetaType::QVariantList || type == QMetaType::QStringList
        || type == QMetaType::QJsonArray;
}

} // namespace doral
