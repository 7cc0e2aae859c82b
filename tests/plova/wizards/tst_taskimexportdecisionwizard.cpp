// The task exchange step on an owner page: task folders and module files in and out, the
// clash rules, names the language refuses, a failing copy and the step that follows.

#include "../../deeptree.h"
#include "rsyncdaemon.h"
#include "scratchswap.h"
#include "wizardstation.h"
#include "ziptools.h"

#include "checktable.h"
#include "rcsim/simulator.h"
#include "project/projectjobs.h"
#include "wizards/stagedcopy.h"
#include "wizards/taskimexportdecisionwizard.h"

#include <mestra/controllermanager.h>
#include <mestra/fileutils.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include <sys/stat.h>

using plova::TaskImexportDecisionWizard;
using wizardstation::Station;

// Each test works between the station's workspace and a temporary folder standing for what the
// user chooses. init seeds two tasks, "weld" and "arc9", each listing module "main" whose file
// holds "old", so a test can tell an imported file ("new") from one left alone.
class TestTaskImexportDecisionWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void taskImportRenames_data();
    void taskImportRenames();
    void taskImportReplaceMergesIntoTheTask();
    void refusedAndHiddenFolders();
    void everyNameRefusedIsNoSuccess();
    void failingCopyLeavesNoTask();
    void linksAreRefusedBeforeAnythingIsCopied_data();
    void linksAreRefusedBeforeAnythingIsCopied();
    void deepTaskIsRefusedBeforeAnythingIsCopied();
    void scratchSwappedForALinkIsNeverWorkedThrough_data();
    void scratchSwappedForALinkIsNeverWorkedThrough();
    void onlyACompleteImportReachesTheController_data();
    void onlyACompleteImportReachesTheController();
    void moduleImport_data();
    void moduleImport();
    void moduleImportNeedsATask();
    void nothingTickedFollowsTheChain();
    void exportCopiesOut();
    void exportChecks();
    void exportModListsTheTasksModules();
    void exportRefusesLinksBeforeAnythingIsWritten_data();
    void exportRefusesLinksBeforeAnythingIsWritten();
    void selectAllAndRefill();
    void failedCopyLeavesTheProjectAsItWas_data();
    void failedCopyLeavesTheProjectAsItWas();
    void largeTaskCopiesWhileTheWindowTurns_data();
    void largeTaskCopiesWhileTheWindowTurns();
    void abandonedCopyPlacesNothing_data();
    void closingWhilePlacingPlacesTheTaskWhole();
    void closingDuringAnExportCompletesIt();
    void exportKeepsToTheChosenFolder_data();
    void chosenFolderIsListedOffTheWindow_data();
    void chosenFolderIsListedOffTheWindow();
    void exportKeepsToTheChosenFolder();
    void abandonedCopyPlacesNothing();

private:
    // Opens the step for an import (true) or an export (false).
    TaskImexportDecisionWizard *open(bool import);
    // Next, and the wait for the copies it started: true once the step's job has ended.
    bool pressNext();
    // The folder chosen and, for an import, listed.
    void choose(const QString &path)
    {
        // choosePath may start reading the folder on a worker, and the listing is waited for up to
        // 120 s. A timeout is recorded as a failure, but QVERIFY in a helper only returns from the
        // helper, so the calling test carries on.
        m_wizard->choosePath(path);
        QVERIFY(QTest::qWaitFor([this] { return !m_wizard->isWorking(); }, 120000));
    }
    void tick(const QStringList &names);
    QStringList rows() const;
    QStringList taskNames() const;
    QStringList files(const QString &task) const;
    template <typename T>
    T *field(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    // A FIFO cannot be copied, even by root: the way to make a copy fail.
    bool pipe(const QString &relative)
    {
        // Creates the FIFO at the given path below the outside folder; mkfifo makes no parent
        // folders, so the folder above must exist already, as the callers make it with source
        // first.
        return ::mkfifo(QFile::encodeName(m_outside->filePath(relative)).constData(), 0644) == 0;
    }
    bool source(const QString &relative, const QByteArray &text = "GLOBAL PROC x()\nENDPROC\n")
    {
        // Writes a module file below the outside folder, making its folders first; the result is
        // true only if the file opened and every byte of text was written.
        const QString path = m_outside->filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    }

    // Files below root: "path" with some text, "path|pipe" a FIFO, "path/" a folder.
    static bool make(const QString &root, const QStringList &paths)
    {
        // For "weld/zz.mod|pipe" the path is "weld/zz.mod", made as a FIFO, and
        // "RC1/cell/weld/grip.mod/" makes a folder named grip.mod where a file of that name could
        // be placed. Every plain file holds the 3 bytes "new", and the first entry that cannot be
        // made returns false.
        for (const QString &path : paths) {
            const QString file = QDir(root).filePath(path.section('|', 0, 0));
            if (path.endsWith('/')) {
                if (!QDir().mkpath(file))
                    return false;
                continue;
            }
            QDir().mkpath(QFileInfo(file).path());
            if (path.endsWith("|pipe")) {
                if (::mkfifo(QFile::encodeName(file).constData(), 0644) != 0)
                    return false;
                continue;
            }
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write("new") != 3)
                return false;
        }
        return true;
    }
    // count module files of size bytes in folder.
    static bool makeModules(const QString &folder, int count, int size)
    {
        // Names follow "m%04d.mod", so i = 7 gives m0007.mod and name order equals number order
        // for counts up to 10 000; each file holds size bytes of 'x'.
        QDir().mkpath(folder);
        const QByteArray text(size, 'x');
        for (int i = 0; i < count; ++i) {
            QFile out(QDir(folder).filePath(QString::asprintf("m%04d.mod", i)));
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != size)
                return false;
        }
        return true;
    }
    // Appends added to paths and sorts the result, keeping any duplicates.
    static QStringList withAdded(QStringList paths, const QStringList &added)
    {
        paths += added;
        paths.sort();
        return paths;
    }

    std::unique_ptr<Station> m_station;
    // A new temporary folder for each test, removed with it in cleanup.
    std::unique_ptr<QTemporaryDir> m_outside;
    // Reads as null once the wizard is deleted, as when the page leaves the step.
    QPointer<TaskImexportDecisionWizard> m_wizard;
};

void TestTaskImexportDecisionWizard::initTestCase()
{
    fixture::prepareSettings();
}

// Both rows carry id 0, and "RC1/cell/weld/main.mod" and "RC1/cell/arc9/main.mod" hold "old".
// "task.built" starts true so a test can see whether the step cleared it: tests expect it false
// after an import that reached the copy, and still true after one refused beforehand.
void TestTaskImexportDecisionWizard::init()
{
    m_station.reset(new Station);
    m_outside.reset(new QTemporaryDir);
    Station::setCurrentProject(QStringLiteral("RC1/cell"));
    const QJsonObject main{{"name", "main"}, {"type", "MOD"}, {"description", ""}};
    QJsonArray tasks;
    for (const char *name : {"weld", "arc9"}) {
        tasks.append(QJsonObject{{"id", 0}, {"name", name}, {"files", QJsonArray{main}}});
        QVERIFY(m_station->writeFile(QStringLiteral("RC1/cell/%1/main.mod").arg(name), "old"));
    }
    Station::node(QStringLiteral("task._list"))->importFromJson(nullptr, tasks);
    Station::node(QStringLiteral("task.built"))->set(nullptr, true);
}

void TestTaskImexportDecisionWizard::cleanup()
{
    m_outside.reset();
    m_station.reset();
}

