/*
 * Tests WorkspaceSync, which runs rsync as a child process to push a controller's folder of the
 * station workspace to an rsync daemon module, or to pull it back. The static helpers that build
 * arguments, check controller ids, form local and remote paths, read progress, choose the program
 * and prune backups are checked alone. Whole runs through start and waitForFinished are checked
 * against small shell scripts set with setProgram, and against a local RsyncDaemon whose workspace
 * and remote folders are compared as file trees. start checks the controller id, the password and
 * the local folder before any process begins, and a second run while one is under way is refused,
 * even from another instance. Pulls move local files they would delete or replace into a backup
 * folder under .sync-backup/<id>, which is pruned to the newest ten.
 */
#include "../../cutwrite.h"
#include "language/workspacesync.h"
#include "rsyncdaemon.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Files = QMap<QString, QByteArray>;

class WorkspaceSyncTest : public QObject
{
    Q_OBJECT

private:
    // The fields go in the order workspace, controller id, address, password. The password
    // defaults to the one the daemon was started with, so runs authenticate unless a test passes
    // another.
    static WorkspaceSync::Target target(const RsyncDaemon &daemon,
                                        const QString &password = QLatin1String(
                                            RsyncDaemon::Password))
    {
        return {daemon.workspace(), QStringLiteral("RC1"), QStringLiteral("127.0.0.1"),
                password};
    }

    // The path is the station's RC1 folder inside the daemon's workspace. With no path it is the
    // folder itself, with a trailing slash.
    static QString local(const RsyncDaemon &daemon, const QString &path = QString())
    {
        return daemon.workspace() + QLatin1String("/RC1/") + path;
    }

    // A stand-in for rsync: a shell script with the given body.
    static QString script(const QTemporaryDir &dir, const QByteArray &body)
    {
        // The script is written inside the temporary folder and goes away with it.
        const QString path = dir.filePath(QStringLiteral("fake-rsync"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + body + '\n');
        file.close();
        // The owner must be able to execute the script, or the process cannot start it.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    static bool run(WorkspaceSync &sync, WorkspaceSync::Mode mode,
                    const WorkspaceSync::Target &to)
    {
        // True only if the run starts and then finishes successfully. When start fails, the &&
        // skips waitForFinished.
        return sync.start(mode, to) && sync.waitForFinished();
    }

private slots:
    void argumentLists_data();
    void argumentLists();
    void controllerIds_data();
    void controllerIds();
    void localFolders_data();
    void localFolders();
    void remoteLocations_data();
    void remoteLocations();
    void progressValues_data();
    void progressValues();
    void shippedProgramIsPreferred();

    void invalidControllerIdIsRefusedBeforeAnythingRuns_data();
    void invalidControllerIdIsRefusedBeforeAnythingRuns();
    void emptyPasswordIsRefused();
    void uncreatableLocalFolderIsRefused();
    void passwordTravelsInTheEnvironmentOnly();
    void exitCodeDecides_data();
    void exitCodeDecides();
    void missingProgramFailsAtOnce();
    void secondRunWhileOneRunsIsRefused();

    void pushThenPullLeavesTheSameTreeOnBothSides();
    void newerLocalFile_data();
    void newerLocalFile();
    void pullRemovesFilesDeletedOnControllerAndKeepsThem();
    void pullWithoutLocalLossKeepsNoBackup();
    void temporariesOfWritesStayOnTheirSide_data();
    void temporariesOfWritesStayOnTheirSide();
    void backupsKeepTheNewestTen();
    void pruningNeverFollowsALink();
    void transferLongerThanFiveSecondsCompletes();
    void wrongPasswordFails();
};

void WorkspaceSyncTest::argumentLists_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    const QString backup = QStringLiteral("--backup-dir=/ws/.sync-backup/RC1/now");
    // An update-only pull adds u to the flags, so files newer on the station are skipped. Both
    // pulls use --delete together with --backup and --backup-dir, so local files that are removed
    // or replaced go to the backup folder. The exclude keeps write temporaries out in both
    // directions.
    QTest::newRow("pull, update only")
        << int(WorkspaceSync::PullUpdate)
        << QStringList{"-rtvzu", "--timeout=10", "--contimeout=10", "--delete",
                       "--exclude=.doral-part-*", "--backup", backup, "mestra@10.0.0.9::hmi/",
                       "/ws/RC1/"};
    QTest::newRow("pull, full")
        << int(WorkspaceSync::PullFull)
        << QStringList{"-rtvz", "--timeout=10", "--contimeout=10", "--delete",
                       "--exclude=.doral-part-*", "--backup", backup, "mestra@10.0.0.9::hmi/",
                       "/ws/RC1/"};
    // A push swaps source and destination, compares by checksum rather than time, and asks for
    // progress output. It takes no backup options.
    QTest::newRow("push")
        << int(WorkspaceSync::Push)
        << QStringList{"-rtvz", "--timeout=10", "--contimeout=10", "--delete",
                       "--exclude=.doral-part-*", "--checksum", "--progress", "/ws/RC1/",
                       "mestra@10.0.0.9::hmi/"};
}

