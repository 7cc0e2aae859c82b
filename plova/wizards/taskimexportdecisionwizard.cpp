#include "taskimexportdecisionwizard.h"

#include "importoptions.h"

#include "checktable.h"
#include "language/knhelper.h"
#include "language/namerules.h"
#include "project/baseguidepage.h"
#include "taskfolder.h"
#include "wizardnames.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plova {

namespace {

const QString Tasks = QStringLiteral("plova.project.task");
const QString ModuleSuffix = QStringLiteral(".mod");
// The project build's folder: a task of that name would lose its modules to the build.
const QString BuildFolder = QStringLiteral("_build");
constexpr int MaxTaskNameLength = 20;

QString nameOf(const doral::ModuleObject *record)
{
    return record->cmobj(QStringLiteral("name"))->getString();
}

QStringList names(const doral::ModuleObject *list)
{
    QStringList result;
    for (const doral::ModuleObject *record : list->cmobjs())
        result.append(nameOf(record));
    return result;
}

// The first name in list equal to name, letter case ignored; empty when none.
QString sameName(const QStringList &list, const QString &name)
{
    for (const QString &other : list) {
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return other;
    }
    return QString();
}

} // namespace

TaskImexportDecisionWizard::TaskImexportDecisionWizard(
    bool isImport, BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_isImport(isImport)
    , m_taskList(doral::m(doral::mName(Tasks, QStringLiteral("_list"))))
{
    buildForm();
    setTexts();
    m_lblTask->hide();
    m_cmbTask->hide();
    if (!m_isImport) {
        m_gpbOptions->hide();
        m_lblState->hide();
        m_lblStateContent->hide();
        fillTasks();
    }
    QStringList tasks = names(m_taskList);
    tasks.sort(Qt::CaseSensitive);
    m_cmbTask->addItems(tasks);
    connect(m_radioTask, &QRadioButton::clicked, this, &TaskImexportDecisionWizard::radioChange);
    connect(m_radioMod, &QRadioButton::clicked, this, &TaskImexportDecisionWizard::radioChange);
    connect(m_cmbTask, &QComboBox::currentTextChanged, this, [this](const QString &task) {
        if (!m_isImport)
            fillModules(task);
    });
    QMetaObject::connectSlotsByName(this);
}

void TaskImexportDecisionWizard::buildForm()
{
    setObjectName(QStringLiteral("TaskImexportDecisionWizard"));
    auto *layout = new QVBoxLayout(this);

    auto *modes = new QHBoxLayout;
    m_radioTask = new QRadioButton(this);
    m_radioTask->setObjectName(QStringLiteral("radioTask"));
    m_radioTask->setChecked(true);
    m_radioMod = new QRadioButton(this);
    m_radioMod->setObjectName(QStringLiteral("radioMod"));
    modes->addWidget(m_radioTask);
    modes->addWidget(m_radioMod);
    modes->addStretch(1);
    layout->addLayout(modes);

    auto *state = new QHBoxLayout;
    m_lblState = new QLabel(tr("State:"), this);
    m_lblState->setObjectName(QStringLiteral("lblState"));
    m_lblStateContent = italicNote(tr("Both the import task and the Mod need to select the parent "
                                  "directory of the target file."),
        this);
    m_lblStateContent->setObjectName(QStringLiteral("lblStateContent"));
    state->addWidget(m_lblState);
    state->addWidget(m_lblStateContent, 1);
    layout->addLayout(state);

    m_gpbTask = new QGroupBox(this);
    m_gpbTask->setObjectName(QStringLiteral("gpbTask"));
    auto *grid = new QGridLayout(m_gpbTask);
    m_edtPath = new QLineEdit(m_gpbTask);
    m_edtPath->setObjectName(QStringLiteral("edtPath"));
    m_edtPath->setReadOnly(true);
    auto *open = new QPushButton(tr("Open"), m_gpbTask);
    open->setObjectName(QStringLiteral("btnOpen"));
    open->setProperty("func", QStringLiteral("operation"));
    m_lblTask = new QLabel(tr("Task"), m_gpbTask);
    m_lblTask->setObjectName(QStringLiteral("lblTask"));
    m_cmbTask = new QComboBox(m_gpbTask);
    m_cmbTask->setObjectName(QStringLiteral("cmbTask"));
    m_cmbTask->setView(new QListView(m_cmbTask));
    grid->addWidget(new QLabel(tr("Selection Path"), m_gpbTask), 0, 0);
    grid->addWidget(m_edtPath, 0, 1);
    grid->addWidget(open, 0, 2);
    grid->addWidget(m_lblTask, 1, 0);
    grid->addWidget(m_cmbTask, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(m_gpbTask);

    m_gpbOptions = new ImportOptions(
        tr("If have duplicate elements in the imported content, choose one of the following.The "
           "new element is renamed by default,you can also choose to override existing project."),
        false, this);
    layout->addWidget(m_gpbOptions);

    m_items = new CheckTable({tr("Name"), tr("Description")}, this);
    layout->addWidget(m_items->group(), 1);
}

void TaskImexportDecisionWizard::setTexts()
{
    const QString direction = m_isImport ? tr("Import") : tr("Export");
    m_radioTask->setText(m_isImport ? tr("Import Task") : tr("Export Task"));
    m_radioMod->setText(m_isImport ? tr("Import Mod") : tr("Export Mod"));
    m_gpbTask->setTitle(tr("%1 %2").arg(direction, m_taskMode ? tr("Task") : tr("Mod")));
}

void TaskImexportDecisionWizard::radioChange(bool)
{
    m_taskMode = m_radioTask->isChecked();
    m_lblTask->setVisible(!m_taskMode);
    m_cmbTask->setVisible(!m_taskMode);
    setTexts();
    if (m_isImport)
        m_items->clear();
    else if (m_taskMode)
        fillTasks();
    else
        fillModules(m_cmbTask->currentText());
}

void TaskImexportDecisionWizard::fillTasks()
{
    m_items->fill({names(m_taskList)}, false);
}

void TaskImexportDecisionWizard::fillModules(const QString &task)
{
    const doral::ModuleObject *row = taskRow(task);
    if (row && row->hasCmobj(QStringLiteral("files")))
        m_items->fill({names(row->cmobj(QStringLiteral("files")))}, false);
}

doral::ModuleObject *TaskImexportDecisionWizard::taskRow(const QString &name) const
{
    for (doral::ModuleObject *row : m_taskList->cmobjs()) {
        if (nameOf(row) == name)
            return row;
    }
    return nullptr;
}

void TaskImexportDecisionWizard::on_btnOpen_clicked()
{
    const QString path = QFileDialog::getExistingDirectory(
        nullptr, m_isImport ? tr("Open file") : tr("Save file"), QDir::currentPath());
    if (!path.isEmpty())
        choosePath(path);
}

void TaskImexportDecisionWizard::choosePath(const QString &path)
{
    m_edtPath->setText(QDir::current().relativeFilePath(path));
    if (m_isImport)
        fillFromFolder();
}

// Hidden folders (".git") are no tasks and are not offered.
void TaskImexportDecisionWizard::fillFromFolder()
{
    const QDir folder(m_edtPath->text());
    QStringList items;
    if (m_taskMode) {
        items = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    } else {
        for (const QString &file :
            folder.entryList({QStringLiteral("*.mod")}, QDir::Files, QDir::Name)) {
            items.append(file.chopped(ModuleSuffix.size()));
        }
    }
    m_items->fill({items}, false);
}

bool TaskImexportDecisionWizard::previous()
{
    return false;
}

bool TaskImexportDecisionWizard::next()
{
    if (m_isImport) {
        if (m_items->checkedRows().isEmpty()) {
            setNextStepUnlessLinked(QStringLiteral("idle"));
            return true;
        }
        if (!m_taskMode && !taskRow(m_cmbTask->currentText())) {
            mestra::ManagerHelper::throwLog(
                this, QStringLiteral("warning"), tr("Please select a task"));
            return false;
        }
        const QString link = firstLinkToImport();
        if (!link.isEmpty()) {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                tr("The entry \"%1\" may not be imported: it is a link").arg(link));
            return false;
        }
        QStringList refused;
        const int ticked = m_items->checkedRows().size();
        const bool copied = importItems(&refused);
        const QString refusedNames = refused.join(QStringLiteral(", "));
        if (refused.size() == ticked) {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                tr("No item was imported, their names are not allowed: %1").arg(refusedNames));
        } else if (!refused.isEmpty()) {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                tr("These items were not imported, their names are not allowed: %1")
                    .arg(refusedNames));
        }
        doral::m(doral::mName(Tasks, QStringLiteral("built")))->set(this, false);
        // A half import is not pushed: the operator sees what arrived and decides.
        // When nothing arrived there is no success to report and nothing to push.
        if (copied && refused.size() < ticked) {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                refused.isEmpty()
                    ? tr("Import success!")
                    : tr("%1 of %2 items imported.").arg(ticked - refused.size()).arg(ticked));
            if (KNHelper *helper = KNHelper::instance())
                helper->precompile(true);
        } else if (!copied) {
            mestra::ManagerHelper::throwLog(
                this, QStringLiteral("warning"), tr("Copy files failed!"));
        }
        setNextStepUnlessLinked(QStringLiteral("idle"));
        return true;
    }

    const QString folder = m_edtPath->text();
    if (folder.isEmpty()) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"), tr("Export path can not be empty!"));
        return false;
    }
    const QString shown = QFileInfo(folder).fileName().section(QLatin1Char('.'), 0, 0);
    if (!exportItems(folder)) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"), tr("Export failed to %1!").arg(shown));
        return false;
    }
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("info"), tr("Export success to %1!").arg(shown));
    setNextStepUnlessLinked(QStringLiteral("idle"));
    return true;
}