// Sets the page to "import" or "export" and shows a new wizard for that direction; visited is
// cleared so that only states reached afterwards are seen.
TaskImexportDecisionWizard *TestTaskImexportDecisionWizard::open(bool import)
{
    wizardstation::OwnerPage *page = m_station->page;
    page->changeState(import ? QStringLiteral("import") : QStringLiteral("export"));
    page->visited.clear();
    m_wizard = new TaskImexportDecisionWizard(import, page, page->stepArea());
    page->showWizard(m_wizard);
    return m_wizard;
}

// The wizard may be deleted while its copies end, which the QPointer shows as null, so both a
// deleted and an idle wizard count as ended; the wait gives up after 120 s.
bool TestTaskImexportDecisionWizard::pressNext()
{
    m_station->page->press("btnNext");
    return QTest::qWaitFor([this] { return !m_wizard || !m_wizard->isWorking(); }, 120000);
}

// Ticks each row whose text is among names; names with no row are passed over, and rows already
// ticked stay ticked.
void TestTaskImexportDecisionWizard::tick(const QStringList &names)
{
    for (int row = 0; row < m_wizard->items()->rowCount(); ++row) {
        if (names.contains(m_wizard->items()->text(row)))
            m_wizard->items()->setChecked(row, true);
    }
}

// Row texts from top to bottom: task folders or module names, as the step lists them.
QStringList TestTaskImexportDecisionWizard::rows() const
{
    QStringList result;
    for (int row = 0; row < m_wizard->items()->rowCount(); ++row)
        result.append(m_wizard->items()->text(row));
    return result;
}

// Names of the task list rows, in list order.
QStringList TestTaskImexportDecisionWizard::taskNames() const
{
    QStringList result;
    for (const doral::ModuleObject *row : Station::node(QStringLiteral("task._list"))->cmobjs())
        result.append(row->cmobj(QStringLiteral("name"))->getString());
    return result;
}

// Module names of the named task. A name not in the list gives "<no task>", so a comparison with
// an expected list fails showing why.
QStringList TestTaskImexportDecisionWizard::files(const QString &task) const
{
    for (const doral::ModuleObject *row : Station::node(QStringLiteral("task._list"))->cmobjs()) {
        if (row->cmobj(QStringLiteral("name"))->getString() != task)
            continue;
        QStringList result;
        for (const doral::ModuleObject *entry : row->cmobj(QStringLiteral("files"))->cmobjs())
            result.append(entry->cmobj(QStringLiteral("name"))->getString());
        return result;
    }
    return {QStringLiteral("<no task>")};
}

// "weld" clashes and becomes weld1, or weld2 when weld1 is taken. "arc9" ends in digits, which
// count up to arc10 instead of gaining a 1. "WELD" clashes ignoring case and keeps its own case as
// WELD1. "spot" exists only as a folder on disk and still moves on to spot1, while "glue" is free.
void TestTaskImexportDecisionWizard::taskImportRenames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("present"); // more tasks already there
    QTest::addColumn<QString>("task");
    QTest::newRow("clash") << "weld" << QStringList() << "weld1";
    QTest::newRow("clash twice") << "weld" << QStringList{"weld1"} << "weld2";
    QTest::newRow("digits count up") << "arc9" << QStringList() << "arc10";
    QTest::newRow("clash ignoring case") << "WELD" << QStringList() << "WELD1";
    QTest::newRow("folder without a task") << "spot" << QStringList{"spot"} << "spot1";
    QTest::newRow("free") << "glue" << QStringList() << "glue";
}

// For each name in present, a folder with main.mod is written to the project; when "weld1" is
// among them the list is replaced so that a task row "weld1" exists too. The chosen folder holds
// the task with main.mod ("new") and grip.mod.
void TestTaskImexportDecisionWizard::taskImportRenames()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, present);
    QFETCH(QString, task);
    for (const QString &name : present)
        QVERIFY(m_station->writeFile("RC1/cell/" + name + "/main.mod"));
    if (present.contains("weld1")) {
        Station::node("task._list")
            ->importFromJson(nullptr,
                QJsonArray{QJsonObject{{"name", "weld"}}, QJsonObject{{"name", "arc9"}},
                    QJsonObject{{"name", "weld1"}}});
    }
    QVERIFY(source(folder + "/main.mod", "new"));
    QVERIFY(source(folder + "/grip.mod"));
    open(true);
    choose(m_outside->path());
    tick({folder});
    QVERIFY(pressNext());
    QVERIFY(taskNames().contains(task));
    QCOMPARE(files(task), (QStringList{"main", "grip"}));
    // The new task's main.mod holds the imported "new", while weld's own file keeps "old"; the
    // page goes straight to "idle".
    QCOMPARE(ziptools::read(m_station->path("RC1/cell/" + task + "/main.mod")), QByteArray("new"));
    QCOMPARE(ziptools::read(m_station->path("RC1/cell/weld/main.mod")), QByteArray("old"));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")), QStringList{"Import success!"});
    QCOMPARE(m_station->page->visited, (QStringList{"idle"}));
}

// With Replace, a clash merges into the existing task instead of adding one: the list keeps its
// two rows, weld gains "grip" after "main", and main.mod is overwritten with "new".
void TestTaskImexportDecisionWizard::taskImportReplaceMergesIntoTheTask()
{
    QVERIFY(source("weld/main.mod", "new"));
    QVERIFY(source("weld/grip.mod"));
    open(true);
    field<QRadioButton>("rbtnReplace")->setChecked(true);
    choose(m_outside->path());
    tick({"weld"});
    QVERIFY(pressNext());
    QCOMPARE(taskNames(), (QStringList{"weld", "arc9"}));
    QCOMPARE(files("weld"), (QStringList{"main", "grip"}));
    QCOMPARE(ziptools::read(m_station->path("RC1/cell/weld/main.mod")), QByteArray("new"));
}

// The hidden ".git" folder is never offered. "_build", "bad name" and "IF" are offered but refused
// at Next, so only "glue" becomes a task, and nothing of "_build" is copied.
void TestTaskImexportDecisionWizard::refusedAndHiddenFolders()
{
    for (const char *folder :
        {"_build/main.mod", "bad name/main.mod", ".git/main.mod", "IF/main.mod", "glue/main.mod"}) {
        QVERIFY(source(folder));
    }
    open(true);
    choose(m_outside->path());
    QStringList offered = rows();
    offered.sort();
    QCOMPARE(offered, (QStringList{"IF", "_build", "bad name", "glue"}));
    // refused keeps the rows' own order, unsorted, since the warning lists the refused names that
    // way.
    QStringList refused = rows();
    refused.removeAll("glue");
    m_wizard->items()->selectAll()->setChecked(true);
    QVERIFY(pressNext());
    QCOMPARE(taskNames(), (QStringList{"weld", "arc9", "glue"}));
    QCOMPARE(m_station->log.titles(),
        QStringList{
            "These items were not imported, their names are not allowed: " + refused.join(", ")});
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/_build/main.mod")));
}

// When every ticked name is refused, the message says that no item was imported, no success is
// reported, and the list stays as it was.
void TestTaskImexportDecisionWizard::everyNameRefusedIsNoSuccess()
{
    for (const char *folder : {"IF/main.mod", "bad name/main.mod"})
        QVERIFY(source(folder));
    open(true);
    choose(m_outside->path());
    m_wizard->items()->selectAll()->setChecked(true);
    QVERIFY(pressNext());
    QCOMPARE(taskNames(), (QStringList{"weld", "arc9"}));
    QCOMPARE(m_station->log.titles(),
             QStringList{"No item was imported, their names are not allowed: IF, bad name"});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
}

