#include "taskimexportdecisionwizard.h"

#include "importoptions.h"

#include "checktable.h"
#include "importscratch.h"
#include "language/knhelper.h"
#include "language/namerules.h"
#include "language/projectitems.h"
#include "project/backgroundwork.h"
#include "project/baseguidepage.h"
#include "projectfolders.h"
#include "scratchfolder.h"
#include "stagedcopy.h"
#include "taskfolder.h"
#include "wizardnames.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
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
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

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

QString withoutSlash(const QString &folder)
{
    return QDir::cleanPath(folder);
}

} // namespace

// One ticked item of an import. Task mode: its final name and folder, decided on the GUI
// thread; module mode: the name ticked, the worker deciding the file's name (it lists the
// task's folder).
struct TaskImportItem
{
    QString source;
    QString name;
    QString target;
};

// An import from the plan to the last entry. The worker reads the plan and writes the
// staged part; after that only the GUI thread touches it.
struct TaskImportRun
{
    // An item copied whole into the scratch folder, with the renames that put it in place
    // and the module names its task folder then lists.
    struct Staged
    {
        QString task;
        QList<StagedCopy::Move> moves;
        QStringList modules;
    };

    bool taskMode = true;
    bool rename = true;
    QString task;        // module mode: the task, its entry names and its folder
    QStringList entries;
    QString taskFolder;
    QStringList words;   // the language's words, for module names on the worker
    QList<TaskImportItem> items;
    int ticked = 0;
    QStringList refused;
    std::shared_ptr<ScratchFolder> scratch;
    std::atomic_bool stop{false};

    QString link;        // an entry that is a link: nothing is copied
    QString deep;        // a folder deeper than mestra::MaxFolderDepth: nothing is copied
    bool failed = false; // an item could not be copied or placed: it and those after it stay out
    QList<Staged> staged;

    int placing = 0;     // the staged item being placed, its next rename, its entries
    int move = 0;
    std::unique_ptr<TaskEntrySync> sync;
};

struct TaskExportRun
{
    QList<QPair<QString, QString>> copies; // (from, to), folders in task mode, files else
    bool taskMode = true;
    std::atomic_bool stop{false};
    QString link; // a target that is, or holds, a link: nothing is copied
};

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
    // What the job was asked to do stays as it was asked until it ends.
    connect(this, &BaseWizard::workChanged, this, [this] { setEnabled(!isWorking()); });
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
    if (isWorking()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"), workReason());
        return;
    }
    m_edtPath->setText(QDir::current().relativeFilePath(path));
    if (m_isImport)
        fillFromFolder();
}

// Hidden folders (".git") are no tasks and are not offered. The folder is listed on a
// worker: a folder of thousands of entries, or one on a slow medium, takes its time.
void TaskImexportDecisionWizard::fillFromFolder()
{
    const QString path = m_edtPath->text();
    const bool taskMode = m_taskMode;
    beginWork(tr("Reading %1...").arg(QFileInfo(path).fileName()),
              tr("The folder is still being read. Try again when its items are listed."));
    m_worker = runOffGuiThread<QStringList>(
        this,
        [path, taskMode] {
            const QDir folder(path);
            if (taskMode)
                return folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            QStringList items;
            for (const QString &file :
                 folder.entryList({QStringLiteral("*.mod")}, QDir::Files, QDir::Name)) {
                items.append(file.chopped(ModuleSuffix.size()));
            }
            return items;
        },
        [this](QStringList &items) {
            m_items->fill({items}, false);
            if (isWorking() && !m_import && !m_export)
                endWork(false);
        });
}

bool TaskImexportDecisionWizard::previous()
{
    return false;
}

