/*
 * Builds a frame record's edit form as a vertical stack of group boxes, beginning with name and
 * description, and reads and writes the record node whose path is built from the kind. Subclasses
 * add groups and radio choices, load the record through loadCommon, and extend followingSteps and
 * write. On Next the changed name is checked, every chosen state is linked after the current one
 * with a back link, "finish" is linked last, and only then is the form written.
 */
#include "frameeditwizard.h"

#include "baseguidepage.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace plova {

namespace {

// The longest name the helper's name check accepts.
constexpr int MaxNameLength = 20;

} // namespace

FrameEditWizard::FrameEditWizard(const QString &kind, const QString &itemWord,
                                 BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_kind(kind)
    , m_itemWord(itemWord)
{
    m_form = new QVBoxLayout(this);
    QGroupBox *basic = addGroup(tr("Basic Info"));
    // addGroup gives every group a horizontal layout; a widget holds only one layout, so it is
    // deleted before the form layout takes its place.
    delete basic->layout();
    auto *basicForm = new QFormLayout(basic);
    m_edtName = newNameEdit(basic);
    m_edtDescription = newDescriptionEdit(basic);
    basicForm->addRow(tr("Name"), m_edtName);
    basicForm->addRow(tr("Description"), m_edtDescription);
}

doral::ModuleObject *FrameEditWizard::record() const
{
    // For kind "tool" the node is "plova.project.tool._edit".
    return doral::m(QStringLiteral("plova.project.%1._edit").arg(m_kind));
}

QGroupBox *FrameEditWizard::addGroup(const QString &title)
{
    auto *group = new QGroupBox(title, this);
    new QHBoxLayout(group);
    m_form->addWidget(group);
    return group;
}

// choices must not be empty, since the first one is checked through first(); each new button is
// stored through its Choice pointer, so the subclass's member points at it.
void FrameEditWizard::addChoices(QGroupBox *group, const QList<Choice> &choices)
{
    for (const Choice &choice : choices) {
        auto *button = new QRadioButton(choice.text, group);
        button->setObjectName(QLatin1String(choice.name));
        group->layout()->addWidget(button);
        *choice.button = button;
    }
    // The trailing stretch keeps the buttons packed to the left.
    static_cast<QHBoxLayout *>(group->layout())->addStretch(1);
    (*choices.first().button)->setChecked(true);
}

void FrameEditWizard::addCalibrationChoice()
{
    addChoices(addGroup(tr("Pose Calibration")), {{&m_rdbCN, "rdbCN", tr("Calibrate now")},
                                                  {&m_rdbCM, "rdbCM", tr("Manual input")},
                                                  {&m_rdbNC, "rdbNC", tr("Do not calibrate")}});
}

void FrameEditWizard::loadCommon()
{
    doral::ModuleObject *edit = record();
    m_edtName->setText(edit->cmobj(QStringLiteral("name"))->getString());
    m_edtDescription->setText(edit->cmobj(QStringLiteral("description"))->getString());
    // addCalibrationChoice must have run first; a calibrated record preselects "Do not calibrate",
    // any other preselects "Calibrate now".
    const bool calibrated = edit->cmobj(QStringLiteral("calibrated"))->getBool();
    (calibrated ? m_rdbNC : m_rdbCN)->setChecked(true);
}

// For example, "Calibrate now" gives ["calibrate"], which next() turns into current, then
// calibrate, then finish; "Do not calibrate" gives an empty list, so finish follows directly.
QStringList FrameEditWizard::followingSteps() const
{
    if (m_rdbCN->isChecked())
        return {QStringLiteral("calibrate")};
    if (m_rdbCM->isChecked())
        return {QStringLiteral("input_calibration")};
    return {};
}

void FrameEditWizard::write()
{
    doral::ModuleObject *edit = record();
    edit->set(this, QStringLiteral("name"), m_edtName->text());
    edit->set(this, QStringLiteral("description"), m_edtDescription->text());
}

// The record's own old name is no clash: a change of letter case only is allowed.
bool FrameEditWizard::checkName()
{
    doral::ModuleObject *edit = record();
    const QString name = m_edtName->text();
    if (name == edit->cmobj(QStringLiteral("name"))->getString())
        return true;
    KNHelper *helper = KNHelper::instance();
    if (!helper)
        return true;
    // An id of -1 means the record has no list entry yet, so no record is excluded from the
    // duplicate check.
    const int id = edit->cmobj(QStringLiteral("id"))->getInt(-1);
    const doral::ModuleObject *own =
        id < 0 ? nullptr
               : doral::m(QStringLiteral("plova.project.%1._list").arg(m_kind))
                     ->cmobj(doral::mIndex(id));
    return helper->checkName(name, m_itemWord, MaxNameLength, true, own);
}

bool FrameEditWizard::next()
{
    if (!checkName())
        return false;
    doral::StateManager *states = doral::StateManager::instance();
    doral::StateObject *state = states->current(owner());
    QStringList chain = followingSteps();
    chain.append(QStringLiteral("finish"));
    // Each link is made with linkBack set, so Previous in a following step returns to the one
    // before it.
    for (const QString &name : qAsConst(chain)) {
        doral::StateObject *following = states->get(owner(), name);
        state->setNextState(following, true);
        state = following;
    }
    // The form is written only once the name has passed and the chain is linked.
    write();
    return true;
}

} // namespace plova
