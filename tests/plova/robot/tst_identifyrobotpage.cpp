// The dynamic identification page against the controller simulator: what a start needs and
// sends, how a test or run ends (stop, refusal, result, reboot question), the mode the
// controller reports, the countdowns and who may use the page.

#include "robotpagesession.h"

#include "robot/identifyrobotpage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Start command. Its answer's mode_duration drives the countdown, and an error code on it makes
// the controller refuse.
const QString kStart = QStringLiteral("motion.dynamic_identify.start");
// Mode query asked on connection. ident_mode is 0 idle, 1 testing, 2 preheating, 3 running, as the
// mode rows show.
const QString kGetMode = QStringLiteral("motion.dynamic_identify.get_mode");
// Stop command; the tests expect it only when a started test or run is stopped by a second click.
const QString kStop = QStringLiteral("motion.move.stop");
const QString kReboot = QStringLiteral("system.controller.reboot");
// Notification carrying dynamic_ident_result, which ends a test or run as a success or failure.
const QString kValue = QStringLiteral("motion.dynamic_identify.value");
// Notification whose dynamic_ident_time moves a preheating run to running and restarts its
// countdown.
const QString kTimes = QStringLiteral("motion.dynamic_identify.set_times");

} // namespace

class TestIdentifyRobotPage : public QObject
{
    Q_OBJECT

private slots:
    // The session is prepared once. Each test gets a fresh page from init(), and cleanup() stops
    // the session after each one.
    void initTestCase() { m_session.prepare(); }
    void init();
    void cleanup() { m_session.stop(); }

    void startNeedsAutomaticModeAndPower_data();
    void startNeedsAutomaticModeAndPower();
    void endOfATestOrRun_data();
    void endOfATestOrRun();
    void resultWhileIdleDoesNothing();
    void modeReportedOnConnection_data();
    void modeReportedOnConnection();
    void countdownFollowsTheController();
    void countdownText_data();
    void countdownText();
    void availability_data();
    void availability();

private:
    template <typename W>
    W *child(const QString &name) const
    {
        return m_page->wgt()->findChild<W *>(name);
    }
    // Enabled as far as the page decides (the availability rule may disable the page).
    bool enabled(const QString &name) const
    {
        return child<QWidget>(name)->isEnabledTo(m_page->wgt());
    }
    // Reads a button's text when a button has that name, otherwise a label's. Any other name
    // dereferences null.
    QString text(const QString &name) const
    {
        if (auto *button = child<QPushButton>(name))
            return button->text();
        return child<QLabel>(name)->text();
    }
    // Sets the two requirements a start checks: automatic mode and power on.
    void ready()
    {
        RobotPageSession::setNode("mestra.r.mode", "auto");
        RobotPageSession::setNode("mestra.r.power", "on");
    }
    // The spy is made before the click so that a quick answer to the start command is not missed.
    // The wait allows up to 5 s.
    void startAndAwait(const QString &button)
    {
        QSignalSpy answered(fixture::manager()->cmdMobj(kStart), &doral::ModuleObject::changed);
        child<QPushButton>(button)->click();
        QVERIFY(answered.wait(5000));
    }

    RobotPageSession m_session;
    plova::IdentifyRobotPage *m_page = nullptr;
};

void TestIdentifyRobotPage::init()
{
    m_page = m_session.start<plova::IdentifyRobotPage>(3);
    QVERIFY(m_page);
    QVERIFY(m_page->wgt()->isEnabled());
}

// sent is the expected start request, or empty when no request may go out and an error is
// expected. testText and runText are the button texts afterwards.
void TestIdentifyRobotPage::startNeedsAutomaticModeAndPower_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QJsonObject>("sent"); // empty: nothing
    QTest::addColumn<QString>("testText");
    QTest::addColumn<QString>("runText");

    // Manual mode or power off refuses either button. Both then keep their start texts.
    QTest::newRow("test in manual mode") << "btnTest" << "manual" << "on" << QJsonObject()
                                         << "Start Testing" << "Start Running";
    QTest::newRow("test with the power off") << "btnTest" << "auto" << "off" << QJsonObject()
                                             << "Start Testing" << "Start Running";
    QTest::newRow("run in manual mode") << "btnStart" << "manual" << "on" << QJsonObject()
                                        << "Start Testing" << "Start Running";
    // cmbHour is set to 3 for every row. A test still sends type 0 with preheat 0, while a run
    // sends type 1 with preheat 3.
    QTest::newRow("test ignores the preheat")
        << "btnTest" << "auto" << "on" << QJsonObject{{"type", 0}, {"preheat", 0}}
        << "Stop Testing" << "Start Running";
    QTest::newRow("run with 3 hours of preheat")
        << "btnStart" << "auto" << "on" << QJsonObject{{"type", 1}, {"preheat", 3}}
        << "Start Testing" << "Stop running";
}

