/*
 * Builds and drives the controller settings page: the constructor lays out seven groups in two
 * columns, and init() wires their buttons and the controller's command, response and notify nodes
 * to handlers. Identity, alias and clock come through the page's node in loadFromMobj, while
 * network settings and log levels are requested in loadFromRC and shown when their responses
 * change. Alias, time and network changes go out by first filling the controller's request node
 * for a command and then calling request with the same command name; the handlers turn the
 * controller's acceptance into a log line. Setting the clock is a two-step exchange: the command's
 * acceptance locks the time buttons and shows a notice until the separate time result arrives.
 */
#include "controllerrobotpage.h"

#include "language/keyconstants.h"
#include "robot.h"
#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/textutils.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace plova {

namespace {

// Each name is used both to send a command and to look up the node its answer arrives on, so
// sender and handler share one spelling.
const QString kGetParams = QStringLiteral("system.controller.get_params");
const QString kSetParams = QStringLiteral("system.controller.set_params");
const QString kSetAlias = QStringLiteral("system.controller.set_alias");
const QString kGetNic = QStringLiteral("system.controller.get_nic");
const QString kSetNic = QStringLiteral("system.controller.set_nic");
const QString kReboot = QStringLiteral("system.controller.reboot");
const QString kAlarmSet = QStringLiteral("system.alarm.set");
// The clock's format both as read from the node and as sent, e.g. 2020-01-01 00:00:00.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// Item data of the static mode, compared in onModeChanged and configureNic, so the translated item
// text never decides anything.
const QString kStatic = QStringLiteral("static");

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

// The log levels the controller can keep: the shown text is translated, the item data is
// the words sent.
const char *const LogLevels[] = {
    QT_TRANSLATE_NOOP("plova::ControllerRobotPage", "info,warning,error"),
    QT_TRANSLATE_NOOP("plova::ControllerRobotPage", "warning,error"),
    QT_TRANSLATE_NOOP("plova::ControllerRobotPage", "error"),
};

} // namespace

ControllerRobotPage::ControllerRobotPage(QWidget *centre, Robot *module)
    : mestra::BaseSettingPage(QStringLiteral("controller"), tr("Controller Setting"), centre,
                              module)
{
    buildForm();
    setTitle(label());
    // Connected after buildForm, so filling the combo did not fire it; the address fields' enabled
    // state that matches the initial static item is therefore set by hand just below.
    connect(m_cmbMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onModeChanged(m_cmbMode->currentData().toString()); });
    m_wgtIpMask->setEnabled(true);
    m_btnCurrentTime->setEnabled(true);
    m_btnTime->setEnabled(true);
    // The notice shows only between the controller accepting a new time and its time result.
    m_labInfo->hide();
}

ControllerRobotPage::~ControllerRobotPage() = default;

void ControllerRobotPage::buildForm()
{
    // Identity, cycle, alias and encoder on the left; clock, network and log levels on the right;
    // both columns get equal stretch and push their leftover space to the bottom.
    auto *layout = new QHBoxLayout(contentWgt());
    auto *left = new QVBoxLayout;
    for (QWidget *group : {buildSystemInfo(), buildControlCycle(), buildAlias(), buildEncoder()})
        left->addWidget(group);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    for (QWidget *group : {buildSystemTime(), buildIpProperties(), buildLogLevels()})
        right->addWidget(group);
    right->addStretch(1);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    stackWhenNarrow(layout);
}

QWidget *ControllerRobotPage::buildSystemInfo()
{
    QGroupBox *box =
        settingGroup(QStringLiteral("grbSystemInfo"), tr("System Info"), contentWgt());
    // One row per identity value: object name, untranslated label and the member that receives the
    // created value label.
    const struct {
        const char *name;
        const char *label;
        QLabel *ControllerRobotPage::*member;
    } rows[] = {
        {"lblVersion", QT_TR_NOOP("Version"), &ControllerRobotPage::m_lblVersion},
        {"lblType", QT_TR_NOOP("Robot Type"), &ControllerRobotPage::m_lblType},
        {"lblMac", QT_TR_NOOP("MAC Address"), &ControllerRobotPage::m_lblMac},
    };
    // A grid, not a form layout: QFormLayout keeps the row heights of one width only while
    // it answers for two (its size hint's and the last one asked). Once a box above asks it
    // at its size hint's width (the columns one below the other, at a large font zoom), it
    // lays a wrapped answer out at that width's height and cuts its last lines.
    auto *grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    int line = 0;
    for (const auto &row : rows) {
        auto *value = new QLabel(tr("Unknown"), box);
        value->setObjectName(QLatin1String(row.name));
        // The controller's text, shown as it is: taken for markup, it could load a picture
        // from a path it names.
        value->setTextFormat(Qt::PlainText);
        // A long answer takes more lines rather than widening the page sideways.
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Stored through the member pointer so loadFromMobj can fill the label later.
        this->*row.member = value;
        // The name beside the answer's first line.
        grid->addWidget(new QLabel(tr(row.label), box), line, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, line++, 1);
    }
    m_btnReboot = operationButton(QStringLiteral("btnReboot"), tr("Reboot"), box);
    grid->addLayout(leadingRow({m_btnReboot}), line, 1);
    return box;
}

