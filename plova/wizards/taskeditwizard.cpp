/*
 * Drives the task step of the task wizard. It builds a form, fills it from the "_edit" record and
 * the task list, and on Next checks the name, works out the file entries, picks whether the file
 * step comes before the commit, and writes the form back into "_edit". next() relies on load()
 * having put "No Task" at index 0 of the foreground list, and on the main checkbox showing whether
 * main.mod was on disk. The main entry is worked out twice: first on a copy, to ask about stray
 * files, then on the record itself, so a refused question leaves the record untouched.
 */
#include "taskeditwizard.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "project/baseguidepage.h"
#include "taskfolder.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <mestra/managerhelper.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <memory>

namespace plova {

namespace {

// Prefix of the module tree this wizard reads and writes: "_edit", "_list" and "default.files.#0"
// below it.
const QString Tasks = QStringLiteral("plova.project.task");
// Both the name of the main module entry (matched in any case) and, with ".mod" added, the file
// looked for in the task folder.
const QString MainModule = QStringLiteral("main");
// The project build writes into this folder of the project and empties it on a
// full build: a task of that name would lose its modules.
const QString BuildFolder = QStringLiteral("_build");

// Caps the name and description fields; a changed name is further held to MaxNameLength by
// KNHelper::checkName in next().
constexpr int MaxTextLength = 256;
constexpr int MaxNameLength = 20;

doral::ModuleObject *editNode()
{
    return doral::m(doral::mName(Tasks, QStringLiteral("_edit")));
}

doral::StateManager *states()
{
    return doral::StateManager::instance();
}

// True for an entry named main in any case, e.g. "Main" or "MAIN".
bool isMainEntry(const doral::ModuleObject *entry)
{
    return entry->cmobj(QStringLiteral("name"))->getString().toLower() == MainModule;
}

QComboBox *comboBox(QWidget *parent, const char *object, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(object));
    // A plain view, so that the theme's style sheets reach the drop-down list.
    box->setView(new QListView(box));
    box->addItems(items);
    return box;
}

// Hands the box's grid back through grid so the caller can fill it; column 1, the field column,
// takes the spare width.
QGroupBox *group(QWidget *parent, const QString &title, QGridLayout **grid)
{
    auto *box = new QGroupBox(title, parent);
    *grid = new QGridLayout(box);
    (*grid)->setColumnStretch(1, 1);
    return box;
}

} // namespace

