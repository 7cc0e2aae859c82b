#include "guideproject.h"

#include "editor/coderprojectpage.h"
#include "frame/modulenode.h"
#include "ioguidepage.h"
#include "pointguidepage.h"
#include "projectguidepage.h"
#include "projectjobs.h"
#include "standardprojectpage.h"
#include "taskguidepage.h"
#include "toolguidepage.h"
#include "userframeguidepage.h"
#include "varguidepage.h"
#include "wobjguidepage.h"
#include "language/knhelper.h"
#include "language/projectbuilder.h"
#include "language/workspacesync.h"
#include "wizards/importscratch.h"
#include "wizards/projectfolders.h"

#include <core/doral.h>
#include <core/regularfile.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>
#include <senk/centerwidget.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonObject>
#include <QProgressDialog>
#include <QTimer>

#include <memory>
#include <utility>

namespace plova {

namespace {

// A pull asked for while another synchronisation runs waits this long before it tries again.
constexpr int BusyRetryMs = 200;

const QString ControllerId = QStringLiteral("mestra.r.id");
const QString CurrentProject = QStringLiteral("cur_project");
const QString RunParams = QStringLiteral("get_run_params");
const QString RunningTasksAnswer = QStringLiteral("project.kn_task.get_running_tasks");
const QString RunningTasksReport = QStringLiteral("project.kn_task.running_tasks");
const QString CurrentProjectAnswer = QStringLiteral("project.get_cur_prj");
const QString Running = QStringLiteral("_running");
const QString Loading = QStringLiteral("_loading");

// The project pages in the order the side tree lists them, each made with the centre unit as
// its parent widget and this module as parent. An empty slot is a page not built yet; it is
// left out, so no empty page is ever shown.
using PageFactory = senk::BModule *(*)(QWidget *parentWidget, QObject *parent);

template <typename Page>
senk::BModule *createPage(QWidget *parentWidget, QObject *parent)
{
    return new Page(parentWidget, parent);
}

const PageFactory Pages[] = {
    // CoderProjectPage: the program editor
    &createPage<CoderProjectPage>,
    // ProjectGuidePage: project configuration
    &createPage<ProjectGuidePage>,
    // TaskGuidePage: tasks and their modules
    &createPage<TaskGuidePage>,
    // VarGuidePage: variables
    &createPage<VarGuidePage>,
    // PointGuidePage: points
    &createPage<PointGuidePage>,
    // IoGuidePage: IO signals
    &createPage<IoGuidePage>,
    // UserFrameGuidePage: user frames
    &createPage<UserFrameGuidePage>,
    // ToolGuidePage: tools
    &createPage<ToolGuidePage>,
    // WobjGuidePage: work objects
    &createPage<WobjGuidePage>,
    // StandardProjectPage: predefined parameters
    &createPage<StandardProjectPage>,
};

void settleWorkspaceSetting()
{
    const QString key = QStringLiteral("workspace");
    const QString workspace = mestra::SettingManager::getStr(key);
    if (workspace.isEmpty() || !QFileInfo(workspace).isDir())
        mestra::SettingManager::set(key, GuideProject::defaultWorkspace());
}

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

// Controller texts become folder names below the workspace: one plain name, not too long.
bool isFolderName(const QString &text)
{
    return WorkspaceSync::isValidControllerId(text)
           && text.size() <= GuideProject::MaxProjectNameLength;
}

} // namespace

GuideProject::GuideProject(QObject *parent)
    : mestra::BasePage(QStringLiteral("project"), tr("Project"), parent)
    , m_switchTimer(new QTimer(this))
{
    m_switchTimer->setSingleShot(true);
    bindModuleNode(this);
    connect(m_switchTimer, &QTimer::timeout, this, &GuideProject::changePrj);
}

std::unique_ptr<QProgressDialog> GuideProject::reloadDialog(QObject *module)
{
    QWidget *centre = senk::instantiatedCenterWidget(module);
    if (!centre || !centre->isVisible())
        return nullptr;
    std::unique_ptr<QProgressDialog> dialog(new QProgressDialog(
        tr("Reloading project..."), QString(), 0, 100, centre, Qt::FramelessWindowHint));
    dialog->setObjectName(QStringLiteral("dlgReloading"));
    // The window goes on meanwhile (a jog released, a page refusing with its reason): the
    // view only tells what runs.
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAutoClose(true);
    dialog->setCancelButton(nullptr);
    dialog->setFont(mestra::ThemeManager::getFont(QStringLiteral("default")));
    dialog->setValue(0);
    dialog->show();
    return dialog;
}

QString GuideProject::projectNameOf(const QString &prjPath)
{
    const QString file = prjPath.mid(prjPath.lastIndexOf(QLatin1Char('/')) + 1);
    return file.left(file.indexOf(QLatin1Char('.')));
}

void GuideProject::setup()
{
    // First of all submodules: the helper publishes itself in "plova.knhelper", and the
    // pages and the program editor reach it from their constructors on.
    auto *helper = new KNHelper(this);
    addSubmodule(helper);
    watchBuild(helper->projectBuilder());
    QWidget *centre = senk::instantiatedCenterWidget(this);
    for (PageFactory create : Pages) {
        if (create)
            addSubmodule(create(centre, this));
    }
}

void GuideProject::init()
{
    mestra::ManagerHelper::installSideTree(this);
    settleWorkspaceSetting();
    // Before any page reads a project: an import cut short leaves no project hidden.
    ImportScratch::tidyWorkspace(ProjectFolders::workspaceFolder(), this);
    // Nor does a write cut short leave its temporary for good: those of the project folders
    // ("<robot id>/<project>") and the task folders below them, changed before this start
    // and held by no write under way. A file of the user's own that bore the mark is gone
    // too, so the log says how many went and where.
    QStringList where;
    const int removed = doral::removeLeftTemporaries(ProjectFolders::workspaceFolder(), 2, 3,
                                                     QDateTime::currentDateTime(), &where);
    if (removed > 0) {
        for (QString &folder : where)
            folder = QDir::toNativeSeparators(folder);
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("info"),
            tr("The start removed temporary files that writes cut short had left (hidden, "
               "named \"%2...\"): %1, in %3.")
                .arg(removed)
                .arg(QLatin1String(doral::TemporaryMark), where.join(QStringLiteral(", "))));
    }

