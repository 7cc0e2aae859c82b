// The language helper's project build through the station: the fixture project in the
// shared tree, its progress dialog, the push to a real rsync service (over a pipe, no port)
// and the reload request to the controller simulator on 127.0.0.1.

#include "controllerfixture.h"
#include "dialogwatch.h"
#include "rsyncdaemon.h"

#include "language/knhelper.h"
#include "language/projectbuilder.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/fileutils.h>
#include <mestra/settingmanager.h>

#include <QJsonDocument>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

using mestra::SettingManager;
using Files = QMap<QString, QByteArray>;

namespace {

// Tests how KNHelper precompiles the demo project, pushes the build to an rsync daemon's remote
// tree and asks the controller simulator to reload it. Id is both the simulated controller's id
// and the folder under the workspace that holds the station's copy. Before each test, init creates
// a fresh daemon and makes its workspace the "workspace" setting. It copies the same demo project
// into the remote and local trees, snapshots the remote as m_seed, loads project.json into
// plova.project and starts the simulator without connecting. Tests that need a controller call
// connectAs first. They call settle before counting reload requests.
const QString Id = QStringLiteral("RC1");

doral::ModuleObject *root()
{
    return doral::ModuleManager::rootMobj();
}

QString dataDir()
{
    return qEnvironmentVariable("DORAL_TEST_SOURCE_DIR") + QStringLiteral("/data/build/");
}

// The files whose content differs between two trees, or that only one of them has.
QStringList differences(const Files &before, const Files &after)
{
    // The first loop finds files that were changed or added. Because value() on a missing key
    // gives an empty array, the contains() check still catches a new empty file. For example,
    // before {a:"1", b:"2"} and after {a:"1", b:"3", c:""} give b and c.
    QStringList names;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value() || !before.contains(it.key()))
            names.append(it.key());
    }
    // This loop finds files that exist only in the older tree.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            names.append(it.key());
    }
    // The changed and added names come first and the removed names after them, so sorting puts
    // them in one order that matches the data table's expected lists.
    names.sort();
    return names;
}

} // namespace

class TestKNHelperBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothingStaleShowsNothingAndPushesNothing();
    void staleKindIsRebuiltPushedAndReloaded_data();
    void staleKindIsRebuiltPushedAndReloaded();
    void failedWriterPushesNothing();
    void withoutControllerTheBuildStaysLocal();
    void runPressedDuringTheBuildIsRefused();
    void currentToolFallbackIsTheHelpersChange();
    void noCurrentProjectBuildsTheScratchProject();
    void isBuiltNeedsEveryKind();

private:
    bool connectAs(const QString &id);
    bool settle();
    QString local(const QString &path = QString()) const
    {
        // This is the station's copy for the controller Id. With no path it names that controller
        // folder itself, with a trailing slash.
        return m_daemon->workspace() + QLatin1Char('/') + Id + QLatin1Char('/') + path;
    }
    void setFlags(bool built);

    std::unique_ptr<RsyncDaemon> m_daemon;
    Files m_seed; // the controller's copy of the project before each test
    std::unique_ptr<KNHelper> m_helper;
    // Created in init and deleted in cleanup, so each test talks to its own simulator.
    rcsim::Simulator *m_sim = nullptr;
    mestra::ControllerManager *m_manager = nullptr;
};

void TestKNHelperBuild::initTestCase()
{
    fixture::prepareSettings();
    m_manager = fixture::manager();
    QVERIFY(m_manager->hasSchema());
    // One helper serves every test. Only the settings, tree and simulator are renewed per test.
    m_helper.reset(new KNHelper);
}

