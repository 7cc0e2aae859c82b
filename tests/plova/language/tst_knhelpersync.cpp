// The language helper's workspace synchronisation through the station's controller
// connection: rsync against a real rsync service (over a pipe, no port), the controller
// simulator on 127.0.0.1 for the connection and the reload request, the progress dialog and
// the messages.

#include "controllerfixture.h"
#include "dialogwatch.h"
#include "rsyncdaemon.h"

#include "language/knhelper.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/settingmanager.h>

#include <QJsonArray>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

using mestra::SettingManager;

namespace {

// Controller id that connectAs gives the simulator; local() uses it as the folder name of the
// station's copy of that controller's files inside the workspace.
const QString Id = QStringLiteral("RC1");

// Root module object; tests write nodes such as mestra.r.id and plova.project.cur_project through
// it, passing null as the first argument.
doral::ModuleObject *root()
{
    return doral::ModuleManager::rootMobj();
}

// Path inside the station-side folder of controller Id. With the default empty path the result
// ends in a slash, e.g. "<workspace>/RC1/".
QString local(const RsyncDaemon &daemon, const QString &path = QString())
{
    return daemon.workspace() + QLatin1Char('/') + Id + QLatin1Char('/') + path;
}

// Console lines written meanwhile.
class ConsoleCapture
{
public:
    // The list is cleared before the handler goes in, so lines() holds only messages logged since
    // this capture began. The handler is a lambda without captures because qInstallMessageHandler
    // takes a plain function pointer, which is why the lines live in a static list shared by every
    // instance. Messages are kept here and not passed on to the previous handler.
    ConsoleCapture()
    {
        s_lines.clear();
        m_old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; });
    }
    // Puts back whichever handler was active at construction, so captures must end in the reverse
    // order of their start.
    ~ConsoleCapture() { qInstallMessageHandler(m_old); }
    QStringList lines() const { return s_lines; }

private:
    static QStringList s_lines;
    QtMessageHandler m_old;
};

QStringList ConsoleCapture::s_lines;

// Empties the task list node twice (set to null, then cleared) before importing, so no row from an
// earlier call reaches the next reload request.
void setTasks(const QJsonArray &tasks)
{
    root()->set(nullptr, QStringLiteral("plova.project.task._list"), QVariant());
    doral::ModuleObject *list = doral::m(QStringLiteral("plova.project.task._list"));
    list->clear(nullptr);
    list->importFromJson(nullptr, tasks);
}

} // namespace

// Drives KNHelper's pull and push against a fresh RsyncDaemon and a fresh controller simulator in
// each test; the helper and the controller manager live for the whole run.
class TestKNHelperSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutControllerNothingRuns();
    void targetComesFromTheSettingsAndTheControllerId();
    void pushThenPullLeavesTheSameTreeOnBothSides();
    void reloadFollowsOnlyASuccessfulPushWithReload_data();
    void reloadFollowsOnlyASuccessfulPushWithReload();
    void dialogIsFramelessWindowModalWithoutCancel();
    void pullWithoutDialogShowsNone();
    void transferLongerThanFiveSecondsCompletesBehindTheDialog();
    void wrongPasswordFailsAndKeepsThePasswordOutOfTheLogs();
    void missingRsyncFailsWithAMessageAndNoDialogLeft();
    void invalidControllerIdIsRefused();
    void pushBeforeAnyPullLeavesTheControllerAlone();
    void pullThatDeletesLocalWorkSaysWhereItIsKept();

private:
    bool connectAs(const QString &id, bool pull = true);
    // Lets the simulator see what the station sent so far: one more request, awaited.
    bool settle();

    // Recreated in init(), so every test starts with an empty workspace and an empty remote tree.
    std::unique_ptr<RsyncDaemon> m_daemon;
    // Created only once, so anything it remembers about the current connection carries across
    // tests; each test connects again before it syncs.
    std::unique_ptr<KNHelper> m_helper;
    // Owned here and deleted in cleanup().
    rcsim::Simulator *m_sim = nullptr;
    mestra::ControllerManager *m_manager = nullptr;
};

