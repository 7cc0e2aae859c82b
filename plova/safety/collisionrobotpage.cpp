/*
 * Builds the collision detection page, with an enable switch and a Low/Medium/High sensitivity
 * choice stored under "enable" and "coeff_level" in the page's node. The form is built in the
 * constructor, and autosave is switched on there. init connects the switch to lockLevel, so the
 * sensitivity can be changed only while detection is off. It also follows the controller's
 * collision_state report, which moves only the switch. loadForm and saveForm move the two values
 * between the node and the form, with the combo index stored as the level number.
 */
#include "collisionrobotpage.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <senk/enablebutton.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace plova {

// The form's texts translate in the context of its description, "CollisionRobotPage".

CollisionRobotPage::CollisionRobotPage(QWidget *centre, QObject *module)
    : SafetyRobotPage(QStringLiteral("collision"), tr("Collision Detection"),
                      QStringLiteral("collision"), centre, module)
{
    buildForm();
    setTitle(label());
    enableAutoSave(true, nullptr);
}

CollisionRobotPage::~CollisionRobotPage() = default;

void CollisionRobotPage::buildForm()
{
    QWidget *form = newForm(QStringLiteral("CollisionRobotPage"));
    auto *enableBox =
        new QGroupBox(QCoreApplication::translate("CollisionRobotPage", "Enable"), form);
    enableBox->setObjectName(QStringLiteral("groupBox_2"));
    m_btnEnable = switchRow(enableBox, QCoreApplication::translate("CollisionRobotPage", "Open"),
                            QStringLiteral("label_2"));

    m_levelBox = new QGroupBox(
        QCoreApplication::translate("CollisionRobotPage", "Force sensor sensitivity"), form);
    m_levelBox->setObjectName(QStringLiteral("groupBox"));
    m_level = new QComboBox(m_levelBox);
    m_level->setObjectName(QStringLiteral("cmbF1"));
    // The item order defines the stored level: Low is 0, Medium is 1 and High is 2. Reordering the
    // items changes what every saved coeff_level means.
    m_level->addItems({QCoreApplication::translate("CollisionRobotPage", "Low"),
                       QCoreApplication::translate("CollisionRobotPage", "Medium"),
                       QCoreApplication::translate("CollisionRobotPage", "High")});
    (new QVBoxLayout(m_levelBox))->addWidget(m_level);

    auto *left = new QVBoxLayout;
    left->addWidget(enableBox);
    left->addWidget(m_levelBox);
    left->addStretch(1);

    // Wraps each numbered prerequisite in its own red paragraph. These paragraphs are appended
    // after the main help text and before the closing black paragraph.
    const QString red = QStringLiteral("<p><span style=\"color:#ef2929;\">%1</span></p>");
    // twoColumns returns the help label. Its minimum width keeps the long note readable beside the
    // controls.
    QLabel *note = twoColumns(
        form, left,
        QStringLiteral("<p><b>%1</b></p><p>%2</p><p><span style=\"color:#ef2929;\"><b><i>%3"
                       "</i></b></span></p><p><span style=\"color:#000000;\">%4</span></p>")
                .arg(QCoreApplication::translate("CollisionRobotPage", "Collision Detection"),
                     QCoreApplication::translate(
                         "CollisionRobotPage",
                         "Collision detection function is a passive detection function based "
                         "on the estimation of robot dynamic model parameters. It can provide "
                         "the robot collision protection function without adding external "
                         "sensors, so as to reduce the loss of robot and peripheral "
                         "equipment."),
                     QCoreApplication::translate("CollisionRobotPage", "Attentions:"),
                     QCoreApplication::translate(
                         "CollisionRobotPage",
                         "Before using collision detection, you must make sure that the "
                         "following parameters have been set correctly:"))
            + red.arg(QCoreApplication::translate("CollisionRobotPage", "1. Model of robot;"))
            + red.arg(
                QCoreApplication::translate("CollisionRobotPage", "2. Robot installation mode;"))
            + red.arg(QCoreApplication::translate("CollisionRobotPage",
                                                  "3. Dynamic parameters of body and load;"))
            + red.arg(QCoreApplication::translate("CollisionRobotPage",
                                                  "4. Mechanical zero calibration;"))
            + QStringLiteral("<p><span style=\"color:#000000;\">%1</span></p>")
                  .arg(QCoreApplication::translate(
                      "CollisionRobotPage",
                      "Otherwise, when the angle of each axis is in the wrong state, the "
                      "controller can not calculate the correct output torque, which may cause "
                      "false alarm.")));
    note->setMinimumWidth(200);
}

void CollisionRobotPage::init()
{
    // The base init runs before these connections are made.
    SafetyRobotPage::init();
    // Each toggle re-applies the lock on the sensitivity box. Switching on disables the box.
    connect(m_btnEnable, &senk::EnableButton::enabled, this, &CollisionRobotPage::lockLevel);
    // The controller's report moves the switch only: nothing is written, the level keeps its
    // lock until the next load or toggle.
    connect(mestra::ControllerManager::instance()
                ->notifyMobj(QStringLiteral("safety.collision.set_state"))
                ->rmobj(QStringLiteral("collision_state")),
            &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { showSwitch(m_btnEnable, value.toBool()); });
}

// The sensitivity is chosen while detection is off.
void CollisionRobotPage::lockLevel(bool on)
{
    m_levelBox->setEnabled(!on);
}

bool CollisionRobotPage::loadForm()
{
    // The lock follows the stored enable even when the switch already shows it. showSwitch is
    // called only when the shown state differs.
    const bool on = mobj()->rmobj(QStringLiteral("enable"))->getBool();
    lockLevel(on);
    if (on != m_btnEnable->getIsEnabled())
        showSwitch(m_btnEnable, on);
    // The stored level is used directly as the combo index, so for example 2 selects High.
    m_level->setCurrentIndex(mobj()->rmobj(QStringLiteral("coeff_level"))->getInt());
    return true;
}

bool CollisionRobotPage::saveForm()
{
    // Saves what the switch currently shows, which may be a state the controller's report has set.
    mobj()->set(this, QStringLiteral("enable"), m_btnEnable->getIsEnabled());
    mobj()->set(this, QStringLiteral("coeff_level"), m_level->currentIndex());
    return true;
}

} // namespace plova
