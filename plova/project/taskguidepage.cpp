#include "taskguidepage.h"

#include "basewizard.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "language/projectitems.h"
#include "titlefit.h"
#include "wizards/taskeditwizard.h"
#include "wizards/taskfileeditwizard.h"
#include "wizards/taskimexportdecisionwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace plova {

namespace {

RecordListSpec taskSpec()
{
    RecordListSpec listDef;
    listDef.kind = "task";
    listDef.logWord = "task";
    listDef.listName = nullptr; // the tree is the page's own
    listDef.namePrefix = "";
    listDef.storing = RecordListSpec::SaveRecordFile;
    listDef.columns = QStringList{
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Name"),
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Type"),
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Auto Start"),
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Priority"),
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Trust Level"),
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Foreground Task"),
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Description"),
    };
    listDef.newTitle = QT_TRANSLATE_NOOP("plova::TaskGuidePage", "New Task");
    listDef.editTitle = QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Edit Task: %1");
    listDef.exportTitle = QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Export Task");
    listDef.importTitle = QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Import Task");
    listDef.noSelection = QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Please select a task or file!");
    listDef.removeQuestion =
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Are you sure to remove task %1?");
    listDef.addError = "add wrong task:";
    listDef.changeError =
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Change invalid task index: %1");
    listDef.removeError =
        QT_TRANSLATE_NOOP("plova::TaskGuidePage", "Remove invalid task index: %1");
    return listDef;
}

const QString FileState = QStringLiteral("file");
const QString FinishState = QStringLiteral("finish");
const QString Files = QStringLiteral("files");
const QString Name = QStringLiteral("name");
const QString OldName = QStringLiteral("old_name");
const QString ModuleSuffix = QStringLiteral(".mod");
// The project's build folder lives beside the task folders: a task of that name would have
// its modules deleted by a full build, and a commit there would delete the build's files.
const QString BuildFolder = QStringLiteral("_build");
constexpr int NameColumn = 0;
constexpr int TypeColumn = 1;
constexpr int DescriptionColumn = 6;
constexpr int Columns = 7;
// Task names are shown at least this wide (a short name is hard to hit in the tree).
constexpr int ShownNameLength = 4;

QString textOf(const doral::ModuleObject *record, const QString &field,
               const QString &missing = QString())
{
    return record->cmobj(field)->getString(missing);
}

QString noSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder.left(folder.size() - 1) : folder;
}

// The folder of a task, ending in "/".
QString taskFolder(const QString &task)
{
    return KNHelper::workspacePath(QString(), task);
}

// The file of module name in folder: its exact name, or else one that differs only in
// letter case (from a project made where case is ignored) and is not the exact file of
// another module in named.
QString moduleFile(const QString &folder, const QString &name, const QStringList &named)
{
    const QString wanted = name + ModuleSuffix;
    if (QFileInfo(folder + wanted).isFile())
        return folder + wanted;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (file.fileName().compare(wanted, Qt::CaseInsensitive) == 0
            && !named.contains(file.fileName().chopped(ModuleSuffix.size()))) {
            return file.filePath();
        }
    }
    return QString();
}

// The names a record's modules give and had, as files of the task folder know them.
QStringList moduleNames(const doral::ModuleObject *files)
{
    QStringList names;
    for (const doral::ModuleObject *file : files->cmobjs()) {
        names.append(textOf(file, Name));
        if (!textOf(file, OldName).isEmpty())
            names.append(textOf(file, OldName));
    }
    return names;
}

} // namespace

TaskGuidePage::TaskGuidePage(QWidget *parentWidget, QObject *parent)
    : RecordListPage(taskSpec(), tr("Task List"), parentWidget, parent)
{
    buildTree();
    // The module step: after the task step, or alone from a file row.
    connect(doral::StateManager::instance()->regist(this, FileState), &doral::StateObject::rein,
            m_tree, [this] { showFileStep(); });
}

void TaskGuidePage::buildTree()
{
    auto *layout = new QVBoxLayout(listArea());
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(listArea());
    m_tree->setObjectName(QStringLiteral("treeWgtTasks"));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setAlternatingRowColors(true);
    m_tree->setAnimated(true);
    m_tree->setWordWrap(true);
    m_tree->setColumnCount(Columns);
    QStringList headers;
    for (const QString &column : listDef().columns)
        headers.append(text(column.toUtf8().constData()));
    m_tree->setHeaderLabels(headers);
    m_tree->header()->setDefaultAlignment(Qt::AlignCenter);
    TitleFit::attach(m_tree->header());
    layout->addWidget(m_tree);
    setListWidget(m_tree);
    connect(m_tree, &QTreeWidget::expanded, m_tree, [this] { fitColumns(); });
    connect(m_tree, &QTreeWidget::collapsed, m_tree, [this] { fitColumns(); });
}