void TestKNHelperSync::initTestCase()
{
    fixture::prepareSettings();
    m_manager = fixture::manager();
    // The manager must have its schema before any connection or request is made.
    QVERIFY(m_manager->hasSchema());
    m_helper.reset(new KNHelper);
}

void TestKNHelperSync::init()
{
    m_daemon.reset(new RsyncDaemon);
    QVERIFY(m_daemon->isValid());
    // Points the workspace setting at the daemon's local folder. The rsync password setting is
    // cleared so that a value set by one test does not reach the next.
    SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    SettingManager::set(QStringLiteral("rsync_password"), QJsonValue());
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
}

void TestKNHelperSync::cleanup()
{
    // Disconnects before the simulator is deleted, then clears the current project that the reload
    // test sets.
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    m_daemon.reset();
    root()->set(nullptr, QStringLiteral("plova.project.cur_project"), QString());
}

// Connects and, as the project module does on every new controller id, pulls: a push is
// refused until the workspace was pulled from that controller.
bool TestKNHelperSync::connectAs(const QString &id, bool pull)
{
    // Waits until the id reaches the mestra.r.id node. With pull false the connection is left
    // without a pull, which the push-before-pull test relies on.
    m_sim->setId(id);
    return fixture::connectTo(m_sim)
           && QTest::qWaitFor([&] { return doral::m("mestra.r.id")->getString() == id; })
           && (!pull || m_helper->pullWorkspace(true, false));
}

bool TestKNHelperSync::settle()
{
    // Relies on requests arriving in the order they were sent: once the marker's count rises by
    // exactly one, any reload the helper sent before it has arrived as well.
    const QString marker = QStringLiteral("project.get_cur_prj");
    const int before = m_sim->requestCount(marker);
    m_manager->request(QStringLiteral("project"), QStringLiteral("get_cur_prj"), QJsonObject());
    return QTest::qWaitFor([&] { return m_sim->requestCount(marker) == before + 1; });
}

void TestKNHelperSync::withoutControllerNothingRuns()
{
    // With no controller connected, every call returns false before doing any work: no log record,
    // no dialog, and the workspace stays empty even though the remote holds a file a pull could
    // fetch.
    fixture::LogCapture log;
    DialogWatch dialogs;
    RsyncDaemon::write(m_daemon->remote() + QLatin1String("/demo/main.mod"), "x");
    QVERIFY(!m_helper->pullWorkspace(true, true));
    QVERIFY(!m_helper->pullWorkspace(false, true));
    QVERIFY(!m_helper->pushWorkspace(true));
    QVERIFY(log.records().isEmpty());
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(QDir(m_daemon->workspace()).isEmpty());
}

void TestKNHelperSync::targetComesFromTheSettingsAndTheControllerId()
{
    QVERIFY(connectAs(Id));
    // The target is taken from the workspace setting, the connected controller's id and the
    // simulator's address. With the rsync_password setting cleared by init(), the password does
    // not come from that setting.
    WorkspaceSync::Target target = KNHelper::syncTarget();
    QCOMPARE(target.workspace, m_daemon->workspace());
    QCOMPARE(target.controllerId, Id);
    QCOMPARE(target.address, QStringLiteral("127.0.0.1"));
    QCOMPARE(target.password, QStringLiteral("708294"));

    // Once the setting holds a value it takes precedence, and syncTarget() reads it again on every
    // call.
    SettingManager::set(QStringLiteral("rsync_password"), QStringLiteral("135790"));
    QCOMPARE(KNHelper::syncTarget().password, QStringLiteral("135790"));
}

