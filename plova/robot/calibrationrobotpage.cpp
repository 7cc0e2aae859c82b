/*
 * Zero-offset and force-sensor calibration: buttons send a calibration command to the controller,
 * either without data or with one joint's index, and a table shows each joint's current position
 * and torque. The form is built in the constructor. init wires the buttons, and each button goes
 * through calibrate, which may first ask for confirmation. The live values are followed only while
 * the page is shown: follow connects to the joint and torque nodes on show and drops those
 * connections on hide.
 */
#include "calibrationrobotpage.h"

#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/textutils.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

namespace {

constexpr int Joints = 7;
// These command names go out on the "robot" request, with Null data from the one-key buttons or
// {"index": i} from a joint's row.
const QString kZero = QStringLiteral("calibrate.zero");
const QString kForce = QStringLiteral("calibrate.force");

QLabel *centred(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Label i gets entry i formatted as a number, or 0 when the list is shorter; a 6-entry list, for
// example, leaves J7 at 0. Entries past the last label are ignored, and a value that gives no list
// shows all zeros.
void showValues(const QVariant &var, const QVector<QLabel *> &labels)
{
    const QVariantList values = var.toList();
    for (int i = 0; i < labels.size(); ++i)
        labels.at(i)->setText(mestra::varDoubleToString(i < values.size() ? values.at(i)
                                                                          : QVariant(0)));
}

} // namespace

CalibrationRobotPage::CalibrationRobotPage(QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(QStringLiteral("zero_calibration"), tr("Zero Offset Calibration"),
                              centre, module)
{
    // The form is built here, before init connects its buttons and before follow fills its labels.
    buildForm();
    setTitle(label());
    // Live values are tracked only while the page is visible; a hidden page keeps no connection to
    // the joint and torque nodes.
    connect(this, &BaseSettingPage::shown, this, [this] { follow(true); });
    connect(this, &BaseSettingPage::hidden, this, [this] { follow(false); });
}

void CalibrationRobotPage::buildForm()
{
    const QString note = QStringLiteral("<p><b>%1</b></p><p>%2</p><p></p><p><b>%3</b></p><p>%4</p>")
                             .arg(tr("Zero Calibration"),
                                  tr("The purpose of zero calibration is to make the theoretical "
                                     "zero in the control algorithm coincide with the actual "
                                     "mechanical zero, so that the mechanical linkage system "
                                     "can control system position and speed command with "
                                     "correct response."),
                                  tr("Force Sensor Calibration"),
                                  tr("Please confirm that the robot is in the mechanical zero "
                                     "position before performing the force sensor zero "
                                     "calibration. Each axis torque sensor can be calibrated "
                                     "independently or with one key at the same time."));
    const SettingColumns columns = settingColumns(contentWgt(), note);
    columns.left->addWidget(buildOneKey(QStringLiteral("grbZero"), tr("Zero Calibration"),
                                        tr("The initial position of the robot motion"),
                                        &m_btnZero));
    columns.left->addWidget(buildOneKey(QStringLiteral("grbForce"),
                                        tr("Force Sensor Calibration"),
                                        tr("The baseline of robot force control"), &m_btnForce));
    columns.left->addWidget(buildJoints());
    columns.left->addStretch(1);
    // buildOneKey hands the buttons back through its last argument, so their names can only be set
    // after it returns.
    m_btnZero->setObjectName(QStringLiteral("btnZero"));
    m_btnForce->setObjectName(QStringLiteral("btnForce"));
}

QWidget *CalibrationRobotPage::buildOneKey(const QString &name, const QString &title,
                                           const QString &lead, QPushButton **button)
{
    QGroupBox *box = settingGroup(name, title, contentWgt());
    auto *text = new QLabel(lead, box);
    text->setWordWrap(true);
    QFont italic = text->font();
    italic.setItalic(true);
    text->setFont(italic);
    *button = new QPushButton(tr("One-Key Calibrate"), box);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(text);
    layout->addLayout(leadingRow({*button}));
    return box;
}

QWidget *CalibrationRobotPage::buildJoints()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbJoints"), tr("Single Joint Calibration"),
                                  contentWgt());
    auto *grid = new QGridLayout;
    // Each header spans two columns: the value label and its Calibrate button.
    grid->addWidget(centred(tr("Position"), box), 0, 1, 1, 2);
    grid->addWidget(centred(tr("Torque"), box), 0, 3, 1, 2);
    for (int n = 1; n <= Joints; ++n) {
        const QString number = QString::number(n);
        grid->addWidget(centred(QStringLiteral("J") + number, box), n, 0);
        // The placeholder text stays until follow shows the first values.
        auto *position = centred(QStringLiteral("TextLabel"), box);
        position->setObjectName(QStringLiteral("lblJ") + number);
        auto *torque = centred(QStringLiteral("TextLabel"), box);
        torque->setObjectName(QStringLiteral("lblT") + number);
        QPushButton *zero = operationButton(QStringLiteral("btnZero") + number, tr("Calibrate"),
                                            box);
        QPushButton *force = operationButton(QStringLiteral("btnTorque") + number,
                                             tr("Calibrate"), box);
        grid->addWidget(position, n, 1);
        addWhole(grid, zero, n, 2);
        grid->addWidget(torque, n, 3);
        addWhole(grid, force, n, 4);
        // Entry n-1 of each list belongs to joint n; init and showValues index the lists that way.
        m_positions << position;
        m_torques << torque;
        m_zeroButtons << zero;
        m_torqueButtons << force;
    }
    auto *layout = new QHBoxLayout(box);
    layout->addLayout(grid, 2);
    layout->addStretch(1);
    return box;
}