void WorkspaceSyncTest::argumentLists()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    QCOMPARE(WorkspaceSync::arguments(WorkspaceSync::Mode(mode), QStringLiteral("/ws/RC1/"),
                                      QStringLiteral("mestra@10.0.0.9::hmi/"),
                                      QStringLiteral("/ws/.sync-backup/RC1/now")),
             expected);
}

void WorkspaceSyncTest::controllerIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    // Letters, digits, dash, underscore, blank and an inner dot are accepted. Every refused row is
    // empty, starts with a dot, holds a slash or backslash, or holds a control or separator
    // character. The ".sync-backup" row shows that the backup area cannot be named as a
    // controller.
    QTest::newRow("plain") << "RC1" << true;
    QTest::newRow("dash, underscore, blank") << "rc-01_A 7" << true;
    QTest::newRow("inner dot") << "rc.1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("hidden, the backup area") << ".sync-backup" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("climbing out") << "../outside" << false;
    QTest::newRow("absolute") << "/etc" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("line separator") << QString(QChar(0x2028)) << false;
}

void WorkspaceSyncTest::controllerIds()
{
    QFETCH(QString, id);
    QFETCH(bool, valid);
    QCOMPARE(WorkspaceSync::isValidControllerId(id), valid);
}

void WorkspaceSyncTest::localFolders_data()
{
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("folder");
    // The result always ends in the id and a slash. A relative workspace, or an empty one, gets
    // "./" in front, so "-ws" cannot be read as an option and "host:ws" cannot be read as a remote
    // place.
    QTest::newRow("default") << "./workspace" << "./workspace/RC1/";
    QTest::newRow("absolute") << "/data/ws" << "/data/ws/RC1/";
    QTest::newRow("empty is the working folder") << "" << "./RC1/";
    QTest::newRow("would read as an option") << "-ws" << "./-ws/RC1/";
    QTest::newRow("would read as a remote place") << "host:ws" << "./host:ws/RC1/";
}

void WorkspaceSyncTest::localFolders()
{
    QFETCH(QString, workspace);
    QFETCH(QString, folder);
    QCOMPARE(WorkspaceSync::localFolder(workspace, QStringLiteral("RC1")), folder);
}

void WorkspaceSyncTest::remoteLocations_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("remote");
    // The user and module are fixed, and an IPv6 address is wrapped in brackets. An empty address,
    // or one that starts with a dash, holds a blank, carries its own module or carries its own
    // user, gives an empty string.
    QTest::newRow("IPv4") << "127.0.0.1" << "mestra@127.0.0.1::hmi/";
    QTest::newRow("IPv6 in brackets") << "::1" << "mestra@[::1]::hmi/";
    QTest::newRow("host name") << "robot-7.local" << "mestra@robot-7.local::hmi/";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("option") << "-e" << "";
    QTest::newRow("blank inside") << "a b" << "";
    QTest::newRow("other module") << "host::x" << "";
    QTest::newRow("other user") << "root@host" << "";
}

void WorkspaceSyncTest::remoteLocations()
{
    QFETCH(QString, address);
    QFETCH(QString, remote);
    QCOMPARE(WorkspaceSync::remoteLocation(address), remote);
}

void WorkspaceSyncTest::progressValues_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("value");
    // The value is the number before the first percent sign. In the carriage-return row only 7
    // counts. Text with no percent sign gives 100, and a percent sign without digits before it
    // gives 0.
    QTest::newRow("progress line") << "      32,768  45%  1.23MB/s    0:00:01" << 45;
    QTest::newRow("first percent counts") << "  1  7%  x\r  2  9%  y" << 7;
    QTest::newRow("file list line") << "sending incremental file list\n" << 100;
    QTest::newRow("whole text before percent") << "100%" << 100;
    QTest::newRow("no number") << "done abc% x" << 0;
}