// A link in what is imported would bring whatever it points at into the project, which is
// then pushed to the controller: such an import is refused before anything is copied.
QString TaskImexportDecisionWizard::firstLinkToImport() const
{
    const QDir folder(m_edtPath->text());
    for (int row : m_items->checkedRows()) {
        const QString name = m_items->text(row);
        const QString link = mestra::firstLink(
            folder.filePath(m_taskMode ? name : name + ModuleSuffix));
        if (!link.isEmpty())
            return link;
    }
    return QString();
}

bool TaskImexportDecisionWizard::importItems(QStringList *refused)
{
    const QString folder = m_edtPath->text();
    const QString task = m_cmbTask->currentText();
    for (int row : m_items->checkedRows()) {
        const QString name = m_items->text(row);
        const Copy result = m_taskMode ? importTask(folder, name, refused)
                                       : importModule(folder, name, task, refused);
        if (result == Copy::Failed) {
            if (!m_taskMode)
                syncTaskFiles(task);
            return false;
        }
    }
    if (!m_taskMode)
        syncTaskFiles(task);
    return true;
}

// A task clashes with a row of the list and with a folder of the project, letter case
// ignored (the language ignores it, and the folder would be shared).
bool TaskImexportDecisionWizard::taskNameTaken(const QString &name) const
{
    const QStringList folders
        = QDir(KNHelper::workspacePath(QString()))
              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return !sameName(names(m_taskList), name).isEmpty() || !sameName(folders, name).isEmpty();
}

