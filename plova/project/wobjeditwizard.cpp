/*
 * Builds and fills the edit step of one work object, on top of the shared frame fields of
 * FrameEditWizard. The constructor adds a holder choice, a movability choice that stays disabled,
 * and a combo of user frames (system frames first, then project frames, each carrying its uuid as
 * item data). It then loads the common fields and sets the controls from the record. write() lets
 * the base class store its fields first, then stores the holder, a movable flag, the chosen
 * frame's uuid and the calibration method.
 */
#include "wobjeditwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QListView>
#include <QRadioButton>

namespace plova {

WobjEditWizard::WobjEditWizard(BaseGuidePage *owner, QWidget *parent)
    : FrameEditWizard(QStringLiteral("wobj"), QStringLiteral("workobject"), owner, parent)
{
    setObjectName(QStringLiteral("WobjEditWizard"));
    // The radio buttons come back through the addresses of their fields, which the later lines use
    // directly.
    addChoices(addGroup(tr("Position")), {{&m_rdbRobotHold, "rdbRobotHold", tr("Robot hold")},
                                          {&m_rdbExternal, "rdbExternal", tr("External")}});
    addChoices(addGroup(tr("Movable Object")),
               {{&m_rdbNonMovable, "rdbNonMovable", tr("NON-movable")},
                {&m_rdbMovable, "rdbMovable", tr("Movable")}});
    // The movability buttons are shown but locked, and no line here reads a stored value into
    // them.
    m_rdbNonMovable->setEnabled(false);
    m_rdbMovable->setEnabled(false);
    QGroupBox *frame = addGroup(tr("Related User Frame"));
    m_cmbFrame = new QComboBox(frame);
    m_cmbFrame->setObjectName(QStringLiteral("cmbFrame"));
    m_cmbFrame->setView(new QListView(m_cmbFrame));
    frame->layout()->addWidget(m_cmbFrame);
    // The combo's index order is every system frame, then every project frame; an old numeric
    // reference is read as a position in this combined order.
    for (const char *list : {"system_list", "_list"}) {
        const doral::ModuleObject *frames =
            doral::m(QStringLiteral("plova.project.user_frame.") + QLatin1String(list));
        for (const doral::ModuleObject *userFrame : frames->cmobjs()) {
            m_cmbFrame->addItem(userFrame->cmobj(QStringLiteral("name"))->getString(),
                                userFrame->cmobj(QStringLiteral("uuid"))->getString());
        }
    }
    addCalibrationChoice();
    form()->addStretch(1);

    loadCommon();
    doral::ModuleObject *edit = record();
    (edit->cmobj(QStringLiteral("robhold"))->getBool() ? m_rdbRobotHold : m_rdbExternal)
        ->setChecked(true);
    // Older records name the frame by its number: the list's order is the controller's.
    const QVariant related = edit->cmobj(QStringLiteral("related_frame"))->get();
    // A number is used as the combo position; a string is searched for as a uuid. For example, a
    // uuid that is not in the list gives -1, and so does a number past the end, such as 5 with
    // three items; both fall back to entry 0.
    int index = 0;
    if (related.userType() == QMetaType::Double || related.userType() == QMetaType::Int)
        index = related.toInt();
    else
        index = m_cmbFrame->findData(related.toString(), Qt::UserRole, Qt::MatchExactly
                                                                           | Qt::MatchCaseSensitive);
    m_cmbFrame->setCurrentIndex(index >= 0 && index < m_cmbFrame->count() ? index : 0);
}

void WobjEditWizard::write()
{
    FrameEditWizard::write();
    doral::ModuleObject *edit = record();
    edit->set(this, QStringLiteral("robhold"), m_rdbRobotHold->isChecked());
    edit->set(this, QStringLiteral("movable"), true);
    // The uuid is always written, so a record that named its frame by number is saved by uuid from
    // then on.
    edit->set(this, QStringLiteral("related_frame"), m_cmbFrame->currentData().toString());
    edit->set(this, QStringLiteral("method"), 3);
}

} // namespace plova
