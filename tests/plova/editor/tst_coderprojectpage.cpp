// The program editor page against a temp workspace, the project module, rcsim on 127.0.0.1
// and the rsync test service: tasks and modules opened as the task list changes, the
// controller's pointers followed, pointer moves and checks sent after the module was saved,
// rebuilt and pushed, the loop mode, the editor's availability and the output panel fed
// from the controller's notifications.

#include "../../showntext.h"
#include "controllerfixture.h"
#include "rsyncdaemon.h"

#include "editor/coderprojectpage.h"
#include "editor/knempression.h"
#include "editor/knscintilla.h"
#include "editor/outputwidget.h"
#include "editor/ppmenu.h"
#include "editor/programmenu.h"
#include "editor/scintilla.h"
#include "language/knanalyser.h"
#include "language/knhelper.h"
#include "project/guideproject.h"
#include "project/projectrecords.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/commands/pointercommands.h"
#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using mestra::SettingManager;

namespace {

// Command names as the simulator logs them; requestCount and requestLog are compared against
// these.
const QString GetPointer = QStringLiteral("project.kn_task.get_pointer");
const QString PPToLine = QStringLiteral("project.kn_task.pp_to_line");
const QString PPToMain = QStringLiteral("project.kn_task.pp_to_main");
const QString Check = QStringLiteral("project.kn_task.check");
const QString GetRunParams = QStringLiteral("project.kn_task.get_run_params");
const QString SetRunParams = QStringLiteral("project.kn_task.set_run_params");
// Error title each of move, check and loop logs while no controller is connected.
const QString NoController = QStringLiteral("No controller connected");

doral::ModuleObject *node(const QString &path)
{
    return doral::m(path);
}

// Cache file of the project module; removed at start and at end so no run brings back another
// run's project.
QString projectCache()
{
    return mestra::getCachePath(QStringLiteral("project"), QStringLiteral("plova"));
}

// For example task("task0", {"main"}) gives
// {"name":"task0","check":true,"files":[{"name":"main","type":"MOD"}]}.
QJsonObject task(const QString &name, const QStringList &files)
{
    QJsonArray list;
    for (const QString &file : files)
        list.append(QJsonObject{{"name", file}, {"type", "MOD"}});
    return {{"name", name}, {"check", true}, {"files", list}};
}

QJsonObject place(const QString &task, const QString &file, int line)
{
    return {{"task_name", task}, {"file_name", file}, {"line", line}};
}

// The first line carrying a marker, -1 when none does.
int markerLine(Scintilla *text, int marker)
{
    return text->markerFindNext(0, 1 << marker);
}

} // namespace

class TestCoderProjectPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tasksAndModulesFollowTheTaskList();
    void namesWithAnAmpersandShowAsWritten();
    void restoredTasksGiveWayToTheProjectsFile_data();
    void restoredTasksGiveWayToTheProjectsFile();
    void pointerIsFollowed_data();
    void pointerIsFollowed();
    void pointerMoveSendsTheTarget_data();
    void pointerMoveSendsTheTarget();
    void menuChoiceAloneSendsNothing();
    void typedTextIsRebuiltAndPushedBeforeTheMove();
    void unsavedTextStopsMoveAndCheck();
    void checkAndMoveWithoutTask();
    void loadingAsksNoPointer();
    void savingMarksTheTasksUnbuilt();
    void availability_data();
    void availability();
    void outputFollowsTheNotifications();
    void loop_data();
    void loop();
    void builderReadsTheRecordsOnceTheyAreQuiet();
    // Qt Test runs the slots in the order they are declared, so this test, which disconnects, runs
    // after all the others.
    void offlineMoveCheckAndLoopSayNoController();

private:
    void setTasks(const QJsonArray &tasks);
    void writeModule(const QString &task, const QString &module, const QByteArray &text);
    void openTask0();
    QPushButton *button(const QString &name) const;
    // A request round trip through the controller: every request sent before it has been
    // handled by then.
    void roundTrip();
    bool connectController();

    // The rsync service's workspace becomes the "workspace" setting; it is destroyed last in
    // cleanupTestCase, after the project that uses it.
    std::unique_ptr<RsyncDaemon> m_daemon;
    std::unique_ptr<plova::GuideProject> m_project;
    // Not owned: the page is one of m_project's submodules and lives as long as m_project.
    plova::CoderProjectPage *m_page = nullptr;
    rcsim::Simulator *m_sim = nullptr;
    // Texts of the questions the page asked; every one was answered with Cancel.
    QStringList m_questions;
};