// A FIFO in the task folder cannot be copied: the new task leaves no row and no folder, and
// nothing is pushed.
void TestTaskImexportDecisionWizard::failingCopyLeavesNoTask()
{
    QVERIFY(source("glue/main.mod"));
    QVERIFY(pipe("glue/pipe.mod"));
    open(true);
    choose(m_outside->path());
    tick({"glue"});
    QVERIFY(pressNext());
    QCOMPARE(taskNames(), (QStringList{"weld", "arc9"}));
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/glue")));
    QCOMPARE(m_station->log.titles(), QStringList{"Copy files failed!"});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    // The failed import still leaves task.built false.
    QCOMPARE(Station::node("task.built")->getBool(true), false);
}

void TestTaskImexportDecisionWizard::linksAreRefusedBeforeAnythingIsCopied_data()
{
    QTest::addColumn<bool>("taskMode");
    QTest::addColumn<QString>("link");   // below the chosen folder
    QTest::addColumn<QString>("target"); // what the link points at, below the chosen folder
    QTest::addColumn<QString>("named");  // the entry the warning names
    QTest::newRow("module link in a task") << true << "glue/secret.mod" << "private/key"
                                           << "glue/secret.mod";
    QTest::newRow("folder link in a task") << true << "glue/lib" << "private" << "glue/lib";
    QTest::newRow("dangling link in a task") << true << "glue/gone.mod" << "private/none"
                                             << "glue/gone.mod";
    QTest::newRow("link to a FIFO in a task") << true << "glue/pipe.mod" << "private/pipe"
                                              << "glue/pipe.mod";
    QTest::newRow("task folder is a link") << true << "glue" << "private" << "glue";
    QTest::newRow("module file is a link") << false << "glue.mod" << "private/key"
                                           << "glue.mod";
}

// A link would bring whatever it points at (any file the station may read) into the project,
// which is then pushed: the import is refused, naming the link, and nothing is copied.
void TestTaskImexportDecisionWizard::linksAreRefusedBeforeAnythingIsCopied()
{
    // The chosen folder also holds a task "arc" and a module "arc.mod" that are fine on their own;
    // they show that the refusal stops the whole import, not just the linked item. "private/key"
    // holds "secret", the file a link would bring in, and in module mode the modules would go to
    // task "weld".
    QFETCH(bool, taskMode);
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, named);
    QVERIFY(source("private/key", "secret"));
    QVERIFY(source("arc/main.mod"));
    QVERIFY(source("arc.mod"));
    if (link.startsWith("glue/"))
        QVERIFY(source("glue/main.mod"));
    // With a FIFO as the target, the warning still calls the entry a link.
    if (target.endsWith("pipe"))
        QVERIFY(pipe(target));
    // QFile::link(target, linkName) makes the link at link, pointing at target.
    QVERIFY(QFile::link(m_outside->filePath(target), m_outside->filePath(link)));
    open(true);
    if (!taskMode) {
        field<QRadioButton>("radioMod")->click();
        field<QComboBox>("cmbTask")->setCurrentText("weld");
    }
    choose(m_outside->path());
    m_wizard->items()->selectAll()->setChecked(true);
    QVERIFY(pressNext());
    QCOMPARE(m_station->log.titles(),
        QStringList{QStringLiteral("The entry \"%1\" may not be imported: it is a link").arg(named)});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    QCOMPARE(taskNames(), (QStringList{"weld", "arc9"}));
    QCOMPARE(files("weld"), QStringList{"main"});
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/glue")));
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/arc")));
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/weld/glue.mod")));
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/weld/arc.mod")));
    // The step stays on "import" and task.built stays true, as nothing was copied.
    QCOMPARE(m_station->page->currentState(), QStringLiteral("import"));
    QCOMPARE(Station::node("task.built")->getBool(false), true);
}

// A task folder made by another program, deeper than a copy goes and than a path can name,
// under the usual limit of 1 024 descriptors: the import refuses it whole before it copies
// anything, naming the first folder too deep and its depth.
void TestTaskImexportDecisionWizard::deepTaskIsRefusedBeforeAnythingIsCopied()
{
    QVERIFY(source("arc/main.mod"));
    QVERIFY(source("glue/main.mod"));
    QVERIFY(deeptree::make(m_outside->filePath("glue"), 1500));
    const deeptree::DescriptorLimit limit(1024);
    open(true);
    choose(m_outside->path());
    m_wizard->items()->selectAll()->setChecked(true);
    QVERIFY(pressNext());
    // most is mestra::MaxFolderDepth; the warning names the place deeptree::place gives for glue
    // at depth most + 1, and both depths.
    const int most = mestra::MaxFolderDepth;
    QCOMPARE(m_station->log.titles(),
        QStringList{QStringLiteral("The entry \"%1\" may not be imported: it lies %2 levels deep, "
                                   "more than %3")
                        .arg(deeptree::place("glue", most + 1)).arg(most + 1).arg(most)});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    QCOMPARE(taskNames(), (QStringList{"weld", "arc9"}));
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/glue")));
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/arc")));
    // Scratch folders matching ".task-import-*" in the workspace root are polled with QTRY, since
    // they may go after Next returns.
    QTRY_COMPARE(QDir(m_station->path(QString())).entryList({".task-import-*"},
                     QDir::AllEntries | QDir::Hidden), QStringList());
    QCOMPARE(m_station->page->currentState(), QStringLiteral("import"));
    QVERIFY(mestra::rmAll(m_outside->filePath("glue")));
}

// The stage is stored as an int from StagedCopy's enum: swapped before staging or before the
// moves, for tasks and for modules.
void TestTaskImexportDecisionWizard::scratchSwappedForALinkIsNeverWorkedThrough_data()
{
    using plova::StagedCopy;
    QTest::addColumn<bool>("taskMode");
    QTest::addColumn<int>("stage"); // when the scratch is swapped (StagedCopy::Stage)
    QTest::newRow("tasks, before staging") << true << int(StagedCopy::BeforeStaging);
    QTest::newRow("tasks, before placing") << true << int(StagedCopy::BeforeMoves);
    QTest::newRow("modules, before staging") << false << int(StagedCopy::BeforeStaging);
    QTest::newRow("modules, before placing") << false << int(StagedCopy::BeforeMoves);
}

