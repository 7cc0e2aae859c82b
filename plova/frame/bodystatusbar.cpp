#include "bodystatusbar.h"

#include "bodytb.h"
#include "elidingbutton.h"
#include "navigation.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>
#include <senk/centerwidget.h>
#include <senk/statusbar.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace plova {

namespace {

const char *const GetRunParams = "project.kn_task.get_run_params";
const char *const SetRunParams = "project.kn_task.set_run_params";

// How long keys and the wheel may rest before the override they set goes out: a run of
// presses or notches sends once, at its end.
const int SpeedSettleMs = 300;

// The controller's level names, translated in the "user" context wherever they show (the
// user page's chooser too).
const char *const UserLevels[] = {
    QT_TRANSLATE_NOOP("user", "Operator"),
    QT_TRANSLATE_NOOP("user", "Admin"),
    QT_TRANSLATE_NOOP("user", "God"),
};

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

void setBodyIcon(QPushButton *button, const QString &name)
{
    mestra::setThemeIcon(button, QStringLiteral("body"), name);
}

QString nodeText(const QString &path)
{
    return doral::m(path)->getString();
}

// The robot may be switched at once only while it stands still or shows a demonstration.
bool robotAtRest()
{
    const QString state = nodeText(QStringLiteral("mestra.r.state"));
    return state == QLatin1String("idle") || state == QLatin1String("demo");
}

QWidget *spacer()
{
    auto *widget = new QWidget;
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return widget;
}

} // namespace

BodyStatusBar::BodyStatusBar(BodyTB *body)
    : QObject(body)
    , m_body(body)
    , m_unit(senk::instantiatedStatusBar(body))
{
    if (m_unit)
        buildRow(m_unit);
    buildBusyDialog();
}

BodyStatusBar::~BodyStatusBar()
{
    delete m_busy;
}

double BodyStatusBar::overrideFor(int value, int maximum)
{
    return std::floor(100.0 * value / maximum + 0.5) / 100.0;
}

int BodyStatusBar::valueFor(double fraction, int maximum)
{
    const double value = std::floor(maximum * fraction + 0.5);
    if (!(value >= 1))
        return 1;
    return value > maximum ? maximum : int(value);
}

QString BodyStatusBar::userLevelText(int level)
{
    if (level >= 1 && level <= 3)
        return QCoreApplication::translate("user", UserLevels[level - 1]);
    return BodyTB::tr("Offline");
}

QDialog *BodyStatusBar::busyDialog() const
{
    return m_busy;
}

void BodyStatusBar::buildRow(senk::StatusBar *unit)
{
    unit->getStatusbar()->hide();
    unit->installEventFilter(this);
    buildConnection();
    buildSpeed();
    buildMiddleGroup();
    buildUserAndRobot();
}

void BodyStatusBar::addItem(const QString &name, QWidget *widget)
{
    widget->setObjectName(name);
    m_unit->addLeft(m_body, name, widget, -1);
}

QPushButton *BodyStatusBar::addButton(const QString &name, const QString &icon)
{
    auto *button = new QPushButton;
    setBodyIcon(button, icon);
    addItem(name, button);
    return button;
}

void BodyStatusBar::watch(const QString &path, void (BodyStatusBar::*handler)(const QVariant &))
{
    connect(doral::m(path), &doral::ModuleObject::changed, this,
            [this, handler](const QVariant &value) { (this->*handler)(value); });
}

void BodyStatusBar::buildConnection()
{
    m_btnConnection = addButton(QStringLiteral("btnConnection"), QStringLiteral("disconnected"));
    connect(m_btnConnection, &QPushButton::clicked, this, [this] {
        navigateTo(m_body, QStringLiteral("option"), QStringLiteral("option.connection"));
    });
    connect(controller(), &mestra::ControllerManager::rcConnected, this,
            &BodyStatusBar::onConnected);
    connect(controller(), &mestra::ControllerManager::rcDisconnected, this,
            &BodyStatusBar::onDisconnected);
}