void WorkspaceSyncTest::progressValues()
{
    QFETCH(QString, output);
    QFETCH(int, value);
    QCOMPARE(WorkspaceSync::progressValue(output), value);
}

void WorkspaceSyncTest::shippedProgramIsPreferred()
{
    QTemporaryDir station;
    // Without a shipped program the bare name "rsync" is returned, for the process to find on the
    // search path.
    QCOMPARE(WorkspaceSync::defaultProgram(station.path()), QStringLiteral("rsync"));

    const QString shipped = station.filePath(QStringLiteral("tools/rsync"));
    QVERIFY(RsyncDaemon::write(shipped, "#!/bin/sh\n"));
    // The shipped file exists but is not executable, so it is still passed over.
    QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(WorkspaceSync::defaultProgram(station.path()), QStringLiteral("rsync"));

    QFile::setPermissions(shipped, QFile::permissions(shipped) | QFileDevice::ExeOwner);
    // Once it is executable, its absolute path is returned.
    QCOMPARE(WorkspaceSync::defaultProgram(station.path()), QFileInfo(shipped).absoluteFilePath());
}

void WorkspaceSyncTest::invalidControllerIdIsRefusedBeforeAnythingRuns_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("separator") << "../RC1";
    QTest::newRow("control character") << "RC\x01";
}

void WorkspaceSyncTest::invalidControllerIdIsRefusedBeforeAnythingRuns()
{
    QFETCH(QString, id);
    RsyncDaemon daemon;
    QVERIFY(RsyncDaemon::write(daemon.workspace() + QLatin1String("/RC1/demo/main.mod"), "x"));
    RsyncDaemon::write(daemon.remote() + QLatin1String("/other.mod"), "y");
    // The whole daemon folder is recorded, to show afterwards that the refused start changed
    // nothing on either side.
    const Files before = RsyncDaemon::tree(daemon.folder());

    WorkspaceSync sync;
    QSignalSpy lines(&sync, &WorkspaceSync::commandLine);
    QSignalSpy finished(&sync, &WorkspaceSync::finished);
    WorkspaceSync::Target to = target(daemon);
    to.controllerId = id;
    // The refusal comes from start itself: no process runs, no commandLine or finished signal is
    // sent, and waitForFinished reports failure because nothing ran.
    QVERIFY(!sync.start(WorkspaceSync::PullFull, to));
    QVERIFY(sync.errorString().contains(QLatin1String("controller id")));
    QVERIFY(!sync.isRunning());
    QVERIFY(!sync.waitForFinished());
    QCOMPARE(lines.count(), 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(RsyncDaemon::tree(daemon.folder()), before);
}

void WorkspaceSyncTest::emptyPasswordIsRefused()
{
    RsyncDaemon daemon;
    WorkspaceSync sync;
    QSignalSpy lines(&sync, &WorkspaceSync::commandLine);
    // An empty password is refused before anything runs, and no command line is announced.
    QVERIFY(!sync.start(WorkspaceSync::Push, target(daemon, QString())));
    QVERIFY(sync.errorString().contains(QLatin1String("password")));
    QCOMPARE(lines.count(), 0);
}

void WorkspaceSyncTest::uncreatableLocalFolderIsRefused()
{
    RsyncDaemon daemon;
    const QString blocker = daemon.folder() + QLatin1String("/plain-file");
    // A plain file where the workspace should be makes the local folder impossible to create.
    QVERIFY(RsyncDaemon::write(blocker, "not a folder"));
    WorkspaceSync::Target to = target(daemon);
    to.workspace = blocker;
    WorkspaceSync sync;
    QSignalSpy lines(&sync, &WorkspaceSync::commandLine);
    QVERIFY(!sync.start(WorkspaceSync::PullUpdate, to));
    // The error names the folder with its trailing slash.
    QCOMPARE(sync.errorString(), QStringLiteral("Cannot create path: %1/RC1/").arg(blocker));
    QCOMPARE(lines.count(), 0);
}

void WorkspaceSyncTest::passwordTravelsInTheEnvironmentOnly()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("record"));
    WorkspaceSync sync;
    // The script writes the password variable, an inherited test variable and then every argument,
    // one per line, to the record file.
    sync.setProgram(script(dir, "printf '%s\\n' \"$RSYNC_PASSWORD\" \"$SYNC_TEST_MARK\" \"$@\" > '"
                                    + QFile::encodeName(record) + "'"));
    QSignalSpy lines(&sync, &WorkspaceSync::commandLine);
    // Set before start, so the child can only see it if its environment is built from the
    // inherited one plus the password.
    qputenv("SYNC_TEST_MARK", "inherited");
    const WorkspaceSync::Target to{dir.path(), QStringLiteral("RC1"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("314159")};
    QVERIFY(run(sync, WorkspaceSync::Push, to));
    qunsetenv("SYNC_TEST_MARK");

    const QStringList seen = QString::fromUtf8(RsyncDaemon::read(record)).split(
        QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines show the password arrived through the environment and the inherited
    // variable was kept.
    QCOMPARE(seen.mid(0, 2), (QStringList{"314159", "inherited"}));
    // Every line after those is an argument, and together they equal startedArguments.
    QCOMPARE(seen.mid(2), sync.startedArguments());
    // The password appears nowhere in the arguments.
    QVERIFY(!sync.startedArguments().join(QLatin1Char(' ')).contains(QLatin1String("314159")));
    QCOMPARE(lines.count(), 1);
    // Exactly one command line is announced, with the mode name and "rsync" in front, even though
    // a script path was run.
    QCOMPARE(lines.at(0).at(0).toString(),
             QLatin1String("push: rsync ") + sync.startedArguments().join(QLatin1Char(' ')));
}

void WorkspaceSyncTest::exitCodeDecides_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    // Only the exit status decides. Text on standard error with status 0 still succeeds, while
    // status 23 or a kill fails.
    QTest::newRow("exit 0 with errors written") << QByteArray("echo warn >&2; exit 0") << true;
    QTest::newRow("exit 23") << QByteArray("exit 23") << false;
    QTest::newRow("killed") << QByteArray("kill -9 $$") << false;
}

