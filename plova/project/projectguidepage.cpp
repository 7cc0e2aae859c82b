#include "projectguidepage.h"

#include "backgroundwork.h"
#include "frame/wraprow.h"
#include "guideproject.h"
#include "projectjobs.h"
#include "language/knhelper.h"
#include "robot/settingform.h"
#include "wizards/imexportwizard.h"
#include "wizards/projecteditwizard.h"
#include "wizards/projectfolders.h"
#include "wizards/projectimexportwizard.h"
#include "wizards/taskimexportdecisionwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <mestra/controllermanager.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>
#include <mestra/widgethelpers.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace plova {

namespace {

const QString Project = QStringLiteral("plova.project");
const QString CurrentProject = QStringLiteral("plova.project.cur_project");
const QString ControllerId = QStringLiteral("mestra.r.id");

// The import steps a new project may run (the project step links the ones chosen), each
// with its title and the record kind whose list it imports into; the tasks have a step of
// their own.
struct ImportStep
{
    const char *state;
    const char *title;
    const char *kind; // null: the task step
};

const ImportStep ImportSteps[] = {
    {"import_task", QT_TRANSLATE_NOOP("plova::ProjectGuidePage", "Import Task"), nullptr},
    {"import_var", QT_TRANSLATE_NOOP("plova::ProjectGuidePage", "Import Variable"), "var"},
    {"import_point", QT_TRANSLATE_NOOP("plova::ProjectGuidePage", "Import Point"), "point"},
    {"import_io", QT_TRANSLATE_NOOP("plova::ProjectGuidePage", "Import IO Signal"), "io"},
    {"import_user_frame", QT_TRANSLATE_NOOP("plova::ProjectGuidePage", "Import User Frame"),
     "user_frame"},
    {"import_tool", QT_TRANSLATE_NOOP("plova::ProjectGuidePage", "Import Tool"), "tool"},
    {"import_wobj", QT_TRANSLATE_NOOP("plova::ProjectGuidePage", "Import Work Object"), "wobj"},
};

// Folder names in name order (the file system keeps none of its own), hidden ones (the
// synchronisation's backups, an archive being unpacked) left out.
QStringList folderNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QLabel *noteLabel(const QString &objectName, const QString &heading,
                  const QStringList &paragraphs, QWidget *parent)
{
    QString html = QStringLiteral("<p><b>%1</b></p>").arg(heading);
    for (const QString &paragraph : paragraphs)
        html += QStringLiteral("<p>%1</p>").arg(paragraph);
    auto *label = new QLabel(html, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

} // namespace

ProjectGuidePage::ProjectGuidePage(QWidget *parentWidget, QObject *parent)
    : BaseGuidePage(QStringLiteral("project_conf"), tr("Project Configuration"), parentWidget,
                    parent)
{
    buildForm();
}

void ProjectGuidePage::buildForm()
{
    QWidget *area = listArea();
    // The style's margins, as the steps have: without them the groups stood against the side
    // tree and the notes ran to the window's right edge.
    auto *columns = new QHBoxLayout(area);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 7);
    columns->addLayout(right, 3);

    QGroupBox *activated = settingGroup(QStringLiteral("grbActivated"),
                                        tr("Activated Project"), area);
    auto *activatedGrid = new QGridLayout(activated);
    m_lblCurProject = new QLabel(tr("No Project"), activated);
    m_lblCurProject->setObjectName(QStringLiteral("lblCurProject"));
    // A folder name, shown as the project list beside it shows it.
    m_lblCurProject->setTextFormat(Qt::PlainText);
    QPushButton *pull = operationButton(QStringLiteral("btnPull"), tr("Pull form Controller"),
                                        activated);
    QPushButton *push = operationButton(QStringLiteral("btnPush"), tr("Push to Controller"),
                                        activated);
    activatedGrid->addWidget(new QLabel(tr("Project Name"), activated), 0, 0);
    activatedGrid->addWidget(m_lblCurProject, 0, 1);
    activatedGrid->addWidget(new QLabel(tr("Synchronization"), activated), 1, 0);
    // At a large zoom, Push goes under Pull rather than cut both.
    auto *sync = new WrapRow;
    sync->setContentsMargins(0, 0, 0, 0);
    sync->addWidget(pull);
    sync->addWidget(push);
    activatedGrid->addLayout(sync, 1, 1);
    activatedGrid->setColumnStretch(1, 1);
    left->addWidget(activated);

    QGroupBox *robot = settingGroup(QStringLiteral("grbRobot"), tr("Select Robot"), area);
    m_cmbId = new QComboBox(robot);
    m_cmbId->setObjectName(QStringLiteral("cmbId"));
    (new QHBoxLayout(robot))->addWidget(m_cmbId, 1);
    left->addWidget(robot);

    QGroupBox *project = settingGroup(QStringLiteral("grbProject"), tr("Select Project"), area);
    m_cmbProject = new QComboBox(project);
    m_cmbProject->setObjectName(QStringLiteral("cmbProject"));
    QPushButton *refresh = operationButton(QStringLiteral("btnRefresh"), QString(), project);
    mestra::setThemeIcon(refresh, QStringLiteral("project"), QStringLiteral("sync"));
    auto *projectRow = new QHBoxLayout(project);
    projectRow->addWidget(m_cmbProject, 1);
    projectRow->addWidget(refresh);
    left->addWidget(project);

    QGroupBox *change = settingGroup(QStringLiteral("grbSwitch"), tr("Switch Project"), area);
    auto *reload = new QPushButton(tr("Reload"), change);
    reload->setObjectName(QStringLiteral("btnReload"));
    change->setLayout(leadingRow({reload}));
    left->addWidget(change);
    left->addStretch(1);

    right->addWidget(noteLabel(
        QStringLiteral("lblNote"), tr("Project"),
        {tr("A project is responsible for storing all the necessary information needed by "
            "working robots."),
         tr("Each project can schedule multiple tasks, and each robot is allowed to create "
            "multiple projects.")},
        area));
    right->addWidget(noteLabel(
        QStringLiteral("lblNote_3"), tr("Synchronization"),
        {tr("The project data is pulled from controller immediatly after connection "
            "established.Your local project will be pushed to controller server when "
            "important value changed, such as tool, wobj, user frame and so on. Besides, the "
            "KN code is transmitted by running operation triggerd. If you want to keep your "
            "code safe at any time, please press the buttons in this page manually.")},
        area));
    right->addWidget(noteLabel(
        QStringLiteral("lblNote_2"), tr("Initially Use"),
        {tr("When using for the first time, please click the \"+\" button below to create a "
            "new project wizard.")},
        area));
    right->addStretch(1);

    connect(m_cmbId, &QComboBox::currentTextChanged, this, &ProjectGuidePage::refreshProjects);
    connect(reload, &QPushButton::clicked, this, &ProjectGuidePage::reloadProject);
    connect(refresh, &QPushButton::clicked, this,
            [this] { refreshProjects(m_cmbId->currentText()); });
    connect(pull, &QPushButton::clicked, this, &ProjectGuidePage::pull);
    connect(push, &QPushButton::clicked, this, &ProjectGuidePage::rebuildAll);
}

QStringList ProjectGuidePage::controllerIds()
{
    QStringList ids = folderNames(ProjectFolders::workspaceFolder());
    const QString id = ProjectFolders::currentRobotId();
    ids.removeAll(id);
    ids.prepend(id);
    return ids;
}

QStringList ProjectGuidePage::projectsOf(const QString &id)
{
    QStringList projects = folderNames(ProjectFolders::projectsFolder(id));
    projects.removeAll(ProjectFolders::scratchName());
    return projects;
}

void ProjectGuidePage::init()
{
    autoUpdate(true, true, true, false);
    {
        const QSignalBlocker quiet(m_cmbId);
        m_cmbId->clear();
        m_cmbId->addItems(controllerIds());
        m_cmbId->setCurrentIndex(0);
    }
    refreshProjects(m_cmbId->currentText());

    // The handlers reach the page's widgets, which belong to the centre unit: they go with it.
    QWidget *context = listArea();
    mestra::ControllerManager *rc = controller();
    m_cmbId->setEnabled(!rc->isConnected());
    connect(rc, &mestra::ControllerManager::rcConnected, m_cmbId,
            [this] { m_cmbId->setEnabled(false); });
    connect(rc, &mestra::ControllerManager::rcDisconnected, m_cmbId,
            [this] { m_cmbId->setEnabled(true); });
    connect(doral::m(ControllerId), &doral::ModuleObject::changed, context,
            [this](const QVariant &id) { onIdChanged(id.toString()); });
    // The list follows too: after a connection the current project is one just pulled.
    connect(doral::m(CurrentProject), &doral::ModuleObject::changed, context, [this] {
        showCurrentProject();
        refreshProjects(m_cmbId->currentText());
    });
    registerImportSteps();
}

void ProjectGuidePage::idle()
{
    BaseGuidePage::idle();
    // The project module's cache brought the last project back after init.
    showCurrentProject();
    refreshProjects(m_cmbId->currentText());
}

void ProjectGuidePage::render()
{
    BaseGuidePage::render();
    mestra::refreshThemeIcons(listArea());
}

void ProjectGuidePage::registerImportSteps()
{
    doral::StateManager *states = doral::StateManager::instance();
    for (const ImportStep &step : ImportSteps) {
        doral::StateObject *state = states->regist(this, QLatin1String(step.state));
        connect(state, &doral::StateObject::rein, stepArea(), [this, &step] {
            BaseWizard *wizard = nullptr;
            if (step.kind) {
                const QString list = doral::mName(Project, QLatin1String(step.kind),
                                                  QStringLiteral("_list"));
                wizard = new ImExportWizard(true, doral::m(list), this, stepArea());
            } else {
                wizard = new TaskImexportDecisionWizard(true, this, stepArea());
            }
            setTitle(tr(step.title));
            showWizard(wizard);
        });
    }
}

// A controller id that is no plain folder name would lead the lists, and a removal, outside
// the workspace: it is not offered.
void ProjectGuidePage::onIdChanged(const QString &value)
{
    const QString id = value.isEmpty() ? ProjectFolders::currentRobotId() : value;
    if (!ProjectFolders::isValidRobotId(id))
        return;
    if (m_cmbId->findText(id, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_cmbId->addItem(id);
    m_cmbId->setCurrentText(id);
    // Offline the label names the controller of a project kept for another one.
    showCurrentProject();
}

void ProjectGuidePage::showCurrentProject()
{
    const QString value = doral::m(CurrentProject)->getString();
    const QString first = value.section(QLatin1Char('/'), 0, 0);
    const QString last = value.section(QLatin1Char('/'), -1);
    const QString name = last.isEmpty() ? tr("No Project") : last;
    const bool otherController = !first.isEmpty() && first != ProjectFolders::currentRobotId();
    m_lblCurProject->setText(otherController ? first + QLatin1Char('/') + name : name);
}

void ProjectGuidePage::refreshProjects(const QString &id)
{
    const QStringList projects = projectsOf(id);
    mestra::refreshComboBox(m_cmbProject, QStringList(tr("No Project")) + projects);
    // The item whose project is the current one exactly: a mere ending ("ba" for "a") would
    // let Reload, Edit and Remove act on another project.
    const QString current = doral::m(CurrentProject)->getString();
    for (int i = 0; i < projects.size(); ++i) {
        if (current == id + QLatin1Char('/') + projects.at(i)) {
            m_cmbProject->setCurrentIndex(i + 1);
            return;
        }
    }
}

QString ProjectGuidePage::projectName() const
{
    return m_cmbProject->currentIndex() > 0 ? m_cmbProject->currentText() : QString();
}

void ProjectGuidePage::reportError(const QString &text)
{
    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), text);
}

QString ProjectGuidePage::busyReason() const
{
    return ProjectJobs::busyReason();
}

// "_loading" holds from the confirmation to the end of the rebuild: the program editor
// leaves the project's files alone meanwhile.
void ProjectGuidePage::reloadProject()
{
    // A second switch would cut into the job on the files of the project open now.
    if (!mayOperate())
        return;
    const QString question =
        tr("Are you sure to switch to project %1?").arg(m_cmbProject->currentText());
    if (!mestra::ManagerHelper::askOk(QStringLiteral("q"), question, QMessageBox::Cancel))
        return;
    if (!mayOperate())
        return;
    std::unique_ptr<QProgressDialog> dialog = GuideProject::reloadDialog(this);
    doral::ModuleObject *project = doral::m(Project);
    project->set(this, QStringLiteral("_loading"), true);
    const QString name = projectName();
    project->set(this, QStringLiteral("cur_project"),
                 name.isEmpty() ? QString() : m_cmbId->currentText() + QLatin1Char('/') + name);
    GuideProject::showReloading(std::move(dialog));
    // The build writes record files from the lists: never from one still being filled.
    if (ProjectJobs::isBusy()) {
        const auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(ProjectJobs::instance(), &ProjectJobs::idle, listArea(),
                        [page = QPointer<ProjectGuidePage>(this), once] {
                            disconnect(*once);
                            if (page)
                                page->finishReload();
                        });
        return;
    }
    finishReload();
}

void ProjectGuidePage::finishReload()
{
    rebuildAll();
    doral::m(Project)->set(this, QStringLiteral("_loading"), false);
}

bool ProjectGuidePage::rebuildAll()
{
    for (doral::ModuleObject *kind : doral::m(Project)->cmobjs()) {
        if (kind->hasCmobj(QStringLiteral("built")))
            kind->set(this, QStringLiteral("built"), false);
    }
    KNHelper *helper = KNHelper::instance();
    return helper && helper->precompile(true);
}

// The pulled files replace the current project's on disk: every page reloads them, so none
// writes its old list over a pulled file at its next save.
void ProjectGuidePage::pull()
{
    if (!mayOperate())
        return;
    KNHelper *helper = KNHelper::instance();
    if (helper && helper->pullWorkspace(false, true)) {
        doral::ModuleObject *current = doral::m(CurrentProject);
        current->set(this, current->get());
    }
    refreshProjects(m_cmbId->currentText());
}

bool ProjectGuidePage::doAdd()
{
    setTitle(tr("Add New Project"));
    showWizard(new ProjectEditWizard(m_cmbId->currentText(), QString(), this, stepArea()));
    return true;
}

bool ProjectGuidePage::doEdit()
{
    const QString name = projectName();
    if (name.isEmpty()) {
        reportError(tr("Please select a nonempty project"));
        return false;
    }
    setTitle(tr("Edit Project: %1").arg(name));
    showWizard(new ProjectEditWizard(m_cmbId->currentText(), name, this, stepArea()));
    return true;
}

// A folder that could not be removed whole is left as it is on the controller: the push
// mirrors with deletion and would cut the project down there too.
bool ProjectGuidePage::doRemove()
{
    const QString name = projectName();
    if (name.isEmpty()) {
        reportError(tr("Cannot remove empty project"));
        return false;
    }
    if (!mestra::ManagerHelper::askOk(QStringLiteral("q"),
                                      tr("Are you sure to delete project %1?").arg(name)))
        return false;
    const QString id = m_cmbId->currentText();
    const QString folder = ProjectFolders::projectFolder(id, name);
    // A large project takes a while to remove: the walk runs on a worker meanwhile.
    runOffGuiThread<bool>(
        this, [folder] { return mestra::rmAll(folder); },
        [this, id, name, folder](bool &removed) { endRemoval(id, name, folder, removed); },
        tr("A project folder is being removed. Try again when it is gone."));
    return true;
}

void ProjectGuidePage::endRemoval(const QString &id, const QString &name, const QString &folder,
                                  bool removed)
{
    if (!removed) {
        reportError(tr("Remove folder %1 failed").arg(folder));
        refreshProjects(id);
        return;
    }
    mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                    tr("Project %1 removed").arg(name));
    doral::ModuleObject *current = doral::m(CurrentProject);
    if (current->getString() == id + QLatin1Char('/') + name)
        current->set(this, QString());
    refreshProjects(id);
    if (KNHelper *helper = KNHelper::instance())
        helper->pushWorkspace(true);
}

bool ProjectGuidePage::doExport()
{
    setTitle(tr("Export Project"));
    showWizard(new ProjectImexportWizard(false, this, stepArea()));
    return true;
}

bool ProjectGuidePage::doImport()
{
    setTitle(tr("Import Project"));
    showWizard(new ProjectImexportWizard(true, this, stepArea()));
    return true;
}

bool ProjectGuidePage::doFinish()
{
    refreshProjects(m_cmbId->currentText());
    rebuildAll();
    return true;
}

// The whole page, as the setting pages have it: switching, pulling and pushing are as
// much the robot's business as the operation bar.
void ProjectGuidePage::updateAvailability()
{
    mestra::BaseSettingPage::updateAvailability();
}

} // namespace plova
