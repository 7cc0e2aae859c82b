/*
 * Builds the collaboration page's form and moves its values between the form and the page's node:
 * an enable switch, an override field and five limit groups made from a static table. The
 * constructor defers building until the page is first shown. It then disables the total momentum
 * group and wires the switch to onSwitch. loadForm and saveForm both use the node keys "enable"
 * and "override" and pass the same "limit." prefix to every group. lockGroups keeps the override
 * and the limits editable only while collaboration is off.
 */
#include "collaborationrobotpage.h"

#include "limitgroup.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace plova {

// The form's texts translate in the context of its description, "CollaborationRobotPage".

namespace {

// Used as the form's object name and passed to every LimitGroup, so the form and its groups share
// one name.
const char *const Form = "CollaborationRobotPage";

// Each array holds one maximum per field, so its length must match the count in the definition
// that points at it: seven for the joint groups, one for the others.
const double SpeedMaxima[7] = {15, 15, 15, 15, 15, 15, 15};
const double TorqueMaxima[7] = {10000, 10000, 10000, 10000, 10000, 10000, 10000};
const double TcpMaximum[1] = {250};
const double Maximum[1] = {10000};

// In the order the page loads and saves them; the form shows total power before total
// momentum.
const LimitGroup::Definition Limits[] = {
    {"Jms", "jnt_max_speed", QT_TRANSLATE_NOOP("CollaborationRobotPage", "Joint Max Speed(°/s)"),
     QT_TRANSLATE_NOOP("CollaborationRobotPage", "The joint maximum speed range is [0, 15]"), 7,
     SpeedMaxima, false},
    {"Jmt", "jnt_max_torque", QT_TRANSLATE_NOOP("CollaborationRobotPage", "Joint Max Torque(Nm)"),
     QT_TRANSLATE_NOOP("CollaborationRobotPage",
                       "The joint maximum torque is 1.5 times rated torque,need to know the "
                       "rated torque,temporarily controlled by RC"),
     7, TorqueMaxima, false},
    {"Tms", "tcp_max_speed", QT_TRANSLATE_NOOP("CollaborationRobotPage", "Tcp Max Speed(mm/s)"),
     QT_TRANSLATE_NOOP("CollaborationRobotPage", "The tcp maximum speed range is [0, 250]"), 1,
     TcpMaximum, false},
    {"Tm", "total_momentum", QT_TRANSLATE_NOOP("CollaborationRobotPage", "Total Momentum"),
     QT_TRANSLATE_NOOP("CollaborationRobotPage", "This setting is temporarily invalid"), 1,
     Maximum, true},
    {"Tp", "total_power", QT_TRANSLATE_NOOP("CollaborationRobotPage", "Total Power"),
     QT_TRANSLATE_NOOP("CollaborationRobotPage",
                       "Sum of maximum power of each axis(1.5 * rated moment * 0.25),need to "
                       "know the rated torque, temporaritly controlled by RC"),
     1, Maximum, false},
};
// The index of the "Tm" entry in Limits, and so in m_limits. It must follow Limits if the table is
// reordered.
enum { TotalMomentum = 3 };
// Maps each display position to an index in Limits. Positions 3 and 4 swap, so total power is
// shown above total momentum while loading and saving still follow the Limits order.
const int FormOrder[] = {0, 1, 2, 4, 3};

// Both load and save receive this prefix, so each group reads and writes under the same node keys.
const char *const Prefix = "limit.";

} // namespace

CollaborationRobotPage::CollaborationRobotPage(QWidget *centre, QObject *module)
    : SafetyRobotPage(QStringLiteral("collaboration"), tr("Collaboration"),
                      QStringLiteral("collaboration"), centre, module)
{
    setTitle(label());
    // m_btnEnable and m_limits stay empty until this lambda runs, so the connect has to follow
    // buildForm, and nothing here may touch the widgets earlier.
    buildFormOnFirstShow([this] {
        buildForm();
        // Only this line disables the total momentum box, and lockGroups skips it, so it stays
        // disabled whatever the switch shows.
        m_limits.at(TotalMomentum)->box()->setEnabled(false);
        connect(m_btnEnable, &senk::EnableButton::enabled, this,
                &CollaborationRobotPage::onSwitch);
    });
}

CollaborationRobotPage::~CollaborationRobotPage() = default;

