// The project configuration page as the project module makes it, over a temporary workspace:
// the controller and project choosers, the current project's label, switching, removing,
// pulling and pushing against rcsim on 127.0.0.1 and a real rsync service, and the chain of
// import steps that a new project runs.

#include "../../showntext.h"
#include "controllerfixture.h"
#include "forgetproject.h"
#include "guihold.h"
#include "iorecords.h"
#include "../reviewlook.h"
#include "rsyncdaemon.h"
#include "wizardstation.h"

#include "language/knhelper.h"
#include "language/projectbuilder.h"
#include "project/guideproject.h"
#include "project/ioguidepage.h"
#include "project/projectguidepage.h"
#include "project/projectjobs.h"
#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/simulator.h"
#include "wizards/imexportwizard.h"
#include "wizards/projectfolders.h"
#include "wizards/taskimexportdecisionwizard.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using plova::ProjectGuidePage;
using wizardstation::Questions;

namespace {

// Name of the controller request that asks it to reload; tests count it in rcsim, expecting 1
// after a push or switch to a project and 0 when no project is current.
const QString Reload = QStringLiteral("project.reload");
// The seven record kinds the project builds; each has a "<kind>.built" node, so unbuiltKinds()
// returning all seven means nothing is built yet.
const QString Kinds[] = {"task", "var", "point", "io", "user_frame", "tool", "wobj"};

// Puts the path under "plova.project.", e.g. "io._list" becomes "plova.project.io._list"; every
// project node in these tests is reached this way.
doral::ModuleObject *projectNode(const QString &path)
{
    return doral::m(QStringLiteral("plova.project.") + path);
}

// Reads cur_project, which these tests expect as "<controller>/<project>", e.g. "RC1/cell" or
// "LOCALHOST/cell", and as an empty string when no project is current.
QString currentProject()
{
    return projectNode(QStringLiteral("cur_project"))->getString();
}

// Collects the item texts in index order, so a QCOMPARE against a list checks the order as well as
// the entries.
QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Sets the built flag of all seven kinds at once; tests start from all built so that a later check
// shows which kinds a step cleared or rebuilt.
void setBuilt(bool built)
{
    for (const QString &kind : Kinds)
        projectNode(kind + QStringLiteral(".built"))->set(nullptr, built);
}

// An IO record file of count signals large enough to load in the background.
bool writeLargeIoFile(const QString &file, int count)
{
    // Names run "s0" to "s<count-1>"; with a count of 1500 the last is "s1499", which a test looks
    // for in the rewritten file.
    QJsonArray records;
    for (int i = 0; i < count; ++i)
        records.append(iorecords::signal(QStringLiteral("s%1").arg(i), 2, 0, i, i));
    // The JSON records go into a list node first because the file is written from a node, as XML.
    doral::ModuleObject list;
    list.importFromJson(nullptr, records);
    // Succeeds only if the write worked and the file reached 256 KiB (262144 bytes), so a caller's
    // QVERIFY fails here if the file comes out smaller than that.
    return doral::ModuleManager::writeToXmlFile(file, &list)
           && QFileInfo(file).size() >= 256 * 1024;
}

// Lists, in Kinds order, each kind whose built flag does not read as true; an empty result is what
// the tests check after a build.
QStringList unbuiltKinds()
{
    QStringList kinds;
    for (const QString &kind : Kinds) {
        if (!projectNode(kind + QStringLiteral(".built"))->getBool(false))
            kinds.append(kind);
    }
    return kinds;
}

// Keeps a file from being removed while it lives: its folder read-only, or, for root, whom
// that does not stop, the file immutable.
class UndeletableFile
{
public:
    // Remembers the folder and its permissions before changing anything, so the destructor can put
    // them back exactly. Under root it sets the immutable flag on the file itself; otherwise it
    // leaves the folder with only owner read and execute, and without write permission on the
    // folder its entries cannot be unlinked.
    explicit UndeletableFile(const QString &path)
        : m_path(path)
        , m_folder(QFileInfo(path).path())
        , m_permissions(QFile::permissions(m_folder))
    {
        // The effective user is checked again in the destructor; both places must choose the same
        // branch, or the wrong lock would be undone.
        m_locked = geteuid() == 0 ? setImmutable(true)
                                  : QFile::setPermissions(m_folder, QFileDevice::ReadOwner
                                                                        | QFileDevice::ExeOwner);
    }
    // Undoes the lock only when it was taken, so a failed lock never touches the folder's
    // permissions or the file's flags.
    ~UndeletableFile()
    {
        if (!m_locked)
            return;
        if (geteuid() == 0)
            setImmutable(false);
        else
            QFile::setPermissions(m_folder, m_permissions);
    }
    // A test uses this to skip when neither way of locking worked.
    bool isLocked() const { return m_locked; }

private:
    // Reads the inode flags with FS_IOC_GETFLAGS, sets or clears only FS_IMMUTABLE_FL and writes
    // them back with FS_IOC_SETFLAGS, so other flags stay as they were. Returns false if the open
    // or either ioctl fails; the descriptor is closed on every path once the open has succeeded.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString m_path;
    QString m_folder;
    // Permissions of the folder as found before locking; restored in the destructor for a non-root
    // user.
    QFileDevice::Permissions m_permissions;
    // Stays false if locking failed, which makes both the destructor and isLocked() treat the file
    // as unlocked.
    bool m_locked = false;
};

} // namespace

