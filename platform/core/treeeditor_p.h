#ifndef DORAL_CORE_TREEEDITOR_P_H
#define DORAL_CORE_TREEEDITOR_P_H

#include <core/moduleobject.h>

#include <QSet>
#include <QVector>

namespace doral {

class TreeData;

// How a compound write meets the children already there.
struct MergeRule
{
    bool addMissing = true;   // create children the source has and the node lacks
    bool removeExtra = false; // remove children the source lacks
    bool listsReplace = true; // a source list leaves exactly its elements
    bool exactBelow = false;  // below the written node: addMissing and removeExtra
};

// Structural edits of the tree and compound writes (import, copy, list values).
//
// A compound write updates existing nodes in place, so connections made before a refill
// keep firing. Nodes it creates announce themselves at once (added(), then activated kind
// 1), before their own children are built, so a watcher can connect to a new list before
// its elements arrive. changed() of every written node (children before parents) and the
// activations of kind 0 wait until the whole write is done, so a handler always sees the
// complete new content.
class TreeEditor
{
public:
    explicit TreeEditor(QObject *changer, bool notify = true);
    ~TreeEditor();
    TreeEditor(const TreeEditor &) = delete;
    TreeEditor &operator=(const TreeEditor &) = delete;

    // Called by every node as it is made and as it goes: while a write is under way on the
    // thread, the nodes that went are remembered, so that its deferred signals skip them.
    static void nodeMade(const ModuleObject *node);
    static void nodeGone(const ModuleObject *node);

    void mergeJson(ModuleObject *node, const QJsonValue &value, const MergeRule &rule);
    void mergeNode(ModuleObject *node, const ModuleObject *source, const MergeRule &rule);
    void mergeVariant(ModuleObject *node, const QVariant &value, const MergeRule &rule);
    void mergeData(ModuleObject *node, const TreeData &data, int entry, const MergeRule &rule);
    // Emits what the writes since construction have deferred; top is the written node.
    // ancestors: also the content change of each of top's ancestors.
    void finish(ModuleObject *top, bool ancestors = true);

    // A file read into node (TreeFill) in three parts, each its own write: start applies the
    // top entry of data (value and shape; a list loses its named children), fillChild makes
    // the position-th child of node an exact copy of entry (reusing the child there, else
    // creating it) and announces it, and trim removes the children data does not name.
    void start(ModuleObject *node, const TreeData &data);
    void fillChild(ModuleObject *node, const TreeData &data, int entry, int position);
    void trim(ModuleObject *node, const TreeData &data);
    // get() when node's changed() is watched, else nothing (a list's value costs).
    static QVariant watchedValue(const ModuleObject *node);

    // The node at path below base, creating missing nodes; null for a malformed path. A
    // node made for a path of one section shares the path's text as its name.
    ModuleObject *ensure(ModuleObject *base, const QString &path);
    ModuleObject *createChild(ModuleObject *parent, const QString &name);
    void removeChild(ModuleObject *child);
    // createChild without any signal.
    static ModuleObject *silentChild(ModuleObject *parent, const QString &name);
    // removeChild without the deletion: the caller owns the detached child. False when a
    // handler of the removal took it first.
    bool takeChild(ModuleObject *child);

    // Gives node and each of its ancestors a fresh revision.
    static void touch(ModuleObject *node);
    static quint64 nextRevision();

    // A value write without any signal.
    static void assign(ModuleObject *node, const QVariant &value);

    static void attach(ModuleObject *parent, ModuleObject *child, int index);
    static void detach(ModuleObject *child);
    static void renumber(ModuleObject *list, int from);
    // activated(item, kind) on item and each of its ancestors.
    static void bubble(ModuleObject *item, int kind, QObject *changer);
    // A write to node changed the content of node and of each ancestor.
    static void activatePath(ModuleObject *node, QObject *changer);
    // node's changed() (from old), then activatePath.
    static void announceWrite(ModuleObject *node, QObject *changer, const QVariant &old);
    // "#n", shared for the first elements.
    static QString elementName(int index);
    static void announceBuilt(ModuleObject *node, QObject *changer);
    static bool wantsChanged(const ModuleObject *node);
    static bool isListVariant(const QVariant &value);

    template <class Source>
    void merge(ModuleObject *node, const Source &source, const MergeRule &rule);

private:
    template <class Source>
    void mergeMembers(ModuleObject *node, const Source &source, const MergeRule &rule);
    template <class Source>
    void mergeList(ModuleObject *node, const Source &source, const MergeRule &rule);


    // One string per distinct name among the nodes the write creates: a large import repeats
    // the same few field names in every record.
    QString shared(const QString &name);

    QObject *m_changer;
    bool m_notify;
    // The written nodes in order, followed without a QPointer (which would cost each node
    // of a large write an allocation for its life): see nodeGone. The value before the
    // write is kept only for those whose changed() was watched: by their place in the list.
    QVector<ModuleObject *> m_records;
    QVector<QPair<int, QVariant>> m_olds;
    QSet<QString> m_names;
};

} // namespace doral

#endif
