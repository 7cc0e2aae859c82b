// The safe area page against the controller simulator: the interlock with collaboration,
// the plane table (what a cell shows, what a save accepts), the three-point tool and the
// arm's position it measures.

#include "safetypagefixture.h"

#include "safety/arearobotpage.h"

#include <mestra/thememanager.h>
#include <senk/enablebutton.h>

#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The position request the page sends when a point button is clicked; positionReadFailures makes
// exactly this request fail in different ways.
const QString kPos = QStringLiteral("motion.move.get_pos");

// Builds one plane entry the way the controller store holds it: a slide flag plus point and vector
// objects with x, y and z. Both lists must hold at least three numbers.
QJsonObject plane(bool slide, QList<double> point, QList<double> vector)
{
    auto xyz = [](const QList<double> &v) {
        return QJsonObject{{"x", v.at(0)}, {"y", v.at(1)}, {"z", v.at(2)}};
    };
    return {{"slide", slide}, {"point", xyz(point)}, {"vector", xyz(vector)}};
}

// An area that is off, with the plane type and one plane, as the tests start from.
QJsonObject areaOff()
{
    // init seeds this before the first load, so each test starts with type 1, action 1 and a
    // single plane through the origin with normal +z. The tests then expect plane(true, {0, 0, 0},
    // {0, 0, 1}) as the untouched first row.
    return {{"enable", false},
            {"type", 1},
            {"action", 1},
            {"plane", QJsonArray{plane(true, {0, 0, 0}, {0, 0, 1})}}};
}

} // namespace

class TestAreaRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fixture::prepare(); }
    void init() { f.start(areaOff()); }
    void cleanup() { f.stop(); }

    void typeChoosesTheGroupsShown();
    void interlock_data();
    void interlock();
    void loadShowsSixDigitsAndNeverDoublesRows();
    void invalidCellRefusesTheSave_data();
    void invalidCellRefusesTheSave();
    void addAndRemovePlanes();
    void threePoints_data();
    void threePoints();
    void threePointsNeedARowAndThreePoints();
    void positionReadFailures_data();
    void positionReadFailures();

private:
    using Fixture = SafetyPageFixture<plova::AreaRobotPage>;

    senk::EnableButton *button() const { return f.widget<senk::EnableButton>("btnEnable"); }
    QTableWidget *table() const { return f.widget<QTableWidget>("tblWgt"); }
    QPushButton *pushButton(const QString &name) const { return f.widget<QPushButton>(name); }
    QStringList row(int index) const;
    void measure(int point, double x, double y, double z);

    // With "area" the fixture uses the requests safety.area.get_params and safety.area.set_params
    // and the node plova.robot.area.
    Fixture f{QStringLiteral("area")};
};

// Reads the cell texts from left to right: the side, then point x, y, z, then vector x, y, z.
// Every cell of the row must have an item.
QStringList TestAreaRobotPage::row(int index) const
{
    QStringList texts;
    for (int column = 0; column < table()->columnCount(); ++column)
        texts << table()->item(index, column)->text();
    return texts;
}

// Puts the arm at (x, y, z) through Cartesian axes 0 to 2 in the simulator. It then clicks the
// 1-based btnPoint button, so the page reads that position through kPos.
void TestAreaRobotPage::measure(int point, double x, double y, double z)
{
    f.sim->model()->setCartesian(0, x);
    f.sim->model()->setCartesian(1, y);
    f.sim->model()->setCartesian(2, z);
    QTest::mouseClick(pushButton(QString("btnPoint%1").arg(point)), Qt::LeftButton);
}

void TestAreaRobotPage::typeChoosesTheGroupsShown()
{
    auto *type = f.widget<QComboBox>("cmbType");
    // Index 1 is the type that areaOff seeds. It shows the plane groups and hides the box group.
    QCOMPARE(type->currentIndex(), 1);
    QVERIFY(!f.widget<QGroupBox>("grbBox")->isVisible());
    QVERIFY(f.widget<QGroupBox>("grbPlane")->isVisible());
    QVERIFY(f.widget<QGroupBox>("grbCurPlane")->isVisible());
    QCOMPARE(table()->height(), mestra::ThemeManager::getSize(200));
    type->setCurrentIndex(0);
    QVERIFY(f.widget<QGroupBox>("grbBox")->isVisible());
    QVERIFY(!f.widget<QGroupBox>("grbPlane")->isVisible());
    QVERIFY(!f.widget<QGroupBox>("grbCurPlane")->isVisible());
}

