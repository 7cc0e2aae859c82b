// KNHelper's workspace synchronisation with the controller: the rsync run itself is
// WorkspaceSync's; here are the settings, the progress dialog, the messages and the reload.

#include "language/knanalyser.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/logger.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>
#include <senk/centerwidget.h>

#include <QProgressDialog>

#include <memory>

namespace {

const char *const PasswordKey = "rsync_password";
const char *const DefaultPassword = "708294";

// Each command line rsync runs goes to the debug log only, not to the analyser's log file.
void commandLine(const QString &line)
{
    doral::QLog(QLatin1String(doral::LogColour::Debug), doral::logPrefix(QLatin1Char('d')))
        << line;
}

// rsync's error output is trimmed and written as an error to the analyser's log file.
void errorLine(const QString &text)
{
    const QChar error = QLatin1Char('E');
    doral::QFLog(doral::logColour(error), doral::logPrefix(error), QString(),
                 KNAnalyser::logFile())
        << text.trimmed();
}

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

} // namespace

// Read afresh on every synchronisation, so a changed setting or controller id takes effect on the
// next run.
WorkspaceSync::Target KNHelper::syncTarget()
{
    using mestra::SettingManager;
    WorkspaceSync::Target target;
    target.workspace = SettingManager::getStr(QStringLiteral("workspace"));
    target.controllerId = doral::m(QStringLiteral("mestra.r.id"))->getString();
    target.address = SettingManager::getObj(QStringLiteral("server"))
                         .value(QLatin1String("ip"))
                         .toString();
    // The built-in password is used only when the setting is absent.
    target.password = SettingManager::getStr(QLatin1String(PasswordKey),
                                             QLatin1String(DefaultPassword));
    return target;
}

bool KNHelper::pullWorkspace(bool updateOnly, bool showDialog)
{
    return synchronize(updateOnly ? WorkspaceSync::PullUpdate : WorkspaceSync::PullFull,
                       showDialog);
}

bool KNHelper::pushWorkspace(bool reload)
{
    const bool ok = synchronize(WorkspaceSync::Push, true);
    if (ok && reload)
        reloadProject();
    return ok;
}

// The dialog hides itself on rsync's first line without a per-cent figure (and shows again
// on later progress), so the wait for rsync's end does not depend on it.
bool KNHelper::synchronize(WorkspaceSync::Mode mode, bool showDialog)
{
    // Without a connection the call returns false at once, with no message.
    if (!controller()->isConnected())
        return false;
    // UniqueConnection keeps repeated calls from stacking connections. A disconnection clears
    // m_pulledId, so after reconnecting a push needs a fresh pull.
    connect(controller(), &mestra::ControllerManager::rcDisconnected, this,
            &KNHelper::forgetPull, Qt::UniqueConnection);
    const WorkspaceSync::Target target = syncTarget();
    // A push goes only to the controller last pulled from. For example, with m_pulledId "R1" and
    // target "R2", nothing is sent.
    if (mode == WorkspaceSync::Push && target.controllerId != m_pulledId) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("error"),
            tr("The workspace of %1 has not been synchronized from the controller yet: "
               "nothing was sent.")
                .arg(target.controllerId));
        return false;
    }
    // Lives on the stack, so its connections end when this call returns.
    WorkspaceSync sync;
    connect(&sync, &WorkspaceSync::commandLine, this, &commandLine);
    connect(&sync, &WorkspaceSync::errorOutput, this, &errorLine);
    if (!sync.start(mode, target)) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), sync.errorString());
        return false;
    }

    std::unique_ptr<QProgressDialog> dialog;
    if (showDialog) {
        dialog.reset(new QProgressDialog(tr("Synchronizing..."), QString(), 0, 100,
                                         senk::instantiatedCenterWidget(this),
                                         Qt::FramelessWindowHint));
        dialog->setCancelButton(nullptr);
        dialog->setFont(mestra::ThemeManager::getFont(QStringLiteral("default")));
        dialog->setMinimumDuration(1);
        // exec runs a nested event loop until the finished signal closes the dialog.
        dialog->setWindowModality(Qt::WindowModal);
        connect(&sync, &WorkspaceSync::progressChanged, dialog.get(),
                &QProgressDialog::setValue);
        connect(&sync, &WorkspaceSync::finished, dialog.get(), &QProgressDialog::close);
        // rsync that could not start may already have said so.
        if (sync.isRunning())
            dialog->exec();
    }
    // Waits for rsync's end whether or not a dialog was shown. The dialog is deleted before any
    // message is given.
    const bool ok = sync.waitForFinished();
    dialog.reset();

    // The backup warning is given whether the run succeeded or failed.
    if (!sync.backupFolder().isEmpty()) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"),
            tr("Files that the synchronization deleted or replaced were kept in %1")
                .arg(sync.backupFolder()));
    }
    if (!ok)
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), sync.errorString());
    else if (mode != WorkspaceSync::Push)
        m_pulledId = target.controllerId;
    return ok;
}

void KNHelper::forgetPull()
{
    m_pulledId.clear();
}

void KNHelper::reloadProject()
{
    const QString name = QStringLiteral("project.reload");
    const QString current = doral::m(QStringLiteral("plova.project.cur_project"))->getString();
    // Takes the last path step: "R1/cell" gives "cell", so prj_path becomes
    // "cell/_build/cell.prj".
    const QString project = current.section(QLatin1Char('/'), -1);
    // Without a current project there is nothing to load: "/_build/.prj" names no file.
    if (project.isEmpty())
        return;
    controller()->requestMobj(name)->set(this, QStringLiteral("prj_path"),
                                         QStringLiteral("%1/_build/%1.prj").arg(project));
    // The checked tasks are filled in before the request is sent. The answer is not awaited.
    fillCheckedTasks(name);
    controller()->request(name);
}