// QtTest runs initTestCase once, then each test slot with its _data rows, calling cleanup after
// each, so every row gets a fresh workspace, project module and simulator from start().
class TestProjectGuidePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void choosersListTheWorkspace_data();
    void choosersListTheWorkspace();
    void chooserSelectsTheCurrentProjectExactly_data();
    void chooserSelectsTheCurrentProjectExactly();
    void controllerIdIsAddedOnce_data();
    void controllerIdIsAddedOnce();
    void labelNamesTheControllerOfAnotherOne_data();
    void labelNamesTheControllerOfAnotherOne();
    void projectNameReadsAsWritten_data();
    void projectNameReadsAsWritten();
    void pageFollowsTheRobotState_data();
    void pageFollowsTheRobotState();

    void switchActsOnlyOnOk();
    void reloadRebuildsOnceTheListsAreIn();
    void buildDuringALoadWaitsForTheList();
    void switchRebuildsPushesAndReloads();
    void switchToNoProjectSendsNoReload();
    void pushRebuildsEveryKind();
    void largeBuildLeavesTheWindowFreeAndRefusesWhatConflicts();
    void refusedOperationsWithoutAProject_data();
    void refusedOperationsWithoutAProject();
    void removingTheCurrentProjectRemovesItOnTheController();
    void failedRemovalPushesNothing();
    void closingWaitsForARemoval_data();
    void closingWaitsForARemoval();
    void pulledRecordFileIsWhatTheListShows();
    void newProjectRunsTheImportStepsInOrder_data();
    void newProjectRunsTheImportStepsInOrder();

    void grabsForReview_data();
    void grabsForReview();

private:
    // A project module at its idle stage over a workspace holding the folders given
    // (relative paths).
    void start(const QStringList &folders = {});
    // Connects to a controller "RC1" whose current project is name and waits for the switch.
    bool connectToProject(const QString &name);
    // Looks the button up by object name among the page widget's descendants; a wrong name gives a
    // null pointer and the click crashes the test.
    QPushButton *button(const char *name) const
    {
        return m_page->wgt()->findChild<QPushButton *>(QLatin1String(name));
    }
    // Paths inside the daemon's workspace and remote folder, e.g. local("RC1/cell") is
    // "<workspace>/RC1/cell" and remote("cell") is "<remote>/cell".
    QString local(const QString &path) const { return m_daemon->workspace() + '/' + path; }
    QString remote(const QString &path) const { return m_daemon->remote() + '/' + path; }
    // Every request rcsim had before now has been handled once this returns true.
    bool roundTrip();

    // Owns the workspace and the remote folder; it is reset last in cleanup, after the project
    // module has detached from that workspace.
    std::unique_ptr<RsyncDaemon> m_daemon;
    std::unique_ptr<plova::GuideProject> m_project;
    // Found among m_project's submodules in start() and only forgotten in cleanup; it is deleted
    // directly by one test row.
    ProjectGuidePage *m_page = nullptr;
    rcsim::Simulator *m_sim = nullptr;
};

// Runs once: settings are prepared and the "plova" resource alias registered before any project
// module is built.
void TestProjectGuidePage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

// Order matters: the connection goes first, then the simulator, then the project is detached, and
// only then is the workspace dropped. The controller id and access level are reset so that each
// test starts offline at level 0.
void TestProjectGuidePage::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    m_page = nullptr;
    if (m_project)
        m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    m_daemon.reset();
    forgetProject(this);
    doral::m(QStringLiteral("mestra.r.id"))->set(this, QString());
    doral::m(QStringLiteral("mestra.r.level"))->set(this, 0);
}

// The workspace setting is set and the folders are made before the project module is built and
// brought to Idle, so its choosers list them at once with no Refresh.
void TestProjectGuidePage::start(const QStringList &folders)
{
    m_daemon.reset(new RsyncDaemon);
    mestra::SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    for (const QString &folder : folders)
        QVERIFY(QDir().mkpath(local(folder)));
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Idle);
    // Keeps the last ProjectGuidePage among the submodules; the test fails here if there is none.
    for (senk::BModule *module : m_project->submodules()) {
        if (auto *page = qobject_cast<ProjectGuidePage *>(module))
            m_page = page;
    }
    QVERIFY(m_page);
    // A simulator per test, so request counts start from zero in each.
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
}

// Sets the simulator's current project to "/hmi/<name>.prj", or none for an empty name, and
// expects the page to switch to "RC1/<name>". The lambda gets the chooser as its context so that
// the disconnect below removes just it; that disconnect has to come before returning, because the
// lambda holds a reference to a local list.
bool TestProjectGuidePage::connectToProject(const QString &name)
{
    rcsim::setCurrentProject(m_sim->model(),
                             name.isEmpty() ? QString() : "/hmi/" + name + ".prj");
    m_sim->setId(QStringLiteral("RC1"));
    const QString expected = name.isEmpty() ? QString() : "RC1/" + name;
    QStringList switches;
    QObject::connect(projectNode(QStringLiteral("cur_project")), &doral::ModuleObject::changed,
                     m_page->idChooser(),
                     [&switches](const QVariant &value) { switches.append(value.toString()); });
    const bool ok = fixture::connectTo(m_sim)
                    && QTest::qWaitFor([&] { return switches.contains(expected); }, 10000);
    projectNode(QStringLiteral("cur_project"))->disconnect(m_page->idChooser());
    // The connection makes the station an operator; an administrator works with projects.
    doral::m(QStringLiteral("mestra.r.level"))->set(nullptr, 2);
    // Also requires the final value to be the expected one, so a later switch away from it fails
    // the call.
    return ok && currentProject() == expected;
}

