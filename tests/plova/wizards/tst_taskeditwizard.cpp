// The task property step on an owner page: the form filled from "_edit", what
// Next writes back, the main entry, the following steps and the question before
// the commit deletes files.

#include "wizardstation.h"

#include "wizards/taskeditwizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using plova::TaskEditWizard;
using wizardstation::Station;

namespace {

// Builds one row of the task list with the fields a stored task carries; id is always 0, so rows
// are told apart by their position, which is what open() passes to cmobj(id).
QJsonObject task(const QString &name, const QJsonArray &files = QJsonArray())
{
    return {{"id", 0}, {"name", name}, {"description", ""}, {"type", "normal"},
        {"auto_start", true}, {"priority", 0}, {"trust_level", "nosafety"}, {"pre_task", ""},
        {"check", true}, {"files", files}};
}

// One entry of a task's "files" list; name is the module name with no extension, while the files
// on disk are named with ".mod".
QJsonObject file(const QString &name)
{
    return {{"name", name}, {"type", "MOD"}, {"description", ""}};
}

} // namespace

// Each test fills "task._list" and "task._edit" on a fresh Station, opens the wizard on the owner
// page and then drives it by widget object name and button presses.
class TestTaskEditWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newTaskOpensWithTheTemplatesChoices();
    void recordIsShownAsStored();
    void foregroundChoiceLeavesOutTheTaskItself_data();
    void foregroundChoiceLeavesOutTheTaskItself();
    void nextWritesEveryField();
    void nameChecks_data();
    void nameChecks();
    void mainEntry_data();
    void mainEntry();
    void createNowGoesThroughTheFileStep();
    void filesTheCommitWouldDeleteAreAskedFor_data();
    void filesTheCommitWouldDeleteAreAskedFor();
    void previousReturnsToTheList();

private:
    // The list rows, then "_edit" as the page prepares it: a copy of row id, or
    // of the template with id -1 and the name given. Fields in edited overwrite
    // the prepared "_edit".
    TaskEditWizard *open(const QJsonArray &rows, int id, const QString &newName = QString(),
        const QJsonObject &edited = QJsonObject());
    // Looks up a widget of the wizard by object name; findChild returns nullptr when no child has
    // that name and type.
    template <typename T>
    T *field(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    static doral::ModuleObject *edit() { return Station::node(QStringLiteral("task._edit")); }
    static QStringList fileNames();
    QStringList preItems() const;

    // Created anew in init() and dropped in cleanup(), so no list, "_edit" or page state carries
    // over from one test to the next.
    std::unique_ptr<Station> m_station;
    // answers is read by the questions the wizard asks, and asked records their texts in order.
    std::unique_ptr<wizardstation::Questions> m_questions;
    // A QPointer, so it becomes null if the page deletes the wizard.
    QPointer<TaskEditWizard> m_wizard;
};

void TestTaskEditWizard::initTestCase()
{
    fixture::prepareSettings();
}

void TestTaskEditWizard::init()
{
    // The station comes before the project is set, because setCurrentProject is a static on
    // Station.
    m_station.reset(new Station);
    m_questions.reset(new wizardstation::Questions);
    // Task folders are found under this project, which is why the tests write files to
    // "RC1/cell/robot/" for the task named robot.
    Station::setCurrentProject(QStringLiteral("RC1/cell"));
}

void TestTaskEditWizard::cleanup()
{
    // Torn down in the reverse order of init().
    m_questions.reset();
    m_station.reset();
}

TaskEditWizard *TestTaskEditWizard::open(
    const QJsonArray &rows, int id, const QString &newName, const QJsonObject &edited)
{
    Station::node(QStringLiteral("task._list"))->importFromJson(nullptr, rows);
    // Empties "_edit" before the copy, so no field left by an earlier open() survives a copy that
    // lacks it.
    edit()->clear(nullptr, true, true);
    if (id >= 0) {
        edit()->copyFrom(nullptr, Station::node(QStringLiteral("task._list"))->cmobj(id));
    } else {
        edit()->copyFrom(nullptr, Station::node(QStringLiteral("task.default")));
        // A new task takes every field from the template and only the name given here.
        edit()->set(nullptr, QStringLiteral("name"), newName);
    }
    // Written after the copy: copying row 2 of the list gives id 0 from task(), and this puts 2
    // back; a new task keeps -1.
    edit()->set(nullptr, QStringLiteral("id"), id);
    // Goes last so the overrides win over both the row and the template; an empty object changes
    // nothing.
    edit()->importFromJson(nullptr, edited);
    wizardstation::OwnerPage *page = m_station->page;
    // A negative id means a new task; nameChecks and filesTheCommitWouldDeleteAreAskedFor check
    // later that a rejected Next leaves the page in "edit".
    page->changeState(id < 0 ? QStringLiteral("add") : QStringLiteral("edit"));
    // Cleared so that visited lists only the states this wizard goes through.
    page->visited.clear();
    m_wizard = new TaskEditWizard(page, page->stepArea());
    page->showWizard(m_wizard);
    return m_wizard;
}

