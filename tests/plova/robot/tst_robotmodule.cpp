// The robot settings module: its side tree built from the page table, one load of every
// page per connection, the availability of its pages, and its cached node.

#include "controllerfixture.h"
#include "robotstation.h"

#include "robot/controllerrobotpage.h"
#include "robot/usergroup.h"

#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/sidetree.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kCache = QStringLiteral("cache/plova/robot.json");

void setNode(const QString &path, const QVariant &value)
{
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeJson(const QString &path, const QJsonObject &object)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write(QJsonDocument(object).toJson()) > 0;
}

} // namespace

class TestRobotModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sideTreeListsTheGroupsThatHavePagesInTableOrder();
    void everyPageLoadsOncePerConnection();
    void availabilityFollowsEachPagesFlags_data();
    void availabilityFollowsEachPagesFlags();
    void cacheKeepsTheNodeButNeverAPassword();
    void answerFillsTheNodeAndThePage();

private:
    rcsim::Simulator *m_sim = nullptr;
};

void TestRobotModule::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(fixture::manager()->hasSchema());
}

void TestRobotModule::init()
{
    QDir(QStringLiteral("cache")).removeRecursively();
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
}

void TestRobotModule::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    setNode("mestra.r.level", 0);
}

void TestRobotModule::sideTreeListsTheGroupsThatHavePagesInTableOrder()
{
    RobotStation station;
    const QStringList groups{"basic", "safe", "comm"};
    const QStringList labels{"Basic Settings", "Safety", "Communication"};
    QTreeWidget *tree = mestra::SideTree::instance()->tree("robot");
    QVERIFY(tree);

    // Sections: the groups that hold a page, in group order, each with its pages in the
    // order of the table.
    QStringList expectedKeys;
    int section = 0;
    for (const QString &group : groups) {
        QStringList keys;
        for (mestra::BaseSettingPage *page : station.pages()) {
            if (page->parentModule()->name() == group)
                keys << QString("robot.%1.%2").arg(group, page->name());
        }
        if (keys.isEmpty())
            continue;
        QTreeWidgetItem *item = tree->topLevelItem(section++);
        QVERIFY(item);
        QCOMPARE(item->text(0), labels.at(groups.indexOf(group)));
        QCOMPARE(item->childCount(), keys.size());
        expectedKeys << keys;
    }
    QCOMPARE(tree->topLevelItemCount(), section);
    QCOMPARE(station.pages().size(), plova::Robot::pageTable().size());
    QCOMPARE(mestra::SideTree::instance()->pageKeys("robot"), expectedKeys);
    QCOMPARE(expectedKeys.mid(0, 2),
             QStringList({"robot.basic.user_group", "robot.basic.controller"}));
    // The pages' widgets live in the centre unit.
    for (mestra::BaseSettingPage *page : station.pages())
        QCOMPARE(page->wgt()->parentWidget(), station.centre());
}

// Each page asks once per connection: no request of the module goes out twice, and the
// known ones go out once (the user group page also logs in).
void TestRobotModule::everyPageLoadsOncePerConnection()
{
    RobotStation station;
    const QStringList expected{"system.user.query", "system.user.login",
                               "system.controller.get_params", "system.alarm.set",
                               "system.controller.get_nic"};
    for (int connection = 0; connection < 2; ++connection) {
        m_sim->clearRequestLog();
        fixture::manager()->cmdMobj("system.controller.get_nic")->set(nullptr, false);
        QVERIFY(fixture::connectTo(m_sim));
        // The last request of the loads has its answer: everything before it has arrived.
        QTRY_VERIFY(fixture::manager()->cmdMobj("system.controller.get_nic")->getBool());
        QVERIFY(!fixture::manager()->execRequest("system.state.get_operate", nullptr)
                     ->isEmptyMobj());
        QHash<QString, int> counts;
        for (const rcsim::ReceivedRequest &request : m_sim->requestLog())
            ++counts[request.cmd];
        counts.remove("system.state.get_operate");
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        for (const QString &name : expected)
            QVERIFY2(counts.value(name) == 1, qPrintable(name));
        fixture::disconnect();
    }
}

