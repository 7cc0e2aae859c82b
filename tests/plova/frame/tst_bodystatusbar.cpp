// The body's status bar row against rcsim on loopback: the items and their order, the speed
// override (slider arithmetic, what is sent and when, following the controller), the mode
// and motor switches by robot state, the busy box, navigation, user level and robot type.

#include "../../showntext.h"
#include "controllerfixture.h"

#include "diagnosis/demo.h"
#include "frame/bodystatusbar.h"
#include "frame/bodytb.h"
#include "robot/robot.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>
#include <senk/centerwidget.h>
#include <senk/statusbar.h>
#include <senk/topmenu.h>

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

using mestra::ControllerManager;
using mestra::ManagerHelper;
using plova::BodyStatusBar;

namespace {

// Full command names. The simulator keys its replies, error codes, holds and request log by them,
// and the controller manager keys its request, command and response nodes by them. execRequest
// takes the same command split into a module and the rest.
const QString GetRunParams = QStringLiteral("project.kn_task.get_run_params");
const QString SetRunParams = QStringLiteral("project.kn_task.set_run_params");

// Shorthand for the controller manager's single instance, which every test and helper here talks
// through.
ControllerManager *controller()
{
    return ControllerManager::instance();
}

// The parts of the host window the body fills, and the modules whose nodes it reads.
struct Station {
    // The three bars are children of window, so window's destruction deletes them. Declared first,
    // window is destroyed last, after body, robot and demo.
    QWidget window;
    senk::TopMenu *topMenu = new senk::TopMenu(&window);
    senk::StatusBar *statusBar = new senk::StatusBar(&window);
    senk::CenterWidget *centre = new senk::CenterWidget(&window);
    // Held by value, so they live exactly as long as the station. The constructor body, which
    // renders body, runs only once all of them are built.
    plova::Demo demo;
    plova::Robot robot;
    plova::BodyTB body;

    Station()
    {
        // The width is set before Render, so the bar is built already laid out at 1280, the
        // "medium bar" width that middleGroupStaysCentred expects to centre.
        setWidth(1280);
        body.runToState(senk::BModule::Render);
        window.show();
    }
    // Placed by hand, so that the bar takes any width, even one below what its items need.
    void setWidth(int width)
    {
        // The height 400 is the sum of the three bands below: 42 + 316 + 42.
        window.resize(width, 400);
        topMenu->setGeometry(0, 0, width, 42);
        centre->setGeometry(0, 42, width, 316);
        statusBar->setGeometry(0, 358, width, 42);
    }
    // Runs before any member is destroyed, so body detaches while the window and the demo and
    // robot modules still exist.
    ~Station() { body.runToState(senk::BModule::Detached); }

    // Looks an item up by its object name in the status bar row. The result is null when no item
    // has that name or the item is not a T.
    template <typename T = QWidget>
    T *item(const QString &name) const
    {
        return qobject_cast<T *>(statusBar->item(name));
    }
    QPushButton *button(const QString &name) const { return item<QPushButton>(name); }
    QSlider *slider() const { return item<QSlider>(QStringLiteral("tbtnSpeed")); }
    QString speedText() const { return item<QLabel>(QStringLiteral("lblSpeed"))->text(); }
    // The busy dialog comes from body's own status bar object, not from the senk bar that holds
    // the row.
    QDialog *busy() const { return body.statusBar()->busyDialog(); }
};

// QIcon has no value equality, so icons are compared by rendering both at the same 24x24 size and
// comparing the images.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(24, 24)).toImage();
}

QImage bodyIcon(const QString &name)
{
    return iconImage(mestra::ThemeManager::getIcon(QStringLiteral("body"), name));
}

// Reads a node as a double. The -1.0 passed in lies outside every fraction the tests compare this
// with.
double nodeDouble(const QString &path)
{
    return doral::m(path)->getDouble(-1.0);
}

// Everything the station sent before this returns has reached the simulator: it answers in
// order.
void settle()
{
    // The controller answers requests in order, so the reply to this cheap request means every
    // earlier send has been handled. A failing QVERIFY returns only from settle; the calling test
    // goes on.
    QVERIFY(doral::exists(controller()->execRequest(QStringLiteral("system"),
                                                    QStringLiteral("state.get_motor"), {})));
}

// Keeps the log's order and any repeats, so a test can compare the exact sequence of mode and
// motor switches that went out.
QStringList sentSwitches(const rcsim::Simulator *sim)
{
    QStringList names;
    for (const rcsim::ReceivedRequest &r : sim->requestLog()) {
        if (r.cmd.startsWith(QLatin1String("system.state.switch_")))
            names.append(r.cmd);
    }
    return names;
}

// Scans from the end, so the newest request of that name wins. With no match it returns an empty
// object, whose "override" then reads as 0.0.
QJsonObject lastSent(const rcsim::Simulator *sim, const QString &name)
{
    const auto log = sim->requestLog();
    for (int i = log.size() - 1; i >= 0; --i) {
        if (log.at(i).cmd == name)
            return log.at(i).data;
    }
    return {};
}

// The middle of the slider's handle, in the slider.
QPoint handleCentre(QSlider *slider)
{
    // Fills in the style option the way the slider itself would for its present value. The style
    // can then place the handle exactly where a click would hit it.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.sliderValue = slider->value();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

// Takes the handle and lets it go where it is, as a drag that ends in place.
void releaseOver(QSlider *slider)
{
    // A press on the handle itself does not move the value, and the release comes at the same
    // point with no move in between. The QCOMPARE proves the value did not change, so any send
    // afterwards comes from the release and not from a jump.
    const QPoint handle = handleCentre(slider);
    const int value = slider->value();
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);
    QCOMPARE(slider->value(), value);
}