// Another program moves the import's scratch folder away and puts at its name a link to a
// folder outside that looks like the scratch, each file in it holding "theirs": nothing is
// staged into the link, nor placed from it. The import works on the folder it made, wherever
// that is now, and places the very files it staged; the link stays, and so does where it
// points. A new task comes in one rename and a merge file by file: both are taken.
void TestTaskImexportDecisionWizard::scratchSwappedForALinkIsNeverWorkedThrough()
{
    QFETCH(bool, taskMode);
    QFETCH(int, stage);
    const QString outside = m_outside->filePath("elsewhere");
    const QString moved = m_outside->filePath("moved");
    const QString chosen = m_outside->filePath("in");
    // Below the project: what the import brings, each holding "new"; the modules come from
    // the chosen folder itself.
    const QStringList imported = taskMode
        ? QStringList{"weld/grip.mod", "weld/main.mod", "glue/lib/x.mod", "glue/main.mod"}
        : QStringList{"weld/grip.mod", "weld/main.mod"};
    // For modules the files sit in the chosen folder itself, so "weld/grip.mod" becomes
    // "grip.mod"; imported keeps the "weld/" paths where they land in the project.
    QStringList sources = imported;
    if (!taskMode)
        sources.replaceInStrings("weld/", QString());
    QVERIFY(make(chosen, sources));
    open(true);
    if (!taskMode) {
        field<QRadioButton>("radioMod")->click();
        field<QComboBox>("cmbTask")->setCurrentText("weld");
    }
    // Replace makes the clash on weld a merge.
    field<QRadioButton>("rbtnReplace")->setChecked(true);
    choose(chosen);
    m_wizard->items()->selectAll()->setChecked(true);
    QString scratch;
    {
        // The swap object lives only for this block; it records what it saw of the outside folder,
        // which is compared within the block with itself and with describedEntries(outside).
        StagedScratchSwap swap(stage, outside, moved);
        QVERIFY(pressNext());
        QVERIFY(swap.swapped);
        // Nothing was staged into the link, nor taken from it.
        QCOMPARE(swap.outsideAtMoves, swap.outsideAtSwap);
        QCOMPARE(describedEntries(outside), swap.outsideAtSwap);
        // The scratch path is kept for the checks after the block.
        scratch = swap.scratch;
    }
    QVERIFY(m_station->log.titles().isEmpty());
    QCOMPARE(m_station->log.titles(QStringLiteral("info")), QStringList{"Import success!"});
    QCOMPARE(taskNames(), taskMode ? (QStringList{"weld", "arc9", "glue"})
                                   : (QStringList{"weld", "arc9"}));
    QStringList weld = files("weld");
    weld.sort();
    QCOMPARE(weld, (QStringList{"grip", "main"}));
    if (taskMode)
        QCOMPARE(files("glue"), QStringList{"main"});
    // Every imported file holds "new" at its place in the project, and the trees hold nothing
    // more, so no file holding "theirs" came in.
    for (const QString &file : imported)
        QCOMPARE(ziptools::read(m_station->path("RC1/cell/" + file)), QByteArray("new"));
    QCOMPARE(ziptools::tree(m_station->path("RC1/cell/weld")),
             (QStringList{"grip.mod", "main.mod"}));
    if (taskMode) {
        QCOMPARE(ziptools::tree(m_station->path("RC1/cell/glue")),
                 (QStringList{"lib/", "lib/x.mod", "main.mod"}));
    }
    // The scratch's name is the other program's link now: the import leaves it, and the
    // rest of the scratch goes where the scratch is now.
    const QString name = QFileInfo(scratch).fileName();
    // The folder the scratch was moved to ends empty; QTRY allows for its removal finishing after
    // Next returns.
    QTRY_COMPARE(ziptools::tree(moved), QStringList());
    // The workspace root holds only the link at the scratch's name and RC1.
    QCOMPARE(QDir(m_station->workspace.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{name, "RC1"}));
    QVERIFY(QFileInfo(m_station->workspace.filePath(name)).isSymLink());
}

void TestTaskImexportDecisionWizard::onlyACompleteImportReachesTheController_data()
{
    QTest::addColumn<bool>("broken");
    QTest::addColumn<int>("reloads");
    QTest::newRow("copied") << false << 1;
    QTest::newRow("copy failed") << true << 0;
}

// Connected to a controller whose workspace was pulled: a complete import is built, pushed
// and reloaded; a failed copy sends nothing, not even the reload.
void TestTaskImexportDecisionWizard::onlyACompleteImportReachesTheController()
{
    // The remote gets a weld task, the workspace setting points at the daemon's workspace, and a
    // simulated controller "RC1" is connected, so the pull fills RC1/proj from the remote. The
    // request log is cleared just before the step opens, so the counts below are the import's
    // alone.
    QFETCH(bool, broken);
    QFETCH(int, reloads);
    RsyncDaemon daemon;
    QVERIFY(RsyncDaemon::write(daemon.remote() + "/proj/weld/main.mod",
                               "MODULE main\nGLOBAL PROC main()\nENDPROC\nENDMODULE\n", 10));
    mestra::SettingManager::set(QStringLiteral("workspace"), daemon.workspace());
    std::unique_ptr<rcsim::Simulator> sim(fixture::startSimulator(nullptr));
    QVERIFY(sim);
    sim->setId(QStringLiteral("RC1"));
    QVERIFY(fixture::connectTo(sim.get()));
    Station::setCurrentProject(QStringLiteral("RC1/proj"));
    QVERIFY(KNHelper::instance()->pullWorkspace(false, false));
    const QJsonObject main{{"name", "main"}, {"type", "MOD"}, {"description", ""}};
    Station::node(QStringLiteral("task._list"))
        ->importFromJson(nullptr,
            QJsonArray{QJsonObject{{"id", 0}, {"name", "weld"}, {"checked", true},
                {"files", QJsonArray{main}}}});
    QVERIFY(source("glue/main.mod", "MODULE main\nGLOBAL PROC glue()\nENDPROC\nENDMODULE\n"));
    // The FIFO makes glue's copy fail.
    if (broken)
        QVERIFY(pipe("glue/pipe.mod"));
    sim->clearRequestLog();
    open(true);
    choose(m_outside->path());
    tick({"glue"});
    QVERIFY(pressNext());
    QCOMPARE(taskNames().contains("glue"), !broken);
    // A request of the test's own, answered: whatever the import sent arrived before it.
    const QString probe = QStringLiteral("system.state.get_motor");
    QVERIFY(mestra::ControllerManager::instance()->request(probe));
    QTRY_COMPARE(sim->requestCount(probe), 1);
    // A complete import reloads the project once; a failed one does not reload it at all.
    QTRY_COMPARE(sim->requestCount(QStringLiteral("project.reload")), reloads);
    // The remote holds glue only after a complete import.
    QCOMPARE(QFileInfo::exists(daemon.remote() + "/proj/glue"), !broken);
    fixture::disconnect();
}

// With Rename, main clashes and arrives as main1 beside the free grip, and "MAIN" clashes with
// main ignoring case, arriving as MAIN1. With Replace, MAIN takes main's place, keeping the entry
// "main". "IF" and "a b" are refused and listed in that order, while "ok" comes in.
void TestTaskImexportDecisionWizard::moduleImport_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("refused");
    QTest::newRow("rename") << "rbtnRename" << QStringList{"main", "grip"}
                            << QStringList{"main", "grip", "main1"} << "";
    QTest::newRow("rename ignores case")
        << "rbtnRename" << QStringList{"MAIN"} << QStringList{"main", "MAIN1"} << "";
    QTest::newRow("replace") << "rbtnReplace" << QStringList{"MAIN"} << QStringList{"main"} << "";
    QTest::newRow("names refused")
        << "rbtnRename" << QStringList{"IF", "a b", "ok"} << QStringList{"main", "ok"} << "IF, a b";
}

// Both lists are sorted, since only which modules are listed is checked, not their order.
void TestTaskImexportDecisionWizard::moduleImport()
{
    QFETCH(QString, rule);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, after);
    QFETCH(QString, refused);
    for (const QString &name : sources)
        QVERIFY(source(name + ".mod", "new"));
    open(true);
    field<QRadioButton>("radioMod")->click();
    QVERIFY(!field<QComboBox>("cmbTask")->isHidden());
    field<QComboBox>("cmbTask")->setCurrentText("weld");
    field<QRadioButton>(qPrintable(rule))->setChecked(true);
    choose(m_outside->path());
    m_wizard->items()->selectAll()->setChecked(true);
    QVERIFY(pressNext());
    QStringList listed = files("weld");
    listed.sort();
    after.sort();
    QCOMPARE(listed, after);
    // Rename leaves weld's main.mod holding "old"; Replace writes "new" into it, even though it
    // came from MAIN.mod.
    if (rule == "rbtnReplace")
        QCOMPARE(ziptools::read(m_station->path("RC1/cell/weld/main.mod")), QByteArray("new"));
    else
        QCOMPARE(ziptools::read(m_station->path("RC1/cell/weld/main.mod")), QByteArray("old"));
    const QStringList warnings = m_station->log.titles();
    if (refused.isEmpty())
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    else
        QCOMPARE(warnings,
            QStringList{"These items were not imported, their names are not "
                        "allowed: "
                + refused});
}

