// The language helper's name rules and project item services as the pages call them: on the
// station's shared tree ("plova.project", "plova.robot.io.signal_detail"), with the helper's
// grammar and analyser, the controller's request nodes, the workspace setting, and rcsim on
// 127.0.0.1.

#include "controllerfixture.h"

#include "language/knanalyser.h"
#include "language/knhelper.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/settingmanager.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Tests KNHelper's name checks and project item services against the shared tree, with fixture
// records for plova.project and the IO signal details. initTestCase writes kProgram to a temporary
// module and waits until the helper's analyser has read it. That makes the names declared there
// known to checkName. init replaces the two shared nodes before every test, so edits never carry
// over. Only tests that need a controller call connectSimulator; cleanup then disconnects and
// deletes that simulator. One helper serves the whole case and is released in cleanupTestCase.
QJsonValue readFixture(const QString &name)
{
    return doral::ModuleManager::readFromJson(qEnvironmentVariable("DORAL_TEST_SOURCE_DIR")
                                              + QStringLiteral("/data/") + name);
}

doral::ModuleObject *shared(const QString &path)
{
    return doral::m(path);
}

// Puts the fixture in place of a shared node's content.
void replace(const QString &path, const QString &fixture)
{
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    // Removing the node, recreating it empty and then importing leaves only the fixture's records,
    // with nothing kept from an earlier test.
    root->remove(nullptr, path);
    root->set(nullptr, path, QVariant());
    doral::m(path)->importFromJson(nullptr, readFixture(fixture));
}

// The module declares the variable counter2, the routine routine1 and the socket sock1. The
// checkName rows expect exactly these names to be refused.
const char *const kProgram = "VAR int counter2 = 0\n"
                             "PROC routine1()\n"
                             "    SocketCreate(\"127.0.0.1\",5000,\"sock1\")\n"
                             "ENDPROC\n";

} // namespace

class TestKNHelperServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void refusedNameIsToldOnceAsAnError();
    void refusedNameWithoutReportIsNotTold();
    void checkName_data();
    void checkName();
    void newItemNameReadsTheSharedRecords();
    void ioSignalsLeaveOutSignalsBoundToFunctions();
    void toolFrameOfAProjectTool();
    void fillCheckedTasksFillsTheRequestThatGoesOut_data();
    void fillCheckedTasksFillsTheRequestThatGoesOut();
    void createTaskFileWritesIntoTheCurrentProject();
    void addCurrentPointStoresTheAnswer();
    void addCurrentPointTimeOutKeepsThePointsAndTells();
    void addCurrentPointWithoutAControllerDoesNothing();

private:
    void connectSimulator();

    std::unique_ptr<KNHelper> m_helper;
    rcsim::Simulator *m_sim = nullptr;
    // Holds program.mod and the workspace used by createTaskFile. Everything in it goes when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    // The context object passed with the analysis request. It lives for the whole test case.
    QObject m_context;
};

void TestKNHelperServices::initTestCase()
{
    QVERIFY(m_dir.isValid());
    fixture::prepareSettings();
    QVERIFY(fixture::manager()->hasSchema());
    m_helper = std::make_unique<KNHelper>();
    QVERIFY(KNHelper::instance());

    const QString module = m_dir.filePath(QStringLiteral("program.mod"));
    QFile file(module);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kProgram);
    file.close();
    QStringList analysed;
    QObject receiver;
    // The local receiver ends this connection when initTestCase returns.
    connect(m_helper->analyser(), &KNAnalyser::fileAnalysed, &receiver,
            [&analysed](QObject *, const QString &base) { analysed << base; });
    emit m_helper->startToAnalyseKNFile(&m_context, module);
    // Analysis finishes later, so QTRY_COMPARE keeps the event loop running until the base name
    // "program" is reported.
    QTRY_COMPARE(analysed, QStringList{"program"});
    // The socket created inside routine1 is recorded under program.ins.all, which is where
    // checkName later finds sock1.
    QCOMPARE(m_helper->analyser()->names("program.ins.all"), QStringList{"sock1"});
}

void TestKNHelperServices::init()
{
    replace(QStringLiteral("plova.project"), QStringLiteral("project_records.json"));
    replace(QStringLiteral("plova.robot.io.signal_detail"),
            QStringLiteral("signal_detail.json"));
    // The point list starts with two records. addCurrentPointStoresTheAnswer relies on this count.
    QCOMPARE(shared("plova.project.point._list")->cmobjCount(), 2);
}

void TestKNHelperServices::cleanup()
{
    if (m_sim) {
        fixture::disconnect();
        delete m_sim;
        m_sim = nullptr;
    }
}