void TestCoderProjectPage::initTestCase()
{
    fixture::prepareSettings();
    QVERIFY(fixture::manager()->hasSchema());
    // No question blocks on a dialog: each is recorded and answered Cancel.
    mestra::ManagerHelper::setAutoAnswer([this](const QString &, const QString &text,
                                                QMessageBox::StandardButtons,
                                                QMessageBox::StandardButton) {
        m_questions.append(text);
        return QMessageBox::Cancel;
    });
    m_daemon.reset(new RsyncDaemon);
    // Set before the project is created, so the page finds task folders under the daemon's
    // workspace.
    SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    // An earlier run's cache would bring back its project, tasks and loop mode: every run
    // starts from the template (the restore itself is tested on its own).
    QFile::remove(projectCache());
    m_project.reset(new plova::GuideProject);
    // Running to Init creates the submodules, among them the page looked for below.
    m_project->runToState(senk::BModule::Init);
    for (QObject *module : m_project->submodules()) {
        if (auto *page = qobject_cast<plova::CoderProjectPage *>(module))
            m_page = page;
    }
    QVERIFY(m_page);
    QCOMPARE(m_page->name(), QString("coder"));
    // Right after the language helper.
    QCOMPARE(m_project->submodules().value(1), m_page);
    m_page->wgt()->resize(1000, 700);
    m_page->wgt()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page->wgt()));

    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // The simulator reports "/hmi/demo/_build/demo.prj" as its project, matched with the "demo"
    // part of "RC1/demo" on connecting.
    rcsim::setCurrentProject(m_sim->model(), QStringLiteral("/hmi/demo/_build/demo.prj"));
    QVERIFY(connectController());
}

bool TestCoderProjectPage::connectController()
{
    // The id "RC1" is the first part of "RC1/demo" passed to connectAndSwitch below.
    m_sim->setId(QStringLiteral("RC1"));
    // Manual, motors off and idle: with level 2 or above this is the only state the availability
    // rows show as editable.
    m_sim->setState({{"operate", "manual"}, {"power", "off"}, {"robot_state", "idle"}});
    // Connected, pulled and switched to the controller's project.
    return fixture::connectAndSwitch(m_sim, QStringLiteral("RC1/demo"));
}

void TestCoderProjectPage::cleanupTestCase()
{
    // Order of teardown: questions go back to dialogs, the connection ends before the simulator is
    // deleted, the project is detached before it is destroyed, and the daemon goes after the
    // project.
    mestra::ManagerHelper::setAutoAnswer(nullptr);
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    m_daemon.reset();
    QFile::remove(projectCache());
}

void TestCoderProjectPage::init()
{
    // Each test starts with no tasks, no loading, level 0, manual, motors off and idle, and with
    // the simulator's overrides and request log empty, so every request count begins at 0.
    setTasks({});
    node("plova.project._loading")->set(this, false);
    node("mestra.r.level")->set(this, 0);
    node("mestra.r.mode")->set(this, QStringLiteral("manual"));
    node("mestra.r.power")->set(this, QStringLiteral("off"));
    node("mestra.r.state")->set(this, QStringLiteral("idle"));
    m_sim->clearOverrides();
    m_sim->clearRequestLog();
    m_questions.clear();
}

// The task list becomes exactly tasks: an import merges, so what the project's task file
// brought is removed first.
void TestCoderProjectPage::setTasks(const QJsonArray &tasks)
{
    node("plova.project.task._list")->clear(this);
    node("plova.project.task")->importFromJson(this, QJsonObject{{"_list", tasks}});
}

void TestCoderProjectPage::writeModule(const QString &task, const QString &module,
                                       const QByteArray &text)
{
    // The module file lies in the task's folder of the workspace; the folder is created first
    // because new tasks have none yet.
    const QString path = KNHelper::workspacePath(module + ".mod", task);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes when it goes out of scope, so the text is on disk before setTasks opens the
    // module.
    file.write(text);
}

QPushButton *TestCoderProjectPage::button(const QString &name) const
{
    return m_page->wgt()->findChild<QPushButton *>(name);
}

void TestCoderProjectPage::roundTrip()
{
    // get_running_tasks is only a marker: its answer is checked to be non-empty and not read
    // further.
    QVERIFY(!fixture::manager()
                 ->execRequest(QStringLiteral("project.kn_task"),
                               QStringLiteral("get_running_tasks"), QJsonObject())
                 ->isEmptyMobj());
}

