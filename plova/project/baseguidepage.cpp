/*
 * Builds the page's list area and step area side by side, with an operation bar and a step bar
 * beneath them, and registers the page's named states with the shared state manager, whose rein
 * signal runs each operation on entry. Operation buttons change state, except remove, which calls
 * doRemove directly; Next, Previous and Cancel first ask the current step and only then move the
 * state machine. showWizard swaps in a step and wires its enable and work signals to the page, and
 * entering "idle" deletes that step later through clearStep. While a step's job runs, stepIsFree
 * and mayOperate refuse the buttons and log the job's reason as a warning.
 */
#include "baseguidepage.h"

#include "basewizard.h"

#include <core/statemanager.h>
#include <core/stateobject.h>
#include <mestra/managerhelper.h>
#include <mestra/widgethelpers.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

namespace {

const QString IdleState = QStringLiteral("idle");
const QString FinishState = QStringLiteral("finish");

doral::StateManager *states()
{
    return doral::StateManager::instance();
}

// A margin-free horizontal layout, so both bars sit flush with the bottom area.
QHBoxLayout *barLayout(QWidget *bar)
{
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

BaseGuidePage::BaseGuidePage(const QString &name, const QString &label, QWidget *parentWidget,
                             QObject *parent)
    : mestra::BaseSettingPage(name, label, parentWidget, parent)
{
    setTitle(label);
    auto *content = new QHBoxLayout(contentWgt());
    content->setContentsMargins(0, 0, 0, 0);
    m_listArea = new QWidget(contentWgt());
    m_listArea->setObjectName(QStringLiteral("wgtList"));
    m_stepArea = new QWidget(contentWgt());
    m_stepArea->setObjectName(QStringLiteral("wgtStepArea"));
    auto *step = new QVBoxLayout(m_stepArea);
    step->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_listArea);
    content->addWidget(m_stepArea);
    // buildBars must run before showListMode, which toggles the bars it creates; registerStates
    // uses m_stepArea as the context of its connections, so the step area must already exist.
    buildBars();
    registerStates();
    showListMode(true);
}

BaseGuidePage::~BaseGuidePage()
{
    // The manager is a singleton that outlives the page, so the registration made under this page
    // as owner is cancelled here.
    states()->cancel(this);
}

void BaseGuidePage::buildBars()
{
    QWidget *bottom = bottomWgt();
    bottom->setObjectName(QStringLiteral("BaseGuidePage"));
    auto *layout = new QVBoxLayout(bottom);
    layout->setContentsMargins(0, 0, 0, 0);

    m_funcBar = new QWidget(bottom);
    m_funcBar->setObjectName(QStringLiteral("wgtFunc"));
    QHBoxLayout *func = barLayout(m_funcBar);
    // A row with a null object adds a stretch instead of a button, which pushes add, edit and
    // remove away from import and export.
    const struct
    {
        const char *object;
        const char *icon;
        const char *state; // null: remove, which changes no state
    } operations[] = {
        {"btnImport", "import", "import"}, {"btnExport", "export", "export"},
        {nullptr, nullptr, nullptr},       {"btnAdd", "add", "add"},
        {"btnEdit", "edit", "edit"},       {"btnRemove", "remove", nullptr},
    };
    for (const auto &operation : operations) {
        if (!operation.object) {
            func->addStretch(1);
            continue;
        }
        auto *button = new QPushButton(m_funcBar);
        button->setObjectName(QLatin1String(operation.object));
        button->setProperty("func", QStringLiteral("operation"));
        mestra::setThemeIcon(button, QStringLiteral("project"), QLatin1String(operation.icon));
        func->addWidget(button);
        // changeState is called even when the state is already current, so pressing the same
        // button again runs its operation again.
        if (operation.state) {
            const QString state = QLatin1String(operation.state);
            connect(button, &QPushButton::clicked, this, [this, state] { changeState(state); });
        } else {
            // Remove has no state of its own: it runs at once, and only when no job on the page or
            // the step refuses it.
            connect(button, &QPushButton::clicked, this, [this] {
                if (mayOperate())
                    doRemove();
            });
        }
    }
    layout->addWidget(m_funcBar);

    m_stepBar = new QWidget(bottom);
    m_stepBar->setObjectName(QStringLiteral("wgtStep"));
    QHBoxLayout *step = barLayout(m_stepBar);
    m_btnCancel = new QPushButton(tr("Cancel"), m_stepBar);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnPrevious = new QPushButton(tr("Previous Step"), m_stepBar);
    m_btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    m_btnNext = new QPushButton(tr("Next Step"), m_stepBar);
    m_btnNext->setObjectName(QStringLiteral("btnNext"));
    m_lblWork = new QLabel(m_stepBar);
    m_lblWork->setObjectName(QStringLiteral("lblWork"));
    m_lblWork->setAlignment(Qt::AlignCenter);
    // The work text names the file being read or unpacked.
    m_lblWork->setTextFormat(Qt::PlainText);
    // An ignored horizontal policy stops a long file name from widening the bar, and the retained
    // size keeps the buttons in place when the label hides.
    QSizePolicy keepPlace = m_lblWork->sizePolicy();
    keepPlace.setHorizontalPolicy(QSizePolicy::Ignored);
    keepPlace.setRetainSizeWhenHidden(true);
    m_lblWork->setSizePolicy(keepPlace);
    m_lblWork->hide();
    step->addWidget(m_btnCancel);
    // Stretch factor 1 gives the label all the room between Cancel and the two step buttons.
    step->addWidget(m_lblWork, 1);
    step->addWidget(m_btnPrevious);
    step->addWidget(m_btnNext);
    layout->addWidget(m_stepBar);
    connect(m_btnCancel, &QPushButton::clicked, this, &BaseGuidePage::onCancel);
    connect(m_btnPrevious, &QPushButton::clicked, this, &BaseGuidePage::onPrevious);
    connect(m_btnNext, &QPushButton::clicked, this, &BaseGuidePage::onNext);
    bottom->show();
}

void BaseGuidePage::registerStates()
{
    states()->regist(this, IdleState, true);
    const struct
    {
        const char *name;
        bool (BaseGuidePage::*operation)();
    } operations[] = {
        {"import", &BaseGuidePage::doImport},
        {"export", &BaseGuidePage::doExport},
        {"add", &BaseGuidePage::doAdd},
        {"edit", &BaseGuidePage::doEdit},
    };
    // The page's widgets may go before the page (their parent is the centre unit): the
    // actions, which all reach them, go with them.
    QWidget *context = m_stepArea;
    for (const auto &operation : operations) {
        // Each operation gets a state, and entering it runs the matching virtual do method through
        // enterOperation.
        doral::StateObject *state = states()->regist(this, QLatin1String(operation.name));
        const auto run = operation.operation;
        connect(state, &doral::StateObject::rein, context, [this, run] { enterOperation(run); });
    }
    // Entering "finish" commits at once through doFinish, and returns to "idle" only when the
    // commit is accepted and nothing refuses it.
    connect(states()->regist(this, FinishState), &doral::StateObject::rein, context, [this] {
        if (mayOperate() && doFinish())
            changeState(IdleState);
    });
    // Returning to idle deletes any step and brings the list and operation bar back.
    connect(states()->get(this, IdleState), &doral::StateObject::rein, context, [this] {
        clearStep();
        showListMode(true);
    });
}

QString BaseGuidePage::currentState() const
{
    // The manager keys states by a non-const owner, hence the const_cast in this const getter.
    return states()->current(const_cast<BaseGuidePage *>(this))->name();
}

bool BaseGuidePage::changeState(const QString &name)
{
    return states()->change(this, name);
}

// For example, a doAdd that calls showWizard and returns true leaves the step shown
// (showListMode(false)); when it returns false, or mayOperate refuses, the list comes back.
void BaseGuidePage::enterOperation(bool (BaseGuidePage::*operation)())
{
    // Virtual through the member pointer: the subclass's operation runs.
    showListMode(!mayOperate() || !(this->*operation)());
}

bool BaseGuidePage::mayOperate()
{
    // The step's job is checked first, so only its reason is logged when both it and busyReason
    // refuse.
    if (!stepIsFree())
        return false;
    const QString reason = busyReason();
    if (reason.isEmpty())
        return true;
    mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"), reason);
    return false;
}

bool BaseGuidePage::stepIsFree()
{
    // With no step, or a step with no job running, nothing blocks the buttons.
    if (!m_wizard || !m_wizard->isWorking())
        return true;
    mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"), m_wizard->workReason());
    return false;
}

void BaseGuidePage::showWork()
{
    // With no step the text is empty, which hides the label while the retained size keeps its
    // place.
    const QString text = m_wizard ? m_wizard->workText() : QString();
    m_lblWork->setText(text);
    m_lblWork->setVisible(!text.isEmpty());
}

void BaseGuidePage::onWorkEnded(bool advance)
{
    // The subclass hook runs before toNext, so it still sees the step that did the work.
    stepWorkEnded();
    if (advance)
        states()->toNext(this);
}

// A step is deleted later, after the step that follows it is shown: it must not reach the
// buttons any more. What it disabled is enabled again, so the next step starts from a bar
// with every button usable.
void BaseGuidePage::clearStep(const QWidget *keep)
{
    if (m_wizard) {
        // Cuts the old step off from the page and from each button, so a step waiting for deletion
        // can no longer toggle them or report work.
        m_wizard->disconnect(this);
        for (QPushButton *button : {m_btnCancel, m_btnPrevious, m_btnNext})
            m_wizard->disconnect(button);
        m_wizard->hide();
        m_wizard->deleteLater();
        m_wizard = nullptr;
    }
    // Runs after m_wizard is reset, so the work label is emptied and hidden.
    showWork();
    // Only direct children are taken; keep is skipped so that a new step already parented to the
    // step area survives.
    const QList<QWidget *> left =
        m_stepArea->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : left) {
        if (widget == keep)
            continue;
        widget->hide();
        widget->deleteLater();
    }
    for (QPushButton *button : {m_btnCancel, m_btnPrevious, m_btnNext})
        button->setEnabled(true);
}

