/*
 * Qt Test suite that pins down how doral::ModuleObject trees behave: path lookup and creation,
 * list renumbering, value getters, JSON and XML import and export, copying, clearing, signal
 * order, revisions and thread use. Each test builds a tree, either under the shared root or as a
 * local node, and writes to it through set, insert, remove, clear, copyFrom or an import. It then
 * checks the exported JSON and the changed, added, removed and activated signals it caught with
 * QSignalSpy or with lambdas. The json and compact helpers turn literal text into a QJsonValue and
 * an export back into compact bytes, so whole trees compare as byte strings. cleanup runs after
 * every test function and empties the shared root, so paths one test writes there never reach the
 * next.
 */
#include <core/doral.h>
#include <core/takenode.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using doral::ModuleObject;

namespace {

// Text that parses to an array is returned as an array. Anything else, including text that fails
// to parse, comes back in object form, and in the failing case that object is empty.
QJsonValue json(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// A QJsonDocument can only wrap an array or an object, so a bare value is put in a one-element
// array first. A scalar 3 therefore compares as "[3]" and a null as "[null]".
QByteArray compact(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

// Records activated(item, kind) as "kind:fullName".
struct ActivationLog
{
    // Filled in the order the signals arrive, so tests can compare the whole sequence.
    QStringList entries;
    // The connection's context is node itself, so it lasts as long as node does, and the log must
    // stay alive for as long as node can still emit.
    void watch(ModuleObject *node)
    {
        QObject::connect(node, &ModuleObject::activated, node,
                         [this](ModuleObject *item, int kind, QObject *) {
                             // The kind is written as its integer, giving entries such as
                             // "0:task._list.#1".
                             entries << QStringLiteral("%1:%2").arg(kind).arg(item->fullName());
                         });
    }
};

} // namespace

// Data-driven tests pair each test with a _data function whose rows QFETCH reads; the remaining
// tests run once.
class TestModuleObject : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function. It removes the root's children and resets its
    // value, so shared paths such as "plova" start out absent.
    void cleanup() { doral::m()->rootMobj()->clear(this, true, true); }

    void absentPathGivesEmptyNode_data();
    void absentPathGivesEmptyNode();
    void writesToEmptyNodeAreIgnored();
    void changedOnEveryWrite_data();
    void changedOnEveryWrite();
    void gettersFallBackToDefault_data();
    void gettersFallBackToDefault();
    void numbersAreReadOnlyWhenFinite_data();
    void numbersAreReadOnlyWhenFinite();
    void pathsCreateMissingNodes();
    void insertAndRemoveRenumberList_data();
    void insertAndRemoveRenumberList();
    void insertingDetachedNodeRenamesIt();
    void insertRefusesTakenNames();
    void indexAndNodeFormsTakeTheFlagOfTheNameForm();
    void exportGivesArraysObjectsAndValues_data();
    void exportGivesArraysObjectsAndValues();
    void importedArraysReplaceAndObjectsMerge();
    void listNodeReadsAsList();
    void clearingListValueKeepsElements();
    void refillKeepsNodeIdentity_data();
    void refillKeepsNodeIdentity();
    void refillAnnouncesChangesWhenComplete();
    void copyFromFlags_data();
    void copyFromFlags();
    void copyFromOwnDescendantIsSafe();
    void clearFlags_data();
    void clearFlags();
    void clearWhileAHandlerEdits_data();
    void clearWhileAHandlerEdits();
    void removedNodesOutliveTheHandlerThatRemovedThem();
    void writeActivatesElementOfList();
    void newListIsAnnouncedBeforeItsElements();
    void removedElementIsReportedWhileAttached();
    void nodesRemovedDuringAWriteSayNothingMore();
    void takenElementMovesToAnotherTree();
    void insertedRecordAnnouncesItsLists();
    void silentWriteEmitsNothing();
    void setChildIsTheSilentSet_data();
    void setChildIsTheSilentSet();
    void revisionFollowsEveryChangeBelow_data();
    void revisionFollowsEveryChangeBelow();
    void xmlRoundTripKeepsEveryValueType_data();
    void xmlRoundTripKeepsEveryValueType();
    void xmlRoundTripKeepsStructure();
    void malformedXmlChangesNothing();
    void xmlNestingIsBounded_data();
    void xmlNestingIsBounded();
    void generateIdIsFreeInNode();
    void indexOfRname_data();
    void indexOfRname();
    void fullNameLeavesOutSharedRoot();
    void treeWorksOnWorkerThread();
    void nodeCanHoldObjectPointer();
    void importingObjectKeepsNodesOwnValue();
};

void TestModuleObject::absentPathGivesEmptyNode_data()
{
    // Each row is a path that sits next to the nodes the test builds but never on one of them.
    QTest::addColumn<QString>("path");
    QTest::newRow("unknown top") << "nope";
    QTest::newRow("unknown child") << "a.nope";
    // a.b.c exists and holds 1 but has no child, so going one level below it must fail.
    QTest::newRow("below a leaf") << "a.b.c.d";
    QTest::newRow("empty section") << "a..b";
    QTest::newRow("trailing dot") << "a.";
    // The list is given two elements, so only #0 and #1 exist.
    QTest::newRow("element past end") << "a.list.#5";
}

void TestModuleObject::absentPathGivesEmptyNode()
{
    QFETCH(QString, path);
    // Builds a.b.c = 1 and a two-element a.list, so the absent paths are checked against a tree
    // that is really there.
    doral::m()->rootMobj()->set(this, "a.b.c", 1);
    doral::m("a")->set(this, "list", QVariantList{1, 2});
    ModuleObject *node = doral::m(path);
    QVERIFY(node);
    QVERIFY(node->isEmptyMobj());
    QVERIFY(!doral::exists(node));
    // Every absent path must give the one shared empty node, so callers can test for it by
    // pointer.
    QCOMPARE(node, doral::m()->emptyMobj());
    // The existence check has to agree with the lookup, and it must not create the path.
    QVERIFY(!doral::m()->rootMobj()->hasRmobj(path));
}

void TestModuleObject::writesToEmptyNodeAreIgnored()
{
    // "missing" is never created, so every call below goes to the shared empty node.
    ModuleObject *empty = doral::m("missing");
    QSignalSpy spy(empty, &ModuleObject::changed);
    empty->set(this, 5);
    empty->set(this, "x.y", 6);
    QVERIFY(!empty->insert(this, "z"));
    empty->importFromJson(this, json(R"({"a": 1})"));
    // None of the four writes may emit, whatever its form.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(empty->size(), 0);
    QVERIFY(!empty->get().isValid());
    // Child and parent lookups on the empty node also end on the empty node, so chained lookups
    // never return null.
    QVERIFY(empty->cmobj(0)->isEmptyMobj());
    QVERIFY(empty->pmobj()->isEmptyMobj());
    // The writes above must not have created "missing" by the side door.
    QVERIFY(doral::m("missing")->isEmptyMobj());
}

void TestModuleObject::changedOnEveryWrite_data()
{
    // Each row is a series of writes to one leaf. The equal rows show that changed fires even when
    // the new value equals the old one.
    QTest::addColumn<QVariantList>("writes");
    QTest::newRow("first value") << QVariantList{5};
    QTest::newRow("equal values") << QVariantList{5, 5, 5};
    QTest::newRow("null after value") << QVariantList{"x", QVariant()};
    QTest::newRow("equal lists") << QVariantList{QVariant(QVariantList{1, 2}),
                                                 QVariant(QVariantList{1, 2})};
}

void TestModuleObject::changedOnEveryWrite()
{
    QFETCH(QVariantList, writes);
    // Creates the leaf with no value first, so the previous value seen by the first write is an
    // invalid QVariant.
    doral::m()->rootMobj()->set(this, "s.leaf", QVariant());
    ModuleObject *leaf = doral::m("s.leaf");
    QSignalSpy spy(leaf, &ModuleObject::changed);
    QVariant previous = leaf->get();
    for (int i = 0; i < writes.size(); ++i) {
        leaf->set(this, writes.at(i));
        // Exactly one changed per write, counted cumulatively: after the third write of {5, 5, 5}
        // the spy holds 3.
        QCOMPARE(spy.count(), i + 1);
        const QList<QVariant> args = spy.at(i);
        // The signal arguments are (new value, old value, changer), in that order.
        QCOMPARE(args.at(0), leaf->get());
        QCOMPARE(args.at(1), previous);
        QCOMPARE(args.at(2).value<QObject *>(), this);
        // The old value expected for the next write is whatever the node reads back now, not the
        // raw value that was written.
        previous = leaf->get();
    }
}

void TestModuleObject::gettersFallBackToDefault_data()
{
    // Columns are the stored value and what getString("def"), getInt(7) and getBool(true) must
    // return for it.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("flag");
    // With no value, every getter returns its default: "def", 7 and true.
    QTest::newRow("no value") << QVariant() << "def" << 7 << true;
    QTest::newRow("number") << QVariant(5.0) << "5" << 5 << true;
    // Text that is not a number keeps its text, and only getInt falls back to 7.
    QTest::newRow("text not a number") << QVariant("abc") << "abc" << 7 << true;
    // A stored false reads as "false", 0 and false, so a false value does not fall back to the
    // true default.
    QTest::newRow("false") << QVariant(false) << "false" << 0 << false;
}

void TestModuleObject::gettersFallBackToDefault()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(bool, flag);
    ModuleObject node("n");
    node.set(this, value);
    QCOMPARE(node.getString("def"), text);
    QCOMPARE(node.getInt(7), number);
    QCOMPARE(node.getBool(true), flag);
    // An absent path gives the empty node, whose getters also return the caller's default.
    QCOMPARE(doral::m("absent")->getInt(7), 7);
    QCOMPARE(doral::m("absent")->getString("def"), QString("def"));
}