void WorkspaceSyncTest::exitCodeDecides()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    WorkspaceSync sync;
    sync.setProgram(script(dir, body));
    QSignalSpy finished(&sync, &WorkspaceSync::finished);
    const WorkspaceSync::Target to{dir.path(), QStringLiteral("RC1"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("1")};
    QVERIFY(sync.start(WorkspaceSync::PullUpdate, to));
    // The finished signal is sent once, carrying the same result that waitForFinished returns. The
    // error text is empty on success.
    QCOMPARE(sync.waitForFinished(), ok);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), ok);
    QCOMPARE(sync.errorString(), ok ? QString() : QStringLiteral("Synchronization failed"));
}

void WorkspaceSyncTest::missingProgramFailsAtOnce()
{
    RsyncDaemon daemon;
    WorkspaceSync sync;
    sync.setProgram(daemon.folder() + QLatin1String("/no/rsync"));
    QSignalSpy finished(&sync, &WorkspaceSync::finished);
    // start succeeds because the missing program only shows once the process fails to start, and
    // that failure ends the run.
    QVERIFY(sync.start(WorkspaceSync::Push, target(daemon)));
    QVERIFY(!sync.waitForFinished());
    QCOMPARE(finished.count(), 1);
    QVERIFY(!sync.isRunning());
    // After the failure no run counts as active, so a later start is not refused.
    QVERIFY(!WorkspaceSync::isAnyRunning());
    QVERIFY(sync.errorString().startsWith(QLatin1String("Synchronization failed")));
    // The error begins with the general failure text and names the program path.
    QVERIFY(sync.errorString().contains(QLatin1String("/no/rsync")));
}

