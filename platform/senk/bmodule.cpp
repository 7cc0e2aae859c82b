/*
 * Drives the module tree through its lifecycle. runToState steps a module one stage at a time
 * through runStage, which sets the state, calls the module's own hook, runs the stage over the
 * submodules and then calls the after hook. A file-local list records every live module, so
 * rootModules can find the modules that have no parent. Submodules are held as guarded pointers,
 * so a deleted child drops out of walks. The destructor unlinks the module from its parent and
 * children, and clears its bound node when that node still points at it.
 */
#include "bmodule.h"

#include <core/doral.h>

namespace senk {

namespace {
// Every live module, in creation order; roots are found here for renderAgain after a
// theme change.
QList<BModule *> &liveModules()
{
    // A function-local static, so the list exists before the first module is built, whatever the
    // order of static initialisation.
    static QList<BModule *> modules;
    return modules;
}
} // namespace

BModule::BModule(QObject *parent)
    : QObject(parent)
{
    liveModules().append(this);
}

BModule::~BModule()
{
    liveModules().removeOne(this);
    // Children are not deleted here; they only lose their parent link, so a child destroyed later
    // does not call dropSubmodule on a dead parent.
    for (const QPointer<BModule> &child : qAsConst(m_submodules)) {
        if (child)
            child->m_parentModule = nullptr;
    }
    m_submodules.clear();
    // dropSubmodule also purges entries whose module is already gone.
    if (m_parentModule)
        m_parentModule->dropSubmodule(this);
    if (m_mobj) {
        const QVariant value = m_mobj->get();
        // The node is cleared only when its value is still this module, so a node that another
        // module has since bound keeps that module.
        if (value.value<QObject *>() == this)
            m_mobj->set(nullptr, QVariant());
    }
}

QString BModule::name() const
{
    return objectName();
}

QWidget *BModule::wgt()
{
    return nullptr;
}

void BModule::runToState(State state)
{
    // Detached is the highest state, so a detached module never runs again. Example: from Setup,
    // runToState(Idle) runs Init, Render and Idle in turn, while runToState(Setup) returns at
    // once.
    if (state <= m_state)
        return;
    // Detach skips every stage in between: a module at Init goes straight to the detach calls.
    if (state == Detached) {
        startDetach();
        return;
    }
    for (int s = m_state + 1; s <= state; ++s)
        runStage(State(s));
}

void BModule::startSetup() { runStage(Setup); }
void BModule::startInit() { runStage(Init); }
void BModule::startRender() { runStage(Render); }
void BModule::startIdle() { runStage(Idle); }

void BModule::runStage(State stage)
{
    if (m_state >= stage) {
        // Already there; a submodule cannot be behind its parent, but make sure anyway.
        if (m_state != Detached)
            forEachSubmodule([stage](BModule *child) { child->runStage(stage); });
        return;
    }
    // Catch-up example: runStage(Render) on a module still at Setup first runs Init over it and
    // its subtree, and only then Render.
    if (m_state < stage - 1)
        runToState(State(stage - 1));
    // The state is set before the hook, so a submodule added inside setup() is brought to Setup by
    // addSubmodule and then skipped by the walk below.
    m_state = stage;
    runOwnStage(stage, false);
    forEachSubmodule([stage](BModule *child) { child->runStage(stage); });
    runOwnStage(stage, true);
    emit stageFinished(stage);
}

void BModule::runOwnStage(State stage, bool after)
{
    switch (stage) {
    case Setup:
        after ? afterSetup() : setup();
        break;
    case Init:
        after ? afterInit() : init();
        break;
    case Render:
        // The render stage goes through stageRender, so a module can put off render(); afterRender
        // still runs now.
        after ? afterRender() : stageRender();
        break;
    case Idle:
        after ? afterIdle() : idle();
        break;
    case Constructed:
    case Detached:
        break;
    }
}

void BModule::startDetach()
{
    if (m_state == Detached)
        return;
    // A module detached straight from Constructed gets no beforeDetach or detach, but its
    // submodules are still walked and stageFinished is still emitted.
    const bool started = m_state != Constructed;
    // The state is set first, so runStage and renderAgain on this module do nothing while its
    // detach hooks run.
    m_state = Detached;
    if (started)
        beforeDetach();
    forEachSubmodule([](BModule *child) { child->startDetach(); });
    if (started)
        detach();
    emit stageFinished(Detached);
}

void BModule::renderAgain()
{
    if (m_state < Render || m_state == Detached)
        return;
    stageRender();
    forEachSubmodule([](BModule *child) { child->renderAgain(); });
    afterRender();
}

void BModule::forEachSubmodule(const std::function<void(BModule *)> &visit)
{
    // Children added while the walk runs are visited too; addSubmodule already brought
    // them to this stage, so the stage skips them unless they fell behind. A child that
    // leaves meanwhile (deleted or moved) shifts the list: each round looks for the first
    // child not visited yet instead of trusting a position.
    QList<BModule *> visited;
    // Each round scans the list from the start. visited holds raw pointers only to compare them,
    // never to call through them.
    for (;;) {
        BModule *next = nullptr;
        for (const QPointer<BModule> &child : qAsConst(m_submodules)) {
            if (child && !visited.contains(child.data())) {
                next = child.data();
                break;
            }
        }
        if (!next)
            return;
        visited.append(next);
        visit(next);
    }
}

void BModule::addSubmodule(BModule *module)
{
    if (!module || module == this)
        return;
    // Walks from this module up to the root. Adding an ancestor, or the module itself, would make
    // a cycle in the tree.
    for (BModule *up = this; up; up = up->m_parentModule) {
        if (up == module) {
            qWarning("senk: refused to add module %s below itself", qPrintable(module->name()));
            return;
        }
    }
    // Adding a module to the parent it already has changes nothing, so it is never listed twice.
    if (module->m_parentModule == this)
        return;
    if (module->m_parentModule)
        module->m_parentModule->dropSubmodule(module);
    module->m_parentModule = this;
    if (!module->parent())
        module->setParent(this);
    m_submodules.append(module);
    // A child added to a detached parent is detached at once; one added to a parent at Init runs
    // Setup and then Init.
    module->runToState(m_state);
}

void BModule::addSubmodules(const QList<BModule *> &modules)
{
    for (BModule *module : modules)
        addSubmodule(module);
}

QList<BModule *> BModule::submodules() const
{
    QList<BModule *> list;
    for (const QPointer<BModule> &child : m_submodules) {
        if (child)
            list.append(child);
    }
    return list;
}

void BModule::dropSubmodule(BModule *module)
{
    // Walks backwards, so removeAt does not shift entries that are still to be checked.
    for (int i = m_submodules.size() - 1; i >= 0; --i) {
        if (m_submodules.at(i) == module || m_submodules.at(i).isNull())
            m_submodules.removeAt(i);
    }
}

void BModule::bindMobj(const QString &path)
{
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    // The missing node is created by setting it on the root with an empty value. If the node still
    // does not exist after that, any earlier binding is kept.
    if (!doral::exists(doral::m(path)))
        root->set(this, path, QVariant());
    doral::ModuleObject *node = doral::m(path);
    if (!doral::exists(node))
        return;
    m_mobj = node;
    node->set(this, QVariant::fromValue(static_cast<QObject *>(this)));
}

void BModule::useMobj(doral::ModuleObject *node)
{
    m_mobj = doral::exists(node) ? node : nullptr;
}

doral::ModuleObject *BModule::mobj() const
{
    // m_mobj is a guarded pointer, so a deleted node falls back to the shared empty node.
    return m_mobj ? m_mobj.data() : doral::ModuleManager::emptyMobj();
}

QList<BModule *> BModule::rootModules()
{
    QList<BModule *> roots;
    // The list is in creation order, so roots come out in the order they were built.
    for (BModule *module : qAsConst(liveModules())) {
        if (!module->m_parentModule)
            roots.append(module);
    }
    return roots;
}

} // namespace senk
