// The nodes of the station's ControllerManager before any controller is connected: one set
// per schema command as soon as the alias "plova" is registered, "mestra.r" from its
// template, and what happens to requests while offline.

#include "controllerfixture.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/controllerschema.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QJsonArray>
#include <QtTest>

using mestra::ControllerManager;
using mestra::ControllerSchema;

// Tests run in declared order on one process-wide manager. The first registers the alias that
// builds the nodes the later tests read, and no controller is ever connected.
class TestControllerNodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registeringTheAliasBuildsTheNodesOfEveryCommand();
    void schemaReaderCountsGroupsAndCommands_data();
    void schemaReaderCountsGroupsAndCommands();
    void schemaReaderGivesErrorTexts_data();
    void schemaReaderGivesErrorTexts();
    void nodesStartWithTheSchemaSamples_data();
    void nodesStartWithTheSchemaSamples();
    void nameOutsideTheSchemaHasNoNode_data();
    void nameOutsideTheSchemaHasNoNode();
    void stateNodeStartsFromItsTemplate();
    void requestWhileOfflineTurnsItsCommandFalseFromTheEventLoop();
    void execRequestWhileOfflineReturnsTheEmptyNodeAtOnce();
    void managerIsReachedThroughTheHelper();
};

void TestControllerNodes::initTestCase()
{
    // Only the settings are prepared. The manager is fetched later because the first test must see
    // that no "rc" node exists yet.
    fixture::prepareSettings();
}

void TestControllerNodes::registeringTheAliasBuildsTheNodesOfEveryCommand()
{
    // Before the alias is registered, "rc" does not exist. Registering it builds, for each of the
    // 132 command names, the children request, response, notify and cmd, and the manager's
    // accessors return exactly those nodes.
    QVERIFY(!doral::exists(doral::m("rc")));
    mestra::ManagerHelper::registQrcAlias("plova");
    ControllerManager *manager = ControllerManager::instance();
    QVERIFY(manager->hasSchema());
    const QStringList names = manager->schema().names();
    QCOMPARE(names.size(), 132);
    for (const QString &name : names) {
        for (const char *part : {"request", "response", "notify", "cmd"}) {
            const QString path = "rc." + name + "." + QLatin1String(part);
            QVERIFY2(doral::exists(doral::m(path)), qPrintable(path));
        }
        QCOMPARE(manager->requestMobj(name), doral::m("rc." + name + ".request"));
        QCOMPARE(manager->responseMobj(name), doral::m("rc." + name + ".response"));
        QCOMPARE(manager->notifyMobj(name), doral::m("rc." + name + ".notify"));
        // Default true, so a cmd node that held no value would fail; each must start false.
        QCOMPARE(manager->cmdMobj(name)->getBool(true), false);
    }
}

void TestControllerNodes::schemaReaderCountsGroupsAndCommands_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("count");
    // The counts add up to 132: 23+20+26+4+4+6+4+12+14+11+8.
    const QList<QPair<QString, int>> groups = {
        {"motion", 23}, {"project", 20}, {"system", 26}, {"dynamic", 4},
        {"endtool", 4}, {"network", 6},  {"fieldbus", 4}, {"robot", 12},
        {"safety", 14}, {"app", 11},     {"io", 8}};
    for (const auto &g : groups)
        QTest::newRow(qPrintable(g.first)) << g.first << g.second;
}

void TestControllerNodes::schemaReaderCountsGroupsAndCommands()
{
    QFETCH(QString, group);
    QFETCH(int, count);
    // A separate schema loaded straight from the resource, independent of the manager's copy.
    ControllerSchema schema;
    QVERIFY(schema.load(":/plova/template/rc.json"));
    int found = 0;
    for (const QString &name : schema.names())
        found += name.startsWith(group + ".") ? 1 : 0;
    QCOMPARE(found, count);
    // Two-part names also count as commands, not only names with three parts.
    for (const char *twoPart : {"motion.block_state", "project.reload", "project.get_cur_prj"})
        QVERIFY(schema.contains(twoPart));
    QCOMPARE(schema.globalErrors().size(), 8);
}

void TestControllerNodes::schemaReaderGivesErrorTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    // The rows expect global codes to be answered for any command, and a command's own codes only
    // for that command. Unknown codes give empty text, and any language other than "en" reads the
    // cn text.
    QTest::newRow("global en") << "motion.jog.start" << 10005 << "en" << "safety stop error";
    QTest::newRow("global cn") << "motion.jog.start" << 20000 << "cn"
                               << QString::fromUtf8("包解析错误");
    QTest::newRow("own en") << "network.socket.set_params" << 10026 << "en"
                            << "the remote server is not responding";
    QTest::newRow("own cn") << "robot.calibrate.frame" << 3 << "cn"
                            << QString::fromUtf8("点位距离过近[3]");
    QTest::newRow("own code of another command") << "robot.calibrate.force" << 3 << "en" << "";
    QTest::newRow("unknown") << "motion.jog.start" << 12345 << "en" << "";
    QTest::newRow("anything but en reads cn") << "motion.jog.start" << 10001 << ""
                                              << QString::fromUtf8("操作模式错误");
}

void TestControllerNodes::schemaReaderGivesErrorTexts()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, language);
    QFETCH(QString, text);
    ControllerSchema schema;
    QVERIFY(schema.load(":/plova/template/rc.json"));
    QCOMPARE(schema.errorText(name, code, language), text);
}