void TestKNHelperSync::pushThenPullLeavesTheSameTreeOnBothSides()
{
    QVERIFY(connectAs(Id));
    // The _build file is included so the comparison shows that build output travels both ways like
    // any other file.
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("demo/task0/main.mod")), "MODULE m\n");
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("demo/_build/demo.prj")), "{}");
    const QMap<QString, QByteArray> mine = RsyncDaemon::tree(local(*m_daemon));
    QVERIFY(m_helper->pushWorkspace(false));
    // The whole remote tree must equal the local one: files under <workspace>/RC1 land at the same
    // relative paths under the remote root.
    QCOMPARE(RsyncDaemon::tree(m_daemon->remote()), mine);

    // Removing the local folder makes the pull recreate it from nothing.
    QVERIFY(QDir(local(*m_daemon)).removeRecursively());
    QVERIFY(m_helper->pullWorkspace(false, true));
    QCOMPARE(RsyncDaemon::tree(local(*m_daemon)), mine);
}

// Only the first row reloads. The second asks for no reload; in the third, rsync refuses the login
// because the password differs, so the push fails and the reload is skipped.
void TestKNHelperSync::reloadFollowsOnlyASuccessfulPushWithReload_data()
{
    QTest::addColumn<bool>("reload");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<int>("reloads");
    QTest::newRow("reload after success") << true << "708294" << true << 1;
    QTest::newRow("no reload asked") << false << "708294" << true << 0;
    QTest::newRow("reload asked, push failed") << true << "000000" << false << 0;
}

void TestKNHelperSync::reloadFollowsOnlyASuccessfulPushWithReload()
{
    QFETCH(bool, reload);
    QFETCH(QString, password);
    QFETCH(bool, pushed);
    QFETCH(int, reloads);
    // Connects and pulls before the row's password is set, so even the failing row has the pull
    // that a push requires.
    QVERIFY(connectAs(Id));
    SettingManager::set(QStringLiteral("rsync_password"), password);
    // Worked example: the current project is "RC1/demo" and the project file is
    // demo/_build/demo.prj under the controller folder. The reload must name
    // "demo/_build/demo.prj", the path without the controller id.
    root()->set(nullptr, QStringLiteral("plova.project.cur_project"), QStringLiteral("RC1/demo"));
    // Only "aux", whose check is false, is left out of the reload's task list; "t3", which has no
    // check field, is sent just like "main".
    setTasks(QJsonArray{QJsonObject{{"name", "main"}, {"check", true}},
                        QJsonObject{{"name", "aux"}, {"check", false}},
                        QJsonObject{{"name", "t3"}}});
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("demo/_build/demo.prj")), "{}");
    // Forgets the requests made while connecting, so only the requests caused by the push are
    // counted.
    m_sim->clearRequestLog();

    QCOMPARE(m_helper->pushWorkspace(reload), pushed);
    // Without this, the count could be read before a reload sent by the push has reached the
    // simulator.
    QVERIFY(settle());
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), reloads);
    if (reloads == 0)
        return;
    for (const rcsim::ReceivedRequest &request : m_sim->requestLog()) {
        if (request.cmd != QLatin1String("project.reload"))
            continue;
        QCOMPARE(request.data.value("prj_path").toString(), QStringLiteral("demo/_build/demo.prj"));
        QCOMPARE(request.data.value("tasks").toArray(), (QJsonArray{"main", "t3"}));
    }
}

void TestKNHelperSync::dialogIsFramelessWindowModalWithoutCancel()
{
    QVERIFY(connectAs(Id));
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("demo/main.mod")), "x");
    // Watching starts after connectAs, whose pull ran without a dialog, so the first dialog seen
    // belongs to the push.
    DialogWatch dialogs;
    QVERIFY(m_helper->pushWorkspace(false));
    QVERIFY(!dialogs.shown.isEmpty());
    const DialogWatch::Seen first = dialogs.shown.first();
    QCOMPARE(first.label, QStringLiteral("Synchronizing..."));
    QVERIFY(first.frameless);
    QCOMPARE(first.modality, Qt::WindowModal);
    QVERIFY(!first.cancelButton);
    // By the time pushWorkspace returns, no dialog is visible.
    QCOMPARE(DialogWatch::visibleDialogs(), 0);
}

void TestKNHelperSync::pullWithoutDialogShowsNone()
{
    QVERIFY(connectAs(Id));
    RsyncDaemon::write(m_daemon->remote() + QLatin1String("/demo/main.mod"), "x");
    DialogWatch dialogs;
    QVERIFY(m_helper->pullWorkspace(true, false));
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(RsyncDaemon::read(local(*m_daemon, QStringLiteral("demo/main.mod"))),
             QByteArray("x"));
}