void TestIdentifyRobotPage::startNeedsAutomaticModeAndPower()
{
    QFETCH(QString, button);
    QFETCH(QString, mode);
    QFETCH(QString, power);
    QFETCH(QJsonObject, sent);
    QFETCH(QString, testText);
    QFETCH(QString, runText);
    RobotPageSession::setNode("mestra.r.mode", mode);
    RobotPageSession::setNode("mestra.r.power", power);
    child<QComboBox>("cmbHour")->setCurrentText("3");
    child<QPushButton>(button)->click();
    // Lets the start request, if any, reach the simulator before it is counted.
    RobotPageSession::roundTrip();
    QCOMPARE(m_session.sent(kStart).size(), sent.isEmpty() ? 0 : 1);
    if (sent.isEmpty())
        QCOMPARE(m_session.log->titles("error"), QStringList{"Please meet the requirements!"});
    else
        QCOMPARE(m_session.lastSent(kStart), sent);
    QCOMPARE(text("btnTest"), testText);
    QCOMPARE(text("btnStart"), runText);
    // A test locks the run and the run locks the test and the preheat.
    QCOMPARE(enabled("grbRun"), testText == "Start Testing");
    QCOMPARE(enabled("grbStep2"), runText == "Start Running");
    QCOMPARE(enabled("grbStep3"), runText == "Start Running");
}

// answer is what the session replies to any question, stops the expected stop requests, warning
// the expected retry warning, asks whether the reboot question appears, and reboots the expected
// reboot requests.
void TestIdentifyRobotPage::endOfATestOrRun_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("event"); // "stop", "refused", "success", "failure"
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("stops");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("reboots");

    const int ok = QMessageBox::Ok;
    const int cancel = QMessageBox::Cancel;
    // Only a stop click sends a stop request; every other ending sends none.
    QTest::newRow("test stopped") << "btnTest" << "stop" << ok << 1 << "" << false << 0;
    QTest::newRow("run stopped") << "btnStart" << "stop" << ok << 1 << "" << false << 0;
    QTest::newRow("run refused") << "btnStart" << "refused" << ok << 0 << "" << false << 0;
    QTest::newRow("test succeeded") << "btnTest" << "success" << ok << 0 << "" << false << 0;
    // Only a successful run asks to reboot. Ok sends one reboot request, while Cancel or a closed
    // question (NoButton) sends none.
    QTest::newRow("run succeeded, reboot Ok")
        << "btnStart" << "success" << ok << 0 << "" << true << 1;
    QTest::newRow("run succeeded, reboot Cancel")
        << "btnStart" << "success" << cancel << 0 << "" << true << 0;
    QTest::newRow("run succeeded, question closed")
        << "btnStart" << "success" << int(QMessageBox::NoButton) << 0 << "" << true << 0;
    // Test and run failures give different warnings.
    QTest::newRow("test failed") << "btnTest" << "failure" << ok << 0
                                 << "Test failed, please try again!" << false << 0;
    QTest::newRow("run failed") << "btnStart" << "failure" << ok << 0
                                << "Identify failed, please try again!" << false << 0;
}