// Notches of the wheel over widget (up for positive), as the window system delivers them:
// to the widget, and on to its parents while none takes them.
void turnWheel(QWidget *widget, int notches)
{
    // A delta of 120 is one notch in Qt's angleDelta units, and only its sign differs between up
    // and down.
    const QPoint middle = widget->rect().center();
    for (int i = 0; i < qAbs(notches); ++i) {
        QWheelEvent wheel(middle, widget->mapToGlobal(middle), QPoint(),
                          QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Marked spontaneous and passed through qApp->notify rather than sent straight to the
        // slider. It then takes the application's delivery path, which hands an unaccepted wheel
        // on to the parents.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(widget, &wheel);
    }
}

// Moves the slider from 20 the way a person does, with the keyboard focus on it: "keys"
// (three right arrows, to 23), "end" (to 100), "down" (ten left arrows, to 10), "wheel"
// (three notches up, to 23), or the mouse ("release": set to 23, then a release over the
// handle).
void moveSlider(QSlider *slider, const QString &way)
{
    // Each branch starts from 20, the value answerOverride(0.2) leaves. Three right arrows give 20
    // + 3 = 23, End gives the maximum 100, and ten left arrows give 20 - 10 = 10.
    if (way == QLatin1String("keys")) {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(slider, Qt::Key_Right);
    } else if (way == QLatin1String("end")) {
        QTest::keyClick(slider, Qt::Key_End);
    } else if (way == QLatin1String("down")) {
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(slider, Qt::Key_Left);
    } else if (way == QLatin1String("wheel")) {
        // With the row's pageStep of 1, each notch moves at most one step, so three notches give
        // 20 + 3 = 23.
        turnWheel(slider, 3);
    } else {
        // Any way not named above takes this mouse branch. setValue sets 23 absolutely, whatever
        // the start.
        slider->setValue(23);
        releaseOver(slider);
    }
}

// What the auto-answer saw. asked counts every question since init; the other fields hold the
// latest one.
struct Question {
    int asked = 0;
    QString kind;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and around each
// row of a _data table.
class TestBodyStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowHoldsElevenItemsInOrderWithTheirInitialLook();
    void sliderValueGivesTheOverrideFraction_data();
    void sliderValueGivesTheOverrideFraction();
    void fractionGivesTheSliderValue_data();
    void fractionGivesTheSliderValue();
    void everySliderValueSurvivesTheRoundTrip();
    void releasingTheSliderSendsTheShownOverride_data();
    void releasingTheSliderSendsTheShownOverride();
    void keysAndWheelSendTheShownOverride_data();
    void keysAndWheelSendTheShownOverride();
    void unfocusedWheelChangesNothing();
    void failedSendPutsTheSliderBack_data();
    void failedSendPutsTheSliderBack();
    void keysDuringASendAreNotUndone();
    void holdEndedWithoutItsReleaseSendsNothing_data();
    void holdEndedWithoutItsReleaseSendsNothing();
    void releaseStillDeliveredSendsOnce_data();
    void releaseStillDeliveredSendsOnce();
    void sliderFollowsTheRunParamsAnswer_data();
    void sliderFollowsTheRunParamsAnswer();
    void sliderFollowsTheRunParamsAnyoneSent_data();
    void sliderFollowsTheRunParamsAnyoneSent();
    void modeSwitch_data();
    void modeSwitch();
    void motorSwitch_data();
    void motorSwitch();
    void modeAndPowerIconsFollowTheController();
    void stateIconFollowsTheRobotState();
    void busyBoxShowsWhileTheControllerIsBlocked();
    void busyBoxClosesWhenTheLinkDrops();
    void busyBoxIgnoresEscape();
    void connectionIconFollowsTheLink();
    void connectingClearsTheAlarmOnTheLogButton();
    void buttonsNavigate_data();
    void buttonsNavigate();
    void userLevelText_data();
    void userLevelText();
    void robotTypeText();
    void middleGroupStaysCentred_data();
    void middleGroupStaysCentred();

private:
    // The controller answers get_run_params with fraction; the slider shows it.
    void answerOverride(double fraction);
    // The window active and the slider holding the keyboard focus.
    void focusSlider();
    // The bar's settle timer idle and a round trip past: every override the bar sends for
    // what was done has reached the simulator.
    void settleSends();
    // Takes the handle and drags it a third of the slider's width to the right, through the
    // station's window as the window system delivers a drag (the window gives the slider the
    // mouse until the release); at is where the pointer is then, in the window.
    void grabAndDrag(QPoint *at);

    // Owned raw. cleanup deletes it only after the link is closed and the station is gone.
    rcsim::Simulator *m_sim = nullptr;
    std::unique_ptr<Station> m_station;
    // Written by the auto-answer lambda and reset in init, so every test starts with no question
    // seen and NoButton as the answer.
    Question m_question;
    QMessageBox::StandardButton m_answer = QMessageBox::NoButton;
};

void TestBodyStatusBar::initTestCase()
{
    fixture::prepareSettings();
    ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    // Installed once for the whole run. It captures this, which lives for the whole run, and
    // returns whatever m_answer holds when a question is asked.
    ManagerHelper::setAutoAnswer([this](const QString &kind, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
        // asked carries over and grows, while the other fields are replaced by the latest
        // question.
        m_question = {m_question.asked + 1, kind, text, buttons, defaultButton};
        return m_answer;
    });
}

void TestBodyStatusBar::init()
{
    // The simulator comes first, since connectTo needs it.
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // The station is built before the link comes up, so the bar sees the connect and what follows
    // it. connectionIconFollowsTheLink's first check relies on that.
    m_station = std::make_unique<Station>();
    QVERIFY(fixture::connectTo(m_sim));
    m_question = Question();
    m_answer = QMessageBox::NoButton;
}

void TestBodyStatusBar::cleanup()
{
    // The reverse of init: the link closes, body detaches while nothing more arrives, and the
    // simulator is deleted last.
    fixture::disconnect();
    m_station.reset();
    delete m_sim;
    m_sim = nullptr;
}

void TestBodyStatusBar::rowHoldsElevenItemsInOrderWithTheirInitialLook()
{
    const QStringList names{"btnConnection", "lblSpeedTitle", "tbtnSpeed", "lblSpeed",
                            "wgtSpace", "btnOperation", "btnState", "btnMotor",
                            "wgtStrech", "btnUser", "btnRobot"};
    senk::StatusBar *bar = m_station->statusBar;
    QCOMPARE(bar->itemNames(), names);
    // The layout count equal to the names shows the row holds no extra spacers or items beyond
    // these eleven.
    QCOMPARE(bar->itemLayout()->count(), names.size());
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(bar->itemLayout()->itemAt(i)->widget()->objectName(), names.at(i));
    // The senk bar's own QStatusBar stays hidden; only the item row shows.
    QVERIFY(!bar->getStatusbar()->isVisible());

    QCOMPARE(m_station->item<QLabel>(QStringLiteral("lblSpeedTitle"))->text(),
             QStringLiteral("Speed"));
    QSlider *slider = m_station->slider();
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimum(), 1);
    QCOMPARE(slider->maximum(), 100);
    QCOMPARE(slider->pageStep(), 1);
    // The slider starts at its minimum, not at 0. The label shows the same value with a percent
    // sign.
    QCOMPARE(slider->value(), 1);
    QCOMPARE(m_station->speedText(), QStringLiteral("1%"));
    // Connected, no login answered: the connection's own level, an operator.
    QCOMPARE(m_station->button(QStringLiteral("btnUser"))->text(), QStringLiteral("Operator"));
    QCOMPARE(m_station->button(QStringLiteral("btnRobot"))->text(), QStringLiteral("No Robot"));
    QCOMPARE(m_station->item(QStringLiteral("wgtSpace"))->sizePolicy().horizontalPolicy(),
             QSizePolicy::Expanding);
    QCOMPARE(m_station->item(QStringLiteral("wgtStrech"))->sizePolicy().horizontalPolicy(),
             QSizePolicy::Expanding);
    // Nothing in the row is ever disabled.
    for (const QString &name : names)
        QVERIFY2(bar->item(name)->isEnabled(), qPrintable(name));
}

