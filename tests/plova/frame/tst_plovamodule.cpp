// The main module library as the host sees it: loaded at run time through newModule, its nine
// submodules in their fixed order with their nodes and templates, the resource alias, the
// body's cached node, the station log store and the question before the station closes.

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/basepage.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <senk/bmodule.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

using NewModule = senk::BModule *(*)(QObject *);

// The host module: owns the main window and is registered as "doral", like the program's.
class Host : public senk::BModule
{
public:
    // The host is the Station's first member, so this registration exists before the library is
    // loaded and before its module is created.
    Host() { doral::resource()->regist(this, QStringLiteral("doral")); }
    QString name() const override { return QStringLiteral("doral"); }
    // The main window belongs to the host. The closing tests show, close and hide this widget.
    QWidget *wgt() override { return &m_window; }

private:
    QWidget m_window;
};

// One host with the main module library's module in it, set up to a stage.
struct Station {
    Host host;
    // Stays null when newModule can't be resolved. The tests check it before using the station.
    senk::BModule *plova = nullptr;

    explicit Station(senk::BModule::State state)
    {
        // The path comes from the PLOVA_LIBRARY macro. Destroying the QLibrary at the end of the
        // constructor does not unload the library, so the module's code stays usable.
        QLibrary library(QStringLiteral(PLOVA_LIBRARY));
        auto entry = reinterpret_cast<NewModule>(library.resolve("newModule"));
        if (!entry)
            return;
        // The host is passed as parent. The module is then added as a submodule, and the host is
        // run to the stage asked for, so a Constructed station never goes through setup.
        plova = entry(&host);
        host.addSubmodule(plova);
        host.runToState(state);
    }
    // Leaving a Station's scope detaches it. projectCreatesTheLanguageHelperFirst,
    // bodyNodeSurvivesARestart and logModuleIsRegisteredAndPreparesTheStore check what holds after
    // that.
    ~Station() { host.startDetach(); }
    // Linear search by name() over the module's direct submodules. The first match wins, and null
    // comes back when none matches.
    senk::BModule *submodule(const QString &name) const
    {
        for (senk::BModule *module : plova->submodules()) {
            if (module->name() == name)
                return module;
        }
        return nullptr;
    }
};

// A bare QJsonValue can't be a QJsonDocument, so it is wrapped in a one-element array, written
// compactly, and stripped of the brackets. ["tool0"] becomes "tool0". Objects are written with
// sorted keys, which is why the expected texts list their keys alphabetically.
QByteArray nodeJson(const QString &path)
{
    const QJsonValue value = doral::m(path)->exportToJson();
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

// One recorded call of the auto-answer hook, its fields in the hook's parameter order.
struct Question {
    QString kind;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

} // namespace

class TestPlovaModule : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newModuleIsExportedWithCLinkage();
    void submodulesComeInTheirFixedOrder();
    void eachSubmoduleBindsItsNode_data();
    void eachSubmoduleBindsItsNode();
    void templatesFillTheNodes_data();
    void templatesFillTheNodes();
    void resourceAliasLivesFromStartToDetach();
    void projectCreatesTheLanguageHelperFirst();
    void bodyNodeSurvivesARestart();
    void logModuleIsRegisteredAndPreparesTheStore();
    void closingAsksFirst_data();
    void closingAsksFirst();
    void otherWindowEventsAskNothing();
};

// Runs before each test function. Removing the cache and DataBases folders in the working
// directory keeps files written by one test, such as body.json or hmilog.db, from reaching the
// next.
void TestPlovaModule::init()
{
    // The labels are compared in English: the library's Chinese catalogue stays out.
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    QDir(QStringLiteral("cache")).removeRecursively();
    QDir(QStringLiteral("DataBases")).removeRecursively();
}

void TestPlovaModule::cleanup()
{
    // Clears the hook after each test. The lambdas capture a finished test's locals by reference,
    // so they must not be called later.
    mestra::ManagerHelper::setAutoAnswer(nullptr);
}

