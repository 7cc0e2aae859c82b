/*
 * Builds the soft limit form and moves the switch and the two per-joint lists through the node
 * keys "enable", "lower" and "upper". The form has a switch box, a grid with a lower and an upper
 * field per joint, and a note column. It is built the first time the page is shown, and only then
 * is the switch wired to lockLimits, so the grid is disabled while the switch is on. Load shows
 * the stored switch without a signal and locks the grid itself. Save refuses any joint whose lower
 * value exceeds its upper value and then writes nothing.
 */
#include "softlimitrobotpage.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace plova {

// The form's texts translate in the context of its description, "SoftLimitRobotPage".

namespace {

// The range of each joint's fields: lower minimum, lower maximum, upper minimum, upper
// maximum (joint 4's lower field reaches 999999; a save refuses that against any upper).
const double Ranges[7][4] = {
    {-100000, 100000, -100000, 100000}, {-100000, 100000, -100000, 100000},
    {-999999, 100000, -999999, 100000}, {-999999, 999999, -999999, 100000},
    {-999999, 100000, -999999, 100000}, {-999999, 100000, -999999, 100000},
    {-999999, 100000, -999999, 100000},
};

// Every limit field uses a single step of 1 on top of the shared number field settings.
senk::DoubleSpin *limitField(const QString &name, double minimum, double maximum, QWidget *parent)
{
    senk::DoubleSpin *field = SafetyRobotPage::numberField(name, minimum, maximum, parent);
    field->setSingleStep(1);
    return field;
}

} // namespace

SoftLimitRobotPage::SoftLimitRobotPage(QWidget *centre, QObject *module)
    : SafetyRobotPage(QStringLiteral("soft_limit"), tr("Soft Limit"), QStringLiteral("soft_limit"),
                      centre, module)
{
    setTitle(label());
    // The connection is made after buildForm, because m_btnEnable is null until the form exists.
    buildFormOnFirstShow([this] {
        buildForm();
        connect(m_btnEnable, &senk::EnableButton::enabled, this,
                &SoftLimitRobotPage::lockLimits);
    });
}

SoftLimitRobotPage::~SoftLimitRobotPage() = default;

void SoftLimitRobotPage::buildForm()
{
    QWidget *form = newForm(QStringLiteral("SoftLimitRobotPage"));
    auto *enableBox =
        new QGroupBox(QCoreApplication::translate("SoftLimitRobotPage", "Enable"), form);
    enableBox->setObjectName(QStringLiteral("groupBox_2"));
    // switchRow installs the switch row as enableBox's layout.
    m_btnEnable = switchRow(enableBox, QCoreApplication::translate("SoftLimitRobotPage", "Open"));

    auto *left = new QVBoxLayout;
    left->addWidget(enableBox);
    // left has no parent yet. Its widgets are reparented to form when twoColumns installs the
    // layouts.
    left->addWidget(buildLimits());
    left->addStretch(1);

    // The note text is assembled from four translated parts; the attention line is red and its
    // label italic.
    twoColumns(
        form, left,
        QStringLiteral("<p><b>%1</b></p><p>%2</p><p>%3</p><p><span style=\"color:#ef2929;\">"
                       "<i>%4</i>%5</span></p>")
            .arg(QCoreApplication::translate("SoftLimitRobotPage", "Joint Coefficients"),
                 QCoreApplication::translate(
                     "SoftLimitRobotPage",
                     "The software limit is a function to set the maximummovement range of "
                     "each axis from the software level.Theuser can set the software limit "
                     "according to the siteconditions."),
                 QCoreApplication::translate(
                     "SoftLimitRobotPage",
                     "Avoid interference or collision between the robot andsurrounding "
                     "equipment."),
                 QCoreApplication::translate("SoftLimitRobotPage", "Attentions:"),
                 QCoreApplication::translate(
                     "SoftLimitRobotPage",
                     "The soft limit range cannot exceed the mechanical hard limitrange "
                     "allowed by the robot body.")));
}

QWidget *SoftLimitRobotPage::buildLimits()
{
    m_limits =
        new QGroupBox(QCoreApplication::translate("SoftLimitRobotPage", "Joint Coefficients"));
    m_limits->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(m_limits);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Joints is 7, the number of rows in Ranges, so each joint has its own range row.
    for (int joint = 0; joint < Joints; ++joint) {
        const QString number = QString::number(joint + 1);
        const double *range = Ranges[joint];
        const QString axis =
            QCoreApplication::translate("SoftLimitRobotPage", "Axis %1").arg(number);
        grid->addWidget(namedLabel(QStringLiteral("lbl") + number, axis, m_limits), joint, 0);
        // Traced for joint index 3: "Axis 4" with "dspnMin4" from -999999 to 999999 and "dspnMax4"
        // from -999999 to 100000.
        m_lower << limitField(QStringLiteral("dspnMin") + number, range[0], range[1], m_limits);
        m_upper << limitField(QStringLiteral("dspnMax") + number, range[2], range[3], m_limits);
        grid->addWidget(m_lower.last(), joint, 1);
        grid->addWidget(new QLabel(QStringLiteral("-"), m_limits), joint, 2);
        grid->addWidget(m_upper.last(), joint, 3);
        auto *degrees =
            new QLabel(QCoreApplication::translate("SoftLimitRobotPage", "°"), m_limits);
        degrees->setStyleSheet(QStringLiteral("padding:0px;"));
        // Column 4 stays empty, with a minimum width of 8 as a gap. The degree sign sits in column
        // 5, and column 6 stretches to take spare width.
        grid->addWidget(degrees, joint, 5);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(4, 8);
    grid->setColumnStretch(6, 1);
    return m_limits;
}

void SoftLimitRobotPage::lockLimits(bool on)
{
    // Only the grid is locked; the switch box stays usable so the limits can be unlocked again.
    m_limits->setEnabled(!on);
}

bool SoftLimitRobotPage::loadForm()
{
    const bool on = mobj()->cmobj(QStringLiteral("enable"))->getBool();
    showSwitch(m_btnEnable, on);
    // showSwitch emits no signal, so the lock that the signal would apply is applied directly.
    lockLimits(on);
    showJoints(mobj()->cmobj(QStringLiteral("lower"))->get(), m_lower);
    showJoints(mobj()->cmobj(QStringLiteral("upper"))->get(), m_upper);
    return true;
}

bool SoftLimitRobotPage::saveForm()
{
    // Equal limits are accepted: lower 30 and upper 30 pass, while lower 40 and upper 30 stop the
    // save at that joint.
    for (int joint = 0; joint < Joints; ++joint) {
        if (m_lower.at(joint)->value() <= m_upper.at(joint)->value())
            continue;
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        tr("Max value must be greater than min value."));
        // The soft limits stay as the controller has them: a switch left on would show them
        // on while they are off. The limits keep what the user typed, to be corrected.
        if (m_btnEnable->getIsEnabled() && !mobj()->cmobj(QStringLiteral("enable"))->getBool()) {
            showSwitch(m_btnEnable, false);
            lockLimits(false);
        }
        // Returns before any write, so the node keeps all three of its values.
        return false;
    }
    // All three keys are written in one pass, the upper list before the lower list.
    mobj()->set(this, QStringLiteral("enable"), m_btnEnable->getIsEnabled());
    mobj()->set(this, QStringLiteral("upper"), jointValues(m_upper));
    mobj()->set(this, QStringLiteral("lower"), jointValues(m_lower));
    return true;
}

} // namespace plova