void TestAreaRobotPage::interlock_data()
{
    QTest::addColumn<bool>("areaOn");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("collaborationOn");
    QTest::addColumn<bool>("saved");

    // Only one of these rows is refused: the area switched on, acting by collaboration (action 0),
    // while collaboration is off.
    QTest::newRow("on, collaboration action, collaboration off") << true << 0 << false << false;
    QTest::newRow("on, collaboration action, collaboration on") << true << 0 << true << true;
    QTest::newRow("on, stop 1, collaboration off") << true << 1 << false << true;
    QTest::newRow("on, stop 1, collaboration on") << true << 1 << true << true;
    QTest::newRow("off, collaboration action, collaboration off") << false << 0 << false << true;
    QTest::newRow("off, stop 1, collaboration on") << false << 1 << true << true;
}

void TestAreaRobotPage::interlock()
{
    QFETCH(bool, areaOn);
    QFETCH(int, action);
    QFETCH(bool, collaborationOn);
    QFETCH(bool, saved);
    // Collaboration is switched straight in the module tree, not through its own page.
    doral::ModuleManager::rootMobj()->set(nullptr, "plova.robot.collaboration.enable",
                                          collaborationOn);
    f.widget<QComboBox>("cmbAction")->setCurrentIndex(action);
    if (areaOn) {
        // Space switches the area on, and groupBox_2 locks while the area shows as on.
        QTest::keyClick(button(), Qt::Key_Space);
        QVERIFY(!f.widget<QGroupBox>("groupBox_2")->isEnabled());
    }
    f.save();
    // A refused save logs exactly one title and sends no set request to the simulator.
    QCOMPARE(f.log->titles(), saved ? QStringList() : QStringList{"Please enable collaboration!"});
    QCOMPARE(f.sim->requestCount(f.set), saved ? 1 : 0);
    QCOMPARE(f.field("enable")->getBool(), saved && areaOn);
    // After a refusal the field keeps action 1 from areaOff, even though the combo box still shows
    // the user's choice.
    QCOMPARE(f.field("action")->getInt(), saved ? action : 1);
    QCOMPARE(f.stored().value("enable").toBool(), saved && areaOn);
    // A refused area never shows as on; the choice stays as the user made it.
    QCOMPARE(button()->getIsEnabled(), saved && areaOn);
    QCOMPARE(f.widget<QGroupBox>("groupBox_2")->isEnabled(), !(saved && areaOn));
    QCOMPARE(f.widget<QComboBox>("cmbAction")->currentIndex(), action);
}

void TestAreaRobotPage::loadShowsSixDigitsAndNeverDoublesRows()
{
    // The second plane has an empty point and no slide or vector, so it should load as Plus with
    // all zeros. Loading twice checks that the rows are replaced, not appended.
    const QJsonObject stored{
        {"plane", QJsonArray{plane(false, {1234.5678, -0.5, 1e-7}, {0, 1234567, 3}),
                             QJsonObject{{"point", QJsonObject{}}}}}};
    f.load(stored);
    f.load(stored);
    QCOMPARE(table()->rowCount(), 2);
    // Six significant digits: 1234.5678 shows as "1234.57", 1234567 as "1.23457e+06" and 1e-7 as
    // "1e-07". A slide of false shows as "Minus".
    QCOMPARE(row(0), (QStringList{"Minus", "1234.57", "-0.5", "1e-07", "0", "1.23457e+06", "3"}));
    QCOMPARE(row(1), (QStringList{"Plus", "0", "0", "0", "0", "0", "0"}));
    QCOMPARE(table()->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    QVERIFY(table()->item(0, 1)->flags() & Qt::ItemIsEditable);

    f.save();
    const QJsonObject first = f.stored().value("plane").toArray().at(0).toObject();
    // The save sends the shown text back, so x is stored as 1234.57 and not 1234.5678.
    QCOMPARE(first.value("point").toObject().value("x").toDouble(), 1234.57);
    QCOMPARE(first.value("slide").toBool(), false);
    QCOMPARE(f.stored().value("plane").toArray().size(), 2);

    // An empty plane list empties the table.
    f.load({{"plane", QJsonArray()}});
    QCOMPARE(table()->rowCount(), 0);
}

void TestAreaRobotPage::invalidCellRefusesTheSave_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("saved");

    // Columns: 0 is the side, 1 to 3 are point x, y, z, and 4 to 6 are vector x, y, z. So 5 is
    // vector y and 6 is vector z.
    QTest::newRow("letters in a number") << 1 << "abc" << false;
    QTest::newRow("empty number") << 5 << "" << false;
    QTest::newRow("not a finite number") << 6 << "inf" << false;
    QTest::newRow("side in lower case") << 0 << "minus" << false;
    QTest::newRow("side Minus") << 0 << "Minus" << true;
    // Surrounding spaces are accepted. Column 3 is point z, which is why the saved branch checks z
    // against 12.5.
    QTest::newRow("number with spaces") << 3 << " 12.5 " << true;
}

