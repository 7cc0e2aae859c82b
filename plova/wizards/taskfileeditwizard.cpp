/*
 * Drives the file step of the task wizard. The task's file entries are copied into a working node,
 * shown as one table row per entry, and edited through an inline name and description box; only
 * Next copies the working node back onto the task's files. The table follows the working node
 * through its added, removed and content-changed signals, so each row index equals its entry's
 * index, and every change goes to the node first. Each entry carries the name its file had on disk
 * when the wizard opened, from which Ok works out old_name for a rename. Refresh reconciles the
 * entries with the modules found in the task folder.
 */
#include "taskfileeditwizard.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "project/baseguidepage.h"
#include "taskfolder.h"
#include "wizardnames.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/managerhelper.h>
#include <mestra/widgethelpers.h>

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace plova {

namespace {

constexpr int MaxTextLength = 256;
// The name an entry's file has on disk since the wizard opened; absent for an
// entry added here. Kept on the working node itself, so it follows the entry
// when rows shift.
const char OpenedName[] = "openedName";

QString text(const doral::ModuleObject *entry, const char *key)
{
    return entry->cmobj(QLatin1String(key))->getString();
}

QTableWidgetItem *centredItem(const QString &text = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QPushButton *operationButton(QWidget *parent, const char *object)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(object));
    button->setProperty("func", QStringLiteral("operation"));
    return button;
}

} // namespace

// files is the task's own files node and is written only in next(); every edit goes to
// m_workingFiles.
TaskFileEditWizard::TaskFileEditWizard(
    doral::ModuleObject *files, BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_taskFiles(files)
    , m_workingFiles(new doral::ModuleObject(QStringLiteral("files")))
{
    buildForm();
    if (const KNGrammar *grammar = KNHelper::grammar()) {
        m_edtName->setValidator(new QRegularExpressionValidator(
            QRegularExpression(grammar->pattern(QStringLiteral("p_name"))), m_edtName));
    }
    m_workingFiles->watch(true, false);
    // Copied before the signals below are connected, so the rows for these entries are made in
    // this loop rather than by addFile().
    m_workingFiles->copyFrom(this, files, true, false);
    for (doral::ModuleObject *entry : m_workingFiles->cmobjs()) {
        const QString oldName = text(entry, "old_name");
        // An entry still carrying old_name was renamed but not committed, so its file on disk
        // still has the old name: old_name "motor" with name "drive" records "motor".
        entry->setProperty(OpenedName, oldName.isEmpty() ? text(entry, "name") : oldName);
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, centredItem(text(entry, "name")));
        m_table->setItem(row, 1, centredItem(text(entry, "description")));
    }
    m_table->resizeRowsToContents();

    doral::ModuleObject *working = m_workingFiles.get();
    connect(working, &doral::ModuleObject::added, this, &TaskFileEditWizard::addFile);
    connect(working, &doral::ModuleObject::removed, this, &TaskFileEditWizard::removeFile);
    connect(working, &doral::ModuleObject::activated, this,
        [this, working](doral::ModuleObject *item, int kind) {
            // Only a change reported for a direct child of the working node updates a row; its
            // position in the node is the row index.
            if (kind == doral::ModuleObject::ContentChanged && item && item->pmobj() == working) {
                changeFile(item->indexInPmobj());
            }
        });
    // Wires the on_<object>_clicked slots to the buttons by the object names buildForm() gave
    // them, so it has to come after buildForm().
    QMetaObject::connectSlotsByName(this);
}

TaskFileEditWizard::~TaskFileEditWizard() = default;