// Counts the probe before sending it and then waits up to 5 s for the count to grow, so an earlier
// probe cannot satisfy the wait.
bool TestProjectGuidePage::roundTrip()
{
    const QString probe = QStringLiteral("project.get_cur_prj");
    const int before = m_sim->requestCount(probe);
    fixture::manager()->request(probe);
    return QTest::qWaitFor([&] { return m_sim->requestCount(probe) > before; }, 5000);
}

// Expected orders traced from the rows: the ids list "LOCALHOST" first and the others sorted after
// it; a LOCALHOST folder does not add a second entry; projects follow "No Project" sorted
// case-sensitively ("C" before "a"); "_temp" and names starting with a dot never appear.
void TestProjectGuidePage::choosersListTheWorkspace_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("projects");
    const QString none = QStringLiteral("No Project");
    QTest::newRow("empty workspace") << QStringList() << QStringList{"LOCALHOST"}
                                     << QStringList{none};
    QTest::newRow("id put in front of the others")
        << QStringList{"RC1/a", "ABC/b", "ZED/c"} << QStringList{"LOCALHOST", "ABC", "RC1", "ZED"}
        << QStringList{none};
    QTest::newRow("id's own folder goes in front")
        << QStringList{"ABC/b", "LOCALHOST/p"} << QStringList{"LOCALHOST", "ABC"}
        << QStringList{none, "p"};
    QTest::newRow("only the scratch project")
        << QStringList{"LOCALHOST/_temp"} << QStringList{"LOCALHOST"} << QStringList{none};
    QTest::newRow("projects by name, scratch left out")
        << QStringList{"LOCALHOST/b", "LOCALHOST/_temp", "LOCALHOST/a", "LOCALHOST/C"}
        << QStringList{"LOCALHOST"} << QStringList{none, "C", "a", "b"};
    QTest::newRow("hidden folders are no controller and no project")
        << QStringList{".sync-backup/RC1/x", ".project-import-1/p", "LOCALHOST/.hidden"}
        << QStringList{"LOCALHOST"} << QStringList{none};
}

void TestProjectGuidePage::choosersListTheWorkspace()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, projects);
    start(folders);
    // No Refresh is clicked: the folders made in start() must already be listed.
    QCOMPARE(items(m_page->idChooser()), ids);
    QCOMPARE(m_page->idChooser()->currentText(), QStringLiteral("LOCALHOST"));
    QCOMPARE(items(m_page->projectChooser()), projects);
    QVERIFY(m_page->idChooser()->isEnabled());
}

void TestProjectGuidePage::chooserSelectsTheCurrentProjectExactly_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("selected");
    QTest::newRow("a") << "RC1/a" << "a";
    QTest::newRow("ba") << "RC1/ba" << "ba";
    QTest::newRow("another controller's a") << "RC2/a" << "No Project";
}

// "RC1/ba" ends with "a" too: Reload, Edit and Remove would act on the wrong project.
void TestProjectGuidePage::chooserSelectsTheCurrentProjectExactly()
{
    QFETCH(QString, current);
    QFETCH(QString, selected);
    start({"RC1/a", "RC1/ba"});
    // The current project is set before RC1 is picked, so the project chooser has to select a
    // project when the id changes; for "RC2/a" nothing under RC1 matches and "No Project" is
    // chosen.
    projectNode(QStringLiteral("cur_project"))->set(this, current);
    m_page->idChooser()->setCurrentText(QStringLiteral("RC1"));
    QCOMPARE(m_page->projectChooser()->currentText(), selected);
}

// Setting the id three times must still add at most one entry; "rc1" is added beside "RC1" because
// case counts, and ".." is never added.
void TestProjectGuidePage::controllerIdIsAddedOnce_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("new id") << "RC9" << QStringList{"LOCALHOST", "RC1", "RC9"};
    QTest::newRow("id with a folder") << "RC1" << QStringList{"LOCALHOST", "RC1"};
    QTest::newRow("letter case counts") << "rc1" << QStringList{"LOCALHOST", "RC1", "rc1"};
    QTest::newRow("no folder name") << ".." << QStringList{"LOCALHOST", "RC1"};
}

void TestProjectGuidePage::controllerIdIsAddedOnce()
{
    QFETCH(QString, id);
    QFETCH(QStringList, ids);
    start({"RC1/p"});
    for (int i = 0; i < 3; ++i)
        doral::m(QStringLiteral("mestra.r.id"))->set(this, id);
    QCOMPARE(items(m_page->idChooser()), ids);
    // The id chooser has to follow the id only when that id was added.
    if (ids.contains(id))
        QCOMPARE(m_page->idChooser()->currentText(), id);
}

// Traced from the rows: the label drops the controller prefix only when it is LOCALHOST offline or
// the connected controller's own id online; otherwise it shows "<controller>/<project>", and an
// empty project shows "No Project".
void TestProjectGuidePage::labelNamesTheControllerOfAnotherOne_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("label");
    QTest::newRow("offline, project of the last controller")
        << "LOCALHOST" << "RC1/proj" << "RC1/proj";
    QTest::newRow("offline, local project") << "LOCALHOST" << "LOCALHOST/proj" << "proj";
    QTest::newRow("offline, no project") << "LOCALHOST" << "" << "No Project";
    QTest::newRow("online, own project") << "RC1" << "RC1/proj" << "proj";
    QTest::newRow("online, another controller's project") << "RC1" << "RC2/proj" << "RC2/proj";
    QTest::newRow("online, no project") << "RC1" << "" << "No Project";
}

