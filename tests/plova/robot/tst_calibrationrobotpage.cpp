// The zero calibration page against the controller simulator: which buttons ask before they
// send, what each sends, and the joint values that follow the controller only while the
// page is shown.

#include "robotpagesession.h"

#include "robot/calibrationrobotpage.h"
#include "robot/controllerrobotpage.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

namespace {

// kZero and kForce are the two calibration commands the buttons send. kMonitor is the notification
// that carries the joint and torque lists.
const QString kZero = QStringLiteral("robot.calibrate.zero");
const QString kForce = QStringLiteral("robot.calibrate.force");
const QString kMonitor = QStringLiteral("motion.move.monitor");

// Seven consecutive values: series(10) gives 10, 11 and so on up to 16.
QJsonArray series(double first)
{
    QJsonArray values;
    for (int i = 0; i < 7; ++i)
        values.append(first + i);
    return values;
}

// The texts the seven labels show for zero values.
QStringList zeros()
{
    return QStringList{"0", "0", "0", "0", "0", "0", "0"};
}

} // namespace

class TestCalibrationRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session.prepare(); }
    void init();
    void cleanup() { m_session.stop(); }

    void buttonsSendTheirCalibration_data();
    void buttonsSendTheirCalibration();
    void valuesFollowOnlyWhileShown();
    void shortListsShowZero_data();
    void shortListsShowZero();

private:
    QString label(const QString &name) const
    {
        return m_page->wgt()->findChild<QLabel *>(name)->text();
    }
    // Collects the texts of prefix1 to prefix7. For example, "lblJ" reads lblJ1 to lblJ7.
    QStringList labels(const QString &prefix) const
    {
        QStringList texts;
        for (int n = 1; n <= 7; ++n)
            texts << label(prefix + QString::number(n));
        return texts;
    }
    // Pushes one notification from the simulator, then waits for a round trip so the client has
    // received it. The QVERIFY ends only this helper when it fails.
    void monitor(double firstJoint, double firstTorque)
    {
        QVERIFY(m_session.sim->notify(
            kMonitor, {{"joint", series(firstJoint)}, {"torque", series(firstTorque)}}));
        RobotPageSession::roundTrip();
    }

    RobotPageSession m_session;
    plova::CalibrationRobotPage *m_page = nullptr;
};

void TestCalibrationRobotPage::init()
{
    // Level 2 is enough for this page to be enabled.
    m_page = m_session.start<plova::CalibrationRobotPage>(2);
    QVERIFY(m_page);
    QVERIFY(m_page->wgt()->isEnabled());
}

void TestCalibrationRobotPage::buttonsSendTheirCalibration_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("command"); // empty: nothing is sent
    QTest::addColumn<QJsonObject>("data");

    const int ok = QMessageBox::Ok;
    const int cancel = QMessageBox::Cancel;
    // Both zero buttons, the J7 zero and force ask for confirmation first, and Cancel sends
    // nothing. The torque buttons send kForce with a zero-based index (J1 is 0, J7 is 6) without
    // asking, even when the prepared answer is Cancel.
    QTest::newRow("zero, all joints, Ok") << "btnZero" << ok << true << kZero << QJsonObject();
    QTest::newRow("zero, all joints, Cancel") << "btnZero" << cancel << true << "" << QJsonObject();
    QTest::newRow("force, all joints, Ok") << "btnForce" << ok << true << kForce << QJsonObject();
    QTest::newRow("force, all joints, Cancel")
        << "btnForce" << cancel << true << "" << QJsonObject();
    QTest::newRow("zero of J7, Ok") << "btnZero7" << ok << true << kZero
                                    << QJsonObject{{"index", 6}};
    QTest::newRow("zero of J7, Cancel") << "btnZero7" << cancel << true << "" << QJsonObject();
    QTest::newRow("torque of J1 asks nothing")
        << "btnTorque1" << cancel << false << kForce << QJsonObject{{"index", 0}};
    QTest::newRow("torque of J7") << "btnTorque7" << ok << false << kForce
                                  << QJsonObject{{"index", 6}};
}