QStringList TestTaskEditWizard::fileNames()
{
    QStringList names;
    // Keeps the order of the stored entries, so a test also sees where a new "main" is appended.
    for (const doral::ModuleObject *entry : edit()->cmobj(QStringLiteral("files"))->cmobjs())
        names.append(entry->cmobj(QStringLiteral("name"))->getString());
    return names;
}

QStringList TestTaskEditWizard::preItems() const
{
    QStringList items;
    // Reads the items rather than the current text, to check which tasks are offered at all.
    for (int i = 0; i < field<QComboBox>("cmbPre")->count(); ++i)
        items.append(field<QComboBox>("cmbPre")->itemText(i));
    return items;
}

void TestTaskEditWizard::newTaskOpensWithTheTemplatesChoices()
{
    // Id -1 takes the template's fields; the row "t1" is only there to fill the list.
    open(QJsonArray{task("t1")}, -1, QStringLiteral("task1"));
    QCOMPARE(field<QLineEdit>("edtName")->text(), QStringLiteral("task1"));
    QCOMPARE(field<QComboBox>("cmbType")->currentText(), QStringLiteral("Normal"));
    QCOMPARE(field<QComboBox>("cmbTrust")->currentText(), QStringLiteral("NoSafety"));
    QCOMPARE(field<QComboBox>("cmbPre")->currentText(), QStringLiteral("No Task"));
    QVERIFY(field<QCheckBox>("chbAutoStart")->isChecked());
    QCOMPARE(field<QComboBox>("cmbPriority")->currentText(), QStringLiteral("Low"));
    QVERIFY(field<QCheckBox>("chbMain")->isChecked());
    QVERIFY(field<QRadioButton>("rdbNoFile")->isChecked());

    // With chbMain checked and no file chosen, Next appends "main" and then passes through finish
    // to idle, with no file step.
    m_station->page->press("btnNext");
    QCOMPARE(fileNames(), QStringList{"main"});
    QCOMPARE(m_station->page->visited, (QStringList{"finish", "idle"}));
}

void TestTaskEditWizard::recordIsShownAsStored()
{
    QJsonObject stored = task("robot", QJsonArray{file("main")});
    stored["description"] = "arm";
    stored["type"] = "motion";
    stored["trust_level"] = "sysstop";
    stored["auto_start"] = false;
    // Priority 2 is shown as "High", and the stored lower-case values are shown in their
    // capitalised form.
    stored["priority"] = 2;
    // "helper" is a row in the list, so the combo can show it.
    stored["pre_task"] = "helper";
    open(QJsonArray{stored, task("helper")}, 0);
    QCOMPARE(field<QLineEdit>("edtDescription")->text(), QStringLiteral("arm"));
    QCOMPARE(field<QComboBox>("cmbType")->currentText(), QStringLiteral("Motion"));
    QCOMPARE(field<QComboBox>("cmbTrust")->currentText(), QStringLiteral("SysStop"));
    QVERIFY(!field<QCheckBox>("chbAutoStart")->isChecked());
    QCOMPARE(field<QComboBox>("cmbPriority")->currentText(), QStringLiteral("High"));
    QCOMPARE(field<QComboBox>("cmbPre")->currentText(), QStringLiteral("helper"));
}

void TestTaskEditWizard::foregroundChoiceLeavesOutTheTaskItself_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("shown");
    const QStringList all{"No Task", "a", "b", "c"};
    // Rows a, b and c have positions 0, 1 and 2; a new task leaves none of them out, so the stored
    // "b" is shown.
    QTest::newRow("new task") << -1 << "b" << all << "b";
    // Editing position 1, "b", drops "b" from the choices.
    QTest::newRow("edited task") << 1 << "a" << QStringList{"No Task", "a", "c"} << "a";
    // A task stored as its own foreground task falls back to "No Task".
    QTest::newRow("itself") << 1 << "b" << QStringList{"No Task", "a", "c"} << "No Task";
    // A name that is no longer in the list falls back to "No Task" as well.
    QTest::newRow("gone task") << 0 << "zz" << QStringList{"No Task", "b", "c"} << "No Task";
}

