// The IO signal list as the project module makes it: rows in step with the record list,
// add, edit and remove through the real step, each change built into the project and pushed
// to rcsim over a real rsync service, and a project change abandoning an open edit.

#include "controllerfixture.h"
#include "forgetproject.h"
#include "iorecords.h"
#include "recordtable.h"
#include "rsyncdaemon.h"

#include "language/knhelper.h"
#include "project/guideproject.h"
#include "project/ioguidepage.h"
#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/simulator.h"

#include "../reviewlook.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using plova::IoGuidePage;

using iorecords::node;
using iorecords::signal;

namespace {

// The tests count requests of this command at the simulator, expecting one more after each change
// the page builds and pushes.
const QString Reload = QStringLiteral("project.reload");


} // namespace

// Each test slot runs between init and cleanup, so every test gets its own rsync service, project
// module, simulator and connection.
class TestIoGuidePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test slot; a failed check here fails that test, and its slot body does not
    // run.
    void init();
    void cleanup();

    // The slots ending in _data supply the rows; QtTest runs the slot of the same name once for
    // each row.
    void newSignalGoesLastWithTheRowCountAsId();
    void editingRowWritesThatElement();
    void removingTheLastSignalLeavesAnEmptyTableAndStillPushes();
    void rowShowsTypeAndDevice_data();
    void rowShowsTypeAndDevice();
    void longNameWidensTheNameColumn_data();
    void longNameWidensTheNameColumn();
    void projectChangeDiscardsAnOpenEdit();
    void missingSelectionIsReported();
    void grabsForReview_data();
    void grabsForReview();

private:
    // Looks the button up by object name on the page through the shared record-table helper.
    QPushButton *button(const char *name) const { return recordtable::button(m_page, name); }
    QTableWidget *table() const { return m_page->table(); }
    // The cell texts of one table row, in column order; the tests compare the whole list or its
    // first or last text.
    QStringList row(int r) const { return recordtable::rowTexts(table(), r); }
    // Adds a signal through the page's own step.
    void addThroughThePage(const QString &name);

    // Its workspace becomes the station's workspace setting in init, and its remote folder
    // receives what each push carries.
    std::unique_ptr<RsyncDaemon> m_daemon;
    // Owns the project module; m_page points into its submodules, so cleanup clears m_page before
    // resetting it.
    std::unique_ptr<plova::GuideProject> m_project;
    IoGuidePage *m_page = nullptr;
    // Created by the fixture for each test and deleted in cleanup, after the station has
    // disconnected.
    rcsim::Simulator *m_sim = nullptr;
};

void TestIoGuidePage::initTestCase()
{
    fixture::prepareSettings();
    // The station's themes (the language stays English).
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    // Every question box is answered Ok at once, so no dialog stops a test waiting for a person.
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Ok; });
}

void TestIoGuidePage::init()
{
    m_daemon.reset(new RsyncDaemon);
    mestra::SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    // Only board0, numbered 0, is put in the device list; the row tests expect its name on known
    // devices and an empty device text otherwise.
    node("plova.robot.io.device_list")
        ->importFromJson(
              this, QJsonObject{{"board0", QJsonObject{{"device_NO", 0}, {"device_type", 0},
                                                 {"max_input_port", 16},
                                                 {"max_output_port", 16}}}});
    m_project.reset(new plova::GuideProject);
    // The page is one of the project's submodules, so the project must reach Idle before the loop
    // below can find it.
    m_project->runToState(senk::BModule::Idle);
    for (senk::BModule *module : m_project->submodules()) {
        if (auto *page = qobject_cast<IoGuidePage *>(module))
            m_page = page;
    }
    QVERIFY(m_page);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // The station is expected to name its current project from the simulator's id and this
    // project, giving the RC1/proj awaited below.
    rcsim::setCurrentProject(m_sim->model(), QStringLiteral("/hmi/proj/_build/proj.prj"));
    m_sim->setId(QStringLiteral("RC1"));
    QVERIFY(fixture::connectTo(m_sim));
    // Connecting and reading the project are asynchronous, so this polls for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(node("plova.project.cur_project")->getString(),
                              QStringLiteral("RC1/proj"), 10000);
    // The connection makes the station an operator; an administrator edits the signals.
    node("mestra.r.level")->set(this, 2);
}