// Rows 29, 57 and 58 are chosen because multiplying their fractions back by 100 lands just below
// the integer in double arithmetic: 0.29 * 100 is 28.999999999999996. Rounding, not truncation, is
// needed to get 29 back.
void TestBodyStatusBar::sliderValueGivesTheOverrideFraction_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("fraction");
    QTest::newRow("lowest end") << 1 << 0.01;
    QTest::newRow("29") << 29 << 0.29;
    QTest::newRow("57") << 57 << 0.57;
    QTest::newRow("58") << 58 << 0.58;
    QTest::newRow("highest end") << 100 << 1.0;
}

void TestBodyStatusBar::sliderValueGivesTheOverrideFraction()
{
    QFETCH(int, value);
    QFETCH(double, fraction);
    // The second argument is the slider's maximum. QCOMPARE on doubles compares fuzzily, so this
    // checks the fraction and not its last bit.
    QCOMPARE(BodyStatusBar::overrideFor(value, 100), fraction);
}

void TestBodyStatusBar::fractionGivesTheSliderValue_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("value");
    QTest::newRow("0.29 stays 29") << 0.29 << 29;
    QTest::newRow("0.57 stays 57") << 0.57 << 57;
    QTest::newRow("0.58 stays 58") << 0.58 << 58;
    // 0.125 * 100 = 12.5, and the half rounds up to 13.
    QTest::newRow("half a percent rounds up") << 0.125 << 13;
    // 0.004 * 100 = 0.4 rounds to 0, below the minimum, so it is clamped up to 1. Zero, negatives
    // and NaN end at 1 the same way.
    QTest::newRow("0.004 shows the minimum") << 0.004 << 1;
    QTest::newRow("zero shows the minimum") << 0.0 << 1;
    QTest::newRow("negative shows the minimum") << -0.3 << 1;
    QTest::newRow("one is the maximum") << 1.0 << 100;
    QTest::newRow("above one is the maximum") << 2.5 << 100;
    QTest::newRow("not a number shows the minimum") << std::nan("") << 1;
}

void TestBodyStatusBar::fractionGivesTheSliderValue()
{
    QFETCH(double, fraction);
    QFETCH(int, value);
    QCOMPARE(BodyStatusBar::valueFor(fraction, 100), value);
}

void TestBodyStatusBar::everySliderValueSurvivesTheRoundTrip()
{
    // Checks all 100 values, not only the sampled rows, so no slider position drifts by one
    // through a send and an answer.
    for (int value = 1; value <= 100; ++value)
        QCOMPARE(BodyStatusBar::valueFor(BodyStatusBar::overrideFor(value, 100), 100), value);
}

void TestBodyStatusBar::releasingTheSliderSendsTheShownOverride_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("fraction");
    QTest::newRow("29") << 29 << 0.29;
    QTest::newRow("57") << 57 << 0.57;
    QTest::newRow("58") << 58 << 0.58;
    QTest::newRow("highest") << 100 << 1.0;
}

void TestBodyStatusBar::releasingTheSliderSendsTheShownOverride()
{
    QFETCH(int, value);
    QFETCH(double, fraction);
    QObject other;
    controller()->requestMobj(SetRunParams)->set(&other, QStringLiteral("loop_mode"), false);
    QSlider *slider = m_station->slider();
    // A programmatic set alone sends nothing; the single request counted at the end comes from the
    // release.
    slider->setValue(value);
    // The spy is created after setValue, so it only counts what the release causes.
    QSignalSpy sent(controller()->cmdMobj(SetRunParams), &doral::ModuleObject::changed);

    releaseOver(slider);
    QVERIFY(sent.wait(5000));

    const QJsonObject data = lastSent(m_sim, SetRunParams);
    QCOMPARE(data.value(QStringLiteral("override")).toDouble(), fraction);
    // The other field goes out as another page last set it.
    QCOMPARE(data.value(QStringLiteral("loop_mode")), QJsonValue(false));
    // The answer does not move the slider, and nothing is sent back.
    QCOMPARE(slider->value(), value);
    // Nor does the controller reporting the stored value back.
    QVERIFY(doral::exists(controller()->execRequest(QStringLiteral("project"),
                                                    QStringLiteral("kn_task.get_run_params"),
                                                    QJsonValue())));
    QCOMPARE(controller()->responseMobj(GetRunParams)->cmobj(QStringLiteral("override"))
                 ->getDouble(), fraction);
    QCOMPARE(slider->value(), value);
    settleSends();
    // Exactly one request: the release. Neither the answer nor the later get_run_params report
    // sent anything back.
    QCOMPARE(m_sim->requestCount(SetRunParams), 1);
}

void TestBodyStatusBar::answerOverride(double fraction)
{
    // The reply also carries loop_mode true, as a full run-params answer would.
    m_sim->setReply(GetRunParams, 0,
                    {{QStringLiteral("loop_mode"), true}, {QStringLiteral("override"), fraction}});
    QVERIFY(doral::exists(controller()->execRequest(QStringLiteral("project"),
                                                    QStringLiteral("kn_task.get_run_params"),
                                                    QJsonValue())));
    // execRequest has returned by now, and the slider already shows the answer. For 0.2 that is
    // 20, the start value the moving tests count from.
    QCOMPARE(m_station->slider()->value(), BodyStatusBar::valueFor(fraction, 100));
}

void TestBodyStatusBar::focusSlider()
{
    // Keyboard focus only sticks in the active window, so the window is activated before the
    // slider is focused.
    m_station->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_station->window));
    m_station->slider()->setFocus();
    QTRY_VERIFY(m_station->slider()->hasFocus());
}