void BodyStatusBar::buildSpeed()
{
    m_lblSpeedTitle = new QLabel(BodyTB::tr("Speed"));
    addItem(QStringLiteral("lblSpeedTitle"), m_lblSpeedTitle);

    m_tbtnSpeed = new QSlider(Qt::Horizontal);
    m_tbtnSpeed->setRange(1, 100);
    m_tbtnSpeed->setPageStep(1);
    m_tbtnSpeed->setValue(1);
    m_accepted = m_tbtnSpeed->value();
    // The wheel never gives it the focus: a wheel turned over the bar leaves the speed alone.
    m_tbtnSpeed->setFocusPolicy(Qt::StrongFocus);
    m_tbtnSpeed->installEventFilter(this);
    addItem(QStringLiteral("tbtnSpeed"), m_tbtnSpeed);

    m_speedSettle = new QTimer(this);
    m_speedSettle->setSingleShot(true);
    m_speedSettle->setInterval(SpeedSettleMs);
    connect(m_speedSettle, &QTimer::timeout, this, &BodyStatusBar::sendOverride);
    connect(m_tbtnSpeed, &QSlider::actionTriggered, this, &BodyStatusBar::onSpeedAction);

    m_lblSpeed = new QLabel(QStringLiteral("%1%").arg(m_tbtnSpeed->minimum()));
    addItem(QStringLiteral("lblSpeed"), m_lblSpeed);

    connect(m_tbtnSpeed, &QSlider::valueChanged, this, &BodyStatusBar::onSpeedChanged);
    connect(controller()->responseMobj(QLatin1String(GetRunParams))
                    ->cmobj(QStringLiteral("override")),
            &doral::ModuleObject::changed, this, &BodyStatusBar::onRunParamsAnswer);
    connect(controller()->cmdMobj(QLatin1String(SetRunParams)), &doral::ModuleObject::changed,
            this, &BodyStatusBar::onRunParamsSent);
}

void BodyStatusBar::buildMiddleGroup()
{
    m_wgtSpace = spacer();
    addItem(QStringLiteral("wgtSpace"), m_wgtSpace);

    m_btnOperation = addButton(QStringLiteral("btnOperation"));
    watch(QStringLiteral("mestra.r.mode"), &BodyStatusBar::setModeIcon);
    connect(m_btnOperation, &QPushButton::clicked, this, &BodyStatusBar::switchMode);

    m_btnState = addButton(QStringLiteral("btnState"), QStringLiteral("state_idle"));
    watch(QStringLiteral("mestra.r.state"), &BodyStatusBar::setStateIcon);

    m_btnMotor = addButton(QStringLiteral("btnMotor"));
    watch(QStringLiteral("mestra.r.power"), &BodyStatusBar::setPowerIcon);
    connect(m_btnMotor, &QPushButton::clicked, this, &BodyStatusBar::switchMotor);

    m_wgtStrech = spacer();
    addItem(QStringLiteral("wgtStrech"), m_wgtStrech);
}

void BodyStatusBar::buildUserAndRobot()
{
    m_btnUser = addButton(QStringLiteral("btnUser"), QStringLiteral("user"));
    m_btnUser->setText(userLevelText(0));
    watch(QStringLiteral("mestra.r.level"), &BodyStatusBar::setUserLevel);
    connect(m_btnUser, &QPushButton::clicked, this, [this] {
        navigateTo(m_body, QStringLiteral("robot"), QStringLiteral("robot.basic.user_group"));
    });

    // The controller's robot type, of any length, cut to the style's greatest width.
    m_btnRobot = new ElidingButton(BodyTB::tr("No Robot"), nullptr);
    setBodyIcon(m_btnRobot, QStringLiteral("robot"));
    addItem(QStringLiteral("btnRobot"), m_btnRobot);
    watch(QStringLiteral("plova.robot.controller.robot_type"), &BodyStatusBar::setRobotType);
    connect(m_btnRobot, &QPushButton::clicked, this, [this] {
        navigateTo(m_body, QStringLiteral("robot"), QStringLiteral("robot.basic.controller"));
    });
}

void BodyStatusBar::buildBusyDialog()
{
    m_busy = new QDialog;
    auto *layout = new QVBoxLayout(m_busy);
    layout->addWidget(new QLabel(BodyTB::tr("Controller is busy...")), 0, Qt::AlignCenter);
    m_busy->close();
    // Only the controller ends the lock: neither Escape nor a close request dismisses it.
    m_busy->installEventFilter(this);
    connect(doral::m(QStringLiteral("mestra.r.block")), &doral::ModuleObject::changed, m_busy,
            [this](const QVariant &block) { onBlockChanged(block); });
    // A dropped link must not leave the station locked behind a box nobody will close.
    connect(controller(), &mestra::ControllerManager::rcDisconnected, m_busy,
            [this] { closeBusy(); });
}

void BodyStatusBar::render()
{
    if (m_unit) {
        m_unit->setStyleSheet(mestra::ThemeManager::genStyleSheet(
            mestra::getRenderPath(QStringLiteral("body"), QStringLiteral("statusbar"))));
    }
    setModeIcon(doral::m(QStringLiteral("mestra.r.mode"))->get());
    setPowerIcon(doral::m(QStringLiteral("mestra.r.power"))->get());
    if (m_unit)
        mestra::refreshThemeIcons(m_unit);
}

void BodyStatusBar::detach()
{
    if (m_speedSettle)
        m_speedSettle->stop();
    delete m_busy;
}

void BodyStatusBar::onConnected()
{
    setBodyIcon(m_btnConnection, QStringLiteral("connected"));
}

