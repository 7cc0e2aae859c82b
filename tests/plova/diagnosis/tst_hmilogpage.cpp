// The station log page over the log module's real store: pages of twenty rows newest first,
// the page count and field, the filters and the case-sensitive search, the two layouts, the
// live entries placed where the page arithmetic puts them, and a page without a store.

#include "../../showntext.h"
#include "hostwindow.h"

#include "diagnosis/hmilogpage.h"
#include "diagnosis/log.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/stationlog.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using plova::HmiLogPage;

namespace {

// Builds one stored log row. Its date_time lies i minutes after a fixed start, so a larger i is
// always a later row and the page's newest-first order is descending i. Only a null title takes
// the default "entry i", the form titlesOf produces; rcid defaults to RC1, the id init gives the
// connected controller.
QJsonObject entry(int i, const QString &level = QStringLiteral("info"),
                  const QString &rcid = QStringLiteral("RC1"),
                  const QString &title = QString())
{
    return {{"level", level},
            {"title", title.isNull() ? QStringLiteral("entry %1").arg(i) : title},
            {"date_time", QDateTime(QDate(2025, 1, 1), QTime(0, 0))
                              .addSecs(i * 60)
                              .toString(QStringLiteral("yyyy-MM-dd/HH:mm:ss"))},
            {"rcid", rcid}};
}

// Writes the connected controller's id to the root object; the tests show that with chbCurRcId
// checked the page lists only rows whose rcid equals it.
void setControllerId(const QString &id)
{
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.id"), id);
}

// Test fixture: a host window, the log module driven to its Render state, and the HMI log page
// taken as that module's first submodule. page is a raw pointer and is not deleted here.
struct Station {
    HostWindow host;
    std::unique_ptr<plova::Log> log;
    HmiLogPage *page = nullptr;

    Station()
    {
        log = std::make_unique<plova::Log>();
        log->runToState(senk::BModule::Render);
        // qobject_cast yields null if the first submodule is not an HmiLogPage;
        // formStartsWithTheControllerAndEveryLevel checks that it is set.
        page = qobject_cast<HmiLogPage *>(log->submodules().value(0));
    }
    // Releases the log module while the host window still exists.
    ~Station() { log.reset(); }

    template <typename T>
    T *child(const char *name) const
    {
        // Finds a widget by object name anywhere under the page's widget; the result is null when
        // no child has that name and type.
        return page->wgt()->findChild<T *>(QLatin1String(name));
    }
    QTableWidget *table() const { return child<QTableWidget>("tblHmiLog"); }
    QSpinBox *pageField() const { return child<QSpinBox>("spnCurPage"); }
    QString pageCount() const { return child<QLabel>("lblTotalPages")->text(); }
    void click(const char *button) const
    {
        // A real mouse click, so the button's clicked signal runs as it would for a user.
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // Shows the page (again): the window first time, the page's widget after.
    void show()
    {
        // The first call places the page's widget in the host's centre and waits until the window
        // is exposed, so the page's show handling has run before any check.
        if (!host.window()->isVisible()) {
            host.centre->showPage(page->wgt());
            host.window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(host.window()));
            return;
        }
        // Hiding and showing again gives the widget a fresh show event;
        // showingAgainReadsThePageInPlace shows that the page re-reads its rows on it.
        page->wgt()->hide();
        page->wgt()->show();
    }
    // The stored rows, as a writer before the page opened made them.
    void store(const QVector<QJsonObject> &entries) const
    {
        // Inserts straight into the log's store. A page already shown does not list these until it
        // reads again: in currentRcSwitchesColumnsAndControllers, rows stored after showing appear
        // only after a search or a filter change.
        for (const QJsonObject &e : entries)
            log->insertLog(e);
    }
    // The title column's texts, row by row ("" for an empty row).
    QStringList titles() const
    {
        // With chbCurRcId checked the table has Title and Date/Time columns; unchecked, it gains
        // an Rc column first, which moves the titles to column 1.
        const int column = child<QCheckBox>("chbCurRcId")->isChecked() ? 0 : 1;
        QStringList list;
        for (int row = 0; row < table()->rowCount(); ++row) {
            const QTableWidgetItem *item = table()->item(row, column);
            // The table keeps its twenty rows; rows past the data have no item and give an empty
            // string.
            list << (item ? item->text() : QString());
        }
        return list;
    }
    QStringList filledTitles() const
    {
        QStringList list = titles();
        // QString() compares equal to any empty string, so this drops the empty rows and would
        // also drop a row whose title is empty.
        list.removeAll(QString());
        return list;
    }
    void goTo(int page) const
    {
        // QSpinBox::setValue clamps to the field's range, so a page above the maximum becomes the
        // maximum unless the range is widened first. The page acts on editingFinished, so that
        // signal is emitted as when a user finishes typing.
        pageField()->setValue(page);
        emit pageField()->editingFinished();
    }
};

// Expected titles from "entry from" down to "entry downTo". For example, titlesOf(45, 26) gives
// the twenty titles entry 45 through entry 26, a full newest-first page.
QStringList titlesOf(int from, int downTo)
{
    QStringList list;
    for (int i = from; i >= downTo; --i)
        list << QStringLiteral("entry %1").arg(i);
    return list;
}

// Rows entry 1 to entry count, oldest first; count 0 gives an empty vector.
QVector<QJsonObject> entries(int count)
{
    QVector<QJsonObject> list;
    for (int i = 1; i <= count; ++i)
        list << entry(i);
    return list;
}

} // namespace

class TestHmiLogPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void formStartsWithTheControllerAndEveryLevel();
    void pagesOfTwentyNewestFirst();
    void pageCountFollowsTheRows_data();
    void pageCountFollowsTheRows();
    void pageFieldOutsideThePagesDoesNothing();
    void levelBoxesFilter_data();
    void levelBoxesFilter();
    void currentRcSwitchesColumnsAndControllers();
    void searchIsCaseSensitiveAndLiteral_data();
    void searchIsCaseSensitiveAndLiteral();
    void liveEntryIsPlacedByThePageArithmetic_data();
    void liveEntryIsPlacedByThePageArithmetic();
    void showingAgainReadsThePageInPlace();
    void titleAndDetailsOfAnEntry();
    void alarmTitleReadsAsWritten_data();
    void alarmTitleReadsAsWritten();
    void withoutStoreThereAreNoPages();
};

void TestHmiLogPage::initTestCase()
{
    // English texts, so labels and headers such as "HMI Log" and "Date/Time" compare as written in
    // these tests.
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestHmiLogPage::init()
{
    // Each test starts without a DataBases directory or a plain file of that name;
    // withoutStoreThereAreNoPages creates such a file itself.
    QDir(QStringLiteral("DataBases")).removeRecursively();
    QFile::remove(QStringLiteral("DataBases"));
    // RC1 matches the default rcid of entry(), so stored rows belong to the connected controller.
    setControllerId(QStringLiteral("RC1"));
}

void TestHmiLogPage::formStartsWithTheControllerAndEveryLevel()
{
    // A fresh page with an empty store: the current-controller box is on, no level box is checked,
    // there are twenty empty rows, and the page count reads "0" while the page field still reads
    // 1.
    Station station;
    QVERIFY(station.page);
    QCOMPARE(station.page->name(), QStringLiteral("hmi_log"));
    QCOMPARE(station.page->label(), QStringLiteral("HMI Log"));
    QCOMPARE(station.page->title(), QStringLiteral("HMI Log"));
    QVERIFY(station.child<QCheckBox>("chbCurRcId")->isChecked());
    for (const char *box : {"chbInfo", "chbWarning", "chbError"})
        QVERIFY(!station.child<QCheckBox>(box)->isChecked());
    QTableWidget *table = station.table();
    QCOMPARE(table->rowCount(), 20);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Title"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Date/Time"));
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(station.pageCount(), QStringLiteral("0"));
    QCOMPARE(station.pageField()->value(), 1);
    QVERIFY(!station.child<QPushButton>("btnLogSearch")->icon().isNull());
}

void TestHmiLogPage::pagesOfTwentyNewestFirst()
{
    Station station;
    // 45 rows make ceil(45 / 20) = 3 pages: entries 45 to 26, then 25 to 6, then 5 to 1 with
    // fifteen empty rows below.
    station.store(entries(45));
    station.show();
    QCOMPARE(station.pageCount(), QStringLiteral("3"));
    QCOMPARE(station.titles(), titlesOf(45, 26));
    // The date column shows the stored date_time string unchanged.
    QCOMPARE(station.table()->item(0, 1)->text(), entry(45).value("date_time").toString());

    station.click("btnNextPage");
    QCOMPARE(station.pageField()->value(), 2);
    QCOMPARE(station.titles(), titlesOf(25, 6));
    station.click("btnNextPage");
    QCOMPARE(station.pageField()->value(), 3);
    QCOMPARE(station.filledTitles(), titlesOf(5, 1));
    // No page after the last.
    station.click("btnNextPage");
    QCOMPARE(station.pageField()->value(), 3);
    QCOMPARE(station.filledTitles(), titlesOf(5, 1));

    station.click("btnPrePage");
    QCOMPARE(station.pageField()->value(), 2);
    QCOMPARE(station.titles(), titlesOf(25, 6));
    station.goTo(1);
    QCOMPARE(station.titles(), titlesOf(45, 26));
    station.click("btnPrePage");
    QCOMPARE(station.pageField()->value(), 1);
    QCOMPARE(station.titles(), titlesOf(45, 26));
}

