#ifndef DORAL_CORE_MODULEOBJECT_H
#define DORAL_CORE_MODULEOBJECT_H

#include <core/coreglobal.h>

#include <QJsonValue>
#include <QMultiHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>

namespace doral {

struct MergeRule;

class TreeEditor;

// A node of the module-object tree: a name, a value and ordered children.
//
// Value and children are kept apart. A node is one of three shapes: a value, an object
// (named children) or a list (children "#0", "#1", ... in index order). A list node reads
// as the QVariantList of its elements. Every write takes the changer first; the signals
// carry it as sender. Signals fire on every write, also when the value does not change.
//
// Nodes are plain QObjects with no thread of their own: a tree built on a worker thread
// works there. The shared root (ModuleManager::rootMobj) belongs to the GUI thread.
// Writes to the shared empty node are ignored, so it is safe to hand out anywhere.
class DORAL_CORE_EXPORT ModuleObject : public QObject
{
    Q_OBJECT
public:
    // Kinds of activated().
    enum Activation { ContentChanged = 0, Built = 1, Removed = 2 };
    enum Shape { ValueShape = 0, ObjectShape = 1, ListShape = 2 };

    // A detached node. A Qt parent only owns it while it is detached: insert() takes it
    // over.
    explicit ModuleObject(const QString &name = QString(), QObject *parent = nullptr);
    ~ModuleObject() override;

    // Reads. Getters return the default when the node is the empty node or has no value.
    QString name() const { return m_name; }
    QString fullName() const;
    QVariant get(const QVariant &def = QVariant()) const;
    QString getString(const QString &def = QString()) const;
    int getInt(int def = 0) const;
    // Also the default for a value that is no finite number ("nan" or "inf" as text too).
    double getDouble(double def = 0.0) const;
    bool getBool(bool def = false) const;

    ModuleObject *cmobj(const QString &name, bool flag = false) const;
    // The flag matches the name form, so that cmobj(0, false) means the first child.
    ModuleObject *cmobj(int index, bool flag = false) const;
    ModuleObject *rmobj(const QString &relPath) const;
    ModuleObject *pmobj(int level = 0) const;
    bool hasCmobj(const QString &name, bool flag = false) const;
    bool hasRmobj(const QString &relPath) const;
    QVector<ModuleObject *> cmobjs(bool flag = false) const { return m_children; }
    QStringList cmobjNames(bool flag = false) const;
    int cmobjCount() const { return m_children.size(); }
    int size() const { return m_children.size(); }
    int indexInPmobj() const;
    bool isEmptyMobj() const { return m_empty; }
    Shape shape() const { return Shape(m_shape); }
    // Takes a new value whenever the node's value, shape, name or place, or anything below
    // it, changes, signalled or not. Values are never reused in the process, so a node seen
    // with the same revision as before (same address, same number) has not changed.
    quint64 revision() const { return m_revision; }

