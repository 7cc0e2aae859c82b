// The virtual wall page against the controller simulator: the drag gate of the operator's
// switch, the controller's reports of the wall's state, the two wall types and what a save
// writes of them, the centre taken from the arm, and the page's use while dragging.

#include "safetypagefixture.h"

#include "safety/virtualwallrobotpage.h"

#include <senk/enablebutton.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

namespace {

// The wall's state reports are notified on kStateChange; kPos is the command the simulator is told
// to drop in the no-answer row.
const QString kStateChange = QStringLiteral("safety.virtual_wall.state_change");
const QString kPos = QStringLiteral("motion.move.get_pos");
// Compared word for word with the logged title, spelling included.
const char *const kDragWarning = "Please enable Drag in catersian space!";

void setNode(const QString &path, const QVariant &value)
{
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}

// space 1 is Cartesian and 0 joint space, as the rows of operatorSwitch name them.
void setDrag(bool enable, int space)
{
    setNode("plova.sidemove.drag.enable", enable);
    setNode("plova.sidemove.drag.space", space);
}

QJsonObject xyz(double x, double y, double z)
{
    return {{"x", x}, {"y", y}, {"z", z}};
}

// Both types with values of their own.
QJsonObject bothTypes()
{
    // Sphere centre 1, 2, 3 with radius 4; cuboid centre 5, 6, 7 with border 8, 9, -10, so each
    // shown value tells which type it came from.
    return {
        {"sphere", QJsonObject{{"center", xyz(1, 2, 3)}, {"border", QJsonObject{{"radius", 4}}}}},
        {"cuboid", QJsonObject{{"center", xyz(5, 6, 7)}, {"border", xyz(8, 9, -10)}}}};
}

} // namespace

class TestVirtualWallRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fixture::prepare(); }
    void init() { f.start({{"enable", false}}); }
    void cleanup();

    void formAndHelpText();
    void operatorSwitch_data();
    void operatorSwitch();
    void controllerReport_data();
    void controllerReport();
    void loadShowsTheWallOnWithoutDrag();
    void types_data();
    void types();
    void currentPosition_data();
    void currentPosition();
    void availability_data();
    void availability();

private:
    using Fixture = SafetyPageFixture<plova::VirtualWallRobotPage>;

    senk::EnableButton *button() const { return f.widget<senk::EnableButton>("btnEnable"); }
    QComboBox *type() const { return f.widget<QComboBox>("cmbWall"); }
    double value(const QString &name) const { return f.widget<QDoubleSpinBox>(name)->value(); }
    bool locked() const;

    Fixture f{QStringLiteral("virtual_wall")};
};

// The drag and level nodes outlive the fixture, so each test leaves them at drag off, space 0,
// level 0.
void TestVirtualWallRobotPage::cleanup()
{
    f.stop();
    setDrag(false, 0);
    setNode("mestra.r.level", 0);
}

// True only when the type box and both value groups are disabled; a split between them is only
// warned about, and then counts as unlocked.
bool TestVirtualWallRobotPage::locked() const
{
    const bool typeLocked = !type()->isEnabled();
    const bool centreLocked = !f.widget<QGroupBox>("groupBox_2")->isEnabled();
    const bool borderLocked = !f.widget<QGroupBox>("groupBox_3")->isEnabled();
    if (typeLocked != centreLocked || centreLocked != borderLocked)
        qWarning() << "the wall's groups lock apart";
    return typeLocked && centreLocked && borderLocked;
}

