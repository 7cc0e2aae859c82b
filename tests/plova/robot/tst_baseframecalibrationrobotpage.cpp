// The base calibration page against the controller simulator: the six-point sequence and
// its guard, the calibration request and answers, the dynamics switch and the hand-entered
// frame that goes out in both orientation forms.

#include "robotpagesession.h"

#include "robot/baseframecalibrationrobotpage.h"

#include "rcsim/commands/calibrationcommands.h"

#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Each name is a controller command. Tests find it in the simulator's request log through sent()
// and lastSent(), and wait for its answer on the manager's command object for that name.
const QString kJointPos = QStringLiteral("motion.move.get_joint_pos");
const QString kCalibrate = QStringLiteral("robot.calibrate.frame");
const QString kSetBase = QStringLiteral("robot.frame.set_base_frame");
const QString kGetBase = QStringLiteral("robot.frame.get_base_frame");
const QString kGetDynamics = QStringLiteral("dynamic.control.get_dynamics_enable_state");
const QString kSetDynamics = QStringLiteral("dynamic.control.set_dynamics_enable_state");
const QString kToQuaternion = QStringLiteral("robot.frame.get_quaternion");
const QString kToEuler = QStringLiteral("robot.frame.get_rpy");
// Used as q1 and q4 with q2 and q3 at zero, next to an a angle of 90. Once the page shows it, a
// field reads back as 0.707107, and the checks compare against that rounded value.
const double Half = 0.7071067811865476; // cos 45°

// Builds a frame with position (x, x + 1, x + 2), Euler angles (a, 0, 0) and the four quaternion
// entries of q, so q needs at least four entries. pose(5, 90, ...) gives x 5, y 6 and z 7, which
// the load test reads back.
QJsonObject pose(double x, double a, const QJsonArray &q)
{
    return {{"pos", QJsonObject{{"x", x}, {"y", x + 1}, {"z", x + 2}}},
            {"ori", QJsonObject{{"euler", QJsonObject{{"a", a}, {"b", 0}, {"c", 0}}},
                                {"quaternion", QJsonObject{{"q1", q.at(0)},
                                                           {"q2", q.at(1)},
                                                           {"q3", q.at(2)},
                                                           {"q4", q.at(3)}}}}}};
}

} // namespace

// The session is prepared once, and every test function gets a new simulator, station and page
// from init() and cleanup().
class TestBaseFrameCalibrationRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session.prepare(); }
    void init();
    // Stopping after each test drops the station, the log capture and the simulator, so the next
    // init() starts from an empty request log.
    void cleanup() { m_session.stop(); }

    void loadShowsBaseFrameAndDynamics();
    void stepFollowsTakenPoints_data();
    void stepFollowsTakenPoints();
    void stepOutlastsUnavailability();
    void calibrationSendsTheLatestPointsInOrder();
    void guardDropsLateAnswers_data();
    void guardDropsLateAnswers();
    void confirmWhilePendingSendsNothing();
    void lateAnswersAreNotTakenForOtherRequests_data();
    void lateAnswersAreNotTakenForOtherRequests();
    void calibrateErrorCountsMissingAsZero();
    void dynamicsSwitch_data();
    void dynamicsSwitch();
    void manualFrameGoesOutInBothForms_data();
    void manualFrameGoesOutInBothForms();
    void orientationButtonsConvert();

private:
    // Searches the page widget's children by object name. Callers dereference the result, so the
    // name must exist on the page.
    template <typename W>
    W *child(const QString &name) const
    {
        return m_page->wgt()->findChild<W *>(name);
    }
    // Reads a senk::DoubleSpin field by its object name.
    double field(const QString &name) const { return child<senk::DoubleSpin>(name)->value(); }
    void setField(const QString &name, double value)
    {
        child<senk::DoubleSpin>(name)->setValue(value);
    }
    // Clicks point k with the arm's first joint at k * 10 + offset and waits for the answer.
    void takePoint(int k, double offset = 0);
    // Takes points 1 to 6 with default joints and expects step 7, which enables the confirm
    // button.
    void takeAllPoints();
    // Waits up to five seconds for the answer to the named command, whether or not the page makes
    // use of it.
    void awaitAnswer(const QString &name);

    RobotPageSession m_session;
    plova::BaseFrameCalibrationRobotPage *m_page = nullptr;
};

