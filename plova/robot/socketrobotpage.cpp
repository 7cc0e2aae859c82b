/*
 * Builds the Socket setting page and keeps it in step with the "plova.robot.socket" node and the
 * controller. The form holds a name, a client or server type, an address, a port, a line suffix
 * and a reconnect choice, beside a rich-text note that lists the control and monitor command
 * words. The connect button carries the wish to connect: it only saves, and saveToMobj turns the
 * button's text into "enable". Each load also asks the controller for the state of the socket by
 * its name. That state, and the connect notification, set the button text and lock the settings
 * while connected.
 */
#include "socketrobotpage.h"

#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <senk/enablebutton.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace plova {

namespace {

// Controller request names: parameters are requested on load, the state is requested per socket
// name, and connect's notification carries the connection state.
const QString kGetParams = QStringLiteral("network.socket.get_params");
const QString kGetState = QStringLiteral("network.socket.get_state");
const QString kConnect = QStringLiteral("network.socket.connect");

// The suffix choices as the controller takes them, and the characters they stand for.
const struct {
    // text is what the combo shows and what a pick saves, a backslash and a letter; character is
    // the control character a stored suffix may be instead.
    const char *text;
    QChar character;
} Suffixes[] = {{"\\n", QLatin1Char('\n')}, {"\\r", QLatin1Char('\r')}};

// label is translated for the note and word is the command word shown beside it; these tables feed
// only the note.
const struct {
    const char *label;
    const char *word;
} ControlCommands[] = {
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Motor on"), "motor_on"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Motor off"), "motor_off"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "PPToMain"), "pp_to_main"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Start program"), "start"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Stop program"), "stop"},
}, MonitorCommands[] = {
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Motor state"), "motor_on_state"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Program state"), "robot_running_state"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Operating mode"), "operating_mode"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Cartesian pos"), "cart_pos"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Joint pos"), "jnt_pos"},
    {QT_TRANSLATE_NOOP("plova::SocketRobotPage", "Joint vel"), "jnt_vel"},
};

// The item of a stored suffix: its two-character text or the character it stands for.
int suffixIndex(const QString &suffix)
{
    // Either form matches: a stored "\\r" text or a carriage-return character both give index 1.
    for (int i = 0; i < int(std::size(Suffixes)); ++i) {
        if (suffix == QLatin1String(Suffixes[i].text) || suffix == QString(Suffixes[i].character))
            return i;
    }
    // Anything else, an empty string included, gives -1, and loadFromMobj then leaves the combo's
    // choice as it was.
    return -1;
}

} // namespace