void TestKNHelperSync::transferLongerThanFiveSecondsCompletesBehindTheDialog()
{
    QVERIFY(connectAs(Id));
    // 640 KiB that do not compress, at 100 KiB/s: more than six seconds.
    QByteArray noise(640 * 1024, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char(QRandomGenerator::global()->generate());
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("demo/big.bin")), noise);
    // The limit is set on the daemon; at 100 KiB/s the 640 KiB file needs about 6.4 s to arrive.
    m_daemon->setBandwidthLimit(100);
    // pushWorkspace must block until rsync ends, well past five seconds. The file must then arrive
    // whole, and the dialog must be gone.
    QVERIFY(m_helper->pushWorkspace(false));
    QCOMPARE(RsyncDaemon::read(m_daemon->remote() + QLatin1String("/demo/big.bin")), noise);
    QCOMPARE(DialogWatch::visibleDialogs(), 0);
}

void TestKNHelperSync::wrongPasswordFailsAndKeepsThePasswordOutOfTheLogs()
{
    QVERIFY(connectAs(Id));
    // The secret is set after connectAs, so the connection's pull used the earlier password and
    // succeeded; only the push meets the wrong one.
    const QString secret = QStringLiteral("246813");
    SettingManager::set(QStringLiteral("rsync_password"), secret);
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("demo/main.mod")), "x");
    fixture::LogCapture log;
    ConsoleCapture console;
    QVERIFY(!m_helper->pushWorkspace(true));
    // The failure produces exactly one error record, titled "Synchronization failed".
    QCOMPARE(log.titles(QStringLiteral("error")), QStringList{"Synchronization failed"});

    const QStringList lines = console.lines();
    // The console must show the command line with its "push:" prefix and rsync options, and
    // rsync's "auth failed" reply, but never the secret.
    QVERIFY(!lines.filter(QStringLiteral("push: rsync -rtvz --timeout=10")).isEmpty());
    QVERIFY(!lines.filter(QStringLiteral("auth failed")).isEmpty());
    QVERIFY(lines.filter(secret).isEmpty());
    // The log file is opened by a relative path, so it is looked up in the process's current
    // directory.
    QFile file(QStringLiteral("log/plova.log"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.contains("auth failed"));
    QVERIFY(!written.contains(secret.toUtf8()));
    // Record titles are checked as well, since they are shown to the user.
    for (const QJsonObject &record : log.records())
        QVERIFY(!record.value("title").toString().contains(secret));
}

void TestKNHelperSync::missingRsyncFailsWithAMessageAndNoDialogLeft()
{
    QVERIFY(connectAs(Id));
    // An existing but empty folder becomes the whole PATH, so rsync cannot be found.
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    fixture::LogCapture log;
    DialogWatch dialogs;
    // Both results are stored and PATH is restored before any check, because a failing QVERIFY
    // returns at once and would leave PATH empty for the tests that follow.
    const bool pulled = m_helper->pullWorkspace(true, true);
    const bool pushed = m_helper->pushWorkspace(true);
    qputenv("PATH", oldPath);

    QVERIFY(!pulled);
    QVERIFY(!pushed);
    const QStringList errors = log.titles(QStringLiteral("error"));
    // One error per call, each saying rsync could not be started; the push asked for a reload, but
    // none may be sent.
    QCOMPARE(errors.size(), 2);
    for (const QString &error : errors)
        QVERIFY2(error.contains(QLatin1String("could not be started")), qPrintable(error));
    QCOMPARE(DialogWatch::visibleDialogs(), 0);
    QVERIFY(settle());
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), 0);
}