void TestPlovaModule::newModuleIsExportedWithCLinkage()
{
    QLibrary library(QStringLiteral(PLOVA_LIBRARY));
    // Resolving the plain name works only if the symbol has C linkage. errorString reports why
    // when it fails.
    QVERIFY2(library.resolve("newModule"), qPrintable(library.errorString()));
    Station station(senk::BModule::Constructed);
    QVERIFY(station.plova);
    QCOMPARE(station.plova->name(), QStringLiteral("plova"));
    // Even at Constructed, the module is the host's child and is bound to the "plova" node.
    QCOMPARE(station.plova->parent(), &station.host);
    QCOMPARE(doral::m(QStringLiteral("plova"))->get().value<QObject *>(), station.plova);
}

void TestPlovaModule::submodulesComeInTheirFixedOrder()
{
    Station station(senk::BModule::Setup);
    QVERIFY(station.plova);
    QStringList names;
    QStringList classes;
    for (senk::BModule *module : station.plova->submodules()) {
        names << module->name();
        // className includes the namespace, as the expected list shows, so moving a class to
        // another namespace fails this test.
        classes << QString::fromLatin1(module->metaObject()->className());
        QCOMPARE(module->parent(), station.plova);
    }
    // The order is compared as well as the names.
    QCOMPARE(names, QStringList({"body", "demo", "sidemove", "project", "log", "robot", "help",
                                 "option", "monitor"}));
    QCOMPARE(classes, QStringList({"plova::BodyTB", "plova::Demo", "plova::SideMove",
                                   "plova::GuideProject", "plova::Log", "plova::Robot",
                                   "plova::Help", "plova::Option", "plova::Monitor"}));
}

// The helper exists from the project module's setup on, before any page, and is found
// through its node until the station goes.
void TestPlovaModule::projectCreatesTheLanguageHelperFirst()
{
    const QString node = QStringLiteral("plova.knhelper");
    QObject *helper = nullptr;
    {
        Station station(senk::BModule::Constructed);
        // At Constructed the helper's node holds no object yet.
        QVERIFY(!doral::m(node)->get().value<QObject *>());
        station.host.runToState(senk::BModule::Setup);
        senk::BModule *project = station.submodule(QStringLiteral("project"));
        QVERIFY(project);
        QVERIFY(!project->submodules().isEmpty());
        // The helper must be the project module's first submodule, made before any of the others.
        senk::BModule *first = project->submodules().first();
        QCOMPARE(first->metaObject()->className(), "KNHelper");
        QCOMPARE(first->name(), QStringLiteral("knhelper"));
        QCOMPARE(first->parent(), project);
        helper = doral::m(node)->get().value<QObject *>();
        QCOMPARE(helper, first);
        // The node holds a typed KNHelper* variant, and value<QObject *>() on the line above still
        // yields the object.
        QCOMPARE(QByteArray(doral::m(node)->get().typeName()), QByteArray("KNHelper*"));
    }
    // Once the scope is left, the helper is only checked as non-null, never dereferenced, because
    // it went with the station. Its node then holds no object.
    QVERIFY(helper);
    QVERIFY(!doral::m(node)->get().value<QObject *>());
}

void TestPlovaModule::eachSubmoduleBindsItsNode_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("bindsNode");
    // An empty label: a module that is no page.
    QTest::newRow("body") << "body" << "" << true;
    QTest::newRow("demo") << "demo" << "Demo" << true;
    QTest::newRow("sidemove") << "sidemove" << "SideMove" << true;
    QTest::newRow("project") << "project" << "Project" << true;
    // log is the only module without a plova node. logModuleIsRegisteredAndPreparesTheStore finds
    // it through the resource registry instead.
    QTest::newRow("log") << "log" << "Diagnosis" << false;
    QTest::newRow("robot") << "robot" << "Robot" << true;
    QTest::newRow("help") << "help" << "Help" << true;
    QTest::newRow("option") << "option" << "Option" << true;
    QTest::newRow("monitor") << "monitor" << "" << true;
}

