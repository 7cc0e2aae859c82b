#ifndef PLOVA_LANGUAGE_WORKSPACESYNC_H
#define PLOVA_LANGUAGE_WORKSPACESYNC_H

#include "language/languageglobal.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of rsync between the station's folder of a controller ("<workspace>/<id>/") and
// the controller's rsync service (module "hmi", user "mestra"). The object checks what it
// is given, starts the program and reports through signals; it shows nothing and writes no
// log of its own, so that the caller decides on dialogs and messages.
//
// Pulls mirror the controller with --delete; every local file a pull deletes or replaces is
// kept in a dated folder "<workspace>/.sync-backup/<id>/<date-time>" (newest ten kept per
// controller), outside the folders that are synchronised.
//
// The password goes to rsync in the environment variable RSYNC_PASSWORD only: it is on no
// command line and in no signal.
class PLOVA_LANGUAGE_EXPORT WorkspaceSync : public QObject
{
    Q_OBJECT

public:
    enum Mode { PullUpdate, PullFull, Push };
    Q_ENUM(Mode)

    struct Target
    {
        QString workspace;    // the workspace folder; empty: the working folder
        QString controllerId; // the controller's id, the name of its folder
        QString address;      // the controller's address (IPv4, IPv6 or host name)
        QString password;     // the rsync service's password
    };

    static constexpr int KeptBackups = 10;
    static constexpr int IoTimeoutSeconds = 10;

    explicit WorkspaceSync(QObject *parent = nullptr);
    ~WorkspaceSync() override;

    // "tools/rsync" in stationFolder when it is an executable file, else "rsync" (found on
    // PATH). Without an argument: the program's own folder.
    static QString defaultProgram(const QString &stationFolder = QString());
    // An id names a folder below the workspace that rsync mirrors with --delete, so it must
    // be one plain folder name: not empty, not hidden (".", "..", the backup area), no
    // path separator, no control character.
    static bool isValidControllerId(const QString &id);
    // "<workspace>/<id>/"; an empty workspace stands for the working folder. A relative
    // path that rsync would read as an option or a remote place gets a leading "./".
    static QString localFolder(const QString &workspace, const QString &id);
    // "mestra@<address>::hmi/"; empty when the address is no usable host (an IPv6 address
    // is put in brackets).
    static QString remoteLocation(const QString &address);
    static QString backupRoot(const QString &workspace, const QString &id);
    // The argument list of one run; backupFolder is used by pulls.
    static QStringList arguments(Mode mode, const QString &local, const QString &remote,
                                 const QString &backupFolder);
    // The progress rsync reports in one piece of its output: the number before the first
    // "%" (0 when that is no number), or 100 for output without "%".
    static int progressValue(const QString &output);
    // Removes the oldest folders in root until keep remain (names are dated, so name order
    // is age order). Returns the removed folder names.
    static QStringList pruneBackups(const QString &root, int keep = KeptBackups);

    void setProgram(const QString &program); // default: defaultProgram()
    QString program() const { return m_program; }

    // Checks the target, creates the local folder and starts rsync. False when refused or
    // the folder cannot be made (errorString() says why); then nothing was started and
    // finished() is not emitted.
    bool start(Mode mode, const Target &target);
    // Waits until rsync has ended or could not be started, keeping the event loop turning
    // but taking no user input; rsync's own time-outs bound a stalled transfer. True when
    // the program ended with exit code 0.
    bool waitForFinished();

    bool isRunning() const { return m_running; }
    bool succeeded() const { return m_succeeded; }
    QString errorString() const { return m_error; }
    QStringList startedArguments() const { return m_arguments; }
    // The folder this pull kept deleted or replaced files in; empty when it kept none.
    QString backupFolder() const { return m_keptBackup; }
    // True while any run of this process is going on: runs over one workspace never
    // overlap.
    static bool isAnyRunning();

signals:
    // "pull: rsync <arguments>" or "push: rsync <arguments>", when the program is started.
    void commandLine(const QString &line);
    void progressChanged(int value);
    // What rsync wrote to its standard error, one piece at a time.
    void errorOutput(const QString &text);
    // Once per started run: rsync ended (ok: exit code 0) or could not be started.
    void finished(bool ok);

private:
    bool refuse(const QString &reason);
    bool checkTarget(const Target &target);
    QString newBackupFolder(const QString &root) const;
    void readOutput();
    void readErrors();
    void onFinished(int exitCode);
    void onError(QProcess::ProcessError error);
    void conclude(bool ok);

    QProcess *m_process = nullptr;
    QString m_program;
    QStringList m_arguments;
    QString m_error;
    QString m_backupRoot;
    QString m_backupFolder;
    QString m_keptBackup;
    bool m_running = false;
    bool m_succeeded = false;
};

#endif
