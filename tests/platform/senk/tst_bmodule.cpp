/*
 * Checks the staged lifecycle of senk::BModule trees: a start call runs a stage on a module, then
 * on each submodule in order, then the module's after-stage, and a module added late is brought up
 * to its parent's stage. Probe writes each stage call as "name:stage" into a QStringList the test
 * owns, and can run a one-shot hook inside a stage to adopt, move or delete modules mid-traversal.
 * callsOf filters that journal per module, and runAllStages drives setup, init, render and idle in
 * order. Further tests cover detaching, submodule order, cycle refusal, QObject ownership and
 * binding a module to a doral tree node.
 */
#include <core/doral.h>
#include <senk/bmodule.h>

#include <QtTest>

#include <functional>

using senk::BModule;

namespace {

// A module that writes every stage call to a shared journal and can run a hook inside
// any of its stages (to adopt a module there, for example).
class Probe : public BModule
{
    Q_OBJECT
public:
    // The journal is borrowed, not owned: it must outlive the probe, and several probes share one
    // list so the order of their calls can be compared.
    Probe(const QString &name, QStringList *journal, QObject *parent = nullptr)
        : BModule(parent), m_name(name), m_journal(journal)
    {
    }

    QString name() const override { return m_name; }
    // Keyed by stage name, such as "setup" or "afterInit". Each hook runs at most once, right
    // after that stage is journalled, because note takes it out of the map.
    QMap<QString, std::function<void()>> hooks;

    void setup() override { note(QStringLiteral("setup")); }
    void afterSetup() override { note(QStringLiteral("afterSetup")); }
    void init() override { note(QStringLiteral("init")); }
    void afterInit() override { note(QStringLiteral("afterInit")); }
    void render() override { note(QStringLiteral("render")); }
    void afterRender() override { note(QStringLiteral("afterRender")); }
    void idle() override { note(QStringLiteral("idle")); }
    void afterIdle() override { note(QStringLiteral("afterIdle")); }
    void beforeDetach() override { note(QStringLiteral("beforeDetach")); }
    void detach() override { note(QStringLiteral("detach")); }

private:
    // Journals before running the hook, so anything the hook causes, such as an adopted child
    // catching up, appears after this entry. take removes the hook before it runs, so a stage that
    // runs again or recurses does not fire it twice. A missing key yields an empty std::function,
    // which tests false.
    void note(const QString &stage)
    {
        m_journal->append(m_name + QLatin1Char(':') + stage);
        if (auto hook = hooks.take(stage))
            hook();
    }

    QString m_name;
    QStringList *m_journal;
};

// Returns the stage part of each of one module's entries, in journal order. The colon in the
// prefix keeps "lib1" from matching "lib1child", and section keeps everything after the first
// colon, so "a:afterSetup" gives "afterSetup".
QStringList callsOf(const QStringList &journal, const QString &name)
{
    QStringList calls;
    for (const QString &entry : journal) {
        if (entry.startsWith(name + QLatin1Char(':')))
            calls.append(entry.section(QLatin1Char(':'), 1));
    }
    return calls;
}

// Only the four forward stages. Detach is left to each test so that it can clear the journal
// first.
void runAllStages(BModule *root)
{
    root->startSetup();
    root->startInit();
    root->startRender();
    root->startIdle();
}

} // namespace

class TestBModule : public QObject
{
    Q_OBJECT
private slots:
    void stageRunsSelfThenChildrenInOrderThenAfter();
    void detachRunsBeforeDetachThenChildrenThenDetach();
    void everySetupRunsBeforeAnyInit();
    void addedModuleCatchesUpWithItsParent_data();
    void addedModuleCatchesUpWithItsParent();
    void moduleAdoptedDuringSetupWaitsForTheInitStage();
    void stageSkipsModulesAlreadyThere();
    void runToStateRunsEveryStageUpToTheTarget();
    void moduleNeverStartedGetsNoDetachCalls();
    void detachedModuleNeverRunsAgain();
    void renderAgainRerunsOnlyRender();
    void submodulesKeepOrderAndForgetDeletedOnes();
    void siblingLeavingDuringAStageDoesNotHideTheNext_data();
    void siblingLeavingDuringAStageDoesNotHideTheNext();
    void addSubmoduleRefusesCycles();
    void addSubmoduleOwnsOnlyOrphans();
    void bindMobjMakesTheModuleTheNodeValue();
};