void BaseGuidePage::showWizard(BaseWizard *wizard)
{
    // The new step is usually made with the step area as parent already.
    clearStep(wizard);
    // A null step simply clears the area and leaves the page in its current mode.
    if (!wizard)
        return;
    m_stepArea->layout()->addWidget(wizard);
    m_wizard = wizard;
    connect(wizard, &BaseWizard::enableCancel, m_btnCancel, &QWidget::setEnabled);
    connect(wizard, &BaseWizard::enableNext, m_btnNext, &QWidget::setEnabled);
    connect(wizard, &BaseWizard::enablePrevois, m_btnPrevious, &QWidget::setEnabled);
    connect(wizard, &BaseWizard::workChanged, this, &BaseGuidePage::showWork);
    connect(wizard, &BaseWizard::workEnded, this, &BaseGuidePage::onWorkEnded);
    showWork();
    // The step is rendered before it is shown, so it appears with its theme already applied.
    wizard->render();
    wizard->show();
    showListMode(false);
}

void BaseGuidePage::showListMode(bool list)
{
    m_listArea->setVisible(list);
    m_funcBar->setVisible(list);
    m_stepArea->setVisible(!list);
    m_stepBar->setVisible(!list);
    // Only list mode resets the title; in step mode the caller sets it.
    if (list)
        setTitle(label());
}

