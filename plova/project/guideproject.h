#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QPointer>

#include <memory>

class ProjectBuilder;
class QProgressDialog;
class QTimer;

namespace doral {
class ModuleObject;
}

namespace plova {

class ProjectJob;

// The project module: root of the project pages and owner of the record tree
// "plova.project" (which project is current, the controller's running tasks, and per record
// kind its template, records, the record under edit and the build flag).
//
// It creates the language helper first of its submodules, then the project pages. From init
// on it follows the controller: each connection asks for the run parameters, the running
// tasks and the current project; each write of "mestra.r.id" while connected pulls the
// controller's files (updating only). One switch of "cur_project" (to "<id>/<project>")
// follows a burst of these events, and only once the pull has returned, so the pages reload
// from the pulled files.
class PLOVA_EXPORT GuideProject : public mestra::BasePage
{
    Q_OBJECT
public:
    // The switch waits this long after a connection, and after a project answer or an id.
    static constexpr int ConnectedSwitchMs = 300;
    static constexpr int AnswerSwitchMs = 200;
    // Longest project name taken from the controller.
    static constexpr int MaxProjectNameLength = 64;

    explicit GuideProject(QObject *parent = nullptr);

    static QString defaultWorkspace() { return QStringLiteral("./workspace"); }
    // The project of a project file path: its file name up to the first ".".
    static QString projectNameOf(const QString &prjPath);

    QTimer *switchTimer() const { return m_switchTimer; }

    // The frameless "Reloading project..." progress view on the module's centre unit, shown
    // at 0; none while the centre is hidden. It holds nothing up: the window goes on.
    static std::unique_ptr<QProgressDialog> reloadDialog(QObject *module);
    // Keeps a reload view shown until the project's jobs (records loading in the background)
    // have ended, then closes it.
    static void showReloading(std::unique_ptr<QProgressDialog> dialog);

public slots:
    void setup() override;
    void init() override;
    void afterInit() override;
    void beforeDetach() override;
    void changePrj();

private:
    void onConnected();
    void onProjectAnswer(const QVariant &prjPath);
    void onIdChanged();
    void pullWorkspace();
    void takeRunningTasks(doral::ModuleObject *answer);
    void resetLiveState();
    QString currentProjectValue();
    // True when a project job runs: the pull or switch goes on when the jobs end; what
    // (with %1 for the job's reason) is told once per wait.
    bool waitForJobs(const QString &what);
    void onJobsIdle();
    void watchBuild(ProjectBuilder *builder);

    QString m_controllerId; // "mestra.r.id" as last taken, empty after a connection
    QString m_projectName;  // the controller's current project, empty after a connection
    QTimer *m_switchTimer = nullptr;
    QTimer *m_pullTimer = nullptr;
    bool m_pullPending = false; // an id came in and its pull has not returned yet
    bool m_waitingForJobs = false; // a pull or switch waits for the project's jobs
    QPointer<ProjectJob> m_buildJob; // the project build that runs
};

} // namespace plova