QWidget *ControllerRobotPage::buildControlCycle()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbControlCycle"), tr("Control cycle"),
                              contentWgt());
    m_cmbControlCycle = new QComboBox(box);
    m_cmbControlCycle->setObjectName(QStringLiteral("cmbControlCycle"));
    // The only cycle offered; the item data 0.001 is the same period in seconds.
    m_cmbControlCycle->addItem(QStringLiteral("1ms"), 0.001);
    auto *row = new QHBoxLayout(box);
    row->addWidget(m_cmbControlCycle, 1);
    return box;
}

QWidget *ControllerRobotPage::buildAlias()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbAlias"), tr("Alias"), contentWgt());
    m_edtAlias = new QLineEdit(box);
    m_edtAlias->setObjectName(QStringLiteral("edtAlias"));
    m_edtAlias->setMaxLength(127);
    m_btnAliasOk = operationButton(QStringLiteral("btnAliasOk"), tr("Ok"), box);
    auto *row = new QHBoxLayout(box);
    row->addWidget(m_edtAlias, 1);
    row->addWidget(m_btnAliasOk);
    return box;
}

QWidget *ControllerRobotPage::buildSystemTime()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbSystemTime"), tr("System Time"), contentWgt());
    const struct {
        const char *name;
        const char *label;
        int minimum;
        int maximum;
        int initial;
        QSpinBox *ControllerRobotPage::*member;
    } fields[] = {
        {"spnYear", QT_TR_NOOP("Year"), 1900, 2800, 2020, &ControllerRobotPage::m_spnYear},
        {"spnMonth", QT_TR_NOOP("Month"), 1, 12, 1, &ControllerRobotPage::m_spnMonth},
        {"spnDay", QT_TR_NOOP("Day"), 1, 31, 1, &ControllerRobotPage::m_spnDay},
        {"spnHour", QT_TR_NOOP("Hour"), 0, 23, 0, &ControllerRobotPage::m_spnHour},
        {"spnMinute", QT_TR_NOOP("Minute"), 0, 59, 0, &ControllerRobotPage::m_spnMinute},
        {"spnSecond", QT_TR_NOOP("Second"), 0, 59, 0, &ControllerRobotPage::m_spnSecond},
    };
    auto *grid = new QGridLayout(box);
    int index = 0;
    for (const auto &field : fields) {
        auto *spin = new senk::Spin(box);
        spin->setObjectName(QLatin1String(field.name));
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setRange(field.minimum, field.maximum);
        spin->setValue(field.initial);
        this->*field.member = spin;
        // Date on the first row, time of day on the second.
        const int row = index / 3;
        const int column = (index % 3) * 2;
        grid->addWidget(new QLabel(tr(field.label), box), row, column);
        grid->addWidget(spin, row, column + 1);
        // Only the spin columns stretch, so the labels keep their natural width.
        grid->setColumnStretch(column + 1, 1);
        ++index;
    }
    m_btnCurrentTime = operationButton(QStringLiteral("btnCurrentTime"),
                                       tr("Change to local time"), box);
    m_btnTime = operationButton(QStringLiteral("btnTime"), tr("Ok"), box);
    m_labInfo = new QLabel(tr("Setting system time..."), box);
    m_labInfo->setObjectName(QStringLiteral("labInfo"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_labInfo, 1);
    buttons->addWidget(m_btnCurrentTime);
    buttons->addWidget(m_btnTime);
    // Row 2 spans all six columns and holds the notice, then the two buttons.
    grid->addLayout(buttons, 2, 0, 1, 6);
    return box;
}