void BodyStatusBar::onDisconnected()
{
    setBodyIcon(m_btnConnection, QStringLiteral("disconnected"));
}

// Any change of the slider (mouse, keys, wheel, the controller's value) shows the value and
// hands it to the demonstrations.
void BodyStatusBar::onSpeedChanged(int value)
{
    m_lblSpeed->setText(QStringLiteral("%1%").arg(value * 100 / m_tbtnSpeed->maximum()));
    doral::ModuleManager::rootMobj()->set(m_body, QStringLiteral("plova.demo.override"),
                                          value / 100.0);
}

// Keys and the wheel move the slider without a release to end the move; what they set goes
// out once they rest. A move by the mouse goes out at its release.
void BodyStatusBar::onSpeedAction()
{
    if (!m_speedPressed && m_tbtnSpeed->sliderPosition() != m_tbtnSpeed->value())
        m_speedSettle->start();
}

void BodyStatusBar::sendOverride()
{
    m_speedSettle->stop();
    const int value = m_tbtnSpeed->value();
    controller()->requestMobj(QLatin1String(SetRunParams))
        ->set(m_body, QStringLiteral("override"), overrideFor(value, m_tbtnSpeed->maximum()));
    if (controller()->request(QLatin1String(SetRunParams))) {
        m_ownSends.insert(controller()->lastRequestId(), value);
    } else {
        // Nothing went out, so the arm keeps its speed. The slider goes back once the event
        // that sent is over: a release comes here before the slider lets its handle go.
        QTimer::singleShot(0, this, &BodyStatusBar::showAccepted);
    }
}

void BodyStatusBar::onRunParamsAnswer(const QVariant &fraction)
{
    m_accepted = valueFor(fraction.toDouble(), m_tbtnSpeed->maximum());
    showAccepted();
}

// Whoever sent the override (the body included), the slider shows what the controller took.
// A request of the body's own that failed or was refused puts the slider back to the speed
// the arm keeps; another's refused request changed nothing. Setting the slider sends
// nothing, so this never echoes back to the controller.
void BodyStatusBar::onRunParamsSent(const QVariant &sent)
{
    const qint64 id = controller()->completingId();
    const bool own = m_ownSends.contains(id);
    const int value = own ? m_ownSends.take(id)
                          : valueFor(controller()->requestMobj(QLatin1String(SetRunParams))
                                         ->cmobj(QStringLiteral("override"))
                                         ->getDouble(0.0),
                                     m_tbtnSpeed->maximum());
    if (sent.toBool())
        m_accepted = value;
    else if (!own)
        return;
    showAccepted();
}

// The slider shows the speed the controller last answered or took, unless the operator is
// setting another one (held handle, keys or wheel not yet sent) or one of the body's requests
// is still under way: its outcome has the last word.
void BodyStatusBar::showAccepted()
{
    if (m_speedPressed || m_speedSettle->isActive() || !m_ownSends.isEmpty())
        return;
    m_tbtnSpeed->setValue(m_accepted);
}

void BodyStatusBar::setModeIcon(const QVariant &mode)
{
    if (m_btnOperation)
        setBodyIcon(m_btnOperation, QStringLiteral("mode_") + mode.toString());
}

void BodyStatusBar::setStateIcon(const QVariant &state)
{
    setBodyIcon(m_btnState,
                QStringLiteral("state_") + BodyTB::stateIconSuffix(state.toString()));
}

void BodyStatusBar::setPowerIcon(const QVariant &power)
{
    if (m_btnMotor)
        setBodyIcon(m_btnMotor, QStringLiteral("power_") + power.toString());
}

void BodyStatusBar::setUserLevel(const QVariant &level)
{
    m_btnUser->setText(userLevelText(level.toInt()));
}

void BodyStatusBar::setRobotType(const QVariant &type)
{
    m_btnRobot->setFullText(type.toString());
}

