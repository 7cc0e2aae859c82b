// The collaboration page against the controller simulator: the question before it is
// switched off while the safe area acts by it (only Ok switches off), the limits as the
// fields show them, and the total momentum that the page passes through untouched.

#include "safetypagefixture.h"

#include "safety/collaborationrobotpage.h"

#include <senk/enablebutton.h>

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>

namespace {

// The question the page asks before switching off. The auto answer records it with "warning: " in
// front.
const char *const kQuestion =
    "The security zone is open and the collaboration mode is triggered, whether to continue "
    "execution?";

} // namespace

class TestCollaborationRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { mestra::ManagerHelper::setAutoAnswer(nullptr); }
    // The seeded enable of true starts the page with collaboration on and its groups locked.
    void init() { f.start({{"enable", true}}); }
    void cleanup() { f.stop(); }

    void formRangesAndTheLockedMomentum();
    void switchOff_data();
    void switchOff();
    void switchOnLocksWithoutAsking();
    void fieldsShowWhatTheyCanHold();
    void totalMomentumPassesThroughUnchanged();

private:
    using Fixture = SafetyPageFixture<plova::CollaborationRobotPage>;

    senk::EnableButton *button() const { return f.widget<senk::EnableButton>("btnEnable"); }
    QDoubleSpinBox *spin(const QString &name) const { return f.widget<QDoubleSpinBox>(name); }
    bool groupsLocked() const;
    void setArea(bool enable, int action);

    Fixture f{QStringLiteral("collaboration")};
    // Returned by the auto answer when the question comes with Ok and Cancel and Ok as the
    // default.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
    QStringList m_questions;
    // What the page showed and sent while the question was open.
    bool m_onDuringQuestion = false;
    // Stays -1 until a question has been asked.
    int m_setsDuringQuestion = -1;
};

void TestCollaborationRobotPage::initTestCase()
{
    Fixture::prepare();
    // Records each question and whether the page still showed collaboration as on at that moment.
    // It counts the set requests after a round trip, so a set sent before the answer would show
    // up. Any other button layout is answered as a closed box (NoButton).
    mestra::ManagerHelper::setAutoAnswer([this](const QString &kind, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) {
        m_questions << kind + ": " + text;
        m_onDuringQuestion = button()->getIsEnabled();
        f.roundTrip();
        m_setsDuringQuestion = f.sim->requestCount(f.set);
        if (buttons != (QMessageBox::Ok | QMessageBox::Cancel) || defaultButton != QMessageBox::Ok)
            return QMessageBox::NoButton;
        return m_answer;
    });
}

bool TestCollaborationRobotPage::groupsLocked() const
{
    // These groups lock and unlock together. A mixed state logs a warning and counts as not
    // locked.
    const QStringList groups{"groupBox_2", "grbJms", "grbJmt", "grbTms", "grbTp"};
    int locked = 0;
    for (const QString &name : groups)
        locked += f.widget<QGroupBox>(name)->isEnabled() ? 0 : 1;
    if (locked != 0 && locked != groups.size())
        qWarning() << "only some groups are locked";
    return locked == groups.size();
}

void TestCollaborationRobotPage::setArea(bool enable, int action)
{
    // The area is set straight in the module tree. The round trip and the cleared log keep the
    // area's own requests out of the set counts.
    doral::ModuleManager::rootMobj()->set(nullptr, "plova.robot.area.enable", enable);
    doral::ModuleManager::rootMobj()->set(nullptr, "plova.robot.area.action", action);
    f.roundTrip();
    f.sim->clearRequestLog();
}

void TestCollaborationRobotPage::formRangesAndTheLockedMomentum()
{
    // Each listed field must take values from 0 to its maximum, with six decimals and no arrow
    // buttons.
    const struct
    {
        const char *field;
        double maximum;
    } ranges[] = {{"dspnOverride", 10000}, {"dspnJ1Jms", 15},  {"dspnJ7Jms", 15},
                  {"dspnJ1Jmt", 10000},    {"dspnJ1Tms", 250}, {"dspnJ1Tp", 10000},
                  {"dspnJ1Tm", 10000}};
    for (const auto &range : ranges) {
        QDoubleSpinBox *field = spin(range.field);
        QVERIFY2(field, range.field);
        QCOMPARE(field->minimum(), 0.0);
        QCOMPARE(field->maximum(), range.maximum);
        QCOMPARE(field->decimals(), 6);
        QCOMPARE(field->buttonSymbols(), QAbstractSpinBox::NoButtons);
    }
    // grbTm stays disabled both while collaboration is on and after space switches it off.
    QVERIFY(!f.widget<QGroupBox>("grbTm")->isEnabled());
    QTest::keyClick(button(), Qt::Key_Space);
    QVERIFY(!groupsLocked());
    QVERIFY(!f.widget<QGroupBox>("grbTm")->isEnabled());
}

void TestCollaborationRobotPage::switchOff_data()
{
    QTest::addColumn<bool>("areaOn");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("off");

    // Only an area that is on and acts by collaboration (action 0) asks. Ok switches off; Cancel
    // or a closed box keeps collaboration on.
    QTest::newRow("area off") << false << 0 << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("area with stop 1") << true << 1 << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("area by collaboration, Ok")
        << true << 0 << int(QMessageBox::Ok) << true << true;
    QTest::newRow("area by collaboration, Cancel")
        << true << 0 << int(QMessageBox::Cancel) << true << false;
    QTest::newRow("area by collaboration, box closed")
        << true << 0 << int(QMessageBox::NoButton) << true << false;
}