void TestAreaRobotPage::invalidCellRefusesTheSave()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, saved);
    table()->item(0, column)->setText(text);
    f.save();
    QCOMPARE(f.log->titles(), saved ? QStringList() : QStringList{"Plane 1: invalid value."});
    QCOMPARE(f.sim->requestCount(f.set), saved ? 1 : 0);
    // The page never rewrites the edited text, whether the save is refused or accepted.
    QCOMPARE(table()->item(0, column)->text(), text);
    const QJsonObject first = f.stored().value("plane").toArray().at(0).toObject();
    // On a refusal the store still holds the seeded plane. An accepted "Minus" is stored as slide
    // false.
    if (!saved)
        QCOMPARE(first, plane(true, {0, 0, 0}, {0, 0, 1}));
    else if (column == 0)
        QCOMPARE(first.value("slide").toBool(), false);
    else
        QCOMPARE(first.value("point").toObject().value("z").toDouble(), 12.5);
}

void TestAreaRobotPage::addAndRemovePlanes()
{
    // Adding a plane appends a Plus row of zeros and saves on its own, without f.save. The store
    // reaches two planes once that save is answered.
    QTest::mouseClick(pushButton("btnAddPlane"), Qt::LeftButton);
    QCOMPARE(row(1), (QStringList{"Plus", "0", "0", "0", "0", "0", "0"}));
    QTRY_COMPARE(f.stored().value("plane").toArray().size(), 2);

    // With no current cell nothing is selected, so the remove is refused and both rows stay.
    table()->setCurrentCell(-1, -1);
    QTest::mouseClick(pushButton("btnRemovePlane"), Qt::LeftButton);
    QCOMPARE(f.log->titles(), QStringList{"Please select one plane."});
    QCOMPARE(table()->rowCount(), 2);

    // Selecting row 0 labels the current plane as "Plane 1", which is 1-based.
    table()->setCurrentCell(0, 0);
    QCOMPARE(f.widget<QLabel>("lblCurPlane")->text(), QString("Plane 1"));
    QTest::mouseClick(pushButton("btnRemovePlane"), Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 1);
    QTRY_COMPARE(f.stored().value("plane").toArray().size(), 1);
}

void TestAreaRobotPage::threePoints_data()
{
    using Point = QList<double>;
    QTest::addColumn<QList<Point>>("points");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QStringList>("written");

    // The written normal is (p2 - p1) × (p3 - p1): (1,0,0) × (0,1,0) = (0,0,1). It is shown with
    // three decimals, the point is p1, and the side comes from the radio button.
    QTest::newRow("counter-clockwise from above")
        << QList<Point>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}} << true
        << QStringList{"Plus", "0.000", "0.000", "0.000", "0.000", "0.000", "1.000"};
    // Swapping the points reverses the cross product: (0,1,0) × (1,0,0) = (0,0,-1). The side is
    // Minus because the Minus radio button is checked.
    QTest::newRow("points 2 and 3 swapped")
        << QList<Point>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}} << false
        << QStringList{"Minus", "0.000", "0.000", "0.000", "0.000", "0.000", "-1.000"};
    // p2 - p1 = (10,0,0) and p3 - p1 = (0,20,0), whose cross product is (0,0,200). The written
    // vector keeps that length of 200 and is not scaled to 1.
    QTest::newRow("not normalised")
        << QList<Point>{{562, 5, 430}, {572, 5, 430}, {562, 25, 430}} << true
        << QStringList{"Plus", "562.000", "5.000", "430.000", "0.000", "0.000", "200.000"};
    // Collinear points, and a repeated point that makes p2 - p1 zero, both give a zero cross
    // product. The page refuses these, and the empty list tells the test to expect that.
    QTest::newRow("on one line") << QList<Point>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}} << true
                                 << QStringList();
    QTest::newRow("a point measured twice")
        << QList<Point>{{5, 5, 5}, {5, 5, 5}, {0, 1, 0}} << true << QStringList();
}