void TestBodyStatusBar::settleSends()
{
    // Relies on the bar owning exactly one direct child timer, the one that delays sends. The
    // QCOMPARE fails loudly if another appears, rather than waiting on the wrong one.
    const QList<QTimer *> timers = m_station->body.statusBar()->findChildren<QTimer *>(
        QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(timers.size(), 1);
    // Once the timer is idle, the send it was holding has gone out. settle then makes sure it
    // reached the simulator before the caller counts requests.
    QTRY_VERIFY(!timers.first()->isActive());
    settle();
}

void TestBodyStatusBar::grabAndDrag(QPoint *at)
{
    QSlider *slider = m_station->slider();
    QWindow *window = m_station->window.windowHandle();
    const int before = slider->value();
    // Mapped into window coordinates because the press goes to the QWindow. The window then
    // delivers it as the system would and keeps the mouse on the slider until the release.
    const QPoint handle = slider->mapTo(&m_station->window, handleCentre(slider));
    QTest::mousePress(window, Qt::LeftButton, {}, handle);
    QVERIFY(slider->isSliderDown());
    *at = handle + QPoint(slider->width() / 3, 0);
    QTest::mouseMove(window, *at);
    QVERIFY(slider->value() > before);
    // The label follows the value during the drag, before any release or send.
    QCOMPARE(m_station->speedText(), QStringLiteral("%1%").arg(slider->value()));
}

void TestBodyStatusBar::keysAndWheelSendTheShownOverride_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("value");
    QTest::newRow("arrow keys") << "keys" << 23;
    QTest::newRow("end key") << "end" << 100;
    QTest::newRow("arrow keys down") << "down" << 10;
    QTest::newRow("wheel notches") << "wheel" << 23;
}

// A run of presses or notches shows at once, on the label and to the demonstrations, and
// goes out once, as the value it ends on.
void TestBodyStatusBar::keysAndWheelSendTheShownOverride()
{
    QFETCH(QString, way);
    QFETCH(int, value);
    answerOverride(0.2);
    focusSlider();
    QSlider *slider = m_station->slider();
    QSignalSpy done(controller()->cmdMobj(SetRunParams), &doral::ModuleObject::changed);

    moveSlider(slider, way);
    QCOMPARE(slider->value(), value);
    QCOMPARE(m_station->speedText(), QStringLiteral("%1%").arg(value));
    // The demonstrations see the new value at once, before anything is sent or answered.
    QCOMPARE(nodeDouble(QStringLiteral("plova.demo.override")), value / 100.0);

    // The send may already have finished while the keys were processed, so an earlier count is
    // accepted instead of waiting for a second signal.
    QVERIFY(done.count() > 0 || done.wait(5000));
    // The first argument of changed is read here as the outcome: true for a send the controller
    // took, false in the refused rows below.
    QCOMPARE(done.first().first(), QVariant(true));
    QCOMPARE(slider->value(), value);
    settleSends();
    // One request for the whole run, even ten key presses, carrying only the final value.
    QCOMPARE(m_sim->requestCount(SetRunParams), 1);
    QCOMPARE(lastSent(m_sim, SetRunParams).value(QStringLiteral("override")).toDouble(),
             value / 100.0);
}

// A wheel turned over the bar passes the slider that nobody is setting.
void TestBodyStatusBar::unfocusedWheelChangesNothing()
{
    answerOverride(0.2);
    m_station->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_station->window));
    QPushButton *other = m_station->button(QStringLiteral("btnUser"));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QSlider *slider = m_station->slider();

    // Five notches up, then two down. Either would move a focused slider; here the label and the
    // demo node must stay at 20.
    turnWheel(slider, 5);
    turnWheel(slider, -2);

    QVERIFY(!slider->hasFocus());
    QCOMPARE(slider->value(), 20);
    QCOMPARE(m_station->speedText(), QStringLiteral("20%"));
    QCOMPARE(nodeDouble(QStringLiteral("plova.demo.override")), 0.2);
    settleSends();
    // Nothing sent, since the slider never changed.
    QCOMPARE(m_sim->requestCount(SetRunParams), 0);
}

void TestBodyStatusBar::failedSendPutsTheSliderBack_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("linked");
    QTest::newRow("release refused") << "release" << true;
    QTest::newRow("keys refused") << "keys" << true;
    QTest::newRow("wheel refused") << "wheel" << true;
    QTest::newRow("release with the link down") << "release" << false;
    QTest::newRow("keys with the link down") << "keys" << false;
}

// The slider shows the speed the arm runs at: an override the controller did not take
// (refused, or never sent) leaves the one it last answered.
void TestBodyStatusBar::failedSendPutsTheSliderBack()
{
    QFETCH(QString, way);
    QFETCH(bool, linked);
    answerOverride(0.2);
    focusSlider();
    if (linked)
        m_sim->setErrorCode(SetRunParams, 20000);
    else
        fixture::disconnect();
    QSignalSpy done(controller()->cmdMobj(SetRunParams), &doral::ModuleObject::changed);
    QSlider *slider = m_station->slider();

    moveSlider(slider, way);
    // Every way used here ends on 23, and the label shows it before the outcome is known.
    QCOMPARE(m_station->speedText(), QStringLiteral("23%"));

    QVERIFY(done.wait(5000));
    QCOMPARE(done.first().first(), QVariant(false));
    // Polled, since the slider goes back only when the failed outcome arrives.
    QTRY_COMPARE(slider->value(), 20);
    QCOMPARE(m_station->speedText(), QStringLiteral("20%"));
    QCOMPARE(nodeDouble(QStringLiteral("plova.demo.override")), 0.2);
    // Only with the link up did the simulator receive anything; it logged 0.23 even though it
    // refused it.
    if (linked) {
        settleSends();
        QCOMPARE(m_sim->requestCount(SetRunParams), 1);
        QCOMPARE(lastSent(m_sim, SetRunParams).value(QStringLiteral("override")).toDouble(),
                 0.23);
    }
}

// Keys pressed while the controller has not yet answered an earlier override stay: the
// answer does not undo them, and they go out in turn.
void TestBodyStatusBar::keysDuringASendAreNotUndone()
{
    answerOverride(0.2);
    focusSlider();
    // The simulator holds its replies to SetRunParams until releaseHeld, so the bar's first send
    // stays unanswered while the next keys arrive.
    m_sim->setHeld(SetRunParams);
    QSignalSpy done(controller()->cmdMobj(SetRunParams), &doral::ModuleObject::changed);
    QSlider *slider = m_station->slider();

    QTest::keyClick(slider, Qt::Key_Right);
    // The first key (21) has gone out and is held before the other two keys make it 23.
    QTRY_COMPARE(m_sim->heldCount(SetRunParams), 1);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    // Answers the held 0.21 with success. The slider must stay at 23, not fall back to 21.
    QCOMPARE(m_sim->releaseHeld(SetRunParams), 1);
    QVERIFY(done.wait(5000));
    // takeFirst removes this answer, so the next wait concerns the second send.
    QCOMPARE(done.takeFirst().first(), QVariant(true));
    QCOMPARE(slider->value(), 23);

    // The second send, 0.23, goes out only after the first was answered, and is held in turn.
    QTRY_COMPARE(m_sim->heldCount(SetRunParams), 1);
    QCOMPARE(lastSent(m_sim, SetRunParams).value(QStringLiteral("override")).toDouble(), 0.23);
    QCOMPARE(m_sim->releaseHeld(SetRunParams), 1);
    QVERIFY(done.wait(5000));
    QCOMPARE(slider->value(), 23);
    settleSends();
    // Two requests: 0.21, then 0.23. The 0.22 in between was never sent.
    QCOMPARE(m_sim->requestCount(SetRunParams), 2);
}