void WorkspaceSyncTest::secondRunWhileOneRunsIsRefused()
{
    QTemporaryDir dir;
    const QString gate = dir.filePath(QStringLiteral("gate"));
    WorkspaceSync first;
    // The script loops until the gate file exists, which holds the first run open while the second
    // start is tried.
    first.setProgram(script(dir, "while [ ! -e '" + QFile::encodeName(gate)
                                     + "' ]; do sleep 0.05; done"));
    const WorkspaceSync::Target to{dir.path(), QStringLiteral("RC1"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("1")};
    QVERIFY(first.start(WorkspaceSync::Push, to));

    WorkspaceSync second;
    second.setProgram(first.program());
    // The second instance is refused because the first is still running, even though they are
    // separate objects.
    QVERIFY(!second.start(WorkspaceSync::PullUpdate, to));
    QCOMPARE(second.errorString(), QStringLiteral("A synchronization is already running."));

    QVERIFY(RsyncDaemon::write(gate, ""));
    QVERIFY(first.waitForFinished());
    // After the first run has finished, the same second instance can start.
    QVERIFY(second.start(WorkspaceSync::PullUpdate, to));
    QVERIFY(second.waitForFinished());
}

void WorkspaceSyncTest::pushThenPullLeavesTheSameTreeOnBothSides()
{
    RsyncDaemon daemon;
    QVERIFY(daemon.isValid());
    RsyncDaemon::write(local(daemon, QStringLiteral("demo/task0/main.mod")), "MODULE main\n");
    RsyncDaemon::write(local(daemon, QStringLiteral("demo/_build/demo.prj")), "{}");
    RsyncDaemon::write(local(daemon, QStringLiteral("other/io_signal.xml")), "<x/>");
    // The stale file exists only on the daemon side, so the push's --delete must remove it for the
    // trees to match.
    RsyncDaemon::write(daemon.remote() + QLatin1String("/stale/old.mod"), "gone");
    const Files mine = RsyncDaemon::tree(local(daemon));

    WorkspaceSync sync;
    QSignalSpy progress(&sync, &WorkspaceSync::progressChanged);
    QVERIFY(run(sync, WorkspaceSync::Push, target(daemon)));
    QVERIFY(progress.count() > 0);
    QCOMPARE(RsyncDaemon::tree(daemon.remote()), mine);

    // The station folder is deleted, so the full pull must rebuild it entirely from the
    // controller.
    QVERIFY(QDir(local(daemon)).removeRecursively());
    QVERIFY(run(sync, WorkspaceSync::PullFull, target(daemon)));
    QCOMPARE(RsyncDaemon::tree(local(daemon)), mine);
    // Nothing local was replaced or deleted, so no backup folder is reported.
    QVERIFY(sync.backupFolder().isEmpty());
}

void WorkspaceSyncTest::newerLocalFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("kept");
    QTest::newRow("update only keeps it") << int(WorkspaceSync::PullUpdate) << true;
    QTest::newRow("full pull replaces it, backup keeps it") << int(WorkspaceSync::PullFull)
                                                            << false;
}

void WorkspaceSyncTest::newerLocalFile()
{
    QFETCH(int, mode);
    QFETCH(bool, kept);
    RsyncDaemon daemon;
    RsyncDaemon::write(daemon.remote() + QLatin1String("/demo/main.mod"), "controller", 600);
    // The station's copy is the one the test treats as newer, and it differs in content from the
    // controller's copy.
    RsyncDaemon::write(local(daemon, QStringLiteral("demo/main.mod")), "station, newer");

    WorkspaceSync sync;
    QVERIFY(run(sync, WorkspaceSync::Mode(mode), target(daemon)));
    const QByteArray now = RsyncDaemon::read(local(daemon, QStringLiteral("demo/main.mod")));
    QCOMPARE(now, kept ? QByteArray("station, newer") : QByteArray("controller"));
    if (kept) {
        QVERIFY(sync.backupFolder().isEmpty());
    } else {
        // The full pull replaced the station's copy, and the backup folder holds that copy under
        // the same relative path.
        QCOMPARE(RsyncDaemon::read(sync.backupFolder() + QLatin1String("/demo/main.mod")),
                 QByteArray("station, newer"));
    }
}

void WorkspaceSyncTest::pullRemovesFilesDeletedOnControllerAndKeepsThem()
{
    RsyncDaemon daemon;
    RsyncDaemon::write(daemon.remote() + QLatin1String("/demo/keep.mod"), "keep", 600);
    RsyncDaemon::write(local(daemon, QStringLiteral("demo/keep.mod")), "keep", 600);
    RsyncDaemon::write(local(daemon, QStringLiteral("demo/unpushed.mod")), "my work");

    WorkspaceSync sync;
    QVERIFY(run(sync, WorkspaceSync::PullUpdate, target(daemon)));
    // The unpushed file is gone from the station because the controller never had it.
    QCOMPARE(RsyncDaemon::tree(local(daemon)), (Files{{"demo/keep.mod", "keep"}}));

    const QString backup = sync.backupFolder();
    QVERIFY(!backup.isEmpty());
    // The backup folder sits directly under .sync-backup/RC1 in the workspace, beside the RC1
    // folder rather than inside it.
    QCOMPARE(QFileInfo(backup).dir().absolutePath(),
             QDir(daemon.workspace()).absoluteFilePath(QStringLiteral(".sync-backup/RC1")));
    QCOMPARE(RsyncDaemon::tree(backup), (Files{{"demo/unpushed.mod", "my work"}}));

    // The backup stays out of what a push sends.
    QVERIFY(run(sync, WorkspaceSync::Push, target(daemon)));
    QCOMPARE(RsyncDaemon::tree(daemon.remote()), (Files{{"demo/keep.mod", "keep"}}));
}

