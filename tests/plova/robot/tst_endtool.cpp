// The end tool page against the controller simulator: loading the interface and trip, the
// position check on save, what a save writes, and the open and close test commands.

#include "robotpagesession.h"

#include "robot/endtool.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Command whose stored answer start() seeds in the simulator before the page loads; the page's
// trip and interface come from this answer.
const QString kGet = QStringLiteral("endtool.gripper.get_params");
// Save command. The tests count the requests sent with it and read the last one to see what a save
// wrote.
const QString kSet = QStringLiteral("endtool.gripper.set_params");
// Error title expected in the log when a save is refused because a trip's min position is above
// its max.
const QString kRefusal = QStringLiteral("Min trip position cannot greater than max trip position!");

// Builds a trip object in the shape both the stored answer and a save use. The forces default to
// 50, so trip(40, 40) gives open_position 40, close_position 40, open_force 50 and close_force 50.
QJsonObject trip(int open, int close, int openForce = 50, int closeForce = 50)
{
    return {{"open_position", open},
            {"close_position", close},
            {"open_force", openForce},
            {"close_force", closeForce}};
}

} // namespace

class TestEndTool : public QObject
{
    Q_OBJECT

private slots:
    // The session is prepared once for all tests. Each test then builds its own page through
    // start(), because each one needs a different stored answer, which is why init() is empty.
    void initTestCase() { m_session.prepare(); }
    void init() {}
    // Stops the session after every test function and data row, so the next start() begins with a
    // fresh simulator model.
    void cleanup() { m_session.stop(); }

    void loadShowsTheInterfaceAndItsTrip_data();
    void loadShowsTheInterfaceAndItsTrip();
    void saveChecksPositionsAndWritesTheActiveTrip_data();
    void saveChecksPositionsAndWritesTheActiveTrip();
    void openAndCloseActAtOnce();

private:
    // Looks a widget up by object name inside the page's widget. The result is null when no such
    // widget exists, and the tests dereference it directly, so the names must match the page.
    template <typename W>
    W *child(const QString &name) const
    {
        return m_page->wgt()->findChild<W *>(name);
    }
    // The callback stores the get_params answer in the simulator before the page asks for it, so
    // the loaded widgets reflect stored. The page must come up enabled.
    void start(const QJsonObject &stored)
    {
        m_page = m_session.start<plova::EndTool>(2, [stored](rcsim::Simulator *sim) {
            sim->model()->store(kGet, stored);
        });
        QVERIFY(m_page);
        QVERIFY(m_page->wgt()->isEnabled());
    }

    RobotPageSession m_session;
    plova::EndTool *m_page = nullptr;
};

// interface rows: protocol and trip_index are stored; io tells which interface should show; ioTrip
// and rs485Trip are the expected combo indexes.
void TestEndTool::loadShowsTheInterfaceAndItsTrip_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("tripIndex");
    QTest::addColumn<bool>("io");
    QTest::addColumn<int>("ioTrip");
    QTest::addColumn<int>("rs485Trip");

    // trip_index 2 shows as combo index 1 on the matching interface's trip combo. The other
    // interface's combo stays at index 0.
    QTest::newRow("io, trip 2") << "io" << 2 << true << 1 << 0;
    QTest::newRow("rs485, trip 2") << "rs485" << 2 << false << 0 << 1;
    // An unknown protocol ends up showing as RS485, with the trip on the RS485 combo, the same as
    // the rs485 row.
    QTest::newRow("unknown protocol keeps the choice") << "can" << 2 << false << 0 << 1;
}

void TestEndTool::loadShowsTheInterfaceAndItsTrip()
{
    QFETCH(QString, protocol);
    QFETCH(int, tripIndex);
    QFETCH(bool, io);
    QFETCH(int, ioTrip);
    QFETCH(int, rs485Trip);
    // trip(90, 10, 10, 100) maps open_position to spnMax1, close_position to spnMin1, open_force
    // to spnOpen1 and close_force to spnClose1.
    start({{"protocol", protocol}, {"trip_index", tripIndex}, {"trip1", trip(90, 10, 10, 100)}});
    // Combo index 0 is IO and index 1 is RS485, as the switch below also assumes. Only the chosen
    // interface's group is visible.
    QCOMPARE(child<QComboBox>("cmbInterface")->currentText(), QString(io ? "IO" : "RS485"));
    QCOMPARE(child<QGroupBox>("grpbIO")->isHidden(), !io);
    QCOMPARE(child<QGroupBox>("grpbRS485")->isHidden(), io);
    QCOMPARE(child<QComboBox>("cmbIOTrip")->currentIndex(), ioTrip);
    QCOMPARE(child<QComboBox>("cmbTrip")->currentIndex(), rs485Trip);
    QCOMPARE(child<QSpinBox>("spnMax1")->value(), 90);
    QCOMPARE(child<QSpinBox>("spnMin1")->value(), 10);
    QCOMPARE(child<QSpinBox>("spnOpen1")->value(), 20); // 10 is below the range
    QCOMPARE(child<QSpinBox>("spnClose1")->value(), 100);

    // The other interface shows its own trip choice, unchanged.
    child<QComboBox>("cmbInterface")->setCurrentIndex(io ? 1 : 0);
    QCOMPARE(child<QGroupBox>("grpbIO")->isHidden(), io);
    QCOMPARE(child<QComboBox>("cmbTrip")->currentIndex(), rs485Trip);
    QCOMPARE(child<QComboBox>("cmbIOTrip")->currentIndex(), ioTrip);
}