void TestModuleObject::numbersAreReadOnlyWhenFinite_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("number"); // 7: the default
    QTest::newRow("number") << QVariant(2.5) << 2.5;
    QTest::newRow("whole number") << QVariant(-3) << -3.0;
    // Surrounding spaces are accepted and exponent notation is read, so " 1e3 " gives 1000.
    QTest::newRow("number as text") << QVariant(" 1e3 ") << 1000.0;
    QTest::newRow("text not a number") << QVariant("abc") << 7.0;
    // A stored infinity is not a usable number, so the default 7 comes back.
    QTest::newRow("infinite number") << QVariant(qInf()) << 7.0;
    // Text spellings of NaN or infinity in any case, with a sign or with spaces, and 1e999, which
    // overflows a double, all fall back to 7. Each text also serves as its row name.
    for (const char *text : {"nan", "NaN", "inf", "-inf", "1e999", "+INF", " nan "})
        QTest::newRow(text) << QVariant(text) << 7.0;
}

void TestModuleObject::numbersAreReadOnlyWhenFinite()
{
    QFETCH(QVariant, value);
    QFETCH(double, number);
    ModuleObject node("n");
    node.set(this, value);
    QCOMPARE(node.getDouble(7), number);
}

void TestModuleObject::pathsCreateMissingNodes()
{
    ModuleObject *root = doral::m()->rootMobj();
    // Listens on the root only, so only additions of the root's direct children are counted.
    QSignalSpy added(root, &ModuleObject::added);
    // One write creates three levels of nodes at once.
    root->set(this, "plova.project.cur_project", "robot/demo");
    QCOMPARE(doral::m("plova.project.cur_project")->getString(), QString("robot/demo"));
    // Only the top new node, plova, is announced on the root; the deeper nodes are not counted
    // here.
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toString(), QString("plova"));
    // Writing #2 of a list that does not exist yet also creates #0 and #1, without values.
    root->set(this, "plova.load.#2", 3.0);
    ModuleObject *load = doral::m("plova.load");
    QCOMPARE(load->cmobjNames(), (QStringList{"#0", "#1", "#2"}));
    QCOMPARE(doral::m("#2", load)->getDouble(), 3.0);
    // Elements that were created without a value export as null, giving [null,null,3].
    QCOMPARE(compact(load->exportToJson()), QByteArray("[null,null,3]"));
}

void TestModuleObject::insertAndRemoveRenumberList_data()
{
    // ops are "+#n" to insert and "-#n" to remove, run in order on the list a, b, c. values is the
    // element text expected afterwards, and expected is the signal log.
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");
    // An appended element has no value, so it reads as the empty string.
    QTest::newRow("append") << QStringList{"+#3"} << QStringList{"a", "b", "c", ""}
                            << QStringList{"added #3"};
    QTest::newRow("remove first") << QStringList{"-#0"} << QStringList{"b", "c"}
                                  << QStringList{"removed #0"};
    // Removing #1 takes b and renumbers c to #1, so a second "-#1" takes c and leaves only a.
    QTest::newRow("remove middle twice") << QStringList{"-#1", "-#1"} << QStringList{"a"}
                                         << QStringList{"removed #1", "removed #1"};
    QTest::newRow("remove last then append")
        << QStringList{"-#2", "+#2"} << QStringList{"a", "b", ""}
        << QStringList{"removed #2", "added #2"};
    // Inserting #5 into a three-element list is refused rather than filling the gap, and nothing
    // is emitted.
    QTest::newRow("append past end refused") << QStringList{"+#5"}
                                             << QStringList{"a", "b", "c"} << QStringList{};
    QTest::newRow("remove absent refused") << QStringList{"-#3"}
                                           << QStringList{"a", "b", "c"} << QStringList{};
}

void TestModuleObject::insertAndRemoveRenumberList()
{
    QFETCH(QStringList, ops);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    // A QStringList value becomes one element per string, named #0, #1 and #2.
    doral::m()->rootMobj()->set(this, "l", QStringList{"a", "b", "c"});
    ModuleObject *list = doral::m("l");
    QStringList seen;
    connect(list, &ModuleObject::added, this,
            [&seen](const QString &name) { seen << "added " + name; });
    connect(list, &ModuleObject::removed, this,
            [&seen](const QString &name) { seen << "removed " + name; });
    for (const QString &op : ops) {
        // Strips the leading sign, leaving the element name such as "#3".
        const QString name = op.mid(1);
        if (op.startsWith('+'))
            list->insert(this, name);
        else
            list->remove(this, name);
    }
    QCOMPARE(seen, expected);
    QCOMPARE(list->size(), values.size());
    // After every op, the name form, the index form, indexInPmobj and the full path form must all
    // agree on each element.
    for (int i = 0; i < values.size(); ++i) {
        ModuleObject *element = list->cmobj(doral::mIndex(i));
        QCOMPARE(element, list->cmobj(i));
        QCOMPARE(element->indexInPmobj(), i);
        QCOMPARE(element->getString(), values.at(i));
        QCOMPARE(doral::m(doral::mIndex(i, "l")), element);
    }
}

