// The soft limit page against the controller simulator: what a save accepts and refuses
// (and what the switch and the limit box show afterwards), how the node is shown, and the
// round trip through the controller's store.

#include "controllerfixture.h"
#include "robotstation.h"

#include "safety/softlimitrobotpage.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/enablebutton.h>

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// kGet also names the controller's store in the simulator's stored() lookups, which is where the
// tests read back what a save wrote.
const QString kGet = QStringLiteral("safety.soft_limit.get_params");
const QString kSet = QStringLiteral("safety.soft_limit.set_params");
// The node the page writes on save; nodeList reads its lower and upper lists.
const QString kNode = QStringLiteral("plova.robot.soft_limit");

using Limits = QList<double>;

// Builds a JSON array in the list's order, to compare with what the simulator stored.
QJsonArray toArray(const Limits &values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

// Reads the list under kNode.<field> and turns each entry into a double.
Limits nodeList(const QString &field)
{
    Limits values;
    for (const QVariant &value : doral::m(kNode + "." + field)->get().toList())
        values << value.toDouble();
    return values;
}

} // namespace

class TestSoftLimitRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formHoldsTheLimitsWithTheirRanges();
    void save_data();
    void save();
    void load_data();
    void load();
    void switchLocksTheLimitsAtOnce();
    void editGoesToTheControllerAndComesBack();

private:
    // joint is 0-based and the object names 1-based: joint 0 with kind Min finds dspnMin1.
    QDoubleSpinBox *field(const QString &kind, int joint) const
    {
        return m_page->wgt()->findChild<QDoubleSpinBox *>(
            QString("dspn%1%2").arg(kind).arg(joint + 1));
    }
    Limits shown(const QString &kind) const;
    void show(const QString &kind, const Limits &values);
    senk::EnableButton *button() const
    {
        return m_page->wgt()->findChild<senk::EnableButton *>("btnEnable");
    }
    QGroupBox *box() const { return m_page->wgt()->findChild<QGroupBox *>("groupBox"); }
    void roundTrip();
    void loadFromController();

    std::unique_ptr<RobotStation> m_station;
    std::unique_ptr<fixture::LogCapture> m_log;
    plova::SoftLimitRobotPage *m_page = nullptr;
    rcsim::Simulator *m_sim = nullptr;
};

void TestSoftLimitRobotPage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(fixture::manager()->hasSchema());
}

// The order matters: the simulator runs before the station connects, the page is shown, and the
// get command's node is set to false so the wait after connecting sees this connection's answer
// and not a value left from an earlier test.
void TestSoftLimitRobotPage::init()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    m_station.reset(new RobotStation);
    m_page = m_station->page<plova::SoftLimitRobotPage>();
    QVERIFY(m_page);
    m_station->show(m_page);
    fixture::manager()->cmdMobj(kGet)->set(nullptr, false);
    QVERIFY(fixture::connectTo(m_sim));
    QTRY_VERIFY(fixture::manager()->cmdMobj(kGet)->getBool());
    // The automatic login gives level 1, which locks the page; an administrator edits it.
    QTRY_COMPARE(doral::m("mestra.r.level")->getInt(), 1);
    // Only after the level is raised to 2 does the page become enabled.
    doral::ModuleManager::rootMobj()->set(nullptr, "mestra.r.level", 2);
    QVERIFY(m_page->wgt()->isEnabled());
    roundTrip();
    // Exactly one get request per connection; the log is then cleared so each test counts only its
    // own requests, and the log capture starts last so it holds only the test's messages.
    QCOMPARE(m_sim->requestCount(kGet), 1);
    m_sim->clearRequestLog();
    m_log.reset(new fixture::LogCapture);
}

void TestSoftLimitRobotPage::cleanup()
{
    // Disconnects before the station and the simulator are destroyed.
    fixture::disconnect();
    m_log.reset();
    m_station.reset();
    m_page = nullptr;
    delete m_sim;
    m_sim = nullptr;
}