void TestPlovaModule::eachSubmoduleBindsItsNode()
{
    QFETCH(QString, module);
    QFETCH(QString, label);
    QFETCH(bool, bindsNode);
    Station station(senk::BModule::Setup);
    senk::BModule *submodule = station.submodule(module);
    QVERIFY(submodule);
    QCOMPARE(doral::exists(doral::m(QStringLiteral("plova.") + module)), bindsNode);
    if (bindsNode) {
        QCOMPARE(doral::m(QStringLiteral("plova.") + module)->get().value<QObject *>(),
                 submodule);
    }
    auto *page = qobject_cast<mestra::BasePage *>(submodule);
    // Being a page must match having a label: a page with an empty label, or a non-page row given
    // a label, fails.
    QCOMPARE(page != nullptr, !label.isEmpty());
    if (page)
        QCOMPARE(page->label(), label);
}

void TestPlovaModule::templatesFillTheNodes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("json");
    // The expected texts are compared byte for byte with nodeJson's compact output, so keys must
    // be sorted, and number form and value types must match.
    QTest::newRow("body tool") << "plova.body.tool" << QByteArray(R"("tool0")");
    QTest::newRow("body quick button")
        << "plova.body.quick1"
        << QByteArray(R"({"icon":"","page":"log.log_timeline","root":"log"})");
    QTest::newRow("demo list")
        << "plova.demo.list"
        << QByteArray(R"(["Multiple Solution Demo","Obstacle Avoidance 1","Obstacle Avoidance 2",)"
                      R"("Ordinary Redundant Motion","Collision Detection Demo","High Impedance",)"
                      R"("Low Impedance"])");
    // The override is a JSON string, "0.4", not a number. The byte compare catches a change of
    // type.
    QTest::newRow("demo override is a text") << "plova.demo.override" << QByteArray(R"("0.4")");
    QTest::newRow("demo state") << "plova.demo.state" << QByteArray(R"("stop")");
    // The same jog settings as in the move template, here written with sorted keys because the
    // node export sorts them.
    QTest::newRow("side move jog")
        << "plova.sidemove.jog"
        << QByteArray(R"({"_get":{"response":"motion.jog.get_params"},)"
                      R"("_set":{"request":"motion.jog.set_params"},)"
                      R"("override":0.2,"space":5,"step":1000})");
    QTest::newRow("side move drag type") << "plova.sidemove.drag.type" << QByteArray("2");
    QTest::newRow("option controller ports")
        << "plova.option.server_info"
        << QByteArray(R"({"addr_list":[],"mac_addr":"","robot_type":"","ssl_port":"",)"
                      R"("tcp_port":"5050","udp_local_port":"5052","udp_remote_port":"5053",)"
                      R"("version":"str"})");
    QTest::newRow("monitor reference frame")
        << "plova.monitor.config"
        << QByteArray(R"({"_get":{"response":"motion.move.get_monitor_cfg"},)"
                      R"("_set":{"request":"motion.move.set_monitor_cfg"},"ref_coordinate":0})");
    QTest::newRow("help upgrade service on loopback")
        << "plova.help" << QByteArray(R"({"upgrade_server":{"ip":"127.0.0.1","port":5055},)"
                                      R"("version":"v0.1"})");
    QTest::newRow("robot type unknown")
        << "plova.robot.controller.robot_type" << QByteArray(R"("Unknown")");
    QTest::newRow("robot io filled by four answers")
        << "plova.robot.io._get.response"
        << QByteArray(R"(["io.io_device.query","io.io_signal.get_input_simu_mode",)"
                      R"("io.io_signal.get_signal_value","io.io_signal.get_signal_detail"])");
    QTest::newRow("robot user has no set request")
        << "plova.robot.user"
        << QByteArray(R"({"_get":{"response":"system.user.query"},"passwd":"","user":"",)"
                      R"("user_list":[]})");
    QTest::newRow("robot socket suffix is a line feed")
        << "plova.robot.socket.suffix" << QByteArray(R"("\n")");
    QTest::newRow("robot safety monitor joint speeds")
        << "plova.robot.monitor.jnt_max_speed"
        << QByteArray("[10000,1000000,1000000000,100000000,10000000,10000000,1000000]");
    QTest::newRow("robot system io")
        << "plova.robot.system_io.output_system_io" << QByteArray(R"(["","","","","",""])");
    QTest::newRow("robot end tool trip")
        << "plova.robot.end_tool.trip2"
        << QByteArray(R"({"close_force":50,"close_position":0,"open_force":50,)"
                      R"("open_position":100})");
    QTest::newRow("robot jwd off") << "plova.robot.jwd.enable" << QByteArray("false");
    QTest::newRow("project without current project")
        << "plova.project.cur_project" << QByteArray(R"("")");
    QTest::newRow("project task default module")
        << "plova.project.task.default.files"
        << QByteArray(R"([{"description":"主函数","name":"main","type":"MOD"}])");
    // "#0" and "#34" index into the system list by position.
    QTest::newRow("project first system speed")
        << "plova.project.var.system_list.#0"
        << QByteArray(R"({"d":[0,0,0],"description":"5mm/s","id":0,"name":"v5",)"
                      R"("type":"speed","value":{"[0][0][0]":"v:{1,5,200,0,0}"}})");
    QTest::newRow("project last system zone")
        << "plova.project.var.system_list.#34"
        << QByteArray(R"({"d":[0,0,0],"description":"200mm","id":34,"name":"z200",)"
                      R"("type":"zone","value":{"[0][0][0]":"s:{200,100}"}})");
    QTest::newRow("project system tool")
        << "plova.project.tool.system_list.#0.name" << QByteArray(R"("tool0")");
    QTest::newRow("project system work object frame")
        << "plova.project.wobj.system_list.#0.related_frame" << QByteArray(R"("-")");
    QTest::newRow("project system user frame")
        << "plova.project.user_frame.system_list.#0.uuid" << QByteArray(R"("-")");
    QTest::newRow("project tool load pose")
        << "plova.project.tool.default.load.pose.ori.quaternion"
        << QByteArray(R"({"q1":1,"q2":0,"q3":0,"q4":0})");
    QTest::newRow("project point frame")
        << "plova.project.point.default.coordinate" << QByteArray(R"({"tool":"","wobj":""})");
    QTest::newRow("project io built flag") << "plova.project.io.built" << QByteArray("false");
}