// task0 with the modules main and motion, analysed, main shown.
void TestCoderProjectPage::openTask0()
{
    writeModule("task0", "main", "GLOBAL PROC main()\r\n    MoveJ p1\r\nENDPROC\r\n");
    writeModule("task0", "motion", "PROC r0()\r\nENDPROC\r\nPROC twice()\r\nENDPROC\r\n");
    writeModule("task0", "other", "PROC twice()\r\nENDPROC\r\n");
    // Spy created before setTasks so an analysis started by the change is not missed.
    QSignalSpy analysed(KNHelper::instance()->analyser(), &KNAnalyser::programAnalysed);
    // The two comparisons right after show that setting the list opens task0 and its first module
    // main at once; only the analysis is waited for.
    setTasks({task("task0", {"main", "motion", "other"}), task("task1", {})});
    QCOMPARE(m_page->currentProgram(), QString("task0"));
    QCOMPARE(m_page->currentFile(), QString("main"));
    QTRY_VERIFY(!analysed.isEmpty());
}

void TestCoderProjectPage::tasksAndModulesFollowTheTaskList()
{
    KNScintilla *editor = m_page->editor();
    // With no tasks the bar shows "No Task", hides the module button and the editor is uneditable.
    QCOMPARE(button("btnProgram")->text(), QString("No Task"));
    QVERIFY(!button("btnFile")->isVisible());
    QVERIFY(!m_page->wgt()->findChild<QLabel *>("lblSplitter")->isVisible());
    QCOMPARE(editor->editStatus(), KN::Uneditable);
    // Clicking the task button with no tasks opens no menu.
    button("btnProgram")->click();
    QVERIFY(!m_page->wgt()->findChild<ProgramMenu *>()->isVisible());
    QVERIFY(!button("btnPPCursor")->isVisible());

    openTask0();
    QCOMPARE(button("btnProgram")->text(), QString("task0"));
    QVERIFY(button("btnFile")->isVisible());
    QCOMPARE(button("btnFile")->text(), QString("main"));
    QCOMPARE(editor->textControl()->text(1), QString("    MoveJ p1\n"));
    QCOMPARE(editor->editStatus(), KN::Saved);
    // Opening a task asks the controller for its pointer exactly once, naming the task.
    QTRY_COMPARE(m_sim->requestCount(GetPointer), 1);
    QCOMPARE(m_sim->requestLog().last().data.value("task_name").toString(), QString("task0"));

    // Another task's change leaves the open one.
    node("plova.project.task._list.#1.description")->set(this, QStringLiteral("x"));
    QCOMPARE(m_page->currentProgram(), QString("task0"));

    // The open task goes: the first remaining one opens, a task without modules.
    QSignalSpy analysed(KNHelper::instance()->analyser(), &KNAnalyser::programAnalysed);
    // Removing #0 (task0) leaves task1, which opens with no modules: empty, uneditable, yet
    // analysed and asked for its pointer, so the count rises to 2.
    node("plova.project.task._list")->remove(this, QStringLiteral("#0"));
    QCOMPARE(m_page->currentProgram(), QString("task1"));
    QVERIFY(!button("btnFile")->isVisible());
    QCOMPARE(editor->editStatus(), KN::Uneditable);
    QVERIFY(editor->textControl()->text().isEmpty());
    QTRY_VERIFY(!analysed.isEmpty());
    QTRY_COMPARE(m_sim->requestCount(GetPointer), 2);

    // The last one goes.
    node("plova.project.task._list")->remove(this, QStringLiteral("#0"));
    QCOMPARE(m_page->currentProgram(), QString());
    QCOMPARE(button("btnProgram")->text(), QString("No Task"));
}

// Task and module names from the project's files are shown as written on the bar's buttons
// and in the task menu: a lone "&" is no shortcut mark there.
void TestCoderProjectPage::namesWithAnAmpersandShowAsWritten()
{
    // A QPushButton reads a lone "&" as a shortcut mark; shownButtonText gives the text as
    // displayed, so "A&B" must show with its "&".
    writeModule("A&B", "x&y", "PROC r0()\r\nENDPROC\r\n");
    setTasks({task("A&B", {"x&y"}), task("weld", {})});
    QCOMPARE(m_page->currentProgram(), QString("A&B"));
    QCOMPARE(shownButtonText(button("btnProgram")), QString("A&B"));
    QCOMPARE(shownButtonText(button("btnFile")), QString("x&y"));
    button("btnProgram")->click();
    auto *menu = m_page->wgt()->findChild<ProgramMenu *>();
    QTRY_VERIFY(menu->isVisible());
    QStringList shown;
    // Entries in the menu's order, which must be the list's order: "A&B", then "weld".
    for (const QPushButton *entry : menu->findChildren<QPushButton *>())
        shown << shownButtonText(entry);
    menu->close();
    QCOMPARE(shown, (QStringList{"A&B", "weld"}));
}