    // The id is written while the controller's welcome is being handled. The pull blocks
    // in a dialog and a wait, so it runs on a later turn of the event loop: inside the
    // link's handler the link could read nothing meanwhile, not even its keep-alive.
    m_pullTimer = new QTimer(this);
    m_pullTimer->setSingleShot(true);
    connect(m_pullTimer, &QTimer::timeout, this, &GuideProject::pullWorkspace);

    mestra::ControllerManager *rc = controller();
    connect(rc, &mestra::ControllerManager::rcConnected, this, &GuideProject::onConnected);
    connect(rc->responseMobj(CurrentProjectAnswer)->cmobj(QStringLiteral("prj_path")),
            &doral::ModuleObject::changed, this, &GuideProject::onProjectAnswer);
    connect(doral::m(ControllerId), &doral::ModuleObject::changed, this,
            &GuideProject::onIdChanged);
    connect(ProjectJobs::instance(), &ProjectJobs::idle, this, &GuideProject::onJobsIdle);
    for (doral::ModuleObject *tasks :
         {rc->responseMobj(RunningTasksAnswer), rc->notifyMobj(RunningTasksReport)}) {
        connect(tasks, &doral::ModuleObject::changed, this,
                [this, tasks] { takeRunningTasks(tasks); });
    }
}

void GuideProject::afterInit()
{
    // The last project, its lists and flags come back before the controller answers.
    importModuleCache(this);
    resetLiveState();
}

void GuideProject::beforeDetach()
{
    disconnect(m_switchTimer, &QTimer::timeout, this, &GuideProject::changePrj);
    // Nothing being written is lost with the process.
    ProjectJobs::finishAll();
    exportModuleCache(this, {Running, Loading});
}

// A project build is a job on the whole project while it runs: it takes the records and
// writes their files, so edits, a switch and a pull wait or are refused meanwhile.
void GuideProject::watchBuild(ProjectBuilder *builder)
{
    class BuildJob : public ProjectJob
    {
    public:
        BuildJob(ProjectBuilder *builder, QObject *parent)
            : ProjectJob(GuideProject::tr("The project is being built. Try again when the build "
                                          "is done."),
                         QString(), parent),
              m_builder(builder)
        {
        }
        // The files being written are complete before the process ends.
        void finishNow() override
        {
            if (m_builder)
                m_builder->waitForBuild();
            end();
        }

    private:
        QPointer<ProjectBuilder> m_builder;
    };
    connect(builder, &ProjectBuilder::started, this, [this, builder] {
        delete m_buildJob;
        m_buildJob = new BuildJob(builder, this);
    });
    connect(builder, &ProjectBuilder::finished, this, [this] { delete m_buildJob; });
    // Run and Step build at once, also while a list is still being filled after a switch.
    builder->setReadyWait([] {
        QEventLoop loop;
        connect(ProjectJobs::instance(), &ProjectJobs::jobEnded, &loop, &QEventLoop::quit);
        // exec() answers at once (below zero) once the application quits.
        while (ProjectJobs::isFillingAList() && loop.exec() >= 0) {
        }
    });
}