// A mode change stops a moving robot, so it needs the operator's Ok; closing the question
// any other way leaves the mode alone.
void BodyStatusBar::switchMode()
{
    if (!robotAtRest()) {
        const auto answer = mestra::ManagerHelper::showMsg(
            QStringLiteral("warning"),
            BodyTB::tr("Mode transformation will trigger an emergency stop, whether to "
                       "continue execution?"),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        if (answer != QMessageBox::Ok)
            return;
    }
    const bool automatic = nodeText(QStringLiteral("mestra.r.mode")) == QLatin1String("auto");
    controller()->request(QStringLiteral("system.state.switch_")
                          + (automatic ? QStringLiteral("manual") : QStringLiteral("auto")));
}

void BodyStatusBar::switchMotor()
{
    if (!robotAtRest()) {
        mestra::ManagerHelper::throwLog(
            m_body, QStringLiteral("warning"),
            BodyTB::tr("Forbidden to operate the robot while it is running!"));
        return;
    }
    const bool on = nodeText(QStringLiteral("mestra.r.power")) == QLatin1String("on");
    controller()->request(QStringLiteral("system.state.switch_motor_")
                          + (on ? QStringLiteral("off") : QStringLiteral("on")));
}

void BodyStatusBar::onBlockChanged(const QVariant &block)
{
    if (block.toBool())
        showBusy();
    else
        closeBusy();
}

// The box is application modal: the operator can use no other window of the station while
// it shows, and the controller's messages keep arriving to end it.
void BodyStatusBar::showBusy()
{
    if (m_busy->isVisible())
        return;
    senk::CenterWidget *centre = senk::instantiatedCenterWidget(m_body);
    m_busy->setParent(centre, Qt::Dialog | Qt::FramelessWindowHint);
    m_busy->setFixedSize(mestra::ThemeManager::getSize(240), mestra::ThemeManager::getSize(100));
    m_busy->setStyleSheet(QStringLiteral("font:%1;color:white;background-color:#1e1e1e;")
                              .arg(mestra::ThemeManager::buildStyleFromStr(
                                  QStringLiteral("$font$default"))));
    m_busy->setWindowModality(Qt::ApplicationModal);
    m_busy->show();
    m_busy->raise();
}

void BodyStatusBar::closeBusy()
{
    if (m_busy)
        m_busy->accept();
}

// The slider will not get the release of a hold once it is hidden, or once its window no
// longer has the mouse: a modal window blocks it (the blocking reaches each of its widgets),
// or a popup takes every mouse event (the focus leaves for the popup). The keyboard focus
// moving elsewhere or another window becoming active leaves the mouse with the slider.
bool BodyStatusBar::endsHoldWithoutRelease(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::WindowBlocked:
        return true;
    case QEvent::FocusOut:
        return static_cast<const QFocusEvent *>(event)->reason() == Qt::PopupFocusReason;
    default:
        return false;
    }
}

// Nothing goes out for a hold that ended without its release, so the slider shows the speed
// the arm keeps again, as after a failed send. A release that still comes sends as always.
void BodyStatusBar::dropHold()
{
    if (!m_speedPressed)
        return;
    m_speedPressed = false;
    m_speedSettle->stop();
    m_tbtnSpeed->setSliderDown(false);
    showAccepted();
}

bool BodyStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: comparing with a QPointer casts to its type, which is wrong
    // while the watched widget is in its destructor (and sends events).
    const QEvent::Type type = event->type();
    const bool escape = type == QEvent::KeyPress
                        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if ((escape || type == QEvent::Close) && watched == m_busy) {
        event->ignore();
        return true;
    }
    if (watched == m_tbtnSpeed) {
        // The slider takes a double click's MouseButtonDblClick as a press of the handle.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            m_speedPressed = true;
        } else if (type == QEvent::MouseButtonRelease) {
            m_speedPressed = false;
            sendOverride();
        } else if (type == QEvent::MouseMove && !m_speedPressed) {
            // A hold that ended without its release no longer moves the handle, though the
            // slider still takes itself for held.
            return true;
        } else if (endsHoldWithoutRelease(event)) {
            dropHold();
        } else if (type == QEvent::Wheel && !m_tbtnSpeed->hasFocus()) {
            // Handled here, not accepted: the wheel goes on to the bar.
            event->ignore();
            return true;
        }
    } else if (type == QEvent::Resize && watched == m_unit)
        centreMiddleGroup(static_cast<QResizeEvent *>(event)->size().width());
    return QObject::eventFilter(watched, event);
}

// Gives the two spacers stretch factors that put the middle one of the three equal buttons
// (mode, state, motor) at the middle of the bar; a side whose items take more than half the
// bar falls back to a factor of 1. Each factor is the width its spacer needs for that, so the
// two together share out exactly the free width: leaving the group's right half out of the
// right-hand factor would shift the group left by most of a button.
void BodyStatusBar::centreMiddleGroup(int width)
{
    QBoxLayout *layout = m_unit->itemLayout();
    const bool horizontal = layout && (layout->direction() == QBoxLayout::LeftToRight
                                       || layout->direction() == QBoxLayout::RightToLeft);
    if (!horizontal)
        return;
    const int half = width / 2;
    const int group = int(1.5 * m_btnOperation->width());
    const int left = half - group - m_btnConnection->width() - m_lblSpeedTitle->width()
                     - m_tbtnSpeed->width() - m_lblSpeed->width();
    const int right = half - group - m_btnUser->width() - m_btnRobot->width();
    layout->setStretchFactor(m_wgtSpace, qMax(left, 1));
    layout->setStretchFactor(m_wgtStrech, qMax(right, 1));
}

} // namespace plova