// At start the cache brings back the last project and its tasks in one write; the
// project's own task file replaces them while that write is still announced. A task that
// leaves the list is never opened, and no page follows it any more.
void TestCoderProjectPage::restoredTasksGiveWayToTheProjectsFile_data()
{
    // An empty array means no task file is saved for the row.
    QTest::addColumn<QJsonArray>("inFile"); // empty: no task file
    QTest::addColumn<QString>("shown");
    QTest::newRow("no task file") << QJsonArray() << "No Task";
    QTest::newRow("a task of the file") << QJsonArray{task("task2", {})} << "task2";
}

void TestCoderProjectPage::restoredTasksGiveWayToTheProjectsFile()
{
    QFETCH(QJsonArray, inFile);
    QFETCH(QString, shown);
    const QString path = plova::ProjectRecords::filePath(QStringLiteral("task"));
    if (!inFile.isEmpty()) {
        // task2 is saved to the task file and then taken off the list, so only the file holds it.
        setTasks(inFile);
        QVERIFY(plova::ProjectRecords::save(this, QStringLiteral("task")));
        setTasks({});
    }
    QCOMPARE(button("btnProgram")->text(), QString("No Task"));
    fixture::LogCapture log;
    // task0 and task1 come in one write together with cur_project, as a restore from the cache
    // would bring them.
    node("plova.project")
        ->importFromJson(this, QJsonObject{{"cur_project", "RC1/demo"},
                                           {"task", QJsonObject{{"_list",
                                                                 QJsonArray{task("task0", {"main"}),
                                                                            task("task1", {})}}}}});
    // The file is removed at once so no later test or row reads task2 from it.
    QFile::remove(path);
    // Without a file neither restored task is shown, "No Task" stays; with one only task2 is
    // shown.
    QCOMPARE(button("btnProgram")->text(), shown);
    QCOMPARE(m_page->currentProgram(), inFile.isEmpty() ? QString() : shown);
    QCOMPARE(log.titles("error"), QStringList());
}

void TestCoderProjectPage::pointerIsFollowed_data()
{
    QTest::addColumn<QJsonObject>("exe");
    QTest::addColumn<QJsonObject>("adv");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("ppLine");
    QTest::addColumn<int>("apLine");

    const QJsonObject nowhere = place("", "", 0);
    // Rows: the controller's line minus 2 is the marked editor line (4 gives 2, 3 gives 1); a
    // pointer into task9 or a path leaving task0 changes nothing; execution in main with advance
    // in motion shows motion with the advance marker only.
    QTest::newRow("another task") << place("task9", "main.mod", 5) << place("task9", "main.mod", 5)
                                  << "main" << -1 << -1;
    QTest::newRow("both in the shown module")
        << place("task0", "main.mod", 4) << place("task0", "main.mod", 3) << "main" << 2 << 1;
    QTest::newRow("execution in A, advance in B: B with its marker only")
        << place("task0", "main.mod", 4) << place("task0", "motion.mod", 3) << "motion" << -1
        << 1;
    QTest::newRow("execution in another module") << place("task0", "motion.mod", 2) << nowhere
                                                 << "motion" << 0 << -1;
    QTest::newRow("name without extension") << place("task0", "motion", 2) << nowhere
                                            << "motion" << 0 << -1;
    QTest::newRow("module outside the task") << place("task0", "../task1/x.mod", 2) << nowhere
                                             << "main" << -1 << -1;
}