void TestBodyStatusBar::holdEndedWithoutItsReleaseSendsNothing_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("modal window shown") << "modal";
    QTest::newRow("popup shown") << "popup";
}

// A hold whose release the slider will not get (a modal window or a popup takes the mouse)
// sends nothing and shows the controller's speed again at once, as a failed send does.
void TestBodyStatusBar::holdEndedWithoutItsReleaseSendsNothing()
{
    QFETCH(QString, end);
    answerOverride(0.2);
    focusSlider();
    QSlider *slider = m_station->slider();
    QPoint at;
    // The hold is left open: the mouse is down over the slider and no release has come yet.
    grabAndDrag(&at);

    QDialog modal;
    QMenu popup;
    QWindow *releasedOn = nullptr;
    // Inside the 200x100 modal, so the release lands on the modal's own window.
    QPoint releasedAt(10, 10);
    if (end == QLatin1String("modal")) {
        modal.setWindowModality(Qt::ApplicationModal);
        modal.resize(200, 100);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        releasedOn = modal.windowHandle();
    } else {
        popup.addAction(QStringLiteral("entry"));
        popup.popup(m_station->window.mapToGlobal(QPoint(600, 100)));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // Over the slider's window, but the popup takes every mouse event while it shows.
        releasedOn = m_station->window.windowHandle();
        // The pointer where the drag left it, over the slider, yet the open popup receives the
        // release.
        releasedAt = at;
    }
    QCOMPARE(slider->value(), 20);
    QCOMPARE(m_station->speedText(), QStringLiteral("20%"));
    QCOMPARE(nodeDouble(QStringLiteral("plova.demo.override")), 0.2);
    // Showing the modal or popup ended the hold at once, before any release, and put the value
    // back to 20.
    QVERIFY(!slider->isSliderDown());

    QTest::mouseRelease(releasedOn, Qt::LeftButton, {}, releasedAt);
    // Both are closed whatever the row, since only one was shown.
    modal.close();
    popup.close();

    settleSends();
    // Nothing went out: the drag never reached a release on the slider.
    QCOMPARE(m_sim->requestCount(SetRunParams), 0);
    QCOMPARE(slider->value(), 20);
    QCOMPARE(m_station->speedText(), QStringLiteral("20%"));
}

void TestBodyStatusBar::releaseStillDeliveredSendsOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("holds");
    // holds says whether the slider still owns the mouse after the change: true for focus or
    // activation moves, false for a popup or a hide.
    QTest::newRow("focus to another button") << "focus" << true;
    QTest::newRow("another window activated") << "window" << true;
    QTest::newRow("popup came and went") << "popup" << false;
    QTest::newRow("window hidden and shown again") << "hidden" << false;
}

// Mid-drag, the keyboard focus leaves the slider but the mouse stays with it: the handle
// keeps following the mouse whatever the controller reports meanwhile, and the release sends
// once. A popup that came and went, or a hide, ended the hold at once: the handle goes back to
// the controller's speed and stays there, and the release that still reaches the slider
// sends that, once.
void TestBodyStatusBar::releaseStillDeliveredSendsOnce()
{
    QFETCH(QString, change);
    QFETCH(bool, holds);
    answerOverride(0.2);
    focusSlider();
    QSlider *slider = m_station->slider();
    QWindow *window = m_station->window.windowHandle();
    QPoint at;
    grabAndDrag(&at);
    // The dragged value, above 20, which the holding rows must keep.
    const int dragged = slider->value();

    QWidget otherWindow;
    QMenu popup;
    if (change == QLatin1String("focus")) {
        QPushButton *other = m_station->button(QStringLiteral("btnUser"));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    } else if (change == QLatin1String("window")) {
        otherWindow.show();
        otherWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otherWindow));
    } else if (change == QLatin1String("popup")) {
        popup.addAction(QStringLiteral("entry"));
        popup.popup(m_station->window.mapToGlobal(QPoint(600, 100)));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // The popup opens and closes while the button stays down; this alone ends the hold.
        popup.close();
    } else {
        m_station->window.hide();
        m_station->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_station->window));
    }
    if (holds)
        QVERIFY(!slider->hasFocus());
    else
        QCOMPARE(slider->value(), 20);
    // The controller reports the speed it keeps.
    QVERIFY(doral::exists(controller()->execRequest(QStringLiteral("project"),
                                                    QStringLiteral("kn_task.get_run_params"),
                                                    QJsonValue())));
    // Holding rows keep the dragged value against the controller's report of 20; the others
    // already show 20.
    const int shown = holds ? dragged : 20;
    QCOMPARE(slider->value(), shown);

    // A further quarter of the width. Only a slider still held follows it.
    at += QPoint(slider->width() / 4, 0);
    QTest::mouseMove(window, at);
    const int released = slider->value();
    if (holds)
        QVERIFY(released > shown);
    else
        QCOMPARE(released, shown);
    // The release goes to the station's window, which still hands it to the slider in every row.
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);

    settleSends();
    QCOMPARE(m_sim->requestCount(SetRunParams), 1);
    QCOMPARE(lastSent(m_sim, SetRunParams).value(QStringLiteral("override")).toDouble(),
             released / 100.0);
    QVERIFY(!slider->isSliderDown());
    QCOMPARE(slider->value(), released);
    QCOMPARE(m_station->speedText(), QStringLiteral("%1%").arg(released));
}

void TestBodyStatusBar::sliderFollowsTheRunParamsAnswer_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("0.29") << 0.29 << 29 << "29%";
    QTest::newRow("0.57") << 0.57 << 57 << "57%";
    QTest::newRow("0.58") << 0.58 << 58 << "58%";
    QTest::newRow("0.004 shows 1") << 0.004 << 1 << "1%";
    QTest::newRow("1.0") << 1.0 << 100 << "100%";
}

