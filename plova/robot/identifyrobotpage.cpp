/*
 * Drives the controller's dynamic identification from a settings page that keeps no values of its
 * own. The Test and Run buttons send a start request: type 0 for the test, type 1 with the chosen
 * preheat hours for the run. While a test or run is active, the same button sends a stop instead.
 * m_testing and m_running record which one the page shows, and showTest, showRun and stopIdentify
 * switch the controls between the two states. Controller replies feed the same state: the reported
 * mode restores the view, durations start a one-second countdown, and a result ends the run and
 * may offer a controller reboot.
 */
#include "identifyrobotpage.h"

#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace plova {

namespace {

// Asked on each controller connection; the ident_mode in its response drives applyMode.
const QString kGetMode = QStringLiteral("motion.dynamic_identify.get_mode");
const QString kStart = QStringLiteral("motion.dynamic_identify.start");
const QString kValue = QStringLiteral("motion.dynamic_identify.value");
const QString kTimes = QStringLiteral("motion.dynamic_identify.set_times");
const QString kStop = QStringLiteral("motion.move.stop");
const QString kReboot = QStringLiteral("system.controller.reboot");
// The countdown counters hold seconds, so the timer must fire once a second.
constexpr int TickMs = 1000;

// The ident_mode values the controller reports; Preheating and Running are shown the same way
// except for the status text.
enum Mode { Idle = 0, Testing = 1, Preheating = 2, Running = 3 };

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

QLabel *caption(const QString &name, const QString &text, QWidget *parent, bool red)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    if (red)
        label->setStyleSheet(QStringLiteral("color:red;"));
    return label;
}

// Halves upward, as the controller's durations are meant.
int roundedSeconds(const QVariant &value)
{
    // Adds one half and floors, so 2.5 gives 3, 2.4 gives 2 and -0.5 gives 0.
    return int(std::floor(value.toDouble() + 0.5));
}

} // namespace

