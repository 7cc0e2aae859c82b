/*
 * Edits the JWD external control settings: the enable switch, the communication address and port,
 * and the packet loss threshold. init binds the page to its node. loadFromMobj and saveToMobj copy
 * the four values between the node and the widgets. While the enable switch is on, the
 * communication group is disabled. When the controller accepts the parameters, several other
 * parameter groups are requested again.
 */
#include "jwdrobotpage.h"

#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <senk/enablebutton.h>
#include <senk/spin.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace plova {

namespace {

// Watched in init: when its command node turns true, refreshOthers runs.
const QString kSetParams = QStringLiteral("network.jwd.set_params");

// Asked again after the interface was switched: the controller changes them with it.
const char *const FollowUps[] = {"network.socket.get_params", "safety.collaboration.get_params",
                                 "safety.area.get_params", "safety.monitor.get_params"};

// A spin box without arrow buttons, ranging from 0 to maximum: 65535 for the port and 100 for the
// loss threshold percentage.
senk::Spin *spin(const QString &name, int maximum, QWidget *parent)
{
    auto *box = new senk::Spin(parent);
    box->setObjectName(name);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setRange(0, maximum);
    return box;
}

} // namespace

JwdRobotPage::JwdRobotPage(QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(QStringLiteral("jwd"), tr("JWD Settings"), centre, module)
{
    buildForm();
    setTitle(label());
    enableAutoSave(true, nullptr);
}

void JwdRobotPage::buildForm()
{
    QString note = QStringLiteral("<p><b>%1</b></p>").arg(tr("JWD Instruction"));
    const char *const paragraphs[] = {
        QT_TR_NOOP("JWD is an external control interface. After the enable switch is turned "
                   "on, the robot will be able to be controlled by an external controller."),
        QT_TR_NOOP("Before open enable switch, the communication must set with the user's PC IP "
                   "address and port 1337, the packet loss threshold is a percentage, which "
                   "represents the percentage of data loss during the movement"),
        QT_TR_NOOP("After the communication setting is completed, turn on the enable switch, "
                   "switch to automatic mode, power on, and then you can control the robot "
                   "through JWD;"),
        QT_TR_NOOP("When the enable switch is on, it is forbidden to control the robot via HMI "
                   "any more, such as JOG, drag, etc.; if it is necessary to adjust the robot "
                   "status, turn off the JWD enable to operate;"),
        QT_TR_NOOP("When controlling the robot through JWD, hold the emergency stop switch, and "
                   "press the emergency stop switch if necessary. Pay attention to safety!"),
    };
    // Each paragraph is translated and then HTML-escaped, since the note is rich text and a
    // translation could contain markup characters.
    for (const char *paragraph : paragraphs)
        note += QStringLiteral("<p>%1</p>").arg(tr(paragraph).toHtmlEscaped());
    const SettingColumns columns = settingColumns(contentWgt(), note);
    columns.note->setObjectName(QStringLiteral("label_4"));

    QGroupBox *enable = settingGroup(QStringLiteral("groupBox_2"), tr("Enable"), contentWgt());
    m_btnEnable = new senk::EnableButton(enable);
    m_btnEnable->setObjectName(QStringLiteral("btnEnable"));
    auto *open = new QLabel(tr("Open"), enable);
    open->setObjectName(QStringLiteral("label_6"));
    leadingRow({m_btnEnable, open}, enable);
    columns.left->addWidget(enable);

    m_settings = settingGroup(QStringLiteral("groupBox"), tr("Communication Settings"),
                              contentWgt());
    m_edtIp = new QLineEdit(m_settings);
    m_edtIp->setObjectName(QStringLiteral("edtIp"));
    m_spnPort = spin(QStringLiteral("spnPort"), 65535, m_settings);
    m_spnRate = spin(QStringLiteral("spnRate"), 100, m_settings);
    auto *grid = new QGridLayout(m_settings);
    const struct {
        const char *name;
        const char *text;
        QWidget *editor;
    } rows[] = {
        {"label", QT_TR_NOOP("IP"), m_edtIp},
        {"label_2", QT_TR_NOOP("Port"), m_spnPort},
        {"label_3", QT_TR_NOOP("Package loss threshold"), m_spnRate},
    };
    for (const auto &row : rows) {
        auto *label = new QLabel(tr(row.text), m_settings);
        label->setObjectName(QLatin1String(row.name));
        // grid->rowCount() grows with each add, so the label and then its editor each take the
        // next row in column 0. The fields stack as label, editor, label, editor.
        grid->addWidget(label, grid->rowCount(), 0);
        grid->addWidget(row.editor, grid->rowCount(), 0);
    }
    columns.left->addWidget(m_settings);
    columns.left->addStretch(1);
}

void JwdRobotPage::init()
{
    autoBind(this, QStringLiteral("plova.robot.jwd"));
    autoUpdate(true, false, true, false);
    // The communication settings stay locked while JWD is enabled and unlock when it is switched
    // off.
    connect(m_btnEnable, &senk::EnableButton::enabled, this,
            [this](bool on) { m_settings->setEnabled(!on); });
    connect(mestra::ControllerManager::instance()->cmdMobj(kSetParams),
            &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { refreshOthers(value.toBool()); });
}

void JwdRobotPage::updateAvailability()
{
    const int level = doral::m("mestra.r.level")->getInt();
    // Level 0 may always use the page, levels 2 and above only while the robot is idle, and level
    // 1 never.
    wgt()->setEnabled(level == 0
                      || (level >= 2
                          && doral::m("mestra.r.state")->getString() == QLatin1String("idle")));
}

void JwdRobotPage::loadFromRC()
{
    mestra::ControllerManager::instance()->request(QStringLiteral("network.jwd.get_params"));
}

bool JwdRobotPage::loadFromMobj()
{
    LoadGuard guard(this);
    doral::ModuleObject *node = mobj();
    const bool enable = node->cmobj(QStringLiteral("enable"))->getBool(false);
    m_settings->setEnabled(!enable);
    // The button is updated only when its state differs from the stored flag.
    if (m_btnEnable->getIsEnabled() != enable)
        m_btnEnable->setIsEnabled(enable, false);
    m_edtIp->setText(node->cmobj(QStringLiteral("ip"))->getString());
    // The port is stored as a string and converted here, so text that is not a number gives 0;
    // saveToMobj writes it back as a string.
    m_spnPort->setValue(node->cmobj(QStringLiteral("port"))->getString().toInt());
    m_spnRate->setValue(node->cmobj(QStringLiteral("loss_rate"))->getInt(0));
    return true;
}

bool JwdRobotPage::saveToMobj()
{
    doral::ModuleObject *node = mobj();
    node->set(this, QStringLiteral("enable"), m_btnEnable->getIsEnabled(), true);
    node->set(this, QStringLiteral("ip"), m_edtIp->text(), true);
    node->set(this, QStringLiteral("port"), QString::number(m_spnPort->value()), true);
    node->set(this, QStringLiteral("loss_rate"), m_spnRate->value(), true);
    return true;
}

void JwdRobotPage::refreshOthers(bool accepted)
{
    // A rejected set leaves the other parameter groups as they are.
    if (!accepted)
        return;
    // The groups are requested one after another, in the order of FollowUps.
    for (const char *name : FollowUps)
        mestra::ControllerManager::instance()->request(QLatin1String(name));
}

} // namespace plova