void TestKNHelperServices::cleanupTestCase()
{
    m_helper.reset();
}

void TestKNHelperServices::connectSimulator()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    QVERIFY(fixture::connectTo(m_sim));
}

void TestKNHelperServices::refusedNameIsToldOnceAsAnError()
{
    fixture::LogCapture log;
    // A refused name with reporting on logs exactly one error record. The accepted name tool1 then
    // adds none.
    QVERIFY(!m_helper->checkName("tool0", "tool", 15, true));
    QCOMPARE(log.records().size(), 1);
    QCOMPARE(log.titles(QStringLiteral("error")),
             QStringList{"The tool name is already used by a predefined tool"});
    QVERIFY(m_helper->checkName("tool1", "tool", 15, true));
    QCOMPARE(log.records().size(), 1);
}

void TestKNHelperServices::refusedNameWithoutReportIsNotTold()
{
    fixture::LogCapture log;
    // With reporting off, both an empty name and a taken name are refused silently.
    QVERIFY(!m_helper->checkName("", "tool", 15, false));
    QVERIFY(!m_helper->checkName("tool0", "tool", 15, false));
    QVERIFY(log.records().isEmpty());
}

// The sources the helper gathers itself: its keywords, the shared signal node and its
// analyser's tree.
void TestKNHelperServices::checkName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    const QString defined = QStringLiteral("The variable name is already defined as %1");
    QTest::newRow("free") << "weld_start" << QString();
    QTest::newRow("keyword") << "MOVEJ" << defined.arg("a keyword");
    QTest::newRow("standard signal") << "DO_Alarm" << defined.arg("a standard IO signal");
    QTest::newRow("declared variable") << "counter2" << defined.arg("a variable!");
    // "Routine1" differs in case from the declared routine1, yet it is still refused as a
    // function.
    QTest::newRow("routine") << "Routine1" << defined.arg("a function!");
    QTest::newRow("socket") << "sock1"
                            << "The variable name is already defined in instructions!";
}

void TestKNHelperServices::checkName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    fixture::LogCapture log;
    // checkName returns true exactly when the row expects no message. The log then holds either
    // nothing or only that message.
    QCOMPARE(m_helper->checkName(name, "variable", 20, true), message.isEmpty());
    QCOMPARE(log.titles(QStringLiteral("error")),
             message.isEmpty() ? QStringList() : QStringList{message});
}

void TestKNHelperServices::newItemNameReadsTheSharedRecords()
{
    // Names are derived from the fixture's records. Emptying the io list makes the io suggestion
    // start again at signal0.
    QCOMPARE(m_helper->newItemName("point"), QStringLiteral("point3"));
    QCOMPARE(m_helper->newItemName("io", "signal"), QStringLiteral("signal4"));
    shared("plova.project.io._list")->clear(nullptr);
    QCOMPARE(m_helper->newItemName("io", "signal"), QStringLiteral("signal0"));
}

void TestKNHelperServices::ioSignalsLeaveOutSignalsBoundToFunctions()
{
    // Both expected lists come from the signal_detail and project fixtures loaded in init.
    QCOMPARE(m_helper->ioSignals(-1, true), (QStringList{"signal0", "lamp", "stop_in"}));
    QCOMPARE(m_helper->ioSignals(2, false), (QStringList{"lamp", "grip"}));
}

void TestKNHelperServices::toolFrameOfAProjectTool()
{
    const QJsonObject frame = m_helper->toolFrame("gripper");
    QCOMPARE(frame.value("pos").toObject().value("z").toDouble(), 120.5);
    // For tool0, the frame is the project's default tool frame as exported from the shared tree.
    QCOMPARE(m_helper->toolFrame("tool0"),
             shared("plova.project.tool.default.frame")->exportToJson().toObject());
}