namespace {

// Where an import is copied before it is placed: beside the robot folders, on the project's
// file system, out of what a push sends and a pull deletes.
std::shared_ptr<ScratchFolder> importScratch()
{
    return std::make_shared<ScratchFolder>(
        QDir(ProjectFolders::workspaceFolder()).filePath(ImportScratch::taskPattern()));
}

// The worker's half of an import: links and folders too deep refused, every item copied whole
// into the scratch folder (module names decided against the task's folder) and made durable
// once, the renames and listings worked out. Files and the run's plain data only.
void stageImport(TaskImportRun &run)
{
    for (const TaskImportItem &item : qAsConst(run.items)) {
        run.link = mestra::firstLink(item.source, &run.deep);
        if (!run.link.isEmpty() || !run.deep.isEmpty())
            return;
    }
    if (!run.scratch->isValid()) {
        run.failed = true;
        return;
    }
    StagedCopy::reachStage(StagedCopy::BeforeStaging, run.scratch->path());
    // Everything in the scratch goes relative to the folder made, never through its path,
    // where another program may have put a link: the copies are written there, listed and
    // moved out of it by descriptor. The scratch is the station's own, made for this import:
    // its files are written directly and synced all at once, before anything is placed.
    const int scratch = run.scratch->descriptor();
    const std::shared_ptr<mestra::Descriptor> held = StagedCopy::hold(scratch);
    mestra::FileSystemSync durable(scratch);
    const auto goOn = [&run] { return !run.stop; };
    if (run.taskMode) {
        // The listing of each task folder as the items before have left it.
        QMap<QString, QMap<QString, QString>> listings;
        for (int i = 0; i < run.items.size() && goOn(); ++i) {
            const TaskImportItem &item = run.items.at(i);
            const QByteArray name = QByteArray::number(i);
            // A folder swapped for a link after the look above is met by the copy itself,
            // which never enters it, and refused as that look refuses it (and so is a folder
            // too deep moved in since).
            if (!StagedCopy::stage(item.source, scratch, name, goOn, &run.link, &run.deep)) {
                run.failed = true;
                break;
            }
            QList<StagedCopy::Move> moves;
            const mestra::Descriptor staged(mestra::openFolderAt(scratch, {name}));
            if (!staged.isValid() || !StagedCopy::movesInto(held, name, item.target, &moves)) {
                run.failed = true;
                break;
            }
            if (!listings.contains(item.target))
                TaskFolder::addModuleFiles(item.target, &listings[item.target]);
            TaskFolder::addModuleFiles(staged.fd(), &listings[item.target]);
            run.staged.append({item.name, moves, listings.value(item.target).values()});
        }
    } else {
        QMap<QString, QString> listing;
        TaskFolder::addModuleFiles(run.taskFolder, &listing);
        QStringList taken = run.entries + listing.values();
        TaskImportRun::Staged modules{run.task, {}, {}};
        for (int i = 0; i < run.items.size() && goOn(); ++i) {
            const TaskImportItem &item = run.items.at(i);
            QString name = item.name;
            const QString clash = sameName(taken, name);
            if (!clash.isEmpty() && run.rename) {
                name = WizardNames::freeName(name, [&taken, &run](const QString &candidate) {
                    return !sameName(taken, candidate).isEmpty()
                        || !WizardNames::isModuleName(candidate, run.words);
                });
            } else if (!clash.isEmpty()) {
                name = clash;
            }
            const QString file = name + ModuleSuffix;
            // Staged under the item's number: two items may take one module's name (the
            // replace rule), and each is placed in its turn.
            const QByteArray staged = QByteArray::number(i);
            if (!mestra::copyToNewFile(item.source, scratch, staged)) {
                run.failed = true;
                break;
            }
            taken.append(name);
            listing.insert(file, name);
            modules.moves.append({held, {}, staged, QDir(run.taskFolder).filePath(file), true});
        }
        // The modules before a failed one are placed and listed all the same.
        modules.modules = listing.values();
        run.staged.append(modules);
    }
    if (run.stop || !run.link.isEmpty() || !run.deep.isEmpty()) {
        run.scratch->remove();
        return;
    }
    // Nothing is placed before it is on the disk.
    if (!run.staged.isEmpty() && !durable.sync()) {
        run.failed = true;
        run.staged.clear();
    }
}

} // namespace