void TestProjectGuidePage::labelNamesTheControllerOfAnotherOne()
{
    QFETCH(QString, id);
    QFETCH(QString, current);
    QFETCH(QString, label);
    start();
    doral::m(QStringLiteral("mestra.r.id"))->set(this, id);
    projectNode(QStringLiteral("cur_project"))->set(this, current);
    QCOMPARE(m_page->currentProjectLabel()->text(), label);
}

void TestProjectGuidePage::projectNameReadsAsWritten_data()
{
    QTest::addColumn<QString>("name");
    // Rows with '&', entity spellings and a tag, each of which the label has to show literally.
    QTest::newRow("entities") << "A&B &lt;g&gt;";
    QTest::newRow("a tag") << "<b>cell";
}

// The name the controller answers is a file name: the label beside the project list reads
// as the list does.
void TestProjectGuidePage::projectNameReadsAsWritten()
{
    QFETCH(QString, name);
    start();
    // A file in the remote folder gives the controller's project content before connecting.
    QVERIFY(RsyncDaemon::write(remote(name + "/keep.txt"), "kept"));
    QVERIFY(connectToProject(name));
    QCOMPARE(m_page->projectChooser()->currentText(), name);
    QCOMPARE(shownText(m_page->currentProjectLabel()), name);
}

// Traced from the rows: level 0 is enabled whatever the mode and state, level 1 never is, and from
// level 2 on only manual mode with the robot idle enables the page.
void TestProjectGuidePage::pageFollowsTheRobotState_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nobody logged in, running") << 0 << "auto" << "program_running" << true;
    QTest::newRow("operator") << 1 << "manual" << "idle" << false;
    QTest::newRow("admin, manual, idle") << 2 << "manual" << "idle" << true;
    QTest::newRow("admin, auto") << 2 << "auto" << "idle" << false;
    QTest::newRow("admin, running") << 3 << "manual" << "program_running" << false;
}

// The whole page follows the robot, the choosers and buttons of its form as well.
void TestProjectGuidePage::pageFollowsTheRobotState()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(bool, enabled);
    start();
    doral::m(QStringLiteral("mestra.r.mode"))->set(this, mode);
    doral::m(QStringLiteral("mestra.r.state"))->set(this, state);
    doral::m(QStringLiteral("mestra.r.level"))->set(this, level);
    QCOMPARE(m_page->wgt()->isEnabled(), enabled);
    // isEnabledTo(nullptr) looks at the whole parent chain, so the button counts as disabled
    // whether the page or the button itself was disabled.
    QCOMPARE(button("btnReload")->isEnabledTo(nullptr), enabled);
    // Mode and state are put back here because cleanup resets only the id and the level.
    doral::m(QStringLiteral("mestra.r.mode"))->set(this, QStringLiteral("manual"));
    doral::m(QStringLiteral("mestra.r.state"))->set(this, QStringLiteral("idle"));
}

void TestProjectGuidePage::switchActsOnlyOnOk()
{
    start({"LOCALHOST/cell"});
    Questions questions;
    // Only the first question gets Cancel; the second click finds no Cancel left and goes through.
    questions.answers = {QMessageBox::Cancel};
    QSignalSpy loading(projectNode(QStringLiteral("_loading")), &doral::ModuleObject::changed);
    m_page->projectChooser()->setCurrentText(QStringLiteral("cell"));
    button("btnReload")->click();
    QCOMPARE(questions.asked, QStringList{"Are you sure to switch to project cell?"});
    QCOMPARE(currentProject(), QString());
    // A cancelled switch must not even start a load.
    QVERIFY(loading.isEmpty());
    // All seven kinds unbuilt: the cancel rebuilt nothing.
    QCOMPARE(unbuiltKinds().size(), 7);

    // Offline the switch still rebuilds; only the push cannot go.
    button("btnReload")->click();
    QCOMPARE(currentProject(), QStringLiteral("LOCALHOST/cell"));
    QVERIFY(unbuiltKinds().isEmpty());
    QCOMPARE(m_page->currentProjectLabel()->text(), QStringLiteral("cell"));
}

// A large record file loads in the background after a switch. The rebuild writes the record
// files from the lists, so it waits for the load: the file keeps every record.
void TestProjectGuidePage::reloadRebuildsOnceTheListsAreIn()
{
    start({"LOCALHOST/cell"});
    const int count = 1500;
    const QString file = local("LOCALHOST/cell/io_signal.xml");
    QVERIFY(writeLargeIoFile(file, count));

    Questions questions;
    m_page->projectChooser()->setCurrentText(QStringLiteral("cell"));
    button("btnReload")->click();
    QCOMPARE(currentProject(), QStringLiteral("LOCALHOST/cell"));
    // Right after the click the switch is done but the list is still loading, so the rebuild has
    // to be waiting behind the load.
    QVERIFY(plova::ProjectJobs::isBusy());
    QVERIFY(projectNode(QStringLiteral("_loading"))->getBool(false));
    QTRY_VERIFY(!projectNode(QStringLiteral("_loading"))->getBool(true));
    QVERIFY(unbuiltKinds().isEmpty());
    QCOMPARE(projectNode(QStringLiteral("io._list"))->size(), count);
    // "s1499" is the last record written, so the rewritten file kept every record.
    QVERIFY(RsyncDaemon::read(file).contains("s1499"));
}