void TestCoderProjectPage::pointerIsFollowed()
{
    QFETCH(QJsonObject, exe);
    QFETCH(QJsonObject, adv);
    QFETCH(QString, shown);
    QFETCH(int, ppLine);
    QFETCH(int, apLine);
    openTask0();
    doral::ModuleObject *report =
        fixture::manager()->notifyMobj(QStringLiteral("project.kn_program.pointer"));
    QSignalSpy arrived(report, &doral::ModuleObject::changed);
    // The notification reaches the page through the manager's report object; its changed signal
    // tells that it arrived.
    QVERIFY(m_sim->notify(QStringLiteral("project.kn_program.pointer"),
                          {{"exe_pointer", exe}, {"adv_pointer", adv}}));
    QTRY_VERIFY(!arrived.isEmpty());
    QCOMPARE(m_page->currentFile(), shown);
    QCOMPARE(button("btnFile")->text(), shown);
    Scintilla *text = m_page->editor()->textControl();
    // Marker 0 marks the execution pointer, marker 1 the advance pointer.
    QCOMPARE(markerLine(text, 0), ppLine);
    QCOMPARE(markerLine(text, 1), apLine);
}

void TestCoderProjectPage::pointerMoveSendsTheTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::newRow("cursor on the first line") << "Cursor" << 0 << "main.mod" << 2;
    QTest::newRow("cursor on line 2") << "Cursor" << 2 << "main.mod" << 4;
    QTest::newRow("routine on line 0") << "r0" << 1 << "motion.mod" << 2;
    QTest::newRow("routine of two modules: the first analysed") << "twice" << 0 << "" << 0;
    QTest::newRow("main") << "main" << 1 << "" << 0;
}