TaskImexportDecisionWizard::~TaskImexportDecisionWizard()
{
    settleWork(false);
}

QString TaskImexportDecisionWizard::workKind() const
{
    return QStringLiteral("task");
}

void TaskImexportDecisionWizard::finishWork()
{
    // An export given up would leave the chosen folder with some of the tasks: it is left to
    // its worker, which the closing waits for.
    if (m_export)
        return;
    settleWork(true);
}

// A copy still running is given up (nothing of it placed; wait: the worker is waited for,
// the station is closing); an item being placed is placed and listed whole. Nothing is
// pushed: the tasks stay marked as not built.
void TaskImexportDecisionWizard::settleWork(bool wait)
{
    m_settling = true;
    if (m_placing && m_placing->isRunning()) {
        m_placing->finishNow();
        return;
    }
    const bool copying = m_import || m_export;
    if (m_import)
        m_import->stop = true;
    if (m_export)
        m_export->stop = true;
    if (m_worker && wait)
        m_worker->wait();
    m_import.reset();
    m_export.reset();
    if (copying && wait && isWorking())
        endWork(false);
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
        return startImport();
    }

    const QString folder = m_edtPath->text();
    if (folder.isEmpty()) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"), tr("Export path can not be empty!"));
        return false;
    }
    return startExport(folder);
}

// The names are decided here, against the list and the project folder; the copies run on a
// worker. True when there was nothing to copy and the import is over.
bool TaskImexportDecisionWizard::startImport()
{
    auto run = std::make_shared<TaskImportRun>();
    run->taskMode = m_taskMode;
    run->rename = m_gpbOptions->rule() == ImportOptions::Rename;
    run->ticked = m_items->checkedRows().size();
    if (m_taskMode)
        planTasks(run.get());
    else
        planModules(run.get());
    if (run->items.isEmpty()) {
        endImport(run.get());
        return true;
    }
    run->scratch = importScratch();
    m_import = run;
    beginWork(m_taskMode ? tr("Importing the tasks...") : tr("Importing the modules..."),
              tr("The tasks are being imported. Wait until the import is complete."));
    m_worker = runOffGuiThread<bool>(
        this,
        [run] {
            stageImport(*run);
            return true;
        },
        [this, run](bool &) { onStaged(run); });
    return false;
}

// A task clashes with a row of the list and with a folder of the project, letter case
// ignored (the language ignores it, and the folder would be shared); the tasks planned
// before count as there.
void TaskImexportDecisionWizard::planTasks(TaskImportRun *run)
{
    const QString folder = m_edtPath->text();
    QStringList rows = names(m_taskList);
    QStringList taken = rows
        + QDir(KNHelper::workspacePath(QString()))
              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const auto isTaken = [&taken](const QString &name) {
        return !sameName(taken, name).isEmpty();
    };
    for (int row : m_items->checkedRows()) {
        const QString name = m_items->text(row);
        const bool clash = isTaken(name);
        if (!isValidTaskName(name, clash)) {
            run->refused.append(name);
            continue;
        }
        QString taskName = name;
        if (clash && run->rename) {
            taskName = WizardNames::freeName(name, [this, &isTaken](const QString &candidate) {
                return candidate.size() <= MaxTaskNameLength
                    && (isTaken(candidate) || !isValidTaskName(candidate, false));
            });
            if (taskName.size() > MaxTaskNameLength) {
                run->refused.append(name);
                continue;
            }
        } else if (clash) {
            const QString rowName = sameName(rows, name);
            if (!rowName.isEmpty())
                taskName = rowName;
        }
        if (sameName(rows, taskName).isEmpty())
            rows.append(taskName);
        taken.append(taskName);
        run->items.append({QDir(folder).filePath(name), taskName,
                           withoutSlash(KNHelper::workspacePath(QString(), taskName))});
    }
}

