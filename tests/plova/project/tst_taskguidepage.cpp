// The task list as the project module makes it: tasks and their module files as a tree that
// follows the record list, "task.xml" written shortly after the last change and never by a
// load, the commit that keeps the task folder in step with the record (renames, new and stray
// files, refused names, failed renames) and removals on disk. The commit is driven by
// preparing "_edit" by hand and entering "finish", as the task steps leave it.

#include "../../showntext.h"
#include "controllerfixture.h"
#include "../reviewlook.h"

#include "language/knhelper.h"
#include "project/guideproject.h"
#include "project/projectjobs.h"
#include "project/taskguidepage.h"
#include "wizards/checktable.h"
#include "wizards/taskimexportdecisionwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using plova::TaskGuidePage;
using Files = QMap<QString, QByteArray>;

namespace {

// Exercises the project module's task page through its data tree, the widgets it shows, the task
// folders on disk and the logged messages. Each test gets a fresh GuideProject run up to idle over
// the workspace folder RC1/demo. setTasks replaces the record list; prepare and filesOf turn a
// task folder into a map of names to contents and back; commitEdit plays the end of the task
// steps. The temporary workspace and the settings are shared by all tests, so init wipes RC1 first
// and cleanup takes down the module, its cache file and its data node. In such maps Dir marks a
// sub-folder: prepare makes one holding a file named inside, and filesOf reads any directory back
// as Dir.
const QByteArray Dir = "<dir>";

// Every path is relative to the project module's node, so node("task._list") is
// plova.project.task._list.
doral::ModuleObject *node(const QString &path)
{
    return doral::m(QStringLiteral("plova.project.") + path);
}

// A module record of type MOD. old_name is added only when a name is passed, and the commit reads
// it as a rename from that name.
QJsonObject file(const QString &name, const QString &oldName = QString())
{
    QJsonObject record{{"name", name}, {"type", "MOD"}, {"description", ""}};
    if (!oldName.isNull())
        record.insert("old_name", oldName);
    return record;
}

// A full task record with defaults: id 0, type normal, auto start on, priority 0, trust level
// nosafety, no pre task and check on. Each key of more replaces the default of the same name,
// which rowsShowTheRecords uses to vary a few columns at a time.
QJsonObject task(const QString &name, const QJsonArray &files, const QJsonObject &more = {})
{
    QJsonObject record{{"id", 0},           {"name", name},      {"description", ""},
                       {"type", "normal"},  {"auto_start", true}, {"priority", 0},
                       {"trust_level", "nosafety"}, {"pre_task", ""}, {"check", true},
                       {"files", files}};
    for (auto it = more.begin(); it != more.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

// The content expected in a module file the page makes new: an empty global procedure named after
// the module. For example, main gives GLOBAL PROC main() and ENDPROC on two LF-ended lines.
QByteArray routine(const QString &name)
{
    return QStringLiteral("GLOBAL PROC %1()\nENDPROC\n").arg(name).toUtf8();
}

} // namespace

// The private slots are the test functions and their _data tables. The helpers below them are
// shared by all tests.
class TestTaskGuidePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsShowTheRecords_data();
    void rowsShowTheRecords();
    void treeFollowsTheList();
    void recordFileIsWrittenAfterChangesNeverByALoad();
    void cachedTasksGiveWayToTheProjectsFile_data();
    void cachedTasksGiveWayToTheProjectsFile();
    void commit_data();
    void commit();
    void refusedCommitChangesNothing_data();
    void refusedCommitChangesNothing();
    void removeFileRowWhoseModuleIsGone();
    void removeTaskRow_data();
    void removeTaskRow();
    void editFilesOfTheSecondTaskAfterTheFirstWentAway();
    void stepTitleNamesTheTaskAsWritten_data();
    void stepTitleNamesTheTaskAsWritten();
    void noSelectionIsReported();
    void newTaskThroughBothSteps();
    void largeImportHoldsTheTaskEditsUntilItIsIn();
    void moduleStepFromAFileRow_data();
    void moduleStepFromAFileRow();
    void grabsForReview_data();
    void grabsForReview();

private:
    // Replaces the record list wholesale. The tree follows the list, and a save of task.xml
    // becomes pending.
    void setTasks(const QJsonArray &tasks);
    // The project module made anew over the cache file that holds cached, as the station
    // starts after a run that left it.
    void restartWithCache(const QJsonObject &cached);
    // The project module up to "idle" with the page found, and taken down with its cache.
    void startProject();
    void stopProject();
    static QString cachePath();
    // A path under RC1/demo of the workspace. An empty task gives the project folder itself, and
    // folder("task.xml") gives the record file.
    QString folder(const QString &task) const;
    // Makes any missing parent folders first, and fails the running test if the file cannot be
    // opened or written whole.
    static void write(const QString &path, const QByteArray &bytes = "x");
    // The files of a task folder with their contents; a sub-folder reads as Dir.
    Files filesOf(const QString &task) const;
    // Fills a task folder from a Files map. Files already there and not named in the map are left
    // in place.
    void prepare(const QString &task, const Files &files) const;
    // As the task steps leave it: "_edit" holds the record, then the page enters "finish".
    // True when the commit was accepted (the page went back to "idle").
    bool commitEdit(const QJsonObject &record, int id);
    QTreeWidget *tree() const { return m_page->tree(); }
    // A button of the page's bars, or of the step shown.
    void press(const char *button) const;
    void stepPress(const char *button) const;
    // Types into the module step's editor and confirms.
    void typeModule(const QString &name, const QString &description) const;

    // Made once for the test object and shared by every test; init clears RC1 inside it.
    QTemporaryDir m_workspace;
    // Owns the module that m_page points into; stopProject clears m_page before this is reset.
    std::unique_ptr<plova::GuideProject> m_project;
    TaskGuidePage *m_page = nullptr;
    std::unique_ptr<fixture::LogCapture> m_log;
};

// By default every message box is answered Ok. removeTaskRow swaps in a recording answer and then
// puts this one back.
void TestTaskGuidePage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Ok; });
}

