// The task tab of the monitor window: rows that follow the project's task list (added at
// their place, removed, renamed), check boxes written back to the records, and the status
// icons that follow the running tasks and the robot state.

#include "../../showntext.h"
#include "operation/taskmonitorpage.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Path of the task records in the root module tree; start fills it, and the row tests insert into
// it and remove from it.
const QString kList = QStringLiteral("plova.project.task._list");
// Path of the names of the running tasks, matched by exact string against each row's name to pick
// the "run" or "stop" icon.
const QString kRunning = QStringLiteral("plova.project._running");

doral::ModuleObject *root()
{
    return doral::ModuleManager::rootMobj();
}

// The default of Undefined lets a record leave out "check" entirely, which differs from an
// explicit false: rowsShowTheTasks expects a record without the key to show checked.
QJsonObject task(const QString &name, const QJsonValue &check = QJsonValue::Undefined)
{
    QJsonObject record{{"name", name}};
    if (!check.isUndefined())
        record.insert("check", check);
    return record;
}

} // namespace

class TestTaskMonitorPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void rowsShowTheTasks();
    void uncheckingWritesTheRecord();
    void iconsFollowWhicheverChangedLast_data();
    void iconsFollowWhicheverChangedLast();
    void renameReevaluatesTheIcon();
    void namesWithAnAmpersandShowAndRunAsWritten();
    void rowsFollowTheList_data();
    void rowsFollowTheList();

private:
    void start(const QJsonArray &tasks);
    QStringList texts() const;
    QStringList icons() const;
    QList<QCheckBox *> checks() const
    {
        return m_page->wgt()->findChild<QWidget *>("wgtTasks")->findChildren<QCheckBox *>();
    }

    // Owns the parent widget the page is built in; cleanup destroys the page first, then this
    // window.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<plova::TaskMonitorPage> m_page;
};

void TestTaskMonitorPage::initTestCase()
{
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestTaskMonitorPage::cleanup()
{
    m_page.reset();
    m_window.reset();
    // Dropping the whole project subtree clears the task list and the running list, so the next
    // test's start begins with no records.
    root()->remove(nullptr, QStringLiteral("plova.project"));
    // A state set by an earlier icon row would otherwise still count when the next page is built.
    root()->set(nullptr, QStringLiteral("mestra.r.state"), QString());
}

// The running list and task list are emptied and refilled before the page exists, so the page
// reads the finished list when it is built and every test starts from all-stop icons.
void TestTaskMonitorPage::start(const QJsonArray &tasks)
{
    root()->set(nullptr, kRunning, QVariantList());
    root()->set(nullptr, kList, QVariantList());
    doral::m(QStringLiteral("plova.project.task"))
        ->importFromJson(nullptr, QJsonObject{{"_list", tasks}});
    m_window.reset(new QWidget);
    m_page.reset(new plova::TaskMonitorPage(m_window.get(), nullptr));
    m_page->runToState(senk::BModule::Idle);
}

// The rows in layout order: a row's check box text.
QStringList TestTaskMonitorPage::texts() const
{
    QStringList list;
    // Walking the layout rather than calling findChildren gives rows in their shown order, which
    // the "insert in the middle" row depends on.
    auto *layout = m_page->wgt()->findChild<QWidget *>("wgtTasks")->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Layout items that hold no widget are skipped.
        if (QWidget *row = layout->itemAt(i)->widget())
            list << shownButtonText(row->findChild<QCheckBox *>());
    }
    return list;
}

// The rows' status icons in layout order.
QStringList TestTaskMonitorPage::icons() const
{
    QStringList list;
    auto *layout = m_page->wgt()->findChild<QWidget *>("wgtTasks")->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *row = layout->itemAt(i)->widget())
            list << row->findChild<QPushButton *>()->property("themeIcon").toStringList().value(1);
    }
    return list;
}

void TestTaskMonitorPage::rowsShowTheTasks()
{
    start({task("main"), task("weld", false), task("aux", true)});
    QCOMPARE(texts(), (QStringList{"main", "weld", "aux"}));
    QCOMPARE(checks().at(0)->isChecked(), true); // no "check": checked
    QCOMPARE(checks().at(1)->isChecked(), false);
    QCOMPARE(icons(), (QStringList{"stop", "stop", "stop"}));
    auto *status = m_page->wgt()->findChild<QWidget *>("wgtTasks")->findChild<QPushButton *>();
    QCOMPARE(status->property("func").toString(), QString("secretly"));
}

void TestTaskMonitorPage::uncheckingWritesTheRecord()
{
    start({task("main"), task("weld")});
    checks().at(1)->setChecked(false);
    // Only the record whose box changed gets a "check" key; the untouched first record still has
    // none.
    QCOMPARE(doral::m(kList)->cmobj(1)->cmobj("check")->get(), QVariant(false));
    QVERIFY(!doral::m(kList)->cmobj(0)->hasCmobj("check"));
}