void BaseGuidePage::render()
{
    mestra::BaseSettingPage::render();
    // Refreshes the operation icons after the base render, and the current step renders with the
    // page.
    mestra::refreshThemeIcons(m_funcBar);
    if (m_wizard)
        m_wizard->render();
}

void BaseGuidePage::updateAvailability()
{
    // Nothing to enable once the centre unit has taken the page's widgets with it.
    if (wgt())
        bottomWgt()->setEnabled(isAvailable());
}

// The base operations accept without showing anything, so entering their state leaves the step
// mode shown until a subclass overrides them.
bool BaseGuidePage::doImport()
{
    return true;
}

bool BaseGuidePage::doExport()
{
    return true;
}

bool BaseGuidePage::doAdd()
{
    return true;
}

bool BaseGuidePage::doEdit()
{
    return true;
}

bool BaseGuidePage::doRemove()
{
    return true;
}

bool BaseGuidePage::doFinish()
{
    return true;
}

void BaseGuidePage::onNext()
{
    if (!stepIsFree())
        return;
    // In "finish", Next commits through doFinish directly and the step's next() is not asked.
    if (currentState() == FinishState) {
        if (doFinish())
            changeState(IdleState);
        return;
    }
    // A step that refuses keeps the page where it is.
    if (m_wizard && !m_wizard->next())
        return;
    // Moves to the state linked after the current one; its rein signal shows the next step.
    states()->toNext(this);
}

void BaseGuidePage::onPrevious()
{
    if (!stepIsFree())
        return;
    if (m_wizard && !m_wizard->previous())
        return;
    states()->toPrevious(this);
}

void BaseGuidePage::onCancel()
{
    if (!stepIsFree())
        return;
    // Cancel reaches idle only when the step agrees, and idle then deletes the step.
    if (m_wizard && !m_wizard->cancel())
        return;
    changeState(IdleState);
}

} // namespace plova