// Level 2 is the level at which the page works; stepOutlastsUnavailability shows that level 1
// disables it.
void TestBaseFrameCalibrationRobotPage::init()
{
    // The stores go in before the station connects, so the page's first load already shows
    // dynamics off and the frame pose(5, 90, ...).
    m_page = m_session.start<plova::BaseFrameCalibrationRobotPage>(2, [](rcsim::Simulator *sim) {
        sim->model()->store(kGetDynamics, {{"dynamics_enable_state", false}});
        sim->model()->store(kGetBase, {{"base_frame", pose(5, 90, {Half, 0, 0, Half})}});
    });
    QVERIFY(m_page);
}

void TestBaseFrameCalibrationRobotPage::awaitAnswer(const QString &name)
{
    // wait() runs the event loop until the command object changes, so the answer is processed
    // before the test goes on.
    QSignalSpy answered(fixture::manager()->cmdMobj(name), &doral::ModuleObject::changed);
    QVERIFY(answered.wait(5000));
}

void TestBaseFrameCalibrationRobotPage::takePoint(int k, double offset)
{
    // Only the first of the seven joints varies, so each point is known by its value. Point k gets
    // k * 10 + offset: takePoint(2, 5) sends 25.
    QVector<double> joints(7, 0.0);
    joints[0] = k * 10 + offset;
    m_session.sim->model()->setJoints(joints);
    // The spy is made before the click so that the answer cannot come in before it.
    QSignalSpy answered(fixture::manager()->cmdMobj(kJointPos), &doral::ModuleObject::changed);
    child<QPushButton>(QStringLiteral("btnP%1").arg(k))->click();
    QVERIFY(answered.wait(5000));
}

void TestBaseFrameCalibrationRobotPage::takeAllPoints()
{
    for (int k = 1; k <= 6; ++k)
        takePoint(k);
    // Step 7 is the step after all six points.
    QCOMPARE(m_page->currentStep(), 7);
}

void TestBaseFrameCalibrationRobotPage::loadShowsBaseFrameAndDynamics()
{
    // From pose(5, ...): Z is 5 + 2 = 7.
    QCOMPARE(field("dspnX"), 5.0);
    QCOMPARE(field("dspnZ"), 7.0);
    QCOMPARE(field("dspnA"), 90.0);
    QCOMPARE(field("dspnQ4"), 0.707107);
    QVERIFY(!child<senk::EnableButton>("btnEnable")->getIsEnabled());
    QCOMPARE(m_page->currentStep(), 1);
    QVERIFY(child<QRadioButton>("rdbEuler")->isChecked());
    QVERIFY(child<QWidget>("wgtQuaternion")->isHidden());

    // Dynamics reported on: not even the first point can be taken.
    m_session.sim->model()->store(kGetDynamics, {{"dynamics_enable_state", true}});
    // Reloads the page from the simulator, which now reports the dynamics on.
    m_page->loadNow();
    awaitAnswer(kGetDynamics);
    QVERIFY(child<senk::EnableButton>("btnEnable")->getIsEnabled());
    QVERIFY(!child<QPushButton>("btnP1")->isEnabled());
    // Step 0 is the state in which no point button is enabled.
    QCOMPARE(m_page->currentStep(), 0);
}

void TestBaseFrameCalibrationRobotPage::stepFollowsTakenPoints_data()
{
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<int>("step");

    QTest::newRow("none") << QList<int>{} << 1;
    QTest::newRow("first") << QList<int>{1} << 2;
    QTest::newRow("first three") << QList<int>{1, 2, 3} << 4;
    // Taking an earlier point again does not move the step back: 1, 2, 3, 2 stays at 4.
    QTest::newRow("point 2 again at step 4") << QList<int>{1, 2, 3, 2} << 4;
    QTest::newRow("five") << QList<int>{1, 2, 3, 4, 5} << 6;
    QTest::newRow("all six") << QList<int>{1, 2, 3, 4, 5, 6} << 7;
    QTest::newRow("point 1 again at step 7") << QList<int>{1, 2, 3, 4, 5, 6, 1} << 7;
}

