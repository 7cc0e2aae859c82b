// The project item services on a fixture of the project records: IO signal names, tool
// frames, the tasks to run, new program modules, and points taken from the robot's
// position, asked of rcsim on 127.0.0.1.

#include "controllerfixture.h"

#include "language/projectitems.h"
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

// Command name of the robot position query; it is matched against the simulator's request log and
// used to make that one command answer with an error or not at all.
const QString kPosition = QStringLiteral("project.kn_program.get_rob_pos");

// Fixtures are read from the data folder below the path in DORAL_TEST_SOURCE_DIR; if that variable
// is unset the path starts at "/data/".
QJsonValue readFixture(const QString &name)
{
    return doral::ModuleManager::readFromJson(qEnvironmentVariable("DORAL_TEST_SOURCE_DIR")
                                              + QStringLiteral("/data/") + name);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker instead of empty bytes, so a missing file can
    // never match an expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Collects the "name" field of each child record in list order, so tests can check both which
// points exist and where a new one was placed.
QStringList names(const doral::ModuleObject *list)
{
    QStringList out;
    for (const doral::ModuleObject *record : list->cmobjs(true))
        out << record->cmobj(QStringLiteral("name"))->getString();
    return out;
}

} // namespace

class TestProjectItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ioSignals_data();
    void ioSignals();
    void toolFrame_data();
    void toolFrame();
    void fillCheckedTasksReplacesTheListWithCheckedNames();
    void fillCheckedTasksWithoutCheckedTasksLeavesAnEmptyList();

    void createTaskFileWritesAnEmptyGlobalRoutine();
    void createTaskFileLeavesAnExistingFile();
    void createTaskFileReplacesADanglingLink();
    void createTaskFileReportsOnlyWhenAsked();
    void createTaskFileReportsAFolderItCannotCreate();
    void createTaskFileReportsAFileItCannotWrite();
    void createTaskFileRefusesNamesLeadingOutOfTheFolder_data();
    void createTaskFileRefusesNamesLeadingOutOfTheFolder();

    void addCurrentPointStoresTheAnswerLast_data();
    void addCurrentPointStoresTheAnswerLast();
    void addCurrentPointReplacesANameInAnyCase();
    void addCurrentPointKeepsTheListOnAnErrorCode();
    void addCurrentPointKeepsTheListOnATimeOut();
    void addCurrentPointWithoutAControllerDoesNothing();

private:
    void verifyUnchangedAfterFailure(const QString &cause);
    doral::ModuleObject *points() const;

    // Rebuilt by init before every test function and data row, so edits made by one test never
    // reach the next.
    std::unique_ptr<doral::ModuleObject> m_project;
    std::unique_ptr<doral::ModuleObject> m_signals;
    std::unique_ptr<ProjectItems> m_items;
    // Passed to ProjectItems as the object that makes changes; the tasks test checks it comes back
    // as the sender of the changed signal.
    QObject m_changer;
    // Set only by tests that start a simulator; cleanup uses it to know whether a connection must
    // be closed.
    rcsim::Simulator *m_sim = nullptr;
    // One temporary folder serves the whole run, so each task file test works in its own subfolder
    // to avoid finding another test's files.
    QTemporaryDir m_dir;
};

// Runs once before all tests; the settings must carry a schema before any project record is
// imported.
void TestProjectItems::initTestCase()
{
    QVERIFY(m_dir.isValid());
    fixture::prepareSettings();
    QVERIFY(fixture::manager()->hasSchema());
}

void TestProjectItems::init()
{
    m_project = std::make_unique<doral::ModuleObject>(QStringLiteral("project"));
    m_project->importFromJson(nullptr, readFixture(QStringLiteral("project_records.json")));
    m_signals = std::make_unique<doral::ModuleObject>(QStringLiteral("signal_detail"));
    m_signals->importFromJson(nullptr, readFixture(QStringLiteral("signal_detail.json")));
    m_items = std::make_unique<ProjectItems>(m_project.get(), &m_changer);
}