bool TaskGuidePage::isPathName(const QString &name)
{
    return ProjectItems::isPlainName(name) && KNGrammar::controlCharacterAt(name) < 0;
}

bool TaskGuidePage::isTaskName(const QString &name)
{
    return isPathName(name) && name.compare(BuildFolder, Qt::CaseInsensitive) != 0;
}

void TaskGuidePage::init()
{
    RecordListPage::init();
    doral::ModuleObject *list = listNode();
    connect(list, &doral::ModuleObject::activated, m_tree,
            [this](doral::ModuleObject *item, int kind) { onTaskListActivated(item, kind); });
    for (doral::ModuleObject *task : list->cmobjs()) {
        if (doral::exists(task->cmobj(Files)))
            followFiles(task->cmobj(Files));
    }
}

// A task's module list announces itself once when it comes into being, whether its record
// was added, copied or read from the file; its rows follow it until it or its task leaves
// the list. A record that left still signals while the write that held it finishes (a
// handler of that write may have reloaded the list): it has no rows any more.
void TaskGuidePage::onTaskListActivated(doral::ModuleObject *item, int kind)
{
    const bool removed = kind == doral::ModuleObject::Removed;
    if (removed && item->pmobj() == listNode()) {
        disconnect(item->cmobj(Files), nullptr, m_tree, nullptr);
        return;
    }
    if (item->name() != Files || item->pmobj()->pmobj() != listNode())
        return;
    if (kind == doral::ModuleObject::Built) {
        followFiles(item);
    } else if (removed) {
        disconnect(item, nullptr, m_tree, nullptr);
        if (QTreeWidgetItem *task = m_tree->topLevelItem(item->pmobj()->indexInPmobj()))
            qDeleteAll(task->takeChildren());
    }
}

// Each handler works out the task's index when it runs, so that it stays right when rows
// above go away.
void TaskGuidePage::followFiles(doral::ModuleObject *files)
{
    disconnect(files, nullptr, m_tree, nullptr);
    connect(files, &doral::ModuleObject::added, m_tree, [this, files](const QString &name) {
        addFile(files->pmobj()->indexInPmobj(), name);
    });
    connect(files, &doral::ModuleObject::removed, m_tree, [this, files](const QString &name) {
        removeFile(files->pmobj()->indexInPmobj(), name);
    });
    connect(files, &doral::ModuleObject::activated, m_tree,
            [this, files](doral::ModuleObject *item, int kind) {
                if (kind == doral::ModuleObject::ContentChanged && item->pmobj() == files)
                    changeFile(files->pmobj()->indexInPmobj(), item->indexInPmobj());
            });
    // A list adopted whole came with its modules, which announce no addition.
    const int task = files->pmobj()->indexInPmobj();
    QTreeWidgetItem *row = m_tree->topLevelItem(task);
    for (int i = row ? row->childCount() : 0; i < files->size(); ++i) {
        addFile(task, doral::mIndex(i));
        changeFile(task, i);
    }
}

void TaskGuidePage::render()
{
    RecordListPage::render();
    // Built in the constructor, the headers may predate the language now installed.
    QStringList headers;
    for (const QString &column : listDef().columns)
        headers.append(text(column.toUtf8().constData()));
    m_tree->setHeaderLabels(headers);
    fitColumns();
}

// Every column but the last, which takes the rest, as wide as its header and the rows shown;
// once per turn of the event loop, as a load changes every row many times.
void TaskGuidePage::fitColumns()
{
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    QTimer::singleShot(0, m_tree, [this] {
        m_fitQueued = false;
        for (int column = 0; column < Columns - 1; ++column)
            m_tree->resizeColumnToContents(column);
    });
}

void TaskGuidePage::addTask(const QString &task_name)
{
    const int index = doral::ModuleObject::indexOfRname(task_name);
    const int rows = m_tree->topLevelItemCount();
    if (index != rows) {
        logListError({QLatin1String(listDef().addError), task_name,
                      QStringLiteral("with tree index:"), QString::number(rows)});
    }
    auto *item = new QTreeWidgetItem(m_tree);
    for (int column = 0; column < Columns; ++column)
        item->setTextAlignment(column, Qt::AlignCenter);
}

void TaskGuidePage::removeTask(const QString &task_name)
{
    const int index = doral::ModuleObject::indexOfRname(task_name);
    if (index < 0 || index >= m_tree->topLevelItemCount()) {
        reportError(text(listDef().removeError).arg(index));
        return;
    }
    delete m_tree->takeTopLevelItem(index);
}

void TaskGuidePage::changeTask(int index)
{
    const doral::ModuleObject *record = listNode()->cmobj(index);
    QTreeWidgetItem *item = index >= 0 ? m_tree->topLevelItem(index) : nullptr;
    if (!item || !doral::exists(record)) {
        reportError(text(listDef().changeError).arg(index));
        return;
    }
    const QStringList texts = cellTexts(record);
    for (int column = 0; column < Columns; ++column)
        item->setText(column, texts.value(column));
    fitColumns();
}