void TestVirtualWallRobotPage::formAndHelpText()
{
    // Role 256 is Qt::UserRole, which holds the type name for each entry.
    QCOMPARE(type()->itemData(0, 256).toString(), QString("sphere"));
    QCOMPARE(type()->itemData(1, 256).toString(), QString("cuboid"));
    // The sphere entry comes first and is the one shown: wgtR is visible and wgtB hidden.
    QVERIFY(!f.widget<QWidget>("wgtB")->isVisible());
    QVERIFY(f.widget<QWidget>("wgtR")->isVisible());
    const QString help = f.widget<QLabel>("lblNote")->text();
    QVERIFY(help.contains(QString::fromUtf8("Step3\uff1a")));
    QVERIFY(help.contains("limit the operating space of the end flange."));
    QCOMPARE(f.widget<QDoubleSpinBox>("dspnRadius")->minimum(), 0.0);
    QCOMPARE(f.widget<QDoubleSpinBox>("dspnBorderX")->minimum(), -10000.0);
    QCOMPARE(f.widget<QDoubleSpinBox>("dspnCenterZ")->decimals(), 6);
}

void TestVirtualWallRobotPage::operatorSwitch_data()
{
    QTest::addColumn<bool>("dragOn");
    QTest::addColumn<int>("space");
    QTest::addColumn<bool>("wallWasOn");
    QTest::addColumn<bool>("warned");

    // Turning the wall on needs drag enabled in Cartesian space; either other case logs the
    // warning and leaves the switch off. Turning it off needs no drag.
    QTest::newRow("on without drag") << false << 1 << false << true;
    QTest::newRow("on with drag in joint space") << true << 0 << false << true;
    QTest::newRow("on with drag in Cartesian space") << true << 1 << false << false;
    QTest::newRow("off without drag") << false << 0 << true << false;
}

void TestVirtualWallRobotPage::operatorSwitch()
{
    QFETCH(bool, dragOn);
    QFETCH(int, space);
    QFETCH(bool, wallWasOn);
    QFETCH(bool, warned);
    // The off row loads the wall on first and clears the log so only the press's set request is
    // counted.
    if (wallWasOn) {
        f.load({{"enable", true}});
        f.sim->clearRequestLog();
    }
    setDrag(dragOn, space);
    QTest::keyClick(button(), Qt::Key_Space);
    // The switch ends on only when an off wall was turned on without a warning.
    const bool on = !wallWasOn && !warned;
    QCOMPARE(f.log->titles(), warned ? QStringList{kDragWarning} : QStringList());
    QCOMPARE(button()->getIsEnabled(), on);
    QCOMPARE(locked(), on);
    // A refused press leaves nothing to save and sends nothing.
    if (warned) {
        QVERIFY(!f.page->isSavePending());
        f.roundTrip();
        QCOMPARE(f.sim->requestCount(f.set), 0);
    } else {
        QTRY_COMPARE(f.sim->requestCount(f.set), 1);
        // The set request carries the new enable.
        QCOMPARE(f.stored().value("enable").toBool(), on);
    }
}

void TestVirtualWallRobotPage::controllerReport_data()
{
    QTest::addColumn<bool>("wallWasOn");
    QTest::addColumn<QJsonObject>("report");
    QTest::addColumn<bool>("dragOn");
    QTest::addColumn<bool>("on");

    // A report moves the switch whatever the drag state, with no warning: the gate applies only to
    // the operator's press. A report without wall_state turns the wall off.
    QTest::newRow("on, drag off") << false << QJsonObject{{"wall_state", true}} << false << true;
    QTest::newRow("on, drag on") << false << QJsonObject{{"wall_state", true}} << true << true;
    QTest::newRow("off, drag off") << true << QJsonObject{{"wall_state", false}} << false << false;
    QTest::newRow("off, drag on") << true << QJsonObject{{"wall_state", false}} << true << false;
    QTest::newRow("state missing") << true << QJsonObject() << true << false;
}

