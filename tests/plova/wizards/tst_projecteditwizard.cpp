// The new-project and rename step on an owner page: name checks, the project
// folder, the current project, the default task and the chain of import steps
// it links.

#include "wizardstation.h"

#include "wizards/projecteditwizard.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using plova::ProjectEditWizard;
using wizardstation::Station;

// Qt Test suite for ProjectEditWizard on a wizardstation Station. Each test opens the wizard on
// the station's owner page and presses step buttons. It then checks the folders under RC1, the
// cur_project node, the task list, the questions asked, the error log and the states the page
// visited.
class TestProjectEditWizard : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. init and cleanup below run around every test function and
    // every data row.
    void initTestCase();
    void init();
    void cleanup();

    void refusedNamesTouchNothing_data();
    void refusedNamesTouchNothing();
    void newProjectWithTheDefaultTask();
    void newProjectAddLaterCreatesNoTask();
    void blanksAroundTheNameAreDropped();
    void importStepsRunInFixedOrder();
    void chainOfAnEarlierRunLeavesNoTrace();
    void declinedQuestionCreatesNothing();
    void renameMovesTheFolder_data();
    void renameMovesTheFolder();
    void renameOfAMissingFolderCreatesIt();
    void emptyWorkspaceIsTheWorkingFolder();
    void formShowsTheGeneratorOnlyForANewProject();

private:
    // An empty oldName opens the add form (page state "add"); any other name opens the rename form
    // ("edit"). A null typed leaves the name field as the wizard filled it.
    ProjectEditWizard *open(const QString &oldName, const QString &typed);
    template <typename T>
    T *field(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    // Reads the name child of each row under task._list, so an empty result means no task exists.
    QStringList taskNames() const;

    std::unique_ptr<Station> m_station;
    std::unique_ptr<wizardstation::Questions> m_questions;
    // QPointer reads null once the wizard object is deleted; each open call points it at the
    // newest wizard.
    QPointer<ProjectEditWizard> m_wizard;
};

void TestProjectEditWizard::initTestCase()
{
    fixture::prepareSettings();
}

void TestProjectEditWizard::init()
{
    // A new Station and Questions for every row, so state held by them in one row does not reach
    // the next.
    m_station.reset(new Station);
    m_questions.reset(new wizardstation::Questions);
}

void TestProjectEditWizard::cleanup()
{
    // Released in the reverse order of their creation in init.
    m_questions.reset();
    m_station.reset();
}

ProjectEditWizard *TestProjectEditWizard::open(const QString &oldName, const QString &typed)
{
    wizardstation::OwnerPage *page = m_station->page;
    page->changeState(oldName.isEmpty() ? QStringLiteral("add") : QStringLiteral("edit"));
    m_wizard = new ProjectEditWizard(QStringLiteral("RC1"), oldName, page, page->stepArea());
    page->showWizard(m_wizard);
    if (!typed.isNull()) {
        // Without the validator, rows such as "a/b" or "   " reach the text and so the wizard's
        // own name checks on Next.
        field<QLineEdit>("edtName")->setValidator(nullptr); // what was typed, not what fits
        field<QLineEdit>("edtName")->setText(typed);
    }
    return m_wizard;
}

QStringList TestProjectEditWizard::taskNames() const
{
    QStringList names;
    for (const doral::ModuleObject *row : Station::node("task._list")->cmobjs())
        names.append(row->cmobj(QStringLiteral("name"))->getString());
    return names;
}

// Each row expects exactly one error title. An empty oldName is the add form, for example
// "existing": adding "old" next to RC1/old. "rename to itself" shows that a rename to its own name
// is refused as well.
void TestProjectEditWizard::refusedNamesTouchNothing_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << ""
                           << ""
                           << "Try to add invalid project name";
    QTest::newRow("blanks only") << ""
                                 << "   "
                                 << "Try to add invalid project name";
    QTest::newRow("scratch") << ""
                             << "_temp"
                             << "Try to add invalid project name";
    QTest::newRow("mere beginning") << ""
                                    << "cell["
                                    << "Try to add invalid project name";
    QTest::newRow("separator") << ""
                               << "a/b"
                               << "Try to add invalid project name";
    QTest::newRow("existing") << ""
                              << "old"
                              << "Project already exists";
    QTest::newRow("rename to itself") << "old"
                                      << "old"
                                      << "Cannot rename to an existing project";
    QTest::newRow("rename onto another") << "old"
                                         << "other"
                                         << "Cannot rename to an existing project";
}

