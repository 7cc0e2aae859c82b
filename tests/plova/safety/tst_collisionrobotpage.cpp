// The collision detection page against the controller simulator: the level is chosen while
// detection is off, and the controller's report of the detection state moves the switch
// without writing anything.

#include "safetypagefixture.h"

#include "safety/collisionrobotpage.h"

#include <senk/enablebutton.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

class TestCollisionRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fixture::prepare(); }
    // Every test starts with detection off and coeff_level 2, which the level box shows as High in
    // levelIsChosenWhileDetectionIsOff.
    void init() { f.start({{"enable", false}, {"coeff_level", 2}}); }
    void cleanup() { f.stop(); }

    void levelIsChosenWhileDetectionIsOff();
    void report_data();
    void report();
    void loadLocksTheLevelEvenWhenTheSwitchShowedOn();

private:
    using Fixture = SafetyPageFixture<plova::CollisionRobotPage>;

    senk::EnableButton *button() const { return f.widget<senk::EnableButton>("btnEnable"); }
    QGroupBox *levelBox() const { return f.widget<QGroupBox>("groupBox"); }

    Fixture f{QStringLiteral("collision")};
};

// Choosing index 1 sends one set request that stores coeff_level 1; turning detection on with the
// space key then locks the level box, and turning it off unlocks it.
void TestCollisionRobotPage::levelIsChosenWhileDetectionIsOff()
{
    auto *level = f.widget<QComboBox>("cmbF1");
    QCOMPARE(level->currentText(), QString("High"));
    QVERIFY(f.widget<QLabel>("lblNote")->text().contains("4. Mechanical zero calibration;"));
    level->setCurrentIndex(1);
    QTRY_COMPARE(f.sim->requestCount(f.set), 1);
    QCOMPARE(f.stored().value("coeff_level").toInt(), 1);

    QTest::keyClick(button(), Qt::Key_Space);
    // Checked at once, before the stored enable is awaited: the lock follows the switch without
    // waiting for the controller.
    QVERIFY(!levelBox()->isEnabled());
    QTRY_COMPARE(f.stored().value("enable").toBool(), true);
    QTest::keyClick(button(), Qt::Key_Space);
    QVERIFY(levelBox()->isEnabled());
}

void TestCollisionRobotPage::report_data()
{
    QTest::addColumn<bool>("detectionWasOn");
    QTest::addColumn<bool>("reported");

    // The rows cover three of the four pairs; each loads coeff_level 0 with the first value as
    // enable.
    QTest::newRow("off while on") << true << false;
    QTest::newRow("on while off") << false << true;
    QTest::newRow("on while on") << true << true;
}

void TestCollisionRobotPage::report()
{
    QFETCH(bool, detectionWasOn);
    QFETCH(bool, reported);
    f.load({{"enable", detectionWasOn}, {"coeff_level", 0}});
    // Cleared after the load, so the count of set requests at the end covers only the report.
    f.sim->clearRequestLog();
    QVERIFY(f.sim->notify("safety.collision.set_state", {{"collision_state", reported}}));
    f.roundTrip();
    QTRY_COMPARE(button()->getIsEnabled(), reported);
    // The level keeps its lock until the next load or toggle; nothing is written or sent.
    QCOMPARE(levelBox()->isEnabled(), !detectionWasOn);
    // The node still holds the loaded enable, so the report reached only the switch.
    QCOMPARE(doral::m(f.node + ".enable")->getBool(), detectionWasOn);
    QVERIFY(!f.page->isSavePending());
    // A second round trip before the count, so that a write started by the report would be counted
    // too.
    f.roundTrip();
    QCOMPARE(f.sim->requestCount(f.set), 0);
}

void TestCollisionRobotPage::loadLocksTheLevelEvenWhenTheSwitchShowedOn()
{
    // The report turns the switch on while the level box stays enabled; the load below with enable
    // true then locks it.
    QVERIFY(f.sim->notify("safety.collision.set_state", {{"collision_state", true}}));
    f.roundTrip();
    QTRY_VERIFY(button()->getIsEnabled());
    QVERIFY(levelBox()->isEnabled());
    f.load({{"enable", true}});
    QVERIFY(button()->getIsEnabled());
    QVERIFY(!levelBox()->isEnabled());
}

QTEST_MAIN(TestCollisionRobotPage)
#include "tst_collisionrobotpage.moc"