void TestModuleObject::insertingDetachedNodeRenamesIt()
{
    // Sets up a two-element list, a and b, as the target of the inserts below.
    doral::m()->rootMobj()->set(this, "l", QStringList{"a", "b"});
    ModuleObject *list = doral::m("l");
    // generateId gives a name that is free in the list. The node stays detached until it is
    // inserted and then takes an index name.
    auto *first = new ModuleObject(ModuleObject::generateId(list));
    first->set(this, "name", "front");
    auto *last = new ModuleObject(ModuleObject::generateId(list));
    QSignalSpy added(list, &ModuleObject::added);
    // Position 0 puts first at the front, so a and b move to #1 and #2.
    QVERIFY(list->insert(this, first, 0));
    // -1 appends, so last becomes #3.
    QVERIFY(list->insert(this, last, -1));
    QCOMPARE(list->cmobjNames(), (QStringList{"#0", "#1", "#2", "#3"}));
    QCOMPARE(first->name(), QString("#0"));
    // The inserted node keeps its own children after it is renamed.
    QCOMPARE(doral::m("l.#0.name")->getString(), QString("front"));
    QCOMPARE(doral::m("l.#1")->getString(), QString("a"));
    QCOMPARE(doral::m("l.#3"), last);
    // Each of the two inserts announces one addition.
    QCOMPARE(added.count(), 2);
    // A node that already has a parent cannot be inserted again.
    QVERIFY(!list->insert(this, first, -1)); // already attached
}

void TestModuleObject::indexAndNodeFormsTakeTheFlagOfTheNameForm()
{
    // Callers write the flag of the name forms with an index or a node too.
    doral::m()->rootMobj()->set(this, "f", QStringList{"a", "b"});
    ModuleObject *list = doral::m("f");
    // Takes the flag with the index form as the existing comment says. Index 0 must reach the same
    // node as the path "f.#0".
    QCOMPARE(list->cmobj(0, false), doral::m("f.#0"));
    QCOMPARE(list->cmobj(1, false)->getString(), QString("b"));
    // An index past the end gives the empty node, not null.
    QVERIFY(list->cmobj(2, false)->isEmptyMobj());
    auto *record = new ModuleObject(ModuleObject::generateId(list));
    // Appends with the same flag; the node is renamed to the next index, #2.
    QVERIFY(list->insert(this, record, false, -1));
    QCOMPARE(record->name(), QString("#2"));
    QCOMPARE(list->cmobj(2, false), record);
}

void TestModuleObject::insertRefusesTakenNames()
{
    ModuleObject *root = doral::m()->rootMobj();
    // Creates o with a child named "name", which the inserts below collide with.
    root->set(this, "o.name", "x");
    ModuleObject *object = doral::m("o");
    // insert refuses a name that is already a child.
    QVERIFY(!object->insert(this, "name"));
    QVERIFY(object->insert(this, "other"));
    // A dotted name is inserted below an existing parent.
    QVERIFY(root->insert(this, "o.third"));
    // Unlike set, insert does not create a missing parent, so a path through "absent" is refused.
    QVERIFY(!root->insert(this, "absent.child"));
    auto *named = new ModuleObject("name");
    // A detached node whose name is taken is refused too. It is not adopted, so the test deletes
    // it itself.
    QVERIFY(!object->insert(this, named, -1));
    delete named;
}

void TestModuleObject::exportGivesArraysObjectsAndValues_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    // Each row is imported JSON and the compact export expected from it.
    QTest::newRow("array") << QByteArray(R"({"a":[3,1,2]})") << QByteArray(R"({"a":[3,1,2]})");
    // An empty array must still export as [], not as null.
    QTest::newRow("empty list") << QByteArray(R"({"tasks":[]})")
                                << QByteArray(R"({"tasks":[]})");
    QTest::newRow("empty object") << QByteArray(R"({"o":{}})") << QByteArray(R"({"o":{}})");
    // Members come out sorted by key at every level, whatever order the input used.
    QTest::newRow("members sorted") << QByteArray(R"({"b":1,"a":{"d":true,"c":"x"}})")
                                    << QByteArray(R"({"a":{"c":"x","d":true},"b":1})");
    QTest::newRow("array of objects") << QByteArray(R"({"l":[{"z":1,"y":null},{}]})")
                                      << QByteArray(R"({"l":[{"y":null,"z":1},{}]})");
    // A top-level array with nested and empty arrays keeps its shape.
    QTest::newRow("nested arrays") << QByteArray(R"([[1,[2]],[]])")
                                   << QByteArray(R"([[1,[2]],[]])");
}

void TestModuleObject::exportGivesArraysObjectsAndValues()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    ModuleObject node("n");
    node.importFromJson(this, json(input.constData()));
    QCOMPARE(compact(node.exportToJson()), output);
    // Clearing a list or object keeps its kind: no null goes out.
    ModuleObject copy("c");
    // A full copy with both add and remove set must reproduce the same export.
    copy.copyFrom(this, &node, true, true);
    QCOMPARE(compact(copy.exportToJson()), output);
}

void TestModuleObject::importedArraysReplaceAndObjectsMerge()
{
    ModuleObject node("n");
    // Sets up a scalar, a list and an object for the second import to refill.
    node.importFromJson(this, json(R"({"keep":1,"list":[1,2,3],"o":{"a":1}})"));
    // keep is absent from the second import and survives it. The list is replaced whole by [9],
    // and the object merges to {"a":1,"b":2}.
    node.importFromJson(this, json(R"({"list":[9],"o":{"b":2}})"));
    QCOMPARE(compact(node.exportToJson()),
             QByteArray(R"({"keep":1,"list":[9],"o":{"a":1,"b":2}})"));
    // Inside a list elements are replaced whole.
    node.importFromJson(this, json(R"({"list":[{"a":1,"b":2}]})"));
    // Objects inside list elements are not merged: element #0 loses b and becomes {"a":3}.
    node.importFromJson(this, json(R"({"list":[{"a":3}]})"));
    QCOMPARE(compact(node.exportToJson()),
             QByteArray(R"({"keep":1,"list":[{"a":3}],"o":{"a":1,"b":2}})"));
}