void TestTaskGuidePage::init()
{
    QVERIFY(m_workspace.isValid());
    // The workspace setting is in place before the project starts, so the module sees this
    // temporary folder from its first state.
    mestra::SettingManager::set(QStringLiteral("workspace"), m_workspace.path());
    // The workspace outlives single tests, so task folders and task.xml left by the previous test
    // are removed here.
    QDir(m_workspace.filePath("RC1")).removeRecursively();
    QVERIFY(QDir().mkpath(m_workspace.filePath("RC1/demo")));
    startProject();
    // Choosing the project loads its tasks. RC1/demo has no task.xml at this point, so each test
    // starts from an empty list.
    node("cur_project")->set(this, QStringLiteral("RC1/demo"));
    m_log.reset(new fixture::LogCapture);
}

void TestTaskGuidePage::cleanup()
{
    // The log capture goes before the project is taken down.
    m_log.reset();
    stopProject();
}

void TestTaskGuidePage::startProject()
{
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Idle);
    // The page is one of the project's submodules. The last TaskGuidePage found is kept, and the
    // test fails if there is none.
    for (senk::BModule *module : m_project->submodules()) {
        if (auto *page = qobject_cast<TaskGuidePage *>(module))
            m_page = page;
    }
    QVERIFY(m_page);
}

void TestTaskGuidePage::stopProject()
{
    // Cleared first, so no helper reaches the page once the module is gone.
    m_page = nullptr;
    m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    // Removing the cache file and the plova.project node means the next start reads no cache
    // unless restartWithCache wrote one.
    QFile::remove(cachePath());
    doral::m(QStringLiteral("plova"))->remove(this, QStringLiteral("project"));
}

QString TestTaskGuidePage::cachePath()
{
    return mestra::getCachePath(QStringLiteral("project"), QStringLiteral("plova"));
}

void TestTaskGuidePage::setTasks(const QJsonArray &tasks)
{
    // The list is cleared before the import, so records from an earlier call do not stay.
    node("task._list")->clear(this);
    node("task")->importFromJson(this, QJsonObject{{"_list", tasks}});
}

void TestTaskGuidePage::restartWithCache(const QJsonObject &cached)
{
    stopProject();
    // Written between the stop, which deletes the cache, and the start, which reads it.
    write(cachePath(), QJsonDocument(cached).toJson());
    startProject();
}

QString TestTaskGuidePage::folder(const QString &task) const
{
    return m_workspace.filePath("RC1/demo/" + task);
}

void TestTaskGuidePage::write(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Compared in bytes, so a short write fails the test.
    QCOMPARE(out.write(bytes), qint64(bytes.size()));
}

Files TestTaskGuidePage::filesOf(const QString &task) const
{
    Files files;
    // Only the top level of the folder is read, and a missing folder gives an empty map.
    const QFileInfoList entries =
        QDir(folder(task)).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries) {
        QFile in(info.filePath());
        // A directory reads as Dir. A file that cannot be opened reads as an empty array.
        files.insert(info.fileName(), info.isDir() ? Dir : in.open(QIODevice::ReadOnly)
                                                                ? in.readAll()
                                                                : QByteArray());
    }
    return files;
}

void TestTaskGuidePage::prepare(const QString &task, const Files &files) const
{
    QVERIFY(QDir().mkpath(folder(task)));
    for (auto it = files.begin(); it != files.end(); ++it) {
        // A Dir value makes a folder of that name holding one file, so the folder is not empty and
        // filesOf still lists it as Dir.
        if (it.value() == Dir)
            write(folder(task) + "/" + it.key() + "/inside");
        else
            write(folder(task) + "/" + it.key(), it.value());
    }
}

bool TestTaskGuidePage::commitEdit(const QJsonObject &record, int id)
{
    doral::ModuleObject *edit = node("task._edit");
    // Cleared first, so no field of an earlier edit is left over.
    edit->clear(this);
    edit->importFromJson(this, record);
    // id is set after the import, so it overrides the record's own id 0. An id of -1 makes the
    // commit add a new task, as the commit table uses it.
    edit->set(this, QStringLiteral("id"), id);
    // A refused commit leaves the page in finish, so the state after this call tells the outcome.
    m_page->changeState(QStringLiteral("finish"));
    return m_page->currentState() == QLatin1String("idle");
}

void TestTaskGuidePage::press(const char *button) const
{
    // Buttons are found by object name under the bottom bar, for example btnAdd, btnEdit, btnNext,
    // btnCancel, btnPrevious and btnImport.
    m_page->bottomWgt()->findChild<QPushButton *>(QLatin1String(button))->click();
}

void TestTaskGuidePage::stepPress(const char *button) const
{
    // Looks inside the wizard of the current step. Its button names can match the bar's: both have
    // a btnAdd and a btnEdit.
    m_page->currentWizard()->findChild<QPushButton *>(QLatin1String(button))->click();
}

void TestTaskGuidePage::typeModule(const QString &name, const QString &description) const
{
    // Fills the step's name and description editors, then confirms with its btnOk.
    m_page->currentWizard()->findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(name);
    m_page->currentWizard()
        ->findChild<QLineEdit *>(QStringLiteral("edtDescription"))
        ->setText(description);
    stepPress("btnOk");
}

