// The simulator's disk: the folder its rsync service serves (a real rsync service over a
// pipe, as the station reaches it), the project that "project.reload" reads from it after a
// push, the current project kept across a restart, and what the controller refuses.

#include "rsyncdaemon.h"
#include "stationclient.h"

#include "rcsim/simulator.h"

#include <QJsonArray>
#include <QProcess>
#include <QtTest>

#include <memory>

using rcsim::Simulator;

namespace {

// Command names the station sends over its TCP link to the simulator.
const QString Reload = QStringLiteral("project.reload");
const QString CurrentProject = QStringLiteral("project.get_cur_prj");

// A station's workspace of one controller with the build of project "demo1": task "t1"
// with the modules main and util, task "t2" with none.
void writeDemo(const QString &local)
{
    // The project file lists t2 before t1; the loaded project is expected to sort its tasks by
    // name, as t1, t2.
    const QString build = local + "/demo1/_build/";
    // A source file outside _build; the push mirrors it to the disk, but the loaded project reads
    // only the build.
    QVERIFY(RsyncDaemon::write(local + "/demo1/t1/main.mod", "PROC main()\nENDPROC\n"));
    QVERIFY(RsyncDaemon::write(
        build + "demo1.prj",
        R"({"load":{"IO":{"path":"io_map.json"}},"program":{)"
        R"("t2":{"enable":false,"path":"t2"},"t1":{"enable":true,"path":"t1"}}})"));
    QVERIFY(RsyncDaemon::write(build + "t1/.knprog", R"({"task_name":"t1","task_type":"normal"})"));
    QVERIFY(RsyncDaemon::write(build + "t1/main.mod", "MODULE MOD_MAIN\nPROC main()\nENDPROC\n"
                                                      "\nENDMODULE"));
    QVERIFY(RsyncDaemon::write(build + "t1/util.mod", "MODULE MOD_UTIL\n\nENDMODULE"));
    QVERIFY(RsyncDaemon::write(build + "t2/.knprog", R"({"task_name":"t2","task_type":"semi"})"));
}

// One rsync run as the station's workspace synchronisation makes it.
bool rsync(const QStringList &arguments)
{
    QProcess process;
    // RSYNC_PASSWORD lets rsync authenticate with the daemon without prompting.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("RSYNC_PASSWORD", RsyncDaemon::Password);
    process.setProcessEnvironment(environment);
    process.start("rsync", arguments);
    // A run fails if it takes longer than 60 seconds or exits non-zero; its stderr is logged to
    // help diagnose the failure.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return false;
    }
    return true;
}

bool push(const QString &local)
{
    // The trailing slashes copy the folder's contents, not the folder itself. --delete removes
    // disk files that are missing from the workspace, and --checksum compares file contents
    // instead of sizes and times.
    return rsync({"-rtvz", "--delete", "--checksum", local + "/", "mestra@127.0.0.1::hmi/"});
}

bool pull(const QString &local)
{
    // With --delete, a pull removes local files the controller does not have; a fresh disk
    // therefore empties the workspace.
    return rsync({"-rtvz", "--delete", "mestra@127.0.0.1::hmi/", local + "/"});
}

QStringList taskNames(const rcsim::LoadedProject &project)
{
    QStringList names;
    // Names follow the project's task order.
    for (const rcsim::ProjectTask &task : project.tasks)
        names << task.name;
    return names;
}

} // namespace

class TestRcsimDisk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshDiskIsAnEmptyFolderThatPullsCleanly();
    void pushedProjectLoadsAndSurvivesARestart();
    void reloadRefuses_data();
    void reloadRefuses();
    void projectDeletedByAPushIsNoLongerCurrent();
    void withoutADiskReloadOnlyRemembersTheName();

private:
    void startSimulator();
    int reload(const QString &prjPath, const QJsonArray &tasks = {});
    QString currentProject();

    // One temporary folder serves every test function; init empties its disk and workspace
    // subfolders so that each test starts with nothing on them.
    QTemporaryDir m_dir;
    QString m_disk;
    QString m_local;
    std::unique_ptr<Simulator> m_sim;
    std::unique_ptr<StationClient> m_station;
    std::unique_ptr<RsyncDaemon> m_daemon;
};

void TestRcsimDisk::init()
{
    QVERIFY(m_dir.isValid());
    m_disk = m_dir.filePath("disk");
    m_local = m_dir.filePath("workspace/RC");
    // Removing the folders clears files left by the previous test function in the shared temporary
    // folder.
    QDir(m_disk).removeRecursively();
    QDir(m_local).removeRecursively();
    QVERIFY(QDir().mkpath(m_local));
    startSimulator();
    // Made after startSimulator because the folder the daemon serves is known only after
    // setFolder.
    m_daemon.reset(new RsyncDaemon(RsyncDaemon::Password, m_sim->controllerFolder()));
}

