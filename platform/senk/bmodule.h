#pragma once

#include "senk_global.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace doral {
class ModuleObject;
}

namespace senk {

// A module of the station: a node of the module tree that runs through the lifecycle
// stages setup, init, render, idle and detach.
//
// Rules the tree keeps:
// - A stage started on a module runs X() on it, then the stage on its submodules in the
//   order they were added (also those added meanwhile), then afterX(). Detach runs
//   beforeDetach(), the submodules, then detach().
// - A module's state becomes X before X() runs; a stage skips a module already at it. A
//   module behind the stage first catches up with the stages before it, so every setup of
//   a subtree runs before any init in it.
// - addSubmodule brings the child to its parent's state at once: a module adopted during
//   setup gets its setup within the parent's setup stage, one adopted during init runs
//   setup and then init.
// - render() may run again (renderAgain, after a theme change): keep it idempotent. A
//   module may put it off (stageRender); afterRender() still runs with the stage.
// - A module that never got past Constructed gets no detach calls.
//
// The module tree is not the Qt object tree: addSubmodule leaves an existing Qt parent
// alone and makes the module the Qt parent of a child that has none.
class SENK_EXPORT BModule : public QObject
{
    Q_OBJECT
public:
    enum State { Constructed = 0, Setup, Init, Render, Idle, Detached };
    Q_ENUM(State)

    explicit BModule(QObject *parent = nullptr);
    ~BModule() override;

    virtual QString name() const;
    virtual QWidget *wgt();

    State moduleState() const { return m_state; }
    // Brings the module and its subtree through every stage up to state (Detached runs
    // the detach stage). A state already reached does nothing.
    void runToState(State state);

    void startSetup();
    void startInit();
    void startRender();
    void startIdle();
    void startDetach();
    // Runs render() and afterRender() again over the subtree, on modules that have
    // rendered and are not detached.
    void renderAgain();

    void addSubmodule(BModule *module);
    void addSubmodules(const QList<BModule *> &modules);
    QList<BModule *> submodules() const;
    BModule *parentModule() const { return m_parentModule; }

    // Binds the module to the node at path (created when missing) and makes the module
    // the node's value (a QObject pointer), so that others find it through the tree.
    void bindMobj(const QString &path);
    // The bound node, or the shared empty node when none is bound.
    doral::ModuleObject *mobj() const;

    // The modules that have no parent module, in creation order.
    static QList<BModule *> rootModules();

public slots:
    virtual void setup() {}
    virtual void afterSetup() {}
    virtual void init() {}
    virtual void afterInit() {}
    virtual void render() {}
    virtual void afterRender() {}
    virtual void idle() {}
    virtual void afterIdle() {}
    virtual void detach() {}
    virtual void beforeDetach() {}

protected:
    // Makes node the module's node without making the module its value (a page that edits
    // a settings node shared with its module).
    void useMobj(doral::ModuleObject *node);
    // What the render stage and renderAgain run on this module: render(). A module whose
    // looks may wait (a page nobody opened yet) runs render() later instead.
    virtual void stageRender() { render(); }

signals:
    void loadModule(const QString &name, senk::BModule *parent);
    // After a stage has run through the module and its subtree (afterX included).
    void stageFinished(senk::BModule::State state);

private:
    void runStage(State stage);
    void runOwnStage(State stage, bool after);
    void forEachSubmodule(const std::function<void(BModule *)> &visit);
    void dropSubmodule(BModule *module);

    State m_state = Constructed;
    QList<QPointer<BModule>> m_submodules;
    BModule *m_parentModule = nullptr;
    QPointer<doral::ModuleObject> m_mobj;
};

} // namespace senk
