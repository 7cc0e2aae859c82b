/*
 * Runs rsync as a child process for one pull or push between a controller's local folder and its
 * rsync module. start() checks the target, makes the local folder, chooses a dated backup folder
 * for pulls, builds the argument list and starts a QProcess whose output, end and start failure
 * come back through readOutput, readErrors, onFinished and onError. conclude() is the one place a
 * run ends: it clears the running state, records success, prunes old backups and emits finished().
 * The file-wide counter s_running spans every object in the process, so start() refuses while any
 * other run is going on.
 */
#include "language/workspacesync.h"

#include <core/regularfile.h>
#include <mestra/blockingwait.h>
#include <mestra/fileutils.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

// The leading "." keeps this folder apart from every controller folder, since isValidControllerId
// refuses ids that start with ".".
const char *const BackupFolderName = ".sync-backup";
const char *const PasswordVariable = "RSYNC_PASSWORD";

// Counts the objects whose m_running is true. start() raises it, and conclude() or the destructor
// lowers it, each only while m_running is still set, so every run is counted down exactly once.
int s_running = 0;

bool isControlCharacter(QChar c)
{
    // The line and paragraph separators are not in the Other_Control category, so they are tested
    // on their own.
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator
           || c == QChar::ParagraphSeparator;
}

// A host name as rsync's daemon syntax takes it: letters, digits, "-" and ".", not starting
// with "-" (it would be read as an option).
bool isHostName(const QString &address)
{
    // The first character must be a letter or digit, followed by at most 252 more, so a name is 1
    // to 253 characters long; "-h" fails, "plc-1.local" passes.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]{0,252})$"));
    return name.match(address).hasMatch();
}

// Takes a copy and puts "?" in place of every control character, so that an id or address quoted
// in an error message stays on one line.
QString shownId(QString id)
{
    for (QChar &c : id) {
        if (isControlCharacter(c))
            c = QLatin1Char('?');
    }
    return id;
}

} // namespace

WorkspaceSync::WorkspaceSync(QObject *parent)
    : QObject(parent)
    , m_program(defaultProgram())
{
}

WorkspaceSync::~WorkspaceSync()
{
    if (m_running)
        --s_running;
}

QString WorkspaceSync::defaultProgram(const QString &stationFolder)
{
    const QString folder = stationFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                   : stationFolder;
    const QFileInfo shipped(QDir(folder).filePath(QStringLiteral("tools/rsync")));
    if (shipped.isFile() && shipped.isExecutable())
        return shipped.absoluteFilePath();
    return QStringLiteral("rsync");
}

bool WorkspaceSync::isValidControllerId(const QString &id)
{
    if (id.isEmpty() || id.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : id) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || isControlCharacter(c))
            return false;
    }
    return true;
}

QString WorkspaceSync::localFolder(const QString &workspace, const QString &id)
{
    // Traced: ("", "a") gives "./a/"; ("-w", "a") gives "./-w/a/"; ("host:x", "a") has its colon
    // at 4, before the first "/" at 6, so it gives "./host:x/a/". "/w:x" is kept as it is, because
    // its first "/" comes before the colon.
    QString folder = (workspace.isEmpty() ? QStringLiteral(".") : workspace)
                     + QLatin1Char('/') + id + QLatin1Char('/');
    const int colon = folder.indexOf(QLatin1Char(':'));
    const bool looksRemote = colon >= 0 && colon < folder.indexOf(QLatin1Char('/'));
    if (folder.startsWith(QLatin1Char('-')) || looksRemote)
        folder.prepend(QLatin1String("./"));
    return folder;
}

QString WorkspaceSync::remoteLocation(const QString &address)
{
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$"));
    const QString host = address.trimmed();
    QString shown;
    if (ipv6.match(host).hasMatch())
        shown = QLatin1Char('[') + host + QLatin1Char(']');
    else if (isHostName(host))
        shown = host;
    else
        return QString();
    return QStringLiteral("mestra@%1::hmi/").arg(shown);
}