SocketRobotPage::SocketRobotPage(QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(QStringLiteral("socket"), tr("Socket"), centre, module)
{
    buildForm();
    setTitle(label());
}

void SocketRobotPage::buildForm()
{
    QString note = QStringLiteral("<p><b>%1</b></p><p>%2</p><p><b>%3</b></p>")
                       .arg(tr("Socket"),
                            tr("The upper system (PLC, MES, etc) can send control command to "
                               "the robot or obtain various states of the robot through this "
                               "interface."),
                            tr("Control Command "));
    // Works for either command table; each command becomes a paragraph such as Motor
    // on:"motor_on"+"\r".
    const auto lines = [](const auto &commands) {
        QString text;
        for (const auto &command : commands) {
            text += QStringLiteral("<p>%1:\"%2\"+\"\\r\"</p>")
                        .arg(tr(command.label), QLatin1String(command.word));
        }
        return text;
    };
    note += lines(ControlCommands);
    note += QStringLiteral("<p><b>%1</b></p>").arg(tr("Monitor Command"));
    note += lines(MonitorCommands);
    // The form goes in the left column and the note in the right one; below, the note is renamed
    // to the page's own object name.
    const SettingColumns columns = settingColumns(contentWgt(), note);
    columns.note->setObjectName(QStringLiteral("label_9"));

    // The switch is not used: the connect button carries the wish to connect.
    QGroupBox *enable = settingGroup(QStringLiteral("groupBox"), tr("Enable"), contentWgt());
    auto *unused = new senk::EnableButton(enable);
    unused->setObjectName(QStringLiteral("btnEnable"));
    leadingRow({new QLabel(tr("Open"), enable), unused}, enable);
    // Hiding the group hides the switch and its label with it.
    enable->hide();
    columns.left->addWidget(enable);
    columns.left->addWidget(buildSettings());
    // The starting text matters: saveToMobj compares it with tr("Connect"), so a save before any
    // load or state writes "enable" as true.
    m_btnConnect = new QPushButton(tr("Connect"), contentWgt());
    m_btnConnect->setObjectName(QStringLiteral("btnConnect"));
    columns.left->addLayout(leadingRow({m_btnConnect}));
    columns.left->addStretch(1);
}

QWidget *SocketRobotPage::buildSettings()
{
    m_settings = settingGroup(QStringLiteral("groupBox_2"), tr("Socket Configuration"),
                              contentWgt());
    m_edtName = new QLineEdit(m_settings);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_cmbType = new QComboBox(m_settings);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->addItems({tr("Client"), tr("Server")});
    m_edtIP = new QLineEdit(m_settings);
    m_edtIP->setObjectName(QStringLiteral("edtIP"));
    m_spnPort = new senk::Spin(m_settings);
    m_spnPort->setObjectName(QStringLiteral("spnPort"));
    m_spnPort->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spnPort->setRange(0, 65535);
    m_cmbSuffix = new QComboBox(m_settings);
    m_cmbSuffix->setObjectName(QStringLiteral("cmbSuffix"));
    // Items follow the Suffixes order, so the combo index is the value suffixIndex returns.
    for (const auto &suffix : Suffixes)
        m_cmbSuffix->addItem(QLatin1String(suffix.text));
    m_cmbReconnect = new QComboBox(m_settings);
    m_cmbReconnect->setObjectName(QStringLiteral("cmbReconnect"));
    // Index 0 is No and 1 is Yes, which load and save map to the reconnect flag.
    m_cmbReconnect->addItems({tr("No"), tr("Yes")});
    auto *autoConnect = new QComboBox(m_settings);
    autoConnect->setObjectName(QStringLiteral("cmbAutoConnect"));
    autoConnect->addItems({tr("No"), tr("Yes")});
    auto *autoConnectLabel = new QLabel(tr("Auto Connect"), m_settings);
    autoConnectLabel->setObjectName(QStringLiteral("label_8"));

    const struct {
        const char *name;
        const char *label;
        QWidget *editor;
    } rows[] = {
        {"label_2", QT_TR_NOOP("Name"), m_edtName},
        {"label_5", QT_TR_NOOP("Type"), m_cmbType},
        {"label_3", QT_TR_NOOP("IP"), m_edtIP},
        {"label_4", QT_TR_NOOP("Port"), m_spnPort},
        {"label_6", QT_TR_NOOP("Suffix"), m_cmbSuffix},
        {"label_7", QT_TR_NOOP("Reconnect"), m_cmbReconnect},
    };
    auto *grid = new QGridLayout(m_settings);
    int row = 0;
    // The six rows take grid rows 0 to 5, in table order; the hidden auto-connect row goes after
    // them.
    for (const auto &field : rows) {
        auto *label = new QLabel(tr(field.label), m_settings);
        label->setObjectName(QLatin1String(field.name));
        grid->addWidget(label, row, 0);
        grid->addWidget(field.editor, row, 1);
        ++row;
    }
    grid->addWidget(autoConnectLabel, row, 0);
    grid->addWidget(autoConnect, row, 1);
    autoConnectLabel->hide();
    autoConnect->hide();
    grid->setColumnStretch(1, 1);
    // Only a change made while the page is not loading counts as a pick, so filling the combo in
    // loadFromMobj does not set it.
    connect(m_cmbSuffix, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!isLoading())
            m_suffixPicked = true;
    });
    return m_settings;
}