void TestIoGuidePage::cleanup()
{
    // Disconnects first, so the simulator is not deleted while the station still talks to it.
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    m_page = nullptr;
    // Null when init failed before the project was created.
    if (m_project)
        m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    m_daemon.reset();
    // Clears the project state the tests share, so the next init starts without this test's
    // records.
    forgetProject(this);
}

// A failed check in this helper returns from the helper only; the failure is still recorded, and
// the calling test goes on.
void TestIoGuidePage::addThroughThePage(const QString &name)
{
    button("btnAdd")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("add"));
    QCOMPARE(m_page->title(), QStringLiteral("New IO Signal"));
    // Only the name is filled in; every other field keeps the step's defaults.
    m_page->currentWizard()->findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(name);
    button("btnNext")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
}

void TestIoGuidePage::newSignalGoesLastWithTheRowCountAsId()
{
    // Each push is awaited before the next add, so the reload count reads 1 and then 2 rather than
    // racing ahead.
    addThroughThePage(QStringLiteral("first"));
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
    addThroughThePage(QStringLiteral("second"));
    QTRY_COMPARE(m_sim->requestCount(Reload), 2);
    QCOMPARE(table()->rowCount(), 2);
    // "#1" is the second element, added when the list held one row, so its id is 1.
    QCOMPARE(node("plova.project.io._list.#1.id")->getInt(-1), 1);
    QCOMPARE(row(1).first(), QStringLiteral("second"));
    // The build wrote the record file and the push carried it to the controller.
    const QString file = QStringLiteral("/proj/io_signal.xml");
    // The first file is the build's output in the local workspace; the second is the copy on the
    // daemon's receiving side.
    QVERIFY(RsyncDaemon::read(m_daemon->workspace() + "/RC1" + file).contains("second"));
    QVERIFY(RsyncDaemon::read(m_daemon->remote() + file).contains("second"));
}

void TestIoGuidePage::editingRowWritesThatElement()
{
    addThroughThePage(QStringLiteral("first"));
    addThroughThePage(QStringLiteral("second"));
    table()->selectRow(0);
    button("btnEdit")->click();
    // The edit title carries the name of the selected row, here the first added signal.
    QCOMPARE(m_page->title(), QStringLiteral("Edit IO Signal: first"));
    m_page->currentWizard()
        ->findChild<QLineEdit *>(QStringLiteral("edtDescription"))
        ->setText(QStringLiteral("changed"));
    button("btnNext")->click();
    QCOMPARE(node("plova.project.io._list.#0.description")->getString(),
             QStringLiteral("changed"));
    // Editing keeps the element's id and position; the row count below shows nothing was added.
    QCOMPARE(node("plova.project.io._list.#0.id")->getInt(-1), 0);
    QCOMPARE(table()->rowCount(), 2);
    // The description is the last column, so the change shows in the table at once.
    QCOMPARE(row(0).last(), QStringLiteral("changed"));
}

void TestIoGuidePage::removingTheLastSignalLeavesAnEmptyTableAndStillPushes()
{
    addThroughThePage(QStringLiteral("only"));
    // Awaiting the first push makes the second count belong to the removal alone.
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
    table()->selectRow(0);
    button("btnRemove")->click();
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(node("plova.project.io._list")->cmobjCount(), 0);
    QTRY_COMPARE(m_sim->requestCount(Reload), 2);
    // The pushed file no longer names the signal, so an empty list is still built and sent.
    QVERIFY(!RsyncDaemon::read(m_daemon->remote() + "/proj/io_signal.xml").contains("only"));
}

void TestIoGuidePage::rowShowsTypeAndDevice_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("texts");
    // Each row pairs a record with the six cell texts it should show; the last cell, the
    // description, is empty for all three.
    QTest::newRow("DO on a known device")
        << signal("valve", 2, 0, 3, 3) << QStringList{"valve", "DO", "board0", "3", "3", ""};
    QTest::newRow("type 0") << signal("odd", 0, 0, 1, 2)
                            << QStringList{"odd", "Invalid Signal", "board0", "1", "2", ""};
    QTest::newRow("unknown device") << signal("far", 5, 9, 0, 1)
                                    << QStringList{"far", "AI", "", "0", "1", ""};
}

