/*
 * Checks NodeBinder's autoBindGet and autoBindSet against a RecordingLink that plays the
 * controller. init rebuilds the "bindtest.robot" tree from kRobot before each test; in it a node's
 * "_get.response" names the answers that fill it and "_set.request" names the request sent when it
 * is saved. Answers are fed in through m_link->answer, and requests sent are read back from
 * m_link->sent and sentNames. The tests expect fields filled by name, object fields replaced
 * whole, sends only for writers other than the owner, and at most one send per event-loop turn.
 */
#include "recordinglink.h"

#include <mestra/nodebinder.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace mestra;

namespace {
// "io" lists two responses that both fill the same node; only "soft_limit" has a "_set", so it is
// the only node that can be sent.
const char *const kRobot = R"({
    "soft_limit": {"enable": false, "upper": [0, 0],
                   "_get": {"response": "safety.soft_limit.get_params"},
                   "_set": {"request": "safety.soft_limit.set_params"}},
    "io": {"device_list": {}, "signal_detail": {},
           "_get": {"response": ["io.io_device.query", "io.io_signal.get_signal_detail"]}},
    "user": {"user_list": [], "_get": {"response": "system.user.query"}}
})";
} // namespace

class TestNodeBinder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answerFillsTheNodeFieldsByName();
    void answerActivatesTheNodeWithTheOwnerAsSender();
    void severalResponsesFillOneNodeAndTheOldSpellingLands();
    void objectFieldsAreReplacedNotMerged();
    void bindingsWaitForALinkAndFollowANewOne();
    void savedNodeSendsItsSetRequestOnce();
    void savingAFieldSendsTheNearestSetRequest();
    void nodesWithoutABoundSetSendNothing();
    void directChangeByAnotherWriterSendsOncePerTurn();
    void ownerWritesAndAnswersSendNothing();

private:
    doral::ModuleObject *robot() { return doral::m(QStringLiteral("bindtest.robot")); }
    doral::ModuleObject *node(const QString &path) { return robot()->rmobj(path); }

    // Owner of the bindings; writes made with it as sender count as the module's own and are not
    // sent.
    QScopedPointer<QObject> m_owner;
    // Recreated before each test; the tests treat a RecordingLink built by default as the
    // installed link.
    QScopedPointer<RecordingLink> m_link;
};

void TestNodeBinder::init()
{
    m_owner.reset(new QObject);
    m_link.reset(new RecordingLink);
    // Removes the whole "bindtest" branch left by the previous test before the robot node is
    // recreated and filled from kRobot.
    doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("bindtest"));
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("bindtest.robot"), QVariant());
    robot()->importFromJson(nullptr, QJsonDocument::fromJson(kRobot).object());
}

void TestNodeBinder::cleanup()
{
    m_owner.reset();
    m_link.reset();
}

void TestNodeBinder::answerFillsTheNodeFieldsByName()
{
    autoBindGet(m_owner.data(), robot());
    // "extra" is not in kRobot; the answer is expected to create it beside the known fields.
    m_link->answer(QStringLiteral("safety.soft_limit.get_params"),
                   {{"enable", true}, {"upper", QJsonArray{1.5, 2, 3}}, {"extra", "x"}});
    QCOMPARE(node("soft_limit.enable")->getBool(), true);
    QCOMPARE(node("soft_limit.upper")->get().toList(), QVariantList({1.5, 2, 3}));
    QCOMPARE(node("soft_limit.extra")->getString(), QStringLiteral("x"));
    // The binding entries are never touched.
    QCOMPARE(node("soft_limit._set.request")->getString(),
             QStringLiteral("safety.soft_limit.set_params"));
}

void TestNodeBinder::answerActivatesTheNodeWithTheOwnerAsSender()
{
    autoBindGet(m_owner.data(), robot());
    QSignalSpy activated(node("soft_limit"), &doral::ModuleObject::activated);
    m_link->answer(QStringLiteral("safety.soft_limit.get_params"), {{"enable", true}});
    bool found = false;
    // Each activation carries the node, an int and the sender; one of them must be the soft_limit
    // node with 0 and the owner.
    for (const QList<QVariant> &args : activated) {
        found = found
                || (args.at(0).value<doral::ModuleObject *>() == node("soft_limit")
                    && args.at(1).toInt() == 0 && args.at(2).value<QObject *>() == m_owner.data());
    }
    QVERIFY(found);
}

void TestNodeBinder::severalResponsesFillOneNodeAndTheOldSpellingLands()
{
    autoBindGet(m_owner.data(), robot());
    m_link->answer(QStringLiteral("io.io_device.query"),
                   {{"device_list", QJsonObject{{"d1", 1}}}});
    // The answer spells the field "singal_detail"; it must land in "signal_detail" and create no
    // node under the answer's spelling.
    m_link->answer(QStringLiteral("io.io_signal.get_signal_detail"),
                   {{"singal_detail", QJsonObject{{"DI0", QJsonObject{{"type", "DI"}}}}}});
    QCOMPARE(node("io.device_list.d1")->getInt(), 1);
    QCOMPARE(node("io.signal_detail.DI0.type")->getString(), QStringLiteral("DI"));
    QVERIFY(!node("io")->hasCmobj(QStringLiteral("singal_detail")));
}