QStringList TaskGuidePage::cellTexts(const doral::ModuleObject *record) const
{
    const QString trust = textOf(record, QStringLiteral("trust_level"), QStringLiteral("nosafety"));
    const int priority = record->cmobj(QStringLiteral("priority"))->getInt(0);
    return {
        // Padded for the eye only: the record keeps its name.
        textOf(record, Name).leftJustified(ShownNameLength, QLatin1Char(' ')),
        textOf(record, QStringLiteral("type"), QStringLiteral("normal"))
                == QLatin1String("motion")
            ? tr("Motion")
            : tr("Normal"),
        record->cmobj(QStringLiteral("auto_start"))->getBool(false) ? tr("Yes") : tr("No"),
        priority == 1 ? tr("Medium") : priority == 2 ? tr("High") : tr("Low"),
        trust == QLatin1String("nosafety") ? tr("No safety") : trust,
        textOf(record, QStringLiteral("pre_task")),
        textOf(record, QStringLiteral("description")),
    };
}

void TaskGuidePage::addFile(int task_index, const QString &file_rname)
{
    QTreeWidgetItem *task = m_tree->topLevelItem(task_index);
    if (!task) {
        logListError({QStringLiteral("add file:"), file_rname,
                      QStringLiteral("to invalid task index:"), QString::number(task_index)});
        return;
    }
    auto *item = new QTreeWidgetItem(task);
    for (int column : {NameColumn, TypeColumn, DescriptionColumn})
        item->setTextAlignment(column, Qt::AlignCenter);
}

void TaskGuidePage::removeFile(int task_index, const QString &file_rname)
{
    QTreeWidgetItem *task = m_tree->topLevelItem(task_index);
    if (!task) {
        logListError({QStringLiteral("remove file:"), file_rname,
                      QStringLiteral("from invalid task index:"), QString::number(task_index)});
        return;
    }
    delete task->takeChild(doral::ModuleObject::indexOfRname(file_rname));
}

void TaskGuidePage::changeFile(int task_index, int file_index)
{
    QTreeWidgetItem *task = m_tree->topLevelItem(task_index);
    QTreeWidgetItem *item = task ? task->child(file_index) : nullptr;
    const doral::ModuleObject *record =
        listNode()->cmobj(task_index)->cmobj(Files)->cmobj(file_index);
    if (!item || !doral::exists(record)) {
        reportError(tr("Change invalid file index: %1 in task index: %2")
                        .arg(file_index)
                        .arg(task_index));
        return;
    }
    item->setText(NameColumn, textOf(record, Name));
    item->setText(TypeColumn, textOf(record, QStringLiteral("type"), QStringLiteral("MOD")));
    item->setText(DescriptionColumn, textOf(record, QStringLiteral("description")));
    fitColumns();
}

BaseWizard *TaskGuidePage::createEditWizard()
{
    return new TaskEditWizard(this, stepArea());
}

BaseWizard *TaskGuidePage::createExchangeWizard(bool import)
{
    return new TaskImexportDecisionWizard(import, this, stepArea());
}

bool TaskGuidePage::doEdit()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) {
        reportError(text(listDef().noSelection));
        return false;
    }
    if (QTreeWidgetItem *task = item->parent()) {
        // A file row: only the module files of its task are edited, then committed.
        openRecord(m_tree->indexOfTopLevelItem(task));
        doral::StateManager *states = doral::StateManager::instance();
        doral::StateObject *file = states->get(this, FileState);
        file->setPreviousState(nullptr);
        file->setNextState(states->get(this, FinishState));
        changeState(FileState);
        return true;
    }
    openRecord(m_tree->indexOfTopLevelItem(item));
    return showRecordStep(text(listDef().editTitle).arg(textOf(editNode(), Name)));
}

void TaskGuidePage::showFileStep()
{
    doral::ModuleObject *edit = editNode();
    if (!doral::exists(edit->cmobj(Files)))
        edit->set(this, Files, QVariantList());
    setTitle(tr("Edit Files for Task: %1").arg(textOf(edit, Name)));
    showWizard(new TaskFileEditWizard(edit->cmobj(Files), this, stepArea()));
}

bool TaskGuidePage::doRemove()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) {
        reportError(text(listDef().noSelection));
        return false;
    }
    if (QTreeWidgetItem *task = item->parent())
        return removeFileRow(m_tree->indexOfTopLevelItem(task), task->indexOfChild(item));
    return removeTaskRow(m_tree->indexOfTopLevelItem(item));
}

