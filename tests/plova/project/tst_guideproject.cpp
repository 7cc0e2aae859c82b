// The project module: the language helper as its first submodule, the workspace setting,
// the pull whenever a controller has connected (against a real rsync service over a pipe and
// rcsim on 127.0.0.1), the run parameters asked on each connection, the current project and
// the running tasks taken from the controller, and the cache of the record tree.

#include "../../cutwrite.h"
#include "../../deeptree.h"
#include "../../folderentries.h"
#include "controllerfixture.h"
#include "filebytes.h"
#include "forgetproject.h"
#include "rsyncdaemon.h"

#include "language/knhelper.h"
#include "project/guideproject.h"
#include "project/projectjobs.h"
#include "project/projectrecords.h"
#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/fileutils.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <mestra/stationlog.h>
#include <senk/centerwidget.h>

#include <QJsonArray>
#include <QProgressDialog>
#include <QtTest>

#include <memory>

using mestra::SettingManager;

namespace {

const QString RunParams = QStringLiteral("project.kn_task.get_run_params");
const QString CurrentProjectAnswer = QStringLiteral("project.get_cur_prj");
const QString Synchronized = QStringLiteral("Workspace has been synchronized.");

doral::ModuleObject *projectNode(const QString &path)
{
    return doral::m(QStringLiteral("plova.project.") + path);
}

// Every value "cur_project" is written with, in order: one per project switch.
class SwitchLog : public QObject
{
public:
    SwitchLog()
    {
        QObject::connect(projectNode(QStringLiteral("cur_project")),
                         &doral::ModuleObject::changed, this,
                         [this](const QVariant &value) { values.append(value.toString()); });
    }
    QStringList values;
};

// Counts the progress dialogs shown meanwhile.
class DialogCount : public QObject
{
public:
    DialogCount() { qApp->installEventFilter(this); }
    ~DialogCount() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog *>(watched))
            ++shown;
        return false;
    }
};

} // namespace

class TestGuideProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void languageHelperIsTheFirstSubmodule();
    void workspaceSettingFallsBackToTheDefault_data();
    void workspaceSettingFallsBackToTheDefault();
    void eachConnectionAsksRunParamsAndPulls();
    void pullShowsItsDialogOnlyWhileTheCentreIsVisible_data();
    void pullShowsItsDialogOnlyWhileTheCentreIsVisible();
    void failedPullIsNotReportedAsSynchronized();

    void currentProjectIsTheControllersProject_data();
    void currentProjectIsTheControllersProject();
    void idAndAnswerCloseTogetherSwitchOnce();
    void lateAnswerSwitchesToNoProjectFirst();
    void recordFileOnlyOnTheControllerLoadsAfterTheSwitch();
    void pullAndSwitchWaitForAJobOnTheProject();
    void disconnectKeepsTheProject();
    void runningTasksFollowAnswerAndReport();
    void cacheRestoresTheProjectButNotTheRunningTasks();
    void startPutsBackAProjectAnImportLeftParked_data();
    void startPutsBackAProjectAnImportLeftParked();
    void startRemovesTheTemporariesOfCutWrites_data();
    void startRemovesTheTemporariesOfCutWrites();
    void startSaysHowManyTemporariesItRemovedAndWhere();
    void startRemovesAScratchWithoutFollowingALink_data();
    void startRemovesAScratchWithoutFollowingALink();
    void startLogsAScratchItCannotRemove();
    void startRemovesAScratchOfAnyDepth();

private:
    // A project module brought to its init stage, with the workspace in the daemon's folder.
    void startProject();
    bool connect(const QString &id = QStringLiteral("RC1"));
    // Connects to a controller whose current project is prjPath and waits for the switch.
    bool connectToProject(const QString &prjPath, const QString &expected);
    QString local(const QString &path) const
    {
        return m_daemon->workspace() + QLatin1String("/RC1/") + path;
    }

    std::unique_ptr<plova::GuideProject> m_project;
    std::unique_ptr<RsyncDaemon> m_daemon;
    rcsim::Simulator *m_sim = nullptr;
};

void TestGuideProject::initTestCase()
{
    fixture::prepareSettings();
    QVERIFY(fixture::manager()->hasSchema());
}