// Disconnects before deleting the simulator so the controller manager is not left on a server that
// is gone; tests that never started one skip this.
void TestProjectItems::cleanup()
{
    if (m_sim) {
        fixture::disconnect();
        delete m_sim;
        m_sim = nullptr;
    }
}

doral::ModuleObject *TestProjectItems::points() const
{
    return m_project->rmobj(QStringLiteral("point._list"));
}

void TestProjectItems::ioSignals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("skipBound");
    QTest::addColumn<QStringList>("names");

    const QString s0 = QStringLiteral("signal0"), lamp = QStringLiteral("lamp");
    const QString stop = QStringLiteral("stop_in"), grip = QStringLiteral("grip");
    // Type -1 takes every type. In these rows grip is the only record that skipBound removes,
    // inputs are type 1 and outputs type 2.
    QTest::newRow("every type") << -1 << false << QStringList{s0, lamp, stop, grip};
    QTest::newRow("every type, bound left out") << -1 << true << QStringList{s0, lamp, stop};
    QTest::newRow("inputs") << 1 << false << QStringList{s0, stop};
    QTest::newRow("outputs") << 2 << false << QStringList{lamp, grip};
    QTest::newRow("outputs, bound left out") << 2 << true << QStringList{lamp};
    // A type with no records yields an empty list.
    QTest::newRow("type without records") << 5 << true << QStringList();
}

void TestProjectItems::ioSignals()
{
    QFETCH(int, type);
    QFETCH(bool, skipBound);
    QFETCH(QStringList, names);

    QCOMPARE(m_items->ioSignals(m_signals.get(), type, skipBound), names);
}

void TestProjectItems::toolFrame_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("frameOf");

    // Only a project tool named with the same case selects its own frame; another case, a
    // predefined tool or an empty name all fall back to the default frame.
    QTest::newRow("project tool") << "gripper" << "tool._list.#0.frame";
    QTest::newRow("other case") << "Gripper" << "tool.default.frame";
    QTest::newRow("predefined tool") << "tool0" << "tool.default.frame";
    QTest::newRow("no name") << "" << "tool.default.frame";
}

void TestProjectItems::toolFrame()
{
    QFETCH(QString, tool);
    QFETCH(QString, frameOf);

    // The expected frame comes from the project itself, so the test follows the fixture data.
    const QJsonObject expected = m_project->rmobj(frameOf)->exportToJson(true).toObject();
    // Guards that the path led to a real frame; otherwise two empty objects would compare equal
    // and the test would pass without checking anything.
    QVERIFY(expected.contains(QStringLiteral("pos")));
    QCOMPARE(m_items->toolFrame(tool), expected);
}

void TestProjectItems::fillCheckedTasksReplacesTheListWithCheckedNames()
{
    doral::ModuleObject request(QStringLiteral("request"));
    request.importFromJson(nullptr, QJsonObject{{"tasks", QJsonArray{"old0", "old1", "old2"}}});
    QObject context;
    QObject *sender = nullptr;
    connect(request.cmobj(QStringLiteral("tasks")), &doral::ModuleObject::changed, &context,
            [&](const QVariant &, const QVariant &, QObject *by) { sender = by; });

    // The three old entries must be replaced, not extended: only main and t3 remain, the names of
    // the checked tasks in the fixture.
    m_items->fillCheckedTasks(request.cmobj(QStringLiteral("tasks")));
    QCOMPARE(request.exportToJson().toObject().value(QStringLiteral("tasks")),
             QJsonValue(QJsonArray{"main", "t3"}));
    QCOMPARE(sender, &m_changer);
}

void TestProjectItems::fillCheckedTasksWithoutCheckedTasksLeavesAnEmptyList()
{
    // Clears the check flag of task records 0 to 2; with that fixture the result is an empty list
    // rather than the old entry.
    for (int i = 0; i < 3; ++i)
        m_project->set(nullptr, doral::mIndex(i, QStringLiteral("task._list")) + ".check", false);
    doral::ModuleObject request(QStringLiteral("request"));
    request.importFromJson(nullptr, QJsonObject{{"tasks", QJsonArray{"old0"}}});
    m_items->fillCheckedTasks(request.cmobj(QStringLiteral("tasks")));
    QCOMPARE(request.exportToJson().toObject().value(QStringLiteral("tasks")),
             QJsonValue(QJsonArray()));
}