// interface is the cmbInterface index (0 IO, 1 RS485). rs485Trip and ioTrip are the trip combo
// indexes, and max2/min2 are set on trip 2's spin boxes. written lists only the keys the sent save
// must carry.
void TestEndTool::saveChecksPositionsAndWritesTheActiveTrip_data()
{
    QTest::addColumn<int>("interface");
    QTest::addColumn<int>("rs485Trip");
    QTest::addColumn<int>("ioTrip");
    QTest::addColumn<int>("max2");
    QTest::addColumn<int>("min2");
    QTest::addColumn<QJsonObject>("written"); // empty: refused

    // Equal positions pass the check. RS485 with combo index 0 writes trip_index 1, and trip 2's
    // expected forces are 50.
    QTest::newRow("equal positions save")
        << 1 << 0 << 1 << 40 << 40
        << QJsonObject{{"protocol", "rs485"}, {"trip_index", 1}, {"trip2", trip(40, 40)}};
    // Min 20 above max 10 on trip 2 is refused even though IO and trip 1 are active, so the check
    // covers trips that are not active.
    QTest::newRow("trip 2 reversed refuses with IO and trip 1")
        << 0 << 0 << 0 << 10 << 20 << QJsonObject();
    // With RS485 active, the IO combo at index 0 is ignored and trip_index 2 comes from the RS485
    // combo.
    QTest::newRow("RS485 trip 2 whatever IO shows")
        << 1 << 1 << 0 << 100 << 0
        << QJsonObject{{"protocol", "rs485"}, {"trip_index", 2}, {"trip2", trip(100, 0)}};
    QTest::newRow("IO trip 2 whatever RS485 shows")
        << 0 << 0 << 1 << 100 << 0
        << QJsonObject{{"protocol", "io"}, {"trip_index", 2}, {"trip2", trip(100, 0)}};
}

void TestEndTool::saveChecksPositionsAndWritesTheActiveTrip()
{
    QFETCH(int, interface);
    QFETCH(int, rs485Trip);
    QFETCH(int, ioTrip);
    QFETCH(int, max2);
    QFETCH(int, min2);
    QFETCH(QJsonObject, written);
    // The stored trip1 has open force 10, which is below its range. The final check expects it
    // written back as 20.
    start({{"protocol", "rs485"}, {"trip_index", 1}, {"trip1", trip(100, 0, 10, 50)}});
    // No save button is pressed: these edits alone must bring either a save request or the
    // refusal.
    child<QComboBox>("cmbInterface")->setCurrentIndex(interface);
    child<QComboBox>("cmbTrip")->setCurrentIndex(rs485Trip);
    child<QComboBox>("cmbIOTrip")->setCurrentIndex(ioTrip);
    child<QSpinBox>("spnMin2")->setValue(min2);
    child<QSpinBox>("spnMax2")->setValue(max2);
    if (written.isEmpty()) {
        QTRY_COMPARE(m_session.log->titles("error"), QStringList{kRefusal});
        // Lets any late request reach the simulator before asserting that no save went out. The
        // refused min value stays in its spin box rather than being reset.
        RobotPageSession::roundTrip();
        QCOMPARE(m_session.sent(kSet).size(), 0);
        QCOMPARE(child<QSpinBox>("spnMin2")->value(), min2);
        return;
    }
    // Waits until at least one save arrives, then inspects the last one.
    QTRY_VERIFY(!m_session.sent(kSet).isEmpty());
    const QJsonObject sent = m_session.lastSent(kSet);
    // Only the keys listed in written are compared; trip1 is checked separately below.
    for (auto it = written.begin(); it != written.end(); ++it)
        QCOMPARE(sent.value(it.key()), it.value());
    // A force loaded below its range goes back at the bound.
    QCOMPARE(sent.value("trip1").toObject(), trip(100, 0, 20, 50));
}

// Open and close must go out at once, even while an edit is still waiting to be saved.
void TestEndTool::openAndCloseActAtOnce()
{
    start({{"protocol", "rs485"}});
    // The save command is set to be dropped by the simulator, so the pending edit cannot clear
    // before the buttons are clicked.
    m_session.sim->setDropped(kSet);
    child<QSpinBox>("spnMax1")->setValue(70); // an edit not saved yet
    QVERIFY(m_page->isSavePending());
    child<QPushButton>("btnOpen")->click();
    child<QPushButton>("btnClose")->click();
    RobotPageSession::roundTrip();
    // The first two commands the session sent must be open then close, in click order. Nothing,
    // including a save, may go out ahead of them; the open request carries an empty object.
    QCOMPARE(m_session.commands().mid(0, 2),
             (QStringList{"endtool.gripper.open", "endtool.gripper.close"}));
    QCOMPARE(m_session.lastSent("endtool.gripper.open"), QJsonObject());
}

QTEST_MAIN(TestEndTool)
#include "tst_endtool.moc"