QWidget *ControllerRobotPage::buildEncoder()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbEncoder"), tr("Multi-loop encoder"),
                              contentWgt());
    m_btnClearAlarm = operationButton(QStringLiteral("btnClearAlarm"), tr("Clear Alarm"), box);
    auto *row = new QHBoxLayout(box);
    row->addWidget(m_btnClearAlarm);
    row->addStretch(1);
    return box;
}

QWidget *ControllerRobotPage::buildIpProperties()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbIpProperties"), tr("IP Properties"),
                              contentWgt());
    m_cmbMode = new QComboBox(box);
    m_cmbMode->setObjectName(QStringLiteral("cmbMode"));
    // The item data are the words the controller speaks, compared and sent; the texts are
    // only shown.
    m_cmbMode->addItem(tr("static"), kStatic);
    m_cmbMode->addItem(tr("dhcp"), QStringLiteral("dhcp"));
    m_cmbMode->setCurrentIndex(0);
    m_btnConfigure = operationButton(QStringLiteral("btnConfigure"), tr("Configure"), box);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(tr("Mode"), box));
    modeRow->addWidget(m_cmbMode, 1);
    modeRow->addWidget(m_btnConfigure);

    m_wgtIpMask = new QWidget(box);
    m_wgtIpMask->setObjectName(QStringLiteral("wgtIpMask"));
    const struct {
        const char *name;
        const char *label;
        int maxLength;
        QLineEdit *ControllerRobotPage::*member;
    } fields[] = {
        {"edtDefaultIp", QT_TR_NOOP("Ip"), 0, &ControllerRobotPage::m_edtDefaultIp},
        {"edtMask", QT_TR_NOOP("Mask"), 15, &ControllerRobotPage::m_edtMask},
        {"edtGateWay", QT_TR_NOOP("Gateway"), 15, &ControllerRobotPage::m_edtGateWay},
        {"edtPreferDNS", QT_TR_NOOP("DNS Server"), 15, &ControllerRobotPage::m_edtPreferDNS},
    };
    const QRegularExpression address(PATTERN_IPV4);
    auto *form = new QFormLayout(m_wgtIpMask);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const auto &field : fields) {
        auto *edit = new QLineEdit(m_wgtIpMask);
        edit->setObjectName(QLatin1String(field.name));
        edit->setAlignment(Qt::AlignCenter);
        if (field.maxLength > 0)
            edit->setMaxLength(field.maxLength);
        // The validator, owned by its edit, stops typing that cannot become an address, but a
        // partly typed address can stay in the field; this is why validateNic checks the texts
        // again before sending.
        edit->setValidator(new QRegularExpressionValidator(address, edit));
        this->*field.member = edit;
        form->addRow(tr(field.label), edit);
    }
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(modeRow);
    layout->addWidget(m_wgtIpMask);
    layout->addStretch(1);
    return box;
}

QWidget *ControllerRobotPage::buildLogLevels()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbLogLevels"), tr("Log Save Levels"),
                              contentWgt());
    m_cmbLogLevels = new QComboBox(box);
    m_cmbLogLevels->setObjectName(QStringLiteral("cmbLogLevels"));
    // The noop entries carry this class's translation context, so tr finds their translations
    // here, while the item data keeps the untranslated comma list, e.g. "warning,error", which
    // setLogLevels sends and onLogLevelsAnswer compares.
    for (const char *levels : LogLevels)
        m_cmbLogLevels->addItem(tr(levels), QLatin1String(levels));
    m_btnLogLevelsOk = operationButton(QStringLiteral("btnLogLevelsOk"), tr("Ok"), box);
    auto *row = new QHBoxLayout(box);
    row->addWidget(new QLabel(tr("Levels"), box));
    row->addWidget(m_cmbLogLevels, 1);
    row->addWidget(m_btnLogLevelsOk);
    return box;
}

