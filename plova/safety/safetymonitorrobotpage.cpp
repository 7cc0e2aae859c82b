/*
 * Builds the safety monitor form from a table of seven limit definitions, one LimitGroup each, and
 * loads and saves them through the page's node with an empty prefix. The form is built the first
 * time the page is shown. m_limits keeps the table's order, so an enum value picks the matching
 * group. Load and save walk NodeOrder instead, which differs from the form order. Locked groups
 * are disabled as a whole; an editable group's field frame is enabled only while its switch is
 * off.
 */
#include "safetymonitorrobotpage.h"

#include "limitgroup.h"

#include <core/doral.h>
#include <senk/enablebutton.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QVBoxLayout>

namespace plova {

// The form's texts translate in the context of its description, "SafetyMonitorRobotPage".

namespace {

// Used both as the form widget's object name and as the translation context handed to each
// LimitGroup.
const char *const Form = "SafetyMonitorRobotPage";

// One maximum per field of a definition: seven entries for a joint group, one for a whole-arm
// limit.
const double SpeedMaxima[7] = {180, 150, 180, 180, 225, 225, 225};
const double TorqueMaxima[7] = {281.7, 338.1, 281.7, 281.7, 124.5, 124.5, 124.5};
const double DeviationMaxima[7] = {10000, 10000, 10000, 10000, 10000, 10000, 10000};
const double TcpMaximum[1] = {1000};
const double PowerMaximum[1] = {4476};
const double MomentumMaximum[1] = {10000};

// In the order of the form, top to bottom.
const LimitGroup::Definition Limits[] = {
    {"Jms", "jnt_max_speed", QT_TRANSLATE_NOOP("SafetyMonitorRobotPage", "Joint Max Speed(°/s)"),
     nullptr, 7, SpeedMaxima, false},
    {"Jmt", "jnt_max_torque", QT_TRANSLATE_NOOP("SafetyMonitorRobotPage", "Joint Max Torque(Nm)"),
     nullptr, 7, TorqueMaxima, false},
    {"Tms", "tcp_max_speed", QT_TRANSLATE_NOOP("SafetyMonitorRobotPage", "Tcp Max Speed(mm/s)"),
     nullptr, 1, TcpMaximum, false},
    {"Tp", "total_power", QT_TRANSLATE_NOOP("SafetyMonitorRobotPage", "Total Power"), nullptr, 1,
     PowerMaximum, false},
    {"Tm", "total_momentum", QT_TRANSLATE_NOOP("SafetyMonitorRobotPage", "Total Momentum"),
     nullptr, 1, MomentumMaximum, true},
    {"Dedt", "dual_encoder_deviation_threshold",
     QT_TRANSLATE_NOOP("SafetyMonitorRobotPage", "Dual Encoder Deviation Threshold"), nullptr, 7,
     DeviationMaxima, true},
    {"Tsddt", "torque_sensor_dual_deviation_threshold",
     QT_TRANSLATE_NOOP("SafetyMonitorRobotPage", "Torque Sensor Dual Deviation Threshold"),
     nullptr, 7, DeviationMaxima, true},
};
// These values must follow the order of Limits, because they index m_limits, which is built in
// that order. For example, Tm is 4, the fifth entry, "total_momentum".
enum { Jms, Jmt, Tms, Tp, Tm, Dedt, Tsddt };
// The order in which the node is shown and written.
const int NodeOrder[] = {Dedt, Jms, Jmt, Tms, Tsddt, Tm, Tp};

} // namespace

SafetyMonitorRobotPage::SafetyMonitorRobotPage(QWidget *centre, QObject *module)
    : SafetyRobotPage(QStringLiteral("monitor"), tr("Safety Monitor"), QStringLiteral("monitor"),
                      centre, module)
{
    setTitle(label());
    // Some thirty number fields: built when the page is first opened.
    buildFormOnFirstShow([this] { buildForm(); });
}

SafetyMonitorRobotPage::~SafetyMonitorRobotPage() = default;

void SafetyMonitorRobotPage::buildForm()
{
    QWidget *form = newForm(QLatin1String(Form));
    auto *column = new QVBoxLayout(form);
    // The vector owns each LimitGroup; the widgets belong to form through their parents.
    for (const LimitGroup::Definition &def : Limits) {
        m_limits.emplace_back(new LimitGroup(
            def, Form, QCoreApplication::translate("SafetyMonitorRobotPage", "Open"),
            QCoreApplication::translate("SafetyMonitorRobotPage", "Params"), form));
        column->addWidget(m_limits.back()->box());
        // Disabling a locked group's box leaves neither its switch nor its fields editable.
        if (def.locked)
            m_limits.back()->box()->setEnabled(false);
    }
    column->addStretch(1);
    // A threshold is edited while its monitoring is off.
    for (const auto &limit : m_limits) {
        // An enabled box marks an editable group, so only editable groups get the switch-to-frame
        // link.
        if (limit->box()->isEnabled()) {
            QFrame *frame = limit->frame();
            connect(limit->button(), &senk::EnableButton::enabled, frame,
                    [frame](bool on) { frame->setEnabled(!on); });
        }
    }
}

bool SafetyMonitorRobotPage::loadForm()
{
    // NodeOrder lists each of the seven indexes once, so every group is loaded.
    for (int index : NodeOrder) {
        const LimitGroup &limit = *m_limits.at(index);
        limit.load(mobj(), QString());
        // load sets the switch without a signal, so the connected lambda does not run; the frame
        // state is set here instead.
        if (!Limits[index].locked)
            limit.frame()->setEnabled(!limit.button()->getIsEnabled());
    }
    return true;
}

bool SafetyMonitorRobotPage::saveForm()
{
    // The page is passed as the changer of every write.
    for (int index : NodeOrder)
        m_limits.at(index)->save(mobj(), QString(), this);
    return true;
}

} // namespace plova