void TestBaseFrameCalibrationRobotPage::stepFollowsTakenPoints()
{
    QFETCH(QList<int>, points);
    QFETCH(int, step);
    for (int k : points)
        takePoint(k);
    // The step is one more than the number of distinct points taken in order, and stops at 7.
    QCOMPARE(m_page->currentStep(), step);
    // Point k's button is enabled only while k is at most the step, so all six are enabled at step
    // 7.
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(child<QPushButton>(QStringLiteral("btnP%1").arg(k))->isEnabled(), k <= step);
    QCOMPARE(child<QPushButton>("btnConfirm")->isEnabled(), step == 7);
    // The picture of the point to take; at step 7 the last one stays.
    const QString picture =
        QStringLiteral(":/plova/images/calibration/base_point6_%1.jpg").arg(qMin(step, 6));
    // Without this check a missing resource would load as a null image, and a label with no pixmap
    // would compare equal to it.
    QVERIFY(QFile::exists(picture));
    QCOMPARE(child<QLabel>("lblPixmap")->pixmap(Qt::ReturnByValue).toImage(), QImage(picture));
}

// The page turns unavailable (the user level drops) while a point taken again is answered:
// the sequence keeps its step, and its picture, for when the page is available again.
void TestBaseFrameCalibrationRobotPage::stepOutlastsUnavailability()
{
    // Three points put the sequence at step 4 before point 2 is taken again.
    for (int k : {1, 2, 3})
        takePoint(k);
    QCOMPARE(m_page->currentStep(), 4);
    QSignalSpy answered(fixture::manager()->cmdMobj(kJointPos), &doral::ModuleObject::changed);
    child<QPushButton>("btnP2")->click();
    // The level drops right after the click, so the joint answer comes in while the page is
    // disabled.
    RobotPageSession::setLevel(1);
    QVERIFY(!m_page->wgt()->isEnabled());
    QVERIFY(answered.wait(5000));
    QCOMPARE(m_page->currentStep(), 4);

    // Back at level 2 the page shows the kept step: button 4 is on, button 5 is off, and the step
    // 4 picture is shown.
    RobotPageSession::setLevel(2);
    QVERIFY(m_page->wgt()->isEnabled());
    QCOMPARE(m_page->currentStep(), 4);
    QVERIFY(child<QPushButton>("btnP4")->isEnabled());
    QVERIFY(!child<QPushButton>("btnP5")->isEnabled());
    QCOMPARE(child<QLabel>("lblPixmap")->pixmap(Qt::ReturnByValue).toImage(),
             QImage(QStringLiteral(":/plova/images/calibration/base_point6_4.jpg")));
}

void TestBaseFrameCalibrationRobotPage::calibrationSendsTheLatestPointsInOrder()
{
    takeAllPoints();
    // Point 2 now carries 25 instead of 20, as firstJoints below expects.
    takePoint(2, 5); // replaces point 2
    // The tip fields become tip_vec. Its y is left at 0.
    setField("dspnAx", 1.5);
    setField("dspnAz", -3);
    const QJsonObject frame = pose(100, 30, {1, 0, 0, 0});
    // The simulator's calibration answer is pose(100, 30, ...), which should fill X 100, Y 101, A
    // 30 and Q1 1.
    rcsim::setCalibrationAnswer(m_session.sim->model(), {{"frame", frame}});
    child<QPushButton>("btnConfirm")->click();
    awaitAnswer(kCalibrate);

    const QJsonObject sent = m_session.lastSent(kCalibrate);
    QCOMPARE(sent.value("coordination_type").toString(), QString("base"));
    QCOMPARE(sent.value("point_num").toInt(), 6);
    QCOMPARE(sent.value("tip_vec").toObject(), (QJsonObject{{"x", 1.5}, {"y", 0}, {"z", -3}}));
    const QJsonArray points = sent.value("pos_vec").toArray();
    QCOMPARE(points.size(), 6);
    const double firstJoints[] = {10, 25, 30, 40, 50, 60};
    for (int i = 0; i < 6; ++i) {
        const QJsonObject point = points.at(i).toObject();
        QCOMPARE(point.value("inner_pos").toArray().at(0).toDouble(), firstJoints[i]);
        QCOMPARE(point.value("extern_pos").toArray().size(), 7);
    }
    QVERIFY(sent.value("tool_frame").isObject());
    QVERIFY(!sent.contains("rob_hold"));

    // The answer fills the manual fields; it is not written as the base frame.
    QCOMPARE(field("dspnX"), 100.0);
    QCOMPARE(field("dspnY"), 101.0);
    QCOMPARE(field("dspnA"), 30.0);
    QCOMPARE(field("dspnQ1"), 1.0);
    QVERIFY(m_session.log->titles("info").contains("Base frame calibrated successfully!"));
    // The round trip makes sure that a base frame request, had one been sent, would already be in
    // the log before it is counted.
    RobotPageSession::roundTrip();
    QCOMPARE(m_session.sent(kSetBase).size(), 0);
    // The points stay: the same calibration can be sent again.
    QCOMPARE(m_page->currentStep(), 7);
    child<QPushButton>("btnConfirm")->click();
    awaitAnswer(kCalibrate);
    // Sending again uses the same six points, so pos_vec is unchanged.
    QCOMPARE(m_session.lastSent(kCalibrate).value("pos_vec"), sent.value("pos_vec"));
}