void TestCollaborationRobotPage::switchOff()
{
    QFETCH(bool, areaOn);
    QFETCH(int, action);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, off);
    setArea(areaOn, action);
    m_answer = QMessageBox::StandardButton(answer);
    m_questions.clear();
    QVERIFY(button()->getIsEnabled());
    QVERIFY(groupsLocked());

    QTest::keyClick(button(), Qt::Key_Space);
    QCOMPARE(m_questions, asked ? QStringList{QString("warning: ") + kQuestion} : QStringList());
    if (asked) {
        QVERIFY(m_onDuringQuestion);
        // While the question is open the button still shows on and no set request has been sent.
        QCOMPARE(m_setsDuringQuestion, 0);
    }
    QCOMPARE(button()->getIsEnabled(), !off);
    QCOMPARE(groupsLocked(), !off);
    if (off) {
        QTRY_COMPARE(f.sim->requestCount(f.set), 1);
        QCOMPARE(f.stored().value("enable").toBool(), false);
    } else {
        // A refused switch-off leaves no save pending, sends no set request and keeps the field
        // true.
        QVERIFY(!f.page->isSavePending());
        f.roundTrip();
        QCOMPARE(f.sim->requestCount(f.set), 0);
        QCOMPARE(f.field("enable")->getBool(), true);
        // Later edits are saved again.
        QTest::keyClick(button(), Qt::Key_Space);
        QCOMPARE(f.stored().value("enable").toBool(), true);
    }
}

void TestCollaborationRobotPage::switchOnLocksWithoutAsking()
{
    setArea(true, 0);
    // With collaboration loaded as off, switching it on locks the groups and saves by itself. This
    // happens without asking, even though the area acts by collaboration.
    f.load({{"enable", false}});
    QVERIFY(!groupsLocked());
    m_questions.clear();
    QTest::keyClick(button(), Qt::Key_Space);
    QVERIFY(m_questions.isEmpty());
    QVERIFY(groupsLocked());
    QTRY_COMPARE(f.stored().value("enable").toBool(), true);
}

void TestCollaborationRobotPage::fieldsShowWhatTheyCanHold()
{
    // Values the fields cannot hold are clamped: 20000 becomes 10000, a speed of 20 becomes 15, -4
    // becomes 0 and 300.12 becomes 250. Joints that are missing show 0.
    f.load({{"enable", false},
            {"override", 20000},
            {"limit", QJsonObject{{"jnt_max_speed", QJsonArray{20, 1.5, 3}},
                                  {"jnt_max_torque", QJsonArray{-4, 5, 6, 7, 8, 9, 10, 11}},
                                  {"enable_tcp_max_speed", true},
                                  {"tcp_max_speed", 300.1234567}}}});
    QCOMPARE(spin("dspnOverride")->value(), 10000.0);
    QCOMPARE(spin("dspnJ1Jms")->value(), 15.0);
    QCOMPARE(spin("dspnJ2Jms")->value(), 1.5);
    QCOMPARE(spin("dspnJ4Jms")->value(), 0.0);
    QCOMPARE(spin("dspnJ1Jmt")->value(), 0.0);
    QCOMPARE(spin("dspnJ1Tms")->value(), 250.0);
    QVERIFY(f.widget<senk::EnableButton>("btnEnableTms")->getIsEnabled());

    f.save();
    const QJsonObject limit = f.stored().value("limit").toObject();
    // Joint lists are saved with seven entries. The three given speeds are padded with zeros, and
    // the eighth torque (11) is dropped.
    QCOMPARE(jsonNumbers(limit.value("jnt_max_speed")), (QList<double>{15, 1.5, 3, 0, 0, 0, 0}));
    QCOMPARE(jsonNumbers(limit.value("jnt_max_torque")), (QList<double>{0, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(limit.value("tcp_max_speed").toDouble(), 250.0);
    QCOMPARE(limit.value("enable_tcp_max_speed").toBool(), true);
    QCOMPARE(f.stored().value("override").toDouble(), 10000.0);
}

void TestCollaborationRobotPage::totalMomentumPassesThroughUnchanged()
{
    // The total momentum shows clamped to 10000 in its locked field. Editing dspnJ1Tp saves by
    // itself, and the store must keep the loaded 12345.5 unchanged.
    f.load({{"enable", false},
            {"limit", QJsonObject{{"enable_total_momentum", true}, {"total_momentum", 12345.5}}}});
    QCOMPARE(spin("dspnJ1Tm")->value(), 10000.0);
    QVERIFY(f.widget<senk::EnableButton>("btnEnableTm")->getIsEnabled());
    spin("dspnJ1Tp")->setValue(7);
    QTRY_COMPARE(f.sim->requestCount(f.set), 1);
    const QJsonObject limit = f.stored().value("limit").toObject();
    QCOMPARE(limit.value("total_power").toDouble(), 7.0);
    QCOMPARE(limit.value("total_momentum").toDouble(), 12345.5);
    QCOMPARE(limit.value("enable_total_momentum").toBool(), true);
}

QTEST_MAIN(TestCollaborationRobotPage)
#include "tst_collaborationrobotpage.moc"