void TestKNHelperBuild::init()
{
    m_daemon.reset(new RsyncDaemon);
    QVERIFY(m_daemon->isValid());
    // The helper builds into the daemon's workspace, which is the same tree that local() and
    // RsyncDaemon::tree read.
    SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    SettingManager::set(QStringLiteral("rsync_password"), QJsonValue());
    // The controller holds the project the station pulled (the copy on the station is not
    // older, so the pull on connection changes nothing).
    QVERIFY(mestra::copyDirectoryFiles(dataDir() + QStringLiteral("workspace/C1/demo"),
                                       m_daemon->remote() + QStringLiteral("/demo")));
    QVERIFY(mestra::copyDirectoryFiles(dataDir() + QStringLiteral("workspace/C1/demo"),
                                       local(QStringLiteral("demo"))));
    // Taken after both copies, so a test can show that the remote was left exactly as seeded.
    m_seed = RsyncDaemon::tree(m_daemon->remote());

    QFile fixture(dataDir() + QStringLiteral("project.json"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // Setting the node to null and then clearing it empties whatever the previous test changed,
    // before the fixture is imported.
    root()->set(nullptr, QStringLiteral("plova.project"), QVariant());
    doral::ModuleObject *project = doral::m(QStringLiteral("plova.project"));
    project->clear(nullptr);
    project->importFromJson(nullptr, QJsonDocument::fromJson(fixture.readAll()).object());
    // "RC1/demo" matches the folder local("demo") that was seeded above.
    root()->set(nullptr, QStringLiteral("plova.project.cur_project"), QStringLiteral("RC1/demo"));
    root()->set(nullptr, QStringLiteral("plova.body.tool"), QStringLiteral("gripper"));
    root()->set(nullptr, QStringLiteral("plova.body.wobj"), QStringLiteral("w_table"));

    // The simulator is only started here. Tests that skip connectAs run with no controller
    // connected.
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
}

void TestKNHelperBuild::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    m_daemon.reset();
}

// Connects and pulls, as the project module does on every new controller id: a push is
// refused until the workspace was pulled from that controller.
bool TestKNHelperBuild::connectAs(const QString &id)
{
    m_sim->setId(id);
    // The helper is only asked to pull once the shared node mestra.r.id reports the new id, so the
    // pull is tied to that controller.
    return fixture::connectTo(m_sim)
           && QTest::qWaitFor([&] { return doral::m("mestra.r.id")->getString() == id; })
           && m_helper->pullWorkspace(true, false);
}

// Lets the simulator see what the station sent so far: one more request, awaited.
bool TestKNHelperBuild::settle()
{
    const QString marker = QStringLiteral("project.get_cur_prj");
    // The count is taken before sending, so the wait succeeds only when this one extra request has
    // been logged.
    const int before = m_sim->requestCount(marker);
    m_manager->request(QStringLiteral("project"), QStringLiteral("get_cur_prj"), QJsonObject());
    return QTest::qWaitFor([&] { return m_sim->requestCount(marker) == before + 1; });
}

void TestKNHelperBuild::setFlags(bool built)
{
    // Every kind from 0 to KindCount - 1 gets its plova.project.<kind>.built flag set to the same
    // value.
    for (int kind = 0; kind < ProjectBuilder::KindCount; ++kind) {
        root()->set(nullptr,
                    QStringLiteral("plova.project.%1.built")
                        .arg(ProjectBuilder::kindName(ProjectBuilder::Kind(kind))),
                    built);
    }
}

void TestKNHelperBuild::nothingStaleShowsNothingAndPushesNothing()
{
    QVERIFY(connectAs(Id));
    // With every kind marked built, precompile has nothing to do. No dialog appears, no _build
    // folder is made, no reload is sent and the remote stays equal to the seed.
    setFlags(true);
    DialogWatch dialogs;
    QVERIFY(m_helper->precompile(true));
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(!QFileInfo::exists(local(QStringLiteral("demo/_build"))));
    QVERIFY(settle());
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), 0);
    QCOMPARE(RsyncDaemon::tree(m_daemon->remote()), m_seed);
}

void TestKNHelperBuild::staleKindIsRebuiltPushedAndReloaded_data()
{
    // Each row gives a record path under plova.project and its new value, the kind whose flag is
    // cleared, and the files expected to differ on the remote afterwards.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("point changed") << "point._list.#1.cartesian.pose.frame.pos.y"
                                   << QVariant(-1215.5) << "point"
                                   << QStringList{"demo/_build/point_list.sys"};
    // Same size, within the second of the last push: rsync's quick check alone would skip it.
    QTest::newRow("point changed, same size") << "point._list.#1.cartesian.pose.frame.pos.y"
                                              << QVariant(-121) << "point"
                                              << QStringList{"demo/_build/point_list.sys"};
    // Changing a tool rewrites both the built tools.sys and the project's tool.xml.
    QTest::newRow("tool changed") << "tool._list.#1.load.mass" << QVariant(0.5) << "tool"
                                  << QStringList{"demo/_build/tools.sys", "demo/tool.xml"};
    // The program editor marks the tasks stale when it saves a module.
    QTest::newRow("program module saved") << "" << QVariant() << "task"
                                          << QStringList{"demo/_build/t1/main.mod",
                                                         "demo/t1/main.mod"};
}