    // Writes. A list value (QVariantList, QStringList, QJsonArray) makes the node a list and
    // updates its "#i" elements in place; any other value is the node's own value.
    void set(QObject *changer, const QVariant &value);
    // Creates missing nodes on the way; notify false writes without any signal.
    void set(QObject *changer, const QString &relPath, const QVariant &value,
             bool notify = true);
    // Adds an empty child (the last section of relPath below the node its prefix names).
    // "#n" appends list element n and needs n == size(). False when the name is taken.
    bool insert(QObject *changer, const QString &relPath, bool flag = false);
    // Adopts a detached node. In a list (or an empty node) it becomes element "#index"
    // (-1 appends) and the later elements are renumbered; elsewhere it keeps its name.
    bool insert(QObject *changer, ModuleObject *node, int index = -1);
    // The same, with a flag that is accepted and has no effect.
    bool insert(QObject *changer, ModuleObject *node, bool flag, int index)
    {
        return insert(changer, node, index);
    }
    // Removes a descendant; later list elements are renumbered.
    bool remove(QObject *changer, const QString &relPath, bool flag = true);
    // removeChildren: every child goes (removed() per child, last first); resetValue: the
    // node's own value becomes null.
    void clear(QObject *changer, bool removeChildren = true, bool resetValue = false);
    // The children go as clear() takes them, until none is left or ms milliseconds have
    // passed; true when none is left. For a list of thousands that must not hold the event
    // loop: the rest goes in the next call. Ends with no changed(): clear() announces the
    // emptied node when the last call has taken every child.
    bool removeChildrenWithin(QObject *changer, int ms);
    // set(changer, name, value, false) for a name of one section, and the child by that
    // name: for a builder of a large tree that nobody watches while it is built, without
    // the path's parse and the write's bookkeeping. Any other name (dotted, a list
    // element, empty) goes the way of set() and cmobj().
    ModuleObject *setChild(const QString &name, const QVariant &value);
    // Copies value and children of source into this node, updating existing nodes in
    // place. addMissing creates children this node lacks; removeExtra removes children the
    // source lacks. Copying from the empty node changes nothing.
    void copyFrom(QObject *changer, const ModuleObject *source, bool addMissing = true,
                  bool removeExtra = false);
    // Each child that source names becomes an exact copy of source's child (created when
    // missing); the children source does not name stay as they are. Costs what source
    // holds, whatever this node holds.
    void refillFrom(QObject *changer, const ModuleObject *source);
    // Emits activated(item, kind, changer) on this node and on each of its ancestors.
    void activate(QObject *changer, ModuleObject *item = nullptr, int kind = ContentChanged);
    // Accepted for callers that ask for notifications: nodes always notify.
    void watch(bool on = true, bool recursive = true);

    // JSON: objects merge member by member, arrays replace the list's elements, values
    // replace the value. The flags are accepted; every combination behaves the same.
    void importFromJson(QObject *changer, const QJsonValue &value, bool a = true,
                        bool b = true, bool c = false);
    // Children "#0", "#1", ... give an array, other children an object with members in
    // ascending name order, a childless list [] and a childless object {}, a leaf its value.
    QJsonValue exportToJson(bool flag = false) const;

    // XML in the layout <mobj name="..." t="s|d|i|b|null|list|obj">text</mobj>. Import
    // overlays the children of the document's top element onto this node.
    bool importFromXmlStr(QObject *changer, const QString &text, bool a = true,
                          bool b = true, bool c = false);
    // indent < 0: compact.
    QString exportToXmlStr(int indent = 4, bool flag = false) const;

    // A child name not taken in node (QUuid text without braces); also used as identity.
    static QString generateId(const ModuleObject *node);
    // "#n" -> n; -1 for any other name.
    static int indexOfRname(const QString &rname);

signals:
    void changed(const QVariant &value, const QVariant &old, QObject *sender);
    void added(const QString &name, QObject *sender);
    void removed(const QString &name, QObject *sender);
    // kind: 0 the content of item changed, 1 item was built inside this node, 2 item is
    // being removed (still attached while the signal runs).
    void activated(doral::ModuleObject *item, int kind, QObject *sender);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    friend class TreeEditor;
    friend class ModuleManager;

    struct EmptyTag {};
    explicit ModuleObject(EmptyTag);

    void mergeFrom(QObject *changer, const ModuleObject *source, const MergeRule &rule);
    ModuleObject *child(QStringView name) const;
    ModuleObject *resolve(QStringView path) const;
    bool isListLike() const;
    QVariant listValue() const;

    QString m_name;
    QVariant m_value;
    ModuleObject *m_parent = nullptr;
    QVector<ModuleObject *> m_children;
    QMultiHash<uint, ModuleObject *> m_index;
    quint8 m_shape = ValueShape;
    bool m_empty = false;
    quint64 m_revision;
    // Set once something connects to changed() or activated(): most nodes have no
    // watcher, and the tree skips building signal arguments for them.
    std::atomic<bool> m_changedWatched{false};
    std::atomic<bool> m_activatedWatched{false};
};

} // namespace doral

#endif