void TestKNHelperSync::invalidControllerIdIsRefused()
{
    RsyncDaemon::write(m_daemon->workspace() + QLatin1String("/RC1/demo/main.mod"), "mine");
    RsyncDaemon::write(m_daemon->workspace() + QLatin1String("/other.txt"), "mine too");
    // The snapshot covers the whole workspace, including a file outside the RC1 folder, so a write
    // anywhere under it would show.
    const QMap<QString, QByteArray> before = RsyncDaemon::tree(m_daemon->workspace());
    // The controller connection already makes a received id fit for a folder; the check
    // here holds for an id that reaches the node any other way.
    QVERIFY(connectAs(Id, false));
    // The node is overwritten only after connecting, so the pull call meets the bad id while the
    // connection is live.
    root()->set(nullptr, QStringLiteral("mestra.r.id"), QStringLiteral(".."));
    fixture::LogCapture log;
    DialogWatch dialogs;
    QVERIFY(!m_helper->pullWorkspace(false, true));
    QVERIFY(!m_helper->pushWorkspace(true));
    const QStringList errors = log.titles(QStringLiteral("error"));
    QCOMPARE(errors.size(), 2);
    // Only the first error, the pull's, is checked for its wording. Both calls must fail without a
    // dialog and without touching the workspace.
    QVERIFY(errors.first().contains(QLatin1String("controller id")));
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(RsyncDaemon::tree(m_daemon->workspace()), before);
    QVERIFY(settle());
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), 0);
}

void TestKNHelperSync::pushBeforeAnyPullLeavesTheControllerAlone()
{
    // The controller holds projects this station never pulled (a failed pull, a new
    // machine): a mirroring push would delete them.
    RsyncDaemon::write(m_daemon->remote() + QLatin1String("/other/main.mod"), "theirs");
    // Snapshot of the controller's side, taken before the station connects.
    const QMap<QString, QByteArray> theirs = RsyncDaemon::tree(m_daemon->remote());
    QVERIFY(connectAs(Id, false));
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("demo/main.mod")), "mine");
    fixture::LogCapture log;
    // Refused with exactly one error, and the remote keeps the file this station never had.
    QVERIFY(!m_helper->pushWorkspace(true));
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    QCOMPARE(RsyncDaemon::tree(m_daemon->remote()), theirs);

    // A pull on this connection makes the push possible; a new connection needs a new pull.
    QVERIFY(m_helper->pullWorkspace(true, false));
    // The pulled file is edited locally so that the push has a change to carry over.
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("other/main.mod")), "edited");
    QVERIFY(m_helper->pushWorkspace(false));
    QCOMPARE(RsyncDaemon::read(m_daemon->remote() + QLatin1String("/other/main.mod")),
             QByteArray("edited"));
    // Reconnecting to the same controller id still resets the pull requirement.
    fixture::disconnect();
    QVERIFY(connectAs(Id, false));
    QVERIFY(!m_helper->pushWorkspace(false));
    // The reload count also covers the refused push at the start, which asked for a reload.
    QVERIFY(settle());
    QCOMPARE(m_sim->requestCount(QStringLiteral("project.reload")), 0);
}

void TestKNHelperSync::pullThatDeletesLocalWorkSaysWhereItIsKept()
{
    // connectAs pulls first, so the station's copy matches the remote before the unpushed file
    // appears.
    QVERIFY(connectAs(Id));
    RsyncDaemon::write(local(*m_daemon, QStringLiteral("demo/unpushed.mod")), "my work");
    fixture::LogCapture log;
    // The pull still succeeds, and it removes the file that exists only on the station.
    QVERIFY(m_helper->pullWorkspace(true, true));
    QVERIFY(!QFileInfo::exists(local(*m_daemon, QStringLiteral("demo/unpushed.mod"))));
    const QStringList warnings = log.titles(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    // Everything after " kept in " in the single warning title is the folder holding the removed
    // work. Inside it the work keeps its path relative to the controller folder, here
    // demo/unpushed.mod.
    const QString folder = warnings.first().section(QLatin1String(" kept in "), 1);
    QCOMPARE(RsyncDaemon::read(folder + QLatin1String("/demo/unpushed.mod")),
             QByteArray("my work"));
}

QTEST_MAIN(TestKNHelperSync)
#include "tst_knhelpersync.moc"