void TestCoderProjectPage::pointerMoveSendsTheTarget()
{
    QFETCH(QString, target);
    QFETCH(int, cursor);
    QFETCH(QString, file);
    QFETCH(int, line);
    openTask0();
    // The "Cursor" target takes the cursor's line at the moment of the move.
    m_page->editor()->textControl()->setCursorPosition(cursor, 0);
    auto *menu = m_page->wgt()->findChild<PPMenu *>();
    button("btnFunc")->click();
    QVERIFY(menu->isVisible());
    auto *list = menu->findChild<QListWidget *>();
    const QList<QListWidgetItem *> items = list->findItems(target, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // "main" is offered once, however many modules define it.
    QCOMPARE(list->findItems("main", Qt::MatchExactly).size(), 1);
    list->setCurrentItem(items.first());
    // Choosing an item names the move button after the target.
    QCOMPARE(button("btnPPMain")->text(), target);

    // Cleared so the counts below and last() refer only to this move.
    m_sim->clearRequestLog();
    button("btnPPMain")->click();
    if (target == "main") {
        QTRY_COMPARE(m_sim->requestCount(PPToMain), 1);
        // pp_to_main names every task of the list, task0 and task1, not just the open one.
        QCOMPARE(m_sim->requestLog().last().data.value("tasks").toArray(),
                 QJsonArray({"task0", "task1"}));
        return;
    }
    if (file.isEmpty()) {
        // The module that comes first in the analyser's order.
        const KNAnalyser *analyser = KNHelper::instance()->analyser();
        for (const QString &module : analyser->names(QString())) {
            if (!analyser->value(module + ".func.all.twice.s").isNull()) {
                file = module + ".mod";
                line = analyser->value(module + ".func.all.twice.s").toInt() + 2;
                break;
            }
        }
    }
    QTRY_COMPARE(m_sim->requestCount(PPToLine), 1);
    QCOMPARE(m_sim->requestLog().last().data, place("task0", file, line));
    QCOMPARE(m_sim->requestCount(PPToMain), 0);
    // The controller moved its pointer there and the page follows.
    QTRY_COMPARE(m_page->currentFile(), QFileInfo(file).completeBaseName());
}

void TestCoderProjectPage::menuChoiceAloneSendsNothing()
{
    openTask0();
    button("btnFunc")->click();
    auto *menu = m_page->wgt()->findChild<PPMenu *>();
    auto *list = menu->findChild<QListWidget *>();
    // Choosing an item closes the menu but moves nothing; only the move button sends.
    list->setCurrentItem(list->findItems("Cursor", Qt::MatchExactly).first());
    QVERIFY(!menu->isVisible());
    // After the round trip any request the choice had sent would already be logged.
    roundTrip();
    QCOMPARE(m_sim->requestCount(PPToLine), 0);
    QCOMPARE(m_sim->requestCount(PPToMain), 0);
    // Opening a task puts the target back to main.
    m_page->reloadProgram("task0");
    QCOMPARE(button("btnPPMain")->text(), QString("main"));
}

void TestCoderProjectPage::typedTextIsRebuiltAndPushedBeforeTheMove()
{
    openTask0();
    KNScintilla *editor = m_page->editor();
    // A 60 s delay keeps the editor's own timer from saving during the test, so the save has to
    // come from the move.
    editor->setSaveDelay(60000);
    editor->textControl()->setCursorPosition(1, 0);
    editor->textControl()->setFocus();
    QTest::keyClicks(editor->textControl(), "    WaitTime 1");
    QTest::keyClick(editor->textControl(), Qt::Key_Return);
    QVERIFY(editor->isModifiedSinceSave());
    // Remote copy of the module after the push, under the project's _build folder.
    const QString pushed = m_daemon->remote() + "/demo/_build/task0/main.mod";
    QByteArray atRequest;
    // The remote file is read when the simulator receives pp_to_line, so it shows what had been
    // pushed before the move.
    connect(m_sim, &rcsim::Simulator::requestReceived, this,
            [&](const QString &cmd) {
                if (cmd == PPToLine)
                    atRequest = RsyncDaemon::read(pushed);
            });
    button("btnFunc")->click();
    auto *list = m_page->wgt()->findChild<PPMenu *>()->findChild<QListWidget *>();
    list->setCurrentItem(list->findItems("Cursor", Qt::MatchExactly).first());
    button("btnPPMain")->click();
    QTRY_COMPARE(m_sim->requestCount(PPToLine), 1);
    QVERIFY2(atRequest.contains("WaitTime 1"), atRequest.constData());
    QVERIFY(!editor->isModifiedSinceSave());
    // The rebuild leaves the project's built flag true.
    QVERIFY(node("plova.project.task.built")->getBool(false));
    // "project.reload" went before the move.
    QStringList order;
    for (const rcsim::ReceivedRequest &request : m_sim->requestLog())
        order.append(request.cmd);
    QVERIFY(order.indexOf("project.reload") >= 0);
    // The last reload comes before the move, so the controller moved on the rebuilt project.
    QVERIFY(order.lastIndexOf("project.reload") < order.indexOf(PPToLine));
}

void TestCoderProjectPage::unsavedTextStopsMoveAndCheck()
{
    openTask0();
    KNScintilla *editor = m_page->editor();
    editor->setSaveDelay(60000);
    // The module's file becomes a folder: every write fails.
    const QString path = KNHelper::workspacePath("main.mod", "task0");
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    editor->textControl()->setFocus();
    QTest::keyClicks(editor->textControl(), "x");
    fixture::LogCapture log;
    // Both clicks need a saved module; the failed save logs an error and neither sends.
    button("btnPPMain")->click();
    button("btnCheck")->click();
    QVERIFY(editor->isModifiedSinceSave());
    QVERIFY(!log.titles("error").isEmpty());
    roundTrip();
    QCOMPARE(m_sim->requestCount(PPToMain), 0);
    QCOMPARE(m_sim->requestCount(Check), 0);
    // The folder is removed and saved again so the next test finds main.mod written and nothing
    // unsaved.
    QVERIFY(QDir(path).removeRecursively());
    editor->saveNow();
    QVERIFY(!editor->isModifiedSinceSave());
}

void TestCoderProjectPage::checkAndMoveWithoutTask()
{
    fixture::LogCapture log;
    button("btnCheck")->click();
    button("btnPPMain")->click();
    // One "No available task" error per click, and no request.
    QCOMPARE(log.titles("error"), QStringList({"No available task", "No available task"}));
    roundTrip();
    QCOMPARE(m_sim->requestCount(Check), 0);

    openTask0();
    button("btnCheck")->click();
    QTRY_COMPARE(m_sim->requestCount(Check), 1);
}

void TestCoderProjectPage::loadingAsksNoPointer()
{
    // While the project loads, refreshPP asks the controller nothing; once loading ends it asks
    // once.
    node("plova.project._loading")->set(this, true);
    openTask0();
    m_page->refreshPP();
    roundTrip();
    QCOMPARE(m_sim->requestCount(GetPointer), 0);
    node("plova.project._loading")->set(this, false);
    m_page->refreshPP();
    QTRY_COMPARE(m_sim->requestCount(GetPointer), 1);
}

void TestCoderProjectPage::savingMarksTheTasksUnbuilt()
{
    openTask0();
    // Set true first so the check shows that the save itself turned it false.
    node("plova.project.task.built")->set(this, true);
    KNScintilla *editor = m_page->editor();
    editor->textControl()->setFocus();
    QTest::keyClicks(editor->textControl(), "// note");
    editor->saveNow();
    QVERIFY(!node("plova.project.task.built")->getBool(true));
}

void TestCoderProjectPage::availability_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("power");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("status");
    // Level -1: connected again, nobody logged in (level 0 is for "no controller" only).
    QTest::newRow("connected, nobody logged in")
        << "manual" << "off" << -1 << "idle" << int(KN::System);
    QTest::newRow("operator") << "manual" << "off" << 1 << "idle" << int(KN::System);
    // Only level 2 or above, manual mode, motors off and idle give Saved; every other row is
    // System, a running program is Running.
    QTest::newRow("admin") << "manual" << "off" << 2 << "idle" << int(KN::Saved);
    QTest::newRow("god") << "manual" << "off" << 3 << "idle" << int(KN::Saved);
    QTest::newRow("automatic mode") << "auto" << "off" << 2 << "idle" << int(KN::System);
    QTest::newRow("motors on") << "manual" << "on" << 2 << "idle" << int(KN::System);
    QTest::newRow("jogging") << "manual" << "off" << 2 << "jogging" << int(KN::System);
    QTest::newRow("program running") << "auto" << "on" << 1 << "program_running"
                                     << int(KN::Running);
}