void TestCalibrationRobotPage::buttonsSendTheirCalibration()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(QString, command);
    QFETCH(QJsonObject, data);
    // The session's automatic answer returns this button to any question the page asks.
    m_session.answer = QMessageBox::StandardButton(answer);
    m_page->wgt()->findChild<QPushButton *>(button)->click();
    RobotPageSession::roundTrip();
    const QStringList expected =
        asks ? QStringList{"info: Please confirm if it is at mechanical zero and calibration is "
                           "about to start!"}
             : QStringList();
    QCOMPARE(m_session.questions, expected);
    // Both commands are counted together, so a button sending the wrong one of the two still fails
    // the total or the data check.
    const int zeros = m_session.sent(kZero).size();
    const int forces = m_session.sent(kForce).size();
    QCOMPARE(zeros + forces, command.isEmpty() ? 0 : 1);
    if (!command.isEmpty())
        QCOMPARE(m_session.lastSent(command), data);
}

void TestCalibrationRobotPage::valuesFollowOnlyWhileShown()
{
    // Shown before any change: the labels hold the node's values already.
    QCOMPARE(labels("lblJ"), zeros());
    // The first notification gives 10 to 16 for the joints and 20 to 26 for the torques.
    monitor(10, 20);
    QTRY_COMPARE(label("lblJ1"), QString("10"));
    QCOMPARE(labels("lblJ").last(), QString("16"));
    QCOMPARE(labels("lblT"), (QStringList{"20", "21", "22", "23", "24", "25", "26"}));

    // With another page shown, the notification at 30 and 40 still reaches the joint node, but the
    // labels keep 10 and 26.
    auto *other = m_session.station->page<plova::ControllerRobotPage>();
    m_session.station->show(other);
    monitor(30, 40);
    QCOMPARE(doral::m("mestra.r.joint")->get().toList().first().toDouble(), 30.0);
    QCOMPARE(label("lblJ1"), QString("10"));
    QCOMPARE(label("lblT7"), QString("26"));

    // Shown again: the values of now at once, then each change.
    m_session.station->show(m_page);
    // Showing the page again fills the labels at once, without waiting for a new notification.
    QCOMPARE(label("lblJ1"), QString("30"));
    QCOMPARE(label("lblT1"), QString("40"));
    monitor(50, 60);
    // The next notification at 50 and 60 updates the shown page: J7 becomes 56 and T7 becomes 66.
    QTRY_COMPARE(label("lblJ7"), QString("56"));
    QCOMPARE(label("lblT7"), QString("66"));
}

void TestCalibrationRobotPage::shortListsShowZero_data()
{
    QTest::addColumn<QVariant>("values");
    QTest::addColumn<QStringList>("shown");

    // A list shorter than seven, an empty one and a value that is not a list all show "0" for each
    // missing joint.
    QTest::newRow("two values") << QVariant(QVariantList{1.5, -2})
                                << QStringList{"1.5", "-2", "0", "0", "0", "0", "0"};
    QTest::newRow("empty") << QVariant(QVariantList()) << zeros();
    QTest::newRow("no list") << QVariant() << zeros();
}

void TestCalibrationRobotPage::shortListsShowZero()
{
    QFETCH(QVariant, values);
    QFETCH(QStringList, shown);
    // Every label is first set to 9, so a label the short list leaves alone would show 9 instead
    // of 0.
    m_page->refreshJoint(QVariantList{9, 9, 9, 9, 9, 9, 9});
    m_page->refreshJoint(values);
    QCOMPARE(labels("lblJ"), shown);
    m_page->refreshTorque(values);
    QCOMPARE(labels("lblT"), shown);
}

QTEST_MAIN(TestCalibrationRobotPage)
#include "tst_calibrationrobotpage.moc"