QString WorkspaceSync::backupRoot(const QString &workspace, const QString &id)
{
    const QString base = workspace.isEmpty() ? QStringLiteral(".") : workspace;
    return QDir(base).filePath(QLatin1String(BackupFolderName) + QLatin1Char('/') + id);
}

QStringList WorkspaceSync::arguments(Mode mode, const QString &local, const QString &remote,
                                     const QString &backupFolder)
{
    const QString timeout = QString::number(IoTimeoutSeconds);
    // The temporaries of writes (core/regularfile.h), perhaps one cut short, are sent to
    // neither side; excluded, they are not deleted on the receiving side either, where a
    // write may be using one.
    QStringList list{mode == PullUpdate ? QStringLiteral("-rtvzu") : QStringLiteral("-rtvz"),
                     QStringLiteral("--timeout=") + timeout,
                     QStringLiteral("--contimeout=") + timeout, QStringLiteral("--delete"),
                     QStringLiteral("--exclude=") + QLatin1String(doral::TemporaryMark)
                         + QLatin1Char('*')};
    // rsync's quick check (size and whole-second time) passes over a rebuilt file of the
    // same size written within the second of the last push, and the controller would reload
    // stale files: a push compares contents.
    if (mode == Push)
        return list << QStringLiteral("--checksum") << QStringLiteral("--progress") << local
                    << remote;
    // rsync takes the source before the destination, so pulls put the remote first. --backup with
    // --backup-dir moves each local file that a pull deletes or replaces into backupFolder instead
    // of discarding it.
    return list << QStringLiteral("--backup") << QStringLiteral("--backup-dir=") + backupFolder
                << remote << local;
}

int WorkspaceSync::progressValue(const QString &output)
{
    // Reads the number between the last blank before the first "%" and that "%": in "  1,234  45%
    // 1.2MB/s" it gives 45. When that part is not a number, toInt gives 0.
    const int percent = output.indexOf(QLatin1Char('%'));
    if (percent < 0)
        return 100;
    const QString before = output.left(percent);
    return before.mid(before.lastIndexOf(QLatin1Char(' ')) + 1).toInt(nullptr, 10);
}

QStringList WorkspaceSync::pruneBackups(const QString &root, int keep)
{
    // Hidden is included so that dot-named folders count too. With 12 folders and keep 10, indexes
    // 0 and 1 (the oldest by name) are removed; with 10 or fewer, nothing is. A folder that cannot
    // be removed stays and is left out of the result.
    const QStringList folders =
        QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    QStringList removed;
    for (int i = 0; i < folders.size() - keep; ++i) {
        // By descriptor: a link among them goes itself, what it points at stays.
        if (mestra::removeTree(QDir(root).filePath(folders.at(i))))
            removed << folders.at(i);
    }
    return removed;
}

void WorkspaceSync::setProgram(const QString &program)
{
    m_program = program;
}

bool WorkspaceSync::isAnyRunning()
{
    return s_running > 0;
}

// Stores the reason for errorString() and returns false, so that checks can end with "return
// refuse(...)".
bool WorkspaceSync::refuse(const QString &reason)
{
    m_error = reason;
    return false;
}

bool WorkspaceSync::checkTarget(const Target &target)
{
    // Checked first, so a second start on a running object or during another object's run changes
    // nothing but the error text.
    if (m_running || isAnyRunning())
        return refuse(tr("A synchronization is already running."));
    if (!isValidControllerId(target.controllerId))
        return refuse(tr("The controller id \"%1\" is no valid folder name; "
                         "the workspace was not synchronized.")
                          .arg(shownId(target.controllerId)));
    if (remoteLocation(target.address).isEmpty())
        return refuse(tr("The controller address \"%1\" is no valid host; "
                         "the workspace was not synchronized.")
                          .arg(shownId(target.address)));
    // rsync would ask for a password on the terminal and wait there.
    if (target.password.isEmpty())
        return refuse(tr("No synchronization password is set."));
    return true;
}

