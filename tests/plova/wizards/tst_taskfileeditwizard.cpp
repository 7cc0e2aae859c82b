// The module list step on an owner page: the working copy and its table,
// adding, renaming and removing entries with their name checks, Refresh from
// the folder on disk, what Next hands to the commit and the question before the
// commit deletes files.

#include "wizardstation.h"

#include "wizards/taskfileeditwizard.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using plova::TaskFileEditWizard;
using wizardstation::Station;

namespace {

// Builds one module entry as the task record holds it, always of type "MOD"; a missing description
// goes in as an empty string, which the table shows as an empty second column, so entry("aux")
// appears as "aux|".
QJsonObject entry(const QString &name, const QString &description = QString())
{
    return {{"name", name}, {"type", "MOD"}, {"description", description}};
}

// One entry without a description per name, in the order given; for example, {"a", "main"} gives
// two entries that the table shows as "a|" and "main|".
QJsonArray entries(const QStringList &names)
{
    QJsonArray list;
    for (const QString &name : names)
        list.append(entry(name));
    return list;
}

} // namespace

// Each test gets a fresh station and question box from init and seeds the task through open. It
// then drives the wizard only through its buttons, its edit boxes and the page's Next, Previous
// and Cancel, and reads back both the table and the record node.
class TestTaskFileEditWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tableShowsTheEntries();
    void addedEntryReachesTheRecordOnNext();
    void renameCarriesTheNameOnDisk();
    void renameBackDropsTheOldName();
    void namesAreChecked_data();
    void namesAreChecked();
    void removedNameCanComeBack();
    void editAndRemoveNeedARow_data();
    void editAndRemoveNeedARow();
    void refreshFollowsTheFolder();
    void refreshAfterATaskRenameReadsTheOldFolder();
    void refreshOfAMissingFolderKeepsTheList();
    void removalIsAskedBeforeTheCommit_data();
    void removalIsAskedBeforeTheCommit();
    void cancelLeavesTheRecord();
    void previousReturnsOnlyWhereAStepCameBefore();

private:
    // "_edit" as a copy of the row (id 0) with the name given, the page in
    // "file", entered from the task step ("edit" before it) or directly.
    TaskFileEditWizard *open(const QString &rowName, const QJsonArray &files,
        const QString &editName = QString(), bool fromTaskStep = true);
    // Finds a wizard child by object name; findChild gives null when no child of that type and
    // name exists.
    template <typename T>
    T *field(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    // The record node handed to the wizard; tests read it before and after Next to tell the
    // wizard's working copy from what was committed.
    static doral::ModuleObject *files()
    {
        return Station::node(QStringLiteral("task._edit.files"));
    }
    // Entry names of a list node in order, used both on the record and on the wizard's working
    // copy.
    static QStringList names(const doral::ModuleObject *list);
    QStringList rows() const;
    void type(const QString &name, const QString &description = QString());
    // Setting the current cell in column 0 chooses the row that Edit and Remove act on; with no
    // row chosen they report "Please select a file".
    void select(int row) { field<QTableWidget>("tblWgtFiles")->setCurrentCell(row, 0); }
    // Clicks a wizard button found by object name, as a user would.
    void click(const char *button) { field<QPushButton>(button)->click(); }

    // Rebuilt in every init; previousReturnsOnlyWhereAStepCameBefore also replaces it partway
    // through to start on a fresh page.
    std::unique_ptr<Station> m_station;
    // Holds canned answers for the questions the wizard asks and records the text of each question
    // asked; removalIsAskedBeforeTheCommit sets the first and reads the second.
    std::unique_ptr<wizardstation::Questions> m_questions;
    // Being a QPointer, it reads as null once the wizard is deleted rather than dangling.
    QPointer<TaskFileEditWizard> m_wizard;
};

// Settings are prepared once for the whole run, before the first init.
void TestTaskFileEditWizard::initTestCase()
{
    fixture::prepareSettings();
}