void TestTaskGuidePage::rowsShowTheRecords_data()
{
    // cells are the first seven columns of the task row: name, type, auto start, priority, trust
    // level, pre task and description.
    QTest::addColumn<QJsonObject>("more");
    QTest::addColumn<QStringList>("cells");
    // Names shorter than four characters are padded with spaces to four, so ab shows as "ab  ".
    // Longer names are shown as written.
    QTest::newRow("two letters padded, low priority")
        << QJsonObject{{"name", "ab"}, {"priority", 0}}
        << QStringList{"ab  ", "Normal", "Yes", "Low", "No safety", "", ""};
    QTest::newRow("four letters as they are, medium, motion")
        << QJsonObject{{"name", "abcd"}, {"priority", 1}, {"type", "motion"}}
        << QStringList{"abcd", "Motion", "Yes", "Medium", "No safety", "", ""};
    // A trust level other than nosafety is shown as its raw value, and auto start false shows No.
    QTest::newRow("high, stop on safety, foreground")
        << QJsonObject{{"name", "t1"},           {"priority", 2},     {"trust_level", "sysstop"},
                       {"pre_task", "t0"},       {"auto_start", false}, {"description", "d"}}
        << QStringList{"t1  ", "Normal", "No", "High", "sysstop", "t0", "d"};
    // Priority 0 and 7 both show Low; 1 shows Medium and 2 shows High.
    QTest::newRow("priority 7 is low")
        << QJsonObject{{"name", "task7"}, {"priority", 7}}
        << QStringList{"task7", "Normal", "Yes", "Low", "No safety", "", ""};
}

void TestTaskGuidePage::rowsShowTheRecords()
{
    QFETCH(QJsonObject, more);
    QFETCH(QStringList, cells);
    // One module, main, under a task whose name and other columns come from more.
    setTasks({task("x", {file("main")}, more)});
    QTreeWidgetItem *row = tree()->topLevelItem(0);
    QVERIFY(row);
    QStringList shown;
    for (int c = 0; c < 7; ++c)
        shown.append(row->text(c));
    QCOMPARE(shown, cells);
    // The module row shows the module name in column 0 and the type MOD in column 1; column 2
    // stays empty.
    QCOMPARE(row->childCount(), 1);
    QCOMPARE(row->child(0)->text(0), QString("main"));
    QCOMPARE(row->child(0)->text(1), QString("MOD"));
    QCOMPARE(row->child(0)->text(2), QString());
    // The record keeps its name.
    QCOMPARE(node("task._list.#0.name")->getString(), more.value("name").toString());
}

void TestTaskGuidePage::treeFollowsTheList()
{
    setTasks({task("t0", {file("main"), file("m1")}), task("t1", {})});
    QCOMPARE(tree()->topLevelItemCount(), 2);
    QCOMPARE(tree()->topLevelItem(0)->childCount(), 2);
    QCOMPARE(tree()->topLevelItem(0)->child(1)->text(0), QString("m1"));
    // A copy into a new element, as the commit makes it.
    doral::ModuleObject *list = node("task._list");
    // An empty element #2 is inserted and then filled by copying #0. The tree must pick up the new
    // row and its two module rows.
    QVERIFY(list->insert(this, QStringLiteral("#2")));
    list->cmobj(2)->copyFrom(this, list->cmobj(0), true, true);
    QCOMPARE(tree()->topLevelItemCount(), 3);
    QCOMPARE(tree()->topLevelItem(2)->childCount(), 2);
    QCOMPARE(tree()->topLevelItem(2)->child(0)->text(0), QString("main"));
    // A record adopted whole, modules and all, as an import adds it.
    auto *adopted = new doral::ModuleObject;
    adopted->importFromJson(this, task("t3", {file("a3"), file("b3")}));
    QVERIFY(list->insert(this, adopted, -1));
    QCOMPARE(tree()->topLevelItemCount(), 4);
    QCOMPARE(tree()->topLevelItem(3)->text(0), QString("t3  "));
    QCOMPARE(tree()->topLevelItem(3)->childCount(), 2);
    QCOMPARE(tree()->topLevelItem(3)->child(1)->text(0), QString("b3"));
    // Modules added to one task and removed from another.
    node("task._list.#1.files")->importFromJson(this, QJsonArray{file("a"), file("b")});
    QCOMPARE(tree()->topLevelItem(1)->childCount(), 2);
    QCOMPARE(tree()->topLevelItem(1)->child(1)->text(0), QString("b"));
    node("task._list.#0.files")->remove(this, QStringLiteral("#0"));
    QCOMPARE(tree()->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree()->topLevelItem(0)->child(0)->text(0), QString("m1"));
    // A task removed: the rows below move up and still follow their modules.
    list->remove(this, QStringLiteral("#0"));
    QCOMPARE(tree()->topLevelItemCount(), 3);
    node("task._list.#0.files.#0.name")->set(this, QStringLiteral("renamed"));
    QCOMPARE(tree()->topLevelItem(0)->child(0)->text(0), QString("renamed"));
    node("task._list.#2.files.#0.description")->set(this, QStringLiteral("third"));
    QCOMPARE(tree()->topLevelItem(2)->child(0)->text(6), QString("third"));
    // None of these list changes may log an error.
    QCOMPARE(m_log->titles("error"), QStringList());
}