void TestBaseFrameCalibrationRobotPage::guardDropsLateAnswers_data()
{
    QTest::addColumn<bool>("calibration"); // else a position
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("step");

    // The rows sit on both sides of the guard's limit: answers after 900 ms are used and answers
    // after 1100 ms are dropped. A used position moves to step 2, and a dropped one stays at 1.
    QTest::newRow("position after 900 ms is taken") << false << 900 << 2;
    QTest::newRow("position after 1100 ms is dropped") << false << 1100 << 1;
    QTest::newRow("calibration after 900 ms is taken") << true << 900 << 7;
    // A calibration answer dropped by the guard puts the sequence back at step 1, not at 7.
    QTest::newRow("calibration after 1100 ms restarts at point 1") << true << 1100 << 1;
}

void TestBaseFrameCalibrationRobotPage::guardDropsLateAnswers()
{
    QFETCH(bool, calibration);
    QFETCH(int, delay);
    QFETCH(int, step);
    if (calibration)
        takeAllPoints();
    const QString command = calibration ? kCalibrate : kJointPos;
    rcsim::setCalibrationAnswer(m_session.sim->model(), {{"frame", pose(100, 0, {1, 0, 0, 0})}});
    // Only the command under test is answered late.
    m_session.sim->setDelay(command, delay);
    m_session.sim->model()->setJoints(QVector<double>(7, 77.0));
    child<QPushButton>(calibration ? "btnConfirm" : "btnP1")->click();
    // Waits for the delayed answer itself, so a dropped answer has really come in before the step
    // is checked.
    awaitAnswer(command);
    QCOMPARE(m_page->currentStep(), step);
    // Only the dropped rows end at step 1.
    const bool taken = step != 1;
    if (calibration)
        QCOMPARE(field("dspnX") == 100.0, taken);
    QCOMPARE(m_session.log->titles("info").contains("Base frame calibrated successfully!"),
             calibration && taken);
    // A dropped calibration kept the points: the sequence can be walked again.
    if (calibration && !taken)
        QVERIFY(child<QPushButton>("btnP1")->isEnabled());
}

void TestBaseFrameCalibrationRobotPage::confirmWhilePendingSendsNothing()
{
    takeAllPoints();
    // The simulator never answers the joint request, so point 3's request stays pending while
    // confirm is clicked.
    m_session.sim->setDropped(kJointPos);
    child<QPushButton>("btnP3")->click();
    child<QPushButton>("btnConfirm")->click();
    // The round trip shows that a calibration request, had one been made, would have reached the
    // simulator.
    RobotPageSession::roundTrip();
    QCOMPARE(m_session.sent(kCalibrate).size(), 0);
}

void TestBaseFrameCalibrationRobotPage::lateAnswersAreNotTakenForOtherRequests_data()
{
    QTest::addColumn<bool>("calibration"); // the newer request, else point 2 again
    QTest::newRow("late position during the calibration") << true;
    QTest::newRow("late position during a newer position") << false;
}