bool TaskGuidePage::removeFileRow(int taskIndex, int fileIndex)
{
    doral::ModuleObject *task = listNode()->cmobj(taskIndex);
    doral::ModuleObject *files = task->cmobj(Files);
    const QString name = textOf(files->cmobj(fileIndex), Name);
    if (!mestra::ManagerHelper::askOk(QStringLiteral("q"),
                                      tr("Are you sure to remove file %1?").arg(name)))
        return false;
    const QString taskName = textOf(task, Name);
    if (!isTaskName(taskName) || !isPathName(name)) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"),
            tr("Invalid name \"%1\": nothing was removed on disk")
                .arg(isTaskName(taskName) ? name : taskName));
    } else {
        const QString path = taskFolder(taskName) + name + ModuleSuffix;
        if (!QFile::remove(path)) {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                            tr("Cannot remove file: %1").arg(path));
        }
    }
    files->remove(this, doral::mIndex(fileIndex));
    task->activate(this, task, doral::ModuleObject::ContentChanged);
    storeChange();
    return true;
}

bool TaskGuidePage::removeTaskRow(int taskIndex)
{
    // The record's name, not the row's text, which is padded.
    const QString name = textOf(listNode()->cmobj(taskIndex), Name);
    if (!mestra::ManagerHelper::askOk(QStringLiteral("q"),
                                      text(listDef().removeQuestion).arg(name)))
        return false;
    if (!isTaskName(name)) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"),
            tr("Invalid name \"%1\": nothing was removed on disk").arg(name));
    } else {
        const QString folder = noSlash(taskFolder(name));
        if (!mestra::rmAll(folder) || QFileInfo::exists(folder)) {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                            tr("Remove folder %1 failed").arg(folder));
        }
    }
    listNode()->remove(this, doral::mIndex(taskIndex));
    storeChange();
    return true;
}

// The commit: the task folder and its module files follow the record, then the record goes
// into the list. Every name is checked before the first change on disk, and the folder is
// renamed before any module, so that a refused commit changes nothing.
bool TaskGuidePage::doFinish()
{
    doral::ModuleObject *edit = editNode();
    const int id = commitIndex();
    const QString newName = textOf(edit, Name);
    const QString oldName = textOf(listNode()->cmobj(doral::mIndex(id)), Name);
    doral::ModuleObject *files = edit->cmobj(Files);
    const QStringList named = moduleNames(files);

    QStringList refused;
    if (!isTaskName(newName))
        refused.append(newName);
    if (!oldName.isEmpty() && !isTaskName(oldName))
        refused.append(oldName);
    for (const QString &name : named) {
        if (!isPathName(name))
            refused.append(name);
    }
    if (!refused.isEmpty()) {
        reportError(tr("Invalid name \"%1\": no file was changed").arg(refused.first()));
        return false;
    }

    const QString folder = taskFolder(newName);
    if (!oldName.isEmpty() && oldName != newName && QFileInfo::exists(taskFolder(oldName))
        && !QDir().rename(noSlash(taskFolder(oldName)), noSlash(folder))) {
        // Going on in a folder of the new name would leave the modules in the old one.
        reportError(tr("Cannot rename path: %1 -> %2").arg(oldName, newName));
        return false;
    }

    QStringList kept;
    for (doral::ModuleObject *file : files->cmobjs()) {
        QString present = textOf(file, Name);
        const QString previous = textOf(file, OldName);
        if (!previous.isEmpty()) {
            file->remove(this, OldName);
            const QString from = moduleFile(folder, previous, named);
            // QFile::rename never replaces what is there already.
            if (!from.isEmpty() && !QFile::rename(from, folder + present + ModuleSuffix)) {
                reportError(tr("Cannot rename %1 to %2").arg(previous, present));
                file->set(this, Name, previous);
                present = previous;
            }
        }
        kept.append(present);
        const QString exact = folder + present + ModuleSuffix;
        if (QFileInfo(exact).isFile())
            continue;
        const QString variant = moduleFile(folder, present, named);
        if (!variant.isEmpty()) {
            // The module under another letter case: it is taken, not replaced by an empty one.
            if (!QFile::rename(variant, exact)) {
                reportError(tr("Cannot rename %1 to %2")
                                .arg(QFileInfo(variant).fileName(), QFileInfo(exact).fileName()));
                kept.append(QFileInfo(variant).fileName().section(QLatin1Char('.'), 0, 0));
            }
            continue;
        }
        if (KNHelper *helper = KNHelper::instance())
            helper->createTaskFile(this, present, newName, true);
    }

    const QFileInfoList present = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo &file : present) {
        const QString base = file.fileName().section(QLatin1Char('.'), 0, 0);
        if (!kept.contains(base) && !QFile::remove(file.filePath()))
            reportError(tr("Cannot remove file: %1").arg(base));
    }

    commitRecord(id);
    return true;
}

} // namespace plova