TaskEditWizard::TaskEditWizard(BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
{
    buildForm();
    // Without a grammar the name field takes any text up to MaxTextLength; next() still refuses
    // the build folder's name and, when a KNHelper exists, a changed name it rejects.
    if (const KNGrammar *grammar = KNHelper::grammar()) {
        m_edtName->setValidator(new QRegularExpressionValidator(
            QRegularExpression(grammar->pattern(QStringLiteral("p_name"))), m_edtName));
    }
    // Must follow buildForm(), since it fills the widgets made there.
    load();
}

void TaskEditWizard::buildForm()
{
    setObjectName(QStringLiteral("TaskEditWizard"));
    auto *layout = new QVBoxLayout(this);
    QGridLayout *grid = nullptr;

    QGroupBox *basic = group(this, tr("Basic Info"), &grid);
    m_edtName = new QLineEdit(basic);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtDescription = new QLineEdit(basic);
    m_edtDescription->setObjectName(QStringLiteral("edtDescription"));
    for (QLineEdit *edit : {m_edtName, m_edtDescription})
        edit->setMaxLength(MaxTextLength);
    grid->addWidget(new QLabel(tr("Name"), basic), 0, 0);
    grid->addWidget(m_edtName, 0, 1);
    grid->addWidget(new QLabel(tr("Description"), basic), 1, 0);
    grid->addWidget(m_edtDescription, 1, 1);
    layout->addWidget(basic);

    QGroupBox *info = group(this, tr("Task Info"), &grid);
    m_cmbType = comboBox(info, "cmbType", {tr("Normal"), tr("Motion")});
    m_cmbTrust = comboBox(info, "cmbTrust", {tr("NoSafety"), tr("SysStop")});
    // Index 0 stands for no foreground task; load() appends the other tasks' names after it, and
    // writeBack() stores an empty pre_task for it.
    m_cmbPre = comboBox(info, "cmbPre", {tr("No Task")});
    grid->addWidget(new QLabel(tr("Type"), info), 0, 0);
    grid->addWidget(m_cmbType, 0, 1);
    grid->addWidget(new QLabel(tr("Trust Level"), info), 1, 0);
    grid->addWidget(m_cmbTrust, 1, 1);
    grid->addWidget(new QLabel(tr("Foreground Task"), info), 2, 0);
    grid->addWidget(m_cmbPre, 2, 1);
    layout->addWidget(info);

    QGroupBox *running = group(this, tr("Running Property"), &grid);
    m_chbAutoStart = new QCheckBox(tr("Enable"), running);
    m_chbAutoStart->setObjectName(QStringLiteral("chbAutoStart"));
    m_cmbPriority = comboBox(running, "cmbPriority", {tr("Low"), tr("Medium"), tr("High")});
    grid->addWidget(new QLabel(tr("Auto Start"), running), 0, 0);
    grid->addWidget(m_chbAutoStart, 0, 1);
    grid->addWidget(new QLabel(tr("Priority"), running), 1, 0);
    grid->addWidget(m_cmbPriority, 1, 1);
    layout->addWidget(running);

    QGroupBox *files = group(this, tr("Creating Files"), &grid);
    m_chbMain = new QCheckBox(tr("Generate"), files);
    m_chbMain->setObjectName(QStringLiteral("chbMain"));
    m_chbMain->setChecked(true);
    m_rdbNoFile = new QRadioButton(tr("Do not create"), files);
    m_rdbNoFile->setObjectName(QStringLiteral("rdbNoFile"));
    m_rdbNoFile->setChecked(true);
    m_rdbFile = new QRadioButton(tr("Create now"), files);
    m_rdbFile->setObjectName(QStringLiteral("rdbFile"));
    auto *choice = new QHBoxLayout;
    choice->addWidget(m_rdbNoFile);
    choice->addWidget(m_rdbFile);
    choice->addStretch(1);
    grid->addWidget(new QLabel(tr("Main Function"), files), 0, 0);
    grid->addWidget(m_chbMain, 0, 1);
    grid->addWidget(new QLabel(tr("Other Function"), files), 1, 0);
    grid->addLayout(choice, 1, 1);
    layout->addWidget(files);
    layout->addStretch(1);
}

// The task being edited is not offered as its own foreground task; a stored
// reference to itself, like one to a task that is gone, shows "No Task".
void TaskEditWizard::load()
{
    const doral::ModuleObject *edit = editNode();
    const auto field = [edit](const char *key) { return edit->cmobj(QLatin1String(key)); };
    // -1 when the record has no id, so no row of the list is skipped.
    const int ownRow = field("id")->getInt(-1);
    const doral::ModuleObject *rows = doral::m(doral::mName(Tasks, QStringLiteral("_list")));
    for (int row = 0; row < rows->size(); ++row) {
        if (row != ownRow)
            m_cmbPre->addItem(rows->cmobj(row)->cmobj(QStringLiteral("name"))->getString());
    }

    m_edtName->setText(field("name")->getString());
    m_edtDescription->setText(field("description")->getString());
    m_cmbType->setCurrentIndex(field("type")->getString() == QLatin1String("motion") ? 1 : 0);
    m_chbAutoStart->setChecked(field("auto_start")->getBool(false));
    const int priority = field("priority")->getInt(0);
    // A stored value outside the three items falls back to Low: e.g. 3 or -1 gives index 0.
    m_cmbPriority->setCurrentIndex(
        priority >= 0 && priority < m_cmbPriority->count() ? priority : 0);
    const QString pre = field("pre_task")->getString();
    // findText gives -1 for a name not in the list; a match at index 0 (the "No Task" text itself)
    // is also taken as none, hence the > 0 test below.
    const int preIndex = pre.isEmpty() ? 0 : m_cmbPre->findText(pre);
    m_cmbPre->setCurrentIndex(preIndex > 0 ? preIndex : 0);
    m_cmbTrust->setCurrentIndex(
        field("trust_level")->getString() == QLatin1String("sysstop") ? 1 : 0);

    const QString folder = TaskFolder::diskPath(edit);
    // A main.mod already on disk clears Generate. updateMainEntry() then adds no main entry, and
    // keeps one that is there while its file stands, so the commit does not delete that file.
    if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(MainModule + ".mod")))
        m_chbMain->setChecked(false);
    // A task with no file entries opens on "Create now", which routes through the file step.
    if (field("files")->size() == 0)
        m_rdbFile->setChecked(true);
}