void TestKNHelperBuild::staleKindIsRebuiltPushedAndReloaded()
{
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    QFETCH(QString, kind);
    QFETCH(QStringList, changed);
    QVERIFY(connectAs(Id));
    // The first precompile sees every kind stale. It builds them all, pushes the whole tree and
    // sends the first reload.
    setFlags(false);
    DialogWatch dialogs;
    QVERIFY(m_helper->precompile(true));
    QVERIFY(m_helper->isBuilt());
    // After the push, the remote is an exact mirror of the station's copy, including _build.
    QCOMPARE(RsyncDaemon::tree(m_daemon->remote()), RsyncDaemon::tree(local()));
    QVERIFY(RsyncDaemon::tree(m_daemon->remote()).contains("demo/_build/demo.prj"));
    QVERIFY(settle());
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), 1);
    // The push's dialog shows again with each progress step.
    QCOMPARE(dialogs.labels().first(), QStringLiteral("Precompiling..."));
    QCOMPARE(dialogs.labels().count(QStringLiteral("Precompiling...")), 1);
    QVERIFY(dialogs.labels().contains(QStringLiteral("Synchronizing...")));
    // The first dialog shown is the build's own dialog.
    const DialogWatch::Seen build = dialogs.shown.first();
    QVERIFY(build.frameless);
    QCOMPARE(build.modality, Qt::NonModal);
    QVERIFY(!build.cancelButton);

    // This second round checks that only the edited kind reaches the remote.
    const Files before = RsyncDaemon::tree(m_daemon->remote());
    // An empty path stands for the task row: the module is rewritten on disk instead of changing a
    // record.
    if (path.isEmpty()) {
        QVERIFY(RsyncDaemon::write(local(QStringLiteral("demo/t1/main.mod")),
                                   "PROC main()\n    helper;\nENDPROC"));
    } else {
        root()->set(nullptr, QStringLiteral("plova.project.") + path, value);
    }
    // Only the row's kind is marked stale, so only its outputs should be rewritten.
    root()->set(nullptr, QStringLiteral("plova.project.%1.built").arg(kind), false);
    QVERIFY(m_helper->precompile(true));
    QCOMPARE(differences(before, RsyncDaemon::tree(m_daemon->remote())), changed);
    QVERIFY(settle());
    // Each successful push adds exactly one reload, so the count goes from 1 to 2.
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), 2);
    // Every reload sent names the built project file relative to the controller folder.
    for (const rcsim::ReceivedRequest &request : m_sim->requestLog()) {
        if (request.cmd == QLatin1String("project.reload")) {
            QCOMPARE(request.data.value("prj_path").toString(),
                     QStringLiteral("demo/_build/demo.prj"));
        }
    }
    // No progress dialog is left visible after either build.
    QCOMPARE(DialogWatch::visibleDialogs(), 0);
}

// Pushing after a failed writer would have the controller run stale files: nothing is sent
// and no reload asked, and Run stops there.
void TestKNHelperBuild::failedWriterPushesNothing()
{
    QVERIFY(connectAs(Id));
    setFlags(false);
    QVERIFY(m_helper->precompile(true));
    // This snapshot holds the remote state after the one successful push. The failed build must
    // leave it untouched.
    const Files pushed = RsyncDaemon::tree(m_daemon->remote());
    // A folder squatting on the module's name: the write fails whoever runs the test.
    QVERIFY(QFile::remove(local(QStringLiteral("demo/_build/tools.sys"))));
    QVERIFY(QDir().mkpath(local(QStringLiteral("demo/_build/tools.sys/x"))));
    root()->set(nullptr, QStringLiteral("plova.project.tool._list.#1.load.mass"), 0.5);
    root()->set(nullptr, QStringLiteral("plova.project.tool.built"), false);

    fixture::LogCapture log;
    QVERIFY(!m_helper->precompile(true));
    // The failure is reported as a single error whose title names the file that could not be
    // written.
    QCOMPARE(log.titles(QStringLiteral("error")),
             QStringList{QStringLiteral("Cannot write file: ")
                         + local(QStringLiteral("demo/_build/tools.sys"))});
    // The kind stays stale, so a later precompile will try again.
    QVERIFY(!doral::m(QStringLiteral("plova.project.tool.built"))->getBool());
    QCOMPARE(RsyncDaemon::tree(m_daemon->remote()), pushed);
    QVERIFY(settle());
    // The reload count stays at the one request from the first build.
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), 1);
    QVERIFY(m_helper->precompile(false));
}