void TestIdentifyRobotPage::endOfATestOrRun()
{
    QFETCH(QString, button);
    QFETCH(QString, event);
    QFETCH(int, answer);
    QFETCH(int, stops);
    QFETCH(QString, warning);
    QFETCH(bool, asks);
    QFETCH(int, reboots);
    ready();
    // Set before the start so the reboot question, if any, receives it.
    m_session.answer = QMessageBox::StandardButton(answer);
    // Set before the start so the start command is answered with an error. The page must then
    // reset on that answer alone.
    if (event == "refused")
        m_session.sim->setErrorCode(kStart, 10004);
    startAndAwait(button);
    // A second click on the same button stops it. Otherwise, unless refused, the result
    // notification ends it.
    if (event == "stop") {
        child<QPushButton>(button)->click();
    } else if (event != "refused") {
        QVERIFY(m_session.sim->notify(kValue, {{"dynamic_ident_result", event == "success"}}));
        // Both texts are folded into one bool so the retry waits until both buttons are back to
        // their start texts.
        QTRY_COMPARE(text("btnTest") == "Start Testing" && text("btnStart") == "Start Running",
                     true);
    }
    // Lets a stop or reboot request reach the simulator before the counts below.
    RobotPageSession::roundTrip();
    // Every ending returns the page to idle: start texts on both buttons, all groups enabled and
    // both captions hidden.
    QCOMPARE(text("btnTest"), QString("Start Testing"));
    QCOMPARE(text("btnStart"), QString("Start Running"));
    QVERIFY(enabled("grbRun"));
    QVERIFY(enabled("grbStep2"));
    QVERIFY(enabled("grbStep3"));
    QVERIFY(child<QLabel>("lblTesting")->isHidden());
    QVERIFY(child<QLabel>("lblStart")->isHidden());
    QCOMPARE(m_session.sent(kStop).size(), stops);
    // A refusal is reported by the controller connection, not by the page.
    QCOMPARE(m_session.log->titles("warning").filter("please try again"),
             warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(m_session.questions.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(m_session.questions.first(),
                 QString("info: Identify success,need to restart to take effect,are you sure "
                         "to reboot the controller now?"));
    }
    QCOMPARE(m_session.sent(kReboot).size(), reboots);
}

// A result that arrives with no test or run started must log nothing and ask nothing.
void TestIdentifyRobotPage::resultWhileIdleDoesNothing()
{
    QVERIFY(m_session.sim->notify(kValue, {{"dynamic_ident_result", false}}));
    QVERIFY(m_session.sim->notify(kValue, {{"dynamic_ident_result", true}}));
    RobotPageSession::roundTrip();
    QVERIFY(m_session.log->records().isEmpty());
    QVERIFY(m_session.questions.isEmpty());
}

// mode is the ident_mode reported on connection. caption and countdown are empty unless a run
// (preheating or running) is reported, and then the duration is unknown, so "--:--" is shown.
void TestIdentifyRobotPage::modeReportedOnConnection_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("testText");
    QTest::addColumn<QString>("runText");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("countdown");

    QTest::newRow("idle") << 0 << "Start Testing" << "Start Running" << "" << "";
    QTest::newRow("testing") << 1 << "Stop Testing" << "Start Running" << "" << "";
    QTest::newRow("preheating") << 2 << "Start Testing" << "Stop running"
                                << "Dynamic identification is now preheating..."
                                << "Count down: --:--";
    QTest::newRow("running") << 3 << "Start Testing" << "Stop running"
                             << "Dynamic identification is now running..."
                             << "Count down: --:--";
}

void TestIdentifyRobotPage::modeReportedOnConnection()
{
    QFETCH(int, mode);
    QFETCH(QString, testText);
    QFETCH(QString, runText);
    QFETCH(QString, caption);
    QFETCH(QString, countdown);
    // The answer is stored before reconnecting, so the mode query made on connection reads it.
    m_session.sim->model()->store(kGetMode, {{"ident_mode", mode}});
    fixture::disconnect();
    QVERIFY(fixture::connectTo(m_session.sim));
    QSignalSpy answered(fixture::manager()->cmdMobj(kGetMode), &doral::ModuleObject::changed);
    QVERIFY(answered.wait(5000));
    QCOMPARE(text("btnTest"), testText);
    QCOMPARE(text("btnStart"), runText);
    // lblTesting shows only while testing (mode 1), and lblStart only for modes 2 and 3.
    QCOMPARE(child<QLabel>("lblTesting")->isHidden(), mode != 1);
    QCOMPARE(child<QLabel>("lblStart")->isHidden(), caption.isEmpty());
    if (!caption.isEmpty()) {
        QCOMPARE(text("lblStart"), caption);
        QCOMPARE(text("lblStartDuration"), countdown);
        // The preheat group is locked while a run is reported.
        QVERIFY(!enabled("grbStep3"));
    }
    // The run group is locked only while a test is reported.
    QCOMPARE(enabled("grbRun"), mode != 1);
}