void TestNodeBinder::objectFieldsAreReplacedNotMerged()
{
    autoBindGet(m_owner.data(), robot());
    m_link->answer(QStringLiteral("io.io_device.query"),
                   {{"device_list", QJsonObject{{"old", 1}}}});
    m_link->answer(QStringLiteral("io.io_device.query"),
                   {{"device_list", QJsonObject{{"new", 2}}}});
    // The second answer replaces device_list whole, so "old" is gone.
    QCOMPARE(node("io.device_list")->cmobjNames(), QStringList({"new"}));
}

void TestNodeBinder::bindingsWaitForALinkAndFollowANewOne()
{
    // With no link installed, binding must still succeed and wait for one.
    ControllerLink::install(nullptr);
    autoBindGet(m_owner.data(), robot());
    RecordingLink first(false);
    // first is built without being installed, so this answer must not reach the node.
    first.answer(QStringLiteral("system.user.query"), {{"user_list", QJsonArray{"early"}}});
    QCOMPARE(node("user.user_list")->get().toList(), QVariantList());
    ControllerLink::install(&first);
    first.answer(QStringLiteral("system.user.query"), {{"user_list", QJsonArray{"admin"}}});
    QCOMPARE(node("user.user_list")->get().toList(), QVariantList({"admin"}));
    {
        // Building second takes over from first: first's "stale" answer is ignored and second's
        // lands; when second is destroyed at the block's end, no link is expected to remain
        // current.
        RecordingLink second;
        first.answer(QStringLiteral("system.user.query"), {{"user_list", QJsonArray{"stale"}}});
        second.answer(QStringLiteral("system.user.query"), {{"user_list", QJsonArray{"god"}}});
        QCOMPARE(node("user.user_list")->get().toList(), QVariantList({"god"}));
    }
    QVERIFY(!ControllerLink::current());
}

void TestNodeBinder::savedNodeSendsItsSetRequestOnce()
{
    autoBindSet(m_owner.data(), robot());
    QObject page;
    // Both writes come from page, not the owner; sendSaved then sends the set request once with
    // the saved values.
    node("soft_limit")->set(&page, QStringLiteral("enable"), true);
    node("soft_limit")->set(&page, QStringLiteral("upper"), QVariantList{4, 5});
    QVERIFY(NodeBinder::instance()->sendSaved(node("soft_limit")));
    QCOMPARE(m_link->sentNames(), QStringList({"safety.soft_limit.set_params"}));
    const QJsonObject data = m_link->sent.first().second.toObject();
    QCOMPARE(data.value(QStringLiteral("enable")).toBool(), true);
    // Two event-loop turns give any deferred send its chance; none may follow the explicit one.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_link->sent.size(), 1);
}

void TestNodeBinder::savingAFieldSendsTheNearestSetRequest()
{
    autoBindSet(m_owner.data(), robot());
    // setNodeOf walks up from a field to the nearest node holding a "_set".
    QCOMPARE(NodeBinder::setNodeOf(node("soft_limit.enable")), node("soft_limit"));
    QVERIFY(NodeBinder::instance()->sendSaved(node("soft_limit.enable")));
    QCOMPARE(m_link->sentNames(), QStringList({"safety.soft_limit.set_params"}));
}

void TestNodeBinder::nodesWithoutABoundSetSendNothing()
{
    // A "_set" that no module bound, and a node without one.
    QVERIFY(!NodeBinder::instance()->sendSaved(node("soft_limit")));
    // Before this the "_set" is unbound, so nothing is sent; "io" has no "_set", neither has the
    // empty node, and with no link installed even the bound node sends nothing.
    autoBindSet(m_owner.data(), robot());
    QVERIFY(!NodeBinder::instance()->sendSaved(node("io")));
    QVERIFY(!NodeBinder::instance()->sendSaved(doral::ModuleManager::emptyMobj()));
    ControllerLink::install(nullptr);
    QVERIFY(!NodeBinder::instance()->sendSaved(node("soft_limit")));
    QVERIFY(m_link->sent.isEmpty());
}

void TestNodeBinder::directChangeByAnotherWriterSendsOncePerTurn()
{
    autoBindSet(m_owner.data(), robot());
    QObject menu;
    // Two writes by menu in one turn, one on a field and one through the node.
    node("soft_limit.enable")->set(&menu, true);
    node("soft_limit")->set(&menu, QStringLiteral("upper"), QVariantList{7, 8});
    // The send is deferred; QTRY_COMPARE spins the loop until exactly one has gone, one more turn
    // must add none, and that one carries the later "upper".
    QVERIFY(m_link->sent.isEmpty());
    QTRY_COMPARE(m_link->sent.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(m_link->sent.size(), 1);
    QCOMPARE(m_link->sent.first().second.toObject().value(QStringLiteral("upper")).toArray(),
             QJsonArray({7, 8}));
}

void TestNodeBinder::ownerWritesAndAnswersSendNothing()
{
    autoBindGet(m_owner.data(), robot());
    autoBindSet(m_owner.data(), robot());
    // A cache import by the module, then an answer from the controller.
    node("soft_limit")->set(m_owner.data(), QStringLiteral("enable"), true);
    m_link->answer(QStringLiteral("safety.soft_limit.get_params"), {{"enable", false}});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(m_link->sent.isEmpty());
}

QTEST_GUILESS_MAIN(TestNodeBinder)
#include "tst_nodebinder.moc"
