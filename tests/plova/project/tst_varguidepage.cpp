// The variable list as the project module makes it: rows with their element chooser and value
// cell, the filter bar, add, edit and remove through the real step, "var.xml" written shortly
// after a change and never by a load, and an unreadable "var.xml" kept aside untouched.

#include "controllerfixture.h"
#include "filebytes.h"
#include "../reviewlook.h"
#include "varstation.h"

#include "project/basewizard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using plova::VarGuidePage;
using varstation::list;
using varstation::node;
using varstation::single;
using varstation::var;

namespace {

// Reads one role of every entry in order: the display role gives the labels, Qt::UserRole the
// element keys.
QStringList items(const QComboBox *box, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemData(i, role).toString());
    return texts;
}

QJsonObject speed(const QString &name, const QString &description = QString())
{
    // A one-value speed record with a fixed value, used wherever only the name, type or
    // description matters.
    return single(name, "speed", "v:{1,5,200,0,0}", description);
}

} // namespace

// Each test gets a fresh station from init; the table, filters and buttons are all reached through
// its page.
class TestVarGuidePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chooserOffersTheStoredElements_data();
    void chooserOffersTheStoredElements();
    void filterShowsTheMatchingRows_data();
    void filterShowsTheMatchingRows();
    void filterHoldsForRowsLoadedLater();
    void removingRowZeroLeavesTheOtherChoosersOnTheirRows();
    void addAndEditCommitAndMarkTheBuild();
    void recordFileFollowsTheListButNotALoad();
    void unreadableFileIsKeptAsideUntouched();
    void choosersAreMadeForTheRowsShown();
    void rowsAreFittedWhenTheyComeIntoView();
    void largeListGivesWayToAnotherInTheBackground();
    void grabsForReview_data();
    void grabsForReview();

private:
    QTableWidget *table() const { return m_station->page()->table(); }
    QString cell(int row, int column) const { return table()->item(row, column)->text(); }
    // The names of the rows the filter left visible, in table order, which is list order.
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < table()->rowCount(); ++row) {
            if (!table()->isRowHidden(row))
                names.append(cell(row, VarGuidePage::NameColumn));
        }
        return names;
    }
    QLineEdit *edit(const char *name) const
    {
        return m_station->page()->wgt()->findChild<QLineEdit *>(QLatin1String(name));
    }
    QComboBox *typeFilter() const
    {
        return m_station->page()->wgt()->findChild<QComboBox *>(QStringLiteral("cmbTypeFilter"));
    }

    std::unique_ptr<varstation::Station> m_station;
};

void TestVarGuidePage::initTestCase()
{
    fixture::prepareSettings();
    varstation::prepare();
}

void TestVarGuidePage::init()
{
    m_station.reset(new varstation::Station);
    QVERIFY(m_station->page());
}

void TestVarGuidePage::cleanup()
{
    m_station.reset();
}

void TestVarGuidePage::chooserOffersTheStoredElements_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("firstValue");
    QTest::addColumn<QString>("lastValue"); // after choosing the last entry

    QTest::newRow("single value")
        << single("s", "speed", "v:{1,5,200,0,0}") << QStringList{"No Array"}
        << QStringList{""} << "v:{1,5,200,0,0}" << "v:{1,5,200,0,0}";
    QTest::newRow("single without value")
        << var("e", "int", {0, 0, 0}, {}) << QStringList{"No Array"} << QStringList{""}
        << "No value" << "No value";
    QTest::newRow("one dimension")
        << var("a", "int", {2, 0, 0}, {{"[1][0][0]", "10"}, {"[2][0][0]", "20"}})
        << QStringList{"[1]", "[2]"} << QStringList{"[1][0][0]", "[2][0][0]"} << "10" << "20";
    QTest::newRow("two dimensions keep the trailing index")
        << var("m", "int", {1, 3, 0}, {{"[1][3][0]", "13"}, {"[1][2][0]", "12"}})
        << QStringList{"[1][2]", "[1][3]"} << QStringList{"[1][2][0]", "[1][3][0]"} << "12"
        << "13";
    QTest::newRow("elements in index order, not text order")
        << var("t", "int", {10, 0, 0}, {{"[10][0][0]", "100"}, {"[2][0][0]", "2"}})
        << QStringList{"[2]", "[10]"} << QStringList{"[2][0][0]", "[10][0][0]"} << "2" << "100";
}