void TestAreaRobotPage::threePoints()
{
    using Point = QList<double>;
    QFETCH(QList<Point>, points);
    QFETCH(bool, plus);
    QFETCH(QStringList, written);
    const QStringList before = row(0);
    // The calculation writes into the current row, so row 0 has to be selected first.
    table()->setCurrentCell(0, 2);
    f.widget<QRadioButton>(plus ? "rdbCurPlus" : "rdbCurMinus")->setChecked(true);
    for (int i = 0; i < 3; ++i)
        measure(i + 1, points.at(i).at(0), points.at(i).at(1), points.at(i).at(2));
    // Measuring and choosing the side save nothing.
    QVERIFY(!f.page->isSavePending());
    QTest::mouseClick(pushButton("btnCalc"), Qt::LeftButton);
    if (written.isEmpty()) {
        QCOMPARE(f.log->titles(), QStringList{"The three points lie on one line."});
        QCOMPARE(row(0), before);
        return;
    }
    QVERIFY(f.log->titles().isEmpty());
    QCOMPARE(row(0), written);
    f.save();
    const QJsonObject first = f.stored().value("plane").toArray().at(0).toObject();
    // The stored vector z is the number the row shows, for example 200 in the not-normalised case.
    QCOMPARE(first.value("vector").toObject().value("z").toDouble(), written.at(6).toDouble());
}

void TestAreaRobotPage::threePointsNeedARowAndThreePoints()
{
    const QStringList before = row(0);
    // Only points 1 and 3 are measured. The first calculation has no row and logs the selection
    // message; the second has a row and logs the missing point. The row stays as it was.
    measure(1, 0, 0, 0);
    measure(3, 0, 1, 0);
    table()->setCurrentCell(-1, -1);
    QCOMPARE(f.widget<QLabel>("lblCurPlane")->text(), QString("No Plane"));
    QTest::mouseClick(pushButton("btnCalc"), Qt::LeftButton);
    table()->setCurrentCell(0, 0);
    QTest::mouseClick(pushButton("btnCalc"), Qt::LeftButton);
    QCOMPARE(f.log->titles(), (QStringList{"Please select one plane.", "Point value is empty!"}));
    QCOMPARE(row(0), before);
}

void TestAreaRobotPage::positionReadFailures_data()
{
    QTest::addColumn<QString>("failure");
    // "dropped" gets no answer and ends after rc_timeout (800). "error" gets code 20000. "empty"
    // gets joints but no Cartesian position. "offline" drops the connection.
    QTest::newRow("no answer") << "dropped";
    QTest::newRow("error answer") << "error";
    QTest::newRow("answer without position") << "empty";
    QTest::newRow("no link") << "offline";
}

void TestAreaRobotPage::positionReadFailures()
{
    QFETCH(QString, failure);
    measure(1, 562, 5, 430);
    const QString measured = "Point 1: (x: 562.000, y: 5.000, z: 430.000)";
    // The button text shows the measured position with three decimals.
    QCOMPARE(pushButton("btnPoint1")->text(), measured);
    if (failure == "dropped")
        f.sim->setDropped(kPos);
    else if (failure == "error")
        f.sim->setErrorCode(kPos, 20000);
    else if (failure == "empty")
        f.sim->setReply(kPos, 0, QJsonObject{{"joint", QJsonArray{1, 2, 3}}});
    else
        fixture::disconnect();
    // Clearing the log leaves only the titles caused by the failing read.
    f.log->clear();
    measure(1, 1, 2, 3);
    QVERIFY(f.log->titles().contains("Failed to read the robot position."));
    QCOMPARE(pushButton("btnPoint1")->text(), measured);
    // The _pos_x property still holds the last good x, so a failed read keeps the earlier point.
    QCOMPARE(pushButton("btnPoint1")->property("_pos_x").toDouble(), 562.0);
    // A point never measured stays so.
    measure(2, 1, 2, 3);
    // A failed read on an unmeasured point leaves "No Point" and sets no _pos_x property.
    QCOMPARE(pushButton("btnPoint2")->text(), QString("Point 2: No Point"));
    QVERIFY(!pushButton("btnPoint2")->property("_pos_x").isValid());
}

QTEST_MAIN(TestAreaRobotPage)
#include "tst_arearobotpage.moc"