bool TaskEditWizard::next()
{
    doral::ModuleObject *edit = editNode();
    const QString name = m_edtName->text();
    // Compared in any case, so "_BUILD" is refused as well.
    if (name.compare(BuildFolder, Qt::CaseInsensitive) == 0) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("error"), tr("Task name %1 is reserved").arg(name));
        return false;
    }
    // An unchanged name is not checked again, so a task whose stored name breaks the current rules
    // can still be edited.
    if (name != edit->cmobj(QStringLiteral("name"))->getString()) {
        KNHelper *helper = KNHelper::instance();
        if (helper && !helper->checkName(name, tr("task"), MaxNameLength, true))
            return false;
    }

    const QString folder = TaskFolder::diskPath(edit);
    // Computed once and passed to both updateMainEntry() calls below, so the copy and the record
    // get the same main entry.
    const bool mainOnDisk
        = !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(MainModule + ".mod"));
    // The entries as Next leaves them, worked out on a copy: a refused question
    // changes nothing.
    std::unique_ptr<doral::ModuleObject> files(new doral::ModuleObject(QStringLiteral("files")));
    files->copyFrom(this, edit->cmobj(QStringLiteral("files")), true, false);
    updateMainEntry(files.get(), mainOnDisk);
    // Asked only when going straight to the commit; with "Create now" the file step asks on its
    // own Next.
    if (!m_rdbFile->isChecked()
        && !TaskFolder::confirmRemoval(
            TaskFolder::strayFiles(folder, TaskFolder::keptNames(files.get())))) {
        return false;
    }

    // The route and the record change only after the question is accepted, so a refusal leaves
    // both as they were.
    chainSteps();
    updateMainEntry(edit->cmobj(QStringLiteral("files")), mainOnDisk);
    writeBack();
    return true;
}

void TaskEditWizard::updateMainEntry(doral::ModuleObject *files, bool mainOnDisk)
{
    bool hasMain = false;
    for (const doral::ModuleObject *entry : files->cmobjs())
        hasMain = hasMain || isMainEntry(entry);
    // Checked with no main entry: one is appended, copied from the task defaults' first file
    // entry.
    if (m_chbMain->isChecked() && !hasMain) {
        auto *entry = new doral::ModuleObject(doral::ModuleObject::generateId(files));
        entry->copyFrom(
            this, doral::m(doral::mName(Tasks, QStringLiteral("default.files.#0"))), true, false);
        files->insert(this, entry, -1);
    } else if (!m_chbMain->isChecked() && hasMain && !mainOnDisk) {
        // Backwards, so removing an entry does not shift those still to be checked; every entry
        // named main goes, not just the first. Unchecked while main.mod is on disk leaves the
        // entries alone.
        for (int i = files->size() - 1; i >= 0; --i) {
            if (isMainEntry(files->cmobj(i)))
                files->remove(this, doral::mIndex(i));
        }
    }
}

void TaskEditWizard::chainSteps()
{
    QObject *page = owner();
    doral::StateObject *current = states()->current(page);
    doral::StateObject *finish = states()->get(page, QStringLiteral("finish"));
    // "Create now" routes current → "file" → "finish"; otherwise current goes straight to
    // "finish".
    if (m_rdbFile->isChecked()) {
        doral::StateObject *file = states()->get(page, QStringLiteral("file"));
        file->setValue(-1);
        current->setNextState(file, true);
        file->setNextState(finish, false);
    } else {
        current->setNextState(finish, false);
    }
}

void TaskEditWizard::writeBack()
{
    doral::ModuleObject *edit = editNode();
    edit->set(this, QStringLiteral("name"), m_edtName->text());
    edit->set(this, QStringLiteral("description"), m_edtDescription->text());
    edit->set(this, QStringLiteral("type"),
        m_cmbType->currentIndex() == 1 ? QStringLiteral("motion") : QStringLiteral("normal"));
    edit->set(this, QStringLiteral("auto_start"), m_chbAutoStart->isChecked());
    edit->set(this, QStringLiteral("priority"), m_cmbPriority->currentIndex());
    edit->set(this, QStringLiteral("trust_level"),
        m_cmbTrust->currentIndex() == 1 ? QStringLiteral("sysstop") : QStringLiteral("nosafety"));
    // Index 0 is "No Task", stored as an empty pre_task, which load() maps back to index 0.
    edit->set(this, QStringLiteral("pre_task"),
        m_cmbPre->currentIndex() > 0 ? m_cmbPre->currentText() : QString());
}

bool TaskEditWizard::previous()
{
    // Back always leads to the guide page's "idle" step.
    setPreviousStep(QStringLiteral("idle"));
    return true;
}

} // namespace plova