bool TaskImexportDecisionWizard::isValidTaskName(const QString &name, bool clash) const
{
    if (name.compare(BuildFolder, Qt::CaseInsensitive) == 0)
        return false;
    if (clash) {
        return name.size() <= MaxTaskNameLength && NameRules::isIdentifier(name)
            && WizardNames::isModuleName(name);
    }
    KNHelper *helper = KNHelper::instance();
    return helper && helper->checkName(name, tr("task"), MaxTaskNameLength, false);
}

TaskImexportDecisionWizard::Copy TaskImexportDecisionWizard::importTask(
    const QString &folder, const QString &name, QStringList *refused)
{
    const bool clash = taskNameTaken(name);
    if (!isValidTaskName(name, clash)) {
        refused->append(name);
        return Copy::Refused;
    }
    QString taskName = name;
    doral::ModuleObject *existing = nullptr;
    if (clash && m_gpbOptions->rule() == ImportOptions::Rename) {
        taskName = WizardNames::freeName(name, [this](const QString &candidate) {
            return candidate.size() <= MaxTaskNameLength
                && (taskNameTaken(candidate) || !isValidTaskName(candidate, false));
        });
        if (taskName.size() > MaxTaskNameLength) {
            refused->append(name);
            return Copy::Refused;
        }
    } else if (clash) {
        const QString rowName = sameName(names(m_taskList), name);
        existing = rowName.isEmpty() ? nullptr : taskRow(rowName);
        if (existing)
            taskName = rowName;
    }
    const QString target = KNHelper::workspacePath(QString(), taskName);
    const bool newFolder = !QFileInfo::exists(target);
    if (!mestra::copyDirectoryFiles(QDir(folder).filePath(name), target, true)) {
        // What a new task brought is taken back; a merged one keeps what arrived.
        if (newFolder)
            mestra::rmAll(target);
        else if (existing)
            syncTaskFiles(taskName);
        return Copy::Failed;
    }
    if (!existing) {
        auto *row = new doral::ModuleObject(doral::ModuleObject::generateId(m_taskList));
        row->copyFrom(this, doral::m(doral::mName(Tasks, QStringLiteral("default"))), true, false);
        row->set(this, QStringLiteral("name"), taskName);
        m_taskList->insert(this, row, -1);
    }
    syncTaskFiles(taskName);
    return Copy::Done;
}