// Without a task the modules would land in the project folder itself.
void TestTaskImexportDecisionWizard::moduleImportNeedsATask()
{
    // With the list emptied, there is no task to pick in cmbTask.
    Station::node("task._list")->clear(nullptr, true, true);
    QVERIFY(source("grip.mod"));
    open(true);
    field<QRadioButton>("radioMod")->click();
    choose(m_outside->path());
    m_wizard->items()->selectAll()->setChecked(true);
    QVERIFY(pressNext());
    QCOMPARE(m_station->log.titles(), QStringList{"Please select a task"});
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell/grip.mod")));
    QCOMPARE(m_station->page->currentState(), QStringLiteral("import"));
}

void TestTaskImexportDecisionWizard::nothingTickedFollowsTheChain()
{
    // First the step sits in "import_task", chained to "import_var", and Next with nothing ticked
    // moves along the chain. Then the step opened at plain "import" has no chain, so Next goes to
    // "idle", nothing is logged and task.built stays true.
    wizardstation::OwnerPage *page = m_station->page;
    doral::StateManager *states = doral::StateManager::instance();
    page->changeState(QStringLiteral("import_task"));
    states->get(page, QStringLiteral("import_task"))
        ->setNextState(states->get(page, QStringLiteral("import_var")), true);
    page->visited.clear();
    m_wizard = new TaskImexportDecisionWizard(true, page, page->stepArea());
    page->showWizard(m_wizard);
    page->press("btnNext");
    QCOMPARE(page->currentState(), QStringLiteral("import_var"));

    open(true);
    page->press("btnNext");
    QCOMPARE(page->currentState(), QStringLiteral("idle"));
    QVERIFY(m_station->log.records().isEmpty());
    QCOMPARE(Station::node("task.built")->getBool(false), true);
}

// The export offers the tasks from the list, and only the ticked weld is copied out, with its
// "old" main.mod, into a folder of its own name below the chosen one. The message names the chosen
// folder by its file name cut at the first '.'; for example, "out.x1" gives "out".
void TestTaskImexportDecisionWizard::exportCopiesOut()
{
    open(false);
    QCOMPARE(rows(), (QStringList{"weld", "arc9"}));
    tick({"weld"});
    choose(m_outside->path());
    QVERIFY(pressNext());
    QCOMPARE(ziptools::read(m_outside->filePath("weld/main.mod")), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(m_outside->filePath("arc9")));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")),
        QStringList{QStringLiteral("Export success to %1!")
                        .arg(QFileInfo(m_outside->path()).fileName().section('.', 0, 0))});
    QCOMPARE(m_station->page->currentState(), QStringLiteral("idle"));
}

// Next with no folder chosen refuses and stays on "export". A chosen path that is a plain file,
// "blocked", fails the export, which is named after that file.
void TestTaskImexportDecisionWizard::exportChecks()
{
    open(false);
    QVERIFY(pressNext());
    QCOMPARE(m_station->log.titles(), QStringList{"Export path can not be empty!"});
    QCOMPARE(m_station->page->currentState(), QStringLiteral("export"));

    m_station->log.clear();
    tick({"weld"});
    QVERIFY(source("blocked"));
    choose(m_outside->filePath("blocked"));
    QVERIFY(pressNext());
    QCOMPARE(m_station->log.titles(), QStringList{"Export failed to blocked!"});
    QCOMPARE(m_station->page->currentState(), QStringLiteral("export"));
}

void TestTaskImexportDecisionWizard::exportRefusesLinksBeforeAnythingIsWritten_data()
{
    QTest::addColumn<bool>("taskMode");
    QTest::addColumn<bool>("chosenLinked"); // the chosen folder is reached through a link
    QTest::addColumn<QString>("link");      // below the chosen folder
    QTest::addColumn<QString>("pointsAt");  // below the test's outside folder
    QTest::addColumn<QString>("named");     // the entry the warning names; none: exported
    QTest::newRow("module file is a link")
        << false << false << "main.mod" << "elsewhere/main.mod" << "main.mod";
    QTest::newRow("module file is a dangling link")
        << false << false << "main.mod" << "elsewhere/none.mod" << "main.mod";
    QTest::newRow("module file is a link to a FIFO")
        << false << false << "main.mod" << "elsewhere/pipe" << "main.mod";
    QTest::newRow("task folder is a link") << true << false << "weld" << "elsewhere" << "weld";
    QTest::newRow("task folder is a dangling link") << true << false << "weld" << "none" << "weld";
    QTest::newRow("linked folder below the task folder")
        << true << false << "weld/lib" << "elsewhere" << "weld/lib";
    QTest::newRow("module in the task folder is a link to a FIFO")
        << true << false << "weld/main.mod" << "elsewhere/pipe" << "weld/main.mod";
    QTest::newRow("chosen folder reached through a link, task")
        << true << true << "" << "" << "";
    QTest::newRow("chosen folder reached through a link, module")
        << false << true << "" << "" << "";
}

// The chosen folder is a stick someone else prepared: a link there would have the export
// written wherever it points. The export is refused, naming the link, before anything is
// written; a chosen folder that is itself reached through a link (a mount point) is used.
void TestTaskImexportDecisionWizard::exportRefusesLinksBeforeAnythingIsWritten()
{
    // "stick" holds notes.txt, plus weld/notes.txt when the link sits below weld, so it is a
    // folder before the link goes in. "elsewhere" holds main.mod with "theirs" and a FIFO, the
    // places the links point at, and both are listed before the step opens.
    QFETCH(bool, taskMode);
    QFETCH(bool, chosenLinked);
    QFETCH(QString, link);
    QFETCH(QString, pointsAt);
    QFETCH(QString, named);
    const QString stick = m_outside->filePath("stick");
    const QString elsewhere = m_outside->filePath("elsewhere");
    QVERIFY(make(stick, {"notes.txt"}));
    if (link.startsWith("weld/"))
        QVERIFY(make(stick, {"weld/notes.txt"}));
    QVERIFY(source("elsewhere/main.mod", "theirs"));
    QVERIFY(pipe("elsewhere/pipe"));
    if (!link.isEmpty())
        QVERIFY(QFile::link(m_outside->filePath(pointsAt), QDir(stick).filePath(link)));
    QString chosen = stick;
    // "mount" is a link to the stick itself; the export through it goes on, and the message names
    // "mount", the chosen path, not where it leads.
    if (chosenLinked) {
        chosen = m_outside->filePath("mount");
        QVERIFY(QFile::link(stick, chosen));
    }
    const QStringList onStick = ziptools::tree(stick);
    const QStringList outside = ziptools::tree(elsewhere);
    open(false);
    if (!taskMode) {
        field<QRadioButton>("radioMod")->click();
        field<QComboBox>("cmbTask")->setCurrentText("weld");
    }
    tick({taskMode ? "weld" : "main"});
    choose(chosen);
    QVERIFY(pressNext());
    // In every case the places the links point at are untouched: the tree is the same, main.mod
    // still holds "theirs", and the FIFO has not turned into a file.
    QCOMPARE(ziptools::tree(elsewhere), outside);
    QCOMPARE(ziptools::read(elsewhere + "/main.mod"), QByteArray("theirs"));
    QVERIFY(!QFileInfo(elsewhere + "/pipe").isFile());
    const QString written = QDir(stick).filePath(taskMode ? "weld/main.mod" : "main.mod");
    // With no named entry, the export runs and writes weld's "old" main.mod onto the stick;
    // otherwise the refusal leaves the stick as it was and the step on "export".
    if (named.isEmpty()) {
        QVERIFY(m_station->log.titles().isEmpty());
        QCOMPARE(m_station->log.titles(QStringLiteral("info")),
                 QStringList{QStringLiteral("Export success to mount!")});
        QCOMPARE(ziptools::read(written), QByteArray("old"));
        return;
    }
    QCOMPARE(m_station->log.titles(),
             QStringList{QStringLiteral("The entry \"%1\" may not be written: it is a link")
                             .arg(named)});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    QCOMPARE(ziptools::tree(stick), onStick);
    QCOMPARE(m_station->page->currentState(), QStringLiteral("export"));
}