// Run or Step build at once: a list still being filled in the background must not be
// taken, or its record file would be written with part of its records.
void TestProjectGuidePage::buildDuringALoadWaitsForTheList()
{
    start({"LOCALHOST/cell"});
    const int count = 1500;
    const QString file = local("LOCALHOST/cell/io_signal.xml");
    QVERIFY(writeLargeIoFile(file, count));
    // Counts the records in the file by a marker text in its XML.
    const auto recordsInFile = [&file] { return RsyncDaemon::read(file).count("name=\"#"); };

    Questions questions;
    m_page->projectChooser()->setCurrentText(QStringLiteral("cell"));
    button("btnReload")->click();
    QVERIFY(plova::ProjectJobs::isBusy());
    // The list is still partly filled when the build is started below.
    QVERIFY(projectNode(QStringLiteral("io._list"))->size() < count);
    // Clearing io's flag gives precompile io to build while its list is loading.
    projectNode(QStringLiteral("io.built"))->set(this, false);
    // Once precompile returns, both the list and the file must hold all 1500 records; the check
    // after the load ends shows the file was not rewritten with fewer.
    QVERIFY(KNHelper::instance()->precompile(false));
    QCOMPARE(projectNode(QStringLiteral("io._list"))->size(), count);
    QCOMPARE(recordsInFile(), count);
    QTRY_VERIFY(!projectNode(QStringLiteral("_loading"))->getBool(true));
    QCOMPARE(recordsInFile(), count);
}

void TestProjectGuidePage::switchRebuildsPushesAndReloads()
{
    start();
    QVERIFY(connectToProject(QString()));
    // While connected the id chooser is disabled and shows the controller's id.
    QVERIFY(!m_page->idChooser()->isEnabled());
    QCOMPARE(m_page->idChooser()->currentText(), QStringLiteral("RC1"));
    QVERIFY(QDir().mkpath(local("RC1/cell")));
    // The folder was made after start(), so the list only shows it after a Refresh.
    button("btnRefresh")->click();
    QCOMPARE(items(m_page->projectChooser()), (QStringList{"No Project", "cell"}));
    m_page->projectChooser()->setCurrentText(QStringLiteral("cell"));
    // Everything starts built, so an empty unbuiltKinds() afterwards shows that the switch left no
    // kind unbuilt.
    setBuilt(true);

    Questions questions;
    QList<bool> loadingAtSwitch;
    // Records the loading flag at the moment cur_project changes: it must already be raised then.
    QObject::connect(projectNode(QStringLiteral("cur_project")), &doral::ModuleObject::changed,
                     this, [&loadingAtSwitch] {
                         loadingAtSwitch.append(projectNode(QStringLiteral("_loading"))->getBool(false));
                     });
    QSignalSpy loading(projectNode(QStringLiteral("_loading")), &doral::ModuleObject::changed);
    button("btnReload")->click();
    // Removes the lambda before the locals it refers to go out of scope.
    projectNode(QStringLiteral("cur_project"))->disconnect(this);

    QCOMPARE(currentProject(), QStringLiteral("RC1/cell"));
    QCOMPARE(loadingAtSwitch, QList<bool>{true});
    // Two changes of the loading flag: raised for the switch, then lowered.
    QCOMPARE(loading.size(), 2);
    QCOMPARE(projectNode(QStringLiteral("_loading"))->getBool(true), false);
    QVERIFY(unbuiltKinds().isEmpty());
    QVERIFY(QFileInfo::exists(remote("cell/_build")));
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
    // After the push the controller loads the built project from "cell/_build/cell.prj".
    QTRY_COMPARE(rcsim::currentProject(m_sim->model()), QStringLiteral("cell/_build/cell.prj"));
    QCOMPARE(m_page->currentProjectLabel()->text(), QStringLiteral("cell"));
}

void TestProjectGuidePage::switchToNoProjectSendsNoReload()
{
    start();
    QVERIFY(RsyncDaemon::write(remote("cell/keep.txt"), "kept"));
    QVERIFY(connectToProject(QStringLiteral("cell")));
    QCOMPARE(m_page->projectChooser()->currentText(), QStringLiteral("cell"));
    Questions questions;
    // Index 0 is "No Project".
    m_page->projectChooser()->setCurrentIndex(0);
    button("btnReload")->click();
    QCOMPARE(questions.asked, QStringList{"Are you sure to switch to project No Project?"});
    QCOMPARE(currentProject(), QString());
    // The round trip makes sure that any reload sent earlier would already be counted before
    // checking for zero.
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(Reload), 0);
    QCOMPARE(m_page->currentProjectLabel()->text(), QStringLiteral("No Project"));
    // Switching away leaves the controller's copy of the old project as it was.
    QCOMPARE(RsyncDaemon::read(remote("cell/keep.txt")), QByteArray("kept"));
}