void TestRobotModule::availabilityFollowsEachPagesFlags_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("power");
    QTest::addColumn<bool>("controller");

    QTest::newRow("nobody logged in") << 0 << "auto" << "error" << "on" << true;
    QTest::newRow("operator") << 1 << "manual" << "idle" << "off" << false;
    QTest::newRow("admin, manual, off") << 2 << "manual" << "idle" << "off" << true;
    QTest::newRow("admin in auto") << 2 << "auto" << "idle" << "off" << false;
    QTest::newRow("admin, power on") << 2 << "manual" << "idle" << "on" << false;
    QTest::newRow("admin, state error") << 2 << "manual" << "error" << "off" << true;
    QTest::newRow("god while jogging") << 3 << "manual" << "jogging" << "off" << true;
}

// The user group page is always enabled; the controller page needs level 2, manual mode
// and the motor off, whatever the robot state.
void TestRobotModule::availabilityFollowsEachPagesFlags()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(QString, power);
    QFETCH(bool, controller);
    RobotStation station;
    setNode("mestra.r.mode", mode);
    setNode("mestra.r.state", state);
    setNode("mestra.r.power", power);
    setNode("mestra.r.level", level);
    QVERIFY(station.page<plova::UserGroup>()->wgt()->isEnabled());
    QCOMPARE(station.page<plova::ControllerRobotPage>()->wgt()->isEnabled(), controller);
}

void TestRobotModule::cacheKeepsTheNodeButNeverAPassword()
{
    // A cache of an older station that still held the encoded password.
    QJsonObject cached{
        {"user", QJsonObject{{"user", "Admin"}, {"passwd", "1dbb289eb94029123c4984492c15e34e"}}},
        {"controller", QJsonObject{{"alias", "cell 4"}, {"mac_addr", "00-1b-21-3a-4c-5d"}}}};
    QVERIFY(writeJson(kCache, cached));
    {
        RobotStation station;
        QCOMPARE(doral::m("plova.robot.user.user")->getString(), QString("Admin"));
        QCOMPARE(doral::m("plova.robot.user.passwd")->getString(), QString());
        QCOMPARE(doral::m("plova.robot.controller.alias")->getString(), QString("cell 4"));
        QCOMPARE(doral::m("plova.robot.controller.time")->getString(),
                 QString("2020-02-28 15:28:30"));
        // Something still wrote a password into the node: it is not kept either.
        setNode("plova.robot.user.passwd", "ffff");
        setNode("plova.robot.controller.alias", "cell 5");
    }
    const QJsonObject written = readJson(kCache);
    QCOMPARE(written.value("user").toObject().value("user").toString(), QString("Admin"));
    QCOMPARE(written.value("user").toObject().value("passwd").toString(), QString());
    QCOMPARE(written.value("controller").toObject().value("alias").toString(),
             QString("cell 5"));
    // The whole node, protocol entries included.
    QCOMPARE(written.value("soft_limit").toObject().value("_set").toObject().value("request"),
             QJsonValue("safety.soft_limit.set_params"));
}

// The controller's parameters fill the node by its "_get" entry and the page shows them.
void TestRobotModule::answerFillsTheNodeAndThePage()
{
    RobotStation station;
    QVERIFY(fixture::connectTo(m_sim));
    QTRY_COMPARE(doral::m("plova.robot.controller.mac_addr")->getString(),
                 QString("00-1b-21-3a-4c-5d"));
    auto *page = station.page<plova::ControllerRobotPage>();
    QTRY_COMPARE(page->wgt()->findChild<QLabel *>("lblMac")->text(),
                 QString("00-1b-21-3a-4c-5d"));
    QCOMPARE(page->wgt()->findChild<QLabel *>("lblType")->text(), QString("Plova7Zent"));
}

QTEST_MAIN(TestRobotModule)
#include "tst_robotmodule.moc"