void TestGuideProject::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    if (m_project)
        m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    m_daemon.reset();
    forgetProject(this);
}

void TestGuideProject::startProject()
{
    m_daemon.reset(new RsyncDaemon);
    SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    m_sim = fixture::startSimulator(this);
}

bool TestGuideProject::connect(const QString &id)
{
    if (!m_sim)
        return false;
    m_sim->setId(id);
    return fixture::connectTo(m_sim);
}

bool TestGuideProject::connectToProject(const QString &prjPath, const QString &expected)
{
    rcsim::setCurrentProject(m_sim->model(), prjPath);
    SwitchLog switches;
    if (!connect())
        return false;
    return QTest::qWaitFor([&] { return switches.values.contains(expected); }, 10000)
           && projectNode(QStringLiteral("cur_project"))->getString() == expected;
}

void TestGuideProject::languageHelperIsTheFirstSubmodule()
{
    QVERIFY(!KNHelper::instance());
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Setup);
    QVERIFY(!m_project->submodules().isEmpty());
    auto *helper = qobject_cast<KNHelper *>(m_project->submodules().first());
    QVERIFY(helper);
    QCOMPARE(KNHelper::instance(), helper);
    QCOMPARE(helper->parent(), m_project.get());
}

void TestGuideProject::workspaceSettingFallsBackToTheDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no such folder") << "/nonexistent/workspace" << false;
    QTest::newRow("a file, not a folder") << "config.ini" << false;
    QTest::newRow("existing folder") << "." << true;
}

void TestGuideProject::workspaceSettingFallsBackToTheDefault()
{
    QFETCH(QString, stored);
    QFETCH(bool, kept);
    SettingManager::set(QStringLiteral("workspace"), stored);
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    QCOMPARE(SettingManager::getStr(QStringLiteral("workspace")),
             kept ? stored : QStringLiteral("./workspace"));
}

void TestGuideProject::eachConnectionAsksRunParamsAndPulls()
{
    startProject();
    RsyncDaemon::write(m_daemon->remote() + QLatin1String("/demo/main.mod"), "first");
    fixture::LogCapture log;

    QVERIFY(connect());
    QTRY_COMPARE(m_sim->requestCount(RunParams), 1);
    QTRY_COMPARE(log.titles(QStringLiteral("info")), QStringList{Synchronized});
    QCOMPARE(RsyncDaemon::read(local(QStringLiteral("demo/main.mod"))), QByteArray("first"));
    QCOMPARE(m_sim->requestLog().first().cmd, RunParams);
    QVERIFY(m_sim->requestLog().first().data.isEmpty());

    // Disconnecting resets the id, which pulls nothing: there is no controller.
    fixture::disconnect();
    // The pull runs from a zero timer started by the id change; one started later fires
    // after it.
    bool pulled = false;
    QTimer::singleShot(0, this, [&pulled] { pulled = true; });
    QTRY_VERIFY(pulled);
    QCOMPARE(log.titles(QStringLiteral("info")).size(), 1);
    QVERIFY(log.titles(QStringLiteral("error")).isEmpty());

    RsyncDaemon::write(m_daemon->remote() + QLatin1String("/demo/main.mod"), "second", -5);
    QVERIFY(connect());
    QTRY_COMPARE(m_sim->requestCount(RunParams), 2);
    QTRY_COMPARE(log.titles(QStringLiteral("info")).size(), 2);
    QCOMPARE(RsyncDaemon::read(local(QStringLiteral("demo/main.mod"))), QByteArray("second"));
}

void TestGuideProject::pullShowsItsDialogOnlyWhileTheCentreIsVisible_data()
{
    QTest::addColumn<bool>("visible");
    QTest::newRow("centre hidden") << false;
    QTest::newRow("centre shown") << true;
}

void TestGuideProject::pullShowsItsDialogOnlyWhileTheCentreIsVisible()
{
    QFETCH(bool, visible);
    senk::CenterWidget centre;
    centre.setVisible(visible);
    startProject();
    QCOMPARE(senk::instantiatedCenterWidget(m_project.get()), &centre);
    fixture::LogCapture log;
    DialogCount dialogs;
    QVERIFY(connect());
    QTRY_COMPARE(log.titles(QStringLiteral("info")), QStringList{Synchronized});
    QCOMPARE(dialogs.shown > 0, visible);
}