IdentifyRobotPage::IdentifyRobotPage(QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(QStringLiteral("identify"), tr("Dynamic Idenfication"), centre,
                              module)
    , m_countdownTimer(new QTimer(this))
{
    buildForm();
    setTitle(label());
    // The status labels start hidden and appear only once a test or run is active.
    m_lblTesting->hide();
    m_lblTestDuration->hide();
    m_lblStart->hide();
    m_lblStartDuration->hide();
    connect(m_countdownTimer, &QTimer::timeout, this, &IdentifyRobotPage::tick);
}

void IdentifyRobotPage::buildForm()
{
    const QString note =
        QStringLiteral("<p><i><span style=\"color:#ef2929;\">%1</span></i></p>"
                       "<p><span style=\"color:#ff0000;\">%2</span></p><p><b>%3</b></p>"
                       "<p><i>%4</i></p><p>%5</p><p><i>%6</i></p><p>%7</p>"
                       "<p><i>%8</i></p><p>%9</p><p><i>%10</i></p><p>%11</p>")
            .arg(tr("Attention"),
                 tr("The functions are only open to the experienced robot users!"),
                 tr("Operation steps"), tr("Step1:"), tr("Turn tu automatic mode and motor on."),
                 tr("Step2:"), tr("Test to make sure the robot run in the safe distance."),
                 tr("Step3:"), tr("Select preheating time."))
            .arg(tr("Step4:"), tr("Run identification program."));
    const SettingColumns columns = settingColumns(contentWgt(), note);
    columns.left->addWidget(buildTest());
    columns.left->addWidget(buildPreheat());
    columns.left->addWidget(buildRun());
    columns.left->addStretch(1);
}

QWidget *IdentifyRobotPage::buildTest()
{
    m_grbStep2 = settingGroup(QStringLiteral("grbStep2"), tr("Test"), contentWgt());
    auto *lead = caption(QStringLiteral("label_4"),
                         tr("Please clear the obstacles around the robot and make sure the "
                            "robot has made robot calibarion correctly"),
                         m_grbStep2, false);
    lead->setWordWrap(true);
    m_btnTest = new QPushButton(tr("Start Testing"), m_grbStep2);
    m_btnTest->setObjectName(QStringLiteral("btnTest"));
    m_lblTesting = caption(QStringLiteral("lblTesting"),
                           tr("Dynamic identification is now running for test..."), m_grbStep2,
                           true);
    m_lblTestDuration = caption(QStringLiteral("lblTestDuration"), QStringLiteral("00:00"),
                                m_grbStep2, false);
    auto *row = new QHBoxLayout;
    row->addWidget(m_btnTest);
    row->addWidget(m_lblTesting);
    row->addStretch(1);
    row->addWidget(m_lblTestDuration);
    auto *layout = new QVBoxLayout(m_grbStep2);
    layout->addWidget(lead);
    layout->addLayout(row);
    return m_grbStep2;
}

QWidget *IdentifyRobotPage::buildPreheat()
{
    m_grbStep3 = settingGroup(QStringLiteral("grbStep3"), tr("Preheat time"), contentWgt());
    auto *lead = caption(QStringLiteral("label_3"), tr("Please select the preheating time(hour)"),
                         m_grbStep3, false);
    lead->setWordWrap(true);
    m_cmbHour = new QComboBox(m_grbStep3);
    m_cmbHour->setObjectName(QStringLiteral("cmbHour"));
    for (int hour = 0; hour <= 4; ++hour)
        m_cmbHour->addItem(QString::number(hour));
    auto *layout = new QVBoxLayout(m_grbStep3);
    layout->addWidget(lead);
    layout->addWidget(m_cmbHour);
    return m_grbStep3;
}

QWidget *IdentifyRobotPage::buildRun()
{
    m_grbRun = settingGroup(QStringLiteral("grbRun"), tr("Run Dynamic Identification"),
                            contentWgt());
    m_btnStart = new QPushButton(tr("Start Running"), m_grbRun);
    m_btnStart->setObjectName(QStringLiteral("btnStart"));
    m_lblStart = caption(QStringLiteral("lblStart"), tr("Dynamic identification is now running..."),
                         m_grbRun, true);
    m_lblStartDuration = caption(QStringLiteral("lblStartDuration"), QStringLiteral("00:00"),
                                 m_grbRun, false);
    auto *row = new QHBoxLayout(m_grbRun);
    row->addWidget(m_btnStart);
    row->addWidget(m_lblStart);
    row->addStretch(1);
    row->addWidget(m_lblStartDuration);
    return m_grbRun;
}

void IdentifyRobotPage::init()
{
    autoUpdate(true, false, true, false);
    using Node = doral::ModuleObject;
    mestra::ControllerManager *rc = controller();
    // On each connection the page asks for the current mode, so a test or run already under way is
    // shown again.
    connect(rc, &mestra::ControllerManager::rcConnected, this,
            [rc] { rc->request(kGetMode); });
    connect(rc->responseMobj(kGetMode), &Node::changed, this, &IdentifyRobotPage::applyMode);
    connect(m_btnTest, &QPushButton::clicked, this, &IdentifyRobotPage::onTest);
    connect(m_btnStart, &QPushButton::clicked, this, &IdentifyRobotPage::onRun);
    // A start command that reports false puts the controls back to idle.
    connect(rc->cmdMobj(kStart), &Node::changed, this, [this](const QVariant &value) {
        if (!value.toBool())
            stopIdentify();
    });
    connect(rc->notifyMobj(kValue)->cmobj(QStringLiteral("dynamic_ident_result")),
            &Node::changed, this, [this](const QVariant &value) { onResult(value); });
    connect(rc->notifyMobj(kTimes)->cmobj(QStringLiteral("dynamic_ident_time")), &Node::changed,
            this, [this](const QVariant &value) { onIdentifyTime(value); });
    connect(rc->responseMobj(kStart)->cmobj(QStringLiteral("mode_duration")), &Node::changed,
            this, [this](const QVariant &value) { onDuration(value); });
    // Availability is checked again whenever the JWD node is activated, since an enabled JWD locks
    // this page.
    connect(doral::m("plova.robot.jwd"), &Node::activated, this,
            &IdentifyRobotPage::updateAvailability);
}

// Rebuilds the view from the controller's mode rather than from the page's flags, for example
// after a reconnect. A missing mode counts as Idle. The run countdown shows "--:--" until a
// duration arrives.
void IdentifyRobotPage::applyMode()
{
    const int mode = controller()->responseMobj(kGetMode)->cmobj(QStringLiteral("ident_mode"))
                         ->getInt(Idle);
    switch (mode) {
    case Idle:
        // stopIdentify resets only the side the flags mark; the two calls after it reset both
        // sides whatever the flags say.
        stopIdentify();
        showTest(false);
        showRun(false);
        break;
    case Testing:
        // A test and a run exclude each other in the view: a test disables the run group, and a
        // run disables the test and preheat groups.
        m_grbRun->setEnabled(false);
        m_btnTest->setText(tr("Stop Testing"));
        m_lblTesting->show();
        m_lblTestDuration->show();
        m_testing = true;
        break;
    case Preheating:
    case Running:
        m_grbStep2->setEnabled(false);
        m_grbStep3->setEnabled(false);
        m_lblStart->show();
        m_lblStartDuration->show();
        m_lblStartDuration->setText(tr("Count down: %1:%2").arg(QStringLiteral("--"),
                                                                 QStringLiteral("--")));
        m_lblStart->setText(mode == Preheating ? tr("Dynamic identification is now preheating...")
                                               : tr("Dynamic identification is now running..."));
        m_btnStart->setText(tr("Stop running"));
        m_running = true;
        break;
    default:
        break;
    }
}

// The test controls back to idle (on false) or showing a test.
void IdentifyRobotPage::showTest(bool on)
{
    m_lblTesting->setVisible(on);
    m_lblTestDuration->setVisible(on);
    m_grbRun->setEnabled(!on);
    m_btnTest->setText(on ? tr("Stop Testing") : tr("Start Testing"));
    m_testing = on;
}

void IdentifyRobotPage::showRun(bool on)
{
    m_lblStart->setVisible(on);
    m_lblStartDuration->setVisible(on);
    m_btnStart->setText(on ? tr("Stop running") : tr("Start Running"));
    m_grbStep2->setEnabled(!on);
    m_grbStep3->setEnabled(!on);
    m_running = on;
}

void IdentifyRobotPage::onTest()
{
    // The same button stops an active test: it sends the motion stop and resets the view without
    // waiting for the controller.
    if (m_testing) {
        stopMotion();
        return;
    }
    if (!requirementsMet())
        return;
    m_grbRun->setEnabled(false);
    // A test is type 0 with no preheat.
    start(0, 0);
    m_btnTest->setText(tr("Stop Testing"));
    m_testing = true;
}

void IdentifyRobotPage::onRun()
{
    if (m_running) {
        stopMotion();
        return;
    }
    if (!requirementsMet())
        return;
    m_grbStep2->setEnabled(false);
    m_grbStep3->setEnabled(false);
    // The preheat is the selected hour text, from 0 to 4.
    start(1, m_cmbHour->currentText().toInt());
    m_btnStart->setText(tr("Stop running"));
    m_running = true;
}

bool IdentifyRobotPage::requirementsMet()
{
    // Starting needs automatic mode and motors on; otherwise an error is logged and nothing is
    // sent.
    if (doral::m("mestra.r.mode")->getString() == QLatin1String("auto")
        && doral::m("mestra.r.power")->getString() == QLatin1String("on"))
        return true;
    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                    tr("Please meet the requirements!"));
    return false;
}