void TestPlovaModule::templatesFillTheNodes()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, json);
    Station station(senk::BModule::Setup);
    QVERIFY(station.plova);
    QCOMPARE(nodeJson(path), json);
}

void TestPlovaModule::resourceAliasLivesFromStartToDetach()
{
    // Held by pointer so that the test can detach and check the aliases while the Station still
    // exists.
    auto station = std::make_unique<Station>(senk::BModule::Idle);
    QVERIFY(station->plova);
    QVERIFY(mestra::QrcAliases::names().contains(QStringLiteral("plova")));
    // find maps a path relative to the alias onto the resource path under ":/plova/".
    QCOMPARE(mestra::QrcAliases::find(QStringLiteral("template/project.json")),
             QStringLiteral(":/plova/template/project.json"));
    station->host.startDetach();
    QVERIFY(!mestra::QrcAliases::names().contains(QStringLiteral("plova")));
    QVERIFY(mestra::QrcAliases::find(QStringLiteral("template/project.json")).isEmpty());
}

void TestPlovaModule::bodyNodeSurvivesARestart()
{
    doral::ModuleObject *tool = doral::m(QStringLiteral("plova.body.tool"));
    {
        Station station(senk::BModule::Idle);
        tool = doral::m(QStringLiteral("plova.body.tool"));
        QCOMPARE(tool->getString(), QStringLiteral("tool0"));
        // Changed while the station is up. Leaving the scope detaches it, after which the cache
        // file must exist.
        tool->set(nullptr, QStringLiteral("gripper"));
    }
    QVERIFY(QFile::exists(QStringLiteral("cache/plova/body.json")));
    // Resetting the value between stations means "gripper" after the next setup can only come from
    // cache/plova/body.json.
    tool->set(nullptr, QStringLiteral("tool0"));
    Station station(senk::BModule::Setup);
    QCOMPARE(tool->getString(), QStringLiteral("gripper"));
    // wobj was never changed, so it keeps its template value.
    QCOMPARE(doral::m(QStringLiteral("plova.body.wobj"))->getString(), QStringLiteral("wobj0"));
}