void ControllerRobotPage::init()
{
    autoBind(this, QStringLiteral("plova.robot.controller"));
    autoUpdate(true, true, false, true);
    // The buttons are wired here rather than in the constructor, so they do nothing until init()
    // has run; an empty lead asks only the plain reboot question.
    connect(m_btnReboot, &QPushButton::clicked, this, [this] { askReboot(QString()); });
    connect(m_btnClearAlarm, &QPushButton::clicked, this,
            [] { controller()->request(QStringLiteral("robot.servo.clear_alarm")); });
    connect(m_btnCurrentTime, &QPushButton::clicked, this, &ControllerRobotPage::setCurrentTime);
    connect(m_btnConfigure, &QPushButton::clicked, this, &ControllerRobotPage::configureNic);
    connect(m_btnAliasOk, &QPushButton::clicked, this, &ControllerRobotPage::setAlias);
    connect(m_btnTime, &QPushButton::clicked, this, &ControllerRobotPage::setTime);
    connect(m_btnLogLevelsOk, &QPushButton::clicked, this, &ControllerRobotPage::setLogLevels);
    // Acceptance of set_params arrives on its command node; the outcome of the clock change
    // arrives later, as time_result on the controller's result notification.
    connect(controller()->cmdMobj(kSetParams), &doral::ModuleObject::changed, this,
            &ControllerRobotPage::onTimeAccepted);
    connect(controller()
                ->notifyMobj(QStringLiteral("system.controller.result"))
                ->cmobj(QStringLiteral("time_result")),
            &doral::ModuleObject::changed, this, &ControllerRobotPage::onTimeResult);
    // Answers to both the read and the set of log levels arrive on this one response node;
    // onLogLevelsAnswer tells them apart.
    connect(controller()->responseMobj(kAlarmSet), &doral::ModuleObject::changed, this,
            &ControllerRobotPage::onLogLevelsAnswer);
    connect(controller()->responseMobj(kGetNic), &doral::ModuleObject::changed, this,
            &ControllerRobotPage::onNicAnswer);
    connect(controller()->cmdMobj(kSetNic), &doral::ModuleObject::changed, this,
            &ControllerRobotPage::onNicConfigured);
    connect(controller()->cmdMobj(kSetAlias), &doral::ModuleObject::changed, this,
            &ControllerRobotPage::onAliasSet);
}

void ControllerRobotPage::loadFromRC()
{
    controller()->request(kGetParams);
    // A read of the alarm levels; its answer carries "level" and reaches onLogLevelsAnswer, as the
    // NIC query's answer reaches onNicAnswer.
    controller()->request(QStringLiteral("system"), QStringLiteral("alarm.set"),
                          QJsonObject{{QStringLiteral("command"), QStringLiteral("read")}});
    controller()->request(kGetNic);
}

bool ControllerRobotPage::loadFromMobj()
{
    doral::ModuleObject *node = mobj();
    // Before the controller has told them, the template's stand-ins ("Unknown",
    // "xx-xx-xx-xx-xx") show as the one translated word.
    const auto shown = [node](const QString &key) {
        const QString value = node->cmobj(key)->getString();
        // Compiled once; the pattern also matches an empty value, so an empty answer shows as
        // Unknown too.
        static const QRegularExpression standIn(QStringLiteral("^(Unknown|[x-]*)$"));
        return standIn.match(value).hasMatch() ? tr("Unknown") : value;
    };
    m_lblVersion->setText(shown(QStringLiteral("version")));
    m_lblType->setText(shown(QStringLiteral("robot_type")));
    m_lblMac->setText(shown(QStringLiteral("mac_addr")));
    // The alias is shown exactly as stored, without the Unknown substitution.
    m_edtAlias->setText(node->cmobj(QStringLiteral("alias"))->getString());
    showDateTime(QDateTime::fromString(node->cmobj(QStringLiteral("time"))->getString(),
                                       kTimeFormat));
    return true;
}

bool ControllerRobotPage::saveToMobj()
{
    // Each spin has its own range, so 31 February passes the spins but makes an invalid QDate, and
    // the save is refused with an error log before anything is written.
    const QDateTime time = spinDateTime();
    if (!time.isValid()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        mestra::errorStr(mestra::ErrorInvalidValue,
                                                         tr("System Time")));
        return false;
    }
    // Stored in the same format loadFromMobj parses, so a saved time reads back unchanged.
    mobj()->set(this, QStringLiteral("time"), time.toString(kTimeFormat));
    return true;
}

QDateTime ControllerRobotPage::spinDateTime() const
{
    // Combines the six spins; any impossible part makes the whole QDateTime invalid, which setTime
    // and saveToMobj check.
    return QDateTime(QDate(m_spnYear->value(), m_spnMonth->value(), m_spnDay->value()),
                     QTime(m_spnHour->value(), m_spnMinute->value(), m_spnSecond->value()));
}