void TaskImexportDecisionWizard::planModules(TaskImportRun *run)
{
    const QString folder = m_edtPath->text();
    run->task = m_cmbTask->currentText();
    run->entries = names(taskRow(run->task)->cmobj(QStringLiteral("files")));
    run->taskFolder = withoutSlash(KNHelper::workspacePath(QString(), run->task));
    run->words = WizardNames::moduleWords();
    for (int row : m_items->checkedRows()) {
        const QString name = m_items->text(row);
        if (!WizardNames::isModuleName(name, run->words)) {
            run->refused.append(name);
            continue;
        }
        run->items.append({QDir(folder).filePath(name + ModuleSuffix), name, QString()});
    }
}

// The items copied whole are placed and listed, in slices, on this thread.
void TaskImexportDecisionWizard::onStaged(const std::shared_ptr<TaskImportRun> &run)
{
    if (run != m_import || run->stop)
        return;
    if (!run->link.isEmpty()) {
        // A link would bring whatever it points at (any file the station may read) into
        // the project, which is then pushed: nothing is copied.
        m_import.reset();
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
            tr("The entry \"%1\" may not be imported: it is a link").arg(run->link));
        endWork(false);
        return;
    }
    if (!run->deep.isEmpty()) {
        // A copy holds two descriptors a level: a tree deeper than a copy goes is refused
        // whole, before anything is copied.
        m_import.reset();
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
            tr("The entry \"%1\" may not be imported: it lies %2 levels deep, more than %3")
                .arg(run->deep)
                .arg(mestra::MaxFolderDepth + 1)
                .arg(mestra::MaxFolderDepth));
        endWork(false);
        return;
    }
    StagedCopy::reachStage(StagedCopy::BeforeMoves, run->scratch->path());
    auto *placing = new SlicedWork(this);
    m_placing = placing;
    placing->start([this, run](int budgetMs) { return placeSlice(run.get(), budgetMs); },
                   [this, run, placing] {
                       placing->deleteLater();
                       m_import.reset();
                       endImport(run.get());
                       // What is left of the scratch folder goes off this thread.
                       runOffGuiThread<bool>(
                           placing, [run] { return run->scratch->remove(); },
                           [](bool &) {});
                       if (!m_settling) {
                           setNextStepUnlessLinked(QStringLiteral("idle"));
                           endWork(true);
                       } else if (isWorking()) {
                           endWork(false);
                       }
                   });
}

// Each staged item: its renames, then its row (made when the task has none) and entries.
// An item whose first rename fails is left out with those after it; one that fails later
// keeps what arrived, listed as its folder is.
bool TaskImexportDecisionWizard::placeSlice(TaskImportRun *run, int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    while (run->placing < run->staged.size()) {
        TaskImportRun::Staged &item = run->staged[run->placing];
        for (; run->move < item.moves.size(); ++run->move) {
            if (clock.elapsed() >= budgetMs)
                return false;
            if (StagedCopy::apply(item.moves.at(run->move)))
                continue;
            run->failed = true;
            if (run->move == 0) {
                run->staged.erase(run->staged.begin() + run->placing, run->staged.end());
                return true;
            }
            item.moves.erase(item.moves.begin() + run->move, item.moves.end());
            item.modules = TaskFolder::moduleNames(KNHelper::workspacePath(QString(), item.task));
            run->staged.erase(run->staged.begin() + run->placing + 1, run->staged.end());
            break;
        }
        doral::ModuleObject *row = taskRow(item.task);
        if (!run->sync) {
            if (!row) {
                row = new doral::ModuleObject(doral::ModuleObject::generateId(m_taskList));
                row->copyFrom(
                    this, doral::m(doral::mName(Tasks, QStringLiteral("default"))), true, false);
                row->set(this, QStringLiteral("name"), item.task);
                m_taskList->insert(this, row, -1);
            }
            if (!row->hasCmobj(QStringLiteral("files"))) {
                ++run->placing;
                run->move = 0;
                continue;
            }
            run->sync.reset(new TaskEntrySync(
                this, row->cmobj(QStringLiteral("files")), item.modules));
        }
        const qint64 left = budgetMs - clock.elapsed();
        if (left <= 0 || !run->sync->step(int(left)))
            return false;
        run->sync.reset();
        row->activate(this, row, doral::ModuleObject::ContentChanged);
        ++run->placing;
        run->move = 0;
    }
    return true;
}