void TaskFileEditWizard::buildForm()
{
    setObjectName(QStringLiteral("TaskFileEditWizard"));
    auto *layout = new QVBoxLayout(this);

    auto *filesGroup = new QGroupBox(tr("Task Files"), this);
    filesGroup->setObjectName(QStringLiteral("groupBox_2"));
    auto *filesLayout = new QVBoxLayout(filesGroup);
    m_table = new QTableWidget(0, 2, filesGroup);
    m_table->setObjectName(QStringLiteral("tblWgtFiles"));
    m_table->setHorizontalHeaderLabels({tr("Name"), tr("Description")});
    // Cells are never edited in place; names change only through the edit box, where Ok validates
    // them.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setCornerButtonEnabled(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    filesLayout->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    // Each object name matches an on_<name>_clicked slot below, which is how the buttons reach
    // their handlers.
    const struct
    {
        const char *object;
        const char *icon;
    } tools[]
        = {{"btnRefresh", "sync"}, {"btnAdd", "add"}, {"btnEdit", "edit"}, {"btnRemove", "remove"}};
    for (const auto &tool : tools) {
        QPushButton *button = operationButton(filesGroup, tool.object);
        mestra::setThemeIcon(button, QStringLiteral("project"), QLatin1String(tool.icon));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    filesLayout->addLayout(buttons);
    layout->addWidget(filesGroup, 1);

    m_grbEdit = new QGroupBox(tr("Basic Info"), this);
    m_grbEdit->setObjectName(QStringLiteral("grbEdit"));
    auto *grid = new QGridLayout(m_grbEdit);
    m_edtName = new QLineEdit(m_grbEdit);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtDescription = new QLineEdit(m_grbEdit);
    m_edtDescription->setObjectName(QStringLiteral("edtDescription"));
    for (QLineEdit *edit : {m_edtName, m_edtDescription})
        edit->setMaxLength(MaxTextLength);
    grid->addWidget(new QLabel(tr("Name"), m_grbEdit), 0, 0);
    grid->addWidget(m_edtName, 0, 1);
    grid->addWidget(new QLabel(tr("Description"), m_grbEdit), 1, 0);
    grid->addWidget(m_edtDescription, 1, 1);
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    QPushButton *ok = operationButton(m_grbEdit, "btnOk");
    ok->setText(tr("Ok"));
    QPushButton *cancel = operationButton(m_grbEdit, "btnCancel");
    cancel->setText(tr("Cancel"));
    editButtons->addWidget(ok);
    editButtons->addWidget(cancel);
    grid->addLayout(editButtons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(m_grbEdit);
    // Hidden until Add or Edit opens it; Ok or Cancel hides it again.
    m_grbEdit->hide();
}

void TaskFileEditWizard::report(const QString &level, const QString &message)
{
    mestra::ManagerHelper::throwLog(this, level, message);
}

// The commit deletes what no entry names in the folder on disk: Next asks
// first.
bool TaskFileEditWizard::next()
{
    const QString folder = TaskFolder::diskPath(m_taskFiles->pmobj());
    // Stray files are those in the task folder that no working entry keeps. A refusal leaves the
    // task's files untouched and stays on this step.
    if (!TaskFolder::confirmRemoval(
            TaskFolder::strayFiles(folder, TaskFolder::keptNames(m_workingFiles.get())))) {
        return false;
    }
    // Only here do the edits reach the task's own files node.
    m_taskFiles->copyFrom(this, m_workingFiles.get(), true, true);
    setNextStep(QStringLiteral("finish"), true);
    return true;
}

bool TaskFileEditWizard::previous()
{
    // Back is allowed only when the guide has a step to go back to.
    return hasPreviousStep();
}

void TaskFileEditWizard::addFile(const QString &)
{
    // A blank row at the end, for the entry just inserted at -1. Its text arrives with the
    // ContentChanged that appendEntry() raises right after: with three rows the new one is row 3,
    // filled by changeFile(3).
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, centredItem());
    m_table->setItem(row, 1, centredItem());
}

void TaskFileEditWizard::changeFile(int index)
{
    // Rows and entries share indices; an index outside the table is reported, not applied.
    if (index < 0 || index >= m_table->rowCount()) {
        report(QStringLiteral("error"), tr("Change wrong file at: %1").arg(index));
        return;
    }
    const doral::ModuleObject *entry = m_workingFiles->cmobj(index);
    m_table->item(index, 0)->setText(text(entry, "name"));
    m_table->item(index, 1)->setText(text(entry, "description"));
    m_table->resizeRowsToContents();
}

void TaskFileEditWizard::removeFile(const QString &rname)
{
    // The removed entry's index is read from its rname, and the row at that index goes.
    const int index = doral::ModuleObject::indexOfRname(rname);
    if (index < 0 || index >= m_table->rowCount()) {
        report(QStringLiteral("error"), tr("Remove wrong file at: %1").arg(index));
        return;
    }
    m_table->removeRow(index);
}

void TaskFileEditWizard::on_btnAdd_clicked()
{
    // -1 marks a new entry for Ok; showEditor() then fills the fields from the empty object.
    m_editIndex = -1;
    showEditor();
}

void TaskFileEditWizard::on_btnEdit_clicked()
{
    if (m_table->currentRow() < 0) {
        report(QStringLiteral("error"), tr("Please select a file"));
        return;
    }
    m_editIndex = m_table->currentRow();
    showEditor();
}

void TaskFileEditWizard::showEditor()
{
    m_grbEdit->show();
    const doral::ModuleObject *entry
        = m_editIndex < 0 ? doral::ModuleManager::emptyMobj() : m_workingFiles->cmobj(m_editIndex);
    m_edtName->setText(text(entry, "name"));
    m_edtDescription->setText(text(entry, "description"));
}

void TaskFileEditWizard::on_btnCancel_clicked()
{
    m_grbEdit->hide();
}

bool TaskFileEditWizard::isTaken(const QString &name, const doral::ModuleObject *except) const
{
    // Compared in any case, so "Motor" clashes with "motor"; the entry being edited is skipped, so
    // keeping its own name passes.
    for (const doral::ModuleObject *entry : m_workingFiles->cmobjs()) {
        if (entry != except && text(entry, "name").compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The name becomes a file name and the name of the module's routine in program
// text that goes to the controller: blanks around it are dropped, and it must
// be an identifier.
void TaskFileEditWizard::on_btnOk_clicked()
{
    const QString name = m_edtName->text().trimmed();
    if (name.isEmpty()) {
        report(QStringLiteral("error"), tr("Please input file name"));
        return;
    }
    // Null when Add opened the editor.
    doral::ModuleObject *edited = m_editIndex < 0 ? nullptr : m_workingFiles->cmobj(m_editIndex);
    if (isTaken(name, edited)) {
        report(QStringLiteral("error"), tr("File %1 is already occupied!").arg(name));
        return;
    }
    if (!WizardNames::isModuleName(name)) {
        report(QStringLiteral("error"), tr("Invalid file name: %1").arg(name));
        return;
    }
    if (!edited) {
        appendEntry(name, m_edtDescription->text());
    } else {
        edited->set(this, QStringLiteral("name"), name);
        edited->set(this, QStringLiteral("description"), m_edtDescription->text());
        // Empty for an entry added in this wizard, which then never gets old_name. Otherwise an
        // entry opened as "motor" and renamed "drive" records old_name "motor"; renamed back to
        // "motor", old_name is dropped, since the file needs no rename.
        const QString opened = edited->property(OpenedName).toString();
        if (!opened.isEmpty() && opened != name)
            edited->set(this, QStringLiteral("old_name"), opened);
        else if (edited->hasCmobj(QStringLiteral("old_name")))
            edited->remove(this, QStringLiteral("old_name"));
        // Also reaches the row through the activated connection made in the constructor.
        edited->activate(this, edited, doral::ModuleObject::ContentChanged);
        changeFile(m_editIndex);
    }
    m_grbEdit->hide();
}

void TaskFileEditWizard::appendEntry(const QString &name, const QString &description)
{
    // Inserted at the end of the working node, which the added signal mirrors with a blank last
    // row that the activation below then fills.
    auto *entry = new doral::ModuleObject(doral::ModuleObject::generateId(m_workingFiles.get()));
    entry->set(this, QStringLiteral("name"), name);
    entry->set(this, QStringLiteral("description"), description);
    m_workingFiles->insert(this, entry, -1);
    entry->activate(this, entry, doral::ModuleObject::ContentChanged);
}

void TaskFileEditWizard::on_btnRemove_clicked()
{
    const int row = m_table->currentRow();
    if (row < 0) {
        report(QStringLiteral("error"), tr("Please select a file"));
        return;
    }
    // The row itself goes through the removed signal, not here.
    m_workingFiles->remove(this, doral::mIndex(row));
}

// Reads the folder the task's modules are in now: after a rename in the task
// step that is still the folder of the old name. A folder that is not there
// changes nothing, since the commit deletes every file no entry names.
void TaskFileEditWizard::on_btnRefresh_clicked()
{
    const doral::ModuleObject *edit = m_taskFiles->pmobj();
    const QString task = TaskFolder::diskName(edit);
    const QString folder = TaskFolder::diskPath(edit);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        report(QStringLiteral("warning"), tr("Task folder %1 does not exist").arg(task));
        return;
    }
    // Both callbacks make the entry's present name its opened name, so a later Ok works out
    // old_name against the folder as read now; the first also drops old_name.
    TaskFolder::syncEntries(
        this, m_workingFiles.get(), TaskFolder::moduleNames(folder),
        [this](doral::ModuleObject *entry) {
            // Its file is there under its name now: nothing is left to rename.
            entry->setProperty(OpenedName, text(entry, "name"));
            if (entry->hasCmobj(QStringLiteral("old_name")))
                entry->remove(this, QStringLiteral("old_name"));
        },
        [](doral::ModuleObject *entry) { entry->setProperty(OpenedName, text(entry, "name")); });
    // Names the task by its record's name, which after a rename in the task step differs from the
    // folder name used in the warning above.
    report(QStringLiteral("info"),
        tr("Files are corrected with local files for task %1").arg(text(edit, "name")));
}

} // namespace plova