void TestModuleObject::listNodeReadsAsList()
{
    ModuleObject *root = doral::m()->rootMobj();
    // Sets up a seven-element list of zeros.
    root->importFromJson(this, json(R"({"mestra":{"r":{"joint":[0,0,0,0,0,0,0]}}})"));
    ModuleObject *joint = doral::m("mestra.r.joint");
    QSignalSpy spy(joint, &ModuleObject::changed);
    const QVariantList next{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};
    // Refills the list through its parent, so the list node itself is changed and not replaced.
    doral::m("mestra.r")->importFromJson(this, json(R"({"joint":[1,2,3,4,5,6,7]})"));
    QCOMPARE(joint->get().toList(), next);
    // The whole list announces one changed, not one per element, and its new and old values are
    // lists.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toList(), next);
    QCOMPARE(spy.at(0).at(1).toList(), (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
    QCOMPARE(doral::m("mestra.r.joint.#2")->getDouble(), 3.0);
    // JSON numbers are stored as doubles, even when the input wrote them without a decimal point.
    QCOMPARE(doral::m("mestra.r.joint.#2")->get().userType(), int(QMetaType::Double));
}

void TestModuleObject::clearingListValueKeepsElements()
{
    ModuleObject node("task_name");
    // Creates two elements, t1 and t2.
    node.set(this, QStringList{"t1", "t2"});
    // Writing null to a list node leaves its elements in place.
    node.set(this, QVariant());
    QStringList names;
    for (ModuleObject *child : node.cmobjs())
        names << child->getString();
    QCOMPARE(names, (QStringList{"t1", "t2"}));
    // The node's value is still read back as the list built from its elements.
    QCOMPARE(node.get().toStringList(), (QStringList{"t1", "t2"}));
}

void TestModuleObject::refillKeepsNodeIdentity_data()
{
    // Each row refills the same response in a different way: JSON import, copyFrom, an XML round
    // trip or plain set calls.
    QTest::addColumn<QString>("refill");
    QTest::newRow("import") << "import";
    QTest::newRow("copy") << "copy";
    QTest::newRow("xml") << "xml";
    QTest::newRow("list value") << "list";
}

void TestModuleObject::refillKeepsNodeIdentity()
{
    QFETCH(QString, refill);
    ModuleObject *root = doral::m()->rootMobj();
    // Starts with user_level 1 and a two-element pos list, which the refill grows to three.
    root->importFromJson(this, json(R"({"resp":{"user_level":1,"pos":[1,2]}})"));
    ModuleObject *response = doral::m("resp");
    ModuleObject *level = doral::m("resp.user_level");
    // The spies and pointers taken here must stay valid through the refill, which is why identity
    // is checked.
    ModuleObject *element = doral::m("resp.pos.#1");
    QSignalSpy levelSpy(level, &ModuleObject::changed);
    QSignalSpy elementSpy(element, &ModuleObject::changed);
    const QJsonValue answer = json(R"({"user_level":3,"pos":[5,6,7]})");
    if (refill == "import") {
        response->importFromJson(this, answer);
    } else if (refill == "copy") {
        ModuleObject source("s");
        source.importFromJson(this, answer);
        response->copyFrom(this, &source, true, true);
    } else if (refill == "xml") {
        ModuleObject source("s");
        source.importFromJson(this, answer);
        QVERIFY(response->importFromXmlStr(this, source.exportToXmlStr()));
    } else {
        response->set(this, "user_level", 3.0);
        doral::m("resp.pos")->set(this, QVariantList{5.0, 6.0, 7.0});
    }
    // Nodes that exist in both the old and the new data are reused, not replaced, so pointers held
    // by callers stay valid.
    QCOMPARE(doral::m("resp.user_level"), level);
    QCOMPARE(doral::m("resp.pos.#1"), element);
    // Each refilled node changed once: level from 1 to 3 and pos.#1 from 2 to 6.
    QCOMPARE(levelSpy.count(), 1);
    QCOMPARE(level->getInt(), 3);
    QCOMPARE(elementSpy.count(), 1);
    QCOMPARE(element->getInt(), 6);
    // The refill grows the list from two elements to three.
    QCOMPARE(doral::m("resp.pos")->size(), 3);
}

void TestModuleObject::refillAnnouncesChangesWhenComplete()
{
    ModuleObject node("resp");
    node.importFromJson(this, json(R"({"prj_path":"a","prj_name":"x"})"));
    QString seenName;
    // When prj_path's handler runs, the sibling prj_name must already hold its new value.
    connect(node.cmobj("prj_path"), &ModuleObject::changed, this,
            [&] { seenName = node.cmobj("prj_name")->getString(); });
    bool wholeFirst = false;
    // The parent's changed handler must also see the whole new content.
    connect(&node, &ModuleObject::changed, this,
            [&] { wholeFirst = node.cmobj("prj_name")->getString() == "y"; });
    node.importFromJson(this, json(R"({"prj_path":"b","prj_name":"y"})"));
    // Both checks show that changed signals are emitted only after every value of the import has
    // been written.
    QCOMPARE(seenName, QString("y"));
    QVERIFY(wholeFirst);
}

void TestModuleObject::copyFromFlags_data()
{
    // Source is {a:1,b:2} and target is {a:0,c:3}. addMissing brings in b, removeExtra drops c,
    // and a is updated to 1 in every row.
    QTest::addColumn<bool>("addMissing");
    QTest::addColumn<bool>("removeExtra");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("full copy") << true << true << QByteArray(R"({"a":1,"b":2})");
    QTest::newRow("overlay") << true << false << QByteArray(R"({"a":1,"b":2,"c":3})");
    QTest::newRow("existing only") << false << false << QByteArray(R"({"a":1,"c":3})");
    QTest::newRow("existing and prune") << false << true << QByteArray(R"({"a":1})");
}

void TestModuleObject::copyFromFlags()
{
    QFETCH(bool, addMissing);
    QFETCH(bool, removeExtra);
    QFETCH(QByteArray, result);
    ModuleObject source("s");
    source.importFromJson(this, json(R"({"a":1,"b":2})"));
    ModuleObject target("t");
    target.importFromJson(this, json(R"({"a":0,"c":3})"));
    target.copyFrom(this, &source, addMissing, removeExtra);
    QCOMPARE(compact(target.exportToJson()), result);
    // Copying from the empty node changes nothing, even with both flags set.
    target.copyFrom(this, doral::m("absent"), true, true);
    QCOMPARE(compact(target.exportToJson()), result);
}

void TestModuleObject::copyFromOwnDescendantIsSafe()
{
    ModuleObject node("n");
    node.importFromJson(this, json(R"({"v":1,"inner":{"v":2}})"));
    // Copies a child into its own parent, adding but not removing: v becomes 2 and inner stays.
    node.copyFrom(this, node.cmobj("inner"), true, false);
    QCOMPARE(compact(node.exportToJson()), QByteArray(R"({"inner":{"v":2},"v":2})"));
    // Copies the parent into its child. The result matches the parent as it was before the write,
    // {"inner":{"v":2},"v":2}, nested one level down.
    node.cmobj("inner")->copyFrom(this, &node, true, false);
    QCOMPARE(compact(node.cmobj("inner")->exportToJson()),
             QByteArray(R"({"inner":{"v":2},"v":2})"));
}

void TestModuleObject::clearFlags_data()
{
    // Columns are the two clear flags and the child count and value that must be left afterwards.
    QTest::addColumn<bool>("removeChildren");
    QTest::addColumn<bool>("resetValue");
    QTest::addColumn<int>("size");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("children") << true << false << 0 << QVariant("v");
    QTest::newRow("value") << false << true << 3 << QVariant();
    QTest::newRow("both") << true << true << 0 << QVariant();
}

void TestModuleObject::clearFlags()
{
    QFETCH(bool, removeChildren);
    QFETCH(bool, resetValue);
    QFETCH(int, size);
    QFETCH(QVariant, value);
    ModuleObject node("n");
    node.set(this, "a", 1);
    node.set(this, "b", 2);
    node.set(this, "c", 3);
    // Gives the node a value "v" besides its three children a, b and c.
    node.set(this, "v");
    QSignalSpy removed(&node, &ModuleObject::removed);
    QSignalSpy changed(&node, &ModuleObject::changed);
    node.clear(this, removeChildren, resetValue);
    QCOMPARE(node.size(), size);
    QCOMPARE(node.get(), value);
    // Three removals when children go and none otherwise, so 3 - size covers both rows.
    QCOMPARE(removed.count(), 3 - size);
    // Exactly one changed, whichever flags are given.
    QCOMPARE(changed.count(), 1);
    if (removeChildren)
        QCOMPARE(removed.at(0).at(0).toString(), QString("c")); // last first
}

void TestModuleObject::clearWhileAHandlerEdits_data()
{
    QTest::addColumn<QString>("edit");
    // removed is the order in which names are reported. The elements go last first, so #3, #2, #1,
    // #0 when no handler interferes.
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<int>("left");
    QTest::newRow("nothing") << QString() << QStringList{"#3", "#2", "#1", "#0"} << 0;
    QTest::newRow("the first element taken")
        << "take" << QStringList{"#3", "#0", "#1", "#0"} << 0;
    QTest::newRow("an element added at the end")
        << "add" << QStringList{"#3", "#2", "#1", "#0"} << 1;
}

// A handler of the first removal edits the list being emptied: what it takes goes once, what
// it adds stays.
void TestModuleObject::clearWhileAHandlerEdits()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, removed);
    QFETCH(int, left);
    ModuleObject list("l");
    list.importFromJson(this, json(R"([{"n":"a"},{"n":"b"},{"n":"c"},{"n":"d"}])"));
    QStringList names;
    connect(&list, &ModuleObject::removed, this, [&](const QString &name) {
        names << name;
        // Only the first removal edits the list; later ones are just logged.
        if (names.size() > 1)
            return;
        if (edit == QLatin1String("take"))
            list.remove(this, QStringLiteral("#0"));
        else if (edit == QLatin1String("add"))
            list.insert(this, QStringLiteral("#%1").arg(list.size()));
    });
    // Called with the changer only, this removes every element, as the "nothing" row shows.
    list.clear(this);
    QCOMPARE(names, removed);
    QCOMPARE(list.size(), left);
}