void TestControllerNodes::nodesStartWithTheSchemaSamples_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    // The rows expect the schema's sample values before any traffic. A six-number list stays as
    // written, an empty list stays a list, and a command with no request or response part gets an
    // empty object.
    QTest::newRow("request text") << "rc.system.user.login.request.user_name"
                                  << QJsonValue("God");
    QTest::newRow("response list as written")
        << "rc.motion.move.get_pos.response.joint"
        << QJsonValue(QJsonArray{0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    QTest::newRow("empty list stays a list") << "rc.project.reload.request.tasks"
                                             << QJsonValue(QJsonArray());
    QTest::newRow("notify sample") << "rc.system.state.change.notify"
                                   << QJsonValue(QJsonObject{{"operate", "auto"},
                                                             {"power", "on"},
                                                             {"robot_state", "idle"},
                                                             {"safety_stop", "NStop"}});
    QTest::newRow("command without parts") << "rc.system.state.switch_auto.request"
                                           << QJsonValue(QJsonObject());
    QTest::newRow("no response part") << "rc.motion.jog.start.response"
                                      << QJsonValue(QJsonObject());
}

void TestControllerNodes::nodesStartWithTheSchemaSamples()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QCOMPARE(doral::m(path)->exportToJson(), value);
}

void TestControllerNodes::nameOutsideTheSchemaHasNoNode_data()
{
    // Rows: a prefix of commands, an unknown name, a path to a part, and the empty name, none of
    // which is a command.
    QTest::addColumn<QString>("name");
    QTest::newRow("object, not command") << "system.state";
    QTest::newRow("unknown") << "no.such.command";
    QTest::newRow("part as name") << "system.state.change.notify";
    QTest::newRow("empty") << "";
}

void TestControllerNodes::nameOutsideTheSchemaHasNoNode()
{
    QFETCH(QString, name);
    ControllerManager *manager = ControllerManager::instance();
    QVERIFY(manager->requestMobj(name)->isEmptyMobj());
    QVERIFY(manager->responseMobj(name)->isEmptyMobj());
    QVERIFY(manager->notifyMobj(name)->isEmptyMobj());
    QVERIFY(manager->cmdMobj(name)->isEmptyMobj());
    // A request for a non-command fails; a boolean return cannot signal anything else.
    QVERIFY(!manager->request(name));
    QVERIFY(manager->execRequest(name, nullptr)->isEmptyMobj());
    // Lets any deferred work of the failed requests run, to show that none of it created a cmd
    // node for the name.
    QCoreApplication::processEvents();
    QVERIFY(!doral::exists(doral::m("rc." + name + ".cmd")));
}

void TestControllerNodes::stateNodeStartsFromItsTemplate()
{
    // Template defaults of the state node while offline: LOCALHOST, level 0, manual mode, NStop,
    // not blocked, seven joints and torques, three position values and four quaternion values.
    const QJsonObject r = doral::m("mestra.r")->exportToJson().toObject();
    QCOMPARE(r.value("id").toString(), QString("LOCALHOST"));
    QCOMPARE(r.value("level").toInt(-1), 0);
    QCOMPARE(r.value("mode").toString(), QString("manual"));
    QCOMPARE(r.value("safety_stop").toString(), QString("NStop"));
    QCOMPARE(r.value("block").toBool(true), false);
    QCOMPARE(r.value("joint").toArray().size(), 7);
    QCOMPARE(r.value("torque").toArray().size(), 7);
    QCOMPARE(r.value("position").toArray().size(), 3);
    QCOMPARE(r.value("quaternion").toArray().size(), 4);
}

void TestControllerNodes::requestWhileOfflineTurnsItsCommandFalseFromTheEventLoop()
{
    ControllerManager *manager = ControllerManager::instance();
    const QString name = "robot.frame.get_current";
    QVERIFY(!manager->isConnected());
    // Both overloads, the full name and group plus rest, fail offline. Neither changes cmd during
    // the call; each change arrives later from the event loop, giving two false values.
    QSignalSpy cmd(manager->cmdMobj(name), &doral::ModuleObject::changed);
    QVERIFY(!manager->request(name));
    QVERIFY(!manager->request("robot", "frame.get_current", QJsonValue()));
    QCOMPARE(cmd.count(), 0);
    QTRY_COMPARE(cmd.count(), 2);
    QCOMPARE(cmd.at(0).first().toBool(), false);
    QCOMPARE(cmd.at(1).first().toBool(), false);
}

void TestControllerNodes::execRequestWhileOfflineReturnsTheEmptyNodeAtOnce()
{
    ControllerManager *manager = ControllerManager::instance();
    // Refused data is reported as not sent too.
    QVERIFY(!manager->request("motion", "jog.set_params", QJsonArray{1, 2}));
    // Offline, execRequest returns the empty node at once, with or without the last argument, and
    // does not wait.
    QVERIFY(manager->execRequest("robot", "frame.get_rpy", QJsonObject{{"q1", 1.0}})
                ->isEmptyMobj());
    QVERIFY(manager->execRequest("robot", "frame.get_rpy", QJsonValue(), false)->isEmptyMobj());
    // The given data still lands in the request node.
    QCOMPARE(manager->requestMobj("robot.frame.get_rpy")->cmobj("q1")->getDouble(), 1.0);
}

void TestControllerNodes::managerIsReachedThroughTheHelper()
{
    QCOMPARE(mestra::ManagerHelper::instance()->controllerManager(),
             ControllerManager::instance());
    // The current ControllerLink is the manager seen as that base, and its responseNode gives the
    // same node as responseMobj.
    QCOMPARE(mestra::ControllerLink::current(),
             static_cast<mestra::ControllerLink *>(ControllerManager::instance()));
    QCOMPARE(mestra::ControllerLink::current()->responseNode("system.user.login"),
             ControllerManager::instance()->responseMobj("system.user.login"));
}

QTEST_MAIN(TestControllerNodes)
#include "tst_controllernodes.moc"