void TestHmiLogPage::pageCountFollowsTheRows_data()
{
    // The expected page count is ceil(rows / 20), shown as "0" for no rows, while the field's
    // maximum never goes below 1. lastPageRows is rows - 20 * (pages - 1): 41 rows give 3 pages
    // and 41 - 40 = 1 row on the last.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("lastPageRows");
    QTest::newRow("none") << 0 << "0" << 1 << 0;
    QTest::newRow("20") << 20 << "1" << 1 << 20;
    QTest::newRow("21") << 21 << "2" << 2 << 1;
    QTest::newRow("41") << 41 << "3" << 3 << 1;
}

void TestHmiLogPage::pageCountFollowsTheRows()
{
    QFETCH(int, rows);
    QFETCH(QString, pages);
    QFETCH(int, maximum);
    QFETCH(int, lastPageRows);
    Station station;
    station.store(entries(rows));
    station.show();
    QCOMPARE(station.pageCount(), pages);
    QCOMPARE(station.pageField()->maximum(), maximum);
    // For no rows this goes to page 1, which has nothing to fill.
    station.goTo(maximum);
    QCOMPARE(station.filledTitles().size(), lastPageRows);
    // The filled rows come first.
    QCOMPARE(station.titles().mid(0, lastPageRows), station.filledTitles());
}

void TestHmiLogPage::pageFieldOutsideThePagesDoesNothing()
{
    Station station;
    // 30 rows make 2 pages. The range is widened so that page 5 reaches the page unclamped, and
    // the table keeps page 1 (entries 30 to 11).
    station.store(entries(30));
    station.show();
    station.pageField()->setRange(1, 99999);
    station.goTo(5);
    QCOMPARE(station.titles(), titlesOf(30, 11));
}

void TestHmiLogPage::levelBoxesFilter_data()
{
    // With no level box checked every level is listed; each checked box then admits its own level.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("none checked lists every level")
        << QStringList() << QStringList({"entry 3", "entry 2", "entry 1"});
    QTest::newRow("error alone") << QStringList{"chbError"} << QStringList{"entry 3"};
    QTest::newRow("info and warning")
        << QStringList({"chbInfo", "chbWarning"}) << QStringList({"entry 2", "entry 1"});
    QTest::newRow("all three")
        << QStringList({"chbInfo", "chbWarning", "chbError"})
        << QStringList({"entry 3", "entry 2", "entry 1"});
}

void TestHmiLogPage::levelBoxesFilter()
{
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, listed);
    Station station;
    // One row per level: entry 1 is info, entry 2 warning, entry 3 error.
    station.store({entry(1, QStringLiteral("info")), entry(2, QStringLiteral("warning")),
                   entry(3, QStringLiteral("error"))});
    station.show();
    for (const QString &box : boxes)
        station.child<QCheckBox>(qPrintable(box))->setChecked(true);
    QCOMPARE(station.filledTitles(), listed);
    QCOMPARE(station.pageCount(), QStringLiteral("1"));
}

void TestHmiLogPage::currentRcSwitchesColumnsAndControllers()
{
    Station station;
    // Two rows stored before showing, one per controller, then 25 RC2 rows after it, which only
    // the search click reads.
    station.store({entry(1, QStringLiteral("info"), QStringLiteral("RC1")),
                   entry(2, QStringLiteral("info"), QStringLiteral("RC2"))});
    station.show();
    for (int i = 0; i < 25; ++i)
        station.store({entry(100 + i, QStringLiteral("info"), QStringLiteral("RC2"))});
    station.click("btnLogSearch");
    QCOMPARE(station.filledTitles(), QStringList{"entry 1"});

    QCheckBox *current = station.child<QCheckBox>("chbCurRcId");
    // Unchecking lists every controller's 27 rows, newest first. Page 1 holds entry 124 to entry
    // 105 and page 2 the remaining seven, ending with RC1's entry 1 at row 6.
    current->setChecked(false);
    QTableWidget *table = station.table();
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Rc"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Title"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Date/Time"));
    QCOMPARE(station.pageCount(), QStringLiteral("2"));
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("RC2"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("entry 124"));
    station.click("btnNextPage");
    QCOMPARE(station.pageField()->value(), 2);
    QCOMPARE(station.filledTitles(), QStringList({"entry 104", "entry 103", "entry 102",
                                                  "entry 101", "entry 100", "entry 2",
                                                  "entry 1"}));
    QCOMPARE(table->item(6, 0)->text(), QStringLiteral("RC1"));

    // Back to the connected controller, from page 1 again.
    current->setChecked(true);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(station.pageField()->value(), 1);
    QCOMPARE(station.filledTitles(), QStringList{"entry 1"});
}