// The list is replaced with weld (main, seam) and arc9 (arc). In module mode the combo box shows
// arc9 first, the rows follow whichever task it shows, and the group title turns to "Export Mod".
void TestTaskImexportDecisionWizard::exportModListsTheTasksModules()
{
    Station::node("task._list")
        ->importFromJson(nullptr,
            QJsonArray{
                QJsonObject{{"name", "weld"},
                    {"files",
                        QJsonArray{QJsonObject{{"name", "main"}}, QJsonObject{{"name", "seam"}}}}},
                QJsonObject{
                    {"name", "arc9"}, {"files", QJsonArray{QJsonObject{{"name", "arc"}}}}}});
    open(false);
    field<QRadioButton>("radioMod")->click();
    QCOMPARE(field<QComboBox>("cmbTask")->currentText(), QStringLiteral("arc9"));
    QCOMPARE(rows(), QStringList{"arc"});
    field<QComboBox>("cmbTask")->setCurrentText("weld");
    QCOMPARE(rows(), (QStringList{"main", "seam"}));
    QCOMPARE(field<QGroupBox>("gpbTask")->title(), QStringLiteral("Export Mod"));
}

// Choosing a folder again relists it with every row unticked and the select-all box cleared.
// Folder "a" holds only main.mod and no subfolder, so in task mode it offers no row.
void TestTaskImexportDecisionWizard::selectAllAndRefill()
{
    for (const char *folder : {"a/main.mod", "b/main.mod"})
        QVERIFY(source(folder));
    open(true);
    choose(m_outside->path());
    m_wizard->items()->selectAll()->setChecked(true);
    QCOMPARE(m_wizard->items()->checkedRows(), (QList<int>{0, 1}));
    choose(m_outside->path());
    QVERIFY(!m_wizard->items()->selectAll()->isChecked());
    QVERIFY(m_wizard->items()->checkedRows().isEmpty());
    choose(m_outside->filePath("a"));
    QCOMPARE(m_wizard->items()->rowCount(), 0);
}

// Each row names what may be in the workspace and the chosen folder afterwards beyond what was
// there before. In "second of two tasks unreadable", glue comes whole (its row, folder and
// main.mod) while spot, whose only file is a FIFO, leaves nothing. In "export, the second task
// unreadable", weld is written out whole and arc9 not at all.
void TestTaskImexportDecisionWizard::failedCopyLeavesTheProjectAsItWas_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<bool>("taskMode");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("sources");  // below the chosen folder
    QTest::addColumn<QStringList>("project");  // more in the workspace before
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("tasks");    // the list after
    QTest::addColumn<QStringList>("added");    // in the workspace after
    QTest::addColumn<QStringList>("exported"); // below the chosen folder after
    QTest::addColumn<QString>("warning");
    const QStringList kept{"weld", "arc9"};
    const QString failed = "Copy files failed!";
    QTest::newRow("new task, a file unreadable")
        << true << true << false << QStringList{"glue/main.mod", "glue/pipe.mod|pipe"}
        << QStringList() << QStringList{"glue"} << kept << QStringList() << QStringList()
        << failed;
    QTest::newRow("replace into a task, a file unreadable")
        << true << true << true
        << QStringList{"weld/main.mod", "weld/grip.mod", "weld/sub/more.mod", "weld/zz.mod|pipe"}
        << QStringList() << QStringList{"weld"} << kept << QStringList() << QStringList()
        << failed;
    QTest::newRow("replace into a task, a place taken by a folder")
        << true << true << true << QStringList{"weld/grip.mod", "weld/main.mod"}
        << QStringList{"RC1/cell/weld/grip.mod/"} << QStringList{"weld"} << kept
        << QStringList() << QStringList() << failed;
    QTest::newRow("second of two tasks unreadable")
        << true << true << false << QStringList{"glue/main.mod", "spot/pipe.mod|pipe"}
        << QStringList() << QStringList{"glue", "spot"} << QStringList{"weld", "arc9", "glue"}
        << QStringList{"RC1/cell/glue/", "RC1/cell/glue/main.mod"} << QStringList() << failed;
    QTest::newRow("modules, the first place taken by a folder")
        << true << false << true << QStringList{"grip.mod", "main.mod"}
        << QStringList{"RC1/cell/weld/grip.mod/"} << QStringList{"grip", "main"} << kept
        << QStringList() << QStringList() << failed;
    QTest::newRow("export, a file unreadable")
        << false << true << false << QStringList() << QStringList{"RC1/cell/weld/pipe.mod|pipe"}
        << QStringList{"weld"} << kept << QStringList() << QStringList()
        << "Export failed to %1!";
    QTest::newRow("export, the second task unreadable")
        << false << true << false << QStringList() << QStringList{"RC1/cell/arc9/pipe.mod|pipe"}
        << QStringList{"weld", "arc9"} << kept << QStringList()
        << QStringList{"weld/", "weld/main.mod"} << "Export failed to %1!";
}

// A copy that fails leaves no part of its item in the project or the chosen folder: no
// half task folder, no file of a merge, no row, no scratch folder; what came whole before it
// stays. Nothing is pushed.
void TestTaskImexportDecisionWizard::failedCopyLeavesTheProjectAsItWas()
{
    // Both trees are listed before the step opens, and afterwards each must equal its listing plus
    // exactly the row's added or exported entries. The workspace is polled with QTRY, as its
    // scratch folder may go after Next returns. Weld keeps its single "main" with "old" content in
    // every case, and task.built is false only after an import.
    QFETCH(bool, import);
    QFETCH(bool, taskMode);
    QFETCH(bool, replace);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, project);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, added);
    QFETCH(QStringList, exported);
    QFETCH(QString, warning);
    QVERIFY(make(m_outside->path(), sources));
    QVERIFY(make(m_station->workspace.path(), project));
    const QStringList workspace = ziptools::tree(m_station->workspace.path());
    const QStringList outside = ziptools::tree(m_outside->path());
    open(import);
    if (!taskMode) {
        field<QRadioButton>("radioMod")->click();
        field<QComboBox>("cmbTask")->setCurrentText("weld");
    }
    if (replace)
        field<QRadioButton>("rbtnReplace")->setChecked(true);
    choose(m_outside->path());
    tick(ticked);
    QVERIFY(pressNext());
    // An export warning names the chosen folder, by its file name cut at the first '.'.
    if (warning.contains("%1"))
        warning = warning.arg(QFileInfo(m_outside->path()).fileName().section('.', 0, 0));
    QCOMPARE(m_station->log.titles(), QStringList{warning});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    QCOMPARE(taskNames(), tasks);
    QCOMPARE(files("weld"), QStringList{"main"});
    QTRY_COMPARE(ziptools::tree(m_station->workspace.path()), withAdded(workspace, added));
    QCOMPARE(ziptools::tree(m_outside->path()), withAdded(outside, exported));
    QCOMPARE(ziptools::read(m_station->path("RC1/cell/weld/main.mod")), QByteArray("old"));
    QCOMPARE(Station::node("task.built")->getBool(true), !import);
}