void TestTaskGuidePage::recordFileIsWrittenAfterChangesNeverByALoad()
{
    const QString path = folder("task.xml");
    // A change is written shortly after.
    setTasks({task("t9", {file("main"), file("m2")})});
    // The save is delayed: right after the change it is still pending.
    QVERIFY(m_page->isSavePending());
    QTRY_VERIFY(QFileInfo::exists(path));
    QVERIFY(!m_page->isSavePending());
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray written = in.readAll();
    QVERIFY(written.contains("t9"));
    in.close();

    // A project switch reloads the file, and what a load brings is no change.
    node("task._list")->clear(this);
    QTRY_VERIFY(!m_page->isSavePending());
    write(path, written);
    // Setting cur_project, even to the same value, loads the tasks from task.xml again.
    node("cur_project")->set(this, QStringLiteral("RC1/demo"));
    QCOMPARE(node("task._list.#0.name")->getString(), QString("t9"));
    QCOMPARE(tree()->topLevelItemCount(), 1);
    QCOMPARE(tree()->topLevelItem(0)->text(0), QString("t9  "));
    QCOMPARE(tree()->topLevelItem(0)->childCount(), 2);
    QCOMPARE(tree()->topLevelItem(0)->child(1)->text(0), QString("m2"));
    QVERIFY(!m_page->isSavePending());

    // Another project: its own tasks.
    QVERIFY(QDir().mkpath(m_workspace.filePath("RC1/other")));
    node("cur_project")->set(this, QStringLiteral("RC1/other"));
    QCOMPARE(tree()->topLevelItemCount(), 0);
    QVERIFY(!m_page->isSavePending());
}

// The cache brings back the last project and its records at start; the project's own
// "task.xml" then stands. The cached records leave the list while the restore still
// announces them: they must reach no row, and the file is not written.
void TestTaskGuidePage::cachedTasksGiveWayToTheProjectsFile_data()
{
    QTest::addColumn<QJsonArray>("inFile"); // tasks of "task.xml"; empty: no file
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("modules"); // of the first row
    QTest::newRow("no task file") << QJsonArray() << QStringList() << QStringList();
    QTest::newRow("a task file of its own")
        << QJsonArray{task("t7", {file("m7"), file("main")})} << QStringList{"t7  "}
        << QStringList{"m7", "main"};
    QTest::newRow("the same tasks, other modules")
        << QJsonArray{task("t0", {file("x")}), task("t1", {})} << QStringList{"t0  ", "t1  "}
        << QStringList{"x"};
}

void TestTaskGuidePage::cachedTasksGiveWayToTheProjectsFile()
{
    QFETCH(QJsonArray, inFile);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, modules);
    const QString path = folder("task.xml");
    // Only rows with tasks get a task.xml, made by a save that is waited out.
    if (!inFile.isEmpty()) {
        setTasks(inFile);
        QTRY_VERIFY(QFileInfo::exists(path) && !m_page->isSavePending());
    }
    // For a missing file this is an invalid time, and it compares equal to the same read
    // afterwards, so the last check also holds for the row without a file.
    const QDateTime written = QFileInfo(path).lastModified();
    // The cache names RC1/demo, with three modules under t0 and a task t1 with module a. With a
    // task file, that file's records replace these; without one, the list ends empty.
    restartWithCache(
        {{"cur_project", "RC1/demo"},
         {"task",
          QJsonObject{{"_list", QJsonArray{task("t0", {file("main"), file("m1"), file("m2")}),
                                           task("t1", {file("a")})}}}}});
    QCOMPARE(node("cur_project")->getString(), QString("RC1/demo"));
    QStringList shown;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i)
        shown.append(tree()->topLevelItem(i)->text(0));
    QCOMPARE(shown, rows);
    QCOMPARE(node("task._list")->size(), rows.size());
    QStringList children;
    // rows.size() in the condition ends the loop before topLevelItem(0) is read when there are no
    // rows.
    for (int i = 0; rows.size() && i < tree()->topLevelItem(0)->childCount(); ++i)
        children.append(tree()->topLevelItem(0)->child(i)->text(0));
    QCOMPARE(children, modules);
    QCOMPARE(m_log->titles("error"), QStringList());
    QVERIFY(!m_page->isSavePending());
    // The restart wrote no task.xml: the file exists only where the test made it, and it keeps its
    // time.
    QCOMPARE(QFileInfo::exists(path), !inFile.isEmpty());
    QCOMPARE(QFileInfo(path).lastModified(), written);
    // The rows follow the records read from the file.
    if (!rows.isEmpty()) {
        // A change made after the restore reaches the row, so the rows belong to the records now
        // in the list.
        node("task._list.#0.files.#0.description")->set(this, QStringLiteral("d"));
        QCOMPARE(tree()->topLevelItem(0)->child(0)->text(6), QString("d"));
    }
}