void TestTaskMonitorPage::iconsFollowWhicheverChangedLast_data()
{
    QTest::addColumn<QStringList>("events"); // "state:<s>" or "running:<a,b>" or "running=17"
    QTest::addColumn<QStringList>("icons");

    // With main checked and weld unchecked, a program_running state alone marks just the checked
    // row: run, stop.
    QTest::newRow("program running: checked rows run")
        << QStringList{"state:program_running"} << QStringList{"run", "stop"};
    QTest::newRow("then the running list names the other")
        << QStringList{"state:program_running", "running:weld"} << QStringList{"stop", "run"};
    QTest::newRow("running list, then idle")
        << QStringList{"running:main,weld", "state:idle"} << QStringList{"stop", "stop"};
    QTest::newRow("running list of names") << QStringList{"running:main,weld"}
                                           << QStringList{"run", "run"};
    // Name matching is case-sensitive, so "MAIN" matches neither row.
    QTest::newRow("names differ in case") << QStringList{"running:MAIN"}
                                          << QStringList{"stop", "stop"};
    // A running value that is an integer instead of a list of names leaves every row at stop, even
    // right after main was listed.
    QTest::newRow("running is no list of names")
        << QStringList{"running:main", "running=17"} << QStringList{"stop", "stop"};
}

void TestTaskMonitorPage::iconsFollowWhicheverChangedLast()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, icons);
    // The first row is checked by default and the second unchecked, which the state-only rows rely
    // on.
    start({task("main"), task("weld", false)});
    for (const QString &event : events) {
        if (event.startsWith("state:"))
            root()->set(nullptr, "mestra.r.state", event.mid(6));
        else if (event.startsWith("running:"))
            root()->set(nullptr, kRunning, event.mid(8).split(','));
        else
            root()->set(nullptr, kRunning, 17);
    }
    QCOMPARE(this->icons(), icons);
}

void TestTaskMonitorPage::renameReevaluatesTheIcon()
{
    start({task("main"), task("weld")});
    // "seam" names no current task, so both rows stop until the rename below.
    root()->set(nullptr, kRunning, QStringList{"seam"});
    QCOMPARE(icons(), (QStringList{"stop", "stop"}));
    doral::ModuleObject *record = doral::m(kList)->cmobj(1);
    record->set(nullptr, QStringLiteral("name"), QStringLiteral("seam"));
    // After the name change the record signals ContentChanged; the row then shows "seam" and,
    // matching the running list, switches to run.
    record->activate(nullptr, record, doral::ModuleObject::ContentChanged);
    QCOMPARE(texts(), (QStringList{"main", "seam"}));
    QCOMPARE(icons(), (QStringList{"stop", "run"}));
}

// A name from the task records ("A&B") is shown as written, not as a shortcut mark, and
// still matches the running list, before and after a rename.
void TestTaskMonitorPage::namesWithAnAmpersandShowAndRunAsWritten()
{
    start({task("A&B"), task("weld")});
    QCOMPARE(texts(), (QStringList{"A&B", "weld"}));
    // "x&&y" is kept literally, doubled ampersand included, so it matches only a record named
    // exactly "x&&y".
    root()->set(nullptr, kRunning, QStringList{"A&B", "x&&y"});
    QCOMPARE(icons(), (QStringList{"run", "stop"}));
    doral::ModuleObject *record = doral::m(kList)->cmobj(1);
    record->set(nullptr, QStringLiteral("name"), QStringLiteral("x&&y"));
    record->activate(nullptr, record, doral::ModuleObject::ContentChanged);
    QCOMPARE(texts(), (QStringList{"A&B", "x&&y"}));
    QCOMPARE(icons(), (QStringList{"run", "run"}));
}

void TestTaskMonitorPage::rowsFollowTheList_data()
{
    QTest::addColumn<QString>("change"); // "+<index>:<name>" or "-<rname>"
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("append") << "+3:d" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("insert in the middle") << "+1:x" << QStringList{"a", "x", "b", "c"};
    QTest::newRow("remove the second") << "-#1" << QStringList{"a", "c"};
    QTest::newRow("remove a name without index") << "-main" << QStringList{"a", "b", "c"};
}

void TestTaskMonitorPage::rowsFollowTheList()
{
    QFETCH(QString, change);
    QFETCH(QStringList, rows);
    start({task("a"), task("b"), task("c")});
    if (change.startsWith('+')) {
        // For "+1:x", mid(1) is "1:x" and its first ':' section gives index 1; the name "x" comes
        // from the section after the colon.
        const int index = change.mid(1).section(':', 0, 0).toInt();
        auto *record = new doral::ModuleObject;
        record->importFromJson(nullptr, task(change.section(':', 1)));
        QVERIFY(doral::m(kList)->insert(nullptr, record, index));
    } else if (change == "-main") {
        // No record is named "main", so the rows stay a, b, c.
        m_page->removeTask(QStringLiteral("main"));
    } else {
        // For "-#1" the key "#1" is passed to remove, and the second record (b) goes.
        QVERIFY(doral::m(kList)->remove(nullptr, change.mid(1)));
    }
    QCOMPARE(texts(), rows);
    // The page's own row count must agree with the rows found in the layout.
    QCOMPARE(m_page->rowCount(), rows.size());
    // A removal at an index without a row changes nothing.
    m_page->removeTask(QStringLiteral("#9"));
    QCOMPARE(texts(), rows);
}

QTEST_MAIN(TestTaskMonitorPage)
#include "tst_taskmonitorpage.moc"