// Each test starts with a new station and question box in the project "RC1/cell", so files written
// below "RC1/cell/robot/" are the folder of a task named "robot".
void TestTaskFileEditWizard::init()
{
    m_station.reset(new Station);
    m_questions.reset(new wizardstation::Questions);
    Station::setCurrentProject(QStringLiteral("RC1/cell"));
}

// Drops the question box first, then the station, the reverse of the order in which init made
// them.
void TestTaskFileEditWizard::cleanup()
{
    m_questions.reset();
    m_station.reset();
}

// Seeds the task list with one row (id 0) and makes "task._edit" a copy of it. The wizard works on
// the copy's "files" while the list row keeps the name on disk; an editName renames only the copy,
// as an earlier task step would. With fromTaskStep the page passes from "edit" into "file" through
// the state chain, which gives Previous a step to return to; otherwise the page enters "file"
// directly.
TaskFileEditWizard *TestTaskFileEditWizard::open(
    const QString &rowName, const QJsonArray &list, const QString &editName, bool fromTaskStep)
{
    const QJsonObject row{{"id", 0}, {"name", rowName}, {"files", list}};
    Station::node(QStringLiteral("task._list"))->importFromJson(nullptr, QJsonArray{row});
    doral::ModuleObject *edit = Station::node(QStringLiteral("task._edit"));
    // Emptied before the import so the copy holds just this row's fields and nothing left over
    // from an earlier open.
    edit->clear(nullptr, true, true);
    edit->importFromJson(nullptr, row);
    if (!editName.isEmpty())
        edit->set(nullptr, QStringLiteral("name"), editName);
    wizardstation::OwnerPage *page = m_station->page;
    doral::StateManager *states = doral::StateManager::instance();
    if (fromTaskStep) {
        page->changeState(QStringLiteral("edit"));
        // Linking "edit" to "file" and stepping on with toNext makes "file" a step reached from
        // "edit", which is where Previous later returns.
        states->get(page, QStringLiteral("edit"))
            ->setNextState(states->get(page, QStringLiteral("file")), true);
        states->toNext(page);
    } else {
        page->changeState(QStringLiteral("file"));
    }
    // Cleared after the state changes above, so visited holds only what the wizard's own buttons
    // cause, for example {"finish", "idle"} after Next.
    page->visited.clear();
    // The wizard edits files(), the "files" child of "task._edit", and sits in the page's step
    // area.
    m_wizard = new TaskFileEditWizard(files(), page, page->stepArea());
    page->showWizard(m_wizard);
    return m_wizard;
}

QStringList TestTaskFileEditWizard::names(const doral::ModuleObject *list)
{
    QStringList result;
    for (const doral::ModuleObject *item : list->cmobjs())
        result.append(item->cmobj(QStringLiteral("name"))->getString());
    return result;
}

// One "name|description" string per table row, from top to bottom; an entry with an empty
// description still shows as "name|".
QStringList TestTaskFileEditWizard::rows() const
{
    QStringList result;
    const QTableWidget *table = field<QTableWidget>("tblWgtFiles");
    for (int row = 0; row < table->rowCount(); ++row)
        result.append(table->item(row, 0)->text() + '|' + table->item(row, 1)->text());
    return result;
}

// Fills name and description in the edit group and confirms with Ok. With the validator removed,
// names such as "a[1]" or " aux " reach the wizard's own name checks unchanged.
void TestTaskFileEditWizard::type(const QString &name, const QString &description)
{
    field<QLineEdit>("edtName")->setValidator(nullptr); // what was typed, not what fits
    field<QLineEdit>("edtName")->setText(name);
    field<QLineEdit>("edtDescription")->setText(description);
    click("btnOk");
}

// The table keeps the record's order and descriptions, the edit group stays hidden until Add or
// Edit, and each of the six buttons carries the "func" property "operation".
void TestTaskFileEditWizard::tableShowsTheEntries()
{
    open(QStringLiteral("robot"), QJsonArray{entry("main", "entry"), entry("aux")});
    QCOMPARE(rows(), (QStringList{"main|entry", "aux|"}));
    QVERIFY(field<QGroupBox>("grbEdit")->isHidden());
    for (const char *name : {"btnRefresh", "btnAdd", "btnEdit", "btnRemove", "btnOk", "btnCancel"})
        QCOMPARE(
            field<QPushButton>(name)->property("func").toString(), QStringLiteral("operation"));
}