Limits TestSoftLimitRobotPage::shown(const QString &kind) const
{
    Limits values;
    for (int joint = 0; joint < 7; ++joint)
        values << field(kind, joint)->value();
    return values;
}

// values needs at least seven entries; the fields clamp what falls outside their range.
void TestSoftLimitRobotPage::show(const QString &kind, const Limits &values)
{
    for (int joint = 0; joint < 7; ++joint)
        field(kind, joint)->setValue(values.at(joint));
}

void TestSoftLimitRobotPage::roundTrip()
{
    // Sends one request and requires a non-empty answer; the tests call it after an action and
    // before reading the simulator's counts or store.
    QVERIFY(!fixture::manager()->execRequest("system.state.get_operate", nullptr)->isEmptyMobj());
}

void TestSoftLimitRobotPage::loadFromController()
{
    // The spy is set before loadNow so that an answer that arrives quickly is still caught; then
    // the test waits until the page has finished loading and handles pending events.
    QSignalSpy answered(fixture::manager()->cmdMobj(kGet), &doral::ModuleObject::changed);
    m_page->loadNow();
    QVERIFY(answered.wait(5000));
    QTRY_VERIFY(!m_page->isLoading());
    QCoreApplication::processEvents();
}

void TestSoftLimitRobotPage::formHoldsTheLimitsWithTheirRanges()
{
    // Per joint: lower minimum, lower maximum, upper minimum, upper maximum; joint 4's lower field
    // alone reaches 999999, and joints 1 and 2 alone stop at -100000.
    const double ranges[7][4] = {
        {-100000, 100000, -100000, 100000}, {-100000, 100000, -100000, 100000},
        {-999999, 100000, -999999, 100000}, {-999999, 999999, -999999, 100000},
        {-999999, 100000, -999999, 100000}, {-999999, 100000, -999999, 100000},
        {-999999, 100000, -999999, 100000}};
    for (int joint = 0; joint < 7; ++joint) {
        QDoubleSpinBox *lower = field("Min", joint);
        QDoubleSpinBox *upper = field("Max", joint);
        QVERIFY(lower && upper);
        QCOMPARE(lower->minimum(), ranges[joint][0]);
        QCOMPARE(lower->maximum(), ranges[joint][1]);
        QCOMPARE(upper->minimum(), ranges[joint][2]);
        QCOMPARE(upper->maximum(), ranges[joint][3]);
        for (QDoubleSpinBox *spin : {lower, upper}) {
            QCOMPARE(spin->decimals(), 6);
            QCOMPARE(spin->singleStep(), 1.0);
            QCOMPARE(spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
        }
        QCOMPARE(m_page->wgt()->findChild<QLabel *>(QString("lbl%1").arg(joint + 1))->text(),
                 QString("Axis %1").arg(joint + 1));
    }
    const QString note = m_page->wgt()->findChild<QLabel *>("lblNote")->text();
    // The expected text keeps the missing spaces, so the note must be matched as written.
    QVERIFY(note.contains("maximummovement range of each axis from the software level.Theuser "
                          "can set the software limit according to the siteconditions."));
    QVERIFY(note.contains("andsurrounding equipment."));
    QVERIFY(note.contains("mechanical hard limitrange allowed by the robot body."));
    // The note must carry this colour.
    QVERIFY(note.contains("#ef2929"));
}

void TestSoftLimitRobotPage::save_data()
{
    QTest::addColumn<Limits>("lower");
    QTest::addColumn<Limits>("upper");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("switchAfter");

    const Limits zeros{0, 0, 0, 0, 0, 0, 0};
    // Equal limits are accepted; any joint whose lower limit exceeds its upper one refuses the
    // save, even by 0.1 as on joint 7.
    QTest::newRow("equal limits") << zeros << zeros << false << true << false;
    QTest::newRow("joint 7 at 10.5 over 10.4")
        << Limits{-10, -10, -10, -10, -10, -10, 10.5} << Limits{10, 10, 10, 10, 10, 10, 10.4}
        << false << false << false;
    QTest::newRow("several joints inverted")
        << Limits{5, 0, 5, 0, 5, 0, 0} << Limits{1, 0, 1, 0, 1, 0, 0} << false << false
        << false;
    // A refused save with the switch on puts the switch back off, so switchAfter differs from
    // switchOn in this row.
    QTest::newRow("switched on with joint 2 inverted")
        << Limits{0, 3, 0, 0, 0, 0, 0} << Limits{0, 2, 0, 0, 0, 0, 0} << true << false
        << false;
    QTest::newRow("switched on") << Limits{-90, -90, -90, -90, -90, -90, -90}
                                 << Limits{90, 90, 90, 90, 90, 90, 90} << true << true << true;
}

void TestSoftLimitRobotPage::save()
{
    QFETCH(Limits, lower);
    QFETCH(Limits, upper);
    QFETCH(bool, switchOn);
    QFETCH(bool, saved);
    QFETCH(bool, switchAfter);
    // Taken before the edit, to show that a refused save leaves the node's lower list alone.
    const Limits lowerBefore = nodeList("lower");
    show("Min", lower);
    show("Max", upper);
    if (switchOn) {
        // The switch locks the limit box at once, before any save.
        QTest::keyClick(button(), Qt::Key_Space);
        QVERIFY(button()->getIsEnabled());
        QVERIFY(!box()->isEnabled());
    }
    m_page->saveNow();
    roundTrip();
    // A refusal logs exactly one error and sends no set request.
    QCOMPARE(m_log->titles("error"), saved ? QStringList()
                                           : QStringList{"Max value must be greater than min "
                                                         "value."});
    QCOMPARE(m_sim->requestCount(kSet), saved ? 1 : 0);
    QCOMPARE(nodeList("lower"), saved ? lower : lowerBefore);
    // The node's enable is true only when the save went through with the switch on.
    QCOMPARE(doral::m(kNode + ".enable")->getBool(), saved && switchOn);
    QCOMPARE(button()->getIsEnabled(), switchAfter);
    QCOMPARE(box()->isEnabled(), !switchAfter);
    // The fields keep what the user typed.
    QCOMPARE(shown("Min"), lower);
    // Only a save that went through reaches the controller's store.
    if (saved)
        QCOMPARE(m_sim->stored(kGet).value("lower"), QJsonValue(toArray(lower)));
}

void TestSoftLimitRobotPage::load_data()
{
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<Limits>("lower");
    QTest::addColumn<Limits>("upper");
    QTest::addColumn<bool>("on");

    const Limits zeros{0, 0, 0, 0, 0, 0, 0};
    // A field the answer leaves out keeps what the page showed: the controller's factory
    // ranges, loaded when the page connected.
    const Limits factoryLower{-170, -120, -170, -120, -170, -120, -175};
    const Limits factoryUpper{170, 120, 170, 120, 170, 120, 175};
    // Entries the answer lacks show as 0: three lower entries leave joints 4 to 7 at 0, and a
    // missing upper list leaves the factory values. Entries past the seventh are ignored.
    QTest::newRow("three lower entries")
        << QJsonObject{{"lower", QJsonArray{-1, -2, -3}}} << Limits{-1, -2, -3, 0, 0, 0, 0}
        << factoryUpper << false;
    QTest::newRow("nine entries")
        << QJsonObject{{"lower", QJsonArray{-1, -2, -3, -4, -5, -6, -7, -8, -9}},
                       {"upper", QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9}}}
        << Limits{-1, -2, -3, -4, -5, -6, -7} << Limits{1, 2, 3, 4, 5, 6, 7} << false;
    // Out-of-range answers are clamped to the field's range: 200000 on joint 1's upper field
    // becomes 100000, and -500000 becomes -100000 on joint 1 but stays on joint 3, whose lower
    // field goes down to -999999.
    QTest::newRow("upper 200000 on joint 1")
        << QJsonObject{{"upper", QJsonArray{200000, 0, 0, 0, 0, 0, 0}}} << factoryLower
        << Limits{100000, 0, 0, 0, 0, 0, 0} << false;
    QTest::newRow("lower -500000 on joints 1 and 3")
        << QJsonObject{{"lower", QJsonArray{-500000, 0, -500000, 0, 0, 0, 0}}}
        << Limits{-100000, 0, -500000, 0, 0, 0, 0} << factoryUpper << false;
    QTest::newRow("enable true")
        << QJsonObject{{"enable", true},
                       {"lower", QJsonArray{-170, -120, -170, -120, -170, -120, -175}},
                       {"upper", QJsonArray{170, 120, 170, 120, 170, 120, 175}}}
        << factoryLower << factoryUpper << true;
    QTest::newRow("template defaults")
        << QJsonObject{{"enable", false}, {"lower", toArray(zeros)}, {"upper", toArray(zeros)}}
        << zeros << zeros << false;
}