void TestVarGuidePage::chooserOffersTheStoredElements()
{
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, keys);
    QFETCH(QString, firstValue);
    QFETCH(QString, lastValue);
    list()->importFromJson(this, QJsonArray{record});
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(cell(0, VarGuidePage::ValueColumn), firstValue);
    QComboBox *box = m_station->page()->chooser(0);
    QVERIFY(box);
    // The chooser is the table's cell widget in the dimension column, not a separate widget.
    QCOMPARE(table()->cellWidget(0, VarGuidePage::DimensionColumn), box);
    QCOMPARE(items(box), labels);
    QCOMPARE(items(box, Qt::UserRole), keys);
    QCOMPARE(cell(0, VarGuidePage::ValueColumn), firstValue);
    // Choosing the last entry rewrites the value cell with that element's value.
    box->setCurrentIndex(box->count() - 1);
    QCOMPARE(cell(0, VarGuidePage::ValueColumn), lastValue);
}

void TestVarGuidePage::filterShowsTheMatchingRows_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("names"); // typed into the name filter, one after the other
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("shown");

    // zFast matches the name too, but not the type.
    QTest::newRow("type and a name part in other case")
        << "speed" << QStringList{"FAST"} << "" << QStringList{"vFast"};
    QTest::newRow("type alone") << "zone" << QStringList{} << "" << QStringList{"zFast"};
    QTest::newRow("typing narrows")
        << "" << QStringList{"f", "fa", "fas"} << "" << QStringList{"vFast", "zFast"};
    // The last entry is empty, which clears the name filter, so all four rows come back in list
    // order.
    QTest::newRow("erasing widens")
        << "" << QStringList{"fast", "fas", "s", ""} << ""
        << QStringList{"vFast", "vSlow", "zFast", "count"};
    // "slow" is tested against every row, including vSlow, which "fast" had hidden.
    QTest::newRow("a new word retests every row")
        << "" << QStringList{"fast", "slow"} << "" << QStringList{"vSlow"};
    // "LOOP" matches "loop counter" whatever its letter case; only "count" has a description.
    QTest::newRow("description")
        << "" << QStringList{} << "LOOP" << QStringList{"count"};
}

void TestVarGuidePage::filterShowsTheMatchingRows()
{
    QFETCH(QString, type);
    QFETCH(QStringList, names);
    QFETCH(QString, description);
    QFETCH(QStringList, shown);
    list()->importFromJson(
        this, QJsonArray{speed("vFast"), speed("vSlow"), single("zFast", "zone", "s:{1,10}"),
                         single("count", "int", "0", "loop counter")});
    // An empty type leaves the type filter on its first entry.
    if (!type.isEmpty())
        typeFilter()->setCurrentText(type);
    for (const QString &name : names)
        edit("edtNameFilter")->setText(name);
    edit("edtDescriptionFilter")->setText(description);
    QCOMPARE(shownNames(), shown);

    m_station->button("btnResetFilter")->click();
    // Reset returns the type filter to its first entry, clears the name field and shows every row
    // again.
    QCOMPARE(typeFilter()->currentIndex(), 0);
    QVERIFY(edit("edtNameFilter")->text().isEmpty());
    QCOMPARE(shownNames(), QStringList({"vFast", "vSlow", "zFast", "count"}));
}