// Add opens the edit group and Ok closes it, appending the new row. The record still lists only
// "main" until Next copies the working list in, after which "#1.description", the second entry's,
// reads "hand".
void TestTaskFileEditWizard::addedEntryReachesTheRecordOnNext()
{
    open(QStringLiteral("robot"), entries({"main"}));
    click("btnAdd");
    QVERIFY(!field<QGroupBox>("grbEdit")->isHidden());
    type(QStringLiteral("gripper"), QStringLiteral("hand"));
    QVERIFY(field<QGroupBox>("grbEdit")->isHidden());
    QCOMPARE(rows(), (QStringList{"main|", "gripper|hand"}));
    QCOMPARE(names(files()), QStringList{"main"}); // the record waits for Next
    m_station->page->press("btnNext");
    QCOMPARE(names(files()), (QStringList{"main", "gripper"}));
    QCOMPARE(files()->rmobj(QStringLiteral("#1.description"))->getString(), QStringLiteral("hand"));
    // After the commit the page passes through "finish" to "idle".
    QCOMPARE(m_station->page->visited, (QStringList{"finish", "idle"}));
}

// Remove with no row chosen leaves both rows. Then "main" is renamed twice, to "start" and on to
// "begin".
void TestTaskFileEditWizard::renameCarriesTheNameOnDisk()
{
    open(QStringLiteral("robot"), entries({"aux", "main"}));
    click("btnRemove"); // nothing selected
    select(1);
    click("btnEdit");
    QCOMPARE(field<QLineEdit>("edtName")->text(), QStringLiteral("main"));
    type(QStringLiteral("start"), QStringLiteral("begins"));
    QCOMPARE(rows(), (QStringList{"aux|", "start|begins"}));
    select(1);
    click("btnEdit");
    type(QStringLiteral("begin"));
    m_station->page->press("btnNext");
    QCOMPARE(names(files()), (QStringList{"aux", "begin"}));
    // "old_name" keeps the name on disk, "main", not the intermediate "start"; the untouched first
    // entry gets no "old_name".
    QCOMPARE(files()->rmobj(QStringLiteral("#1.old_name"))->getString(), QStringLiteral("main"));
    QVERIFY(!files()->cmobj(0)->hasCmobj(QStringLiteral("old_name")));
}

// Renaming "main" to "start" and back to "main" leaves nothing to rename on disk, so the entry is
// committed without "old_name".
void TestTaskFileEditWizard::renameBackDropsTheOldName()
{
    open(QStringLiteral("robot"), entries({"main"}));
    select(0);
    click("btnEdit");
    type(QStringLiteral("start"));
    select(0);
    click("btnEdit");
    type(QStringLiteral("main"));
    m_station->page->press("btnNext");
    QCOMPARE(names(files()), QStringList{"main"});
    QVERIFY(!files()->cmobj(0)->hasCmobj(QStringLiteral("old_name")));
}

// The record holds "a" and "main". Names are compared ignoring case and after trimming: " main"
// clashes with "main", and "A" clashes for a new entry but is accepted as the renamed "a" itself.
// Brackets and the keyword "IF" are refused as names.
void TestTaskFileEditWizard::namesAreChecked_data()
{
    QTest::addColumn<int>("editRow"); // -1: a new entry
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::newRow("empty") << -1 << ""
                           << "Please input file name";
    QTest::newRow("case of another") << -1 << "A"
                                     << "File A is already occupied!";
    QTest::newRow("blank before a listed name") << -1 << " main"
                                                << "File main is already occupied!";
    QTest::newRow("rename onto another") << 0 << "MAIN"
                                         << "File MAIN is already occupied!";
    QTest::newRow("index") << -1 << "a[1]"
                           << "Invalid file name: a[1]";
    QTest::newRow("keyword") << -1 << "IF"
                             << "Invalid file name: IF";
    QTest::newRow("keeps its name") << 0 << "a"
                                    << "";
    QTest::newRow("own name in other case") << 0 << "A"
                                            << "";
    QTest::newRow("blanks around a new name") << -1 << " aux "
                                              << "";
}