// Depth first: each child finishes its afterSetup before the next sibling starts, and the root's
// afterSetup comes only after all of its children. After startSetup, root and children are all in
// the Setup state.
void TestBModule::stageRunsSelfThenChildrenInOrderThenAfter()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    auto *a = new Probe(QStringLiteral("a"), &journal);
    auto *b = new Probe(QStringLiteral("b"), &journal);
    root.addSubmodules({a, b});
    root.startSetup();
    QCOMPARE(journal, QStringList({"root:setup", "a:setup", "a:afterSetup", "b:setup",
                                   "b:afterSetup", "root:afterSetup"}));
    QCOMPARE(root.moduleState(), BModule::Setup);
    QCOMPARE(b->moduleState(), BModule::Setup);
}

// Detach mirrors the stages: beforeDetach on the way down, detach after the children. The journal
// is cleared first so that only the detach calls are compared.
void TestBModule::detachRunsBeforeDetachThenChildrenThenDetach()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    auto *a = new Probe(QStringLiteral("a"), &journal);
    auto *b = new Probe(QStringLiteral("b"), &journal);
    root.addSubmodules({a, b});
    runAllStages(&root);
    journal.clear();
    root.startDetach();
    QCOMPARE(journal, QStringList({"root:beforeDetach", "a:beforeDetach", "a:detach",
                                   "b:beforeDetach", "b:detach", "root:detach"}));
    QCOMPARE(a->moduleState(), BModule::Detached);
}

void TestBModule::everySetupRunsBeforeAnyInit()
{
    // Like the host: modules of two libraries adopted in the root's afterSetup, each
    // creating children in its own setup.
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    // The hook runs inside the root's afterSetup, while the root is still in its setup stage, so
    // the modules are made and adopted between the setup and init stages.
    root.hooks[QStringLiteral("afterSetup")] = [&] {
        for (const QString &lib : {QStringLiteral("lib1"), QStringLiteral("lib2")}) {
            auto *module = new Probe(lib, &journal);
            // The hook adds a child from inside the module's own setup, so the child is created
            // only while the module is being caught up.
            module->hooks[QStringLiteral("setup")] = [&journal, module, lib] {
                module->addSubmodule(new Probe(lib + QStringLiteral("child"), &journal));
            };
            // runToState with the root's current state brings the module, and the child its setup
            // adds, through setup before root.addSubmodule adopts it.
            module->runToState(root.moduleState());
            root.addSubmodule(module);
        }
    };
    runAllStages(&root);
    // lastSetup is the latest setup or afterSetup entry of any module; firstInit is the earliest
    // init. When there is no entry of a kind, its index is -1, which the next check rejects.
    const int lastSetup = std::max(journal.lastIndexOf(QRegularExpression(".*:setup")),
                                   journal.lastIndexOf(QRegularExpression(".*:afterSetup")));
    const int firstInit = journal.indexOf(QRegularExpression(".*:init"));
    QVERIFY(lastSetup >= 0 && firstInit >= 0);
    QVERIFY2(lastSetup < firstInit, qPrintable(journal.join(QLatin1Char(' '))));
    // Each module gets init exactly once, so catching up and the root's own init stage never both
    // run it.
    for (const char *name : {"root", "lib1", "lib1child", "lib2", "lib2child"})
        QCOMPARE(callsOf(journal, QString::fromLatin1(name)).count(QStringLiteral("init")), 1);
}

// childCalls lists the child's stages that must run inside addSubmodule, before "root:adopted".
// The rest must come later, from the root's own stages. Adopted during setup or afterSetup, the
// child catches up through setup only; during init or afterInit, through init; and so on.
void TestBModule::addedModuleCatchesUpWithItsParent_data()
{
    QTest::addColumn<QString>("parentStage");
    QTest::addColumn<QStringList>("childCalls");
    const QStringList setup{"setup", "afterSetup"};
    const QStringList init{"init", "afterInit"};
    const QStringList render{"render", "afterRender"};
    const QStringList idle{"idle", "afterIdle"};
    QTest::newRow("during setup") << "setup" << setup;
    QTest::newRow("during afterSetup") << "afterSetup" << setup;
    QTest::newRow("during init") << "init" << setup + init;
    QTest::newRow("during afterInit") << "afterInit" << setup + init;
    QTest::newRow("during render") << "render" << setup + init + render;
    QTest::newRow("during idle") << "idle" << setup + init + render + idle;
}