void TestProjectItems::createTaskFileWritesAnEmptyGlobalRoutine()
{
    // None of these folders exist yet, so the call must create every level before writing the
    // module.
    const QString folder = m_dir.filePath(QStringLiteral("new/RC1/demo/task0/"));
    fixture::LogCapture log;
    QVERIFY(ProjectItems::createTaskFile(&m_changer, "main", "task0", folder, true));
    QCOMPARE(readAll(folder + "main.mod"), QByteArray("GLOBAL PROC main()\nENDPROC\n"));
    QVERIFY(log.records().isEmpty());
}

void TestProjectItems::createTaskFileLeavesAnExistingFile()
{
    const QString folder = m_dir.filePath(QStringLiteral("existing/task0/"));
    // The first call creates the file; the appended line then shows whether the second call
    // rewrote it.
    QVERIFY(ProjectItems::createTaskFile(&m_changer, "main", "task0", folder, true));
    QFile file(folder + "main.mod");
    QVERIFY(file.open(QIODevice::Append));
    file.write("! edited\n");
    file.close();

    fixture::LogCapture log;
    // The second call must fail with one warning and leave the edited content in place.
    QVERIFY(!ProjectItems::createTaskFile(&m_changer, "main", "task0", folder, true));
    QCOMPARE(log.titles(QStringLiteral("warning")), QStringList{"File main already exists!"});
    QCOMPARE(readAll(folder + "main.mod"),
             QByteArray("GLOBAL PROC main()\nENDPROC\n! edited\n"));
}

void TestProjectItems::createTaskFileReplacesADanglingLink()
{
    const QString folder = m_dir.filePath(QStringLiteral("dangling/task0/"));
    QVERIFY(QDir().mkpath(folder));
    const QString nowhere = m_dir.filePath(QStringLiteral("nowhere.mod"));
    // The link points at a file that does not exist, so it looks absent to an existence check but
    // still sits in the way of the new file.
    QVERIFY(QFile::link(nowhere, folder + "main.mod"));

    // The link must be replaced by a regular file; writing through it would instead create the
    // target outside the task folder, which the last check rules out.
    QVERIFY(ProjectItems::createTaskFile(&m_changer, "main", "task0", folder, true));
    QVERIFY(!QFileInfo(folder + "main.mod").isSymLink());
    QCOMPARE(readAll(folder + "main.mod"), QByteArray("GLOBAL PROC main()\nENDPROC\n"));
    QVERIFY(!QFileInfo::exists(nowhere));
}

void TestProjectItems::createTaskFileReportsOnlyWhenAsked()
{
    const QString folder = m_dir.filePath(QStringLiteral("quiet/task0/"));
    // With reporting switched off, the repeated call still fails but must leave no log record.
    QVERIFY(ProjectItems::createTaskFile(&m_changer, "main", "task0", folder, false));
    fixture::LogCapture log;
    QVERIFY(!ProjectItems::createTaskFile(&m_changer, "main", "task0", folder, false));
    QVERIFY(log.records().isEmpty());
}

void TestProjectItems::createTaskFileReportsAFolderItCannotCreate()
{
    // A plain file named blocker makes blocker/task0 impossible to create as a folder.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = m_dir.filePath(QStringLiteral("blocker/task0/"));

    fixture::LogCapture log;
    QVERIFY(!ProjectItems::createTaskFile(&m_changer, "main", "task0", folder, true));
    QCOMPARE(log.titles(QStringLiteral("error")),
             QStringList{"Cannot create task folder: task0"});
}