void WorkspaceSyncTest::pullWithoutLocalLossKeepsNoBackup()
{
    RsyncDaemon daemon;
    RsyncDaemon::write(daemon.remote() + QLatin1String("/demo/new.mod"), "new");
    WorkspaceSync sync;
    QVERIFY(run(sync, WorkspaceSync::PullUpdate, target(daemon)));
    QCOMPARE(RsyncDaemon::tree(local(daemon)), (Files{{"demo/new.mod", "new"}}));
    QVERIFY(sync.backupFolder().isEmpty());
    // A pull that loses nothing leaves the backup area absent or empty.
    QVERIFY(!QFileInfo::exists(daemon.workspace() + QLatin1String("/.sync-backup/RC1"))
            || QDir(daemon.workspace() + QLatin1String("/.sync-backup/RC1")).isEmpty());
}

void WorkspaceSyncTest::temporariesOfWritesStayOnTheirSide_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("push") << int(WorkspaceSync::Push);
    QTest::newRow("pull, update only") << int(WorkspaceSync::PullUpdate);
    QTest::newRow("pull, full") << int(WorkspaceSync::PullFull);
}

// The temporary a save cut short left on the station is sent to the controller by no push,
// and no pull deletes it; the controller's own (a write under way there) is neither pulled
// nor deleted by a push.
void WorkspaceSyncTest::temporariesOfWritesStayOnTheirSide()
{
    QFETCH(int, mode);
    RsyncDaemon daemon;
    // The controller-side temporary is named with the temporary mark, as a write under way there
    // would be.
    const QString theirs = QLatin1String("demo/") + QLatin1String(doral::TemporaryMark)
                           + QLatin1String("main.mod.Ab12Cd");
    RsyncDaemon::write(daemon.remote() + QLatin1Char('/') + theirs, "theirs", 600);
    RsyncDaemon::write(daemon.remote() + QLatin1String("/demo/var.xml"), "whole", 600);
    RsyncDaemon::write(local(daemon, QStringLiteral("demo/var.xml")), "whole", 600);
    // cutWrite leaves an interrupted write's temporary beside var.xml and returns its file name.
    const QString mine = cutWrite(local(daemon, QStringLiteral("demo/var.xml")));
    QVERIFY(!mine.isEmpty());

    WorkspaceSync sync;
    QVERIFY(run(sync, WorkspaceSync::Mode(mode), target(daemon)));
    // Whatever the mode, the controller keeps its own temporary and receives no temporary from the
    // station.
    QCOMPARE(RsyncDaemon::tree(daemon.remote()),
             (Files{{"demo/var.xml", "whole"}, {theirs, "theirs"}}));
    // The station keeps its cut-short temporary, and the controller's temporary is not pulled.
    QCOMPARE(RsyncDaemon::tree(local(daemon)),
             (Files{{"demo/var.xml", "whole"}, {"demo/" + mine, "cut short"}}));
    // No backup was made, so the temporary was not removed by way of the backup either.
    QVERIFY(sync.backupFolder().isEmpty());
}