void TestTaskImexportDecisionWizard::largeTaskCopiesWhileTheWindowTurns_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("reason");
    QTest::newRow("import") << true << "Importing the tasks..."
                            << "The tasks are being imported. Wait until the import is complete.";
    QTest::newRow("export") << false << "Exporting the tasks..."
                            << "The tasks are being exported. Wait until the export is complete.";
}

// A task of many files is copied while the event loop turns: the step bar says what runs,
// the step and the tasks' edits are refused with the reason, and the task folder is never
// seen half copied. Then every module is listed and the step goes on.
void TestTaskImexportDecisionWizard::largeTaskCopiesWhileTheWindowTurns()
{
    // 600 modules of 32 KiB each are copied, into the project for an import and into the chosen
    // folder for an export, where "big" is first added to the task list. The timer with interval 0
    // fires on each turn of the event loop; on every 20th turn it counts the files in the target
    // folder, and any count other than 600 seen there is recorded as a half-copied folder.
    QFETCH(bool, import);
    QFETCH(QString, shown);
    QFETCH(QString, reason);
    const int count = 600;
    const QString target = import ? m_station->path("RC1/cell/big") : m_outside->filePath("big");
    if (import) {
        QVERIFY(makeModules(m_outside->filePath("big"), count, 32 * 1024));
    } else {
        QVERIFY(makeModules(m_station->path("RC1/cell/big"), count, 32 * 1024));
        Station::node("task._list")
            ->importFromJson(nullptr,
                QJsonArray{QJsonObject{{"name", "weld"}}, QJsonObject{{"name", "arc9"}},
                    QJsonObject{{"name", "big"}}});
    }
    open(import);
    choose(m_outside->path());
    tick({"big"});

    int turns = 0;
    QStringList halfSeen;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        ++turns;
        if (turns % 20 == 0 && QFileInfo::exists(target)) {
            const int files = QDir(target).entryList(QDir::Files).size();
            if (files != count)
                halfSeen.append(QString::number(files));
        }
    });
    watch.start();
    // Next returns with the copy still running.
    m_station->page->press("btnNext");
    QVERIFY(m_wizard->isWorking());
    const auto *work = m_station->page->bottomWgt()->findChild<QLabel *>("lblWork");
    QVERIFY(work->isVisibleTo(m_station->page->bottomWgt()));
    QCOMPARE(work->text(), shown);
    QCOMPARE(plova::ProjectJobs::busyReason(QStringLiteral("task")), reason);
    QVERIFY(plova::ProjectJobs::busyReason(QStringLiteral("point")).isEmpty());
    // Cancel and another choice are both refused while the copy runs, each logging the reason,
    // hence two entries; the whole wizard is disabled meanwhile.
    m_station->page->press("btnCancel");
    m_wizard->choosePath(m_outside->filePath("big"));
    QCOMPARE(m_station->log.titles(), (QStringList{reason, reason}));
    QVERIFY(!m_wizard->isEnabled());
    QVERIFY(QTest::qWaitFor([this] { return !m_wizard || !m_wizard->isWorking(); }, 120000));
    watch.stop();
    // More than one turn shows that the event loop ran during the copy.
    QVERIFY2(turns > 1, qPrintable(QString::number(turns)));
    QVERIFY2(halfSeen.isEmpty(), qPrintable(halfSeen.join(", ")));
    QCOMPARE(QDir(target).entryList(QDir::Files).size(), count);
    QVERIFY(plova::ProjectJobs::busyReason().isEmpty());
    QCOMPARE(m_station->page->currentState(), QStringLiteral("idle"));
    // The imported modules are listed in name order, m0000 to m0599.
    if (import) {
        QStringList expected;
        for (int i = 0; i < count; ++i)
            expected.append(QString::asprintf("m%04d", i));
        QCOMPARE(files("big"), expected);
        QCOMPARE(m_station->log.titles(QStringLiteral("info")), QStringList{"Import success!"});
    }
    // The scratch folder goes too.
    QTRY_COMPARE(QDir(m_station->workspace.path()).entryList(QDir::AllEntries | QDir::Hidden
                                                             | QDir::NoDotAndDotDot),
                 QStringList{"RC1"});
    // The outside folder holds only "big", with no scratch folder of its own, in both directions.
    QCOMPARE(QDir(m_outside->path()).entryList(QDir::AllEntries | QDir::Hidden
                                                | QDir::NoDotAndDotDot),
             QStringList{"big"});
}

void TestTaskImexportDecisionWizard::abandonedCopyPlacesNothing_data()
{
    QTest::addColumn<bool>("closing");
    QTest::newRow("station closing") << true;
    QTest::newRow("step goes") << false;
}

// The step given up while its copy runs (the station closing, or the page going back to
// its list as a controller connection does) places nothing and leaves no scratch folder.
void TestTaskImexportDecisionWizard::abandonedCopyPlacesNothing()
{
    // Two items, a new task "big" and a Replace merge into weld, each of 400 files of 32 KiB, keep
    // the copy running right after Next. Closing is finishAll on the project jobs, after which the
    // wizard is idle; otherwise the page goes back to "idle" and the wizard is deleted. Either
    // way, the list, weld's modules and the workspace tree end as they were, and no success is
    // reported.
    QFETCH(bool, closing);
    QVERIFY(makeModules(m_outside->filePath("big"), 400, 32 * 1024));
    QVERIFY(makeModules(m_outside->filePath("weld"), 400, 32 * 1024));
    const QStringList workspace = ziptools::tree(m_station->workspace.path());
    open(true);
    field<QRadioButton>("rbtnReplace")->setChecked(true);
    choose(m_outside->path());
    tick({"big", "weld"});
    m_station->page->press("btnNext");
    QVERIFY(m_wizard->isWorking());
    if (closing) {
        plova::ProjectJobs::finishAll();
        QVERIFY(!m_wizard->isWorking());
    } else {
        m_station->page->changeState(QStringLiteral("idle"));
        QTRY_VERIFY(!m_wizard);
    }
    QVERIFY(plova::ProjectJobs::busyReason().isEmpty());
    QCOMPARE(taskNames(), (QStringList{"weld", "arc9"}));
    QCOMPARE(files("weld"), QStringList{"main"});
    QTRY_COMPARE(ziptools::tree(m_station->workspace.path()), workspace);
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
}