// An answer the controller delivers after its request's guard gave up on it (a late
// answer still comes, up to the request time-out) belongs to that request only: the newer
// request gets its own answer.
void TestBaseFrameCalibrationRobotPage::lateAnswersAreNotTakenForOtherRequests()
{
    QFETCH(bool, calibration);
    takeAllPoints();
    rcsim::Simulator *sim = m_session.sim;
    // Held answers wait in the simulator until releaseHeld() sends them.
    sim->setHeld(kJointPos);
    child<QPushButton>("btnP2")->click();
    QTRY_COMPARE(sim->heldCount(kJointPos), 1);
    // The page stops waiting for the held request within ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->hasPendingRequest(), 10000); // its guard gave up
    const QString newer = calibration ? kCalibrate : kJointPos;
    sim->setHeld(newer);
    rcsim::setCalibrationAnswer(sim->model(), {{"frame", pose(100, 0, {1, 0, 0, 0})}});
    child<QPushButton>(calibration ? "btnConfirm" : "btnP2")->click();
    // In the position row two joint requests are held, the old one and the new one.
    QTRY_COMPARE(sim->heldCount(newer), calibration ? 1 : 2);

    sim->model()->setJoints(QVector<double>(7, 55.0)); // the late answer
    QSignalSpy completed(fixture::manager()->cmdMobj(kJointPos), &doral::ModuleObject::changed);
    // Each release sends one held answer, carrying the joints set just before it: 55 for the late
    // answer.
    QCOMPARE(sim->releaseHeld(kJointPos), 1);
    QVERIFY(completed.wait(5000));
    sim->model()->setJoints(QVector<double>(7, 66.0)); // the newer request's answer
    QCOMPARE(sim->releaseHeld(newer), 1);
    awaitAnswer(newer);

    QCOMPARE(m_page->currentStep(), 7);
    if (calibration) {
        QCOMPARE(field("dspnX"), 100.0);
        QVERIFY(m_session.log->titles("info").contains("Base frame calibrated successfully!"));
        return;
    }
    // Lifts the held commands so that the calibration below gets an answer.
    sim->clearOverrides();
    child<QPushButton>("btnConfirm")->click();
    awaitAnswer(kCalibrate);
    const QJsonArray points = m_session.lastSent(kCalibrate).value("pos_vec").toArray();
    // Point 2 sits at index 1 and must carry 66, the newer answer, not the late 55.
    QCOMPARE(points.at(1).toObject().value("inner_pos").toArray().at(0).toDouble(), 66.0);
}

void TestBaseFrameCalibrationRobotPage::calibrateErrorCountsMissingAsZero()
{
    takeAllPoints();
    // The reply gives only the x entry of calibrate_error, and the warning shows the missing y and
    // z as 0.
    m_session.sim->setReply(kCalibrate, 0, {{"calibrate_error", QJsonArray{1.5}}});
    child<QPushButton>("btnConfirm")->click();
    awaitAnswer(kCalibrate);
    QCOMPARE(m_session.log->titles("warning"),
             QStringList{"Calibrate error: (x: 1.5, y: 0, z: 0)."});
}

void TestBaseFrameCalibrationRobotPage::dynamicsSwitch_data()
{
    // points is how many points are taken first, and errorCode, when not zero, is the simulator's
    // error for the set command.
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("on"); // the switch in the end
    QTest::addColumn<QString>("message");

    QTest::newRow("on at step 1") << 0 << 0 << true << true << "";
    // A refused request is still sent, but the switch stays off.
    QTest::newRow("on at step 1, refused") << 0 << 10001 << true << false << "";
    // With any point taken the page sends nothing and shows the info message instead.
    QTest::newRow("on at step 2")
        << 1 << 0 << false << false
        << "Base frame is being calibrated! Please turn on dynamics after calibration.";
    QTest::newRow("on at step 7")
        << 6 << 0 << false << false
        << "Base frame is being calibrated! Please turn on dynamics after calibration.";
}