void TestSoftLimitRobotPage::load()
{
    QFETCH(QJsonObject, stored);
    QFETCH(Limits, lower);
    QFETCH(Limits, upper);
    QFETCH(bool, on);
    m_sim->model()->seed(kGet, stored);
    loadFromController();
    QCOMPARE(shown("Min"), lower);
    QCOMPARE(shown("Max"), upper);
    QCOMPARE(button()->getIsEnabled(), on);
    QCOMPARE(box()->isEnabled(), !on);
    // A load is not an edit, so nothing waits to be saved.
    QVERIFY(!m_page->isSavePending());
    // A save writes seven entries, as shown.
    m_page->saveNow();
    // saveNow writes the node before any round trip; the store is checked after one.
    QCOMPARE(nodeList("lower"), lower);
    QCOMPARE(nodeList("upper"), upper);
    roundTrip();
    QCOMPARE(m_sim->stored(kGet).value("upper"), QJsonValue(toArray(upper)));
    QVERIFY(m_log->titles("error").isEmpty());
}

void TestSoftLimitRobotPage::switchLocksTheLimitsAtOnce()
{
    // A loaded switch-on locks the box; turning it off unlocks the box at once and leaves a save
    // pending.
    m_sim->model()->seed(kGet, {{"enable", true}});
    loadFromController();
    QVERIFY(!box()->isEnabled());
    QTest::keyClick(button(), Qt::Key_Space);
    QVERIFY(!button()->getIsEnabled());
    QVERIFY(box()->isEnabled());
    QVERIFY(m_page->isSavePending());
}