// Removed nodes go when the event loop next turns, not in a loop that a handler still
// holding them turns (a modal box); a node its holder deleted first is not deleted again.
void TestModuleObject::removedNodesOutliveTheHandlerThatRemovedThem()
{
    ModuleObject list("l");
    list.importFromJson(this, json(R"([{"n":"a"},{"n":"b"},{"n":"c"}])"));
    // QPointer becomes null once the node is deleted, which is how deferred deletion is seen
    // later.
    const QPointer<ModuleObject> first = list.cmobj(0);
    const QPointer<ModuleObject> last = list.cmobj(2);
    bool heldThroughNestedLoop = false;
    // Runs inside the event loop, so deleteLater can take effect only once control returns to it.
    QTimer::singleShot(0, this, [&] {
        // The handler holds the middle element and deletes it itself after the clear.
        ModuleObject *taken = list.cmobj(1);
        list.clear(this);
        delete taken;
        QEventLoop nested;
        QTimer::singleShot(0, &nested, &QEventLoop::quit);
        // The nested loop runs the queued quit. The removed first and last elements must still be
        // alive and readable after it.
        nested.exec();
        heldThroughNestedLoop = first && last && first->cmobj("n")->getString() == "a";
    });
    // QTRY_VERIFY spins the event loop until both removed nodes are gone, so they are deleted
    // later after all.
    QTRY_VERIFY(first.isNull() && last.isNull());
    QVERIFY(heldThroughNestedLoop);
}

void TestModuleObject::writeActivatesElementOfList()
{
    ModuleObject *root = doral::m()->rootMobj();
    // Sets up a list of two records, each with a name field, to write into.
    root->importFromJson(this, json(R"({"task":{"_list":[{"name":"a"},{"name":"b"}]}})"));
    ActivationLog log;
    log.watch(doral::m("task._list"));
    // A write inside element #1 is reported on the list for both the element and the written
    // field, each with kind 0.
    doral::m("task._list.#1")->set(this, "name", "renamed");
    QVERIFY2(log.entries.contains("0:task._list.#1"), qPrintable(log.entries.join(' ')));
    QVERIFY(log.entries.contains("0:task._list.#1.name"));
    log.entries.clear();
    // An explicit activate emits exactly one entry, for the given element and kind.
    doral::m("task._list")->activate(this, doral::m("task._list.#0"), 0);
    QCOMPARE(log.entries, QStringList{"0:task._list.#0"});
}

void TestModuleObject::newListIsAnnouncedBeforeItsElements()
{
    ModuleObject *root = doral::m()->rootMobj();
    root->importFromJson(this, json(R"({"task":{"_list":[]}})"));
    ModuleObject *list = doral::m("task._list");
    QStringList events;
    // Logs additions to the task list itself.
    connect(list, &ModuleObject::added, this, [&](const QString &name) {
        events << "task " + name;
    });
    connect(list, &ModuleObject::activated, this,
            [&](ModuleObject *item, int kind, QObject *) {
        // When a files list is built, it is hooked at that moment, so its own additions are logged
        // after "files built".
        if (kind == ModuleObject::Built && item->name() == "files") {
            events << "files built";
            connect(item, &ModuleObject::added, this,
                    [&](const QString &name) { events << "file " + name; });
        }
        // Reports when a direct element of the task list has been filled.
        if (kind == ModuleObject::ContentChanged && item->pmobj() == list)
            events << "task filled " + item->name();
    });
    // Read from a file, added and copied: each new files list is announced once, before
    // its elements.
    ModuleObject record("r");
    record.importFromJson(this, json(R"({"name":"t","files":[{"name":"main"}]})"));
    // Reading a record from JSON: the task is added, its files list built, then its two files
    // added, and finally the task reports that it was filled.
    list->importFromJson(this, json(R"([{"name":"t0","files":[{"name":"a"},{"name":"b"}]}])"));
    // Inserts an empty #1, which is announced only as an addition.
    QVERIFY(list->insert(this, "#1"));
    // Copying the record into #1 builds its files list before adding that list's one element, then
    // reports #1 as filled.
    list->cmobj(1)->copyFrom(this, &record, true, true);
    QCOMPARE(events, (QStringList{"task #0", "files built", "file #0", "file #1",
                                  "task filled #0", "task #1", "files built", "file #0",
                                  "task filled #1"}));
}