// A refused name gives exactly one error, keeps the edit group open and leaves the working copy as
// it was. An accepted name closes the group and shows the trimmed name with description "d"; a new
// entry lands at row 2, after "a" and "main".
void TestTaskFileEditWizard::namesAreChecked()
{
    QFETCH(int, editRow);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    open(QStringLiteral("robot"), entries({"a", "main"}));
    if (editRow < 0) {
        click("btnAdd");
    } else {
        select(editRow);
        click("btnEdit");
    }
    type(typed, QStringLiteral("d"));
    const QStringList errors = m_station->log.titles(QStringLiteral("error"));
    if (!error.isEmpty()) {
        QCOMPARE(errors, QStringList{error});
        QVERIFY(!field<QGroupBox>("grbEdit")->isHidden());
        QCOMPARE(names(m_wizard->workingFiles()), (QStringList{"a", "main"}));
        return;
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QVERIFY(field<QGroupBox>("grbEdit")->isHidden());
    const QString name = typed.trimmed();
    QCOMPARE(rows().value(editRow < 0 ? 2 : editRow), name + QStringLiteral("|d"));
}

// Removing "a" frees its name: the same name added again is no clash, goes to the end of the list
// and is committed as a new entry without "old_name".
void TestTaskFileEditWizard::removedNameCanComeBack()
{
    open(QStringLiteral("robot"), entries({"a", "main"}));
    select(0);
    click("btnRemove");
    QCOMPARE(rows(), QStringList{"main|"});
    click("btnAdd");
    type(QStringLiteral("a"));
    QVERIFY(m_station->log.titles(QStringLiteral("error")).isEmpty());
    QCOMPARE(rows(), (QStringList{"main|", "a|"}));
    m_station->page->press("btnNext");
    QCOMPARE(names(files()), (QStringList{"main", "a"}));
    QVERIFY(!files()->cmobj(1)->hasCmobj(QStringLiteral("old_name")));
}

void TestTaskFileEditWizard::editAndRemoveNeedARow_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("edit") << "btnEdit";
    QTest::newRow("remove") << "btnRemove";
}

// With no row chosen, both Edit and Remove only report "Please select a file"; the edit group
// stays hidden and the table is unchanged.
void TestTaskFileEditWizard::editAndRemoveNeedARow()
{
    QFETCH(QString, button);
    open(QStringLiteral("robot"), entries({"main"}));
    click(qPrintable(button));
    QCOMPARE(m_station->log.titles(QStringLiteral("error")), QStringList{"Please select a file"});
    QVERIFY(field<QGroupBox>("grbEdit")->isHidden());
    QCOMPARE(rows(), QStringList{"main|"});
}

// On disk, "robot" holds main.mod, extra.mod and notes.txt, while the list holds "main" (described
// "kept") and "ghost". Refresh keeps "main" with its description, drops "ghost", adds "extra" and
// ignores the file that is not ".mod", in both the table and the working copy.
void TestTaskFileEditWizard::refreshFollowsTheFolder()
{
    for (const char *name : {"main.mod", "extra.mod", "notes.txt"})
        QVERIFY(m_station->writeFile(QStringLiteral("RC1/cell/robot/") + name));
    open(QStringLiteral("robot"), QJsonArray{entry("main", "kept"), entry("ghost")});
    click("btnRefresh");
    QCOMPARE(rows(), (QStringList{"main|kept", "extra|"}));
    QCOMPARE(names(m_wizard->workingFiles()), (QStringList{"main", "extra"}));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")),
        QStringList{"Files are corrected with local files for task robot"});
}