void TestGuideProject::failedPullIsNotReportedAsSynchronized()
{
    startProject();
    SettingManager::set(QStringLiteral("rsync_password"), QStringLiteral("000000"));
    fixture::LogCapture log;
    QVERIFY(connect());
    QTRY_COMPARE(log.titles(QStringLiteral("error")), QStringList{"Synchronization failed"});
    QVERIFY(log.titles(QStringLiteral("info")).isEmpty());
    SettingManager::set(QStringLiteral("rsync_password"), QJsonValue());
}

void TestGuideProject::currentProjectIsTheControllersProject_data()
{
    QTest::addColumn<QString>("prjPath");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warned");
    const QString longest(plova::GuideProject::MaxProjectNameLength, QLatin1Char('p'));
    QTest::newRow("build file") << "/hmi/proj/_build/proj.prj" << "RC1/proj" << false;
    QTest::newRow("several dots") << "/hmi/a.b.c.prj" << "RC1/a" << false;
    QTest::newRow("no folder") << "cell.prj" << "RC1/cell" << false;
    QTest::newRow("no project") << "" << "" << false;
    QTest::newRow("nameless file") << "/hmi/.prj" << "" << false;
    QTest::newRow("longest name") << "/hmi/" + longest + ".prj" << "RC1/" + longest << false;
    QTest::newRow("name too long") << "/hmi/" + longest + "q.prj" << "" << true;
    QTest::newRow("backslash") << "C:\\hmi\\proj.prj" << "" << true;
    QTest::newRow("control character") << "/hmi/pr\toj.prj" << "" << true;
}

// A controller text becomes a folder below the workspace only when it is one plain name.
void TestGuideProject::currentProjectIsTheControllersProject()
{
    QFETCH(QString, prjPath);
    QFETCH(QString, expected);
    QFETCH(bool, warned);
    startProject();
    fixture::LogCapture log;
    QVERIFY(connectToProject(prjPath, expected));
    QCOMPARE(!log.titles(QStringLiteral("warning")).filter(QStringLiteral("folder name")).isEmpty(),
             warned);
}

// Events closer together than the switch delay make one switch; a later answer makes its own.
void TestGuideProject::idAndAnswerCloseTogetherSwitchOnce()
{
    startProject();
    QVERIFY(connectToProject(QStringLiteral("/hmi/first.prj"), QStringLiteral("RC1/first")));
    SwitchLog switches;
    rcsim::setCurrentProject(m_sim->model(), QStringLiteral("/hmi/second.prj"));
    // The id's switch delay starts when its pull returns; the answer comes while it runs.
    // The delay is held open until then, so a slow answer on a busy machine can't let it
    // expire first.
    QTimer *delay = m_project->switchTimer();
    mestra::StationLog::setRecorder([delay](const QJsonObject &record) {
        if (record.value(QStringLiteral("title")).toString() == Synchronized) {
            QTimer::singleShot(0, [delay] {
                QVERIFY(delay->isActive());
                delay->start(60000);
                fixture::manager()->request(CurrentProjectAnswer);
            });
        }
    });
    doral::m(QStringLiteral("mestra.r.id"))->set(this, QStringLiteral("RC1"));
    QTRY_VERIFY_WITH_TIMEOUT(!switches.values.isEmpty(), 10000);
    mestra::StationLog::setRecorder(nullptr);

    rcsim::setCurrentProject(m_sim->model(), QStringLiteral("/hmi/third.prj"));
    fixture::manager()->request(CurrentProjectAnswer);
    QTRY_COMPARE(switches.values.size(), 2);
    QCOMPARE(switches.values, QStringList({"RC1/second", "RC1/third"}));
}

void TestGuideProject::lateAnswerSwitchesToNoProjectFirst()
{
    startProject();
    rcsim::setCurrentProject(m_sim->model(), QStringLiteral("/hmi/proj/_build/proj.prj"));
    m_sim->setDropped(CurrentProjectAnswer);
    SwitchLog switches;
    QVERIFY(connect());
    QTRY_COMPARE_WITH_TIMEOUT(switches.values, QStringList{QString()}, 10000);
    m_sim->clearOverrides(CurrentProjectAnswer);
    fixture::manager()->request(CurrentProjectAnswer);
    QTRY_COMPARE(switches.values, QStringList({QString(), "RC1/proj"}));
}