void TestModuleObject::removedElementIsReportedWhileAttached()
{
    ModuleObject list("l");
    list.importFromJson(this, json(R"([{"name":"a"},{"name":"b"}])"));
    QString removedName;
    bool attached = false;
    // Only Removed activations are looked at.
    connect(&list, &ModuleObject::activated, this,
            [&](ModuleObject *item, int kind, QObject *) {
        if (kind != ModuleObject::Removed)
            return;
        // At the moment of the report the element still has the list as parent and its fields can
        // be read.
        attached = item->pmobj() == &list;
        removedName = item->cmobj("name")->getString();
    });
    QPointer<ModuleObject> first = list.cmobj(0);
    QVERIFY(list.remove(this, "#0"));
    QVERIFY(attached);
    QCOMPARE(removedName, QString("a"));
    // After the removal, b has been renumbered to #0.
    QCOMPARE(list.cmobj("#0")->cmobj("name")->getString(), QString("b"));
    // The removed node is deleted later, when the event loop turns.
    QTRY_VERIFY(first.isNull());
}

// A handler of one write empties a list the same write filled (as a page reloads its list
// when the current project changes): the records that left report nothing more of that
// write, not even through their own ancestors.
void TestModuleObject::nodesRemovedDuringAWriteSayNothingMore()
{
    ModuleObject project("project");
    project.importFromJson(this, json(R"({"current": "", "list": []})"));
    ModuleObject *current = project.cmobj("current");
    ModuleObject *list = project.cmobj("list");
    bool cleared = false;
    // This handler runs during the import below and empties the list that the same import has just
    // filled.
    connect(current, &ModuleObject::changed, this, [&] {
        list->clear(this);
        cleared = true;
    });
    // Whoever follows a record's own lists, as the task page follows its modules.
    QStringList late;
    // Hooks each files list as it is built and records any activation it reports once the clear
    // has happened.
    connect(list, &ModuleObject::activated, this, [&](ModuleObject *item, int kind, QObject *) {
        if (kind != ModuleObject::Built || item->name() != QLatin1String("files"))
            return;
        connect(item, &ModuleObject::activated, this,
                [&](ModuleObject *changed, int, QObject *) {
                    if (cleared)
                        late.append(changed->name());
                });
    });
    // "current" is announced before "list": its handler empties the list mid-write.
    project.importFromJson(
        this, json(R"({"current": "p", "list": [{"name": "a", "files": [{"name": "m"}]}]})"));
    QVERIFY(cleared);
    QCOMPARE(list->size(), 0);
    // Records removed mid-write emit nothing more of that write.
    QCOMPARE(late.join(","), QString());
}

// Taken like a removal (renumbered, reported), but not deleted: it joins another list.
void TestModuleObject::takenElementMovesToAnotherTree()
{
    ModuleObject list("l");
    list.importFromJson(this, json(R"([{"name":"a"},{"name":"b"}])"));
    QStringList removed;
    connect(&list, &ModuleObject::removed, this,
            [&](const QString &name) { removed.append(name); });
    QPointer<ModuleObject> taken = list.cmobj(0);
    // takeNode reports and renumbers like a removal.
    QVERIFY(doral::takeNode(this, taken));
    QCOMPARE(removed, QStringList{"#0"});
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.cmobj("#0")->cmobj("name")->getString(), QString("b"));
    QVERIFY(taken->pmobj()->isEmptyMobj());
    // Flushing deferred deletes must not delete a taken node, since nothing scheduled it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(taken);
    // Detached already, or the empty node: nothing to take.
    QVERIFY(!doral::takeNode(this, taken));
    // Index 5 does not exist, so the empty node comes back, and it cannot be taken either.
    QVERIFY(!doral::takeNode(this, list.cmobj(5)));
    ModuleObject other("o");
    other.importFromJson(this, json(R"([{"name":"x"}])"));
    // Appended to a one-element list, the taken node becomes #1 and keeps its fields.
    QVERIFY(other.insert(this, taken.data(), -1));
    QCOMPARE(other.cmobj("#1")->cmobj("name")->getString(), QString("a"));
}

void TestModuleObject::insertedRecordAnnouncesItsLists()
{
    ModuleObject list("_list");
    // Sets up a one-element list, so the inserted record becomes #1.
    list.set(this, QStringList{"first"});
    ActivationLog log;
    log.watch(&list);
    auto *record = new ModuleObject(ModuleObject::generateId(&list));
    // Building the record while it is detached emits nothing on the list.
    record->importFromJson(this, json(R"({"name":"t","files":[{"name":"main"}]})"));
    QVERIFY(log.entries.isEmpty());
    QVERIFY(list.insert(this, record, -1));
    // On insert, the record and each of its descendants report kind 1 in tree order, files before
    // name. The record then reports kind 0 last.
    QCOMPARE(log.entries, (QStringList{"1:_list.#1", "1:_list.#1.files", "1:_list.#1.files.#0",
                                       "1:_list.#1.files.#0.name", "1:_list.#1.name",
                                       "0:_list.#1"}));
}

void TestModuleObject::silentWriteEmitsNothing()
{
    ModuleObject node("n");
    QSignalSpy added(&node, &ModuleObject::added);
    QSignalSpy activated(&node, &ModuleObject::activated);
    // The last argument false turns off every signal, while nodes are still created and written.
    node.set(this, "a.b", 1, false);
    node.set(this, "list", QVariantList{1, 2}, false);
    QCOMPARE(added.count(), 0);
    QCOMPARE(activated.count(), 0);
    QCOMPARE(node.rmobj("a.b")->getInt(), 1);
    // A list value written silently still makes its elements.
    QCOMPARE(node.rmobj("list.#1")->getInt(), 2);
}

void TestModuleObject::setChildIsTheSilentSet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    // Each row gives a child name and a value covering one path through setChild: new or existing
    // child, dotted or hashed names, and the empty name.
    QTest::newRow("new child") << "n" << QVariant(3);
    QTest::newRow("new child without value") << "n" << QVariant();
    QTest::newRow("child there, value replaced") << "a" << QVariant(QStringLiteral("x"));
    QTest::newRow("child there, value taken away") << "a" << QVariant();
    QTest::newRow("child with children") << "b" << QVariant(9);
    QTest::newRow("list value") << "n" << QVariant(QVariantList{1, 2});
    QTest::newRow("dotted name") << "b.d" << QVariant(4);
    QTest::newRow("dotted name, a section empty") << "b..d" << QVariant(4);
    QTest::newRow("list element") << "#0" << QVariant(5);
    QTest::newRow("hash, no element") << "#x" << QVariant(5);
    QTest::newRow("empty name") << "" << QVariant(6);
    // build gives the root twenty k children, so this name is looked up with many siblings
    // present.
    QTest::newRow("many children: through the name index") << "k17" << QVariant(8);
}