TaskImexportDecisionWizard::Copy TaskImexportDecisionWizard::importModule(
    const QString &folder, const QString &name, const QString &task, QStringList *refused)
{
    if (!WizardNames::isModuleName(name)) {
        refused->append(name);
        return Copy::Refused;
    }
    const QString taskFolder = KNHelper::workspacePath(QString(), task);
    const doral::ModuleObject *row = taskRow(task);
    QStringList taken = names(row->cmobj(QStringLiteral("files")));
    taken += TaskFolder::moduleNames(taskFolder);
    QString moduleName = name;
    const QString clash = sameName(taken, name);
    if (!clash.isEmpty()) {
        if (m_gpbOptions->rule() == ImportOptions::Rename) {
            moduleName = WizardNames::freeName(name, [&taken](const QString &candidate) {
                return !sameName(taken, candidate).isEmpty()
                    || !WizardNames::isModuleName(candidate);
            });
        } else {
            moduleName = clash;
        }
    }
    if (!mestra::copyFile(QDir(folder).filePath(name + ModuleSuffix),
            QDir(taskFolder).filePath(moduleName + ModuleSuffix), true)) {
        return Copy::Failed;
    }
    return Copy::Done;
}

bool TaskImexportDecisionWizard::exportItems(const QString &folder)
{
    const QString task = m_cmbTask->currentText();
    for (int row : m_items->checkedRows()) {
        const QString name = m_items->text(row);
        const QString target = QDir(folder).filePath(name);
        const bool copied = m_taskMode
            ? mestra::copyDirectoryFiles(KNHelper::workspacePath(QString(), name), target, true)
            : mestra::copyFile(
                KNHelper::workspacePath(name + ModuleSuffix, task), target + ModuleSuffix, true);
        if (!copied)
            return false;
    }
    return true;
}

void TaskImexportDecisionWizard::syncTaskFiles(const QString &task)
{
    doral::ModuleObject *row = taskRow(task);
    if (!row || !row->hasCmobj(QStringLiteral("files")))
        return;
    TaskFolder::syncEntries(this, row->cmobj(QStringLiteral("files")),
        TaskFolder::moduleNames(KNHelper::workspacePath(QString(), task)));
    row->activate(this, row, doral::ModuleObject::ContentChanged);
}

} // namespace plova
