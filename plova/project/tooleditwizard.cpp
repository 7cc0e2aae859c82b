/*
 * Builds a tool's edit step on top of the frame step: radio groups for position, calibration
 * method and load identification, then position and method filled from the record. The method
 * group is enabled only while the "rdbCN" button added by addCalibrationChoice is checked. The
 * load choice decides which step follows, and write stores position and method after the base
 * fields.
 */
#include "tooleditwizard.h"

#include <core/moduleobject.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace plova {


ToolEditWizard::ToolEditWizard(BaseGuidePage *owner, QWidget *parent)
    : FrameEditWizard(QStringLiteral("tool"), QStringLiteral("tool"), owner, parent)
{
    setObjectName(QStringLiteral("ToolEditWizard"));
    addChoices(addGroup(tr("Position")), {{&m_rdbRobotHold, "rdbRobotHold", tr("Robot hold")},
                                          {&m_rdbExternal, "rdbExternal", tr("External")}});
    addCalibrationChoice();
    QGroupBox *method = addGroup(tr("Calibration Method"));
    method->setObjectName(QStringLiteral("grbMethod"));
    addChoices(method, {{&m_rdb6P, "rdb6P", tr("6 Points")},
                        {&m_rdb4P, "rdb4P", tr("4 Points")},
                        {&m_rdb3P, "rdb3P", tr("3 Points")}});
    addChoices(addGroup(tr("Load Identification")),
               {{&m_rdbIN, "rdbIN", tr("Identify now")},
                {&m_rdbIM, "rdbIM", tr("Manual input")},
                {&m_rdbNI, "rdbNI", tr("Do not identify")}});
    // The load is never taken from the record.
    m_rdbNI->setChecked(true);
    form()->addStretch(1);
    // The lookup needs the button that addCalibrationChoice created above, so it must run after
    // that call.
    auto *calibrateNow = findChild<QRadioButton *>(QStringLiteral("rdbCN"));
    connect(calibrateNow, &QRadioButton::toggled, method, &QWidget::setEnabled);

    loadCommon();
    // The connection fires only on a toggle, so the state left by loadCommon has to be applied by
    // hand here.
    method->setEnabled(calibrateNow->isChecked());
    doral::ModuleObject *edit = record();
    (edit->cmobj(QStringLiteral("robhold"))->getBool() ? m_rdbRobotHold : m_rdbExternal)
        ->setChecked(true);
    // Any stored method other than 6 or 4, including the fallback 3, selects 3 points; for example
    // a stored 5 shows "3 Points".
    const int points = edit->cmobj(QStringLiteral("method"))->getInt(3);
    (points == 6 ? m_rdb6P : points == 4 ? m_rdb4P : m_rdb3P)->setChecked(true);
}

QStringList ToolEditWizard::followingSteps() const
{
    QStringList steps = FrameEditWizard::followingSteps();
    // "Identify now" adds the "load" step, "Manual input" adds "input_load", and "Do not identify"
    // adds none.
    if (m_rdbIN->isChecked())
        steps.append(QStringLiteral("load"));
    else if (m_rdbIM->isChecked())
        steps.append(QStringLiteral("input_load"));
    return steps;
}

void ToolEditWizard::write()
{
    FrameEditWizard::write();
    doral::ModuleObject *edit = record();
    edit->set(this, QStringLiteral("robhold"), m_rdbRobotHold->isChecked());
    // The method is stored as the point count, so it reads back through the same 6/4/other mapping
    // used in the constructor.
    edit->set(this, QStringLiteral("method"),
              m_rdb6P->isChecked() ? 6 : m_rdb4P->isChecked() ? 4 : 3);
}

} // namespace plova