// A time that does not parse shows every field at its minimum.
void ControllerRobotPage::showDateTime(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    const bool valid = time.isValid();
    m_spnYear->setValue(valid ? date.year() : m_spnYear->minimum());
    m_spnMonth->setValue(valid ? date.month() : m_spnMonth->minimum());
    m_spnDay->setValue(valid ? date.day() : m_spnDay->minimum());
    m_spnHour->setValue(valid ? clock.hour() : m_spnHour->minimum());
    m_spnMinute->setValue(valid ? clock.minute() : m_spnMinute->minimum());
    m_spnSecond->setValue(valid ? clock.second() : m_spnSecond->minimum());
}

// Only a real Ok reboots the controller: closing the question or any other answer keeps it
// running.
void ControllerRobotPage::askReboot(const QString &lead)
{
    // The lead and the question are joined with nothing between them; e.g. after a network change
    // the question starts with the configuration success text.
    const QString question =
        lead + tr("Make sure the configuration information is saved, Are you sure to reboot "
                  "the controller now?");
    if (mestra::ManagerHelper::askOk(QStringLiteral("info"), question))
        controller()->request(kReboot);
}

// Written without notification: the node's "_set" request would otherwise carry the node's
// clock, as old as the last load, to the controller.
void ControllerRobotPage::setAlias()
{
    const QString alias = m_edtAlias->text();
    mobj()->set(this, QStringLiteral("alias"), alias, false);
    // The command's own request node carries the alias and is filled before request() sends it;
    // the answer comes to onAliasSet.
    controller()->requestMobj(kSetAlias)->set(this, QStringLiteral("alias"), alias);
    controller()->request(kSetAlias);
}

void ControllerRobotPage::onAliasSet(const QVariant &accepted)
{
    // A value that is not true as a bool, including an empty one, counts as a failure.
    if (accepted.toBool())
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                        tr("Set alias %1!").arg(tr("succeed")));
    else
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Set alias %1!").arg(tr("failed")));
}

void ControllerRobotPage::setTime()
{
    const QDateTime time = spinDateTime();
    // The same check as in saveToMobj; an impossible time sends nothing.
    if (!time.isValid()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        mestra::errorStr(mestra::ErrorInvalidValue,
                                                         tr("System Time")));
        return;
    }
    // The time travels on the set_params request node, filled before request() sends it;
    // acceptance then comes to onTimeAccepted.
    controller()->requestMobj(kSetParams)->set(this, QStringLiteral("time"),
                                               time.toString(kTimeFormat));
    controller()->request(kSetParams);
}

void ControllerRobotPage::setCurrentTime()
{
    // The spins are set first because setTime reads them, so the user sees the exact time that was
    // sent.
    showDateTime(QDateTime::currentDateTime());
    setTime();
}

void ControllerRobotPage::onTimeAccepted(const QVariant &accepted)
{
    // A refused command leaves the buttons usable; only an accepted one waits for the time result.
    if (!accepted.toBool())
        return;
    m_btnCurrentTime->setEnabled(false);
    m_btnTime->setEnabled(false);
    m_labInfo->show();
}

void ControllerRobotPage::onTimeResult(const QVariant &result)
{
    if (result.toBool())
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                        tr("Setting system time %1!").arg(tr("succeed")));
    else
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Setting system time %1!").arg(tr("failed")));
    // Unlocked after either outcome, so a failed set can be tried again.
    m_btnCurrentTime->setEnabled(true);
    m_btnTime->setEnabled(true);
    m_labInfo->hide();
}

void ControllerRobotPage::onModeChanged(const QString &mode)
{
    // Only the static mode edits addresses; choosing dhcp greys the four fields, whose text stays
    // until the next network answer.
    m_wgtIpMask->setEnabled(mode == kStatic);
}

bool ControllerRobotPage::validateNic(QString *message) const
{
    const struct {
        const QLineEdit *edit;
        const char *name;
    } fields[] = {
        {m_edtDefaultIp, QT_TR_NOOP("ip")},
        {m_edtMask, QT_TR_NOOP("mask")},
        {m_edtGateWay, QT_TR_NOOP("gateway")},
        {m_edtPreferDNS, QT_TR_NOOP("DNS")},
    };
    // Compiled once and shared by all calls.
    static const QRegularExpression address(PATTERN_IPV4);
    QString failed;
    for (const auto &field : fields) {
        const QString text = field.edit->text();
        // An empty field passes, so a partly filled static setting is not refused here.
        if (!text.isEmpty() && !address.match(text).hasMatch())
            failed += QLatin1Char(' ') + tr(field.name);
    }
    // e.g. a bad mask and a bad DNS give " mask DNS pattern is invalid!", with the words
    // translated.
    if (!failed.isEmpty())
        failed += QLatin1Char(' ') + tr("pattern is invalid!");
    if (message)
        *message = failed;
    return failed.isEmpty();
}