void TestBodyStatusBar::sliderFollowsTheRunParamsAnswer()
{
    QFETCH(double, fraction);
    QFETCH(int, value);
    QFETCH(QString, label);
    // 70 matches no row's expected value, so every row proves the answer moved the slider.
    m_station->slider()->setValue(70);
    m_sim->setReply(GetRunParams, 0,
                    {{QStringLiteral("loop_mode"), true}, {QStringLiteral("override"), fraction}});

    // The project module asks on every connection; here the test asks.
    QVERIFY(doral::exists(controller()->execRequest(QStringLiteral("project"),
                                                    QStringLiteral("kn_task.get_run_params"),
                                                    QJsonValue())));

    QCOMPARE(m_station->slider()->value(), value);
    QCOMPARE(m_station->speedText(), label);
    QCOMPARE(nodeDouble(QStringLiteral("plova.demo.override")), value / 100.0);
    settleSends();
    // An answer that moves the slider is never echoed back as a send.
    QCOMPARE(m_sim->requestCount(SetRunParams), 0);
}

void TestBodyStatusBar::sliderFollowsTheRunParamsAnyoneSent_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<int>("value");
    QTest::newRow("0.57 from another page") << 0.57 << 0 << 57;
    QTest::newRow("0.29 from another page") << 0.29 << 0 << 29;
    QTest::newRow("zero shows the minimum") << 0.0 << 0 << 1;
    // With the send refused, the other page's 0.57 never took effect, so the slider stays at the
    // 70 set before.
    QTest::newRow("a refused request moves nothing") << 0.57 << 20000 << 70;
}

void TestBodyStatusBar::sliderFollowsTheRunParamsAnyoneSent()
{
    QFETCH(double, fraction);
    QFETCH(int, errorCode);
    QFETCH(int, value);
    m_station->slider()->setValue(70);
    if (errorCode)
        m_sim->setErrorCode(SetRunParams, errorCode);
    QSignalSpy done(controller()->cmdMobj(SetRunParams), &doral::ModuleObject::changed);

    QObject otherPage;
    // The other page writes the request under its own sender and sends it itself; the bar only
    // watches the result.
    controller()->requestMobj(SetRunParams)->set(&otherPage, QStringLiteral("override"), fraction);
    QVERIFY(controller()->request(SetRunParams));
    QVERIFY(done.wait(5000));

    QCOMPARE(m_station->slider()->value(), value);
    settleSends();
    // The one request is the other page's; the bar sends nothing in reply.
    QCOMPARE(m_sim->requestCount(SetRunParams), 1);
}

void TestBodyStatusBar::modeSwitch_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QStringList>("sent");
    const QStringList toAuto{"system.state.switch_auto"};
    const QStringList toManual{"system.state.switch_manual"};
    const int ok = QMessageBox::Ok;
    const int cancel = QMessageBox::Cancel;
    // What the message layer gives when the box is closed without a button, or answered
    // with a button it did not offer.
    const int none = QMessageBox::NoButton;
    const int close = QMessageBox::Close;
    QTest::newRow("idle manual switches to auto at once")
        << "idle" << "manual" << cancel << false << toAuto;
    QTest::newRow("idle auto switches to manual at once")
        << "idle" << "auto" << cancel << false << toManual;
    QTest::newRow("demo switches at once") << "demo" << "auto" << cancel << false << toManual;
    QTest::newRow("running, Ok switches") << "program_running" << "manual" << ok << true << toAuto;
    QTest::newRow("running auto, Ok switches to manual")
        << "program_running" << "auto" << ok << true << toManual;
    QTest::newRow("running, Cancel leaves the mode")
        << "program_running" << "manual" << cancel << true << QStringList();
    QTest::newRow("running, Escape leaves the mode")
        << "program_running" << "manual" << none << true << QStringList();
    QTest::newRow("running, closed box leaves the mode")
        << "program_running" << "auto" << close << true << QStringList();
    QTest::newRow("jogging, Escape leaves the mode")
        << "jogging" << "manual" << none << true << QStringList();
    QTest::newRow("error, Ok switches") << "error" << "manual" << ok << true << toAuto;
}

void TestBodyStatusBar::modeSwitch()
{
    QFETCH(QString, state);
    QFETCH(QString, mode);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(QStringList, sent);
    m_sim->setState({{QStringLiteral("robot_state"), state}, {QStringLiteral("operate"), mode}});
    // Waits until the controller's nodes show the new state, so the click is judged against it.
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.state"))->getString(), state);
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.mode"))->getString(), mode);
    // Cleared so that only the switches caused by the click are compared.
    m_sim->clearRequestLog();
    m_answer = QMessageBox::StandardButton(answer);

    QTest::mouseClick(m_station->button(QStringLiteral("btnOperation")), Qt::LeftButton);
    // Any switch the click sent has reached the simulator before the log is read.
    settle();

    QCOMPARE(m_question.asked, asks ? 1 : 0);
    if (asks) {
        QCOMPARE(m_question.kind, QStringLiteral("warning"));
        QCOMPARE(m_question.text,
                 QStringLiteral("Mode transformation will trigger an emergency stop, whether to "
                                "continue execution?"));
        QCOMPARE(m_question.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(m_question.defaultButton, QMessageBox::Ok);
    }
    QCOMPARE(sentSwitches(m_sim), sent);
}

void TestBodyStatusBar::motorSwitch_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QStringList>("sent");
    const QStringList on{"system.state.switch_motor_on"};
    const QStringList off{"system.state.switch_motor_off"};
    QTest::newRow("idle, on switches off") << "idle" << "on" << off;
    QTest::newRow("idle, off switches on") << "idle" << "off" << on;
    QTest::newRow("demo, on switches off") << "demo" << "on" << off;
    // Both stop states count as off, so the click turns the motor on.
    QTest::newRow("idle, estop switches on") << "idle" << "estop" << on;
    QTest::newRow("idle, gstop switches on") << "idle" << "gstop" << on;
    // Moving or faulted states send nothing and log the refusal warning below instead.
    QTest::newRow("running is refused") << "program_running" << "on" << QStringList();
    QTest::newRow("jogging is refused") << "jogging" << "on" << QStringList();
    QTest::newRow("dragging is refused") << "dragging" << "on" << QStringList();
    QTest::newRow("error is refused") << "error" << "off" << QStringList();
}

void TestBodyStatusBar::motorSwitch()
{
    QFETCH(QString, state);
    QFETCH(QString, power);
    QFETCH(QStringList, sent);
    m_sim->setState({{QStringLiteral("robot_state"), state}, {QStringLiteral("power"), power}});
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.state"))->getString(), state);
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.power"))->getString(), power);
    m_sim->clearRequestLog();
    // Captures the warnings logged during the click, checked by title at the end.
    fixture::LogCapture log;

    QTest::mouseClick(m_station->button(QStringLiteral("btnMotor")), Qt::LeftButton);
    settle();

    QCOMPARE(m_question.asked, 0);
    QCOMPARE(sentSwitches(m_sim), sent);
    const QStringList refusal{
        QStringLiteral("Forbidden to operate the robot while it is running!")};
    // The refusal is logged exactly in the rows that send nothing, and only then.
    QCOMPARE(log.titles(QStringLiteral("warning")), sent.isEmpty() ? refusal : QStringList());
}