void TestKNHelperBuild::withoutControllerTheBuildStaysLocal()
{
    // No connectAs here, so there is no controller to push to.
    setFlags(false);
    // Precompile reports false, yet the local build still runs and leaves every kind marked built,
    // with the remote unchanged.
    QVERIFY(!m_helper->precompile(true));
    QVERIFY(m_helper->isBuilt());
    QVERIFY(QFileInfo::exists(local(QStringLiteral("demo/_build/demo.prj"))));
    QCOMPARE(RsyncDaemon::tree(m_daemon->remote()), m_seed);
}

// The build lets the event loop turn, and with it the Run button.
void TestKNHelperBuild::runPressedDuringTheBuildIsRefused()
{
    QVERIFY(connectAs(Id));
    setFlags(false);
    QList<bool> inner;
    // A zero-delay timer fires as soon as the outer build lets the event loop run. It stands for
    // Run pressed mid-build, and the nested call must return false.
    QTimer::singleShot(0, this, [&] { inner.append(m_helper->precompile(true)); });
    DialogWatch dialogs;
    QVERIFY(m_helper->precompile(true));
    QCOMPARE(inner, QList<bool>{false});
    // The refused inner call opens no second build dialog and sends no extra reload.
    QCOMPARE(dialogs.labels().count(QStringLiteral("Precompiling...")), 1);
    QVERIFY(settle());
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), 1);
}

void TestKNHelperBuild::currentToolFallbackIsTheHelpersChange()
{
    // "gone" names no tool in the fixture, so building the tools has to choose a fallback.
    root()->set(nullptr, QStringLiteral("plova.body.tool"), QStringLiteral("gone"));
    QObject *changer = nullptr;
    QObject watching; // ends the connection with the test
    connect(doral::m(QStringLiteral("plova.body.tool")), &doral::ModuleObject::changed,
            &watching, [&changer](const QVariant &, const QVariant &, QObject *sender) {
                changer = sender;
            });
    // buildTools replaces the missing tool with tool0 and reports itself as the sender of the
    // change. It also writes demo/tool.xml.
    QVERIFY(m_helper->buildTools());
    QCOMPARE(doral::m(QStringLiteral("plova.body.tool"))->getString(), QStringLiteral("tool0"));
    QCOMPARE(changer, m_helper.get());
    QVERIFY(QFileInfo::exists(local(QStringLiteral("demo/tool.xml"))));
}

void TestKNHelperBuild::noCurrentProjectBuildsTheScratchProject()
{
    // With no current project, the build goes to the scratch folder LOCALHOST/_temp/_build/ in the
    // workspace.
    root()->set(nullptr, QStringLiteral("plova.project.cur_project"), QString());
    setFlags(false);
    QVERIFY(m_helper->precompile(false));
    const QString scratch = m_daemon->workspace() + QStringLiteral("/LOCALHOST/_temp/_build/");
    QCOMPARE(m_helper->projectBuilder()->buildFolder(), scratch);
    QVERIFY(QFileInfo::exists(scratch + QStringLiteral(".prj")));
    QVERIFY(QFileInfo::exists(scratch + QStringLiteral("predefine.sys")));
}

void TestKNHelperBuild::isBuiltNeedsEveryKind()
{
    // Each flag in turn is cleared alone and then restored, so isBuilt must fail whenever any
    // single kind is stale. QVERIFY2 names the flag that failed.
    setFlags(true);
    QVERIFY(m_helper->isBuilt());
    for (int kind = 0; kind < ProjectBuilder::KindCount; ++kind) {
        const QString flag = QStringLiteral("plova.project.%1.built")
                                 .arg(ProjectBuilder::kindName(ProjectBuilder::Kind(kind)));
        root()->set(nullptr, flag, false);
        QVERIFY2(!m_helper->isBuilt(), qPrintable(flag));
        root()->set(nullptr, flag, true);
    }
    QVERIFY(m_helper->isBuilt());
}

QTEST_MAIN(TestKNHelperBuild)
#include "tst_knhelperbuild.moc"