void TestTaskEditWizard::foregroundChoiceLeavesOutTheTaskItself()
{
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QStringList, items);
    QFETCH(QString, shown);
    open(QJsonArray{task("a"), task("b"), task("c")}, id, QStringLiteral("task3"),
        QJsonObject{{"pre_task", stored}});
    QCOMPARE(preItems(), items);
    QCOMPARE(field<QComboBox>("cmbPre")->currentText(), shown);
    m_station->page->press("btnNext");
    // "No Task" is written back as an empty string, not as its label.
    QCOMPARE(edit()->cmobj(QStringLiteral("pre_task"))->getString(),
        shown == QLatin1String("No Task") ? QString() : shown);
}

void TestTaskEditWizard::nextWritesEveryField()
{
    open(QJsonArray{task("a", QJsonArray{file("main")}), task("b")}, 0);
    field<QLineEdit>("edtName")->setText(QStringLiteral("arm"));
    field<QLineEdit>("edtDescription")->setText(QStringLiteral("the arm"));
    // Index 1 of the type and trust combos is stored as "motion" and "sysstop", and index 2 of
    // priority as 2.
    field<QComboBox>("cmbType")->setCurrentIndex(1);
    field<QComboBox>("cmbTrust")->setCurrentIndex(1);
    field<QComboBox>("cmbPre")->setCurrentText(QStringLiteral("b"));
    field<QCheckBox>("chbAutoStart")->setChecked(false);
    field<QComboBox>("cmbPriority")->setCurrentIndex(2);
    m_station->page->press("btnNext");
    const QJsonObject written = edit()->exportToJson().toObject();
    QCOMPARE(written["name"].toString(), QStringLiteral("arm"));
    QCOMPARE(written["description"].toString(), QStringLiteral("the arm"));
    QCOMPARE(written["type"].toString(), QStringLiteral("motion"));
    QCOMPARE(written["trust_level"].toString(), QStringLiteral("sysstop"));
    QCOMPARE(written["pre_task"].toString(), QStringLiteral("b"));
    QCOMPARE(written["auto_start"].toBool(true), false);
    QCOMPARE(written["priority"].toInt(), 2);
    QCOMPARE(written["id"].toInt(), 0);
    // Task "a" already lists main, so, unlike createNowGoesThroughTheFileStep, Next goes straight
    // to finish and then idle.
    QCOMPARE(m_station->page->visited, (QStringList{"finish", "idle"}));
}

void TestTaskEditWizard::nameChecks_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    // "*" accepts any single error title, for cases where the text is not pinned down.
    QTest::addColumn<QString>("error"); // empty: accepted
    const QString longName(21, QLatin1Char('t'));
    // 21 characters, one more than the limit of 20.
    QTest::newRow("new long name")
        << "a" << longName << "The length of task is longer than 20 characters!";
    // A name longer than 20 that was already stored is accepted when left as it is.
    QTest::newRow("unchanged long name") << longName << longName << "";
    QTest::newRow("build folder") << "a"
                                  << "_build"
                                  << "Task name _build is reserved";
    // "_build" is refused even when it is the stored name.
    QTest::newRow("build folder unchanged") << "_build"
                                            << "_build"
                                            << "Task name _build is reserved";
    // "B" against the stored "b" is taken as a clash, so the check ignores case.
    QTest::newRow("taken by another task") << "a"
                                           << "B"
                                           << "*";
    QTest::newRow("keyword") << "a"
                             << "if"
                             << "*";
    QTest::newRow("fresh name") << "a"
                                << "fresh"
                                << "";
}

void TestTaskEditWizard::nameChecks()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    open(QJsonArray{task(stored, QJsonArray{file("main")}), task("b")}, 0);
    field<QLineEdit>("edtName")->setText(typed);
    m_station->page->press("btnNext");
    const QStringList errors = m_station->log.titles(QStringLiteral("error"));
    if (error.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(edit()->cmobj(QStringLiteral("name"))->getString(), typed);
        return;
    }
    // Exactly one error is logged, so a rejected name does not also raise a second message.
    QCOMPARE(errors.size(), 1);
    if (error != QLatin1String("*"))
        QCOMPARE(errors.first(), error);
    // On a rejection nothing reaches "_edit" and the step stays open in "edit".
    QCOMPARE(edit()->cmobj(QStringLiteral("name"))->getString(), stored);
    QCOMPARE(m_station->page->currentState(), QStringLiteral("edit"));
}

void TestTaskEditWizard::mainEntry_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("mainOnDisk");
    QTest::addColumn<bool>("generate"); // the box as the operator leaves it
    QTest::addColumn<bool>("openedWith"); // the box as the step opened
    QTest::addColumn<QStringList>("after");
    // "main" is appended after the existing entries when it is missing.
    QTest::newRow("generate, none yet")
        << QStringList{"aux"} << false << true << true << QStringList{"aux", "main"};
    QTest::newRow("generate, present")
        << QStringList{"main"} << false << true << true << QStringList{"main"};
    // "Main" counts as the main entry, so nothing is added.
    QTest::newRow("other case counts")
        << QStringList{"Main"} << false << true << true << QStringList{"Main"};
    // Unchecking with no main.mod on disk removes every case form of main ("MAIN" and "main") and
    // keeps "aux".
    QTest::newRow("unchecked, no file")
        << QStringList{"MAIN", "aux", "main"} << false << false << true << QStringList{"aux"};
    // With main.mod present the box opens unchecked and the entry stays.
    QTest::newRow("file on disk keeps it")
        << QStringList{"main"} << true << false << false << QStringList{"main"};
}