// The switch waits for the pull, so the pages read what the controller holds.
void TestGuideProject::recordFileOnlyOnTheControllerLoadsAfterTheSwitch()
{
    startProject();
    doral::ModuleObject points;
    points.importFromJson(this, QJsonArray{QJsonObject{{"id", 0}, {"name", "home"}},
                                           QJsonObject{{"id", 1}, {"name", "pick"}}});
    QVERIFY(doral::ModuleManager::writeToXmlFile(m_daemon->remote() + "/proj/point.xml",
                                                 &points));
    QStringList loaded;
    QObject::connect(projectNode(QStringLiteral("cur_project")), &doral::ModuleObject::changed,
                     this, [this, &loaded] {
                         plova::ProjectRecords::load(this, QStringLiteral("point"));
                         loaded.clear();
                         for (auto *point : plova::ProjectRecords::list("point")->cmobjs())
                             loaded.append(point->cmobj(QStringLiteral("name"))->getString());
                     });
    QVERIFY(connectToProject(QStringLiteral("/hmi/proj/_build/proj.prj"),
                             QStringLiteral("RC1/proj")));
    QCOMPARE(loaded, QStringList({"home", "pick"}));
    QVERIFY(QFileInfo::exists(local(QStringLiteral("proj/point.xml"))));
}

// A job on the project's files (a save) holds the pull of a new connection, and the switch
// that follows it, until it ends; the user learns why once.
void TestGuideProject::pullAndSwitchWaitForAJobOnTheProject()
{
    startProject();
    RsyncDaemon::write(m_daemon->remote() + QLatin1String("/proj/main.mod"), "pulled");
    rcsim::setCurrentProject(m_sim->model(), QStringLiteral("/hmi/proj.prj"));
    const QString reason = QStringLiteral("The points are being written.");
    auto job = std::make_unique<plova::ProjectJob>(reason, QStringLiteral("point"));
    fixture::LogCapture log;
    SwitchLog switches;
    QVERIFY(connect());
    const QString waits =
        QStringLiteral("The controller's files are pulled when this is done: %1").arg(reason);
    QTRY_COMPARE(log.titles(QStringLiteral("info")), QStringList{waits});
    // The answer is in and the switch it set off has come due: it waits for the pull.
    doral::ModuleObject *answer = fixture::manager()
                                      ->responseMobj(CurrentProjectAnswer)
                                      ->cmobj(QStringLiteral("prj_path"));
    QTRY_VERIFY(answer->getString() == QStringLiteral("/hmi/proj.prj")
                && !m_project->switchTimer()->isActive());
    QVERIFY(switches.values.isEmpty());
    QVERIFY(!QFileInfo::exists(local(QStringLiteral("proj/main.mod"))));

    job.reset();
    QTRY_VERIFY(switches.values.contains(QStringLiteral("RC1/proj")));
    QCOMPARE(log.titles(QStringLiteral("info")), (QStringList{waits, Synchronized}));
    QCOMPARE(RsyncDaemon::read(local(QStringLiteral("proj/main.mod"))), QByteArray("pulled"));
}

// The disconnect resets the id, which neither pulls nor switches: no switch is pending.
void TestGuideProject::disconnectKeepsTheProject()
{
    startProject();
    QVERIFY(connectToProject(QStringLiteral("/hmi/proj.prj"), QStringLiteral("RC1/proj")));
    SwitchLog switches;
    fixture::disconnect();
    QCOMPARE(doral::m(QStringLiteral("mestra.r.id"))->getString(), QStringLiteral("LOCALHOST"));
    QVERIFY(!m_project->switchTimer()->isActive());
    QVERIFY(switches.values.isEmpty());
    QCOMPARE(projectNode(QStringLiteral("cur_project"))->getString(), QStringLiteral("RC1/proj"));

    // The next connection finds the project again.
    QVERIFY(connectToProject(QStringLiteral("/hmi/other.prj"), QStringLiteral("RC1/other")));
}