void SocketRobotPage::init()
{
    autoBind(this, QStringLiteral("plova.robot.socket"));
    autoUpdate(true, true, true, false);
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    // Pressing the button only saves; the button's text at the moment of the save decides whether
    // that asks to connect or to disconnect.
    connect(m_btnConnect, &QPushButton::clicked, this, &BaseSettingPage::saveNow);
    connect(rc->notifyMobj(kConnect)->cmobj(QStringLiteral("connect_state")),
            &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { showState(value.toBool()); });
    // The get_state response carries "socket_state", which moves the page the same way as the
    // connect notification.
    connect(rc->responseMobj(kGetState)->cmobj(QStringLiteral("socket_state")),
            &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { showState(value.toBool()); });
}

void SocketRobotPage::loadFromRC()
{
    mestra::ControllerManager::instance()->request(kGetParams);
}

bool SocketRobotPage::loadFromMobj()
{
    LoadGuard guard(this);
    doral::ModuleObject *node = mobj();
    // A stored "enable" of true shows "Disconnect", so the next press saves "enable" as false.
    m_btnConnect->setText(node->cmobj(QStringLiteral("enable"))->getBool(false) ? tr("Disconnect")
                                                                             : tr("Connect"));
    m_edtIP->setText(node->cmobj(QStringLiteral("ip"))->getString());
    // The port is stored as a string; one that does not parse reads as 0.
    m_spnPort->setValue(node->cmobj(QStringLiteral("port"))->getString().toInt());
    const int suffix = suffixIndex(node->cmobj(QStringLiteral("suffix"))->getString());
    if (suffix >= 0)
        m_cmbSuffix->setCurrentIndex(suffix);
    // Cleared after every load, so an untouched suffix is not written back from the combo's text.
    m_suffixPicked = false;
    m_cmbType->setCurrentIndex(node->cmobj(QStringLiteral("type"))->getInt());
    m_edtName->setText(node->cmobj(QStringLiteral("name"))->getString());
    m_cmbReconnect->setCurrentIndex(
        node->cmobj(QStringLiteral("reconnect_flag"))->getBool(false) ? 1 : 0);
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    // The name is put into the state request's node before the request goes out, so the controller
    // reports the state of this socket.
    rc->requestMobj(kGetState)->set(this, QStringLiteral("name"), m_edtName->text());
    rc->request(kGetState);
    return true;
}

bool SocketRobotPage::saveToMobj()
{
    doral::ModuleObject *node = mobj();
    // Pressing "Connect" saves true and pressing "Disconnect" saves false; the same translated
    // string is used in both places, so the comparison holds in any language.
    node->set(this, QStringLiteral("enable"), m_btnConnect->text() == tr("Connect"), true);
    node->set(this, QStringLiteral("name"), m_edtName->text(), true);
    node->set(this, QStringLiteral("type"), m_cmbType->currentIndex(), true);
    node->set(this, QStringLiteral("ip"), m_edtIP->text(), true);
    // Written back as a string, in the same form it was read in.
    node->set(this, QStringLiteral("port"), QString::number(m_spnPort->value()), true);
    // The stored suffix goes back as it is, a line feed too, unless the user picked one.
    if (m_suffixPicked)
        node->set(this, QStringLiteral("suffix"), m_cmbSuffix->currentText(), true);
    node->set(this, QStringLiteral("reconnect_flag"), m_cmbReconnect->currentIndex() != 0, true);
    return true;
}

// Locks the settings group while connected; the connect button stays usable so the link can be
// dropped.
void SocketRobotPage::showState(bool connected)
{
    m_btnConnect->setText(connected ? tr("Disconnect") : tr("Connect"));
    m_settings->setEnabled(!connected);
}

} // namespace plova