void TestTaskGuidePage::commit_data()
{
    QTest::addColumn<Files>("before");       // in the folder of "t0"
    QTest::addColumn<QJsonObject>("record"); // the edited record (id 0 edits "t0")
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("folder"); // the task folder afterwards
    QTest::addColumn<Files>("after");
    QTest::addColumn<QStringList>("names"); // the record's module names afterwards
    QTest::addColumn<QStringList>("errors");

    // CRLF line ends and a procedure name unlike the module's make content that no newly made file
    // gets. Finding a afterwards shows the file was kept or moved, not made again.
    const QByteArray a = "GLOBAL PROC a()\r\nENDPROC\r\n";
    // id -1 appends the task as #1. It gets a folder t1 with one routine file per module, and t0's
    // folder stays.
    QTest::newRow("new task, two modules")
        << Files() << task("t1", {file("main"), file("m1")}) << -1 << "t1"
        << Files{{"main.mod", routine("main")}, {"m1.mod", routine("m1")}}
        << QStringList{"main", "m1"} << QStringList();
    // Renaming the task moves folder t0 to t5 with its files, and t0 no longer exists.
    QTest::newRow("task renamed: the folder and its content move")
        << Files{{"main.mod", a}} << task("t5", {file("main")}) << 0 << "t5"
        << Files{{"main.mod", a}} << QStringList{"main"} << QStringList();
    QTest::newRow("module renamed, nothing else made or deleted")
        << Files{{"main.mod", a}} << task("t0", {file("start", "main")}) << 0 << "t0"
        << Files{{"start.mod", a}} << QStringList{"start"} << QStringList();
    // There is no main.mod to rename, so start.mod is made with an empty routine.
    QTest::newRow("module to rename is missing: a new one")
        << Files() << task("t0", {file("start", "main")}) << 0 << "t0"
        << Files{{"start.mod", routine("start")}} << QStringList{"start"} << QStringList();
    // notes.txt and old.mod match no module and are deleted, while main.txt stays next to
    // main.mod.
    QTest::newRow("stray files go, main.txt stays beside main")
        << Files{{"main.mod", a}, {"notes.txt", "n"}, {"main.txt", "t"}, {"old.mod", a}}
        << task("t0", {file("main")}) << 0 << "t0"
        << Files{{"main.mod", a}, {"main.txt", "t"}} << QStringList{"main"} << QStringList();
    // start.mod is a folder, so the rename fails. main.mod stays, the record keeps main, one error
    // is logged, and the commit is still accepted.
    QTest::newRow("module rename onto a folder fails: the old name and file stay")
        << Files{{"main.mod", a}, {"start.mod", Dir}} << task("t0", {file("start", "main")})
        << 0 << "t0" << Files{{"main.mod", a}, {"start.mod", Dir}} << QStringList{"main"}
        << QStringList{"Cannot rename main to start"};
    // MAIN.MOD and Other.mod are taken as the files of main and other. They are renamed to the
    // record's letter case and keep their content.
    QTest::newRow("a module of another letter case is taken, not replaced")
        << Files{{"MAIN.MOD", a}, {"Other.mod", a}} << task("t0", {file("main"), file("other")})
        << 0 << "t0" << Files{{"main.mod", a}, {"other.mod", a}}
        << QStringList{"main", "other"} << QStringList();
    // MAIN.mod belongs to module MAIN exactly, so module main gets a new file of its own instead
    // of taking it.
    QTest::newRow("letter case: the exact file of another module is not taken")
        << Files{{"MAIN.mod", a}} << task("t0", {file("MAIN"), file("main")}) << 0 << "t0"
        << Files{{"MAIN.mod", a}, {"main.mod", routine("main")}} << QStringList{"MAIN", "main"}
        << QStringList();
}

void TestTaskGuidePage::commit()
{
    QFETCH(Files, before);
    QFETCH(QJsonObject, record);
    QFETCH(int, id);
    QFETCH(QString, folder);
    QFETCH(Files, after);
    QFETCH(QStringList, names);
    QFETCH(QStringList, errors);

    // Every row starts from one task t0 with module main, which is edited as #0 or joined by a new
    // task at #1.
    setTasks({task("t0", {file("main")})});
    prepare("t0", before);
    QVERIFY(commitEdit(record, id));
    QCOMPARE(filesOf(folder), after);
    // When the folder afterwards is another one, t0's folder remains only when a task was added. A
    // rename must have removed it.
    if (folder != "t0")
        QCOMPARE(QFileInfo::exists(this->folder("t0")), id < 0);
    // Where the committed record sits: id -1 gives 1, the index after t0, and id 0 gives 0.
    const int index = id < 0 ? 1 : id;
    // The commit writes the index it used back into _edit.id; -2 is a value no row expects.
    QCOMPARE(node("task._edit.id")->getInt(-2), index);
    doral::ModuleObject *committed = node("task._list")->cmobj(index);
    QCOMPARE(committed->cmobj("name")->getString(), record.value("name").toString());
    QStringList moduleNames;
    for (const doral::ModuleObject *f : committed->cmobj("files")->cmobjs()) {
        moduleNames.append(f->cmobj("name")->getString());
        // old_name is gone from every module after the commit, including when the rename failed.
        QVERIFY(!doral::exists(f->cmobj("old_name")));
    }
    QCOMPARE(moduleNames, names);
    QCOMPARE(m_log->titles("error"), errors);
    // task.built reads false after a commit. The default true makes a missing value fail the
    // check.
    QVERIFY(!node("task.built")->getBool(true));
    QCOMPARE(tree()->topLevelItem(index)->childCount(), names.size());
}

void TestTaskGuidePage::refusedCommitChangesNothing_data()
{
    QTest::addColumn<QJsonObject>("record");
    // A path relative to the project folder; an empty one means nothing is written.
    QTest::addColumn<QString>("blocker"); // a file in a folder of the new name
    QTest::addColumn<QString>("error");
    const QString invalid = QStringLiteral("Invalid name \"%1\": no file was changed");
    QTest::newRow("empty task name") << task("", {file("main")}) << "" << invalid.arg("");
    QTest::newRow("..") << task("..", {file("main")}) << "" << invalid.arg("..");
    QTest::newRow("a/b") << task("a/b", {file("main")}) << "" << invalid.arg("a/b");
    // _build is refused as a task name, as removeTaskRow also shows for removal.
    QTest::newRow("build folder") << task("_build", {file("main")}) << "" << invalid.arg("_build");
    QTest::newRow("line break") << task("t\n1", {file("main")}) << "" << invalid.arg("t\n1");
    // Module names and module old names are checked as well as the task name.
    QTest::newRow("module ..") << task("t0", {file("..")}) << "" << invalid.arg("..");
    QTest::newRow("module old name ../x")
        << task("t0", {file("main", "../x")}) << "" << invalid.arg("../x");
    // A file already in t2 makes the move of folder t0 to t2 fail. The page reports it and leaves
    // everything as it was.
    QTest::newRow("folder rename fails")
        << task("t2", {file("main")}) << "t2/other.mod" << "Cannot rename path: t0 -> t2";
}