void TestGuideProject::runningTasksFollowAnswerAndReport()
{
    startProject();
    doral::ModuleObject *running = projectNode(QStringLiteral("_running"));
    QVERIFY(!running->get().isValid());
    rcsim::setRunningTasks(m_sim->model(), {"task0", "weld"});
    QVERIFY(connect());
    QTRY_COMPARE(running->get().toStringList(), QStringList({"task0", "weld"}));

    const auto report = [this](const QStringList &tasks) {
        return m_sim->notify(QStringLiteral("project.kn_task.running_tasks"),
                             {{"task_name", QJsonArray::fromStringList(tasks)}});
    };
    QVERIFY(report({"weld"}));
    QTRY_COMPARE(running->get().toStringList(), QStringList{"weld"});
    QSignalSpy emptied(running, &doral::ModuleObject::changed);
    QVERIFY(report({}));
    QTRY_VERIFY(!emptied.isEmpty());
    QCOMPARE(running->get().type(), QVariant::List);
    QVERIFY(running->get().toList().isEmpty());
}

void TestGuideProject::cacheRestoresTheProjectButNotTheRunningTasks()
{
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    projectNode(QStringLiteral("cur_project"))->set(this, QStringLiteral("RC1/proj"));
    // The list pages read "_list" again from the project's record files, so the record
    // under edit stands for what the cache brings back.
    projectNode(QStringLiteral("point._edit"))->set(this, QStringLiteral("name"), "home");
    projectNode(QStringLiteral("point.built"))->set(this, true);
    projectNode(QStringLiteral("_running"))->set(this, QStringList{"task0"});
    projectNode(QStringLiteral("_loading"))->set(this, true);
    m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    doral::m(QStringLiteral("plova"))->remove(this, QStringLiteral("project"));

    m_project.reset(new plova::GuideProject);
    QCOMPARE(projectNode(QStringLiteral("cur_project"))->getString(), QString());
    m_project->runToState(senk::BModule::Init);
    QCOMPARE(projectNode(QStringLiteral("cur_project"))->getString(), QStringLiteral("RC1/proj"));
    QCOMPARE(projectNode(QStringLiteral("point._edit.name"))->getString(),
             QStringLiteral("home"));
    QCOMPARE(projectNode(QStringLiteral("point.built"))->getBool(false), true);
    QCOMPARE(projectNode(QStringLiteral("var.built"))->getBool(true), false);
    QVERIFY(!projectNode(QStringLiteral("_running"))->get().isValid());
    QVERIFY(!projectNode(QStringLiteral("_running"))->hasCmobj(QStringLiteral("#0")));
    QCOMPARE(projectNode(QStringLiteral("_loading"))->getBool(true), false);
    // The node still leads to its module.
    QCOMPARE(doral::m(QStringLiteral("plova.project"))->get().value<QObject *>(),
             static_cast<QObject *>(m_project.get()));
}

void TestGuideProject::startPutsBackAProjectAnImportLeftParked_data()
{
    // Files below the workspace, "path=content".
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("level"); // of the one line logged; none when empty
    const QString marker = QStringLiteral(".project-import-a1/target=RC1/cell");
    const QStringList parked{marker, ".project-import-a1/old/main.mod=old",
                             ".project-import-a1/old/task0/t.mod=old",
                             ".project-import-a1/project/main.mod=new"};
    const QStringList demo{"RC1/demo/var.xml=demo"};
    QTest::newRow("killed between the two renames")
        << parked + demo
        << QStringList{"RC1=<folder>", "RC1/cell=<folder>", "RC1/cell/main.mod=old",
                       "RC1/cell/task0=<folder>", "RC1/cell/task0/t.mod=old",
                       "RC1/demo=<folder>", "RC1/demo/var.xml=demo"}
        << "warning";
    QTest::newRow("killed after the project was placed")
        << QStringList{marker, ".project-import-a1/old/main.mod=old", "RC1/cell/main.mod=new"}
        << QStringList{"RC1=<folder>", "RC1/cell=<folder>", "RC1/cell/main.mod=new"} << "";
    QTest::newRow("killed during the unpack")
        << QStringList{".project-import-b2/project/half.mod=ha"} + demo
        << QStringList{"RC1=<folder>", "RC1/demo=<folder>", "RC1/demo/var.xml=demo"} << "";
    QTest::newRow("task import cut short")
        << QStringList{".task-import-c3/0/main.mod=x"} + demo
        << QStringList{"RC1=<folder>", "RC1/demo=<folder>", "RC1/demo/var.xml=demo"} << "";
    // The robot folder became a file: the parked project has nowhere to go and stays.
    QTest::newRow("no way back")
        << parked + QStringList{"RC1=file"}
        << QStringList{".project-import-a1=<folder>", marker,
                       ".project-import-a1/old=<folder>", ".project-import-a1/old/main.mod=old",
                       ".project-import-a1/old/task0=<folder>",
                       ".project-import-a1/old/task0/t.mod=old",
                       ".project-import-a1/project=<folder>",
                       ".project-import-a1/project/main.mod=new", "RC1=file"}
        << "error";
}