// Even with every kind built, a push rebuilds all seven and reloads the project.
void TestProjectGuidePage::pushRebuildsEveryKind()
{
    start();
    QVERIFY(connectToProject(QStringLiteral("cell")));
    setBuilt(true);
    // Two changes of wobj.built though it was already true: the push cleared the flag and set it
    // again.
    QSignalSpy rebuilt(projectNode(QStringLiteral("wobj.built")), &doral::ModuleObject::changed);
    button("btnPush")->click();
    QVERIFY(unbuiltKinds().isEmpty());
    QCOMPARE(rebuilt.size(), 2);
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
    QVERIFY(QFileInfo::exists(remote("cell/_build/wobjs.sys")));
}

// 20 000 IO signals, as after a large import: the build takes them in slices and writes on a
// worker, the event loop turning meanwhile; what would conflict is refused, saying why.
void TestProjectGuidePage::largeBuildLeavesTheWindowFreeAndRefusesWhatConflicts()
{
    start();
    QVERIFY(connectToProject(QStringLiteral("cell")));
    const int count = 20000;
    QJsonArray records;
    for (int i = 0; i < count; ++i)
        records.append(iorecords::signal(QStringLiteral("s%1").arg(i), 2, 0, i, i));
    // Only io is left unbuilt below, so the push has the 20 000 signals to build.
    projectNode(QStringLiteral("io._list"))->importFromJson(this, records);
    setBuilt(true);
    projectNode(QStringLiteral("io.built"))->set(this, false);
    // The page's own work on the new list (its rows, its save) is not the build's.
    QTRY_VERIFY(!plova::ProjectJobs::isBusy());
    // Handles events already posted so that they do not fire inside the build.
    QCoreApplication::processEvents();

    fixture::LogCapture log;
    const QString building = QStringLiteral(
        "The project is being built. Try again when the build is done.");
    QStringList reasonsMeanwhile;
    bool runningMeanwhile = false;
    // Fires on the first turn of the event loop, which comes while the build runs.
    QTimer::singleShot(0, this, [&] {
        runningMeanwhile = KNHelper::instance()->projectBuilder()->isRunning();
        reasonsMeanwhile << plova::ProjectJobs::busyReason()
                         << plova::ProjectJobs::busyReason(QStringLiteral("io"));
        button("btnPull")->click();
        button("btnReload")->click();
    });
    GuiHold hold;
    button("btnPush")->click();
    // The longest hold is only printed for a person to read; nothing is asserted on it.
    qInfo("longest hold of the GUI thread during the build of %d signals: %lld ms", count,
          hold.longestMs());
    QVERIFY(runningMeanwhile);
    // The general reason and io's reason both give the build message while it runs.
    QCOMPARE(reasonsMeanwhile, (QStringList{building, building}));
    // The Pull and Reload clicks made during the build are each refused with one warning.
    QCOMPARE(log.titles(QStringLiteral("warning")), (QStringList{building, building}));
    QVERIFY(!plova::ProjectJobs::isBusy());
    QVERIFY(unbuiltKinds().isEmpty());
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
    // The pushed mapping must have one entry per signal.
    const QByteArray pushed = RsyncDaemon::read(remote("cell/_build/io_map.json"));
    QCOMPARE(QJsonDocument::fromJson(pushed).object().value("IO_MAPPING").toObject().size(),
             count);
}

// With "No Project" chosen, Edit and Remove must log these errors, ask nothing, keep the list area
// shown and leave the folder alone.
void TestProjectGuidePage::refusedOperationsWithoutAProject_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("error");
    QTest::newRow("edit") << "btnEdit" << "Please select a nonempty project";
    QTest::newRow("remove") << "btnRemove" << "Cannot remove empty project";
}

void TestProjectGuidePage::refusedOperationsWithoutAProject()
{
    QFETCH(QString, operation);
    QFETCH(QString, error);
    start({"LOCALHOST/cell"});
    Questions questions;
    fixture::LogCapture log;
    m_page->projectChooser()->setCurrentIndex(0);
    // button() takes a C string, hence the Latin-1 conversion.
    button(operation.toLatin1().constData())->click();
    QCOMPARE(log.titles(QStringLiteral("error")), QStringList{error});
    QVERIFY(questions.asked.isEmpty());
    QVERIFY(m_page->listArea()->isVisibleTo(m_page->wgt()));
    QVERIFY(QFileInfo(local("LOCALHOST/cell")).isDir());
}

void TestProjectGuidePage::removingTheCurrentProjectRemovesItOnTheController()
{
    start();
    QVERIFY(RsyncDaemon::write(remote("cell/task0/main.mod"), "GLOBAL PROC main()\n"));
    // A second project on the controller that the removal must leave intact.
    QVERIFY(RsyncDaemon::write(remote("other/keep.txt"), "kept"));
    QVERIFY(connectToProject(QStringLiteral("cell")));
    QCOMPARE(m_page->projectChooser()->currentText(), QStringLiteral("cell"));

    Questions questions;
    questions.answers = {QMessageBox::Cancel};
    fixture::LogCapture log;
    button("btnRemove")->click();
    // After the cancel, both the folder and the current project are still there.
    QVERIFY(QFileInfo(local("RC1/cell")).isDir());
    QCOMPARE(currentProject(), QStringLiteral("RC1/cell"));

    button("btnRemove")->click();
    QCOMPARE(questions.asked, QStringList({"Are you sure to delete project cell?", "Are you sure to delete project cell?"}));
    // The folder goes on a worker: meanwhile a pull or another switch is refused, saying why.
    const QString removing =
        QStringLiteral("A project folder is being removed. Try again when it is gone.");
    QCOMPARE(plova::ProjectJobs::busyReason(), removing);
    button("btnPull")->click();
    button("btnReload")->click();
    QCOMPARE(log.titles(QStringLiteral("warning")), (QStringList{removing, removing}));
    // The refused clicks ask no further question.
    QCOMPARE(questions.asked.size(), 2);
    // Waits for the worker to finish; the info message is logged once the folder is gone.
    QTRY_COMPARE(log.titles(QStringLiteral("info")), QStringList{"Project cell removed"});
    QVERIFY(!QFileInfo::exists(local("RC1/cell")));
    QCOMPARE(currentProject(), QString());
    // The chooser is refreshed without the removed project.
    QCOMPARE(items(m_page->projectChooser()), (QStringList{"No Project", "other"}));
    QVERIFY(!QFileInfo::exists(remote("cell")));
    QCOMPARE(RsyncDaemon::read(remote("other/keep.txt")), QByteArray("kept"));
    // No project is current: there is nothing for the controller to load.
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(Reload), 0);
}