void WorkspaceSyncTest::backupsKeepTheNewestTen()
{
    RsyncDaemon daemon;
    const QString root = daemon.workspace() + QLatin1String("/.sync-backup/RC1");
    QStringList old;
    // Twelve older backup folders are made, named so that they sort in creation order.
    for (int i = 10; i < 22; ++i) {
        old << QStringLiteral("2001-01-01_00-00-%1-000").arg(i);
        RsyncDaemon::write(root + QLatin1Char('/') + old.last() + QLatin1String("/a.mod"), "a");
    }
    // A backup of another controller must survive, because pruning stays within RC1's folder.
    RsyncDaemon::write(daemon.workspace() + QLatin1String("/.sync-backup/RC2/x/a.mod"), "b");
    // A local file unknown to the controller makes the pull delete it and so create one more
    // backup.
    RsyncDaemon::write(local(daemon, QStringLiteral("lost.mod")), "lost");

    WorkspaceSync sync;
    QVERIFY(run(sync, WorkspaceSync::PullUpdate, target(daemon)));
    const QStringList left = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    // Twelve old folders plus the new one make thirteen. The three oldest by name go, leaving nine
    // old ones and the new one, which sorts last.
    QCOMPARE(left, old.mid(3) << QFileInfo(sync.backupFolder()).fileName());
    QVERIFY(QFileInfo::exists(daemon.workspace() + QLatin1String("/.sync-backup/RC2/x")));
}

void WorkspaceSyncTest::transferLongerThanFiveSecondsCompletes()
{
    RsyncDaemon daemon;
    // 640 KiB that do not compress, at 100 KiB/s: more than six seconds.
    QByteArray noise(640 * 1024, Qt::Uninitialized);
    // Random bytes give compression nothing to shrink, so the daemon's bandwidth limit governs the
    // transfer time.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char(QRandomGenerator::global()->generate());
    RsyncDaemon::write(daemon.remote() + QLatin1String("/demo/big.bin"), noise);
    // The daemon's rate limit makes the transfer run for several seconds.
    daemon.setBandwidthLimit(100);

    WorkspaceSync sync;
    QVERIFY(run(sync, WorkspaceSync::PullUpdate, target(daemon)));
    // The pulled file must match byte for byte, showing the long run completed rather than
    // stopping partway.
    QCOMPARE(RsyncDaemon::read(local(daemon, QStringLiteral("demo/big.bin"))), noise);
}

void WorkspaceSyncTest::wrongPasswordFails()
{
    // The daemon expects a different password from the one target passes, so authentication fails.
    RsyncDaemon daemon("111111");
    RsyncDaemon::write(local(daemon, QStringLiteral("demo/main.mod")), "x");
    WorkspaceSync sync;
    QSignalSpy errors(&sync, &WorkspaceSync::errorOutput);
    QSignalSpy lines(&sync, &WorkspaceSync::commandLine);
    QVERIFY(sync.start(WorkspaceSync::Push, target(daemon)));
    QVERIFY(!sync.waitForFinished());
    QCOMPARE(sync.errorString(), QStringLiteral("Synchronization failed"));
    QString written;
    // Standard error arrives in pieces through the errorOutput signal, so the pieces are joined
    // before the text is searched.
    for (const QList<QVariant> &piece : errors)
        written += piece.at(0).toString();
    QVERIFY2(written.contains(QLatin1String("auth failed")), qPrintable(written));
    // The announced command line does not reveal the password.
    QVERIFY(!lines.at(0).at(0).toString().contains(QLatin1String(RsyncDaemon::Password)));
    // The refused push left the controller's folder empty.
    QVERIFY(RsyncDaemon::tree(daemon.remote()).isEmpty());
}

// A link among the backup folders goes with the oldest ones; what it points at stays.
void WorkspaceSyncTest::pruningNeverFollowsALink()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("backups"));
    // These names sort after "00000000-link", which makes the link the oldest entry by name.
    for (const char *folder : {"20260101-000000", "20260102-000000", "20260103-000000"}) {
        QVERIFY(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)));
    }
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("outside"))));
    QFile theirs(dir.filePath(QStringLiteral("outside/theirs.mod")));
    QVERIFY(theirs.open(QIODevice::WriteOnly));
    theirs.close();
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside")),
                        root + QStringLiteral("/00000000-link")));

    // Keeping two, the call returns the removed names oldest first: the link and the oldest real
    // folder.
    QCOMPARE(WorkspaceSync::pruneBackups(root, 2),
             (QStringList{"00000000-link", "20260101-000000"}));
    // The file the link pointed at is still there, so the link itself was removed rather than the
    // folder behind it.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("outside/theirs.mod"))));
    // The System flag would also list a broken link, so its absence shows the link is gone.
    QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             (QStringList{"20260102-000000", "20260103-000000"}));
}

// A core application is created, so the event loop can deliver the process and spy signals.
QTEST_GUILESS_MAIN(WorkspaceSyncTest)
#include "tst_workspacesync.moc"