void TestBaseFrameCalibrationRobotPage::dynamicsSwitch()
{
    QFETCH(int, points);
    QFETCH(int, errorCode);
    QFETCH(bool, sent);
    QFETCH(bool, on);
    QFETCH(QString, message);
    for (int k = 1; k <= points; ++k)
        takePoint(k);
    if (errorCode)
        m_session.sim->setErrorCode(kSetDynamics, errorCode);
    auto *button = child<senk::EnableButton>("btnEnable");
    QTest::mouseClick(button, Qt::LeftButton);
    if (sent)
        awaitAnswer(kSetDynamics);
    // The round trip lets a set request, had one been sent, reach the log before it is counted.
    RobotPageSession::roundTrip();
    QCOMPARE(m_session.sent(kSetDynamics).size(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(m_session.lastSent(kSetDynamics).value("dynamics_enable_state").toBool(), true);
    QCOMPARE(button->getIsEnabled(), on);
    // With the dynamics on no first point can be taken.
    if (points == 0)
        QCOMPARE(child<QPushButton>("btnP1")->isEnabled(), !on);
    // With an empty message the row expects no empty info title.
    QCOMPARE(m_session.log->titles("info").contains(message), !message.isEmpty());
}

void TestBaseFrameCalibrationRobotPage::manualFrameGoesOutInBothForms_data()
{
    // euler picks the form that is typed, and conversionDropped makes the simulator leave the
    // conversion to the other form unanswered.
    QTest::addColumn<bool>("euler");
    QTest::addColumn<bool>("conversionDropped");

    QTest::newRow("Euler typed") << true << false;
    QTest::newRow("quaternion typed") << false << false;
    QTest::newRow("Euler typed, no conversion") << true << true;
    QTest::newRow("quaternion typed, no conversion") << false << true;
}

void TestBaseFrameCalibrationRobotPage::manualFrameGoesOutInBothForms()
{
    QFETCH(bool, euler);
    QFETCH(bool, conversionDropped);
    setField("dspnX", 11);
    setField("dspnY", 12);
    setField("dspnZ", 13);
    // 90° about z in both forms; only the selected one is typed.
    setField("dspnA", euler ? 90 : 0);
    setField("dspnQ1", euler ? 1 : Half);
    setField("dspnQ4", euler ? 0 : Half);
    if (!euler)
        child<QRadioButton>("rdbQuaternion")->setChecked(true);
    // Euler typed needs the quaternion conversion, and quaternion typed needs the Euler one.
    if (conversionDropped)
        m_session.sim->setDropped(euler ? kToQuaternion : kToEuler);
    child<QPushButton>("btnManualConfirm")->click();
    // The round trip lets the conversion and any set request finish before the log is read.
    RobotPageSession::roundTrip();
    if (conversionDropped) {
        QCOMPARE(m_session.sent(kSetBase).size(), 0);
        QCOMPARE(m_session.log->titles("error"),
                 QStringList{"Base frame conversion failed, nothing was sent."});
        return;
    }
    const QJsonObject frame = m_session.lastSent(kSetBase).value("base_frame").toObject();
    QCOMPARE(frame.value("pos").toObject(), (QJsonObject{{"x", 11}, {"y", 12}, {"z", 13}}));
    const QJsonObject orientation = frame.value("ori").toObject();
    const QJsonObject angles = orientation.value("euler").toObject();
    const QJsonObject quaternion = orientation.value("quaternion").toObject();
    // Both forms are compared with a tolerance of 1e-4, because one of them comes back from the
    // simulator's conversion.
    QVERIFY(qAbs(angles.value("a").toDouble() - 90) < 1e-4);
    QVERIFY(qAbs(angles.value("b").toDouble()) < 1e-4);
    QVERIFY(qAbs(quaternion.value("q1").toDouble() - Half) < 1e-4);
    QVERIFY(qAbs(quaternion.value("q4").toDouble() - Half) < 1e-4);
    QVERIFY(qAbs(quaternion.value("q2").toDouble()) < 1e-4);
    QVERIFY(m_session.log->titles("info").contains(
        "Base frame calibrated successfully! Please close dynamic and reboot rc."));
    // The fields keep what was typed.
    QCOMPARE(field(euler ? "dspnQ1" : "dspnA"), euler ? 1.0 : 0.0);
}

void TestBaseFrameCalibrationRobotPage::orientationButtonsConvert()
{
    setField("dspnA", 90);
    // Switching the form converts the shown angles through the controller, so the quaternion
    // fields are checked with QTRY.
    QTest::mouseClick(child<QRadioButton>("rdbQuaternion"), Qt::LeftButton);
    QVERIFY(child<QWidget>("wgtEuler")->isHidden());
    QVERIFY(!child<QWidget>("wgtQuaternion")->isHidden());
    // A 90 degree a angle converts to Q1 and Q4 of 0.707107.
    QTRY_COMPARE(field("dspnQ4"), 0.707107);
    QCOMPARE(field("dspnQ1"), 0.707107);

    setField("dspnQ1", 0);
    setField("dspnQ4", 1); // 180° about z
    QTest::mouseClick(child<QRadioButton>("rdbEuler"), Qt::LeftButton);
    QVERIFY(child<QWidget>("wgtQuaternion")->isHidden());
    // A Q4 of 1 with Q1 at 0 converts back to an a angle of 180.
    QTRY_COMPARE(field("dspnA"), 180.0);
    // The conversion request carried the typed quaternion.
    QCOMPARE(m_session.lastSent(kToEuler).value("q4").toDouble(), 1.0);
}

// Runs initTestCase once, then each test function between init() and cleanup(), running its _data
// function first where there is one.
QTEST_MAIN(TestBaseFrameCalibrationRobotPage)
#include "tst_baseframecalibrationrobotpage.moc"