// A removal that stops half-way leaves the controller's copy and the current project alone:
// a push would mirror the half-removed folder.
void TestProjectGuidePage::failedRemovalPushesNothing()
{
    start();
    QVERIFY(RsyncDaemon::write(remote("cell/a.txt"), "a"));
    QVERIFY(RsyncDaemon::write(remote("cell/locked/b.txt"), "b"));
    QVERIFY(connectToProject(QStringLiteral("cell")));
    // The locked file sits in a subfolder, so the removal can get partway through and then fail.
    const UndeletableFile locked(local("RC1/cell/locked/b.txt"));
    if (!locked.isLocked())
        QSKIP("no way to keep a file from being removed here");

    Questions questions;
    fixture::LogCapture log;
    button("btnRemove")->click();

    // The error names the project folder as ProjectFolders builds it for controller "RC1" and
    // project "cell".
    const QString folder = plova::ProjectFolders::projectFolder("RC1", "cell");
    QTRY_COMPARE(log.titles(QStringLiteral("error")),
             QStringList{QStringLiteral("Remove folder %1 failed").arg(folder)});
    // No "removed" message after a failure.
    QVERIFY(log.titles(QStringLiteral("info")).isEmpty());
    QCOMPARE(currentProject(), QStringLiteral("RC1/cell"));
    QCOMPARE(m_page->projectChooser()->currentText(), QStringLiteral("cell"));
    // The controller's file is still there: nothing was pushed.
    QCOMPARE(RsyncDaemon::read(remote("cell/a.txt")), QByteArray("a"));
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(Reload), 0);
}

void TestProjectGuidePage::closingWaitsForARemoval_data()
{
    QTest::addColumn<bool>("pageGone"); // the page was deleted before the station closed
    QTest::newRow("page there") << false;
    QTest::newRow("page gone first") << true;
}

// A removal still counts as a job of the project once the page that started it is gone, and
// the station closing waits for it: the folder is gone whole before the modules detach.
void TestProjectGuidePage::closingWaitsForARemoval()
{
    QFETCH(bool, pageGone);
    start();
    QVERIFY(RsyncDaemon::write(remote("cell/task0/main.mod"), "GLOBAL PROC main()\n"));
    QVERIFY(connectToProject(QStringLiteral("cell")));
    // 2000 files of 4096 bytes each, so the removal is still running when the busy reason is
    // checked right after the click.
    const QByteArray text(4096, 'x');
    for (int i = 0; i < 2000; ++i)
        QVERIFY(RsyncDaemon::write(local(QStringLiteral("RC1/cell/task0/m%1.mod").arg(i)), text));

    Questions questions;
    fixture::LogCapture log;
    button("btnRemove")->click();
    if (pageGone) {
        // The page is deleted while its removal runs; the job must outlive it.
        delete m_page;
        m_page = nullptr;
    }
    QCOMPARE(plova::ProjectJobs::busyReason(),
             QStringLiteral("A project folder is being removed. Try again when it is gone."));
    // Detaching returns only once the removal is done, so right after it nothing is busy and the
    // folder is gone.
    m_project->runToState(senk::BModule::Detached);
    QVERIFY(!plova::ProjectJobs::isBusy());
    QVERIFY(!QFileInfo::exists(local("RC1/cell")));
    // The "removed" message comes only from a page still there to log it.
    QCOMPARE(log.titles(QStringLiteral("info")).contains(QStringLiteral("Project cell removed")),
             !pageGone);
}

void TestProjectGuidePage::pulledRecordFileIsWhatTheListShows()
{
    start();
    // Dated an hour back: only a full pull takes a file older than the local copy.
    const auto writeSignals = [this](const QString &name) {
        doral::ModuleObject list;
        list.importFromJson(this, QJsonArray{iorecords::signal(name, 2, 0, 3, 3)});
        // The list is written locally first, then copied to the remote folder with an age of 3600
        // seconds.
        const QString file = m_daemon->folder() + QStringLiteral("/signals.xml");
        return doral::ModuleManager::writeToXmlFile(file, &list)
               && RsyncDaemon::write(remote("cell/io_signal.xml"), RsyncDaemon::read(file), 3600);
    };
    QVERIFY(writeSignals(QStringLiteral("valve")));
    QVERIFY(connectToProject(QStringLiteral("cell")));
    // The IO page is found among the project's submodules, as the project page is in start().
    plova::IoGuidePage *io = nullptr;
    for (senk::BModule *module : m_project->submodules()) {
        if (auto *page = qobject_cast<plova::IoGuidePage *>(module))
            io = page;
    }
    QVERIFY(io);
    QCOMPARE(io->table()->item(0, 0)->text(), QStringLiteral("valve"));

    // The remote file now names "pump" but is again dated an hour back, older than the local copy.
    QVERIFY(writeSignals(QStringLiteral("pump")));
    button("btnPull")->click();
    // Exactly one row: the pull replaced the list instead of adding to it.
    QCOMPARE(io->table()->rowCount(), 1);
    QCOMPARE(io->table()->item(0, 0)->text(), QStringLiteral("pump"));
    QCOMPARE(projectNode(QStringLiteral("io._list.#0.name"))->getString(), QStringLiteral("pump"));
}

