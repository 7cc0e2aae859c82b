// The move side panel's hold-to-move buttons against rcsim on loopback: every jog and quick
// posture that starts ends with exactly one stop, however the hold ends, and the controller
// stops moving; after a link drop or a station close no stop reaches a later link.

#include "controllerfixture.h"
#include "sidemovestation.h"

#include "frame/touchbutton.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/msgmanager.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTouchDevice>
#include <QtTest>

#include <memory>

using mestra::ControllerManager;

namespace {

const QString Stop = QStringLiteral("motion.move.stop");
const QString JogStart = QStringLiteral("motion.jog.start");
const QString QuickTurn = QStringLiteral("motion.move.quick_turn");
const QString Probe = QStringLiteral("system.state.get_motor");

ControllerManager *controller()
{
    return ControllerManager::instance();
}

void setNode(const QString &path, const QVariant &value)
{
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}

// Returns the second entry of the button's themeIcon string list, or an empty string when the list
// is shorter; the tests compare it with restIcon at rest and with restIcon plus "_pressed" while
// held.
QString iconOf(const QWidget *button)
{
    return button->property("themeIcon").toStringList().value(1);
}

// One hold under test: which button to press, and the request and data that rcsim must log first.
struct Target {
    QString objectName;
    int row;          // for jog buttons, else 0
    QString start;    // the request a hold sends first
    QJsonObject data; // its data
    QString restIcon;
};

// Maps a data-row name to its button and first request. Example: "drag posture" takes the first
// space-separated word "drag", picks tchBtnDrag, and expects motion.move.quick_turn with data
// {"name": "drag"} and rest icon "posture_drag". Any other word than home or drag goes to
// tchBtnPosture, so "transport posture" uses that button. Postures keep row 0.
Target targetFor(const QString &name)
{
    if (name == QLatin1String("jog plus of row 0"))
        return {QStringLiteral("btnPlus"), 0, JogStart,
                {{"index", 0}, {"direction", true}}, QStringLiteral("jog_plus")};
    if (name == QLatin1String("jog minus of row 6"))
        return {QStringLiteral("btnMinus"), 6, JogStart,
                {{"index", 6}, {"direction", false}}, QStringLiteral("jog_minus")};
    const QString posture = name.section(QLatin1Char(' '), 0, 0);
    const char *button = posture == QLatin1String("home") ? "tchBtnHome"
                         : posture == QLatin1String("drag") ? "tchBtnDrag"
                                                             : "tchBtnPosture";
    return {QLatin1String(button), 0, QuickTurn, {{"name", posture}},
            QStringLiteral("posture_") + posture};
}

} // namespace

class TestHoldToMove : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyHoldEndsWithExactlyOneStop_data();
    void everyHoldEndsWithExactlyOneStop();
    void pressOnADisabledButtonSendsNothing_data();
    void pressOnADisabledButtonSendsNothing();

private:
    TouchButton *button(const Target &target) const;
    // A request sent after everything else; true once rcsim has it, so that everything the
    // station sent before has arrived.
    bool roundTrip();
    QVector<rcsim::ReceivedRequest> motionLog() const;
    void end(const QString &how, TouchButton *held);

    rcsim::Simulator *m_sim = nullptr;
    std::unique_ptr<SideMoveStation> m_station;
    std::unique_ptr<QWidget> m_otherWindow;
    QPointer<QWidget> m_box;
    QPointer<QMenu> m_popup;
    QTouchDevice *m_touchScreen = nullptr;
};

void TestHoldToMove::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    m_touchScreen = QTest::createTouchDevice();
}

void TestHoldToMove::init()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // Joints away from every posture, so that a quick turn runs until it is stopped.
    m_sim->model()->setJoints(QVector<double>(rcsim::ControllerModel::kJoints, 120.0));
    m_sim->setState({{"power", "on"}});
    // JWD starts off so that the "JWD switched on" ending can turn it on and see the move widget
    // become disabled.
    setNode(QStringLiteral("plova.robot.jwd.enable"), false);
    m_station = std::make_unique<SideMoveStation>();
    QApplication::setActiveWindow(&m_station->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_station->window));
    QVERIFY(fixture::connectTo(m_sim));
    // At level 2 the targets are enabled, which everyHoldEndsWithExactlyOneStop checks.
    // pressOnADisabledButtonSendsNothing lowers this to 1 to get disabled buttons.
    setNode(QStringLiteral("mestra.r.level"), 2);
    QCOMPARE(doral::m(QStringLiteral("mestra.r.power"))->getString(), QStringLiteral("on"));
    // Dropped so that motionLog and the Stop counts see only requests sent by the test body, not
    // those from connecting and setup.
    m_sim->clearRequestLog();
}