// The same tree as set(changer, name, value, false) and the node cmobj(name) then gives,
// without any signal, whatever the name.
void TestModuleObject::setChildIsTheSilentSet()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    const auto build = [](ModuleObject *root) {
        root->importFromJson(nullptr, json(R"({"a": 1, "b": {"c": 2}})"));
        // The twenty k children sit beside a and b in both trees.
        for (int i = 0; i < 20; ++i)
            root->set(nullptr, QStringLiteral("k%1").arg(i), i);
    };
    ModuleObject expected(QStringLiteral("root"));
    ModuleObject actual(QStringLiteral("root"));
    build(&expected);
    build(&actual);
    ActivationLog log;
    log.watch(&actual);
    QSignalSpy added(&actual, &ModuleObject::added);
    QSignalSpy changed(&actual, &ModuleObject::changed);
    // The silent set builds the reference tree that setChild must match.
    expected.set(nullptr, name, value, false);
    ModuleObject *node = actual.setChild(name, value);
    QCOMPARE(compact(actual.exportToJson()), compact(expected.exportToJson()));
    // Names that the set refuses must give the empty node from setChild too.
    QCOMPARE(node->isEmptyMobj(), expected.cmobj(name)->isEmptyMobj());
    QCOMPARE(node, actual.cmobj(name));
    QCOMPARE(node->get(), expected.cmobj(name)->get());
    // setChild emits nothing at all, not even activations.
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(added.count(), 0);
    QCOMPARE(changed.count(), 0);
    ModuleObject *empty = doral::ModuleManager::emptyMobj();
    // setChild on the empty node returns the empty node and adds no child.
    QCOMPARE(empty->setChild(name, value), empty);
    QCOMPARE(empty->cmobjCount(), 0);
}