void CollaborationRobotPage::buildForm()
{
    QWidget *form = newForm(QLatin1String(Form));

    auto *enableBox =
        new QGroupBox(QCoreApplication::translate("CollaborationRobotPage", "Enable"), form);
    enableBox->setObjectName(QStringLiteral("groupBox"));
    m_btnEnable =
        switchRow(enableBox, QCoreApplication::translate("CollaborationRobotPage", "Open"));

    m_override = new QGroupBox(
        QCoreApplication::translate("CollaborationRobotPage", "Override(mm/s)"), form);
    m_override->setObjectName(QStringLiteral("groupBox_2"));
    // Override values are limited to 0 through 10000.
    m_overrideField = numberField(QStringLiteral("dspnOverride"), 0, 10000, m_override);
    auto *overrideRow = new QHBoxLayout(m_override);
    overrideRow->addWidget(m_overrideField, 1);
    overrideRow->addStretch(1);

    auto *title = namedLabel(QStringLiteral("lblMonitorTitle"),
                             QCoreApplication::translate("CollaborationRobotPage",
                                                         "The safty monitor in the collaboration"),
                             form);
    title->setTextFormat(Qt::RichText);
    // A heading over the limits, in the page's colours (the theme sets its font).
    title->setWordWrap(true);

    auto *left = new QVBoxLayout;
    left->addWidget(enableBox);
    left->addWidget(m_override);
    left->addWidget(title);
    // Groups are created in table order, so m_limits[i] belongs to Limits[i]. TotalMomentum and
    // FormOrder depend on this.
    for (const LimitGroup::Definition &def : Limits)
        m_limits.emplace_back(new LimitGroup(
            def, Form, QCoreApplication::translate("CollaborationRobotPage", "Open"),
            QCoreApplication::translate("CollaborationRobotPage", "Params"), form));
    for (int index : FormOrder)
        left->addWidget(m_limits.at(index)->box());
    left->addStretch(1);

    twoColumns(form, left,
               QStringLiteral("<p><b>%1</b></p><p>%2</p><p></p><p><b>%3</b></p><p>%4</p><p></p>"
                              "<p><b>%5</b></p><p>%6</p>")
                   .arg(QCoreApplication::translate("CollaborationRobotPage", "Collaboration"),
                        QCoreApplication::translate(
                            "CollaborationRobotPage",
                            "Collaboration is a working mode when people and robots share "
                            "the same working area."),
                        QCoreApplication::translate("CollaborationRobotPage", "Override"),
                        QCoreApplication::translate("CollaborationRobotPage",
                                                    "It used to the safety area."),
                        QCoreApplication::translate("CollaborationRobotPage", "Safety Monitor"),
                        QCoreApplication::translate(
                            "CollaborationRobotPage",
                            "The joint max torque, the tcp max speed, the total power, the "
                            "total momentum, the dual encoder deviation threshold and the "
                            "torque sensor dual deviation threshold are set in the "
                            "collaboration. ")));
}

void CollaborationRobotPage::lockGroups(bool on)
{
    m_override->setEnabled(!on);
    for (const auto &limit : m_limits) {
        // Identifies the total momentum group by pointer, so lockGroups never enables it.
        if (limit.get() != m_limits.at(TotalMomentum).get())
            limit->box()->setEnabled(!on);
    }
}

void CollaborationRobotPage::onSwitch(bool on)
{
    // True when the node reports the area enabled with action 0, the value this page treats as the
    // area acting by collaboration.
    const bool areaActsByCollaboration =
        doral::m(QStringLiteral("plova.robot.area.enable"))->getBool()
        && doral::m(QStringLiteral("plova.robot.area.action"))->getInt() == 0;
    // While the question is open, the switch is shown as on again and autosave is stopped. After
    // Cancel the method returns before lockGroups, so the groups keep the lock of collaboration
    // on.
    if (!on && areaActsByCollaboration) {
        showSwitch(m_btnEnable, true);
        stopAutoSave();
        const auto answer = mestra::ManagerHelper::showMsg(
            QStringLiteral("warning"),
            tr("The security zone is open and the collaboration mode is triggered, whether to "
               "continue execution?"),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        // Anything but a real Ok (Cancel, a closed box) keeps collaboration on.
        if (answer != QMessageBox::Ok)
            return;
        // After Ok, the switch is shown as off and saved at once.
        showSwitch(m_btnEnable, false);
        saveNow();
    }
    lockGroups(on);
}

// Restores the switch first, so the lock on the other groups matches the stored enable. This
// method always returns true.
bool CollaborationRobotPage::loadForm()
{
    const doral::ModuleObject *node = mobj();
    const bool on = node->rmobj(QStringLiteral("enable"))->getBool();
    showSwitch(m_btnEnable, on);
    lockGroups(on);
    m_overrideField->setValue(node->rmobj(QStringLiteral("override"))->getDouble());
    for (const auto &limit : m_limits)
        limit->load(node, QLatin1String(Prefix));
    return true;
}

// Writes the switch state, the override and then each limit in Limits order, and always returns
// true.
bool CollaborationRobotPage::saveForm()
{
    doral::ModuleObject *node = mobj();
    node->set(this, QStringLiteral("enable"), m_btnEnable->getIsEnabled());
    node->set(this, QStringLiteral("override"), m_overrideField->value());
    for (const auto &limit : m_limits)
        limit->save(node, QLatin1String(Prefix), this);
    return true;
}

} // namespace plova