void TestIoGuidePage::rowShowsTypeAndDevice()
{
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, texts);
    // The list is imported directly, not through the page, and the table still follows it.
    node("plova.project.io._list")->importFromJson(this, QJsonArray{record});
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(row(0), texts);
}

void TestIoGuidePage::longNameWidensTheNameColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("widened");
    // At the narrowest width the header allows, eight characters still fit and nine make the
    // column grow.
    QTest::newRow("8 characters") << "abcdefgh" << false;
    QTest::newRow("9 characters") << "abcdefghi" << true;
}

void TestIoGuidePage::longNameWidensTheNameColumn()
{
    QFETCH(QString, name);
    QFETCH(bool, widened);
    // As narrow as the header allows: any resize to the contents widens it.
    table()->setColumnWidth(0, 0);
    // The header keeps a minimum width, so this reads the width it actually gave, not 0.
    const int narrow = table()->columnWidth(0);
    node("plova.project.io._list")
        ->importFromJson(this, QJsonArray{signal(name, 1, 0, 0, 0)});
    // The table is resized on the next turn of the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(table()->columnWidth(0) > narrow, widened);
}

void TestIoGuidePage::projectChangeDiscardsAnOpenEdit()
{
    addThroughThePage(QStringLiteral("kept"));
    button("btnAdd")->click();
    // The pointer turns null once the step object is destroyed, which may happen on a later turn
    // of the event loop; hence the polling check below.
    QPointer<plova::BaseWizard> wizard = m_page->currentWizard();
    wizard->findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("lost"));
    // Switching to a project without signals while the step is open.
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
    QTRY_VERIFY(!wizard);
    QCOMPARE(table()->rowCount(), 0);
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/proj"));
    // Switching back loads only what was saved: the abandoned "lost" never became a row.
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(row(0).first(), QStringLiteral("kept"));
}

void TestIoGuidePage::missingSelectionIsReported()
{
    fixture::LogCapture log;
    // With no row selected, Edit and Remove each report the same error once.
    button("btnEdit")->click();
    button("btnRemove")->click();
    QCOMPARE(log.titles(QStringLiteral("error")),
             QStringList({"Please select an IO signal!", "Please select an IO signal!"}));
    // Edit leaves the page in this state although no step was opened.
    QCOMPARE(m_page->currentState(), QStringLiteral("edit"));
    QVERIFY(!m_page->currentWizard());
}

void TestIoGuidePage::grabsForReview_data()
{
    // The rows come from ReviewLook; the test below reads its theme from the look it constructs.
    ReviewLook::addRows();
}

// Leaves "io-<theme>-list.png" and "io-<theme>-step.png" in the working folder for a person to
// look at: the page with two signals, then its step for a new signal.
void TestIoGuidePage::grabsForReview()
{
    const ReviewLook look;
    QVERIFY(look.isReady());
    const QString theme = look.theme();
    // A fresh page, so that its texts come in the language installed now.
    IoGuidePage page(nullptr, nullptr);
    page.runToState(senk::BModule::Idle);
    node("plova.project.io._list")
        ->importFromJson(this, QJsonArray{signal("valve", 2, 0, 3, 3),
                                          signal("gripper_closed", 1, 0, 4, 4)});
    QWidget *w = page.wgt();
    w->resize(900, 520);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // An empty join means faults() found nothing; otherwise each fault appears on its own line in
    // the failure message.
    QCOMPARE(look.faults(w, "io list").join('\n'), QString());
    QVERIFY(w->grab().save(QStringLiteral("io-%1-list.png").arg(theme)));
    // On this page the step opens inside the same widget, so the second grab shows the page with
    // its step.
    w->findChild<QPushButton *>(QStringLiteral("btnAdd"))->click();
    QVERIFY(page.currentWizard());
    QCOMPARE(look.faults(w, "io step").join('\n'), QString());
    QVERIFY(w->grab().save(QStringLiteral("io-%1-step.png").arg(theme)));
    // The open step is closed before the page detaches.
    page.changeState(QStringLiteral("idle"));
    page.runToState(senk::BModule::Detached);
}

QTEST_MAIN(TestIoGuidePage)
#include "tst_ioguidepage.moc"