void TestHoldToMove::cleanup()
{
    // Both are QPointers: if the box or popup was already deleted in the test, the pointer is null
    // and delete does nothing.
    delete m_box;
    delete m_popup;
    // A press whose release never came can leave a widget holding the mouse grab; releasing it
    // keeps the next row's mouse events from going to a widget that is about to be deleted.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    fixture::disconnect();
    m_station.reset();
    m_otherWindow.reset();
    // The simulator goes last, after the link and the station that talk to it.
    delete m_sim;
    m_sim = nullptr;
}

TouchButton *TestHoldToMove::button(const Target &target) const
{
    // Several buttons share an objectName, one per jog row, so the row picks among them; value()
    // gives null when the row is out of range, which the callers' QVERIFY then catches.
    return m_station->findAll<TouchButton>(target.objectName).value(target.row);
}

bool TestHoldToMove::roundTrip()
{
    // Comparing with the count taken before makes earlier probes in the log harmless. Returns
    // false if the request cannot be sent or the default qWaitFor timeout runs out.
    const int before = m_sim->requestCount(Probe);
    if (!controller()->request(QStringLiteral("system"), QStringLiteral("state.get_motor"), {}))
        return false;
    return QTest::qWaitFor([&] { return m_sim->requestCount(Probe) > before; });
}

QVector<rcsim::ReceivedRequest> TestHoldToMove::motionLog() const
{
    QVector<rcsim::ReceivedRequest> log;
    for (const rcsim::ReceivedRequest &r : m_sim->requestLog()) {
        // Probes and any other requests are left out, so roundTrip calls never change the sizes
        // checked against.
        if (r.cmd == JogStart || r.cmd == QuickTurn || r.cmd == Stop)
            log.append(r);
    }
    return log;
}

void TestHoldToMove::everyHoldEndsWithExactlyOneStop_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("ending");
    // Five targets times twelve endings give 60 rows, each named "target, ending".
    const QStringList targets{"jog plus of row 0", "jog minus of row 6", "home posture",
                              "drag posture", "transport posture"};
    const QStringList endings{"release", "touch end", "touch cancel", "area disabled",
                              "JWD switched on", "panel hidden", "window deactivated",
                              "real modal box", "popup", "blocking wait", "station closed",
                              "link dropped"};
    for (const QString &target : targets) {
        for (const QString &ending : endings)
            QTest::newRow(qPrintable(target + QStringLiteral(", ") + ending)) << target << ending;
    }
}

void TestHoldToMove::everyHoldEndsWithExactlyOneStop()
{
    QFETCH(QString, target);
    QFETCH(QString, ending);
    const Target t = targetFor(target);
    TouchButton *held = button(t);
    QVERIFY(held);
    QVERIFY(held->isEnabled());

    // Only the two touch endings start the hold with a touch press, so that the matching touch
    // release or cancel has a touch point to end. Every other ending starts with a mouse press.
    const bool byTouch = ending.startsWith(QLatin1String("touch"));
    if (byTouch)
        QTest::touchEvent(&m_station->window, m_touchScreen)
            .press(0, held->rect().center(), held);
    else
        QTest::mousePress(held, Qt::LeftButton);
    // The motion runs and the state it brings about keeps the button enabled and held.
    QTRY_VERIFY(m_sim->isJogging());
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.state"))->getString(),
                 QStringLiteral("jogging"));
    QVERIFY(held->isEnabled());
    QVERIFY(held->isHeld());
    QCOMPARE(iconOf(held), t.restIcon + QStringLiteral("_pressed"));
    QVERIFY(roundTrip());
    // Exactly one motion request while held: the start is sent once and is not repeated during the
    // hold.
    QCOMPARE(motionLog().size(), 1);
    QCOMPARE(motionLog().first().cmd, t.start);
    QCOMPARE(motionLog().first().data, t.data);

    end(ending, held);
    // end() checks with QVERIFY and QFAIL, which return only from end() itself, so a failure there
    // must stop this function here.
    if (QTest::currentTestFailed())
        return;

    // Both endings close the link. After "station closed", m_station is null and held points at a
    // deleted button. After "link dropped", the station and button stay.
    const bool linkGone = ending == QLatin1String("link dropped")
                          || ending == QLatin1String("station closed");
    QTRY_VERIFY(!m_sim->isJogging());
    if (linkGone) {
        // The icon and held state can be checked only while the station, and so held, still exist.
        if (m_station) {
            QCOMPARE(iconOf(held), t.restIcon);
            QVERIFY(!held->isHeld());
        }
        // The controller ended the motion itself; at most one stop got out, and none goes to
        // the next link when the button is let go afterwards.
        QVERIFY(m_sim->requestCount(Stop) <= 1);
        const int stops = m_sim->requestCount(Stop);
        if (!m_station)
            m_station = std::make_unique<SideMoveStation>();
        QVERIFY(fixture::connectTo(m_sim));
        // Every button gets a release, held or not: none of them may send a stop on the new link,
        // so the count taken before must not change.
        for (TouchButton *b : m_station->window.findChildren<TouchButton *>())
            QTest::mouseRelease(b, Qt::LeftButton);
        QVERIFY(roundTrip());
        QCOMPARE(m_sim->requestCount(Stop), stops);
        QCOMPARE(iconOf(button(t)), t.restIcon);
        return;
    }
    QTRY_COMPARE(m_sim->requestCount(Stop), 1);
    QCOMPARE(iconOf(held), t.restIcon);
    QVERIFY(!held->isHeld());
    // The later release, where it still can come, sends nothing more.
    delete m_box;
    delete m_popup;
    QTest::mouseRelease(held, Qt::LeftButton);
    QVERIFY(roundTrip());
    const auto log = motionLog();
    // The whole hold is exactly start then stop: no duplicate stop, and no request from the
    // release.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).cmd, t.start);
    QCOMPARE(log.at(1).cmd, Stop);
}