void TestTaskGuidePage::refusedCommitChangesNothing()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, blocker);
    QFETCH(QString, error);
    setTasks({task("t0", {file("main")})});
    prepare("t0", {{"main.mod", "main"}, {"keep.txt", "keep"}});
    // The list's own save done: a save still pending would change the files after the
    // commit (the file may stand from an earlier save while a later one waits).
    QTRY_VERIFY(QFileInfo::exists(folder("task.xml")) && !m_page->isSavePending());
    if (!blocker.isEmpty())
        write(folder(blocker), "other");
    // Snapshots of the project folder, of t0 and of the list as XML, compared after the refusal.
    const Files project = filesOf("");
    const Files before = filesOf("t0");
    const QByteArray list = node("task._list")->exportToXmlStr().toUtf8();

    QVERIFY(!commitEdit(record, 0));
    // The refusal keeps the page in finish, with exactly one error logged.
    QCOMPARE(m_page->currentState(), QString("finish"));
    QCOMPARE(m_log->titles("error"), QStringList{error});
    QCOMPARE(filesOf("t0"), before);
    QCOMPARE(filesOf(""), project);
    QCOMPARE(node("task._list")->exportToXmlStr().toUtf8(), list);
    // The list did not change, so no save is pending either.
    QVERIFY(!m_page->isSavePending());
    if (!blocker.isEmpty())
        QCOMPARE(filesOf("t2"), Files({{"other.mod", "other"}}));
    // The page is put back to idle by hand, since the refused commit left it in finish.
    m_page->changeState("idle");
}

void TestTaskGuidePage::removeFileRowWhoseModuleIsGone()
{
    setTasks({task("t0", {file("main"), file("gone")}, {{"description", "before"}})});
    // Only main.mod exists on disk; gone.mod was never written.
    write(folder("t0/main.mod"));
    QTreeWidgetItem *row = tree()->topLevelItem(0);
    // Unannounced: only the rewrite of the row after the removal shows it.
    node("task._list.#0")->set(this, QStringLiteral("description"), QStringLiteral("after"), false);
    tree()->setCurrentItem(row->child(1));
    // Removing a module whose file is missing still removes its record and row, and logs one
    // warning that names the file.
    QVERIFY(m_page->doRemove());
    QCOMPARE(m_log->titles("warning"),
             QStringList{"Cannot remove file: " + folder("t0/gone.mod")});
    QCOMPARE(node("task._list.#0.files")->size(), 1);
    QCOMPARE(row->childCount(), 1);
    QVERIFY(QFileInfo::exists(folder("t0/main.mod")));
    // The task row was written again.
    QCOMPARE(row->text(6), QString("after"));

    // Removing the last module deletes main.mod but leaves the task folder in place.
    tree()->setCurrentItem(row->child(0));
    QVERIFY(m_page->doRemove());
    QVERIFY(!QFileInfo::exists(folder("t0/main.mod")));
    QVERIFY(QFileInfo::exists(folder("t0")));
    QCOMPARE(row->childCount(), 0);
    // That removal adds no warning.
    QCOMPARE(m_log->titles("warning").size(), 1);
    QVERIFY(!node("task.built")->getBool(true));
}

void TestTaskGuidePage::removeTaskRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("two letters") << "ab" << QStringList();
    QTest::newRow("long name") << "task_long" << QStringList();
    // For _build only the record goes: its folder stays, and a warning says so.
    QTest::newRow("build folder: the record only")
        << "_build" << QStringList{"Invalid name \"_build\": nothing was removed on disk"};
}

void TestTaskGuidePage::removeTaskRow()
{
    QFETCH(QString, name);
    QFETCH(QStringList, warnings);
    setTasks({task(name, {file("main")}), task("t1", {file("main")})});
    write(folder(name + "/main.mod"));
    write(folder("t1/main.mod"));
    QStringList asked;
    // For this test the question text is recorded, and the default answer is put back right after
    // doRemove.
    mestra::ManagerHelper::setAutoAnswer(
        [&asked](const QString &, const QString &text, QMessageBox::StandardButtons,
                 QMessageBox::StandardButton) {
            asked.append(text);
            return QMessageBox::Ok;
        });
    tree()->setCurrentItem(tree()->topLevelItem(0));
    QVERIFY(m_page->doRemove());
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Ok; });
    QCOMPARE(asked, QStringList{"Are you sure to remove task " + name + "?"});
    // The removed task's folder is deleted, except in the _build row.
    QCOMPARE(QFileInfo::exists(folder(name)), !warnings.isEmpty());
    QVERIFY(QFileInfo::exists(folder("t1/main.mod")));
    QCOMPARE(tree()->topLevelItemCount(), 1);
    QCOMPARE(node("task._list.#0.name")->getString(), QString("t1"));
    QCOMPARE(m_log->titles("warning"), warnings);
}

void TestTaskGuidePage::editFilesOfTheSecondTaskAfterTheFirstWentAway()
{
    setTasks({task("t0", {file("main")}), task("t1", {file("main")})});
    write(folder("t1/main.mod"), "t1 main");
    tree()->setCurrentItem(tree()->topLevelItem(0));
    QVERIFY(m_page->doRemove());
    // With t0 gone, t1 is row 0 and record #0.
    QTreeWidgetItem *t1 = tree()->topLevelItem(0);
    tree()->setCurrentItem(t1->child(0));
    // Edit on a module row goes straight to the file step, and _edit.id holds the task's new
    // index, 0.
    m_page->changeState("edit");
    QCOMPARE(m_page->currentState(), QString("file"));
    QCOMPARE(m_page->title(), QString("Edit Files for Task: t1"));
    QVERIFY(m_page->currentWizard());
    QCOMPARE(node("task._edit.id")->getInt(-1), 0);
    // The file step's result: one more module; then the commit.
    node("task._edit.files")->importFromJson(this, QJsonArray{file("main"), file("more")});
    m_page->changeState("finish");
    QCOMPARE(m_page->currentState(), QString("idle"));
    QCOMPARE(node("task._list")->size(), 1);
    QCOMPARE(node("task._list.#0.name")->getString(), QString("t1"));
    QCOMPARE(node("task._list.#0.files")->size(), 2);
    // main.mod keeps its content and more.mod is made with an empty routine. Both are in t1's
    // folder, not in t0's.
    QCOMPARE(filesOf("t1"), Files({{"main.mod", "t1 main"}, {"more.mod", routine("more")}}));
    QCOMPARE(t1->childCount(), 2);
}