void TestVirtualWallRobotPage::controllerReport()
{
    QFETCH(bool, wallWasOn);
    QFETCH(QJsonObject, report);
    QFETCH(bool, dragOn);
    QFETCH(bool, on);
    // An earlier report said the opposite: a report without the field must not repeat it.
    QVERIFY(f.sim->notify(kStateChange, {{"wall_state", wallWasOn}}));
    f.load({{"enable", wallWasOn}});
    f.sim->clearRequestLog();
    setDrag(dragOn, 1);
    // The load put the switch where the row starts.
    QCOMPARE(button()->getIsEnabled(), wallWasOn);

    QVERIFY(f.sim->notify(kStateChange, report));
    f.roundTrip();
    QTRY_COMPARE(button()->getIsEnabled(), on);
    QCOMPARE(locked(), on);
    QCOMPARE(f.log->titles(), QStringList());
    // The report is shown, not saved.
    QVERIFY(!f.page->isSavePending());
    f.roundTrip();
    QCOMPARE(f.sim->requestCount(f.set), 0);
}

void TestVirtualWallRobotPage::loadShowsTheWallOnWithoutDrag()
{
    // A load with the wall on passes the drag gate too: on and locked, no warning.
    setDrag(false, 0);
    f.load({{"enable", true}});
    QVERIFY(button()->getIsEnabled());
    QVERIFY(locked());
    QCOMPARE(f.log->titles(), QStringList());
}

void TestVirtualWallRobotPage::types_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("saved");

    // Only the exact lower-case names choose a type; Cuboid, an empty name and a missing one all
    // show and save the sphere.
    QTest::newRow("sphere") << QJsonValue("sphere") << 0 << "sphere";
    QTest::newRow("cuboid") << QJsonValue("cuboid") << 1 << "cuboid";
    QTest::newRow("Cuboid") << QJsonValue("Cuboid") << 0 << "sphere";
    QTest::newRow("empty") << QJsonValue("") << 0 << "sphere";
    QTest::newRow("missing") << QJsonValue() << 0 << "sphere";
}

void TestVirtualWallRobotPage::types()
{
    QFETCH(QJsonValue, stored);
    QFETCH(int, index);
    QFETCH(QString, saved);
    // Start from the other type, so that the choice has to move.
    QJsonObject seeded = bothTypes();
    // Rows expecting the sphere start from the cuboid, and the cuboid row from the sphere.
    seeded.insert("type", index == 1 ? "sphere" : "cuboid");
    f.load(seeded);
    seeded.insert("type", stored);
    f.load(seeded);
    // For the missing row the key is removed from the node and the page reloads from the node
    // directly.
    if (stored.isNull()) {
        doral::m(f.node)->remove(nullptr, "type");
        f.page->loadFromMobj();
        // Called here outside a load, the choice counts as an edit.
        f.page->stopAutoSave();
    }
    QCOMPARE(type()->currentIndex(), index);
    const bool cuboid = index == 1;
    QCOMPARE(f.widget<QWidget>("wgtB")->isVisible(), cuboid);
    QCOMPARE(f.widget<QWidget>("wgtR")->isVisible(), !cuboid);
    // The shown values come from the chosen type; the other type's values leave their fields at 0,
    // as the cuboid's border Z and the sphere's radius show.
    QCOMPARE(value("dspnCenterX"), cuboid ? 5.0 : 1.0);
    QCOMPARE(value("dspnCenterZ"), cuboid ? 7.0 : 3.0);
    QCOMPARE(value("dspnBorderZ"), cuboid ? -10.0 : 0.0);
    QCOMPARE(value("dspnRadius"), cuboid ? 0.0 : 4.0);
    // Loading does not leave a save pending.
    QVERIFY(!f.page->isSavePending());

    f.widget<QDoubleSpinBox>("dspnCenterY")->setValue(99);
    f.widget<QDoubleSpinBox>(cuboid ? "dspnBorderX" : "dspnRadius")->setValue(77);
    // The other type's fields, though hidden, are not written.
    f.widget<QDoubleSpinBox>(cuboid ? "dspnRadius" : "dspnBorderX")->setValue(55);
    // The saved object keeps only the chosen type's border key, and the other type's object stays
    // as bothTypes gave it, the 55 not included.
    f.save();
    const QJsonObject now = f.stored();
    QCOMPARE(now.value("type").toString(), saved);
    const QJsonObject mine = now.value(saved).toObject();
    const QJsonObject other = now.value(cuboid ? "sphere" : "cuboid").toObject();
    QCOMPARE(mine.value("center").toObject().value("y").toDouble(), 99.0);
    QCOMPARE(mine.value("border").toObject().value(cuboid ? "x" : "radius").toDouble(), 77.0);
    QCOMPARE(mine.value("border").toObject().contains(cuboid ? "radius" : "x"), false);
    QCOMPARE(other, bothTypes().value(cuboid ? "sphere" : "cuboid").toObject());
}