void TestTaskEditWizard::mainEntry()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, mainOnDisk);
    QFETCH(bool, generate);
    QFETCH(bool, openedWith);
    QFETCH(QStringList, after);
    QJsonArray files;
    for (const QString &name : entries)
        files.append(file(name));
    if (mainOnDisk)
        QVERIFY(m_station->writeFile("RC1/cell/robot/main.mod"));
    open(QJsonArray{task("robot", files)}, 0);
    QCOMPARE(field<QCheckBox>("chbMain")->isChecked(), openedWith);
    field<QCheckBox>("chbMain")->setChecked(generate);
    m_station->page->press("btnNext");
    QCOMPARE(fileNames(), after);
}

void TestTaskEditWizard::createNowGoesThroughTheFileStep()
{
    open(QJsonArray{task("robot")}, 0);
    // A task with no files opens with "Create now" chosen instead of "No file".
    QVERIFY(field<QRadioButton>("rdbFile")->isChecked());
    wizardstation::OwnerPage *page = m_station->page;
    page->press("btnNext");
    QCOMPARE(page->currentState(), QStringLiteral("file"));
    // The first Next stops at the file step with that step's value set to -1.
    QCOMPARE(doral::StateManager::instance()->get(page, "file")->value().toInt(), -1);
    page->press("btnNext");
    // The second Next goes from the file step through finish to idle.
    QCOMPARE(page->visited, (QStringList{"file", "finish", "idle"}));
}

void TestTaskEditWizard::filesTheCommitWouldDeleteAreAskedFor_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("Ok") << "robot" << QMessageBox::Ok << true;
    QTest::newRow("Cancel") << "robot" << QMessageBox::Cancel << false;
    // Closing the box without a button counts as a refusal, like Cancel.
    QTest::newRow("closed") << "robot" << QMessageBox::NoButton << false;
    // Renaming does not change which files are asked for: they are looked up under the stored
    // name.
    QTest::newRow("renamed task, Cancel") << "arm" << QMessageBox::Cancel << false;
}

// The task's modules are in the folder of its stored name until the commit
// renames it.
void TestTaskEditWizard::filesTheCommitWouldDeleteAreAskedFor()
{
    QFETCH(QString, newName);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, goesOn);
    for (const char *name : {"main.mod", "aux.mod", "notes.txt"})
        QVERIFY(m_station->writeFile(QStringLiteral("RC1/cell/robot/") + name));
    open(QJsonArray{task("robot", QJsonArray{file("main")})}, 0);
    field<QLineEdit>("edtName")->setText(newName);
    m_questions->answers = {answer};
    m_station->page->press("btnNext");
    // Asked once in every row, with the files in a single comma-separated question.
    QCOMPARE(m_questions->asked, QStringList{"Are you sure to remove file aux.mod, notes.txt?"});
    // Only Ok lets the step finish; any other answer leaves it open in "edit" and the typed name
    // unwritten.
    QCOMPARE(m_station->page->currentState(), goesOn ? QString("idle") : QString("edit"));
    QCOMPARE(edit()->cmobj(QStringLiteral("name"))->getString(),
        goesOn ? newName : QStringLiteral("robot"));
    // aux.mod stays even after Ok, since the question only comes before the commit and this step
    // does not delete it.
    QVERIFY(QFileInfo::exists(m_station->path("RC1/cell/robot/aux.mod")));
}

void TestTaskEditWizard::previousReturnsToTheList()
{
    open(QJsonArray{task("robot", QJsonArray{file("main")})}, 0);
    field<QLineEdit>("edtName")->setText(QStringLiteral("changed"));
    // Previous drops what was typed: "_edit" keeps the stored name and finish is never reached.
    m_station->page->press("btnPrevious");
    QCOMPARE(m_station->page->currentState(), QStringLiteral("idle"));
    QCOMPARE(edit()->cmobj(QStringLiteral("name"))->getString(), QStringLiteral("robot"));
    QCOMPARE(m_station->page->finishes, 0);
}

// QTEST_MAIN creates a QApplication when QtWidgets is in use, which the wizard's widgets and
// message boxes need.
QTEST_MAIN(TestTaskEditWizard)
#include "tst_taskeditwizard.moc"