// The filter's fields outlive a reload: rows that come in are filtered as they are filled.
void TestVarGuidePage::filterHoldsForRowsLoadedLater()
{
    // The filter is set while the table is still empty, so it has to hold for rows that come
    // later.
    edit("edtNameFilter")->setText(QStringLiteral("fast"));
    list()->importFromJson(this, QJsonArray{speed("vFast"), speed("vSlow")});
    QCOMPARE(shownNames(), QStringList{"vFast"});
    // Saving writes the rows to the record file, so switching to another project and back loads
    // them from there.
    QVERIFY(plova::ProjectRecords::save(this, QStringLiteral("var")));
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QCOMPARE(table()->rowCount(), 0);
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/proj"));
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(shownNames(), QStringList{"vFast"});
}

void TestVarGuidePage::removingRowZeroLeavesTheOtherChoosersOnTheirRows()
{
    QJsonArray records;
    for (const QString &name : QStringList{"a", "b", "c"}) {
        records.append(var(name, "int", {2, 0, 0},
                           {{"[1][0][0]", name + "1"}, {"[2][0][0]", name + "2"}}));
    }
    list()->importFromJson(this, records);
    // Pointers to the choosers of b and c, kept to show that the same widgets move up with their
    // rows rather than being made again.
    QComboBox *b = m_station->page()->chooser(1);
    QComboBox *c = m_station->page()->chooser(2);
    table()->selectRow(0);
    m_station->button("btnRemove")->click();
    QCOMPARE(table()->rowCount(), 2);
    // Removing a row resets the built flag, like add and edit do below.
    QCOMPARE(node("plova.project.var.built")->getBool(true), false);
    QCOMPARE(m_station->page()->chooser(0), b);
    // c's chooser now sits on row 1 and b's on row 0, and each changes only the value cell of its
    // own row.
    c->setCurrentIndex(1);
    QCOMPARE(cell(1, VarGuidePage::ValueColumn), QStringLiteral("c2"));
    b->setCurrentIndex(1);
    QCOMPARE(cell(0, VarGuidePage::ValueColumn), QStringLiteral("b2"));
    QCOMPARE(cell(1, VarGuidePage::ValueColumn), QStringLiteral("c2"));
}

void TestVarGuidePage::addAndEditCommitAndMarkTheBuild()
{
    VarGuidePage *page = m_station->page();
    list()->importFromJson(this, QJsonArray{speed("v0"), speed("v1"), speed("v2")});
    // Set by hand, so each commit below can be seen to reset it.
    node("plova.project.var.built")->set(this, true);

    m_station->button("btnAdd")->click();
    QCOMPARE(page->currentState(), QStringLiteral("add"));
    QCOMPARE(page->title(), QStringLiteral("New Variable"));
    // Next on a new variable with nothing changed commits the proposed int: no int exists yet, so
    // the fourth row is "int0" with id 3.
    m_station->button("btnNext")->click();
    QCOMPARE(page->currentState(), QStringLiteral("idle"));
    QCOMPARE(table()->rowCount(), 4);
    QCOMPARE(node("plova.project.var._list.#3.id")->getInt(-1), 3);
    QCOMPARE(cell(3, VarGuidePage::NameColumn), QStringLiteral("int0"));
    QCOMPARE(node("plova.project.var.built")->getBool(true), false);

    node("plova.project.var.built")->set(this, true);
    table()->selectRow(2);
    m_station->button("btnEdit")->click();
    // The title of the edit step carries the edited variable's name.
    QCOMPARE(page->title(), QStringLiteral("Edit Variable: v2"));
    page->currentWizard()->findChild<QLineEdit *>(QStringLiteral("edtDescription"))
        ->setText(QStringLiteral("changed"));
    m_station->button("btnNext")->click();
    QCOMPARE(node("plova.project.var._list.#2.description")->getString(),
             QStringLiteral("changed"));
    // Only the description changes; the name stays "v2".
    QCOMPARE(node("plova.project.var._list.#2.name")->getString(), QStringLiteral("v2"));
    QCOMPARE(cell(2, VarGuidePage::DescriptionColumn), QStringLiteral("changed"));
    QCOMPARE(node("plova.project.var.built")->getBool(true), false);
}