void ControllerRobotPage::configureNic()
{
    QString message;
    if (!validateNic(&message)) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), message);
        return;
    }
    const QString mode = m_cmbMode->currentData().toString();
    // Decided by the item data, not the shown text, so a translation cannot change what is sent.
    const bool fixed = mode == kStatic;
    doral::ModuleObject *request = controller()->requestMobj(kSetNic);
    request->set(this, QStringLiteral("mode"), mode);
    // With dhcp all four addresses go out empty, whatever the greyed fields still hold.
    request->set(this, QStringLiteral("ip"), fixed ? m_edtDefaultIp->text() : QString());
    request->set(this, QStringLiteral("mask"), fixed ? m_edtMask->text() : QString());
    request->set(this, QStringLiteral("gateway"), fixed ? m_edtGateWay->text() : QString());
    request->set(this, QStringLiteral("dns"), fixed ? m_edtPreferDNS->text() : QString());
    // Sent only after all five fields are set; acceptance comes to onNicConfigured.
    controller()->request(kSetNic);
}

// The new network settings take effect with a restart of the controller; a refusal is told,
// so that the operator does not take the old settings for the new ones.
void ControllerRobotPage::onNicConfigured(const QVariant &accepted)
{
    if (accepted.toBool())
        askReboot(tr("Config success, need to restart RC."));
    else
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Network configuration failed!"));
}

void ControllerRobotPage::onNicAnswer()
{
    doral::ModuleObject *answer = controller()->responseMobj(kGetNic);
    const QString mode = answer->cmobj(QStringLiteral("mode"))->getString();
    // An empty mode selects item 1, dhcp; otherwise it selects the item whose data equals the mode
    // exactly, e.g. "static" gives 0. A mode matching no item gives -1 and leaves no item current.
    // Any index change fires the constructor's connection, which enables or greys the address
    // fields.
    m_cmbMode->setCurrentIndex(mode.isEmpty()
                                   ? 1
                                   : m_cmbMode->findData(mode, Qt::UserRole,
                                                         Qt::MatchExactly
                                                             | Qt::MatchCaseSensitive));
    m_edtDefaultIp->setText(answer->cmobj(QStringLiteral("ip"))->getString());
    m_edtMask->setText(answer->cmobj(QStringLiteral("mask"))->getString());
    m_edtGateWay->setText(answer->cmobj(QStringLiteral("gateway"))->getString());
    m_edtPreferDNS->setText(answer->cmobj(QStringLiteral("dns"))->getString());
}

void ControllerRobotPage::setLogLevels()
{
    // e.g. the item "warning,error" becomes ["warning","error"] in the request's level array.
    const QStringList words = m_cmbLogLevels->currentData().toString().split(QLatin1Char(','));
    controller()->request(QStringLiteral("system"), QStringLiteral("alarm.set"),
                          QJsonObject{{QStringLiteral("command"), QStringLiteral("set")},
                                      {QStringLiteral("level"),
                                       QJsonArray::fromStringList(words)}});
}

// The answer to a "set" carries "result", the answer to a "read" carries "level"; the
// response node keeps fields of earlier answers, so the last answer's own fields decide.
void ControllerRobotPage::onLogLevelsAnswer()
{
    const QJsonObject answer = controller()->lastResponseData(kAlarmSet);
    if (answer.contains(QLatin1String("result"))) {
        // A JSON true and the string "true" both turn into "true" here; anything else, false
        // included, is reported as a failure.
        if (answer.value(QLatin1String("result")).toVariant().toString()
            == QLatin1String("true"))
            mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                            tr("Log save levels was set successfully!"));
        else
            mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                            tr("Log save levels was set failed!"));
        // A set answer never changes the combo, so the user's choice stays selected.
        return;
    }
    if (!answer.contains(QLatin1String("level")))
        return;
    QStringList words;
    for (const QJsonValue &word : answer.value(QLatin1String("level")).toArray())
        words << word.toVariant().toString();
    // The array is joined back with commas and must equal an item's data exactly, order included:
    // ["error"] selects item 2, while ["error","warning"] matches nothing and is logged as
    // invalid.
    const int index = m_cmbLogLevels->findData(words.join(QLatin1Char(',')), Qt::UserRole,
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        tr("Log save level return invalid string."));
        return;
    }
    m_cmbLogLevels->setCurrentIndex(index);
}

} // namespace plova