void TestTaskGuidePage::stepTitleNamesTheTaskAsWritten_data()
{
    QTest::addColumn<QString>("name");
    // An ampersand with entity text, and an opening tag, used as task names.
    QTest::newRow("entities") << "A&B &lt;t&gt;";
    QTest::newRow("markup") << "<b>conveyor";
}

// The name comes from the project's record file: the step's title reads as the tree does.
void TestTaskGuidePage::stepTitleNamesTheTaskAsWritten()
{
    QFETCH(QString, name);
    setTasks({task(name, {file("main")})});
    write(folder(name + "/main.mod"), routine("main"));
    QTreeWidgetItem *item = tree()->topLevelItem(0);
    // Both names are longer than four characters, so the tree shows them without padding.
    QCOMPARE(item->text(0), name);
    tree()->setCurrentItem(item->child(0));
    m_page->changeState("edit");
    QCOMPARE(m_page->currentState(), QString("file"));
    // lblTitle is a direct child of the page widget. Its shown text must read the same as the
    // name, with entities and tags as written.
    const auto *title =
        m_page->wgt()->findChild<QLabel *>("lblTitle", Qt::FindDirectChildrenOnly);
    QVERIFY(title);
    QCOMPARE(shownText(title), "Edit Files for Task: " + name);
}

void TestTaskGuidePage::noSelectionIsReported()
{
    setTasks({task("t0", {})});
    tree()->setCurrentItem(nullptr);
    // Remove and edit with nothing selected each report the same error. Remove returns false, edit
    // opens no step, and the list keeps its task.
    QVERIFY(!m_page->doRemove());
    m_page->changeState("edit");
    QCOMPARE(m_log->titles("error"),
             QStringList({"Please select a task or file!", "Please select a task or file!"}));
    QVERIFY(!m_page->currentWizard());
    QCOMPARE(node("task._list")->size(), 1);
}

// Add: the task step, then the module step it chose, then the commit.
void TestTaskGuidePage::newTaskThroughBothSteps()
{
    setTasks({task("t0", {file("main")})});
    press("btnAdd");
    QCOMPARE(m_page->currentState(), QString("add"));
    QCOMPARE(m_page->title(), QString("New Task"));
    // An _edit.id of -1 marks a new task.
    QCOMPARE(node("task._edit.id")->getInt(0), -1);
    // The add step proposes a name of its own, which is replaced here by conveyor.
    QVERIFY(!node("task._edit.name")->getString().isEmpty());
    m_page->currentWizard()->findChild<QLineEdit *>("edtName")->setText("conveyor");
    // With rdbFile checked, Next leads to the file step.
    m_page->currentWizard()->findChild<QRadioButton *>("rdbFile")->setChecked(true);
    press("btnNext");
    QCOMPARE(m_page->currentState(), QString("file"));
    QCOMPARE(m_page->title(), QString("Edit Files for Task: conveyor"));
    stepPress("btnAdd");
    typeModule("belt", "moves");
    // Next on the file step commits. The new task's folder holds main.mod as well as belt.mod,
    // both with an empty routine.
    press("btnNext");
    QCOMPARE(m_page->currentState(), QString("idle"));
    QCOMPARE(filesOf("conveyor"),
             Files({{"main.mod", routine("main")}, {"belt.mod", routine("belt")}}));
    QCOMPARE(tree()->topLevelItemCount(), 2);
    QTreeWidgetItem *row = tree()->topLevelItem(1);
    QCOMPARE(row->text(0), QString("conveyor"));
    QCOMPARE(row->childCount(), 2);
    QCOMPARE(row->child(1)->text(0), QString("belt"));
    QCOMPARE(row->child(1)->text(6), QString("moves"));
    // The new record is appended as #1 and its id set to 1.
    QCOMPARE(node("task._list.#1.id")->getInt(-1), 1);
    QCOMPARE(m_log->titles("error"), QStringList());
}