void TestProjectGuidePage::newProjectRunsTheImportStepsInOrder_data()
{
    QTest::addColumn<QStringList>("ticked");
    // The step index where Cancel is clicked, counted from 0 over the steps shown.
    QTest::addColumn<int>("cancelAt"); // -1: Next to the end
    QTest::addColumn<QStringList>("titles");
    const QStringList all{"chbImportTask", "chbImportVar", "chbImportPoint", "chbImportIo",
                          "chbImportUserFrame", "chbImportTool", "chbImportWobj"};
    const QStringList titles{"Import Task", "Import Variable", "Import Point",
                             "Import IO Signal", "Import User Frame", "Import Tool",
                             "Import Work Object"};
    QTest::newRow("none") << QStringList() << -1 << QStringList();
    QTest::newRow("every kind") << all << -1 << titles;
    // The steps follow the fixed kind order, not the order the boxes were ticked.
    QTest::newRow("ticked out of order")
        << QStringList{"chbImportWobj", "chbImportTask", "chbImportPoint"} << -1
        << QStringList{"Import Task", "Import Point", "Import Work Object"};
    // Cancel at index 1 stops after two steps, so only the first two titles are seen.
    QTest::newRow("cancelled in the second step")
        << all << 1 << QStringList{"Import Task", "Import Variable"};
}

void TestProjectGuidePage::newProjectRunsTheImportStepsInOrder()
{
    QFETCH(QStringList, ticked);
    QFETCH(int, cancelAt);
    QFETCH(QStringList, titles);
    start();
    Questions questions;
    button("btnAdd")->click();
    QCOMPARE(m_page->title(), QStringLiteral("Add New Project"));
    plova::BaseWizard *step = m_page->currentWizard();
    QVERIFY(step);
    step->findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("cell"));
    for (const QString &box : ticked)
        step->findChild<QCheckBox *>(box)->setChecked(true);
    button("btnNext")->click();
    // Pressing Next in the first step already makes the new project current.
    QCOMPARE(currentProject(), QStringLiteral("LOCALHOST/cell"));

    QStringList seen;
    // The limit of 8 stops the loop if the page never leaves an import step; seven steps is the
    // most the rows expect.
    while (m_page->currentState().startsWith(QLatin1String("import_")) && seen.size() < 8) {
        seen.append(m_page->title());
        // The task step uses the decision wizard; each other kind uses the import/export wizard.
        const bool taskStep = m_page->currentState() == QLatin1String("import_task");
        QCOMPARE(qobject_cast<plova::TaskImexportDecisionWizard *>(m_page->currentWizard())
                     != nullptr,
                 taskStep);
        QCOMPARE(qobject_cast<plova::ImExportWizard *>(m_page->currentWizard()) != nullptr,
                 !taskStep);
        // seen.size() - 1 is the index of the step now shown, compared with cancelAt.
        button(seen.size() - 1 == cancelAt ? "btnCancel" : "btnNext")->click();
    }
    QCOMPARE(seen, titles);
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
    QCOMPARE(m_page->title(), QStringLiteral("Project Configuration"));
    // The new project is current and chosen; only the finish rebuilds (and would push) the
    // whole project, a cancelled chain ends without it.
    QCOMPARE(m_page->projectChooser()->currentText(), QStringLiteral("cell"));
    QCOMPARE(unbuiltKinds().isEmpty(), cancelAt < 0);
}

void TestProjectGuidePage::grabsForReview_data()
{
    // The rows come from ReviewLook, one per look to grab.
    ReviewLook::addRows();
}

// Leaves "project_conf-<theme>.png" in the working folder for a person to look at.
void TestProjectGuidePage::grabsForReview()
{
    const ReviewLook look;
    QVERIFY(look.isReady());
    const QString theme = look.theme();
    // The module and its pages are made with the language installed now.
    start({"LOCALHOST/cell", "LOCALHOST/weld", "RC1/demo"});
    // A current project is set so that the label in the grab shows "cell".
    projectNode(QStringLiteral("cur_project"))->set(this, QStringLiteral("LOCALHOST/cell"));
    // The page is brought to its Render stage before it is grabbed.
    m_page->runToState(senk::BModule::Render);
    // The check passes only when look() reports no lines for the grabbed widget.
    QCOMPARE(look.look(m_page->wgt(), QSize(1000, 600),
                       QStringLiteral("project_conf-%1.png").arg(theme), "project page").join('\n'), QString());
}

// QTEST_MAIN makes the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestProjectGuidePage)
#include "tst_projectguidepage.moc"