// An import killed at any moment leaves the old project or the new one under its name once
// the station has started again, and no scratch folder behind.
void TestGuideProject::startPutsBackAProjectAnImportLeftParked()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, level);
    QTemporaryDir workspace;
    for (const QString &entry : qAsConst(before)) {
        QVERIFY(writeFile(workspace.filePath(entry.section(QLatin1Char('='), 0, 0)),
                          entry.section(QLatin1Char('='), 1).toUtf8()));
    }
    SettingManager::set(QStringLiteral("workspace"), workspace.path());
    fixture::LogCapture log;
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);

    after.sort();
    QCOMPARE(describedEntries(workspace.path()), after);
    for (const QString &which : {QStringLiteral("warning"), QStringLiteral("error")})
        QCOMPARE(log.titles(which).size(), which == level ? 1 : 0);
}

void TestGuideProject::startRemovesTheTemporariesOfCutWrites_data()
{
    QTest::addColumn<QString>("file");      // the file written, below the temporary folder
    QTest::addColumn<QString>("temporary"); // what bears the mark beside it
    QTest::addColumn<bool>("removed");
    QTest::newRow("project folder") << "ws/RC1/cell/var.xml" << "cut" << true;
    QTest::newRow("task folder") << "ws/RC1/cell/task0/main.mod" << "cut" << true;
    QTest::newRow("build folder") << "ws/RC1/cell/_build/cell.prj" << "cut" << true;
    // A write under way, of another station on the same workspace: changed after the start,
    // or last changed an hour before it and held (a folder sync, a pause between slices).
    QTest::newRow("changed after the start") << "ws/RC1/cell/var.xml" << "later" << false;
    QTest::newRow("a write under way") << "ws/RC1/cell/var.xml" << "held" << false;
    QTest::newRow("a write under way in a task folder")
        << "ws/RC1/cell/task0/main.mod" << "held" << false;
    // The same write killed before the start: nothing holds its temporary any more.
    QTest::newRow("a write killed") << "ws/RC1/cell/var.xml" << "killed" << true;
    QTest::newRow("a link") << "ws/RC1/cell/var.xml" << "link" << false;
    QTest::newRow("a folder") << "ws/RC1/cell/var.xml" << "folder" << false;
    // The robot folder "ws/RC1" is a link to "outside": nothing is removed through it.
    QTest::newRow("behind a link") << "outside/cell/var.xml" << "cut" << false;
}