void TestRcsimDisk::cleanup()
{
    // Teardown order: the daemon first, then the station, then the simulator it talks to.
    m_daemon.reset();
    m_station.reset();
    m_sim.reset();
}

// A simulator on the disk (a new one, as after a restart) and a station greeted by it.
void TestRcsimDisk::startSimulator()
{
    // The old station goes before its simulator is replaced, so it never points at a freed
    // simulator.
    m_station.reset();
    m_sim.reset(new Simulator);
    // setFolder creates the disk if needed and reloads whatever project the disk remembers.
    QVERIFY2(m_sim->setFolder(m_disk), qPrintable(m_sim->errorString()));
    QVERIFY(m_sim->listen(rcsim::ListenOptions::anyFreePorts()));
    m_station.reset(new StationClient);
    QCOMPARE(m_station->connectAndGreet(m_sim->tcpPort()).value("t").toString(),
             QString("welcome"));
}

int TestRcsimDisk::reload(const QString &prjPath, const QJsonArray &tasks)
{
    const QJsonObject answer = m_station->exec(Reload, {{"prj_path", prjPath}, {"tasks", tasks}});
    // Gives -1 when no answer arrives, otherwise the answer's error_code, where 0 means the reload
    // was accepted.
    return answer.isEmpty() ? -1 : answer.value("error_code").toInt();
}

QString TestRcsimDisk::currentProject()
{
    const QJsonObject answer = m_station->exec(CurrentProject);
    // The "(no answer)" default tells a missing answer apart from an empty current project.
    return answer.value("data").toObject().value("prj_path").toString("(no answer)");
}

void TestRcsimDisk::freshDiskIsAnEmptyFolderThatPullsCleanly()
{
    QCOMPARE(m_sim->folder(), QDir(m_disk).absolutePath());
    // The controller folder is "hmi" on the disk, the module the rsync daemon serves as "hmi".
    QCOMPARE(m_sim->controllerFolder(), QDir(m_disk).absoluteFilePath("hmi"));
    QVERIFY(QFileInfo(m_sim->controllerFolder()).isDir());
    QVERIFY(m_sim->projects().isEmpty());
    QVERIFY(m_sim->project().isEmpty());
    QCOMPARE(currentProject(), QString());
    // A stale workspace file that the pull should delete.
    QVERIFY(RsyncDaemon::write(m_local + "/stale/old.mod", "old"));
    QVERIFY(pull(m_local));
    QVERIFY(RsyncDaemon::tree(m_local).isEmpty());
}

void TestRcsimDisk::pushedProjectLoadsAndSurvivesARestart()
{
    writeDemo(m_local);
    QVERIFY(push(m_local));
    QCOMPARE(m_sim->projects(), QStringList{"demo1"});
    QCOMPARE(RsyncDaemon::tree(m_sim->controllerFolder()), RsyncDaemon::tree(m_local));

    QSignalSpy reloaded(m_sim.get(), &Simulator::projectReloaded);
    // Only t1 is checked; t2 is still loaded, as the task list below shows.
    QCOMPARE(reload("demo1/_build/demo1.prj", {"t1"}), 0);
    QCOMPARE(reloaded.count(), 1);
    QCOMPARE(currentProject(), QString("demo1/_build/demo1.prj"));
    const auto check = [this] {
        const rcsim::LoadedProject project = m_sim->project();
        QCOMPARE(project.name, QString("demo1"));
        QCOMPARE(m_sim->projectFolder(), m_sim->controllerFolder() + "/demo1");
        QCOMPARE(project.buildFolder, m_sim->controllerFolder() + "/demo1/_build");
        // The project file's order: by name.
        QCOMPARE(taskNames(project), (QStringList{"t1", "t2"}));
        QCOMPARE(project.checkedTasks, QStringList{"t1"});
        const rcsim::ProjectTask *t1 = project.task("t1");
        QVERIFY(t1);
        QCOMPARE(t1->folder, project.buildFolder + "/t1");
        QCOMPARE(t1->modules, (QStringList{"main.mod", "util.mod"}));
        QVERIFY(t1->enable);
        QCOMPARE(t1->type, QString("normal"));
        const rcsim::ProjectTask *t2 = project.task("t2");
        QVERIFY(t2);
        QVERIFY(t2->modules.isEmpty());
        QVERIFY(!t2->enable);
        QCOMPARE(t2->type, QString("semi"));
    };
    check();
    // A failed QCOMPARE inside the lambda returns only from the lambda, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;

    // A restarted controller comes back with the project, and tells whoever listens.
    m_sim.reset(new Simulator);
    // The spy is attached before setFolder because opening the disk restores the project and emits
    // projectReloaded then.
    QSignalSpy restored(m_sim.get(), &Simulator::projectReloaded);
    QVERIFY(m_sim->setFolder(m_disk));
    QCOMPARE(restored.count(), 1);
    QVERIFY(m_sim->listen(rcsim::ListenOptions::anyFreePorts()));
    m_station.reset(new StationClient);
    QVERIFY(!m_station->connectAndGreet(m_sim->tcpPort()).isEmpty());
    QCOMPARE(currentProject(), QString("demo1/_build/demo1.prj"));
    check();
    // The controller's own state is beside the disk, not in what the station mirrors.
    QVERIFY(QFile::exists(m_disk + "/controller.json"));
    QVERIFY(pull(m_local));
    QVERIFY(!QFile::exists(m_local + "/controller.json"));
}

