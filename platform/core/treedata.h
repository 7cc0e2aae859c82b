#ifndef DORAL_CORE_TREEDATA_H
#define DORAL_CORE_TREEDATA_H

#include <core/coreglobal.h>
#include <core/regularfile.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class QIODevice;
class QObject;

namespace doral {

class ModuleObject;

// A tree of plain values: what a node file holds before it becomes nodes, or a copy of nodes
// to be written. It holds no QObject, so any thread may build, read or write one while the GUI
// thread goes on; only the thread of a tree turns the data into its nodes (TreeFill).
//
// Entries are kept flat in document order: an entry's children follow it, and its span counts
// the entry and everything below it. Equal names share one string.
class DORAL_CORE_EXPORT TreeData
{
public:
    struct Entry
    {
        QString name;
        QVariant value;   // a value entry's value; none for lists and objects
        quint8 shape = 0; // ModuleObject::Shape
        int span = 1;
    };

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    const Entry &at(int index) const { return m_entries[size_t(index)]; }
    // The entries of the children of the entry at index, in order.
    std::vector<int> children(int index = 0) const;

    // A copy of node and everything below it (the node's thread).
    static TreeData snapshot(const ModuleObject *node);
    // A list named name to which copies of nodes are added one at a time (appendSnapshot),
    // so that a copy of many nodes can be made in slices.
    static TreeData emptyList(const QString &name);
    // Adds a copy of node and everything below it, named name, as the last child of the
    // first entry (the node's thread).
    void appendSnapshot(const ModuleObject *node, const QString &name);

    // ModuleManager::readFromXmlFile and writeToXmlFile in two halves, for work off the GUI
    // thread: the file into plain data (any thread; false with the reason when it is missing
    // or unreadable, or a link that link refuses), and plain data (a snapshot of a node)
    // written atomically as writeToXmlFile writes the node (link as there).
    static bool readXmlFile(const QString &file, TreeData *data, QString *why,
                            FileLink link = FileLink::Follow);
    bool writeXmlFile(const QString &file, bool indented = true,
                      FileLink link = FileLink::Follow) const;

    // ModuleManager::importFromJson in two halves: a JSON file (an object or an array) into
    // plain data, read a piece at a time, without the members of the top object named in
    // leaveOut (the file must then hold an object); false with the reason when it is missing
    // or holds no such document. Then importInto overlays the data onto node as
    // ModuleObject::importFromJson overlays a JSON value (the node's thread).
    static bool readJsonFile(const QString &file, TreeData *data, QString *why,
                             const QStringList &leaveOut = QStringList());
    void importInto(QObject *changer, ModuleObject *node) const;
    // ModuleManager::exportToJson of node without the top members named in leaveOut: the
    // text of QJsonDocument(node->exportToJson()), written atomically from the nodes as it
    // is produced, so no JSON copy of a large tree is made (the node's thread). False when
    // the node makes no JSON document (a plain value) or the file cannot be written.
    static bool writeJsonFile(const QString &file, const ModuleObject *node,
                              const QStringList &leaveOut = QStringList());

    // The layout of ModuleObject::exportToXmlStr. UTF-8 (a byte-order mark is allowed), else
    // GB18030. False with the reason when the bytes are no such document.
    bool readXml(const QByteArray &bytes, QString *why);
    bool readXml(const QString &text, QString *why);
    // Writes the tree as XML; indent < 0: compact; declaration adds the <?xml ...?> line.
    // UTF-8.
    // False when the device took less than all.
    bool writeXml(QIODevice *device, int indent, bool declaration) const;
    QByteArray toXml(int indent, bool declaration) const;

private:
    friend class TreeDataBuilder;
    friend class TreeSnapshot;
    std::vector<Entry> m_entries;
};

// Fills a node from a TreeData in slices: each step adds top-level children (for a record
// file, whole records) until its time is spent, so the event loop runs between slices. Every
// step writes as a compound write of its records: each record and the nodes below it are
// announced as they are built, then the record's content change; the node's own change
// follows the last step. Emptying: the first step empties the node, so every record comes
// new (added(), built). Reusing: the node's children are refilled in place and the surplus
// removed at the end, so a large list replaced by another never exists twice. A node
// deleted meanwhile ends the fill. The node's thread only.
class DORAL_CORE_EXPORT TreeFill
{
public:
    enum Mode { Emptying, Reusing };

    TreeFill(QObject *changer, ModuleObject *node, TreeData data, Mode mode = Emptying);
    ~TreeFill();

    // Adds children for at most budgetMs milliseconds (at least one); true when all are in
    // (or the node is gone).
    bool step(int budgetMs);
    bool isDone() const;
    int done() const { return m_next; }
    int total() const { return int(m_children.size()); }

private:
    QPointer<QObject> m_changer;
    QPointer<ModuleObject> m_node;
    TreeData m_data;
    QVariant m_old;
    std::vector<int> m_children;
    int m_next = 0;
    Mode m_mode;
    bool m_started = false;
    bool m_finished = false;
};

// TreeData::snapshot in slices: each step copies top-level children (for a record list,
// whole records) until its time is spent, so the event loop runs between slices. A change
// anywhere below the node between two steps (the node's revision moved) starts the copy over,
// so the result is always the node as it was at one moment. After MaxRestarts restarts the
// copy is made in one step, whatever its budget: a list changed at every turn is copied all
// the same. A node deleted meanwhile leaves nothing to take (isGone). The node's thread only;
// the taken data may go to any thread.
class DORAL_CORE_EXPORT TreeSnapshot
{
public:
    // How often a copy in slices of a list may start over before it is taken in one step:
    // the rule of every such copy (the project build's too).
    static constexpr int MaxRestarts = 3;
    // A slice's budget once restarts restarts were made: budgetMs, or no limit from
    // MaxRestarts on.
    static int sliceBudget(int restarts, int budgetMs);

    explicit TreeSnapshot(const ModuleObject *node);

    // Copies for at most budgetMs milliseconds (at least one child); true when the copy is
    // complete (or the node is gone).
    bool step(int budgetMs);
    bool isGone() const { return !m_node; }
    // How many times a change meanwhile started the copy over.
    int restarts() const { return m_restarts; }
    // The complete copy (empty before step() said true, or when the node is gone).
    TreeData take();

private:
    void begin();

    QPointer<const ModuleObject> m_node;
    quint64 m_revision = 0;
    TreeData m_data;
    int m_next = 0;
    int m_restarts = 0;
    bool m_begun = false;
    bool m_complete = false;
};

} // namespace doral

#endif