void TestBModule::addedModuleCatchesUpWithItsParent()
{
    QFETCH(QString, parentStage);
    QFETCH(QStringList, childCalls);
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    Probe *child = nullptr;
    // The hook fires in whichever stage the data row names. The child is given a grandchild first,
    // so catching up must also reach modules below the adopted one.
    root.hooks[parentStage] = [&] {
        child = new Probe(QStringLiteral("child"), &journal);
        child->addSubmodule(new Probe(QStringLiteral("grandchild"), &journal));
        root.addSubmodule(child);
        // The child has caught up before the adopting call returns.
        journal.append(QStringLiteral("root:adopted"));
    };
    runAllStages(&root);
    QVERIFY(child);
    const QStringList every{"setup", "afterSetup", "init", "afterInit",
                            "render", "afterRender", "idle", "afterIdle"};
    QCOMPARE(callsOf(journal, QStringLiteral("child")), every);
    QCOMPARE(callsOf(journal, QStringLiteral("grandchild")), every);
    // The catching up happened inside the adopting call, the rest in the root's stages.
    const int adopted = journal.indexOf(QStringLiteral("root:adopted"));
    // For example, with parentStage "init", childCalls has four entries, so child:setup through
    // child:afterInit must come before root:adopted, and child:render onward after it.
    for (int i = 0; i < every.size(); ++i) {
        const int at = journal.indexOf(QStringLiteral("child:") + every.at(i));
        QCOMPARE(at < adopted, i < childCalls.size());
    }
}

// Adopted inside the root's setup, the module is set up before startSetup returns, but its init
// waits for the root's own init stage.
void TestBModule::moduleAdoptedDuringSetupWaitsForTheInitStage()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    root.hooks[QStringLiteral("setup")] = [&] {
        root.addSubmodule(new Probe(QStringLiteral("late"), &journal));
    };
    root.startSetup();
    QCOMPARE(callsOf(journal, QStringLiteral("late")), QStringList({"setup", "afterSetup"}));
    root.startInit();
    QCOMPARE(callsOf(journal, QStringLiteral("late")),
             QStringList({"setup", "afterSetup", "init", "afterInit"}));
}

// Starting a stage that modules have already passed, or running back to an earlier state such as
// Init, journals nothing.
void TestBModule::stageSkipsModulesAlreadyThere()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    root.addSubmodule(new Probe(QStringLiteral("a"), &journal));
    runAllStages(&root);
    journal.clear();
    runAllStages(&root);
    root.runToState(BModule::Init);
    QVERIFY2(journal.isEmpty(), qPrintable(journal.join(QLatin1Char(' '))));
}

void TestBModule::runToStateRunsEveryStageUpToTheTarget()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    root.addSubmodule(new Probe(QStringLiteral("a"), &journal));
    // runToState runs every stage from the start up to and including Render, after-stages
    // included, and leaves the root in Render.
    root.runToState(BModule::Render);
    QCOMPARE(callsOf(journal, QStringLiteral("a")),
             QStringList({"setup", "afterSetup", "init", "afterInit", "render", "afterRender"}));
    QCOMPARE(root.moduleState(), BModule::Render);
    // A stage started further on brings the module through the ones it missed.
    Probe lone(QStringLiteral("lone"), &journal);
    // A fresh module asked for idle first runs setup, init and render, each with its after-stage,
    // then idle and afterIdle: 8 calls.
    lone.startIdle();
    QCOMPARE(callsOf(journal, QStringLiteral("lone")).size(), 8);
}

// A module still in its first state skips beforeDetach and detach entirely, yet still ends
// Detached.
void TestBModule::moduleNeverStartedGetsNoDetachCalls()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    root.startDetach();
    QVERIFY(journal.isEmpty());
    QCOMPARE(root.moduleState(), BModule::Detached);
}

// After detach, stage calls and a second detach journal nothing, and a child adopted afterwards is
// marked Detached at once without any calls.
void TestBModule::detachedModuleNeverRunsAgain()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    runAllStages(&root);
    root.startDetach();
    journal.clear();
    runAllStages(&root);
    root.startDetach();
    auto *late = new Probe(QStringLiteral("late"), &journal);
    root.addSubmodule(late);
    QVERIFY2(journal.isEmpty(), qPrintable(journal.join(QLatin1Char(' '))));
    QCOMPARE(late->moduleState(), BModule::Detached);
}

void TestBModule::renderAgainRerunsOnlyRender()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    auto *a = new Probe(QStringLiteral("a"), &journal);
    root.addSubmodule(a);
    runAllStages(&root);
    Probe unrendered(QStringLiteral("unrendered"), &journal);
    unrendered.startInit();
    journal.clear();
    // renderAgain reruns only render and afterRender down the tree and leaves the modules in Idle.
    // unrendered, which has only reached Init, must not render because of it.
    for (BModule *module : BModule::rootModules())
        module->renderAgain();
    QCOMPARE(journal,
             QStringList({"root:render", "a:render", "a:afterRender", "root:afterRender"}));
    QCOMPARE(a->moduleState(), BModule::Idle);
}