void TestCoderProjectPage::availability()
{
    QFETCH(QString, mode);
    QFETCH(QString, power);
    QFETCH(int, level);
    QFETCH(QString, state);
    QFETCH(int, status);
    // A fresh connection logs in at level 1, which the level check below relies on.
    if (level < 0) {
        fixture::disconnect();
        // A connection pulls the controller's files and then switches to its project, which
        // reads the task list again from the project's files: that has to be over before
        // this row, or a later one, sets its own tasks.
        QVERIFY(connectController());
        QCOMPARE(node("mestra.r.level")->getInt(), 1);
    }
    openTask0();
    node("mestra.r.mode")->set(this, mode);
    node("mestra.r.power")->set(this, power);
    // The reconnect row keeps the level the connection gave.
    if (level >= 0)
        node("mestra.r.level")->set(this, level);
    node("mestra.r.state")->set(this, state);
    QCOMPARE(int(m_page->editor()->editStatus()), status);
    // The text is writable only in the Saved status.
    QCOMPARE(m_page->editor()->textControl()->isReadOnly(), status != KN::Saved);

    // A task without modules stays uneditable whatever the robot does.
    setTasks({task("task1", {})});
    QCOMPARE(m_page->currentProgram(), QString("task1"));
    node("mestra.r.level")->set(this, 0);
    QCOMPARE(m_page->editor()->editStatus(), KN::Uneditable);
}

void TestCoderProjectPage::outputFollowsTheNotifications()
{
    OutputWidget *output = m_page->outputWidget();
    QVERIFY(!output->isVisible());
    // Two equal lines are both kept, one per notification, and the first opens the panel.
    for (int i = 0; i < 2; ++i)
        QVERIFY(m_sim->notify("project.kn_program.print", {{"info", "same line"}}));
    QTRY_COMPARE(output->printView()->toPlainText(), QString("same line\nsame line"));
    QVERIFY(output->isVisible());

    QVERIFY(m_sim->notify("project.kn_program.alarm",
                          {{"kn_alarm", QJsonArray{QJsonObject{{"E", QJsonArray{"bad"}}}}}}));
    // An alarm {"E":["bad"]} shows its key, each item indented by two spaces, then a line of ten
    // dashes.
    QTRY_COMPARE(output->consoleView()->toPlainText(), QString("E\n  bad\n----------\n"));

    output->close();
    // The print button reopens the panel as a dialog owned by the page.
    button("btnPrint")->click();
    QVERIFY(output->isVisible());
    QVERIFY(output->windowFlags() & Qt::Dialog);
    QCOMPARE(output->parentWidget(), m_page->wgt());
    output->close();
}

void TestCoderProjectPage::loop_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("changed");
    // Error code 0 means the controller takes the change; code 2 makes it refuse.
    QTest::newRow("taken") << 0 << true;
    QTest::newRow("refused") << 2 << false;
}