void TestHmiLogPage::searchIsCaseSensitiveAndLiteral_data()
{
    // Search matches titles by case-sensitive substring, so "conn" finds nothing. The apostrophe
    // is matched as an ordinary character, and "*" lists all three rows, the same as an empty
    // search.
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("Conn") << "Conn" << QStringList{"Connection with RC established"};
    QTest::newRow("conn") << "conn" << QStringList();
    QTest::newRow("apostrophe") << "robot's" << QStringList{"The robot's arm"};
    QTest::newRow("star") << "*"
                          << QStringList({"The robot's arm", "Connection with RC established",
                                          "entry 1"});
    QTest::newRow("empty lists all")
        << "" << QStringList({"The robot's arm", "Connection with RC established", "entry 1"});
}

void TestHmiLogPage::searchIsCaseSensitiveAndLiteral()
{
    QFETCH(QString, search);
    QFETCH(QStringList, listed);
    Station station;
    station.store({entry(1), entry(2, QStringLiteral("info"), QStringLiteral("RC1"),
                                   QStringLiteral("Connection with RC established")),
                   entry(3, QStringLiteral("warning"), QStringLiteral("RC1"),
                         QStringLiteral("The robot's arm"))});
    station.show();
    station.child<QLineEdit>("edtLogSearch")->setText(search);
    station.click("btnLogSearch");
    QCOMPARE(station.filledTitles(), listed);
    // An empty result shows a page count of "0"; otherwise the three rows fit on one page.
    QCOMPARE(station.pageCount(), listed.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
}

void TestHmiLogPage::liveEntryIsPlacedByThePageArithmetic_data()
{
    // Columns: rows stored before showing, the page the field is set to, the expected page count
    // after one live entry, and the table row that entry lands in (-1 means the table is
    // unchanged).
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("row");
    // The live entry is not put at the top: with 5 rows shown it fills row 5, the first empty row.
    // A full page 1 stays as it is while the count goes to 2; on page 2 of 20 rows the entry takes
    // row 0.
    QTest::newRow("5 rows: the sixth row") << 5 << 1 << "1" << 5;
    QTest::newRow("19 rows: the last row") << 19 << 1 << "1" << 19;
    QTest::newRow("20 rows on page 1: unchanged") << 20 << 1 << "2" << -1;
    QTest::newRow("20 rows, page 2 past the end") << 20 << 2 << "2" << 0;
    QTest::newRow("none: the first row") << 0 << 1 << "1" << 0;
}

void TestHmiLogPage::liveEntryIsPlacedByThePageArithmetic()
{
    QFETCH(int, stored);
    QFETCH(int, shownPage);
    QFETCH(QString, pages);
    QFETCH(int, row);
    Station station;
    station.store(entries(stored));
    station.show();
    // Raising the maximum lets setValue(2) stand even with one page. setValue is used without the
    // editingFinished that goTo emits; before records whatever the table then shows, and only the
    // given row may differ from it.
    station.pageField()->setMaximum(2);
    station.pageField()->setValue(shownPage);
    const QStringList before = station.titles();

    QObject sender;
    // throwLog with an error level reaches the page as a live entry, and total() counts it
    // together with the stored rows.
    mestra::ManagerHelper::throwLog(&sender, QStringLiteral("error"), QStringLiteral("live"));
    QCOMPARE(station.pageCount(), pages);
    QCOMPARE(station.page->total(), stored + 1);
    QStringList expected = before;
    if (row >= 0)
        expected[row] = QStringLiteral("live");
    QCOMPARE(station.titles(), expected);
}

void TestHmiLogPage::showingAgainReadsThePageInPlace()
{
    Station station;
    // Three stored rows, then a live one appended at row 3 below them; showing again reads the
    // store newest first.
    station.store(entries(3));
    station.show();
    QObject sender;
    mestra::ManagerHelper::throwLog(&sender, QStringLiteral("info"), QStringLiteral("live"));
    QCOMPARE(station.filledTitles(), QStringList({"entry 3", "entry 2", "entry 1", "live"}));
    station.show();
    // The stored order again: the live entry is the newest.
    QCOMPARE(station.filledTitles(), QStringList({"live", "entry 3", "entry 2", "entry 1"}));
    // Another controller's rows replace the page whole.
    setControllerId(QStringLiteral("RC2"));
    // RC2 has no rows, so the page empties and counts no pages.
    station.show();
    QCOMPARE(station.filledTitles(), QStringList());
    QCOMPARE(station.pageCount(), QStringLiteral("0"));
}

void TestHmiLogPage::titleAndDetailsOfAnEntry()
{
    Station station;
    station.show();
    QObject sender;
    // The live entry from throwLog takes row 0; the alarm set on the log resource's cur_hmi_log
    // key takes the next row.
    mestra::ManagerHelper::throwLog(&sender, QStringLiteral("error"),
                                    QStringLiteral("Joint 3 over speed"));
    // An alarm carries its reason and repair method.
    QJsonObject alarm = entry(9, QStringLiteral("error"), QStringLiteral("RC1"),
                              QStringLiteral("Collision detected"));
    alarm.insert(QStringLiteral("reason"), QStringLiteral("external force"));
    alarm.insert(QStringLiteral("repair_method"), QStringLiteral("clear the path"));
    doral::resource()->set(&sender, QStringLiteral("log"), QStringLiteral("cur_hmi_log"), alarm);
    QTableWidget *table = station.table();
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Collision detected"));

    // A single click on the title cell puts the whole title into lblCompleteTitle.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(1, 0)).center());
    QCOMPARE(station.child<QLabel>("lblCompleteTitle")->text(),
             QStringLiteral("Collision detected"));
    const QPoint date = table->visualItemRect(table->item(1, 1)).center();
    // Double-clicking the date cell opens index 1 of the stacked widget. Its details label holds
    // the title, a newline, and here the alarm's reason and repair method as "key: value;" pairs;
    // btnReturn goes back to index 0.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, date);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, date);
    auto *stack = station.child<QStackedWidget>("stackedWidget");
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(station.child<QLabel>("lblDetails")->text(),
             QStringLiteral("Collision detected\nreason: external force; "
                            "repair_method: clear the path;"));
    station.click("btnReturn");
    QCOMPARE(stack->currentIndex(), 0);
}

void TestHmiLogPage::alarmTitleReadsAsWritten_data()
{
    QTest::addColumn<QString>("title");
    // Titles that hold HTML tags and entity strings.
    QTest::newRow("markup") << "<b>Collision</b> on <i>joint 3</i>";
    QTest::newRow("entities") << "Torque &lt;J3&gt; &amp; speed";
}

// The controller writes the alarm's title: the whole title under the list reads as the row.
void TestHmiLogPage::alarmTitleReadsAsWritten()
{
    QFETCH(QString, title);
    Station station;
    station.show();
    QObject sender;
    doral::resource()->set(&sender, QStringLiteral("log"), QStringLiteral("cur_hmi_log"),
                           entry(9, QStringLiteral("error"), QStringLiteral("RC1"), title));
    QTableWidget *table = station.table();
    // Both the cell and the label, read through shownText, must show the title's characters
    // unchanged, tags and entities included.
    QCOMPARE(table->item(0, 0)->text(), title);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(0, 0)).center());
    QCOMPARE(shownText(station.child<QLabel>("lblCompleteTitle")), title);
}

void TestHmiLogPage::withoutStoreThereAreNoPages()
{
    // A plain file named DataBases stands where init otherwise clears a directory, and the page
    // then runs without a store.
    QFile blocker(QStringLiteral("DataBases"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        // The inner scope destroys the station before the file is removed.
        Station station;
        station.show();
        // Without a store there are no pages, the field's maximum is 1, the arrows leave the field
        // at 1, and a live entry is neither shown nor counted.
        QCOMPARE(station.pageCount(), QStringLiteral("0"));
        QCOMPARE(station.pageField()->maximum(), 1);
        station.click("btnNextPage");
        station.click("btnPrePage");
        QCOMPARE(station.pageField()->value(), 1);
        QObject sender;
        mestra::ManagerHelper::throwLog(&sender, QStringLiteral("info"), QStringLiteral("lost"));
        QCOMPARE(station.pageCount(), QStringLiteral("0"));
        QCOMPARE(station.filledTitles(), QStringList());
    }
    QFile::remove(QStringLiteral("DataBases"));
}

QTEST_MAIN(TestHmiLogPage)
#include "tst_hmilogpage.moc"
