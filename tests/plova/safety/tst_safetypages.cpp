// What every safety page shares: availability by level, mode and state (not power), and
// one get request per page on each connection, in the order of the group "safe".

#include "controllerfixture.h"
#include "robotstation.h"

#include "safety/safetyrobotpage.h"

#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>

#include <QtTest>

namespace {

// Sets a node by its path from the root object; these nodes outlive the station, so availability
// resets the level at its end.
void setNode(const QString &path, const QVariant &value)
{
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}

// Keeps only pages that are SafetyRobotPage instances and whose parent module is named "safe", in
// the order the station lists them.
QList<plova::SafetyRobotPage *> safetyPages(const RobotStation &station)
{
    QList<plova::SafetyRobotPage *> pages;
    for (mestra::BaseSettingPage *page : station.pages()) {
        if (auto *safety = qobject_cast<plova::SafetyRobotPage *>(page)) {
            if (page->parentModule()->name() == "safe")
                pages << safety;
        }
    }
    return pages;
}

} // namespace

class TestSafetyPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void availability_data();
    void availability();
    void eachConnectionAsksEveryPageOnceInOrder();
};

void TestSafetyPages::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    // Every station built below needs the schema, so a missing one stops the whole test case here.
    QVERIFY(fixture::manager()->hasSchema());
}

void TestSafetyPages::availability_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("power");
    QTest::addColumn<bool>("available");

    // Level 0 leaves the pages available in any mode and state; from level 1 up, these rows allow
    // editing only at level 2 or above in manual mode while idle, whatever the power.
    QTest::newRow("nobody logged in, anything") << 0 << "auto" << "error" << "on" << true;
    QTest::newRow("operator") << 1 << "manual" << "idle" << "off" << false;
    QTest::newRow("admin") << 2 << "manual" << "idle" << "off" << true;
    QTest::newRow("god with power on") << 3 << "manual" << "idle" << "on" << true;
    QTest::newRow("admin in auto") << 2 << "auto" << "idle" << "off" << false;
    QTest::newRow("admin while jogging") << 2 << "manual" << "jogging" << "off" << false;
    QTest::newRow("admin in error") << 2 << "manual" << "error" << "off" << false;
}

void TestSafetyPages::availability()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(QString, power);
    QFETCH(bool, available);
    // The nodes are set after the station exists, so the pages must follow changes to them.
    RobotStation station;
    setNode("mestra.r.mode", mode);
    setNode("mestra.r.state", state);
    setNode("mestra.r.power", power);
    setNode("mestra.r.level", level);
    const auto pages = safetyPages(station);
    // Without this an empty list would pass the loop below.
    QVERIFY(!pages.isEmpty());
    for (plova::SafetyRobotPage *page : pages)
        QVERIFY2(page->wgt()->isEnabled() == available, qPrintable(page->name()));
    setNode("mestra.r.level", 0);
}

// Connects twice; each connection must ask each page once, in creation order, with nothing
// repeated.
void TestSafetyPages::eachConnectionAsksEveryPageOnceInOrder()
{
    RobotStation station;
    rcsim::Simulator *sim = fixture::startSimulator(this);
    QVERIFY(sim);
    // The pages' creation order, as the group lists them.
    const QStringList expected{"safety.soft_limit.get_params", "safety.virtual_wall.get_params",
                               "safety.collision.get_params", "safety.area.get_params",
                               "safety.collaboration.get_params", "safety.monitor.get_params"};
    for (int connection = 0; connection < 2; ++connection) {
        sim->clearRequestLog();
        QVERIFY(fixture::connectTo(sim));
        // An answered request is awaited before the log is read.
        QVERIFY(!fixture::manager()->execRequest("system.state.get_operate", nullptr)
                     ->isEmptyMobj());
        QStringList asked;
        for (const rcsim::ReceivedRequest &request : sim->requestLog()) {
            // Only safety. commands count, so the state request and others sent on connection do
            // not disturb the comparison.
            if (request.cmd.startsWith("safety."))
                asked << request.cmd;
        }
        QCOMPARE(asked, expected);
        fixture::disconnect();
    }
    delete sim;
}

QTEST_MAIN(TestSafetyPages)
#include "tst_safetypages.moc"