void TestVarGuidePage::recordFileFollowsTheListButNotALoad()
{
    const QString file = varstation::recordFile();
    list()->importFromJson(this, QJsonArray{speed("saved")});
    // The save follows the change a little later, hence the waiting check.
    QTRY_VERIFY(readFile(file).contains("saved"));

    QTRY_VERIFY(!m_station->page()->isSavePending());

    // A load of the file is no change: no save is planned after it.
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QVERIFY(!m_station->page()->isSavePending());
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/proj"));
    QCOMPARE(table()->rowCount(), 1);
    QVERIFY(!m_station->page()->isSavePending());

    list()->cmobj(0)->set(this, QStringLiteral("description"), QStringLiteral("touched"));
    // The description is set and the record then activated; after that a save is pending, and the
    // file soon holds "touched".
    list()->activate(this, list()->cmobj(0));
    QVERIFY(m_station->page()->isSavePending());
    QTRY_VERIFY(readFile(file).contains("touched"));
}

void TestVarGuidePage::unreadableFileIsKeptAsideUntouched()
{
    const QString file = varstation::recordFile();
    // An XML fragment cut off in the middle, which the load cannot read.
    const QByteArray broken("<mobj name=\"_list\" t=\"list\"><mobj name=\"#0\"");
    QVERIFY(writeFile(file, broken));
    fixture::LogCapture log;
    // Switching away and back makes the page load the broken file.
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/proj"));
    // The failed load logs exactly one error and leaves the table empty.
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    QCOMPARE(table()->rowCount(), 0);
    const QStringList aside =
        QDir(QFileInfo(file).path()).entryList({"var.xml.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    const QString asidePath = QFileInfo(file).dir().filePath(aside.first());
    QCOMPARE(readFile(asidePath), broken);

    m_station->button("btnAdd")->click();
    // A new variable is committed, so a fresh "var.xml" is written while the copy set aside stays
    // as it was.
    m_station->button("btnNext")->click();
    QTRY_VERIFY(readFile(file).contains("int0"));
    QCOMPARE(readFile(asidePath), broken);
}

// A shown page makes the choosers of the rows in view, and of the rows scrolled to.
void TestVarGuidePage::choosersAreMadeForTheRowsShown()
{
    QJsonArray records;
    for (int i = 0; i < 200; ++i)
        records.append(var(QStringLiteral("a%1").arg(i), "int", {1, 0, 0}, {{"[1][0][0]", "1"}}));
    list()->importFromJson(this, records);
    QWidget *w = m_station->page()->wgt();
    // At 900 by 520 only the first rows of 200 fit, so row 199 starts out of view.
    w->resize(900, 520);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY(table()->cellWidget(0, VarGuidePage::DimensionColumn));
    // The last row has no chooser until it is scrolled into view.
    QVERIFY(!table()->cellWidget(199, VarGuidePage::DimensionColumn));
    table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
    QTRY_VERIFY(table()->cellWidget(199, VarGuidePage::DimensionColumn));
    w->hide();
}

// Rows are as high as a one-line row with its chooser until they come into view; then they
// fit their contents, and again after their record changed.
void TestVarGuidePage::rowsAreFittedWhenTheyComeIntoView()
{
    // Rows 0, 2 and 199 have three-line descriptions; all the other rows have one line.
    const QString tall = QStringLiteral("first line\nsecond line\nthird line");
    QJsonArray records;
    for (int i = 0; i < 200; ++i) {
        records.append(var(QStringLiteral("a%1").arg(i), "int", {1, 0, 0}, {{"[1][0][0]", "1"}},
                           i == 0 || i == 2 || i == 199 ? tall : QString()));
    }
    list()->importFromJson(this, records);
    QWidget *w = m_station->page()->wgt();
    w->resize(900, 520);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The table's default row height, which every row keeps until it is fitted.
    const int oneLine = table()->verticalHeader()->defaultSectionSize();
    QTRY_VERIFY(table()->rowHeight(0) > oneLine);
    QTRY_VERIFY(table()->cellWidget(1, VarGuidePage::DimensionColumn));
    QCOMPARE(table()->rowHeight(1), oneLine);
    QVERIFY(table()->rowHeight(2) > oneLine);
    for (int row : {0, 1}) {
        // A fitted row is at least as high as its chooser wants to be.
        QVERIFY(table()->rowHeight(row)
                >= table()->cellWidget(row, VarGuidePage::DimensionColumn)->sizeHint().height());
    }
    // Not in view: not fitted yet.
    QCOMPARE(table()->rowHeight(199), oneLine);

    table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
    QTRY_VERIFY(table()->rowHeight(199) > oneLine);
    // The last row, grown, is still seen whole.
    QTRY_VERIFY(table()->rowViewportPosition(199) + table()->rowHeight(199)
                <= table()->viewport()->height());
    list()->cmobj(199)->set(this, QStringLiteral("description"), QStringLiteral("one line"));
    // After the change, a description of one line brings the row back to the default height.
    list()->activate(this, list()->cmobj(199));
    QTRY_COMPARE(table()->rowHeight(199), oneLine);

    // The rows below a removed one keep what they were fitted to.
    table()->verticalScrollBar()->setValue(0);
    table()->selectRow(0);
    // Removing a0 moves a1 to row 0 at one line, and the tall a2 to row 1, keeping its fitted
    // height.
    m_station->button("btnRemove")->click();
    QCOMPARE(cell(0, VarGuidePage::NameColumn), QStringLiteral("a1"));
    QTRY_COMPARE(table()->rowHeight(0), oneLine);
    QVERIFY(table()->rowHeight(1) > oneLine);
    w->hide();
}

// A list large enough to load in the background replaces another: the old rows go at once,
// without a complaint about rows the table no longer has, and the new rows in view get their
// choosers and heights. Loading saves nothing.
void TestVarGuidePage::largeListGivesWayToAnotherInTheBackground()
{
    // Writes count records with 120-character descriptions into "RC1/<project>/var.xml" and
    // succeeds only when the file reaches 256 KiB, so that the list is large enough to load in the
    // background.
    const auto writeVars = [this](const QString &project, const QString &prefix, int count) {
        doral::ModuleObject vars(QStringLiteral("_list"));
        QJsonArray records;
        for (int i = 0; i < count; ++i) {
            records.append(var(prefix + QString::number(i), "int", {2, 0, 0},
                               {{"[1][0][0]", "1"}, {"[2][0][0]", "2"}},
                               QString(120, QLatin1Char('d'))));
        }
        vars.importFromJson(this, records);
        const QString path = QDir(m_station->folder()).filePath("RC1/" + project + "/var.xml");
        return QDir().mkpath(QFileInfo(path).path())
               && doral::ModuleManager::writeToXmlFile(path, &vars)
               && QFileInfo(path).size() >= 256 * 1024;
    };
    QVERIFY(writeVars("other", "b", 900));
    QVERIFY(writeVars("proj", "a", 1000));
    const QString file = varstation::recordFile();
    // The bytes before any switch, compared at the end to show that the loads rewrote nothing.
    const QByteArray written = readFile(file);
    QWidget *w = m_station->page()->wgt();
    w->resize(900, 520);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The name filter is set before any load, so it must be applied to the rows as they arrive.
    edit("edtNameFilter")->setText(QStringLiteral("1"));

    fixture::LogCapture log;
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QTRY_VERIFY(!m_station->page()->isLoadingRecords());
    QCOMPARE(table()->rowCount(), 900);
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/proj"));
    // Right after the switch the load is still running, yet the 900 old rows are already gone.
    QVERIFY(m_station->page()->isLoadingRecords());
    QCOMPARE(table()->rowCount(), 0);
    QTRY_VERIFY(!m_station->page()->isLoadingRecords());
    QCOMPARE(table()->rowCount(), 1000);
    QCOMPARE(cell(999, VarGuidePage::NameColumn), QStringLiteral("a999"));
    QCOMPARE(log.titles(QStringLiteral("error")), QStringList());
    // The filter held for the rows as they came.
    QCOMPARE(shownNames().size(), 1000 - 729); // "a0".."a999" without a "1": 9 * 9 * 9
    // "a0" contains no "1", so it stays hidden, while "a1" in row 1 is shown and gets its chooser
    // and height.
    QVERIFY(table()->isRowHidden(0));
    QTRY_VERIFY(table()->cellWidget(1, VarGuidePage::DimensionColumn));
    QVERIFY(table()->rowHeight(1)
            >= table()->cellWidget(1, VarGuidePage::DimensionColumn)->sizeHint().height());
    QVERIFY(!m_station->page()->isSavePending());
    QCOMPARE(readFile(file), written);

    // The records before go in the turns after the switch; a switch back before they have
    // gone leaves none of them behind.
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QVERIFY(m_station->page()->isLoadingRecords());
    // The 1000 records of "proj" are still in the list while the switch to "other" is loading.
    QCOMPARE(node("plova.project.var._list")->size(), 1000);
    // Switching back before those records have gone must still end with exactly the 1000 records
    // of "proj", none of them twice, and no logged error.
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/proj"));
    QTRY_VERIFY(!m_station->page()->isLoadingRecords());
    QCOMPARE(node("plova.project.var._list")->size(), 1000);
    QCOMPARE(node("plova.project.var._list.#999.name")->getString(), QStringLiteral("a999"));
    QCOMPARE(table()->rowCount(), 1000);
    QCOMPARE(log.titles(QStringLiteral("error")), QStringList());
    w->hide();
}

void TestVarGuidePage::grabsForReview_data()
{
    // The data rows come from ReviewLook, which the grab test below reads through look.
    ReviewLook::addRows();
}

// Leaves "var-<theme>-list.png", "var-<theme>-step.png" and "var-<theme>-array.png" in the
// working folder for a person to look at: the page with a few variables, its step for a new
// variable, and the step with two dimensions and the speed type.
void TestVarGuidePage::grabsForReview()
{
    // The station is dropped before the look is set up and rebuilt after it.
    m_station.reset();
    ReviewLook look;
    QVERIFY(look.isReady());
    // A fresh station, so that its texts come in the language of the look.
    m_station.reset(new varstation::Station);
    list()->importFromJson(
        this, QJsonArray{speed("vFast", "fast moves"),
                         var("counts", "int", {3, 0, 0},
                             {{"[1][0][0]", "1"}, {"[2][0][0]", "2"}, {"[3][0][0]", "3"}}),
                         single("zFine", "zone", "s:{1,10}", "fine zone"),
                         single("greeting", "string", "\"hello\"")});
    for (int row = 0; row < table()->rowCount(); ++row)
        QVERIFY(m_station->page()->chooser(row));
    QWidget *w = m_station->page()->wgt();
    const QSize size(1100, 640); // about what the station's window gives a page
    const QString name = QStringLiteral("var-%1-%2.png").arg(look.theme());
    // look returns the problems it found; an empty joined text means none.
    QCOMPARE(look.look(w, size, name.arg("list"), "var list").join('\n'), QString());
    m_station->button("btnAdd")->click();
    QVERIFY(m_station->page()->currentWizard());
    QCOMPARE(look.look(w, size, name.arg("step"), "var step").join('\n'), QString());
    auto *plus = m_station->page()->currentWizard()->findChild<QPushButton *>("btnPlusD");
    plus->click();
    plus->click();
    // Two dimensions and the speed type, so the third grab shows the step with two size boxes in
    // use and the speed information text.
    m_station->page()->currentWizard()->findChild<QComboBox *>("cmbVarType")->setCurrentText(
        "speed");
    QCOMPARE(look.look(w, size, name.arg("array"), "var array step").join('\n'), QString());
    m_station.reset();
}

QTEST_MAIN(TestVarGuidePage)
#include "tst_varguidepage.moc"