void TestVirtualWallRobotPage::currentPosition_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("answered") << "";
    QTest::newRow("no answer") << "dropped";
    QTest::newRow("no link") << "offline";
}

void TestVirtualWallRobotPage::currentPosition()
{
    QFETCH(QString, failure);
    QJsonObject sphere = bothTypes();
    sphere.insert("type", "sphere");
    // Loaded as a sphere, so the radius field shows 4.
    f.load(sphere);
    // The arm sits at x 562, y 5, z 430; axes 0 to 2 are the centre's X, Y and Z, as the checks
    // below compare.
    f.sim->model()->setCartesian(0, 562);
    f.sim->model()->setCartesian(1, 5);
    f.sim->model()->setCartesian(2, 430);
    // A dropped get_pos and a lost link both fail the read.
    if (failure == "dropped")
        f.sim->setDropped(kPos);
    else if (failure == "offline")
        fixture::disconnect();
    QTest::mouseClick(f.widget<QPushButton>("btnCurPos"), Qt::LeftButton);
    const bool read = failure.isEmpty();
    // A failed read logs the error and keeps the loaded centre 1, 2, 3; the radius is never
    // touched.
    QCOMPARE(f.log->titles().contains("Failed to read the robot position."), !read);
    QCOMPARE(value("dspnCenterX"), read ? 562.0 : 1.0);
    QCOMPARE(value("dspnCenterY"), read ? 5.0 : 2.0);
    QCOMPARE(value("dspnCenterZ"), read ? 430.0 : 3.0);
    QCOMPARE(value("dspnRadius"), 4.0);
    // The node takes the centre with the save that the edit starts.
    QCOMPARE(f.page->isSavePending(), read);
}

void TestVirtualWallRobotPage::availability_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("usable");

    // Unlike the shared rows in tst_safetypages, a dragging admin in manual mode can still use
    // this page; jogging, auto mode or an operator lock it.
    QTest::newRow("dragging, admin, manual") << 2 << "manual"
                                             << "dragging" << true;
    QTest::newRow("idle, admin, manual") << 2 << "manual"
                                         << "idle" << true;
    QTest::newRow("jogging, admin, manual") << 2 << "manual"
                                            << "jog" << false;
    QTest::newRow("dragging, admin, auto") << 2 << "auto"
                                           << "dragging" << false;
    QTest::newRow("dragging, operator") << 1 << "manual"
                                        << "dragging" << false;
    // Level -1: connected, the login unanswered (level 0 is for "no controller" only).
    QTest::newRow("connected, login unanswered, jogging") << -1 << "auto"
                                                          << "jog" << false;
}

void TestVirtualWallRobotPage::availability()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(bool, usable);
    // For -1 the test reconnects without logging in and leaves the level as the reconnection left
    // it.
    if (level < 0)
        QVERIFY(fixture::reconnectWithoutLogin(f.sim));
    setNode("mestra.r.mode", mode);
    setNode("mestra.r.state", state);
    if (level >= 0)
        setNode("mestra.r.level", level);
    QCOMPARE(f.page->wgt()->isEnabled(), usable);
}

QTEST_MAIN(TestVirtualWallRobotPage)
#include "tst_virtualwallrobotpage.moc"
