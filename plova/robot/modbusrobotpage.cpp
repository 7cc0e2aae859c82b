/*
 * Builds the Modbus setting page's form (an enable group, a configuration group of role, address
 * and six bounded numbers, and a connect button) and keeps it in step with the
 * "plova.robot.modbus" node and the controller. loadFromRC only asks the controller for the
 * parameters, loadFromMobj fills the widgets from the node and saveToMobj writes them back. The
 * connect button saves, then requests a connection while the function is on. The connection state
 * comes from two sources and locks both groups while connected. An accepted parameter set makes
 * the page ask for the IO devices and signal details.
 */
#include "modbusrobotpage.h"

#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <senk/enablebutton.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

namespace {

// Controller request names: get and connect are requested, connect's response and result's
// notification carry the connection state, and set's command value tells whether a set was
// accepted.
const QString kGetParams = QStringLiteral("fieldbus.modbus.get_params");
const QString kSetParams = QStringLiteral("fieldbus.modbus.set_params");
const QString kConnect = QStringLiteral("fieldbus.modbus.connect");
const QString kResult = QStringLiteral("fieldbus.modbus.result");

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

} // namespace

ModbusRobotPage::ModbusRobotPage(QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(QStringLiteral("Modbus"), tr("Modbus"), centre, module)
{
    buildForm();
    setTitle(label());
    enableAutoSave(true, nullptr);
}

void ModbusRobotPage::buildForm()
{
    auto *layout = new QVBoxLayout(contentWgt());
    m_enableGroup = settingGroup(QStringLiteral("groupBox"), tr("Enable"), contentWgt());
    m_btnEnable = new senk::EnableButton(m_enableGroup);
    m_btnEnable->setObjectName(QStringLiteral("btnEnable"));
    auto *open = new QLabel(tr("Open"), m_enableGroup);
    open->setObjectName(QStringLiteral("label"));
    leadingRow({m_btnEnable, open}, m_enableGroup);
    layout->addWidget(m_enableGroup);
    layout->addWidget(buildSettings());
    m_btnConnect = new QPushButton(tr("connect"), contentWgt());
    m_btnConnect->setObjectName(QStringLiteral("btnConnect"));
    layout->addLayout(leadingRow({m_btnConnect}));
    layout->addStretch(1);
}

QWidget *ModbusRobotPage::buildSettings()
{
    m_settings = settingGroup(QStringLiteral("groupBox_2"), tr("Modbus Configuration"),
                              contentWgt());
    auto *grid = new QGridLayout(m_settings);
    // Each call appends its label and editor as a new grid row, so rows follow the order of the
    // calls; the label is returned so a caller can hide it.
    const auto addRow = [this, grid](const char *name, const QString &text, QWidget *editor) {
        auto *label = new QLabel(text, m_settings);
        label->setObjectName(QLatin1String(name));
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(editor, row, 1);
        return label;
    };
    auto *state = new QLineEdit(m_settings);
    state->setObjectName(QStringLiteral("edtState"));
    // The state row is hidden, label and field alike, and nothing below reads or fills it.
    addRow("label_2", tr("State"), state)->hide();
    state->hide();
    m_cmbType = new QComboBox(m_settings);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->addItems({tr("Master"), tr("Slave")});
    addRow("label_5", tr("Type"), m_cmbType);
    m_edtIP = new QLineEdit(m_settings);
    m_edtIP->setObjectName(QStringLiteral("edtIP"));
    addRow("label_3", tr("IP"), m_edtIP);

    // One row per number of the node: its node key, the spin box and label object names, the
    // translatable label and the range the spin box clamps to.
    const struct {
        const char *key;
        const char *spin;
        const char *label;
        const char *text;
        int minimum;
        int maximum;
    } numbers[] = {
        {"port", "spnPort", "label_4", QT_TR_NOOP("Port"), 0, 65535},
        {"slave_id", "spnSlaveId", "label_6", QT_TR_NOOP("Slave ID"), 0, 255},
        {"coil_num", "spbCoil", "label_7", QT_TR_NOOP("Coil Status(1~64)"), 1, 64},
        {"input_state", "spbInput", "label_8", QT_TR_NOOP("Input State(1~64)"), 1, 64},
        {"keep_reg", "spbKeep", "label_9", QT_TR_NOOP("Keep Register(1~8)"), 1, 8},
        {"input_reg", "spbInput_2", "label_10", QT_TR_NOOP("Input Register(1~8)"), 1, 8},
    };
    for (const auto &number : numbers) {
        auto *spin = new senk::Spin(m_settings);
        spin->setObjectName(QLatin1String(number.spin));
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setRange(number.minimum, number.maximum);
        // Until loadFromMobj fills it, each field shows its maximum, for example 64 for the coil
        // count.
        spin->setValue(number.maximum);
        addRow(number.label, tr(number.text), spin);
        // m_numbers keeps the table's order, which loadFromMobj and saveToMobj both walk.
        m_numbers.append({QLatin1String(number.key), spin});
    }
    grid->setColumnStretch(1, 1);
    return m_settings;
}

void ModbusRobotPage::init()
{
    autoBind(this, QStringLiteral("plova.robot.modbus"));
    autoUpdate(true, true, true, false);
    using Node = doral::ModuleObject;
    connect(m_btnConnect, &QPushButton::clicked, this, &ModbusRobotPage::connectModbus);
    // The result notification and the connect response both carry "connect_state", and either one
    // relocks or unlocks the form.
    connect(controller()->notifyMobj(kResult)->cmobj(QStringLiteral("connect_state")),
            &Node::changed, this, [this](const QVariant &value) { showState(value.toBool()); });
    connect(controller()->responseMobj(kConnect)->cmobj(QStringLiteral("connect_state")),
            &Node::changed, this, [this](const QVariant &value) { showState(value.toBool()); });
    // Switching the function off greys the connect button at once, without waiting for a save or a
    // reload.
    connect(m_btnEnable, &senk::EnableButton::enabled, m_btnConnect, &QWidget::setEnabled);
    // The set command's value reads as acceptance, and refreshIo ignores a false one.
    connect(controller()->cmdMobj(kSetParams), &Node::changed, this,
            [this](const QVariant &value) { refreshIo(value.toBool()); });
}

void ModbusRobotPage::loadFromRC()
{
    // Only sends the request; the widgets are filled later by loadFromMobj from the node.
    controller()->request(kGetParams);
}

bool ModbusRobotPage::loadFromMobj()
{
    LoadGuard guard(this);
    doral::ModuleObject *node = mobj();
    // A missing "enable" counts as off.
    const bool enable = node->cmobj(QStringLiteral("enable"))->getBool(false);
    m_btnEnable->setIsEnabled(enable, false);
    m_edtIP->setText(node->cmobj(QStringLiteral("ip"))->getString());
    // The stored index picks the combo item directly: 0 is Master, 1 is Slave.
    m_cmbType->setCurrentIndex(node->cmobj(QStringLiteral("is_master"))->getInt(0));
    for (const auto &number : qAsConst(m_numbers))
        number.second->setValue(node->cmobj(number.first)->getInt(0));
    // On load the connect button follows the stored switch, just as it follows the switch's signal
    // while the page is open.
    m_btnConnect->setEnabled(enable);
    return true;
}

bool ModbusRobotPage::saveToMobj()
{
    doral::ModuleObject *node = mobj();
    node->set(this, QStringLiteral("enable"), m_btnEnable->getIsEnabled(), true);
    node->set(this, QStringLiteral("ip"), m_edtIP->text(), true);
    // The controller takes the role as the index of the choice, 0 for master.
    node->set(this, QStringLiteral("is_master"), m_cmbType->currentIndex(), true);
    for (const auto &number : qAsConst(m_numbers))
        node->set(this, number.first, number.second->value(), true);
    return true;
}

void ModbusRobotPage::connectModbus()
{
    // The save comes first, so the connect request follows the current settings; with the function
    // off, pressing the button only saves.
    saveNow();
    if (m_btnEnable->getIsEnabled())
        controller()->request(kConnect);
}

void ModbusRobotPage::showState(bool connected)
{
    m_btnConnect->setText(connected ? tr("Disconnect") : tr("Connect"));
    // While connected neither the switch nor the settings can change, but the connect button stays
    // usable so the link can be dropped.
    m_enableGroup->setEnabled(!connected);
    m_settings->setEnabled(!connected);
}

void ModbusRobotPage::refreshIo(bool accepted)
{
    // A rejected set asks for nothing.
    if (!accepted)
        return;
    controller()->request(QStringLiteral("io.io_device.query"));
    controller()->request(QStringLiteral("io.io_signal.get_signal_detail"));
}

} // namespace plova