// A kill or a power cut between a save's create and its rename leaves the save's temporary
// beside the file: the next start removes it, and only what it knows to be one, and says
// in the station log how many it removed and where. A write under way in another process
// keeps its temporary, however long ago it last changed it, and ends done.
void TestGuideProject::startRemovesTheTemporariesOfCutWrites()
{
    QFETCH(QString, file);
    QFETCH(QString, temporary);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("ws/RC1/cell/task0/main.mod"), "whole"));
    QVERIFY(writeFile(dir.filePath("outside/cell/var.xml"), "theirs"));
    if (file.startsWith("outside/")) {
        QVERIFY(QDir(dir.filePath("ws/RC1")).removeRecursively());
        QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("ws/RC1")));
    }
    QVERIFY(writeFile(dir.filePath(file), "whole"));
    const QString folder = QFileInfo(dir.filePath(file)).path();
    QString left = QLatin1String(doral::TemporaryMark) + QFileInfo(file).fileName() + ".Ab12Cd";
    std::unique_ptr<HeldWrite> write;
    if (temporary == "cut") {
        left = cutWrite(dir.filePath(file));
        QVERIFY(!left.isEmpty());
    } else if (temporary == "held" || temporary == "killed") {
        write.reset(new HeldWrite(dir.filePath(file), "cut short"));
        left = write->temporary();
        QVERIFY(!left.isEmpty());
        QVERIFY(write->backdate());
        if (temporary == "killed")
            QVERIFY(write->kill());
    } else if (temporary == "later") {
        QFile later(QDir(folder).filePath(left));
        QVERIFY(later.open(QIODevice::WriteOnly) && later.write("in use") == 6
                && later.flush());
        QVERIFY(later.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                                  QFileDevice::FileModificationTime));
    } else if (temporary == "link") {
        QVERIFY(QFile::link(dir.filePath(file), QDir(folder).filePath(left)));
    } else {
        QVERIFY(QDir(folder).mkdir(left));
    }
    QStringList after = describedEntries(dir.path());
    const QString gone = QDir(dir.path()).relativeFilePath(QDir(folder).filePath(left));
    if (removed)
        QVERIFY(after.removeOne(gone + "=cut short"));

    SettingManager::set(QStringLiteral("workspace"), dir.filePath("ws"));
    fixture::LogCapture log;
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    QCOMPARE(describedEntries(dir.path()), after);

    const QStringList said = log.titles(QStringLiteral("info"));
    if (removed) {
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(QStringLiteral(": 1, "))
                     && said.first().contains(QDir::toNativeSeparators(folder)),
                 qPrintable(said.first()));
    } else {
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
    }
    if (temporary == "held") {
        QVERIFY(write->finish());
        after.removeOne(gone + "=cut short");
        after.replaceInStrings(QRegularExpression("^" + QRegularExpression::escape(file) + "=.*"),
                               file + "=cut short");
        QCOMPARE(describedEntries(dir.path()), after);
    }
}

// Temporaries in several folders: one station log line with the count and every folder
// where one was removed, each once, in the order of the walk.
void TestGuideProject::startSaysHowManyTemporariesItRemovedAndWhere()
{
    QTemporaryDir dir;
    const QStringList files{"RC1/cell/var.xml", "RC1/cell/point.xml", "RC1/cell/task0/main.mod",
                            "RC2/other/task.xml"};
    for (const QString &file : files) {
        QVERIFY(writeFile(dir.filePath(file), "whole"));
        QVERIFY(!cutWrite(dir.filePath(file)).isEmpty());
    }
    SettingManager::set(QStringLiteral("workspace"), dir.path());
    fixture::LogCapture log;
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);

    const QStringList said = log.titles(QStringLiteral("info"));
    QCOMPARE(said.size(), 1);
    QStringList folders{"RC1/cell", "RC1/cell/task0", "RC2/other"};
    for (QString &folder : folders)
        folder = QDir::toNativeSeparators(dir.filePath(folder));
    QVERIFY2(said.first().endsWith(": 4, in " + folders.join(", ") + '.'),
             qPrintable(said.first()));
    QVERIFY(said.first().contains(QLatin1String(doral::TemporaryMark)));
}

void TestGuideProject::startRemovesAScratchWithoutFollowingALink_data()
{
    // Below the workspace: the folder swapped for a link as the removal is about to enter it.
    QTest::addColumn<QString>("swapped");
    // Where the link points: below the outside folder ("<outside>/...") or the workspace.
    QTest::addColumn<QString>("pointsAt");
    QTest::newRow("folder to outside the workspace")
        << ".project-import-a1/project" << "<outside>";
    QTest::newRow("folder at depth 2 to outside the workspace")
        << ".project-import-a1/project/task0" << "<outside>/task0";
    QTest::newRow("folder to an existing project") << ".project-import-a1/project" << "RC1/demo";
    QTest::newRow("task import's folder to an existing project")
        << ".task-import-c3/0" << "RC1/demo";
}