// A task of many modules imported through the page: while it is copied and listed the step
// is refused with its reason and the tasks count as busy; then the
// tree shows every module and "task.xml" names them.
void TestTaskGuidePage::largeImportHoldsTheTaskEditsUntilItIsIn()
{
    setTasks({task("t0", {file("main")})});
    QTemporaryDir outside;
    // 500 files of 16384 bytes, 8192000 bytes in all, so the copy is still running when the
    // presses below come.
    const int count = 500;
    for (int i = 0; i < count; ++i)
        write(outside.filePath(QString::asprintf("big/m%04d.mod", i)), QByteArray(16384, ' '));
    press("btnImport");
    auto *step = qobject_cast<plova::TaskImexportDecisionWizard *>(m_page->currentWizard());
    QVERIFY(step);
    step->choosePath(outside.path());
    // Waits until the step has finished reading the chosen folder.
    QTRY_VERIFY(!step->isWorking());
    step->items()->setChecked(0, true);
    const QDateTime written = QFileInfo(folder("task.xml")).lastModified();
    press("btnNext");
    // Next starts the import, which is still running when the call returns.
    QVERIFY(step->isWorking());
    const QString reason = "The tasks are being imported. Wait until the import is complete.";
    // Cancel and Previous are both refused with the same warning, and the page stays in import.
    press("btnCancel");
    press("btnPrevious");
    QCOMPARE(m_log->titles("warning"), (QStringList{reason, reason}));
    QCOMPARE(plova::ProjectJobs::busyReason("task"), reason);
    QCOMPARE(m_page->currentState(), QString("import"));
    // Waits up to 120000 ms, two minutes, for the import to end.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->currentState(), QString("idle"), 120000);
    QCOMPARE(tree()->topLevelItemCount(), 2);
    // The task takes the folder's name, big. trimmed drops the padding that a three-letter name
    // gets.
    QCOMPARE(tree()->topLevelItem(1)->text(0).trimmed(), QString("big"));
    QCOMPARE(tree()->topLevelItem(1)->childCount(), count);
    // The last module row, index 499, is m0499.
    QCOMPARE(tree()->topLevelItem(1)->child(count - 1)->text(0),
             QString::asprintf("m%04d", count - 1));
    // The save after the import changes the file's time.
    QTRY_VERIFY(QFileInfo(folder("task.xml")).lastModified() != written);
    QFile saved(folder("task.xml"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.contains("big"));
    QVERIFY(text.contains(QString::asprintf("m%04d", count - 1).toUtf8()));
}

void TestTaskGuidePage::moduleStepFromAFileRow_data()
{
    QTest::addColumn<bool>("rename"); // else a module is added
    QTest::addColumn<Files>("after");
    QTest::addColumn<QStringList>("rows"); // name and description of each module row
    // Adding leaves main.mod as it was and gives the new module a file with an empty routine.
    // main's row has an empty description.
    QTest::newRow("added module: its file with an empty routine")
        << false << Files{{"main.mod", "kept"}, {"gripper.mod", routine("gripper")}}
        << QStringList{"main|", "gripper|hand"};
    QTest::newRow("main renamed: its file renamed, no other made or deleted")
        << true << Files{{"start.mod", "kept"}} << QStringList{"start|hand"};
}

void TestTaskGuidePage::moduleStepFromAFileRow()
{
    QFETCH(bool, rename);
    QFETCH(Files, after);
    QFETCH(QStringList, rows);
    setTasks({task("t0", {file("main")})});
    write(folder("t0/main.mod"), "kept");
    // The module row main is selected, so btnEdit opens the file step.
    tree()->setCurrentItem(tree()->topLevelItem(0)->child(0));
    press("btnEdit");
    QCOMPARE(m_page->currentState(), QString("file"));
    if (rename) {
        auto *table = m_page->currentWizard()->findChild<QTableWidget *>("tblWgtFiles");
        table->setCurrentCell(0, 0);
        stepPress("btnEdit");
        typeModule("start", "hand");
        // After the step's editor is confirmed, _edit still names the module main. The file and
        // the record become start only when Next commits.
        QCOMPARE(node("task._edit.files.#0.name")->getString(), QString("main"));
    } else {
        stepPress("btnAdd");
        typeModule("gripper", "hand");
    }
    press("btnNext");
    QCOMPARE(m_page->currentState(), QString("idle"));
    QCOMPARE(filesOf("t0"), after);
    QTreeWidgetItem *row = tree()->topLevelItem(0);
    QStringList shown;
    for (int i = 0; i < row->childCount(); ++i)
        shown.append(row->child(i)->text(0) + '|' + row->child(i)->text(6));
    QCOMPARE(shown, rows);
    // No module in the list keeps an old_name after the commit.
    for (const doral::ModuleObject *entry : node("task._list.#0.files")->cmobjs())
        QVERIFY(!entry->hasCmobj(QStringLiteral("old_name")));
    QCOMPARE(m_log->titles("error"), QStringList());
}

void TestTaskGuidePage::grabsForReview_data()
{
    // The rows come from ReviewLook, and the current one sets the theme read below.
    ReviewLook::addRows();
}

// Leaves "task-<theme>-list.png" and "task-<theme>-file.png" in the working folder for a
// person to look at: two tasks with their modules, then the module step of the first.
void TestTaskGuidePage::grabsForReview()
{
    const ReviewLook look;
    QVERIFY(look.isReady());
    const QString theme = look.theme();
    {
        // A fresh page, so that its texts come in the language installed now.
        TaskGuidePage page(nullptr, nullptr);
        page.runToState(senk::BModule::Idle);
        // Two tasks that cover a description, a motion type, high priority, a raw trust level, a
        // pre task and auto start off.
        setTasks({task("t0", {file("main"), file("pick")}, {{"description", "Pick and place"}}),
                  task("conveyor", {file("main")},
                       {{"type", "motion"}, {"priority", 2}, {"trust_level", "sysstop"},
                        {"pre_task", "t0"}, {"auto_start", false}})});
        QWidget *w = page.wgt();
        w->resize(1000, 520);
        w->show();
        // Expanded, so the module rows are in the first image.
        page.tree()->expandAll();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // faults lists what the look finds wrong in the widget; an empty join means none was
        // found.
        QCOMPARE(look.faults(w, "task list").join('\n'), QString());
        QVERIFY(w->grab().save(QStringLiteral("task-%1-list.png").arg(theme)));
        // Selects pick, the second module of t0, and opens its file step through btnEdit.
        page.tree()->setCurrentItem(page.tree()->topLevelItem(0)->child(1));
        page.bottomWgt()->findChild<QPushButton *>(QStringLiteral("btnEdit"))->click();
        QCOMPARE(page.currentState(), QString("file"));
        QCOMPARE(look.faults(w, "task file step").join('\n'), QString());
        QVERIFY(w->grab().save(QStringLiteral("task-%1-file.png").arg(theme)));
        // Taken back to idle and detached before the page leaves the block.
        page.changeState(QStringLiteral("idle"));
        page.runToState(senk::BModule::Detached);
    }
}

// QTEST_MAIN makes the application object that the widgets, the message boxes and the window grabs
// need.
QTEST_MAIN(TestTaskGuidePage)
#include "tst_taskguidepage.moc"