void TestPlovaModule::logModuleIsRegisteredAndPreparesTheStore()
{
    {
        Station station(senk::BModule::Setup);
        QObject *log = doral::resource()->getModulePtr(nullptr, QStringLiteral("log"));
        QVERIFY(log);
        QCOMPARE(log, station.submodule(QStringLiteral("log")));
        // The log store already exists once setup is done.
        QVERIFY(QFile::exists(QStringLiteral("DataBases/hmilog.db")));
    }
    // The registration goes away with the station.
    QVERIFY(!doral::resource()->getModulePtr(nullptr, QStringLiteral("log")));
    {
        // A named connection leaves the default one alone. The inner block ends db and the query
        // before removeDatabase, which would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("reader"));
        db.setDatabaseName(QStringLiteral("DataBases/hmilog.db"));
        QVERIFY(db.open());
        // The log table, its full-text index (the index's table and FTS5's own) and its
        // kept tally.
        QStringList tables = db.tables();
        // Sorted because the order of tables() is not fixed.
        tables.sort();
        QCOMPARE(tables, QStringList({"hmilogfts", "hmilogfts_config", "hmilogfts_data",
                                      "hmilogfts_idx", "hmilogtally", "hmilogtb"}));
        // Each row of table_info has the column name in field 1, in declaration order, so the
        // order of the columns is checked too.
        QSqlQuery columns(QStringLiteral("pragma table_info([hmilogtb])"), db);
        QStringList names;
        while (columns.next())
            names << columns.value(1).toString();
        QCOMPARE(names, QStringList({"level", "title", "date_time", "rcid"}));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}

void TestPlovaModule::closingAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // Stored as int for the data table, and turned back into a StandardButton in the hook.
    QTest::newRow("Ok closes") << int(QMessageBox::Ok) << true;
    QTest::newRow("Cancel keeps the station open") << int(QMessageBox::Cancel) << false;
    // Close as well as Cancel keeps the window open; only Ok closes it.
    QTest::newRow("box closed keeps the station open") << int(QMessageBox::Close) << false;
}

void TestPlovaModule::closingAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Station station(senk::BModule::Idle);
    QWidget *window = station.host.wgt();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QList<Question> asked;
    // The hook stands in for the message box, so no dialog is shown. It records each question and
    // gives this row's answer.
    mestra::ManagerHelper::setAutoAnswer(
        [&](const QString &kind, const QString &text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton) {
            asked.append({kind, text, buttons, defaultButton});
            return QMessageBox::StandardButton(answer);
        });

    // close() returns whether the window actually closed, so a refused close returns false.
    QCOMPARE(window->close(), closes);
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).kind, QStringLiteral("question"));
    QCOMPARE(asked.at(0).text,
             QStringLiteral("Are you sure to exit? Please make sure all the necessary data is "
                            "saved and synchronized with the robot controller."));
    // Only Ok and Cancel are offered, with Ok as the default.
    QCOMPARE(asked.at(0).buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(asked.at(0).defaultButton, QMessageBox::Ok);
    if (closes)
        return;
    // Kept open: the next close asks again.
    QCOMPARE(window->close(), false);
    QCOMPARE(asked.size(), 2);
    QVERIFY(window->isVisible());
}

void TestPlovaModule::otherWindowEventsAskNothing()
{
    Station station(senk::BModule::Idle);
    QWidget *window = station.host.wgt();
    int asked = 0;
    mestra::ManagerHelper::setAutoAnswer(
        [&](const QString &, const QString &, QMessageBox::StandardButtons,
            QMessageBox::StandardButton) {
            ++asked;
            return QMessageBox::Cancel;
        });
    window->show();
    window->resize(300, 200);
    window->hide();
    // Showing, resizing and hiding the window never ask; only a close does.
    QCOMPARE(asked, 0);
}

QTEST_MAIN(TestPlovaModule)
#include "tst_plovamodule.moc"