void TestHoldToMove::end(const QString &how, TouchButton *held)
{
    if (how == QLatin1String("release")) {
        QTest::mouseRelease(held, Qt::LeftButton);
    } else if (how == QLatin1String("touch end")) {
        QTest::touchEvent(&m_station->window, m_touchScreen)
            .release(0, held->rect().center(), held);
    } else if (how == QLatin1String("touch cancel")) {
        // Sent straight to the button, since a cancel has no touch points to build through
        // QTest::touchEvent.
        QTouchEvent cancel(QEvent::TouchCancel, m_touchScreen);
        QApplication::sendEvent(held, &cancel);
    } else if (how == QLatin1String("area disabled")) {
        // In auto operate and idle the jog area is disabled. The wait ensures the button is really
        // disabled before the stop is checked.
        m_sim->setState({{"operate", "auto"}, {"robot_state", "idle"}});
        QTRY_VERIFY(!held->isEnabled());
    } else if (how == QLatin1String("JWD switched on")) {
        setNode(QStringLiteral("plova.robot.jwd.enable"), true);
        QVERIFY(!m_station->move.wgt()->isEnabled());
    } else if (how == QLatin1String("panel hidden")) {
        m_station->bar->hide();
    } else if (how == QLatin1String("window deactivated")) {
        m_otherWindow = std::make_unique<QWidget>();
        m_otherWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_otherWindow.get()));
        QApplication::setActiveWindow(m_otherWindow.get());
        // A non-active window is what this ending relies on; the check makes sure the switch took
        // effect.
        QVERIFY(!held->isActiveWindow());
    } else if (how == QLatin1String("real modal box")) {
        auto *box = mestra::MsgManager::buildMsgBox(&m_station->window, 1,
                                                    QStringLiteral("Careful"));
        // Made application modal so that it blocks input to the station window during the hold.
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        m_box = box;
        QVERIFY(QTest::qWaitForWindowExposed(box));
    } else if (how == QLatin1String("popup")) {
        m_popup = new QMenu(&m_station->window);
        m_popup->addAction(QStringLiteral("entry"));
        m_popup->popup(m_station->window.mapToGlobal(QPoint(5, 5)));
        QVERIFY(QTest::qWaitForWindowExposed(m_popup.data()));
    } else if (how == QLatin1String("blocking wait")) {
        // Another page waits for an answer while the operator holds the button: the stop
        // leaves before that page's request.
        QTimer::singleShot(0, controller(), [] {
            controller()->execRequest(QStringLiteral("system"),
                                      QStringLiteral("state.get_operate"), {});
        });
        QTRY_COMPARE(m_sim->requestCount(QStringLiteral("system.state.get_operate")), 1);
        const auto log = m_sim->requestLog();
        // At least two entries are needed so that at(size - 2) exists. The last one is get_operate
        // and the one before it must be the stop.
        QVERIFY(log.size() >= 2);
        QCOMPARE(log.at(log.size() - 2).cmd, Stop);
    } else if (how == QLatin1String("station closed")) {
        m_station->window.close();
        m_station.reset();
        fixture::disconnect();
    } else if (how == QLatin1String("link dropped")) {
        m_sim->dropLink();
        QTRY_VERIFY(!controller()->isConnected());
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown ending ") + how));
    }
}

void TestHoldToMove::pressOnADisabledButtonSendsNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("jog plus of row 0") << "jog plus of row 0";
    QTest::newRow("home posture") << "home posture";
}

// Level 1 in manual and idle: the jog area and the postures are off.
void TestHoldToMove::pressOnADisabledButtonSendsNothing()
{
    QFETCH(QString, target);
    const Target t = targetFor(target);
    // Lowered only after init, so each button below must report itself disabled before it is
    // pressed.
    setNode(QStringLiteral("mestra.r.level"), 1);
    TouchButton *b = button(t);
    QVERIFY(!b->isEnabled());
    // A full press and release on the disabled button; after roundTrip, the empty motion log shows
    // that neither one sent anything.
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
    QVERIFY(roundTrip());
    QVERIFY(motionLog().isEmpty());
    QCOMPARE(iconOf(b), t.restIcon);
}

QTEST_MAIN(TestHoldToMove)
#include "tst_holdtomove.moc"