QString WorkspaceSync::newBackupFolder(const QString &root) const
{
    // The stamp runs from year down to milliseconds with fixed widths, so name order is age order
    // for pruneBackups. A name that already exists gets "_2", "_3" and so on. The folder is not
    // created here: conclude() treats it as kept only if it exists when the run ends.
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz"));
    QString folder = QDir(root).absoluteFilePath(stamp);
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = QDir(root).absoluteFilePath(stamp + QLatin1Char('_') + QString::number(n));
    return folder;
}

bool WorkspaceSync::start(Mode mode, const Target &target)
{
    // Results of an earlier run are cleared first, so that a refused start does not report them.
    m_error.clear();
    m_keptBackup.clear();
    m_succeeded = false;
    if (!checkTarget(target))
        return false;
    const QString local = localFolder(target.workspace, target.controllerId);
    if (!QDir(local).exists() && !QDir().mkpath(local))
        return refuse(tr("Cannot create path: %1").arg(local));

    // Pushes keep no backups; the empty m_backupFolder makes conclude() skip the backup step.
    m_backupRoot = mode == Push ? QString() : backupRoot(target.workspace, target.controllerId);
    m_backupFolder = mode == Push ? QString() : newBackupFolder(m_backupRoot);
    m_arguments = arguments(mode, local, remoteLocation(target.address), m_backupFolder);

    delete m_process;
    m_process = new QProcess(this);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &WorkspaceSync::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, &WorkspaceSync::readErrors);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &WorkspaceSync::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, &WorkspaceSync::onError);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(PasswordVariable), target.password);
    m_process->setProcessEnvironment(environment);

    // The running state is set before the process is started, so that a finish or a start failure
    // reported from then on passes the m_running guards in onError and conclude.
    m_running = true;
    ++s_running;
    const QString verb = mode == Push ? QStringLiteral("push") : QStringLiteral("pull");
    emit commandLine(verb + QLatin1String(": rsync ") + m_arguments.join(QLatin1Char(' ')));
    m_process->start(m_program, m_arguments, QIODevice::ReadWrite);
    return true;
}

bool WorkspaceSync::waitForFinished()
{
    if (m_running) {
        mestra::BlockingWait::announce();
        // finished() is connected before the loop runs, and conclude() emits it from within that
        // loop. When nothing is running, the result of the last run is returned at once.
        QEventLoop loop;
        connect(this, &WorkspaceSync::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return m_succeeded;
}

void WorkspaceSync::readOutput()
{
    const QString text = QString::fromUtf8(m_process->readAllStandardOutput());
    if (!text.isEmpty())
        emit progressChanged(progressValue(text));
}

void WorkspaceSync::readErrors()
{
    const QString text = QString::fromUtf8(m_process->readAllStandardError());
    if (!text.isEmpty())
        emit errorOutput(text);
}

void WorkspaceSync::onFinished(int exitCode)
{
    // Output that arrived together with the end is still reported.
    readOutput();
    readErrors();
    if (exitCode != 0)
        m_error = tr("Synchronization failed");
    conclude(exitCode == 0);
}

void WorkspaceSync::onError(QProcess::ProcessError error)
{
    // QProcess emits no finished() when the program fails to start, so that case ends the run
    // here. Every other error is left to onFinished.
    if (error != QProcess::FailedToStart || !m_running)
        return;
    m_error = tr("Synchronization failed: the program %1 could not be started (%2).")
                  .arg(m_program, m_process->errorString());
    conclude(false);
}

void WorkspaceSync::conclude(bool ok)
{
    // Makes conclude() act once per run, so s_running falls by one and finished() is emitted once
    // even if more than one end is reported.
    if (!m_running)
        return;
    m_running = false;
    --s_running;
    m_succeeded = ok;
    // The folder exists only if rsync placed something in it. Then it is reported by
    // backupFolder() and the oldest backups beyond KeptBackups are removed.
    if (!m_backupFolder.isEmpty() && QFileInfo(m_backupFolder).isDir()) {
        m_keptBackup = m_backupFolder;
        pruneBackups(m_backupRoot);
    }
    emit finished(ok);
}
