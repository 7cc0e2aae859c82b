/*
 * Implements the module-object tree nodes. Reads walk the parent pointer and the child vectors
 * directly. Many writes build a TreeEditor for the call, which carries the changer into the
 * signals and is closed with finish(). Name lookup goes through child(): list elements are found
 * by index, small child sets by a linear scan and larger ones through the m_index hash. resolve()
 * chains child() over dotted paths. Reads that find no node hand back the shared empty node, and
 * every write on it returns early, so chains such as rmobj(...)->set(...) need no null checks.
 * JSON-typed values are turned into plain variants by normalized() before they are stored.
 */
#include <core/moduleobject.h>

#include "treeeditor_p.h"
#include "xmlcodec_p.h"

#include <core/doral.h>
#include <core/finitenumber.h>
#include <core/logline.h>
#include <core/qlog.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaMethod>
#include <QUuid>

namespace doral {

namespace {

// True for any name that starts with '#', whether digits follow or not: "#x" counts as an element
// name here, although elementIndex() rejects it.
bool isElementName(QStringView name)
{
    return !name.isEmpty() && name.front() == QLatin1Char('#');
}

// Whole numbers read as list indexes: "#" and digits only.
int elementIndex(QStringView name)
{
    // At most nine digits may follow '#', so the running value stays below 10^9. Example: "#12"
    // gives 1*10+2 = 12, while "#", "#1a" and "12" give -1. Leading zeros pass here ("#01" gives
    // 1); child() then still compares the full name.
    if (name.size() < 2 || name.front() != QLatin1Char('#') || name.size() > 10)
        return -1;
    qint64 index = 0;
    for (int i = 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        index = index * 10 + (c.unicode() - '0');
    }
    return index > std::numeric_limits<int>::max() ? -1 : int(index);
}

// JSON values become plain values; a null of any kind is no value.
QVariant normalized(const QVariant &value)
{
    // A QVariant that holds nullptr, a JSON null and a JSON undefined all become an invalid
    // QVariant, which set() stores as no value. JSON arrays stay QJsonArray so that set() takes
    // the list path; JSON numbers become double.
    if (value.userType() == QMetaType::Nullptr)
        return QVariant();
    if (value.userType() != QMetaType::QJsonValue)
        return value;
    const QJsonValue json = value.toJsonValue();
    if (json.isArray())
        return json.toArray();
    if (json.isDouble())
        return json.toDouble();
    return json.isNull() || json.isUndefined() ? QVariant() : json.toVariant();
}

} // namespace

// Each new node takes a fresh revision and is registered with the editor; the empty-node
// constructor below skips both and keeps revision 0.
ModuleObject::ModuleObject(const QString &name, QObject *parent)
    : QObject(parent), m_name(name), m_revision(TreeEditor::nextRevision())
{
    TreeEditor::nodeMade(this);
}

ModuleObject::ModuleObject(EmptyTag) : m_empty(true), m_revision(0) {}

// The node unregisters and leaves its parent first. The children are moved out and the name index
// is cleared before any child is deleted, so each child is destroyed with m_parent already null
// and this node's list already empty.
ModuleObject::~ModuleObject()
{
    TreeEditor::nodeGone(this);
    TreeEditor::detach(this);
    const QVector<ModuleObject *> children = std::move(m_children);
    m_children.clear();
    m_index.clear();
    for (ModuleObject *child : children) {
        child->m_parent = nullptr;
        delete child;
    }
}

// Collects the chain from this node up to its top, then joins the names from the top down.
// Example: b below a under the unnamed shared root gives "a.b"; a detached top "x" with child "y"
// gives "x.y". A lone node is kept even when its name is empty.
QString ModuleObject::fullName() const
{
    QVector<const ModuleObject *> path;
    for (const ModuleObject *n = this; n; n = n->m_parent)
        path.append(n);
    // The shared root has no name and is left out; a detached top keeps its own.
    if (path.size() > 1 && path.last()->m_name.isEmpty())
        path.removeLast();
    QString name;
    for (int i = path.size() - 1; i >= 0; --i) {
        name += path.at(i)->m_name;
        if (i > 0)
            name += QLatin1Char('.');
    }
    return name;
}

// For a list node m_value does not count: the value is built from the children on each call, so a
// list with no elements gives an empty list, not def.
QVariant ModuleObject::get(const QVariant &def) const
{
    if (m_empty)
        return def;
    if (m_shape == ListShape)
        return listValue();
    return m_value.isValid() ? m_value : def;
}

QString ModuleObject::getString(const QString &def) const
{
    const QVariant value = get();
    return value.isValid() ? value.toString() : def;
}

// A value that does not convert, such as the text "abc", gives def rather than 0.
int ModuleObject::getInt(int def) const
{
    const QVariant value = get();
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : def;
}

double ModuleObject::getDouble(double def) const
{
    bool ok = false;
    const double number = finiteNumber(get(), &ok);
    return ok ? number : def;
}

bool ModuleObject::getBool(bool def) const
{
    const QVariant value = get();
    return value.isValid() ? value.toBool() : def;
}

// The flag is ignored; a missing child gives the shared empty node, never null.
ModuleObject *ModuleObject::cmobj(const QString &name, bool) const
{
    ModuleObject *node = child(name);
    return node ? node : ModuleManager::emptyMobj();
}

// The index is the position in m_children, not a "#n" name. Out of range, negatives included,
// gives the empty node.
ModuleObject *ModuleObject::cmobj(int index, bool) const
{
    if (index < 0 || index >= m_children.size())
        return ModuleManager::emptyMobj();
    return m_children.at(index);
}

ModuleObject *ModuleObject::rmobj(const QString &relPath) const
{
    ModuleObject *node = resolve(relPath);
    return node ? node : ModuleManager::emptyMobj();
}

// Level 0 is the direct parent and level 1 the grandparent; going past the top gives the empty
// node.
ModuleObject *ModuleObject::pmobj(int level) const
{
    ModuleObject *node = m_parent;
    for (int i = 0; node && i < level; ++i)
        node = node->m_parent;
    return node ? node : ModuleManager::emptyMobj();
}

bool ModuleObject::hasCmobj(const QString &name, bool) const
{
    return child(name) != nullptr;
}

// An empty path would resolve to this node itself, so it is refused and only real descendants
// count.
bool ModuleObject::hasRmobj(const QString &relPath) const
{
    return !relPath.isEmpty() && resolve(relPath) != nullptr;
}

QStringList ModuleObject::cmobjNames(bool) const
{
    QStringList names;
    names.reserve(m_children.size());
    for (const ModuleObject *child : m_children)
        names.append(child->m_name);
    return names;
}

// Linear search in the parent's vector; -1 for a node without a parent.
int ModuleObject::indexInPmobj() const
{
    return m_parent ? m_parent->m_children.indexOf(const_cast<ModuleObject *>(this)) : -1;
}

// List values go through an editor merge that updates the "#i" elements; any other value is stored
// directly. The old value is read only when something is connected to changed(). Storing an
// invalid value clears the value but keeps the current shape, so a list or object node stays one.
void ModuleObject::set(QObject *changer, const QVariant &value)
{
    if (m_empty)
        return;
    const QVariant v = normalized(value);
    if (TreeEditor::isListVariant(v)) {
        TreeEditor editor(changer);
        if (v.userType() == QMetaType::QJsonArray)
            editor.mergeJson(this, v.toJsonArray(), MergeRule());
        else
            editor.mergeVariant(this, v, MergeRule());
        editor.finish(this);
        return;
    }
    const bool watched = TreeEditor::wantsChanged(this);
    const QVariant old = watched ? get() : QVariant();
    m_value = v;
    if (v.isValid())
        m_shape = ValueShape;
    TreeEditor::touch(this);
    // The signal carries get() after the write, so a list-shaped node reports its list, not
    // m_value.
    if (watched)
        emit changed(get(), old, changer);
    TreeEditor::activatePath(this, changer);
}

// The editor creates missing nodes along relPath. A null result means the path could not be made,
// and nothing is written. With notify false the value goes to TreeEditor::assign instead of set(),
// so no changed() fires.
void ModuleObject::set(QObject *changer, const QString &relPath, const QVariant &value,
                       bool notify)
{
    if (m_empty)
        return;
    TreeEditor editor(changer, notify);
    ModuleObject *node = editor.ensure(this, relPath);
    if (!node)
        return;
    if (notify)
        node->set(changer, value);
    else
        TreeEditor::assign(node, normalized(value));
}

ModuleObject *ModuleObject::setChild(const QString &name, const QVariant &value)
{
    if (m_empty)
        return this;
    // The fast path takes only a plain one-section name. Dotted, "#" and empty names need the path
    // parse or list handling, so they fall back to set() and then a lookup.
    if (name.isEmpty() || name.contains(QLatin1Char('.')) || isElementName(name)) {
        set(nullptr, name, value, false);
        return cmobj(name);
    }
    ModuleObject *node = child(name);
    if (!node)
        node = TreeEditor::silentChild(this, name);
    TreeEditor::assign(node, normalized(value));
    return node;
}

bool ModuleObject::insert(QObject *changer, const QString &relPath, bool)
{
    if (m_empty || relPath.isEmpty())
        return false;
    // Everything before the last dot names the parent, which must already exist; only the last
    // section is created. Example: "a.b.c" needs node a.b and creates c.
    const int dot = relPath.lastIndexOf(QLatin1Char('.'));
    ModuleObject *target = dot < 0 ? this : resolve(QStringView(relPath).left(dot));
    const QString name = relPath.mid(dot + 1);
    if (!target || name.isEmpty() || target->child(name))
        return false;
    if (isElementName(name)) {
        // An element must be the next index: with three elements only "#3" is accepted, and
        // accepting it marks the target as a list.
        if (elementIndex(name) != target->m_children.size())
            return false;
        target->m_shape = ListShape;
    }
    TreeEditor(changer).createChild(target, name);
    return true;
}

bool ModuleObject::insert(QObject *changer, ModuleObject *node, int index)
{
    // Refuses the empty node, a node that is already attached, and this node or any of its
    // ancestors, which would make a cycle.
    if (m_empty || !node || node->m_empty || node->m_parent)
        return false;
    for (const ModuleObject *a = this; a; a = a->m_parent) {
        if (a == node)
            return false;
    }
    const int size = m_children.size();
    // An out-of-range index, -1 included, appends.
    const int at = index < 0 || index > size ? size : index;
    const bool list = isListLike();
    if (!list && child(node->m_name))
        return false;
    // Dropping the Qt parent and aligning the thread leave the tree as the node's only owner from
    // here on.
    if (node->QObject::parent())
        node->setParent(nullptr);
    if (node->thread() != thread())
        node->moveToThread(thread());
    // In a list the node's own name is replaced by its position, and the later elements are
    // renumbered. Inserting at 1 into #0,#1,#2 turns the old #1 and #2 into #2 and #3.
    if (list) {
        node->m_name = TreeEditor::elementName(at);
        m_shape = ListShape;
    }
    TreeEditor::attach(this, node, at);
    if (list)
        TreeEditor::renumber(this, at + 1);
    emit added(node->m_name, changer);
    TreeEditor::announceBuilt(node, changer);
    TreeEditor::bubble(node, ContentChanged, changer);
    return true;
}

bool ModuleObject::remove(QObject *changer, const QString &relPath, bool)
{
    if (m_empty || relPath.isEmpty())
        return false;
    // A path that resolves to this node is refused: a node cannot remove itself this way.
    ModuleObject *node = resolve(relPath);
    if (!node || node == this)
        return false;
    TreeEditor(changer).removeChild(node);
    return true;
}

void ModuleObject::clear(QObject *changer, bool removeChildren, bool resetValue)
{
    if (m_empty)
        return;
    // The old value is taken before anything goes. Unlike set(), changed() is emitted here
    // unconditionally, even when neither flag is set; old stays invalid when no watcher is known.
    const QVariant old = TreeEditor::wantsChanged(this) ? get() : QVariant();
    if (removeChildren)
        removeChildrenWithin(changer, -1);
    if (resetValue) {
        m_value = QVariant();
        TreeEditor::touch(this);
    }
    emit changed(get(), old, changer);
    TreeEditor::activatePath(this, changer);
}

bool ModuleObject::removeChildrenWithin(QObject *changer, int ms)
{
    if (m_empty)
        return true;
    QElapsedTimer clock;
    clock.start();
    TreeEditor editor(changer);
    // From the last child, in place: a copy of the children, shared while they go, would
    // cost a copy of them all at the first removal. Children that a handler takes
    // meanwhile shorten the walk; those it adds at the end stay. The clock is read every
    // few removals, each being a few microseconds.
    for (int i = m_children.size() - 1; i >= 0; i = qMin(i, m_children.size()) - 1) {
        // Handlers run by removeChild may change m_children. The loop re-clamps i to the current
        // size at each step, so the next index never points past the end.
        editor.removeChild(m_children.at(i));
        // The clock is checked only at nonzero multiples of 64, never after the last child.
        // Counting down from 199, the checks fall at 192, 128 and 64.
        if (ms >= 0 && i > 0 && i % 64 == 0 && clock.elapsed() >= ms)
            return false;
    }
    return true;
}

void ModuleObject::copyFrom(QObject *changer, const ModuleObject *source, bool addMissing,
                            bool removeExtra)
{
    mergeFrom(changer, source, MergeRule{addMissing, removeExtra, false});
}

void ModuleObject::refillFrom(QObject *changer, const ModuleObject *source)
{
    mergeFrom(changer, source, MergeRule{true, false, false, true});
}

void ModuleObject::mergeFrom(QObject *changer, const ModuleObject *source,
                             const MergeRule &rule)
{
    // No effect on the empty node, with a missing or empty source, or when copying onto itself.
    if (m_empty || !source || source->m_empty || source == this)
        return;
    // A source inside this node, or this node inside the source, would change while it
    // is read: copy from a snapshot then.
    bool overlap = false;
    for (const ModuleObject *a = source; a && !overlap; a = a->m_parent)
        overlap = a == this;
    for (const ModuleObject *a = this; a && !overlap; a = a->m_parent)
        overlap = a == source;
    // The snapshot is a detached, unnamed node on the stack. A non-notifying editor fills it,
    // adding missing and removing extra children, so it mirrors source and is not touched by the
    // real merge.
    ModuleObject snapshot;
    if (overlap) {
        TreeEditor silent(nullptr, false);
        silent.mergeNode(&snapshot, source, MergeRule{true, true, false});
        source = &snapshot;
    }
    TreeEditor editor(changer);
    editor.mergeNode(this, source, rule);
    editor.finish(this);
}

void ModuleObject::activate(QObject *changer, ModuleObject *item, int kind)
{
    if (m_empty)
        return;
    // The item defaults to this node; the same item and kind reach every ancestor up to the top.
    ModuleObject *target = item ? item : this;
    for (ModuleObject *a = this; a; a = a->m_parent)
        emit a->activated(target, kind, changer);
}

// There is nothing to switch: the watched flags are set in connectNotify instead.
void ModuleObject::watch(bool, bool) {}

void ModuleObject::connectNotify(const QMetaMethod &signal)
{
    // The flags only ever go up and are not reset on disconnect, so a node once watched keeps
    // building signal arguments.
    if (signal == QMetaMethod::fromSignal(&ModuleObject::changed))
        m_changedWatched.store(true, std::memory_order_relaxed);
    else if (signal == QMetaMethod::fromSignal(&ModuleObject::activated))
        m_activatedWatched.store(true, std::memory_order_relaxed);
}

// The flags are ignored; the merge uses the default rule, and the editor then finishes the node.
void ModuleObject::importFromJson(QObject *changer, const QJsonValue &value, bool, bool, bool)
{
    if (m_empty)
        return;
    TreeEditor editor(changer);
    editor.mergeJson(this, value, MergeRule());
    editor.finish(this);
}

QJsonValue ModuleObject::exportToJson(bool) const
{
    // A childless node reports its shape: [] for a list, {} for an object, otherwise its value. A
    // variant that QJsonValue cannot hold comes out undefined and is turned into null.
    if (m_children.isEmpty()) {
        if (m_shape == ListShape)
            return QJsonArray();
        if (m_shape == ObjectShape)
            return QJsonObject();
        const QJsonValue value = QJsonValue::fromVariant(m_value);
        return value.isUndefined() ? QJsonValue() : value;
    }
    // An array results only when every child name starts with '#'; array entries follow the child
    // order, not the index numbers.
    bool array = true;
    for (const ModuleObject *child : m_children)
        array = array && isElementName(child->m_name);
    if (array) {
        QJsonArray list;
        for (const ModuleObject *child : m_children)
            list.append(child->exportToJson());
        return list;
    }
    QJsonObject object;
    // QJsonObject keeps its keys sorted, so member order is by name, not by child order.
    for (const ModuleObject *child : m_children)
        object.insert(child->m_name, child->exportToJson());
    return object;
}

bool ModuleObject::importFromXmlStr(QObject *changer, const QString &text, bool, bool, bool)
{
    if (m_empty)
        return false;
    // The whole text is parsed into TreeData first. On a parse error the tree is left unchanged
    // and the reason is logged as a warning.
    TreeData data;
    QString error;
    if (!data.readXml(text, &error)) {
        QLog(logColour(QLatin1Char('W')), logPrefix(QLatin1Char('W')))
            << "xml import refused:" << error;
        return false;
    }
    TreeEditor editor(changer);
    editor.mergeData(this, data, 0, MergeRule());
    editor.finish(this);
    return true;
}

QString ModuleObject::exportToXmlStr(int indent, bool) const
{
    return XmlCodec::write(this, indent, false);
}

QString ModuleObject::generateId(const ModuleObject *node)
{
    QString id;
    do {
        // Draws UUIDs until one is not a child name of node; a null node takes the first draw.
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    } while (node && node->child(id));
    return id;
}

int ModuleObject::indexOfRname(const QString &rname)
{
    return elementIndex(rname);
}

ModuleObject *ModuleObject::child(QStringView name) const
{
    // List elements sit at their index; anything else goes through the name index.
    const int index = elementIndex(name);
    // Comparing the name rejects a child at that position with a different name, such as a "#01"
    // lookup; the lookup then falls through to the search below.
    if (index >= 0 && index < m_children.size() && m_children.at(index)->m_name == name)
        return m_children.at(index);
    // Few children are looked through; many get a name index (see TreeEditor::attach).
    if (m_index.isEmpty()) {
        for (ModuleObject *child : m_children) {
            if (child->m_name == name)
                return child;
        }
        return nullptr;
    }
    // Several names can share a hash, so every entry under that key is walked and its name
    // compared.
    const uint hash = qHash(name);
    for (auto it = m_index.constFind(hash); it != m_index.cend() && it.key() == hash; ++it) {
        if (it.value()->m_name == name)
            return it.value();
    }
    return nullptr;
}

ModuleObject *ModuleObject::resolve(QStringView path) const
{
    const ModuleObject *node = this;
    // An empty path means this node. Each dot-separated section goes through child(); an empty
    // section, as in "a..b", looks up a child named "".
    if (path.isEmpty())
        return const_cast<ModuleObject *>(node);
    int start = 0;
    for (;;) {
        const int dot = path.indexOf(QLatin1Char('.'), start);
        node = node->child(path.mid(start, dot < 0 ? -1 : dot - start));
        if (!node || dot < 0)
            return const_cast<ModuleObject *>(node);
        start = dot + 1;
    }
}

bool ModuleObject::isListLike() const
{
    // An explicit list shape decides. A childless node without ObjectShape counts as a list, so
    // inserting into a fresh node names the first child "#0". Otherwise the first child's name
    // decides.
    if (m_shape == ListShape)
        return true;
    if (m_children.isEmpty())
        return m_shape != ObjectShape;
    return isElementName(m_children.first()->m_name);
}

QVariant ModuleObject::listValue() const
{
    QVariantList list;
    list.reserve(m_children.size());
    for (const ModuleObject *child : m_children) {
        // Plain value leaves go in as their stored variant. Anything else goes through
        // exportToJson, so an element that holds an object appears as a QVariantMap.
        if (child->m_children.isEmpty() && child->m_shape == ValueShape)
            list.append(child->m_value);
        else
            list.append(child->exportToJson().toVariant());
    }
    return list;
}

} // namespace doral