void TestProjectItems::createTaskFileReportsAFileItCannotWrite()
{
    const QString folder = m_dir.filePath(QStringLiteral("long/task0/"));
    // A 300-character name exceeds the usual 255-byte file name limit, so the folder is created
    // but the module file cannot be written.
    const QString module(300, QLatin1Char('m'));
    fixture::LogCapture log;
    QVERIFY(!ProjectItems::createTaskFile(&m_changer, module, "task0", folder, true));
    const QString path = folder + module + ".mod";
    QCOMPARE(log.titles(QStringLiteral("error")),
             QStringList{QStringLiteral("Cannot write to file %1!").arg(path)});
}

void TestProjectItems::createTaskFileRefusesNamesLeadingOutOfTheFolder_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("task");
    // The first row climbs two levels from guard/task0, which would land at the temporary folder's
    // root as escaped.mod.
    QTest::newRow("module upwards") << "../../escaped" << "task0";
    QTest::newRow("module with backslash") << "a\\b" << "task0";
    // Here the task folder itself becomes guard/../, which is the temporary folder's root.
    QTest::newRow("task folder upwards") << "main" << "..";
    QTest::newRow("empty module") << "" << "task0";
}

void TestProjectItems::createTaskFileRefusesNamesLeadingOutOfTheFolder()
{
    QFETCH(QString, module);
    QFETCH(QString, task);

    const QString folder = m_dir.filePath(QStringLiteral("guard/") + task + "/");
    fixture::LogCapture log;
    QVERIFY(!ProjectItems::createTaskFile(&m_changer, module, task, folder, true));
    // Each refusal must produce exactly one error, whichever name was rejected.
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("escaped.mod"))));
    QVERIFY(!QFileInfo::exists(folder + module + ".mod"));
}

void TestProjectItems::addCurrentPointStoresTheAnswerLast_data()
{
    QTest::addColumn<bool>("joint");
    QTest::addColumn<QString>("property");
    QTest::newRow("joint target") << true << "joint";
    QTest::newRow("cartesian target") << false << "cart";
}

void TestProjectItems::addCurrentPointStoresTheAnswerLast()
{
    QFETCH(bool, joint);
    QFETCH(QString, property);

    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim && fixture::connectTo(m_sim));
    // Seven joint values and seven pose values are set so the stored record can be checked field
    // by field.
    m_sim->model()->setJoints({10, -20, 30, -40, 50, -60, 70});
    // Index 1 ends up as pos.y (-25.5), index 3 as euler.a (90) and index 6 as elb (12).
    const double pose[] = {400, -25.5, 310, 90, 0, 0, 12};
    for (int i = 0; i < 7; ++i)
        m_sim->model()->setCartesian(i, pose[i]);

    QVERIFY(m_items->addCurrentPoint("home", joint, "gripper", "table"));
    // The tool and work object are sent with the last position query.
    QCOMPARE(m_sim->requestLog().last().cmd, kPosition);
    QCOMPARE(m_sim->requestLog().last().data,
             (QJsonObject{{"tool", "gripper"}, {"wobj", "table"}}));

    // The fixture holds point0 and point2; the new point is appended after them.
    QCOMPARE(names(points()), (QStringList{"point0", "point2", "home"}));
    const doral::ModuleObject *record = points()->cmobj(2);
    // The record is named after its index, #2, and its id equals that index.
    QCOMPARE(record->name(), QStringLiteral("#2"));
    QCOMPARE(record->cmobj("id")->getInt(-1), 2);
    // The record is a container whose data is all in child fields, so it has no value of its own.
    QVERIFY(!record->get().isValid());
    QCOMPARE(record->cmobj("property")->getString(), property);
    QVERIFY(record->cmobj("description")->getString().startsWith("Auto generate at: "));
    QCOMPARE(record->rmobj("joint.inner_pos")->exportToJson(),
             QJsonValue(QJsonArray{10, -20, 30, -40, 50, -60, 70}));
    QCOMPARE(record->rmobj("joint.extern_pos")->exportToJson(),
             QJsonValue(QJsonArray{0, 0, 0, 0, 0, 0}));
    QCOMPARE(record->rmobj("cartesian.pose.frame.pos.y")->getDouble(), -25.5);
    QCOMPARE(record->rmobj("cartesian.pose.frame.ori.euler.a")->getDouble(), 90.0);
    QCOMPARE(record->rmobj("cartesian.pose.elb")->getDouble(), 12.0);
    // Euler angles (90, 0, 0) give a quaternion component of cos 45°, which is the square root of
    // 0.5, within 1e-9.
    QVERIFY(qAbs(record->rmobj("cartesian.pose.frame.ori.quaternion.q4")->getDouble()
                 - std::sqrt(0.5)) < 1e-9);
    // The tool and work object go only into the request.
    QCOMPARE(record->rmobj("coordinate")->exportToJson(),
             QJsonValue(QJsonObject{{"tool", ""}, {"wobj", ""}}));
    // Adding a point leaves point.built false.
    QCOMPARE(m_project->rmobj("point.built")->get(), QVariant(false));
}

