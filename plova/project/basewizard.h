#pragma once

#include "frame/plovaglobal.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace plova {

class BaseGuidePage;
class ProjectJob;

// One step of an operation on a guide page, shown in the page's step area. The page asks
// next() when Next is pressed, previous() on Previous and cancel() on Cancel; a step that
// returns false stays. Before next() returns true the step chooses what follows by linking a
// state of the page after the current one (setNextStep, normally "finish"); previous() may
// link "idle" before it (setPreviousStep).
//
// A step may disable the page's buttons with the three signals; the page enables them all
// again when the step leaves, so a step never has to undo that itself.
//
// A step with a long job (a file read, an import, an archive packed) runs it off the GUI
// thread (runOffGuiThread) or in slices (SlicedWork) between beginWork and endWork.
// Meanwhile the page shows the job's text beside the step buttons and refuses them, and its
// operations, with the job's reason; the job counts among the project's jobs, so a project
// switch or a pull waits for it and other pages refuse edits of its kind (workKind()) with
// the same reason.
class PLOVA_EXPORT BaseWizard : public QWidget
{
    Q_OBJECT
public:
    BaseWizard(BaseGuidePage *owner, QWidget *parent);

    // The page, which is also the owner of the states the step links.
    BaseGuidePage *owner() const { return m_owner; }

    bool isWorking() const { return !m_workReason.isEmpty(); }
    // What the page shows while the job runs, and why it refuses; empty when none runs.
    QString workText() const { return m_workText; }
    QString workReason() const { return m_workReason; }

signals:
    void enableNext(bool is_enabled);
    void enablePrevois(bool is_enabled);
    void enableCancel(bool is_enabled);
    void workChanged();
    // The job ended; advance: the page goes on as after a Next that returned true.
    void workEnded(bool advance);

public slots:
    virtual void render();
    virtual bool next();
    virtual bool previous();
    virtual bool cancel();

protected:
    // Links the owner's state name after (before) its current state; linkBack also links
    // the current state before (after) it, so that Previous there comes back here.
    void setNextStep(const QString &name, bool linkBack = false);
    void setPreviousStep(const QString &name, bool linkBack = false);
    // Whether the owner's current state has a following (preceding) state.
    bool hasPreviousStep() const;
    // Links name after the current state unless a state follows it already (a chain the
    // page or an earlier step set up goes on as set).
    void setNextStepUnlessLinked(const QString &name);

    // The fields a record's step starts with: "edtName", held to the language's name
    // pattern, and "edtDescription"; each takes at most 256 characters.
    static QLineEdit *newNameEdit(QWidget *parent);
    static QLineEdit *newDescriptionEdit(QWidget *parent);

    void beginWork(const QString &text, const QString &reason);
    void endWork(bool advance);
    // The record kind the step's jobs read or write; empty: the project's files as a whole.
    virtual QString workKind() const { return QString(); }
    // The station is closing while the job runs: completes, or drops, it now, on this thread,
    // so that the project is left whole. The step's workers and slices (runOffGuiThread,
    // SlicedWork) are project jobs of their own, which the closing finishes too, each in turn
    // as one starts the next: the default leaves the job to them.
    virtual void finishWork() {}
    // The station is closing (ProjectJobs::finishAll): the job is being finished, and its end
    // takes the page nowhere (endWork does not advance) and starts nothing that waits for the
    // window (a build).
    static bool isClosing();

private:
    class StepJob;

    QPointer<BaseGuidePage> m_owner;
    QPointer<ProjectJob> m_job;
    QString m_workText;
    QString m_workReason;
};

} // namespace plova