// The station closing once the copied task is being listed: its row and every entry are made
// there and then, so the list written at closing names what the folder holds.
void TestTaskImexportDecisionWizard::closingWhilePlacingPlacesTheTaskWhole()
{
    const int count = 1500;
    // 1500 modules of 16 bytes each, so the time goes to listing the entries rather than copying
    // them.
    QVERIFY(makeModules(m_outside->filePath("big"), count, 16));
    open(true);
    choose(m_outside->path());
    tick({"big"});
    bool placing = false;
    int listedAtClosing = -1;
    // A page that takes its time over every entry, as a tree of rows does: the entries take
    // several slices. Closing comes on the turn after the row appeared, between two slices.
    doral::ModuleObject *list = Station::node("task._list");
    // When the new task's row is added, each entry later added to its "files" spins for 50 µs. A
    // zero-time timer queued for the next turn records whether the wizard is still working and how
    // many entries are listed, then closes through finishAll.
    const QMetaObject::Connection rowAdded = connect(list, &doral::ModuleObject::added, this,
        [&](const QString &name) {
            connect(list->cmobj(name)->cmobj("files"), &doral::ModuleObject::added, this, [] {
                QElapsedTimer clock;
                clock.start();
                while (clock.nsecsElapsed() < 50000) {
                }
            });
            QTimer::singleShot(0, this, [&] {
                placing = m_wizard && m_wizard->isWorking();
                listedAtClosing = files("big").size();
                plova::ProjectJobs::finishAll();
            });
        });
    m_station->page->press("btnNext");
    // Waits until that timer has run; the connection is then cut so that no later row sets it up
    // again.
    QVERIFY(QTest::qWaitFor([&] { return listedAtClosing >= 0; }, 120000));
    disconnect(rowAdded);
    QVERIFY(placing);
    // Fewer than 1500 entries listed at closing shows that it came mid-listing; after finishAll
    // all 1500 are there, the import is reported a success and task.built is false.
    QVERIFY2(listedAtClosing < count, qPrintable(QString::number(listedAtClosing)));
    QCOMPARE(files("big").size(), count);
    QVERIFY(!m_wizard->isWorking());
    QVERIFY(plova::ProjectJobs::busyReason().isEmpty());
    QCOMPARE(Station::node("task.built")->getBool(true), false);
    QCOMPARE(m_station->log.titles(QStringLiteral("info")), QStringList{"Import success!"});
}

// The station closing while tasks are exported waits for the copies: the chosen folder gets
// every task ticked, each whole, and no scratch folder; the page goes nowhere.
void TestTaskImexportDecisionWizard::closingDuringAnExportCompletesIt()
{
    // 400 modules of 32 KiB are added to each task folder so that the export is still running when
    // finishAll comes.
    const QStringList tasks{"weld", "arc9"};
    for (const QString &task : tasks)
        QVERIFY(makeModules(m_station->path("RC1/cell/" + task), 400, 32 * 1024));
    open(false);
    tick(tasks);
    choose(m_outside->path());
    m_station->page->press("btnNext");
    QVERIFY(m_wizard->isWorking());

    // Once finishAll returns, no job is busy, and each task's tree in the chosen folder matches
    // the project's. The chosen folder holds nothing else, the success is reported, and the page
    // stays on "export".
    plova::ProjectJobs::finishAll();
    QVERIFY(!m_wizard->isWorking());
    QVERIFY(!plova::ProjectJobs::isBusy());
    for (const QString &task : tasks) {
        QCOMPARE(ziptools::tree(m_outside->filePath(task)),
                 ziptools::tree(m_station->path("RC1/cell/" + task)));
    }
    QCOMPARE(QDir(m_outside->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"arc9", "weld"}));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")),
             QStringList{QStringLiteral("Export success to %1!")
                             .arg(QFileInfo(m_outside->path()).fileName().section('.', 0, 0))});
    QCOMPARE(m_station->page->currentState(), QStringLiteral("export"));
}

// Each row carries a name with "..": the task "../evil", or the module "../../evil" of weld. From
// the chosen folder "a/b", the task name leads to "a/evil", and the module name, through
// "a/b/weld", reaches "a" as well.
void TestTaskImexportDecisionWizard::exportKeepsToTheChosenFolder_data()
{
    QTest::addColumn<bool>("taskMode");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("module");
    QTest::newRow("task") << true << "../evil" << "main";
    QTest::newRow("module") << false << "weld" << "../../evil";
    QTest::newRow("module of a task") << false << "../evil" << "main";
}

// Names from the task file become paths below the chosen folder: one that would leave it
// fails the export before anything is copied.
void TestTaskImexportDecisionWizard::exportKeepsToTheChosenFolder()
{
    // "RC1/evil/main.mod" holds "secret" at the place "../evil" names from "RC1/cell", and the
    // list is replaced by the one task. The export fails, named "b", and the outside tree holds
    // only "a/" and "a/b/".
    QFETCH(bool, taskMode);
    QFETCH(QString, task);
    QFETCH(QString, module);
    QVERIFY(m_station->writeFile("RC1/evil/main.mod", "secret"));
    QVERIFY(m_station->writeFile("RC1/cell/weld/main.mod", "old"));
    Station::node("task._list")
        ->importFromJson(nullptr,
            QJsonArray{QJsonObject{
                {"name", task}, {"files", QJsonArray{QJsonObject{{"name", module}}}}}});
    const QString chosen = m_outside->filePath("a/b");
    QVERIFY(QDir().mkpath(chosen));
    open(false);
    if (!taskMode)
        field<QRadioButton>("radioMod")->click();
    m_wizard->items()->selectAll()->setChecked(true);
    choose(chosen);
    QVERIFY(pressNext());
    QCOMPARE(m_station->log.titles(), QStringList{"Export failed to b!"});
    QCOMPARE(ziptools::tree(m_outside->path()), (QStringList{"a/", "a/b/"}));
}

// In task mode the folders "a" and "b" are listed, "b" even though it is empty; in module mode the
// ".mod" files are listed, named without the extension.
void TestTaskImexportDecisionWizard::chosenFolderIsListedOffTheWindow_data()
{
    QTest::addColumn<bool>("taskMode");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("tasks") << true << QStringList{"a", "b"};
    QTest::newRow("modules") << false << QStringList{"grip", "main"};
}

// The chosen folder is read on a worker: until its items are listed the step says so and
// refuses Next and another choice with the reason.
void TestTaskImexportDecisionWizard::chosenFolderIsListedOffTheWindow()
{
    // choosePath returns with the reading still under way, and the step bar shows "Reading " and
    // the folder's name. Next and another choice are each refused with the reason; once the
    // listing ends, the rows appear, the page is still on "import" and the label is hidden.
    QFETCH(bool, taskMode);
    QFETCH(QStringList, listed);
    QVERIFY(make(m_outside->filePath("in"), {"a/main.mod", "b/", "grip.mod", "main.mod"}));
    open(true);
    if (!taskMode)
        field<QRadioButton>("radioMod")->click();
    m_wizard->choosePath(m_outside->filePath("in"));
    QVERIFY(m_wizard->isWorking());
    const auto *work = m_station->page->bottomWgt()->findChild<QLabel *>("lblWork");
    QCOMPARE(work->text(), QStringLiteral("Reading in..."));
    const QString reason = "The folder is still being read. Try again when its items are listed.";
    m_station->page->press("btnNext");
    m_wizard->choosePath(m_outside->path());
    QCOMPARE(m_station->log.titles(), (QStringList{reason, reason}));
    QTRY_VERIFY(!m_wizard->isWorking());
    QCOMPARE(rows(), listed);
    QCOMPARE(m_station->page->currentState(), QStringLiteral("import"));
    QVERIFY(!work->isVisibleTo(m_station->page->bottomWgt()));
}

QTEST_MAIN(TestTaskImexportDecisionWizard)
#include "tst_taskimexportdecisionwizard.moc"