void TestSoftLimitRobotPage::editGoesToTheControllerAndComesBack()
{
    // An edit alone starts a save: one set request follows without saveNow, and the round trip
    // below shows that it is not repeated.
    field("Min", 0)->setValue(-45.5);
    QVERIFY(m_page->isSavePending());
    QTRY_COMPARE(m_sim->requestCount(kSet), 1);
    QCOMPARE(m_sim->stored(kGet).value("lower").toArray().at(0).toDouble(), -45.5);
    roundTrip();
    QCOMPARE(m_sim->requestCount(kSet), 1);

    // Shown again from the controller after a reconnection.
    fixture::disconnect();
    // Edited while disconnected, with the automatic save stopped so the 3 is never sent.
    field("Min", 0)->setValue(3);
    m_page->stopAutoSave();
    QSignalSpy answered(fixture::manager()->cmdMobj(kGet), &doral::ModuleObject::changed);
    QVERIFY(fixture::connectTo(m_sim));
    // The answer can come during connectTo, so an earlier signal counts as well as a new one
    // within five seconds.
    QVERIFY(answered.count() > 0 || answered.wait(5000));
    // The reconnection's load replaces the unsent 3 with the controller's -45.5.
    QTRY_COMPARE(field("Min", 0)->value(), -45.5);
}

QTEST_MAIN(TestSoftLimitRobotPage)
#include "tst_softlimitrobotpage.moc"