// A crafted scratch folder has one of its folders swapped for a link while the start removes
// it: the link goes, never what it points at.
void TestGuideProject::startRemovesAScratchWithoutFollowingALink()
{
    QFETCH(QString, swapped);
    QFETCH(QString, pointsAt);
    QTemporaryDir workspace;
    QTemporaryDir outside;
    QTemporaryDir attic;
    const QStringList files{".project-import-a1/project/main.mod=new",
                            ".project-import-a1/project/task0/t.mod=new",
                            ".task-import-c3/0/main.mod=x", ".task-import-c3/0/task0/t.mod=x",
                            "RC1/demo/main.mod=demo", "RC1/demo/task0/t.mod=demo"};
    for (const QString &entry : files) {
        QVERIFY(writeFile(workspace.filePath(entry.section(QLatin1Char('='), 0, 0)),
                          entry.section(QLatin1Char('='), 1).toUtf8()));
    }
    QVERIFY(writeFile(outside.filePath("main.mod"), "theirs"));
    QVERIFY(writeFile(outside.filePath("task0/t.mod"), "theirs"));
    const QStringList outsideBefore = describedEntries(outside.path());
    const QString target = pointsAt.startsWith("<outside>")
        ? outside.path() + pointsAt.mid(int(qstrlen("<outside>")))
        : workspace.filePath(pointsAt);
    int swaps = 0;
    mestra::setRemovalProbe([&](const QString &folder) {
        if (folder != workspace.filePath(swapped))
            return;
        ++swaps;
        QVERIFY(QDir().rename(folder, attic.filePath("real")));
        QVERIFY(QFile::link(target, folder));
    });
    SettingManager::set(QStringLiteral("workspace"), workspace.path());
    fixture::LogCapture log;
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    mestra::setRemovalProbe({});

    QCOMPARE(swaps, 1);
    QCOMPARE(describedEntries(outside.path()), outsideBefore);
    QStringList left{"RC1=<folder>", "RC1/demo=<folder>", "RC1/demo/main.mod=demo",
                     "RC1/demo/task0=<folder>", "RC1/demo/task0/t.mod=demo"};
    left.sort();
    QCOMPARE(describedEntries(workspace.path()), left);
    QCOMPARE(log.titles(QStringLiteral("warning")), QStringList());
    QCOMPARE(log.titles(QStringLiteral("error")), QStringList());
}

// A scratch folder that cannot be removed stays, named in the station log; the next start
// tries again.
void TestGuideProject::startLogsAScratchItCannotRemove()
{
    QTemporaryDir workspace;
    QVERIFY(writeFile(workspace.filePath(".project-import-a1/project/main.mod"), "new"));
    QVERIFY(writeFile(workspace.filePath("RC1/demo/main.mod"), "demo"));
    const QString scratch = workspace.filePath(".project-import-a1");
    // An entry that arrives after the folder was listed keeps it from being removed.
    mestra::setRemovalProbe([&](const QString &) {
        QVERIFY(writeFile(scratch + "/late.mod", "late"));
    });
    SettingManager::set(QStringLiteral("workspace"), workspace.path());
    fixture::LogCapture log;
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    mestra::setRemovalProbe({});

    QCOMPARE(describedEntries(scratch), QStringList{"late.mod=late"});
    const QStringList warnings = log.titles(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QDir::toNativeSeparators(scratch)),
             qPrintable(warnings.first()));
}

// A scratch folder deeper than a path can name (made by another program: an import refuses
// such a tree) is removed whole under the usual limit of 1 024 descriptors, not left "not
// removable" at every start.
void TestGuideProject::startRemovesAScratchOfAnyDepth()
{
    QTemporaryDir workspace;
    QVERIFY(writeFile(workspace.filePath(".project-import-a1/project/main.mod"), "new"));
    QVERIFY(writeFile(workspace.filePath("RC1/demo/main.mod"), "demo"));
    QVERIFY(deeptree::make(workspace.filePath(".project-import-a1/project/task0"), 1500, true));
    const deeptree::DescriptorLimit limit(1024);
    SettingManager::set(QStringLiteral("workspace"), workspace.path());
    fixture::LogCapture log;
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);

    QVERIFY(!QFileInfo::exists(workspace.filePath(".project-import-a1")));
    QCOMPARE(describedEntries(workspace.path()),
             (QStringList{"RC1/demo/main.mod=demo", "RC1/demo=<folder>", "RC1=<folder>"}));
    QCOMPARE(log.titles(QStringLiteral("warning")), QStringList());
    QCOMPARE(log.titles(QStringLiteral("error")), QStringList());
}

QTEST_MAIN(TestGuideProject)
#include "tst_guideproject.moc"