void TestProjectItems::addCurrentPointReplacesANameInAnyCase()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim && fixture::connectTo(m_sim));
    // POINT0 matches point0 regardless of case: the old record is removed and the new one appended
    // under the new spelling.
    QVERIFY(m_items->addCurrentPoint("POINT0", true, "", ""));
    QCOMPARE(names(points()), (QStringList{"point2", "POINT0"}));
    // point2 moves to index 0 and keeps its description, while the new record takes id 1, its new
    // index.
    QCOMPARE(points()->cmobj(0)->cmobj("description")->getString(), QStringLiteral("second"));
    QCOMPARE(points()->cmobj(1)->cmobj("id")->getInt(-1), 1);
}

// Takes a snapshot of the whole point subtree, asks for point0 and checks the call fails, the
// snapshot is unchanged and the error names the point; cause labels which failure made the check
// fail.
void TestProjectItems::verifyUnchangedAfterFailure(const QString &cause)
{
    const QJsonValue before = m_project->rmobj("point")->exportToJson();
    fixture::LogCapture log;
    QVERIFY(!m_items->addCurrentPoint("point0", false, "", ""));
    QCOMPARE(m_project->rmobj("point")->exportToJson(), before);
    QVERIFY2(log.titles(QStringLiteral("error")).contains(
                 "Cannot get the current robot position: point point0 was not changed!"),
             qPrintable(cause));
}

void TestProjectItems::addCurrentPointKeepsTheListOnAnErrorCode()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim && fixture::connectTo(m_sim));
    // Makes the position query answer with error code 10004; a request count of one afterwards
    // shows it is not retried.
    m_sim->setErrorCode(kPosition, 10004);
    verifyUnchangedAfterFailure(QStringLiteral("error code"));
    QCOMPARE(m_sim->requestCount(kPosition), 1);
}

void TestProjectItems::addCurrentPointKeepsTheListOnATimeOut()
{
    // The short time-out lets the dropped query fail quickly; the value is set back to 3000 at the
    // end.
    mestra::SettingManager::set(QStringLiteral("rc_timeout"), 300);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim && fixture::connectTo(m_sim));
    m_sim->setDropped(kPosition);
    verifyUnchangedAfterFailure(QStringLiteral("time-out"));
    QCOMPARE(m_sim->requestCount(kPosition), 1);
    mestra::SettingManager::set(QStringLiteral("rc_timeout"), 3000);
}

void TestProjectItems::addCurrentPointWithoutAControllerDoesNothing()
{
    // No simulator is started here, so there is no controller; the call must return false without
    // logging and without changing the points.
    QVERIFY(!mestra::ControllerManager::instance()->isConnected());
    const QJsonValue before = m_project->rmobj("point")->exportToJson();
    fixture::LogCapture log;
    QVERIFY(!m_items->addCurrentPoint("point9", true, "", ""));
    QCOMPARE(m_project->rmobj("point")->exportToJson(), before);
    QVERIFY(log.records().isEmpty());
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestProjectItems)
#include "tst_projectitems.moc"