// The edit copy is renamed "arm" but the list row is still "robot", so Refresh reads
// "RC1/cell/robot", finds main and extra, and gives no warning about a missing folder.
void TestTaskFileEditWizard::refreshAfterATaskRenameReadsTheOldFolder()
{
    for (const char *name : {"main.mod", "extra.mod"})
        QVERIFY(m_station->writeFile(QStringLiteral("RC1/cell/robot/") + name));
    open(QStringLiteral("robot"), entries({"main", "aux"}), QStringLiteral("arm"));
    click("btnRefresh");
    QCOMPARE(rows(), (QStringList{"main|", "extra|"}));
    QVERIFY(m_station->log.titles(QStringLiteral("warning")).isEmpty());
}

// With no "robot" folder on disk, Refresh warns and leaves the list as it was.
void TestTaskFileEditWizard::refreshOfAMissingFolderKeepsTheList()
{
    open(QStringLiteral("robot"), entries({"main", "aux"}));
    click("btnRefresh");
    QCOMPARE(rows(), (QStringList{"main|", "aux|"}));
    QCOMPARE(m_station->log.titles(QStringLiteral("warning")),
        QStringList{"Task folder robot does not exist"});
}

// Only Ok lets the commit go on; Cancel and a closed box (NoButton) both keep the step.
void TestTaskFileEditWizard::removalIsAskedBeforeTheCommit_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("Ok") << QMessageBox::Ok << true;
    QTest::newRow("Cancel") << QMessageBox::Cancel << false;
    QTest::newRow("closed") << QMessageBox::NoButton << false;
}

// "aux" is removed and "main" renamed, so the question names only aux.mod. On Ok the page goes to
// "idle" and the record becomes {"start"}; otherwise the page stays on "file" with the record
// unchanged.
void TestTaskFileEditWizard::removalIsAskedBeforeTheCommit()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, goesOn);
    for (const char *name : {"main.mod", "aux.mod"})
        QVERIFY(m_station->writeFile(QStringLiteral("RC1/cell/robot/") + name));
    open(QStringLiteral("robot"), entries({"main", "aux"}));
    select(1);
    click("btnRemove");
    select(0);
    click("btnEdit");
    type(QStringLiteral("start")); // renamed: its file is kept for the rename
    m_questions->answers = {answer};
    m_station->page->press("btnNext");
    QCOMPARE(m_questions->asked, QStringList{"Are you sure to remove file aux.mod?"});
    QCOMPARE(m_station->page->currentState(), goesOn ? QString("idle") : QString("file"));
    QCOMPARE(names(files()), (goesOn ? QStringList{"start"} : QStringList{"main", "aux"}));
    QVERIFY(QFileInfo::exists(m_station->path("RC1/cell/robot/aux.mod")));
}

// Cancel goes to "idle" without committing: the added "aux" never reaches the record and the page
// counts no finish.
void TestTaskFileEditWizard::cancelLeavesTheRecord()
{
    open(QStringLiteral("robot"), entries({"main"}));
    click("btnAdd");
    type(QStringLiteral("aux"));
    m_station->page->press("btnCancel");
    QCOMPARE(m_station->page->currentState(), QStringLiteral("idle"));
    QCOMPARE(names(files()), QStringList{"main"});
    QCOMPARE(m_station->page->finishes, 0);
}

// Opened through the task step, Previous returns to "edit". Opened on a fresh page straight at
// "file", Previous has no earlier step and the page stays on "file".
void TestTaskFileEditWizard::previousReturnsOnlyWhereAStepCameBefore()
{
    open(QStringLiteral("robot"), entries({"main"}));
    m_station->page->press("btnPrevious");
    QCOMPARE(m_station->page->currentState(), QStringLiteral("edit"));

    // A new station gives a page with no state chain, and the project is set again for it.
    m_station.reset(new Station);
    Station::setCurrentProject(QStringLiteral("RC1/cell"));
    open(QStringLiteral("robot"), entries({"main"}), QString(), false);
    m_station->page->press("btnPrevious");
    QCOMPARE(m_station->page->currentState(), QStringLiteral("file"));
}

QTEST_MAIN(TestTaskFileEditWizard)
#include "tst_taskfileeditwizard.moc"