void TaskImexportDecisionWizard::endImport(TaskImportRun *run)
{
    const int ticked = run->ticked;
    const QStringList &refused = run->refused;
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
    if (!run->failed && refused.size() < ticked) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
            refused.isEmpty()
                ? tr("Import success!")
                : tr("%1 of %2 items imported.").arg(ticked - refused.size()).arg(ticked));
        if (KNHelper *helper = KNHelper::instance(); helper && !m_settling)
            helper->precompile(true);
    } else if (run->failed) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"), tr("Copy files failed!"));
    }
    if (!isWorking())
        setNextStepUnlessLinked(QStringLiteral("idle"));
}

// Every copy, whole task folders through a scratch folder beside their target, runs on a
// worker; the first that fails stops the export.
bool TaskImexportDecisionWizard::startExport(const QString &folder)
{
    auto run = std::make_shared<TaskExportRun>();
    run->taskMode = m_taskMode;
    const QString task = m_cmbTask->currentText();
    for (int row : m_items->checkedRows()) {
        const QString name = m_items->text(row);
        // A name from the task file that is no plain name ("../x") would land beside, or
        // anywhere above, the folder chosen.
        if (!ProjectItems::isPlainName(name) || (!m_taskMode && !ProjectItems::isPlainName(task))) {
            endExport(folder, false);
            return false;
        }
        const QString target = QDir(folder).filePath(name);
        if (m_taskMode) {
            run->copies.append({withoutSlash(KNHelper::workspacePath(QString(), name)), target});
        } else {
            run->copies.append(
                {KNHelper::workspacePath(name + ModuleSuffix, task), target + ModuleSuffix});
        }
    }
    if (run->copies.isEmpty()) {
        endExport(folder, true);
        return true;
    }
    m_export = run;
    beginWork(m_taskMode ? tr("Exporting the tasks...") : tr("Exporting the modules..."),
              tr("The tasks are being exported. Wait until the export is complete."));
    m_worker = runOffGuiThread<bool>(
        this,
        [run] {
            // The chosen folder may be a stick someone else prepared: a link there would
            // have the copy written wherever it points.
            for (const auto &copy : qAsConst(run->copies)) {
                run->link = mestra::firstLink(copy.second);
                if (!run->link.isEmpty())
                    return false;
            }
            const auto goOn = [&run] { return !run->stop; };
            for (const auto &copy : qAsConst(run->copies)) {
                const bool copied = run->taskMode
                    ? StagedCopy::copyFolder(copy.first, copy.second, goOn)
                    : goOn() && mestra::copyFile(copy.first, copy.second, true);
                if (!copied)
                    return false;
            }
            return true;
        },
        [this, run, folder](bool &done) {
            if (run != m_export || run->stop)
                return;
            m_export.reset();
            if (run->link.isEmpty()) {
                endExport(folder, done);
            } else {
                mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                    tr("The entry \"%1\" may not be written: it is a link").arg(run->link));
            }
            endWork(done);
        });
    return false;
}

void TaskImexportDecisionWizard::endExport(const QString &folder, bool done)
{
    const QString shown = QFileInfo(folder).fileName().section(QLatin1Char('.'), 0, 0);
    if (!done) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"), tr("Export failed to %1!").arg(shown));
        return;
    }
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("info"), tr("Export success to %1!").arg(shown));
    setNextStepUnlessLinked(QStringLiteral("idle"));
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

} // namespace plova