void TestBodyStatusBar::modeAndPowerIconsFollowTheController()
{
    QPushButton *mode = m_station->button(QStringLiteral("btnOperation"));
    QPushButton *motor = m_station->button(QStringLiteral("btnMotor"));
    // Render showed the present values.
    QCOMPARE(iconImage(mode->icon()), bodyIcon(QStringLiteral("mode_manual")));
    QCOMPARE(iconImage(motor->icon()), bodyIcon(QStringLiteral("power_off")));

    m_sim->setState({{QStringLiteral("operate"), QStringLiteral("auto")},
                     {QStringLiteral("power"), QStringLiteral("on")}});
    QTRY_COMPARE(iconImage(mode->icon()), bodyIcon(QStringLiteral("mode_auto")));
    QTRY_COMPARE(iconImage(motor->icon()), bodyIcon(QStringLiteral("power_on")));
    m_sim->setState({{QStringLiteral("power"), QStringLiteral("estop")}});
    QTRY_COMPARE(iconImage(motor->icon()), bodyIcon(QStringLiteral("power_estop")));

    // A switch that the controller refuses leaves the icon as it is.
    m_sim->setErrorCode(QStringLiteral("system.state.switch_manual"), 20000);
    QTest::mouseClick(mode, Qt::LeftButton);
    settle();
    QCOMPARE(iconImage(mode->icon()), bodyIcon(QStringLiteral("mode_auto")));
}

void TestBodyStatusBar::stateIconFollowsTheRobotState()
{
    QPushButton *state = m_station->button(QStringLiteral("btnState"));
    QCOMPARE(iconImage(state->icon()), bodyIcon(QStringLiteral("state_idle")));
    // Each state is paired by position with the icon name it must show; the names stand as the
    // controller and theme spell them.
    const QStringList states{"jogging", "load_identing", "collabration_state", "warming_up"};
    const QStringList icons{"state_jog_move", "state_dynamic_ident", "state_collaboration",
                            "state_start"};
    for (int i = 0; i < states.size(); ++i) {
        m_sim->setState({{QStringLiteral("robot_state"), states.at(i)}});
        QTRY_COMPARE(iconImage(state->icon()), bodyIcon(icons.at(i)));
    }
}

void TestBodyStatusBar::busyBoxShowsWhileTheControllerIsBlocked()
{
    QDialog *busy = m_station->busy();
    QVERIFY(busy);
    QVERIFY(!busy->isVisible());
    const QList<QLabel *> labels = busy->findChildren<QLabel *>();
    // One label and nothing else, centred as the first layout item.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QStringLiteral("Controller is busy..."));
    QCOMPARE(busy->layout()->itemAt(0)->widget(), labels.first());
    QCOMPARE(busy->layout()->itemAt(0)->alignment(), Qt::AlignCenter);

    m_sim->notify(QStringLiteral("motion.block_state"), {{QStringLiteral("block_state"), true}});
    QTRY_VERIFY(busy->isVisible());
    // Parented to the centre widget but shown as a frameless top-level window that blocks the
    // whole application.
    QCOMPARE(busy->parentWidget(), m_station->centre);
    QVERIFY(busy->isWindow());
    QVERIFY(busy->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(busy->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), busy);
    QCOMPARE(busy->size(), QSize(240, 100));
    QVERIFY(busy->styleSheet().contains(QLatin1String("background-color:#1e1e1e")));

    // Notifications keep arriving while it shows; the unblock closes it.
    m_sim->setState({{QStringLiteral("robot_state"), QStringLiteral("jogging")}});
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.state"))->getString(),
                 QStringLiteral("jogging"));
    QVERIFY(busy->isVisible());
    m_sim->notify(QStringLiteral("motion.block_state"), {{QStringLiteral("block_state"), false}});
    QTRY_VERIFY(!busy->isVisible());
    // No modal left, so the rest of the interface takes input again.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestBodyStatusBar::busyBoxClosesWhenTheLinkDrops()
{
    QDialog *busy = m_station->busy();
    m_sim->notify(QStringLiteral("motion.block_state"), {{QStringLiteral("block_state"), true}});
    QTRY_VERIFY(busy->isVisible());
    QSignalSpy lost(controller(), &ControllerManager::rcDisconnected);
    // Closed by the disconnect itself, before the controller state is reset.
    bool shownAtDisconnect = true;
    // Context for the lambda's connection, which ends when scope goes out of scope.
    QObject scope;
    connect(controller(), &ControllerManager::rcDisconnected, &scope,
            [&] { shownAtDisconnect = busy->isVisible(); });

    m_sim->dropLink();
    QVERIFY(lost.wait(5000));
    // The box was already hidden while rcDisconnected was being emitted, not only afterwards.
    QVERIFY(!shownAtDisconnect);

    QVERIFY(!busy->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestBodyStatusBar::busyBoxIgnoresEscape()
{
    QDialog *busy = m_station->busy();
    m_sim->notify(QStringLiteral("motion.block_state"), {{QStringLiteral("block_state"), true}});
    QTRY_VERIFY(busy->isVisible());

    QTest::keyClick(busy, Qt::Key_Escape);
    // close() returning false means the box refused its close event, so Escape cannot dismiss it
    // either.
    QVERIFY(!busy->close());
    QVERIFY(busy->isVisible());

    m_sim->notify(QStringLiteral("motion.block_state"), {{QStringLiteral("block_state"), false}});
    QTRY_VERIFY(!busy->isVisible());
}

void TestBodyStatusBar::connectionIconFollowsTheLink()
{
    QPushButton *connection = m_station->button(QStringLiteral("btnConnection"));
    QCOMPARE(iconImage(connection->icon()), bodyIcon(QStringLiteral("connected")));
    fixture::disconnect();
    // Checked without waiting: the icon changes within the disconnect call itself.
    QCOMPARE(iconImage(connection->icon()), bodyIcon(QStringLiteral("disconnected")));
    QVERIFY(fixture::connectTo(m_sim));
    QCOMPARE(iconImage(connection->icon()), bodyIcon(QStringLiteral("connected")));
}

void TestBodyStatusBar::connectingClearsTheAlarmOnTheLogButton()
{
    auto *log = qobject_cast<QPushButton *>(m_station->topMenu->item(QStringLiteral("btnLog")));
    QVERIFY(log);
    m_sim->reportAlarm({{QStringLiteral("level"), QStringLiteral("error")},
                        {QStringLiteral("title"), QStringLiteral("Joint 3 over its limit")},
                        {QStringLiteral("msg"), false}});
    QTRY_COMPARE(log->text(), QStringLiteral("Joint 3 over its limit"));
    fixture::disconnect();
    // A dropped link keeps the alarm text; only a new connection clears it.
    QCOMPARE(log->text(), QStringLiteral("Joint 3 over its limit"));

    QVERIFY(fixture::connectTo(m_sim));

    // Reconnecting clears both text and icon on the top menu's log button.
    QCOMPARE(log->text(), QString());
    QVERIFY(log->icon().isNull());
    QCOMPARE(iconImage(m_station->button(QStringLiteral("btnConnection"))->icon()),
             bodyIcon(QStringLiteral("connected")));
}

void TestBodyStatusBar::buttonsNavigate_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("page");
    // Each button selects a side tree root, then a page under it.
    QTest::newRow("connection") << "btnConnection" << "option" << "option.connection";
    QTest::newRow("user") << "btnUser" << "robot" << "robot.basic.user_group";
    QTest::newRow("robot") << "btnRobot" << "robot" << "robot.basic.controller";
}

void TestBodyStatusBar::buttonsNavigate()
{
    QFETCH(QString, button);
    QFETCH(QString, root);
    QFETCH(QString, page);
    doral::ModuleObject *tree = doral::ModuleManager::rootMobj();
    QObject reset;
    // Both nodes start at values the click will replace, so each write shows as a change. The
    // reset object is the sender of these writes, so body's writes differ from them.
    tree->set(&reset, QStringLiteral("mestra.sidetree.cur_root"), QStringLiteral("project"));
    tree->set(&reset, QStringLiteral("mestra.sidetree.cur_") + root, QString());
    // The page is chosen after the root, so the root's tree is there to show it.
    QStringList writes;
    const QString pagePath = QStringLiteral("mestra.sidetree.cur_") + root;
    for (const QString &path : {QStringLiteral("mestra.sidetree.cur_root"), pagePath}) {
        // Connected after the reset writes, so only the click's writes are recorded. Every write
        // must come from body.
        connect(doral::m(path), &doral::ModuleObject::changed, &reset,
                [&writes, path, this](const QVariant &value, const QVariant &, QObject *sender) {
                    QCOMPARE(sender, &m_station->body);
                    writes.append(path + QLatin1Char('=') + value.toString());
                });
    }

    QTest::mouseClick(m_station->button(button), Qt::LeftButton);

    // Exactly two writes, root before page, and nothing else.
    QCOMPARE(writes, QStringList({QStringLiteral("mestra.sidetree.cur_root=") + root,
                                  pagePath + QLatin1Char('=') + page}));
}

void TestBodyStatusBar::userLevelText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("level 1") << 1 << "Operator";
    // Levels 1 to 3 have names; anything outside that range, 0 and negatives included, reads
    // Offline.
    QTest::newRow("level 2") << 2 << "Admin";
    QTest::newRow("level 3") << 3 << "God";
    QTest::newRow("level 0 offline") << 0 << "Offline";
    QTest::newRow("level 4 offline") << 4 << "Offline";
    QTest::newRow("level -1 offline") << -1 << "Offline";
}

