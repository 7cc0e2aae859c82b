/*
 * A wizard step that creates a new project folder or renames an existing one under the robot id,
 * then chains the owner page's state machine towards "finish". The constructor builds the form.
 * The generator box is enabled only when isNew() holds, and for a rename "Add Later" is
 * preselected. next checks the trimmed name and the robot id, then creates or renames the folder.
 * After that it may add the default task, and finally it links the ticked import states. The check
 * boxes in m_imports line up index by index with importSteps, and chainSteps relies on this to
 * find each box's state.
 */
#include "projecteditwizard.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "project/baseguidepage.h"
#include "projectfolders.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <mestra/managerhelper.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace plova {

namespace {

// Holds the current project as "robotId/name". Setting it is what makes the record pages switch
// projects.
const QString CurrentProject = QStringLiteral("plova.project.cur_project");
const QString Tasks = QStringLiteral("plova.project.task");
// Used both as the task row's name and as the workspace folder whose module files are checked.
const QString DefaultTask = QStringLiteral("task0");

// The import steps a new project may run, in the order they run whatever the
// order of ticking: the state, the row label and the check box.
struct ImportStep
{
    const char *state;
    const char *object;
    const char *label; // null: the box stands alone in its row
    const char *text;
};

// The array order sets three things: the rows of the form, the order of m_imports, and the order
// in which chainSteps links the ticked steps.
const ImportStep importSteps[] = {
    {"import_task", "chbImportTask", nullptr,
        QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Import task")},
    {"import_var", "chbImportVar", QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Variable"),
        QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Import variable")},
    {"import_point", "chbImportPoint", QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Point"),
        QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Import point")},
    {"import_io", "chbImportIo", QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "IO Signal"),
        QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Import IO signal")},
    {"import_user_frame", "chbImportUserFrame",
        QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "User Frame"),
        QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Import user frame")},
    {"import_tool", "chbImportTool", QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Tool"),
        QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Import tool")},
    {"import_wobj", "chbImportWobj", QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Work Object"),
        QT_TRANSLATE_NOOP("plova::ProjectEditWizard", "Import work object")},
};

doral::StateManager *states()
{
    return doral::StateManager::instance();
}

} // namespace

ProjectEditWizard::ProjectEditWizard(
    const QString &robotId, const QString &oldName, BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_robotId(robotId)
    , m_oldName(oldName)
{
    // Runs first because the validator and the initial text below need m_edtName to exist.
    buildForm();
    // Without a grammar no validator is set, so any text can be typed. next still checks it with
    // ProjectFolders::isValidName.
    if (const KNGrammar *grammar = KNHelper::grammar()) {
        m_edtName->setValidator(new QRegularExpressionValidator(
            QRegularExpression(grammar->pattern(QStringLiteral("p_name"))), m_edtName));
    }
    m_edtName->setText(oldName);
    // For a rename the generator cannot be used, and "Add Later" is checked, so next never adds a
    // default task when renaming.
    m_grbGenerator->setEnabled(isNew());
    if (!isNew())
        m_rdbNoTask->setChecked(true);
}

void ProjectEditWizard::buildForm()
{
    setObjectName(QStringLiteral("ProjectEditWizard"));
    auto *row = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;

    auto *basic = new QGroupBox(tr("Basic Info"), this);
    auto *basicLayout = new QGridLayout(basic);
    m_edtName = new QLineEdit(basic);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    basicLayout->addWidget(new QLabel(tr("Name"), basic), 0, 0);
    basicLayout->addWidget(m_edtName, 0, 1);
    left->addWidget(basic);

    auto *generator = new QGroupBox(tr("Configuration Generator"), this);
    generator->setObjectName(QStringLiteral("grbGenerator"));
    m_grbGenerator = generator;
    auto *grid = new QGridLayout(generator);
    auto *taskChoice = new QHBoxLayout;
    m_rdbAddTask = new QRadioButton(tr("Create default task"), generator);
    m_rdbAddTask->setObjectName(QStringLiteral("rdbAddTask"));
    m_rdbAddTask->setChecked(true);
    m_rdbNoTask = new QRadioButton(tr("Add Later"), generator);
    m_rdbNoTask->setObjectName(QStringLiteral("rdbNoTask"));
    taskChoice->addWidget(m_rdbAddTask);
    taskChoice->addWidget(m_rdbNoTask);
    taskChoice->addStretch(1);
    grid->addWidget(new QLabel(tr("Task List"), generator), 0, 0);
    grid->addLayout(taskChoice, 0, 1);
    // Row 0 holds the task choice, so the import boxes start at row 1 with one per row.
    int line = 1;
    for (const ImportStep &step : importSteps) {
        auto *box = new QCheckBox(tr(step.text), generator);
        box->setObjectName(QLatin1String(step.object));
        // A null label leaves column 0 of that row empty.
        if (step.label)
            grid->addWidget(new QLabel(tr(step.label), generator), line, 0);
        grid->addWidget(box, line, 1);
        // Appended in array order, so m_imports.at(i) belongs to importSteps[i].
        m_imports.append(box);
        ++line;
    }
    grid->setColumnStretch(1, 1);
    left->addWidget(generator);
    left->addStretch(1);

    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setTextFormat(Qt::RichText);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setText(QStringLiteral("<p><b>%1</b><br/>%2</p><p><b>%3</b><br/>%4</"
                                 "p><p><i>%5</i><br/>%6</p>")
                      .arg(tr("Project Content"),
                          tr("A project contains with tasks and related "
                             "configurations. All the "
                             "variables, points, IO signals, user frames, "
                             "tools, work objects will be "
                             "shared to each task."),
                          tr("Generator for New Project"),
                          tr("When you create a new project, the related "
                             "configuation can be created "
                             "or imported easily using this wizard."),
                          tr("Default task: task0"), tr("A normal task with main function")));

    // Stretch factors 7 and 3 give the form about 70% of the width and the note about 30%.
    row->addLayout(left, 7);
    row->addWidget(note, 3);
}

void ProjectEditWizard::report(const QString &text)
{
    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), text);
}

// The name is taken without the blanks the name pattern lets around it: " cell"
// and "cell" would otherwise be two folders that look the same.
bool ProjectEditWizard::next()
{
    const QString name = m_edtName->text().trimmed();
    if (!ProjectFolders::isValidName(name)) {
        report(tr("Try to add invalid project name"));
        return false;
    }
    // The folder is worked out before the robot id is checked so that the error message can name
    // the path.
    const QString folder = ProjectFolders::projectFolder(m_robotId, name);
    if (!ProjectFolders::isValidRobotId(m_robotId)) {
        report(tr("Cannot create path: %1").arg(folder));
        return false;
    }
    // If creating or renaming fails, nothing further runs: no task is added and no states are
    // linked.
    if (!(isNew() ? createProject(name, folder) : renameProject(name, folder)))
        return false;
    if (m_rdbAddTask->isChecked())
        addDefaultTask();
    chainSteps();
    return true;
}

bool ProjectEditWizard::previous()
{
    // Never allows stepping back from this page.
    return false;
}

bool ProjectEditWizard::makeFolder(const QString &folder)
{
    // mkpath also succeeds when the folder already exists.
    if (QDir().mkpath(folder))
        return true;
    report(tr("Cannot create path: %1").arg(folder));
    return false;
}

bool ProjectEditWizard::createProject(const QString &name, const QString &folder)
{
    // An existing folder is refused before the operator is asked to confirm.
    if (QFileInfo::exists(folder)) {
        report(tr("Project already exists"));
        return false;
    }
    // Any answer other than Ok stops here, before any folder is made.
    if (mestra::ManagerHelper::showMsg(QStringLiteral("q"),
            tr("Are you sure to create and switch to new project: %1?").arg(name),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        != QMessageBox::Ok) {
        return false;
    }
    if (!makeFolder(folder))
        return false;
    // Every record page reloads from the new, empty folder.
    doral::m(CurrentProject)->set(this, m_robotId + QLatin1Char('/') + name);
    return true;
}

bool ProjectEditWizard::renameProject(const QString &name, const QString &folder)
{
    if (QFileInfo::exists(folder)) {
        report(tr("Cannot rename to an existing project"));
        return false;
    }
    const QString oldFolder = ProjectFolders::projectFolder(m_robotId, m_oldName);
    // If the old folder is missing, an empty folder is made under the new name instead. The rename
    // still completes.
    if (QFileInfo::exists(oldFolder)) {
        if (!QDir().rename(oldFolder, folder)) {
            report(tr("Cannot rename path: %1 -> %2").arg(oldFolder, folder));
            return false;
        }
    } else if (!makeFolder(folder)) {
        return false;
    }
    doral::ModuleObject *current = doral::m(CurrentProject);
    // The current project changes only if it was the one being renamed. Otherwise the current
    // selection stays as it is.
    if (current->getString() == m_robotId + QLatin1Char('/') + m_oldName)
        current->set(this, m_robotId + QLatin1Char('/') + name);
    return true;
}

void ProjectEditWizard::addDefaultTask()
{
    doral::ModuleObject *rows = doral::m(doral::mName(Tasks, QStringLiteral("_list")));
    // If a row named task0 already exists, the method returns at once. No second row is inserted
    // and no files are created.
    for (const doral::ModuleObject *row : rows->cmobjs()) {
        if (row->cmobj(QStringLiteral("name"))->getString() == DefaultTask)
            return;
    }
    auto *task = new doral::ModuleObject(QStringLiteral("default_item"));
    // The new row starts as a copy of the task template and then gets its own name, description
    // and type.
    task->copyFrom(this, doral::m(doral::mName(Tasks, QStringLiteral("default"))), true, false);
    task->set(this, QStringLiteral("name"), DefaultTask);
    task->set(this, QStringLiteral("description"), tr("Default"));
    task->set(this, QStringLiteral("type"), QStringLiteral("motion"));

    const QDir folder(KNHelper::workspacePath(QString(), DefaultTask));
    KNHelper *helper = KNHelper::instance();
    for (const doral::ModuleObject *entry : task->cmobj(QStringLiteral("files"))->cmobjs()) {
        const QString module = entry->cmobj(QStringLiteral("name"))->getString();
        // The type defaults to "MOD". For example, a module "main" is looked for as "main.MOD" in
        // task0's workspace folder.
        const QString type = entry->cmobj(QStringLiteral("type"))->getString(QStringLiteral("MOD"));
        const QStringList present
            = folder.entryList({module + QLatin1Char('.') + type}, QDir::Files);
        // Only files that are missing are created. Without a KNHelper instance none are created,
        // but the row is still added.
        if (present.isEmpty() && helper)
            helper->createTaskFile(this, module, DefaultTask, true);
    }
    // Added whole, so that the task list shows the row with its content at once.
    rows->insert(this, task, -1);
}

// Every link along the chain is set on each run, so a link left from an earlier
// run (other boxes ticked) never leads astray.
void ProjectEditWizard::chainSteps()
{
    QObject *page = owner();
    // Linking starts from the page's current state.
    doral::StateObject *current = states()->current(page);
    if (isNew()) {
        // Links follow the array order, not the order of ticking. For example, with Tool and
        // Variable ticked the chain is current → import_var → import_tool → finish.
        for (int i = 0; i < m_imports.size(); ++i) {
            if (!m_imports.at(i)->isChecked())
                continue;
            doral::StateObject *step = states()->get(page, QLatin1String(importSteps[i].state));
            current->setNextState(step, true);
            current = step;
        }
    }
    // The last state reached links to "finish". For a rename, or when no box is ticked, this is
    // the current state itself.
    current->setNextState(states()->get(page, QStringLiteral("finish")), true);
}

} // namespace plova