void CalibrationRobotPage::init()
{
    autoUpdate(true, true, true, false);
    connect(m_btnZero, &QPushButton::clicked, this,
            [this] { calibrate(kZero, QJsonValue::Null, true); });
    connect(m_btnForce, &QPushButton::clicked, this,
            [this] { calibrate(kForce, QJsonValue::Null, true); });
    for (int i = 0; i < Joints; ++i) {
        // The index is 0-based: row J1 sends index 0 and J7 sends 6.
        const QJsonObject joint{{QStringLiteral("index"), i}};
        // Moving one joint's zero moves the arm's reference as much as all of them: the
        // same confirmation. The controller refuses a torque zero away from mechanical zero.
        connect(m_zeroButtons.at(i), &QPushButton::clicked, this,
                [this, joint] { calibrate(kZero, joint, true); });
        connect(m_torqueButtons.at(i), &QPushButton::clicked, this,
                [this, joint] { calibrate(kForce, joint, false); });
    }
}

void CalibrationRobotPage::calibrate(const QString &command, const QJsonValue &data, bool ask)
{
    // The request is sent only after a confirmed dialog; declining returns without sending
    // anything.
    if (ask
        && !mestra::ManagerHelper::askOk(
               QStringLiteral("info"),
               tr("Please confirm if it is at mechanical zero and calibration is about to "
                  "start!")))
        return;
    mestra::ControllerManager::instance()->request(QStringLiteral("robot"), command, data);
}

void CalibrationRobotPage::follow(bool on)
{
    // Dropping the old connections first keeps a repeated show from connecting twice.
    // Disconnecting a connection that was never made does nothing.
    disconnect(m_jointLink);
    disconnect(m_torqueLink);
    if (!on)
        return;
    doral::ModuleObject *joint = doral::m("mestra.r.joint");
    doral::ModuleObject *torque = doral::m("mestra.r.torque");
    m_jointLink = connect(joint, &doral::ModuleObject::changed, this,
                          [this](const QVariant &value) { refreshJoint(value); });
    m_torqueLink = connect(torque, &doral::ModuleObject::changed, this,
                           [this](const QVariant &value) { refreshTorque(value); });
    // The current values are shown at once, instead of waiting for the next change.
    refreshJoint(joint->get());
    refreshTorque(torque->get());
}

void CalibrationRobotPage::refreshJoint(const QVariant &var)
{
    showValues(var, m_positions);
}

void CalibrationRobotPage::refreshTorque(const QVariant &var)
{
    showValues(var, m_torques);
}

} // namespace plova