void TestBModule::submodulesKeepOrderAndForgetDeletedOnes()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    auto *a = new Probe(QStringLiteral("a"), &journal);
    auto *b = new Probe(QStringLiteral("b"), &journal);
    auto *c = new Probe(QStringLiteral("c"), &journal);
    // submodules keeps insertion order, not creation order. a has no parent, so root owns it, and
    // deleting it drops it from the list without disturbing c and b.
    root.addSubmodules({c, a, b});
    QCOMPARE(root.submodules(), QList<BModule *>({c, a, b}));
    delete a;
    QCOMPARE(root.submodules(), QList<BModule *>({c, b}));
    QCOMPARE(b->parentModule(), &root);
    // Moving a module to another parent takes it out of the first.
    Probe other(QStringLiteral("other"), &journal);
    other.addSubmodule(b);
    QCOMPARE(root.submodules(), QList<BModule *>({c}));
    QCOMPARE(b->parentModule(), &other);
}

void TestBModule::siblingLeavingDuringAStageDoesNotHideTheNext_data()
{
    QTest::addColumn<bool>("moved");
    QTest::newRow("deleted") << false;
    QTest::newRow("moved to another parent") << true;
}

void TestBModule::siblingLeavingDuringAStageDoesNotHideTheNext()
{
    QFETCH(bool, moved);
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    Probe other(QStringLiteral("other"), &journal);
    auto *a = new Probe(QStringLiteral("a"), &journal);
    auto *b = new Probe(QStringLiteral("b"), &journal);
    auto *c = new Probe(QStringLiteral("c"), &journal);
    // b's setup hook takes a, which root has already visited, out of root's list while root is
    // still going through it. c must still be set up in that same setup stage, before root:init,
    // and later get init exactly once.
    root.addSubmodules({a, b, c});
    b->hooks[QStringLiteral("setup")] = [&] {
        if (moved)
            other.addSubmodule(a);
        else
            delete a;
    };
    root.startSetup();
    root.startInit();
    QVERIFY(journal.indexOf(QStringLiteral("c:setup")) >= 0);
    QVERIFY(journal.indexOf(QStringLiteral("c:setup"))
            < journal.indexOf(QStringLiteral("root:init")));
    QCOMPARE(callsOf(journal, QStringLiteral("c")),
             QStringList({"setup", "afterSetup", "init", "afterInit"}));
}

// a->addSubmodule(&root) would put root below its own child, and root.addSubmodule(&root) would
// make root its own child. Both are refused and the tree stays as it was. ignoreMessage swallows
// the warning that matches "below itself".
void TestBModule::addSubmoduleRefusesCycles()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    auto *a = new Probe(QStringLiteral("a"), &journal);
    root.addSubmodule(a);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("below itself"));
    a->addSubmodule(&root);
    root.addSubmodule(&root);
    QVERIFY(a->submodules().isEmpty());
    QCOMPARE(root.submodules().size(), 1);
}

// addSubmodule makes a module its QObject child only when the module has no parent; owned keeps
// owner as its parent.
void TestBModule::addSubmoduleOwnsOnlyOrphans()
{
    QStringList journal;
    Probe root(QStringLiteral("root"), &journal);
    QObject owner;
    auto *orphan = new Probe(QStringLiteral("orphan"), &journal);
    auto *owned = new Probe(QStringLiteral("owned"), &journal, &owner);
    root.addSubmodules({orphan, owned});
    QCOMPARE(orphan->parent(), &root);
    QCOMPARE(owned->parent(), &owner);
}

// bindMobj makes the module the value of the doral node at that path, and mobj returns that node.
void TestBModule::bindMobjMakesTheModuleTheNodeValue()
{
    QStringList journal;
    doral::ModuleObject *node = nullptr;
    {
        Probe module(QStringLiteral("bound"), &journal);
        module.bindMobj(QStringLiteral("senktest.bound"));
        node = doral::m(QStringLiteral("senktest.bound"));
        QVERIFY(doral::exists(node));
        QCOMPARE(module.mobj(), node);
        QCOMPARE(qobject_cast<BModule *>(node->get().value<QObject *>()), &module);
    }
    // A module that is gone leaves no dangling pointer in the tree.
    QVERIFY(!node->get().value<QObject *>());
    Probe unbound(QStringLiteral("unbound"), &journal);
    // A module that was never bound returns an empty node rather than null.
    QVERIFY(unbound.mobj()->isEmptyMobj());
}

QTEST_GUILESS_MAIN(TestBModule)
#include "tst_bmodule.moc"