void TestProjectEditWizard::refusedNamesTouchNothing()
{
    QFETCH(QString, oldName);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    // RC1/old and RC1/other are real folders, so the "existing" and rename rows meet them. The
    // entryList check below expects exactly these two afterwards.
    QVERIFY(QDir().mkpath(m_station->path("RC1/old")));
    QVERIFY(QDir().mkpath(m_station->path("RC1/other")));
    Station::setCurrentProject(QStringLiteral("RC1/old"));
    open(oldName, typed);
    m_station->page->press("btnNext");
    QCOMPARE(m_station->log.titles(QStringLiteral("error")), QStringList{error});
    QVERIFY(m_questions->asked.isEmpty());
    // A refused name keeps the page in the state it was opened in.
    QCOMPARE(m_station->page->currentState(), oldName.isEmpty() ? QString("add") : QString("edit"));
    QCOMPARE(QDir(m_station->path("RC1")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        (QStringList{"old", "other"}));
    QCOMPARE(Station::node("cur_project")->getString(), QStringLiteral("RC1/old"));
    QVERIFY(taskNames().isEmpty());
}

void TestProjectEditWizard::newProjectWithTheDefaultTask()
{
    Station::setCurrentProject(QStringLiteral("RC1/old"));
    // The task choice is left at its default, rdbAddTask (see
    // formShowsTheGeneratorOnlyForANewProject).
    open(QString(), QStringLiteral("cell"));
    m_station->page->press("btnNext");

    // Adding asks one confirmation before anything is created; Questions records its text.
    QCOMPARE(
        m_questions->asked, QStringList{"Are you sure to create and switch to new project: cell?"});
    QVERIFY(QFileInfo(m_station->path("RC1/cell")).isDir());
    QCOMPARE(Station::node("cur_project")->getString(), QStringLiteral("RC1/cell"));
    QCOMPARE(taskNames(), QStringList{"task0"});
    const doral::ModuleObject *task = Station::node("task._list.#0");
    QCOMPARE(task->cmobj(QStringLiteral("type"))->getString(), QStringLiteral("motion"));
    QCOMPARE(task->cmobj(QStringLiteral("description"))->getString(), QStringLiteral("Default"));
    QCOMPARE(task->cmobj(QStringLiteral("files"))->size(), 1);
    QCOMPARE(task->rmobj(QStringLiteral("files.#0.name"))->getString(), QStringLiteral("main"));
    QFile module(m_station->path("RC1/cell/task0/main.mod"));
    QVERIFY(module.open(QIODevice::ReadOnly));
    // The default task is task0 of type motion, with one file, main. That file is written as
    // RC1/cell/task0/main.mod with an empty main procedure.
    QCOMPARE(module.readAll(), QByteArray("GLOBAL PROC main()\nENDPROC\n"));
    // visited holds every state since open changed to "add": the step goes to finish, then idle,
    // and counts one finish.
    QCOMPARE(m_station->page->visited, (QStringList{"add", "finish", "idle"}));
    QCOMPARE(m_station->page->finishes, 1);
}

void TestProjectEditWizard::newProjectAddLaterCreatesNoTask()
{
    open(QString(), QStringLiteral("cell"));
    // With rdbNoTask the project folder is still made and becomes current, but it holds no
    // entries.
    field<QRadioButton>("rdbNoTask")->setChecked(true);
    m_station->page->press("btnNext");
    QCOMPARE(Station::node("cur_project")->getString(), QStringLiteral("RC1/cell"));
    QVERIFY(taskNames().isEmpty());
    QCOMPARE(QDir(m_station->path("RC1/cell")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
    QCOMPARE(m_station->page->visited.last(), QStringLiteral("idle"));
}

void TestProjectEditWizard::blanksAroundTheNameAreDropped()
{
    // " cell " gives the folder "cell" and the current project "RC1/cell", not a name with blanks.
    open(QString(), QStringLiteral(" cell "));
    m_station->page->press("btnNext");
    QCOMPARE(QDir(m_station->path("RC1")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList{"cell"});
    QCOMPARE(Station::node("cur_project")->getString(), QStringLiteral("RC1/cell"));
}

void TestProjectEditWizard::importStepsRunInFixedOrder()
{
    open(QString(), QStringLiteral("cell"));
    // Tool is ticked before var, yet var's step comes first: the wizard, not the ticking order,
    // fixes the chain.
    field<QCheckBox>("chbImportTool")->setChecked(true);
    field<QCheckBox>("chbImportVar")->setChecked(true);
    wizardstation::OwnerPage *page = m_station->page;
    page->press("btnNext");
    QCOMPARE(page->currentState(), QStringLiteral("import_var"));
    page->press("btnNext");
    QCOMPARE(page->currentState(), QStringLiteral("import_tool"));
    page->press("btnNext");
    QCOMPARE(page->visited, (QStringList{"add", "import_var", "import_tool", "finish", "idle"}));
    QCOMPARE(page->finishes, 1);
}

void TestProjectEditWizard::chainOfAnEarlierRunLeavesNoTrace()
{
    wizardstation::OwnerPage *page = m_station->page;
    open(QString(), QStringLiteral("first"));
    field<QCheckBox>("chbImportVar")->setChecked(true);
    field<QCheckBox>("chbImportPoint")->setChecked(true);
    // Next goes to the first linked import step, where Cancel ends this run with var and point
    // still ticked.
    page->press("btnNext");
    page->press("btnCancel");
    // Cleared so the comparison below covers only the second run; a left-over import_point step
    // would show there.
    page->visited.clear();

    open(QString(), QStringLiteral("second"));
    field<QCheckBox>("chbImportVar")->setChecked(true);
    page->press("btnNext");
    page->press("btnNext");
    QCOMPARE(page->visited, (QStringList{"add", "import_var", "finish", "idle"}));
}

void TestProjectEditWizard::declinedQuestionCreatesNothing()
{
    Station::setCurrentProject(QStringLiteral("RC1/old"));
    // Cancel is the reply to the one confirmation, so nothing may be made.
    m_questions->answers = {QMessageBox::Cancel};
    open(QString(), QStringLiteral("cell"));
    m_station->page->press("btnNext");
    QCOMPARE(m_questions->asked.size(), 1);
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell")));
    QCOMPARE(Station::node("cur_project")->getString(), QStringLiteral("RC1/old"));
    QVERIFY(taskNames().isEmpty());
    // Declining is not an error: nothing is logged and the page stays on the add form.
    QCOMPARE(m_station->page->currentState(), QStringLiteral("add"));
    QVERIFY(m_station->log.titles(QStringLiteral("error")).isEmpty());
}

// current is cur_project before the rename and afterwards its expected value. Only RC1/old becomes
// RC1/new; "RC1/bold" ends like "old" but stays, so matching is on the whole path.
void TestProjectEditWizard::renameMovesTheFolder_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("current project") << "RC1/old"
                                     << "RC1/new";
    QTest::newRow("another project") << "RC1/other"
                                     << "RC1/other";
    QTest::newRow("name ending alike") << "RC1/bold"
                                       << "RC1/bold";
}

void TestProjectEditWizard::renameMovesTheFolder()
{
    QFETCH(QString, current);
    QFETCH(QString, afterwards);
    // A nested file in RC1/old must arrive as RC1/new/task0/main.mod, so the rename moves the
    // folder with its contents.
    QVERIFY(m_station->writeFile("RC1/old/task0/main.mod", "x"));
    Station::setCurrentProject(current);
    open(QStringLiteral("old"), QStringLiteral("new"));
    // The rename form disables the generator group.
    QVERIFY(!field<QWidget>("grbGenerator")->isEnabled());
    m_station->page->press("btnNext");
    // A rename asks no confirmation, unlike adding.
    QVERIFY(m_questions->asked.isEmpty());
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/old")));
    QVERIFY(QFileInfo::exists(m_station->path("RC1/new/task0/main.mod")));
    QCOMPARE(Station::node("cur_project")->getString(), afterwards);
    // A rename creates no task.
    QVERIFY(taskNames().isEmpty());
    QCOMPARE(m_station->page->visited, (QStringList{"edit", "finish", "idle"}));
}

void TestProjectEditWizard::renameOfAMissingFolderCreatesIt()
{
    // No RC1/gone folder exists; the rename makes RC1/back and logs no error.
    open(QStringLiteral("gone"), QStringLiteral("back"));
    m_station->page->press("btnNext");
    QVERIFY(QFileInfo(m_station->path("RC1/back")).isDir());
    QVERIFY(m_station->log.titles(QStringLiteral("error")).isEmpty());
}

// An empty setting joined naively gives "/RC1/cell" at the root of the file
// system.
void TestProjectEditWizard::emptyWorkspaceIsTheWorkingFolder()
{
    // With the workspace setting empty, RC1/cell must end up below the working folder. A temporary
    // one is made current so the result can be checked there.
    const QString before = QDir::currentPath();
    QTemporaryDir working;
    QVERIFY(QDir::setCurrent(working.path()));
    mestra::SettingManager::set(QStringLiteral("workspace"), QString());
    open(QString(), QStringLiteral("cell"));
    field<QRadioButton>("rdbNoTask")->setChecked(true);
    m_station->page->press("btnNext");
    // Restored before the checks, since a failing QVERIFY returns at once and would leave the
    // process in a folder that is deleted at scope end.
    QDir::setCurrent(before);
    QVERIFY(QFileInfo(working.filePath("RC1/cell")).isDir());
    // Checked at the root as well, where a naive join of an empty setting would put it.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/RC1")));
}

void TestProjectEditWizard::formShowsTheGeneratorOnlyForANewProject()
{
    // Null typed, so the fields show the add form's defaults.
    open(QString(), QString());
    QVERIFY(field<QWidget>("grbGenerator")->isEnabled());
    QVERIFY(field<QRadioButton>("rdbAddTask")->isChecked());
    for (const char *box : {"chbImportTask", "chbImportVar", "chbImportPoint", "chbImportIo",
             "chbImportUserFrame", "chbImportTool", "chbImportWobj"}) {
        // The null check comes first, so a missing checkbox fails with its name instead of
        // crashing.
        QVERIFY2(field<QCheckBox>(box) && !field<QCheckBox>(box)->isChecked(), box);
    }
    // A second wizard on the same page, now for a rename. It shows the old name, keeps the
    // generator disabled and selects rdbNoTask.
    open(QStringLiteral("old"), QString());
    QVERIFY(!field<QWidget>("grbGenerator")->isEnabled());
    QVERIFY(field<QRadioButton>("rdbNoTask")->isChecked());
    QCOMPARE(field<QLineEdit>("edtName")->text(), QStringLiteral("old"));
}

// QTEST_MAIN makes the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProjectEditWizard)
#include "tst_projecteditwizard.moc"