// The running tasks and the loading flag describe the controller and a page now, not the
// last run: the cache leaves them out, and a cache that still holds them (an older station)
// gives no running task and nothing loading.
void GuideProject::resetLiveState()
{
    doral::ModuleObject *running = mobj()->cmobj(Running);
    if (running->cmobjCount() > 0)
        running->clear(this, true, true);
    mobj()->set(this, Loading, false);
}

void GuideProject::onConnected()
{
    m_controllerId.clear();
    m_projectName.clear();
    mestra::ControllerManager *rc = controller();
    rc->request(QStringLiteral("project.kn_task"), RunParams, QJsonObject());
    rc->request(RunningTasksAnswer);
    rc->request(CurrentProjectAnswer);
    m_switchTimer->start(ConnectedSwitchMs);
}

void GuideProject::onProjectAnswer(const QVariant &prjPath)
{
    m_projectName = projectNameOf(prjPath.toString());
    m_switchTimer->start(AnswerSwitchMs);
}

void GuideProject::onIdChanged()
{
    // A disconnect writes the id too ("LOCALHOST"): the project of the last controller
    // stays open until another one connects.
    if (!controller()->isConnected())
        return;
    m_pullPending = true;
    m_pullTimer->start(0);
}

void GuideProject::pullWorkspace()
{
    if (WorkspaceSync::isAnyRunning()) {
        m_pullTimer->start(BusyRetryMs);
        return;
    }
    // The pulled files would land under a job still reading or writing them: the pull
    // follows its end.
    if (waitForJobs(tr("The controller's files are pulled when this is done: %1")))
        return;
    if (KNHelper *helper = KNHelper::instance()) {
        QWidget *centre = senk::instantiatedCenterWidget(this);
        if (helper->pullWorkspace(true, centre && centre->isVisible())) {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                            tr("Workspace has been synchronized."));
        }
    }
    // Another id came in during the pull: its own pull follows and takes the id then.
    if (m_pullTimer->isActive())
        return;
    m_pullPending = false;
    // The pages read the local copy even when the pull failed.
    if (!controller()->isConnected())
        return;
    m_controllerId = doral::m(ControllerId)->getString();
    m_switchTimer->start(AnswerSwitchMs);
}

QString GuideProject::currentProjectValue()
{
    if (m_controllerId.isEmpty() || m_projectName.isEmpty())
        return QString();
    if (!isFolderName(m_controllerId) || !isFolderName(m_projectName)) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"),
            tr("The controller's current project \"%1/%2\" is no valid folder name: no "
               "project is open.")
                .arg(m_controllerId, m_projectName));
        return QString();
    }
    return m_controllerId + QLatin1Char('/') + m_projectName;
}

// A job on the project's files runs: what was due goes on when the last job ends, and the
// user learns why it waits (once per wait).
bool GuideProject::waitForJobs(const QString &what)
{
    const QString reason = ProjectJobs::busyReason();
    if (reason.isEmpty())
        return false;
    if (!m_waitingForJobs) {
        m_waitingForJobs = true;
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"), what.arg(reason));
    }
    return true;
}

void GuideProject::onJobsIdle()
{
    if (!std::exchange(m_waitingForJobs, false))
        return;
    if (m_pullPending)
        m_pullTimer->start(0);
    else
        m_switchTimer->start(0);
}

void GuideProject::changePrj()
{
    m_switchTimer->stop();
    // The files are being pulled; the pull's end starts the switch again.
    if (m_pullPending)
        return;
    // A project switch never cuts into a job on the files of the project open now.
    if (waitForJobs(tr("The project is switched when this is done: %1")))
        return;
    std::unique_ptr<QProgressDialog> dialog = reloadDialog(this);
    // Written with notification even when unchanged: every page reloads its records.
    mobj()->set(this, CurrentProject, currentProjectValue());
    showReloading(std::move(dialog));
}

void GuideProject::showReloading(std::unique_ptr<QProgressDialog> dialog)
{
    if (!dialog)
        return;
    // Large record files load in the background: the view stays until the last is in.
    if (!ProjectJobs::isBusy()) {
        dialog->setValue(100);
        return;
    }
    QProgressDialog *view = dialog.release();
    connect(ProjectJobs::instance(), &ProjectJobs::idle, view, [view] {
        view->setValue(100);
        view->deleteLater();
    });
}

void GuideProject::takeRunningTasks(doral::ModuleObject *answer)
{
    doral::ModuleObject *names = answer->cmobj(QStringLiteral("task_name"));
    names->set(this, QVariant());
    QStringList running;
    for (const doral::ModuleObject *name : names->cmobjs())
        running.append(name->getString());
    mobj()->set(this, Running, running);
}

} // namespace plova