void IdentifyRobotPage::start(int type, int preheat)
{
    // The request's parameters are set on its node before the request goes out.
    doral::ModuleObject *request = controller()->requestMobj(kStart);
    request->set(this, QStringLiteral("type"), type);
    request->set(this, QStringLiteral("preheat"), preheat);
    controller()->request(kStart);
}

void IdentifyRobotPage::stopMotion()
{
    controller()->request(kStop);
    stopIdentify();
}

void IdentifyRobotPage::onDuration(const QVariant &value)
{
    // The test group stays enabled during a test and is disabled during a run, so its state tells
    // which countdown the duration belongs to. The other counter is set to 0 so that it shows
    // 00:00.
    if (m_grbStep2->isEnabled()) {
        m_lblTesting->show();
        m_lblTestDuration->show();
        m_testSeconds = roundedSeconds(value);
        m_runSeconds = 0;
    } else {
        m_lblStart->show();
        m_lblStartDuration->show();
        // A preheat selection other than 0 means the run begins with preheating.
        m_lblStart->setText(m_cmbHour->currentIndex() != 0
                                ? tr("Dynamic identification is now preheating...")
                                : tr("Dynamic identification is now running..."));
        m_runSeconds = roundedSeconds(value);
        m_testSeconds = 0;
    }
    m_countdownTimer->start(TickMs);
}