void TestModuleObject::revisionFollowsEveryChangeBelow_data()
{
    QTest::addColumn<QString>("edit");
    // Each row is one kind of write below rec, signalled or silent.
    for (const char *edit : {"value", "silent value", "deep value", "list value", "insert",
                             "insert node", "remove", "renumbered", "clear", "reset value",
                             "json", "xml", "copy", "child value", "new child"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

// Callers cache what they derived from a subtree by its revision, so every kind of write,
// signalled or not, must change the revision of the written node's ancestors, and only
// theirs.
void TestModuleObject::revisionFollowsEveryChangeBelow()
{
    QFETCH(QString, edit);
    ModuleObject root(QStringLiteral("root"));
    root.importFromJson(this, json(R"({"rec": {"a": 1, "b": {"c": 2}, "l": [1, 2, 3]},
                                       "other": {"a": 1}})"));
    ModuleObject *rec = root.cmobj(QStringLiteral("rec"));
    ModuleObject *other = root.cmobj(QStringLiteral("other"));
    // last is the list's third element, used to check that nodes beside the write keep their
    // revision.
    ModuleObject *last = rec->rmobj(QStringLiteral("l.#2"));
    const quint64 recBefore = rec->revision();
    const quint64 rootBefore = root.revision();
    const quint64 otherBefore = other->revision();
    const quint64 lastBefore = last->revision();

    // Writing a value equal to the old one still counts as a change.
    if (edit == QLatin1String("value"))
        rec->set(this, QStringLiteral("a"), 1);
    else if (edit == QLatin1String("silent value"))
        rec->set(nullptr, QStringLiteral("a"), 5, false);
    else if (edit == QLatin1String("deep value"))
        rec->rmobj(QStringLiteral("b.c"))->set(this, 3);
    else if (edit == QLatin1String("list value"))
        rec->set(this, QStringLiteral("l"), QVariantList{1, 2, 3});
    else if (edit == QLatin1String("insert"))
        QVERIFY(rec->insert(this, QStringLiteral("b.d")));
    else if (edit == QLatin1String("insert node"))
        QVERIFY(rec->cmobj(QStringLiteral("l"))->insert(this, new ModuleObject, 3));
    else if (edit == QLatin1String("remove"))
        QVERIFY(rec->remove(this, QStringLiteral("b.c")));
    else if (edit == QLatin1String("renumbered"))
        QVERIFY(rec->remove(this, QStringLiteral("l.#0")));
    else if (edit == QLatin1String("clear"))
        rec->cmobj(QStringLiteral("b"))->clear(this);
    else if (edit == QLatin1String("reset value"))
        rec->cmobj(QStringLiteral("a"))->clear(this, false, true);
    else if (edit == QLatin1String("json"))
        rec->importFromJson(this, json(R"({"b": {"c": 2}})"));
    else if (edit == QLatin1String("xml"))
        QVERIFY(rec->importFromXmlStr(this, rec->exportToXmlStr()));
    else if (edit == QLatin1String("copy"))
        rec->cmobj(QStringLiteral("b"))->copyFrom(this, other);
    else if (edit == QLatin1String("child value"))
        rec->cmobj(QStringLiteral("b"))->setChild(QStringLiteral("c"), 7);
    else if (edit == QLatin1String("new child"))
        rec->cmobj(QStringLiteral("b"))->setChild(QStringLiteral("n"), QVariant());

    // The written subtree and every ancestor up to the root must move their revision.
    QVERIFY(rec->revision() != recBefore);
    QVERIFY(root.revision() != rootBefore);
    // A sibling subtree must keep its revision.
    QCOMPARE(other->revision(), otherBefore);
    // Removing #0 renumbers #2 to #1, so its revision must change.
    if (edit == QLatin1String("renumbered"))
        QVERIFY(last->revision() != lastBefore); // "#2" became "#1"
    else if (edit != QLatin1String("list value") && edit != QLatin1String("xml"))
        QCOMPARE(last->revision(), lastBefore);
    // Reads change nothing.
    const quint64 after = root.revision();
    // Exports and gets are reads and must leave revisions alone.
    root.exportToJson();
    rec->rmobj(QStringLiteral("b.c"))->get();
    QCOMPARE(root.revision(), after);
}

void TestModuleObject::xmlRoundTripKeepsEveryValueType_data()
{
    QTest::addColumn<QVariant>("value");
    // Rows cover text with markup, whitespace, control characters and non-ASCII, plus numbers of
    // each kind, booleans and null.
    QTest::newRow("text") << QVariant(QString("plain"));
    QTest::newRow("markup and spaces") << QVariant(QString(" <a href=\"x\">&amp;</a> "));
    QTest::newRow("lines and tabs") << QVariant(QString("one\ntwo\tthree"));
    QTest::newRow("carriage returns") << QVariant(QString("a\r\nb\r"));
    QTest::newRow("control characters") << QVariant(QString("bell\x07 and escape\x1b"));
    QTest::newRow("chinese") << QVariant(QString::fromUtf8("主函数"));
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("real") << QVariant(0.1);
    QTest::newRow("negative real") << QVariant(-12345.678901234);
    QTest::newRow("whole") << QVariant(42);
    // 2 to the power 40 does not fit in 32 bits, so this checks that a whole number wider than an
    // int survives.
    QTest::newRow("large whole") << QVariant(qlonglong(1) << 40);
    QTest::newRow("true") << QVariant(true);
    QTest::newRow("false") << QVariant(false);
    QTest::newRow("null") << QVariant();
}

void TestModuleObject::xmlRoundTripKeepsEveryValueType()
{
    QFETCH(QVariant, value);
    ModuleObject node("record");
    node.set(this, "field", value);
    // Indent 4 gives indented output and -1 gives a single line, as the structure test checks.
    // Both must read back the same.
    for (int indent : {4, -1}) {
        ModuleObject back("other");
        QVERIFY(back.importFromXmlStr(this, node.exportToXmlStr(indent)));
        const QVariant read = back.cmobj("field")->get();
        // The type must match exactly, so 42 must not come back as a double or as text.
        QCOMPARE(read.userType(), value.userType());
        QCOMPARE(read, value);
    }
}

void TestModuleObject::xmlRoundTripKeepsStructure()
{
    ModuleObject node("_list");
    // Includes an empty list, an empty object, a nested object and an empty element, so every kind
    // must survive the trip.
    node.importFromJson(this, json(R"([{"name":"t","files":[],"o":{},"p":{"x":1.5}},{}])"));
    ModuleObject back("_list");
    QVERIFY(back.importFromXmlStr(this, node.exportToXmlStr(2)));
    QCOMPARE(compact(back.exportToJson()), compact(node.exportToJson()));
    // Indent -1 puts no line breaks in the output.
    QVERIFY(node.exportToXmlStr(-1).indexOf('\n') < 0);
}

void TestModuleObject::malformedXmlChangesNothing()
{
    ModuleObject node("n");
    node.set(this, "a", 1);
    QSignalSpy spy(node.cmobj("a"), &ModuleObject::changed);
    // A truncated document is refused.
    QVERIFY(!node.importFromXmlStr(this, "<mobj name=\"n\" t=\"obj\"><mobj name=\"a\""));
    // A document whose root is not a mobj element is refused.
    QVERIFY(!node.importFromXmlStr(this, "<other/>"));
    // A refused import writes nothing, so no signal fires and the old value stays.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(node.cmobj("a")->getInt(), 1);
}

void TestModuleObject::xmlNestingIsBounded_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");
    // 1024 nested levels are accepted and 1025 are refused.
    QTest::newRow("at the bound") << 1024 << true;
    QTest::newRow("one past") << 1025 << false;
    // Deep enough to have overflowed the stack when every level recursed.
    QTest::newRow("far past") << 200000 << false;
}

void TestModuleObject::xmlNestingIsBounded()
{
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    const QString open = QStringLiteral("<mobj name=\"a\" t=\"obj\">");
    const QString close = QStringLiteral("</mobj>");
    QString text;
    // Reserves once, since the far past row builds 200000 open and close pairs.
    text.reserve(depth * (open.size() + close.size()));
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    ModuleObject node("n");
    node.set(this, "kept", 1);
    // A refused import must leave the node as it was: kept stays and no a child appears.
    QCOMPARE(node.importFromXmlStr(this, text), accepted);
    QCOMPARE(node.cmobj("kept")->getInt(), 1);
    QCOMPARE(node.hasCmobj("a"), accepted);
}

void TestModuleObject::generateIdIsFreeInNode()
{
    ModuleObject node("n");
    QSet<QString> ids;
    // Each id is inserted before the next one is asked for, so every id must avoid all names
    // already taken.
    for (int i = 0; i < 50; ++i) {
        const QString id = ModuleObject::generateId(&node);
        QVERIFY(!node.hasCmobj(id));
        // A '.' would split the id into path sections.
        QVERIFY(!id.contains('{') && !id.contains('.'));
        node.insert(this, id);
        ids.insert(id);
    }
    // All fifty ids are distinct.
    QCOMPARE(ids.size(), 50);
}

void TestModuleObject::indexOfRname_data()
{
    // Columns are a name and the element index it stands for, or -1 when it is not an element
    // name.
    QTest::addColumn<QString>("rname");
    QTest::addColumn<int>("index");
    QTest::newRow("zero") << "#0" << 0;
    QTest::newRow("twelve") << "#12" << 12;
    QTest::newRow("no number") << "#" << -1;
    QTest::newRow("name") << "name" << -1;
    // A sign is not accepted, so "#-1" is not an index.
    QTest::newRow("sign") << "#-1" << -1;
    // A number that does not fit in an int gives -1 rather than a wrapped value.
    QTest::newRow("overflow") << "#99999999999" << -1;
}

void TestModuleObject::indexOfRname()
{
    QFETCH(QString, rname);
    QFETCH(int, index);
    QCOMPARE(ModuleObject::indexOfRname(rname), index);
    // For valid names mIndex must produce the same text, so the two convert back and forth.
    if (index >= 0)
        QCOMPARE(doral::mIndex(index), rname);
}

void TestModuleObject::fullNameLeavesOutSharedRoot()
{
    // Creates a four-level path ending in a list element under the shared root.
    doral::m()->rootMobj()->set(this, "plova.project.task._list.#0", 1);
    QCOMPARE(doral::m("plova.project.task._list.#0")->fullName(),
             QString("plova.project.task._list.#0"));
    QCOMPARE(doral::m("plova.project")->pmobj(), doral::m("plova"));
    // Top-level nodes have the root as parent, but the root's name never shows in full names.
    QCOMPARE(doral::m("plova")->pmobj(), doral::m()->rootMobj());
    ModuleObject detached("temp_list");
    detached.set(this, "#0.name", "x");
    // A detached tree's full name starts at its own top node.
    QCOMPARE(detached.rmobj("#0.name")->fullName(), QString("temp_list.#0.name"));
}

void TestModuleObject::treeWorksOnWorkerThread()
{
    QByteArray exported;
    // The whole tree is built, edited and exported on the worker thread, and nothing crosses
    // threads except the exported bytes.
    QThread *worker = QThread::create([&exported] {
        ModuleObject kn("kn");
        for (int i = 0; i < 20; ++i)
            kn.set(nullptr, QStringLiteral("file%1.var.all.v").arg(i), i);
        kn.remove(nullptr, "file3");
        exported = QJsonDocument(kn.exportToJson().toObject()).toJson(QJsonDocument::Compact);
    });
    worker->start();
    // Waits at most ten seconds, so a hang fails the test instead of blocking.
    QVERIFY(worker->wait(10000));
    delete worker;
    // The last written path must export as nested objects holding its value 19.
    QVERIFY(exported.contains("\"file19\":{\"var\":{\"all\":{\"v\":19}}}"));
    // The removed subtree must be absent from the export.
    QVERIFY(!exported.contains("file3\""));
}

void TestModuleObject::nodeCanHoldObjectPointer()
{
    // Stores a QObject pointer as the node's value.
    doral::m()->rootMobj()->set(this, "plova.knhelper", QVariant::fromValue<QObject *>(this));
    QCOMPARE(doral::m("plova.knhelper")->get().value<QObject *>(), this);
    // The pointer reads back as it was, but it cannot be written as JSON and exports as null.
    QVERIFY(doral::m("plova")->exportToJson().toObject().value("knhelper").isNull());
}

void TestModuleObject::importingObjectKeepsNodesOwnValue()
{
    // A module's node holds the module; its template and cache only fill the children.
    doral::ModuleObject *node = doral::m()->rootMobj();
    // The body node holds an object pointer as its own value.
    node->set(this, "plova.body", QVariant::fromValue<QObject *>(this));
    // Importing an object fills the children and leaves the node's own value in place.
    doral::m("plova.body")->importFromJson(this, QJsonObject{{"tool", "tool0"}});
    QCOMPARE(doral::m("plova.body")->get().value<QObject *>(), this);
    QCOMPARE(doral::m("plova.body.tool")->getString(), QString("tool0"));
}

// Runs the suite with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestModuleObject)
#include "tst_moduleobject.moc"