void TestBodyStatusBar::userLevelText()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    QObject userPage;
    // Start from another text, so that the change is seen.
    doral::m(QStringLiteral("mestra.r.level"))->set(&userPage, level == 3 ? 1 : 3);
    doral::m(QStringLiteral("mestra.r.level"))->set(&userPage, level);
    QCOMPARE(m_station->button(QStringLiteral("btnUser"))->text(), text);
}

void TestBodyStatusBar::robotTypeText()
{
    QObject robotPage;
    doral::ModuleObject *type = doral::m(QStringLiteral("plova.robot.controller.robot_type"));
    QVERIFY(doral::exists(type));
    QPushButton *robot = m_station->button(QStringLiteral("btnRobot"));
    // Whole in the tooltip at once, on the button once the bar has made room for it.
    type->set(&robotPage, QStringLiteral("PlovaZent 7"));
    // The tooltip holds the whole type at once; the text may only appear once the bar has laid
    // itself out again.
    QCOMPARE(shownToolTip(robot), QStringLiteral("PlovaZent 7"));
    QTRY_COMPARE(robot->text(), QStringLiteral("PlovaZent 7"));
    type->set(&robotPage, QStringLiteral("Unknown"));
    QTRY_COMPARE(robot->text(), QStringLiteral("Unknown"));
    QCOMPARE(shownToolTip(robot), QStringLiteral("Unknown"));
}

void TestBodyStatusBar::middleGroupStaysCentred_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("leftFallsBack");
    QTest::addColumn<bool>("rightFallsBack");
    // leftFallsBack and rightFallsBack say which side's spacer is given up at stretch 1 because
    // that side's items take more than half the bar.
    QTest::newRow("wide bar") << 1920 << false << false;
    QTest::newRow("medium bar") << 1280 << false << false;
    QTest::newRow("left items take more than half") << 700 << true << false;
    QTest::newRow("both sides take more than half") << 300 << true << true;
}

void TestBodyStatusBar::middleGroupStaysCentred()
{
    QFETCH(int, width);
    QFETCH(bool, leftFallsBack);
    QFETCH(bool, rightFallsBack);
    m_station->setWidth(width);
    QCOMPARE(m_station->statusBar->width(), width);
    // Lets the layout react to the resize before its stretches are read.
    QApplication::processEvents();
    QBoxLayout *layout = m_station->statusBar->itemLayout();
    // Indexes 4 and 8 are wgtSpace and wgtStrech in the row's order, the spacers on either side of
    // the middle group.
    const int left = layout->stretch(4);
    const int right = layout->stretch(8);
    QCOMPARE(left == 1, leftFallsBack);
    QCOMPARE(right == 1, rightFallsBack);
    QVERIFY(left >= 1 && right >= 1);
    if (!leftFallsBack && !rightFallsBack) {
        // btnState is the middle of the three middle buttons, so its centre stands for the
        // group's.
        QPushButton *state = m_station->button(QStringLiteral("btnState"));
        const int middle = state->geometry().center().x();
        // Exact but for the rounding of the halves.
        QVERIFY2(std::abs(middle - width / 2) <= 2,
                 qPrintable(QStringLiteral("state button middle %1 in a bar of %2")
                                .arg(middle)
                                .arg(width)));
    }
}

// Generates main, which builds the application object and runs every private slot above in order.
// The moc include that follows is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestBodyStatusBar)
#include "tst_bodystatusbar.moc"