// Restarts the run countdown with the new time and sets the status text to running, replacing any
// preheating text.
void IdentifyRobotPage::onIdentifyTime(const QVariant &value)
{
    m_runSeconds = roundedSeconds(value);
    m_lblStart->show();
    m_lblStart->setText(tr("Dynamic identification is now running..."));
    m_testSeconds = 0;
    m_countdownTimer->start(TickMs);
}

void IdentifyRobotPage::onResult(const QVariant &value)
{
    // Results that arrive while the page shows nothing active are ignored.
    if (!m_testing && !m_running)
        return;
    if (!value.toBool()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("%1 failed, please try again!")
                                            .arg(m_running ? tr("Identify") : tr("Test")));
        stopIdentify();
        return;
    }
    // This must be read before stopIdentify, which clears m_running. Only a successful run asks to
    // reboot the controller; a successful test does not.
    const bool identified = m_running;
    stopIdentify();
    if (!identified)
        return;
    if (mestra::ManagerHelper::askOk(QStringLiteral("info"),
                                     tr("Identify success,need to restart to take effect,are "
                                        "you sure to reboot the controller now?")))
        controller()->request(kReboot);
}

QString IdentifyRobotPage::countdownText(int seconds)
{
    // For example, 125 seconds gives "Count down: 02:05", and 6000 gives "100:00" because minutes
    // are not capped.
    const int minutes = seconds / 60;
    return tr("Count down: %1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds - 60 * minutes, 2, 10, QLatin1Char('0'));
}

void IdentifyRobotPage::tick()
{
    // Each tick shows the current value and then counts down, holding at zero.
    m_lblTestDuration->setText(countdownText(m_testSeconds));
    if (m_testSeconds > 0)
        --m_testSeconds;
    m_lblStartDuration->setText(countdownText(m_runSeconds));
    if (m_runSeconds > 0)
        --m_runSeconds;
    if (m_testSeconds < 0 && m_runSeconds < 0)
        m_countdownTimer->stop();
}

void IdentifyRobotPage::updateAvailability()
{
    const int level = doral::m("mestra.r.level")->getInt();
    // The page is disabled at levels 1 and 2 and whenever JWD is enabled; level 0 and levels above
    // 2 can use it.
    wgt()->setEnabled(level != 1 && level != 2
                      && !doral::m("plova.robot.jwd.enable")->getBool(false));
    const QString state = doral::m("mestra.r.state")->getString();
    // "dynamic_identing" keeps the buttons enabled during an identification so that they can stop
    // it.
    const bool startable =
        state == QLatin1String("idle") || state == QLatin1String("dynamic_identing");
    m_btnTest->setEnabled(startable);
    m_btnStart->setEnabled(startable);
}

void IdentifyRobotPage::stopIdentify()
{
    // Only the active side is reset; when both flags are false nothing changes.
    if (m_testing)
        showTest(false);
    else if (m_running)
        showRun(false);
}

} // namespace plova