void TestIdentifyRobotPage::countdownFollowsTheController()
{
    ready();
    // A mode_duration of 2.5 s is first shown as 00:03 and then counts down to 00:00 within 10 s.
    m_session.sim->model()->store(kStart, {{"mode_duration", 2.5}});
    startAndAwait("btnTest");
    QVERIFY(!child<QLabel>("lblTesting")->isHidden());
    QTRY_COMPARE(text("lblTestDuration"), QString("Count down: 00:03"));
    QTRY_COMPARE_WITH_TIMEOUT(text("lblTestDuration"), QString("Count down: 00:00"), 10000);
    child<QPushButton>("btnTest")->click();
    QTRY_COMPARE(text("btnTest"), QString("Start Testing"));

    // A run with preheat is captioned preheating until the identification's own time comes.
    child<QComboBox>("cmbHour")->setCurrentText("2");
    // With 2 hours of preheat and 7200 s, the run is captioned preheating and shows 120:00
    // minutes:seconds.
    m_session.sim->model()->store(kStart, {{"mode_duration", 7200}});
    startAndAwait("btnStart");
    QCOMPARE(text("lblStart"), QString("Dynamic identification is now preheating..."));
    QTRY_COMPARE(text("lblStartDuration"), QString("Count down: 120:00"));
    // The notified 90.5 s switches the caption to running and shows 01:31, i.e. 91 s.
    QVERIFY(m_session.sim->notify(kTimes, {{"dynamic_ident_time", 90.5}}));
    QTRY_COMPARE(text("lblStart"), QString("Dynamic identification is now running..."));
    QTRY_COMPARE(text("lblStartDuration"), QString("Count down: 01:31"));
    child<QPushButton>("btnStart")->click();

    // Without preheat the run is captioned running from the start.
    child<QComboBox>("cmbHour")->setCurrentText("0");
    // Hours set to 0; the stored 7200 s mode_duration is still in place.
    startAndAwait("btnStart");
    QCOMPARE(text("lblStart"), QString("Dynamic identification is now running..."));
}

// Text is minutes:seconds with at least two digits each. 61 gives 01:01, and minutes are not
// wrapped into hours, so 14400 gives 240:00.
void TestIdentifyRobotPage::countdownText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown");

    QTest::newRow("zero") << 0 << "Count down: 00:00";
    QTest::newRow("30 s") << 30 << "Count down: 00:30";
    QTest::newRow("just over a minute") << 61 << "Count down: 01:01";
    QTest::newRow("4 hours are not capped") << 14400 << "Count down: 240:00";
}

void TestIdentifyRobotPage::countdownText()
{
    QFETCH(int, seconds);
    QFETCH(QString, shown);
    QCOMPARE(plova::IdentifyRobotPage::countdownText(seconds), shown);
}

// level is the login level, jwd the external control node, and state the robot state. page is
// whether the page is enabled, and buttons whether the state lets the buttons be used.
void TestIdentifyRobotPage::availability_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("jwd");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("buttons");

    // Level -1: connected, the login unanswered (level 0 is for "no controller" only).
    QTest::newRow("connected, login unanswered") << -1 << false << "idle" << false << true;
    QTest::newRow("level 1") << 1 << false << "idle" << false << true;
    QTest::newRow("level 2") << 2 << false << "idle" << false << true;
    // Only level 3 with external control off enables the page. Jogging disables both buttons,
    // while dynamic_identing keeps them enabled.
    QTest::newRow("level 3") << 3 << false << "idle" << true << true;
    QTest::newRow("level 3, external control on") << 3 << true << "idle" << false << true;
    QTest::newRow("connected, login unanswered, external control on")
        << -1 << true << "idle" << false << true;
    QTest::newRow("identifying") << 3 << false << "dynamic_identing" << true << true;
    QTest::newRow("jogging") << 3 << false << "jogging" << true << false;
}

void TestIdentifyRobotPage::availability()
{
    QFETCH(int, level);
    QFETCH(bool, jwd);
    QFETCH(QString, state);
    QFETCH(bool, page);
    QFETCH(bool, buttons);
    QVERIFY(m_session.prepareLevel(level));
    RobotPageSession::setNode("plova.robot.jwd.enable", jwd);
    RobotPageSession::setNode("mestra.r.state", state);
    RobotPageSession::setLevel(level);
    QCOMPARE(m_page->wgt()->isEnabled(), page);
    // isEnabled() includes the page widget, so a disabled page disables the buttons whatever the
    // state says.
    QCOMPARE(child<QPushButton>("btnTest")->isEnabled(), page && buttons);
    QCOMPARE(child<QPushButton>("btnStart")->isEnabled(), page && buttons);
}

QTEST_MAIN(TestIdentifyRobotPage)
#include "tst_identifyrobotpage.moc"