void TestRcsimDisk::reloadRefuses_data()
{
    QTest::addColumn<QString>("prjPath");
    QTest::addColumn<QByteArray>("content"); // written at demo1/_build/other.prj first
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("errorCode");
    // Each refusal of the project file answers 20000; a reload while a program runs answers 10004.
    QTest::newRow("missing file") << "demo1/_build/none.prj" << QByteArray() << false << 20000;
    QTest::newRow("not JSON") << "demo1/_build/other.prj" << QByteArray("PROC") << false << 20000;
    // A path that climbs out of the hmi folder is refused, even when the file it names exists on
    // the disk.
    QTest::newRow("up out of the disk") << "../controller.json" << QByteArray() << false << 20000;
    QTest::newRow("up from inside") << "demo1/../../controller.json" << QByteArray() << false
                                    << 20000;
    // A project file whose task path leaves the build folder is refused.
    QTest::newRow("task folder out of the build")
        << "demo1/_build/other.prj"
        << QByteArray(R"({"program":{"t1":{"enable":true,"path":"../../x"}}})") << false << 20000;
    QTest::newRow("while a program runs") << "demo1/_build/demo1.prj" << QByteArray() << true
                                          << 10004;
}

void TestRcsimDisk::reloadRefuses()
{
    QFETCH(QString, prjPath);
    QFETCH(QByteArray, content);
    QFETCH(bool, running);
    QFETCH(int, errorCode);
    writeDemo(m_local);
    // Rows with empty content write nothing extra, so other.prj exists only where a row gives its
    // content.
    if (!content.isEmpty())
        QVERIFY(RsyncDaemon::write(m_local + "/demo1/_build/other.prj", content));
    QVERIFY(push(m_local));
    // A good project is loaded first, so the test can show that a refused reload leaves it loaded.
    QCOMPARE(reload("demo1/_build/demo1.prj"), 0);
    if (running)
        m_sim->setState({{"robot_state", "program_running"}});

    QSignalSpy reloaded(m_sim.get(), &Simulator::projectReloaded);
    QCOMPARE(reload(prjPath), errorCode);
    QCOMPARE(reloaded.count(), 0);
    // The loaded project stays.
    QCOMPARE(currentProject(), QString("demo1/_build/demo1.prj"));
    QCOMPARE(taskNames(m_sim->project()), (QStringList{"t1", "t2"}));
}

void TestRcsimDisk::projectDeletedByAPushIsNoLongerCurrent()
{
    writeDemo(m_local);
    QVERIFY(push(m_local));
    // A path that starts with "/hmi/" is accepted, but the current project is reported relative to
    // hmi.
    QCOMPARE(reload("/hmi/demo1/_build/demo1.prj"), 0);
    QCOMPARE(currentProject(), QString("demo1/_build/demo1.prj"));
    // Deleting demo1 locally and pushing with --delete removes it from the disk as well.
    QVERIFY(QDir(m_local + "/demo1").removeRecursively());
    QVERIFY(RsyncDaemon::write(m_local + "/demo2/t1/main.mod", "PROC main()\nENDPROC\n"));
    QVERIFY(push(m_local));
    QCOMPARE(m_sim->projects(), QStringList{"demo2"});
    // The current project is cleared because its file is gone from the disk.
    QCOMPARE(currentProject(), QString());
    QVERIFY(m_sim->project().isEmpty());
    QVERIFY(m_sim->projectFolder().isEmpty());
}

void TestRcsimDisk::withoutADiskReloadOnlyRemembersTheName()
{
    m_station.reset();
    // No setFolder: the simulator has no disk, so the reload can read no file.
    m_sim.reset(new Simulator);
    QVERIFY(m_sim->listen(rcsim::ListenOptions::anyFreePorts()));
    m_station.reset(new StationClient);
    QVERIFY(!m_station->connectAndGreet(m_sim->tcpPort()).isEmpty());
    QVERIFY(m_sim->folder().isEmpty());
    QVERIFY(m_sim->controllerFolder().isEmpty());
    QCOMPARE(reload("/hmi/any/_build/any.prj"), 0);
    // Without a disk the path is kept exactly as given, leading "/hmi/" included, and nothing is
    // loaded.
    QCOMPARE(currentProject(), QString("/hmi/any/_build/any.prj"));
    QVERIFY(m_sim->project().isEmpty());
}

QTEST_GUILESS_MAIN(TestRcsimDisk)
#include "tst_rcsimdisk.moc"
