#pragma once

#include "basewizard.h"
#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QPointer>

class QLabel;
class QPushButton;

namespace plova {

// The frame of the project's list pages: the page's list with an operation bar (import,
// export, add, edit, remove) or, during an operation, one step (a BaseWizard) with a step
// bar (cancel, previous, next).
//
// The operations follow named states of the page (owner: the page): "idle" (the list),
// "import", "export", "add", "edit" and "finish"; subclasses and steps register more. A
// button enters its state even when it is current, so its action runs again. Entering
// "import", "export", "add" or "edit" runs doImport/doExport/doAdd/doEdit, which show a
// step and return true, or return false and leave the list shown. Next asks the step and
// moves to the state it linked after the current one; in "finish" (and on entering it)
// doFinish commits and, when it accepts, the page returns to "idle", which deletes the step.
//
// The bottom bar follows the robot: available at user level 0, otherwise when every
// condition flagged with autoUpdate holds.
//
// While the step's long job runs (BaseWizard::beginWork), the step bar shows its text, and
// the step buttons and operations are refused with its reason.
class PLOVA_EXPORT BaseGuidePage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    BaseGuidePage(const QString &name, const QString &label, QWidget *parentWidget,
                  QObject *parent = nullptr);
    ~BaseGuidePage() override;

    // Where the subclass builds its list, and where steps are shown.
    QWidget *listArea() const { return m_listArea; }
    QWidget *stepArea() const { return m_stepArea; }
    BaseWizard *currentWizard() const { return m_wizard; }

    // Puts the step into the step area in place of the one shown before, ties its signals to
    // the step buttons, renders it and shows the step bar. The title is the caller's.
    void showWizard(BaseWizard *wizard);
    // The list with the operation bar (and the label as title), or the step with its bar.
    void showListMode(bool list);

    // The page's state machine (owner: the page).
    QString currentState() const;
    bool changeState(const QString &name);

public slots:
    void render() override;
    void updateAvailability() override;

    virtual bool doImport();
    virtual bool doExport();
    virtual bool doAdd();
    virtual bool doEdit();
    virtual bool doRemove();
    virtual bool doFinish();

protected:
    // Why no operation may start now (a long job on the page's data is under way); empty
    // when they may. A refused operation says why and leaves the list shown.
    virtual QString busyReason() const { return QString(); }
    // The step's long job ended (before the page goes on, when it does).
    virtual void stepWorkEnded() {}
    // False, with the reason told, while busyReason() or the step's job holds one.
    bool mayOperate();

private:
    // False, with the reason told, while the step's job runs.
    bool stepIsFree();
    void showWork();
    void onWorkEnded(bool advance);
    void buildBars();
    void registerStates();
    void enterOperation(bool (BaseGuidePage::*operation)());
    // Deletes (later) what the step area holds, but keep.
    void clearStep(const QWidget *keep = nullptr);
    void onNext();
    void onPrevious();
    void onCancel();

    QWidget *m_listArea = nullptr;
    QWidget *m_stepArea = nullptr;
    QWidget *m_funcBar = nullptr;
    QWidget *m_stepBar = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnPrevious = nullptr;
    QPushButton *m_btnNext = nullptr;
    QLabel *m_lblWork = nullptr;
    QPointer<BaseWizard> m_wizard;
};

} // namespace plova