void TestCoderProjectPage::loop()
{
    QFETCH(int, errorCode);
    QFETCH(bool, changed);
    // The simulator answers get_run_params with loop on and override 0.57.
    m_sim->model()->seed(GetRunParams, {{"loop_mode", true}, {"override", 0.57}});
    // The page follows the controller's answer.
    fixture::manager()->request(GetRunParams);
    QTRY_VERIFY(node("plova.project.loop")->getBool(false));
    // The second entry of the themeIcon property names the icon: loop_cycle while loop is on.
    QCOMPARE(button("btnLoop")->property("themeIcon").toStringList().value(1),
             QString("loop_cycle"));
    if (errorCode)
        m_sim->setErrorCode(SetRunParams, errorCode);
    fixture::LogCapture log;
    button("btnLoop")->click();
    // Compared right after the click with no wait: the request is logged by the time click
    // returns.
    QCOMPARE(m_sim->requestCount(SetRunParams), 1);
    const QJsonObject sent = m_sim->requestLog().last().data;
    QCOMPARE(sent.value("loop_mode").toBool(), false);
    // Only loop_mode changes in the request; the override read from the controller is sent back as
    // 0.57.
    QCOMPARE(sent.value("override").toDouble(), 0.57);
    // The node keeps its value when the controller refuses.
    QCOMPARE(node("plova.project.loop")->getBool(true), !changed);
    QCOMPARE(button("btnLoop")->property("themeIcon").toStringList().value(1),
             changed ? QString("loop_once") : QString("loop_cycle"));
    // The controller's refusal is told as it said it.
    QCOMPARE(log.titles("warning").isEmpty(), changed);
    if (changed) {
        // The controller keeps the new mode: asked again, it says so.
        QCOMPARE(m_sim->stored(GetRunParams).value("loop_mode").toBool(), false);
        QCOMPARE(m_sim->stored(GetRunParams).value("override").toDouble(), 0.57);
    }
}

// Last: it ends the connection.
void TestCoderProjectPage::offlineMoveCheckAndLoopSayNoController()
{
    openTask0();
    // The loop value before the disconnect; the click while offline must leave it as it was.
    const bool loop = node("plova.project.loop")->getBool(true);
    fixture::disconnect();
    fixture::LogCapture log;
    button("btnPPMain")->click();
    button("btnCheck")->click();
    button("btnLoop")->click();
    // One NoController error per click: move, check and loop.
    QCOMPARE(log.titles("error"), QStringList({NoController, NoController, NoController}));
    QCOMPARE(node("plova.project.loop")->getBool(!loop), loop);
}

// The builder's name lists follow the project's records. They are read again once a burst of
// changes is over, not at every turn of the event loop: a large list loads in slices over
// many turns, and each reading goes through every record.
void TestCoderProjectPage::builderReadsTheRecordsOnceTheyAreQuiet()
{
    // The builder's parameter editors come with its first opening.
    KNEmpression *builder = m_page->editor()->empression();
    builder->show();
    QComboBox *speeds = nullptr;
    // The chooser that offers the predefined speed v1000 is the speed list the new records should
    // reach.
    for (QComboBox *box : builder->findChildren<QComboBox *>("cmbValue")) {
        if (box->findText(QStringLiteral("v1000")) >= 0)
            speeds = box;
    }
    QVERIFY(speeds);
    doral::ModuleObject *vars = node("plova.project.var._list");
    // Record count before the burst, so the records added here are removed at the end.
    const int before = vars->size();
    // Each reading empties the chooser before it fills it again.
    QSignalSpy readings(speeds->model(), &QAbstractItemModel::rowsRemoved);
    const int turns = 10;
    for (int i = 0; i < turns; ++i) {
        // The element index for the next position, so each record is appended after the others.
        const QString element = doral::mIndex(vars->size());
        QVERIFY(vars->insert(this, element));
        vars->cmobj(element)->importFromJson(
            this, QJsonObject{{"name", QStringLiteral("vburst%1").arg(i)},
                              {"type", "speed"},
                              {"d", QJsonArray{0, 0, 0}},
                              {"value", QJsonObject{{"[0][0][0]", "v:{1,5,200,0,0}"}}}});
        // One change per turn of the event loop: ten changes spread over ten turns.
        QCoreApplication::processEvents();
    }
    // Waits until at least one reading happened and no further reading is queued.
    QTRY_VERIFY(!readings.isEmpty() && !m_page->isEmpressionReloadQueued());
    // One reading; a second only if the machine stalled a while between two turns.
    QVERIFY2(readings.size() <= 2, qPrintable(QString::number(readings.size())));
    // Removed from the end, the last index first, until the list has its size from before.
    while (vars->size() > before)
        vars->remove(this, doral::mIndex(vars->size() - 1));
}

QTEST_MAIN(TestCoderProjectPage)
#include "tst_coderprojectpage.moc"