void TestKNHelperServices::fillCheckedTasksFillsTheRequestThatGoesOut_data()
{
    QTest::addColumn<QString>("request");
    for (const char *name : {"project.kn_task.run", "project.kn_task.stop",
                             "project.kn_task.forward", "project.kn_task.back",
                             "project.kn_task.pp_to_main"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestKNHelperServices::fillCheckedTasksFillsTheRequestThatGoesOut()
{
    QFETCH(QString, request);

    connectSimulator();
    mestra::ControllerManager *manager = mestra::ControllerManager::instance();
    doral::ModuleObject *tasks = manager->requestMobj(request)->cmobj("tasks");
    QVERIFY2(doral::exists(tasks), "the request takes a task list");
    // Four stale entries are set first, so the test shows that fillCheckedTasks replaces the list
    // rather than appending to it.
    tasks->set(nullptr, QVariantList{"stale0", "stale1", "stale2", "stale3"});

    m_helper->fillCheckedTasks(request);
    // The checked tasks from the fixture are main and t3. The simulator later receives the same
    // list in the request data.
    QCOMPARE(tasks->exportToJson(), QJsonValue(QJsonArray{"main", "t3"}));
    QVERIFY(manager->request(request));
    QTRY_COMPARE(m_sim->requestCount(request), 1);
    QCOMPARE(m_sim->requestLog().last().data.value("tasks"),
             QJsonValue(QJsonArray{"main", "t3"}));
}

void TestKNHelperServices::createTaskFileWritesIntoTheCurrentProject()
{
    const QString workspace = m_dir.filePath(QStringLiteral("workspace"));
    mestra::SettingManager::set(QStringLiteral("workspace"), workspace);
    // The task file is placed under the current project, workspace/RC1/demo.
    QCOMPARE(shared("plova.project.cur_project")->getString(), QStringLiteral("RC1/demo"));

    QObject sender;
    fixture::LogCapture log;
    QVERIFY(m_helper->createTaskFile(&sender, "main", "task0", true));
    QFile file(workspace + QStringLiteral("/RC1/demo/task0/main.mod"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("GLOBAL PROC main()\nENDPROC\n"));
    // A second call for the same file is refused, and a single warning is logged.
    QVERIFY(!m_helper->createTaskFile(&sender, "main", "task0", true));
    QCOMPARE(log.titles(QStringLiteral("warning")), QStringList{"File main already exists!"});
}

void TestKNHelperServices::addCurrentPointStoresTheAnswer()
{
    connectSimulator();
    // Seven joint values. The stored point must carry them in joint.inner_pos.
    m_sim->model()->setJoints({0, 15, 0, -90, 0, 75, 0});
    QObject context;
    QObject *sender = nullptr;
    connect(shared("plova.project.point._list"), &doral::ModuleObject::added, &context,
            [&sender](const QString &, QObject *by) { sender = by; });

    // The count stays at two, and the record at index 1 ends up named Point2 with id 1. The added
    // signal comes from the helper, and the point kind is marked not built.
    QVERIFY(m_helper->addCurrentPoint("Point2", true, "gripper", "table"));
    doral::ModuleObject *list = shared("plova.project.point._list");
    QCOMPARE(list->cmobjCount(), 2);
    QCOMPARE(list->cmobj(1)->cmobj("name")->getString(), QStringLiteral("Point2"));
    QCOMPARE(list->cmobj(1)->cmobj("id")->getInt(-1), 1);
    QCOMPARE(list->cmobj(1)->rmobj("joint.inner_pos")->exportToJson(),
             QJsonValue(QJsonArray{0, 15, 0, -90, 0, 75, 0}));
    QCOMPARE(shared("plova.project.point.built")->get(), QVariant(false));
    QCOMPARE(sender, m_helper.get());
}

void TestKNHelperServices::addCurrentPointTimeOutKeepsThePointsAndTells()
{
    // A short timeout lets the dropped request fail quickly. The default is set back at the end of
    // the test.
    mestra::SettingManager::set(QStringLiteral("rc_timeout"), 300);
    connectSimulator();
    // The simulator never answers get_rob_pos, so addCurrentPoint waits until the timeout.
    m_sim->setDropped(QStringLiteral("project.kn_program.get_rob_pos"));
    const QJsonValue before = shared("plova.project.point")->exportToJson();

    fixture::LogCapture log;
    QVERIFY(!m_helper->addCurrentPoint("point0", true, "", ""));
    // After the failure, the whole point node is exactly as it was.
    QCOMPARE(shared("plova.project.point")->exportToJson(), before);
    QVERIFY(log.titles(QStringLiteral("error"))
                .contains("Cannot get the current robot position: point point0 was not changed!"));
    mestra::SettingManager::set(QStringLiteral("rc_timeout"), 3000);
}

void TestKNHelperServices::addCurrentPointWithoutAControllerDoesNothing()
{
    const QJsonValue before = shared("plova.project.point")->exportToJson();
    fixture::LogCapture log;
    // With no simulator connected, the call returns false, leaves the points untouched and logs
    // nothing.
    QVERIFY(!m_helper->addCurrentPoint("point7", true, "", ""));
    QCOMPARE(shared("plova.project.point")->exportToJson(), before);
    QVERIFY(log.records().isEmpty());
}

QTEST_MAIN(TestKNHelperServices)
#include "tst_knhelperservices.moc"
