#include "basewizard.h"

#include "baseguidepage.h"
#include "projectjobs.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/statemanager.h>
#include <core/stateobject.h>

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace plova {

namespace {

doral::StateManager *states()
{
    return doral::StateManager::instance();
}

} // namespace

// The step's job as the project's jobs see it: the station closing finishes it through the
// step, which knows what must not be left half done.
class BaseWizard::StepJob : public ProjectJob
{
public:
    StepJob(const QString &reason, const QString &kind, BaseWizard *step)
        : ProjectJob(reason, kind, step)
        , m_step(step)
    {
    }

    void finishNow() override
    {
        const QPointer<ProjectJob> self(this);
        if (m_step)
            m_step->finishWork();
        // The step may have ended its work, and so deleted this job.
        if (self)
            end();
    }

private:
    QPointer<BaseWizard> m_step;
};

BaseWizard::BaseWizard(BaseGuidePage *owner, QWidget *parent)
    : QWidget(parent)
    , m_owner(owner)
{
}

void BaseWizard::render()
{
}

bool BaseWizard::next()
{
    return true;
}

bool BaseWizard::previous()
{
    return true;
}

bool BaseWizard::cancel()
{
    return true;
}

void BaseWizard::beginWork(const QString &text, const QString &reason)
{
    m_workText = text;
    m_workReason = reason;
    delete m_job.data();
    m_job = new StepJob(reason, workKind(), this);
    emit workChanged();
}

void BaseWizard::endWork(bool advance)
{
    m_workText.clear();
    m_workReason.clear();
    delete m_job.data();
    emit workChanged();
    // What follows the step (a build, a push) has no place in a closing station.
    emit workEnded(advance && !isClosing());
}

bool BaseWizard::isClosing()
{
    return ProjectJobs::isFinishingAll();
}

void BaseWizard::setNextStep(const QString &name, bool linkBack)
{
    states()->current(m_owner)->setNextState(states()->get(m_owner, name), linkBack);
}

void BaseWizard::setPreviousStep(const QString &name, bool linkBack)
{
    states()->current(m_owner)->setPreviousState(states()->get(m_owner, name), linkBack);
}

bool BaseWizard::hasPreviousStep() const
{
    return !states()->current(m_owner)->previousState()->isEmptyState();
}

void BaseWizard::setNextStepUnlessLinked(const QString &name)
{
    if (states()->current(m_owner)->nextState()->isEmptyState())
        setNextStep(name);
}

namespace {
constexpr int MaxTextLength = 256;
}

QLineEdit *BaseWizard::newNameEdit(QWidget *parent)
{
    QLineEdit *edit = newDescriptionEdit(parent);
    edit->setObjectName(QStringLiteral("edtName"));
    if (const KNGrammar *grammar = KNHelper::grammar()) {
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(grammar->pattern(QStringLiteral("p_name"))), edit));
    }
    return edit;
}

QLineEdit *BaseWizard::newDescriptionEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtDescription"));
    edit->setMaxLength(MaxTextLength);
    return edit;
}

} // namespace plova
