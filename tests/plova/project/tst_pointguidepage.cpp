// The point list as the project module makes it: the row texts, add, edit and remove through
// the real step, "point.xml" written by the page after a change (never by a load), the build
// flag, and an unreadable "point.xml" kept aside untouched.

#include "controllerfixture.h"
#include "forgetproject.h"
#include "guihold.h"
#include "iorecords.h"
#include "recordtable.h"
#include "pointrecords.h"

#include "project/guideproject.h"
#include "project/pointguidepage.h"
#include "project/projectguidepage.h"
#include "project/projectjobs.h"
#include "project/projectrecords.h"

#include "../reviewlook.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>
#include <senk/centerwidget.h>
#include <senk/doublespin.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

using plova::PointGuidePage;

using iorecords::node;
using pointrecords::numbers;
using pointrecords::point;

namespace {

const QString List = QStringLiteral("plova.project.point._list");
const QString Built = QStringLiteral("plova.project.point.built");

QJsonObject jointPoint(const QString &name, std::initializer_list<double> joints)
{
    QJsonObject record = point(name, "joint");
    record.insert("description", "joint target");
    // Only the joints given: the rest reads as 0.
    record.insert("joint", QJsonObject{{"inner_pos", numbers(joints)}});
    return record;
}

QJsonObject cartPoint(const QString &name, const QString &property, double x, double y,
                      double z, double elbow)
{
    QJsonObject record = point(name, property);
    record.insert("cartesian",
                  QJsonObject{{"pose", QJsonObject{{"elb", elbow},
                                                   {"frame", QJsonObject{{"pos", QJsonObject{
                                                                                     {"x", x},
                                                                                     {"y", y},
                                                                                     {"z", z}}}}}}}});
    return record;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPointGuidePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowShowsPropertyAndPosition_data();
    void rowShowsPropertyAndPosition();
    void addedPointsTakeRowsIdsAndNamesAndAreSaved();
    void editWritesItsRowAndCancelLeavesTheList();
    void removalAsksThenMarksForBuild_data();
    void removalAsksThenMarksForBuild();
    void projectChangeReadsThatProjectsFileWithoutSaving();
    void unreadableFileIsKeptAsideUntouched();
    void largeFileLoadsInTheBackground();
    void largeListSavesInTheBackgroundAsTheSynchronousSaveDoes();
    void switchDuringASaveWaitsAndAReloadIsRefused();
    void closingDuringASaveFinishesIt_data();
    void closingDuringASaveFinishesIt();
    void closingDuringALoadEndsItsReader();
    void failedBackgroundSaveIsSaid();
    void reloadViewLeavesTheWindowFreeUntilTheRecordsAreIn();
    void grabsForReview_data();
    void grabsForReview();

private:
    QPushButton *button(const char *name) const { return recordtable::button(m_page, name); }
    QTableWidget *table() const { return m_page->table(); }
    QStringList row(int r) const { return recordtable::rowTexts(table(), r); }
    QString file(const QString &project) const
    {
        return m_workspace->filePath(QStringLiteral("RC1/%1/point.xml").arg(project));
    }
    void addThroughThePage(const QString &description = QString());
    // A point file of count default points named "p0", "p1", ...: hundreds are a large file.
    bool writePoints(const QString &path, int count)
    {
        doral::ModuleObject list(QStringLiteral("_list"));
        list.set(this, QVariantList());
        for (int i = 0; i < count; ++i) {
            auto *record = new doral::ModuleObject;
            record->copyFrom(this, node("plova.project.point.default"));
            record->set(this, QStringLiteral("name"), QStringLiteral("p%1").arg(i));
            list.insert(this, record);
        }
        return doral::ModuleManager::writeToXmlFile(path, &list);
    }

    // Opens "other" with a large point list, edits its first point through the page and
    // saves at once: the save runs in the background when this returns.
    void startLargeSave();
    // The bytes a save on the GUI thread writes for the list as it is now.
    QByteArray synchronousSave()
    {
        const QString path = m_workspace->filePath(QStringLiteral("synchronous.xml"));
        return doral::ModuleManager::writeToXmlFile(path, node(List)) ? read(path)
                                                                       : QByteArray();
    }
    static QString saveReason()
    {
        return QStringLiteral("The records are being saved. Try again when the file is "
                              "written.");
    }

    std::unique_ptr<QTemporaryDir> m_workspace;
    std::unique_ptr<plova::GuideProject> m_project;
    PointGuidePage *m_page = nullptr;
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
};

void TestPointGuidePage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::setAutoAnswer(
        [this](const QString &, const QString &, QMessageBox::StandardButtons,
               QMessageBox::StandardButton) { return m_answer; });
}

void TestPointGuidePage::init()
{
    m_answer = QMessageBox::Ok;
    m_workspace.reset(new QTemporaryDir);
    QDir(m_workspace->path()).mkpath(QStringLiteral("RC1/proj"));
    QDir(m_workspace->path()).mkpath(QStringLiteral("RC1/other"));
    mestra::SettingManager::set(QStringLiteral("workspace"), m_workspace->path());
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Idle);
    for (senk::BModule *module : m_project->submodules()) {
        if (auto *page = qobject_cast<PointGuidePage *>(module))
            m_page = page;
    }
    QVERIFY(m_page);
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/proj"));
}

void TestPointGuidePage::cleanup()
{
    m_page = nullptr;
    if (m_project)
        m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    m_workspace.reset();
    forgetProject(this);
}

void TestPointGuidePage::addThroughThePage(const QString &description)
{
    button("btnAdd")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("add"));
    QCOMPARE(m_page->title(), QStringLiteral("New Point"));
    m_page->currentWizard()
        ->findChild<QLineEdit *>(QStringLiteral("edtDescription"))
        ->setText(description);
    button("btnNext")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
}

void TestPointGuidePage::rowShowsPropertyAndPosition_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("joint target")
        << jointPoint("home", {0, 90, 0, 0, 0, 0, 0})
        << QStringList{"home", "Joint",
                       QStringLiteral("[0.00, 90.00, 0.00, 0.00, 0.00, 0.00, 0.00]\u00b0"),
                       "joint target"};
    QTest::newRow("missing joints read 0")
        << jointPoint("short", {-1.005, 2.5})
        << QStringList{"short", "Joint",
                       QStringLiteral("[-1.00, 2.50, 0.00, 0.00, 0.00, 0.00, 0.00]\u00b0"),
                       "joint target"};
    QTest::newRow("cartesian target")
        << cartPoint("above", "cart", 400, 0, 300.5, 10)
        << QStringList{"above", "Cart",
                       QStringLiteral("(x: 400.00, y: 0.00, z: 300.50)mm, elbow: 10.00\u00b0"),
                       ""};
    QTest::newRow("neither joint nor cart")
        << cartPoint("odd", "tcp", -1.5, 2, 3, 0)
        << QStringList{"odd", "Cart",
                       QStringLiteral("(x: -1.50, y: 2.00, z: 3.00)mm, elbow: 0.00\u00b0"), ""};
}

void TestPointGuidePage::rowShowsPropertyAndPosition()
{
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, texts);
    node(List)->importFromJson(this, QJsonArray{record});
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(row(0), texts);
}

void TestPointGuidePage::addedPointsTakeRowsIdsAndNamesAndAreSaved()
{
    node(Built)->set(this, true);
    for (int i = 0; i < 3; ++i)
        addThroughThePage();
    QCOMPARE(table()->rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(node(List)->rmobj(QStringLiteral("#%1.id").arg(i))->getInt(-1), i);
        QCOMPARE(row(i).first(), QStringLiteral("point%1").arg(i));
    }
    QCOMPARE(node(Built)->getBool(true), false);
    // The page writes its file once the list has settled.
    QTRY_VERIFY(read(file("proj")).contains("point2"));
}

void TestPointGuidePage::editWritesItsRowAndCancelLeavesTheList()
{
    node(List)->importFromJson(this, QJsonArray{jointPoint("home", {0, 90, 0, 0, 0, 0, 0}),
                                                cartPoint("above", "cart", 1, 2, 3, 4)});
    table()->selectRow(1);
    button("btnEdit")->click();
    QCOMPARE(m_page->title(), QStringLiteral("Edit Point: above"));
    m_page->currentWizard()->findChild<QRadioButton *>(QStringLiteral("rdbJoint"))
        ->setChecked(true);
    button("btnNext")->click();
    QCOMPARE(row(1).mid(0, 2), (QStringList{"above", "Joint"}));
    QCOMPARE(node(List)->rmobj(QStringLiteral("#1.id"))->getInt(-1), 1);

    const QJsonValue before = node(List)->exportToJson();
    button("btnAdd")->click();
    button("btnCancel")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
    QCOMPARE(node(List)->exportToJson(), before);
    QCOMPARE(table()->rowCount(), 2);
}

void TestPointGuidePage::removalAsksThenMarksForBuild_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("built");
    QTest::newRow("Ok") << int(QMessageBox::Ok) << 1 << false;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 2 << true;
}

void TestPointGuidePage::removalAsksThenMarksForBuild()
{
    QFETCH(int, answer);
    QFETCH(int, rows);
    QFETCH(bool, built);
    node(List)->importFromJson(this, QJsonArray{jointPoint("home", {0, 0, 0, 0, 0, 0, 0}),
                                                jointPoint("work", {0, 0, 0, 0, 0, 0, 0})});
    node(Built)->set(this, true);
    m_answer = QMessageBox::StandardButton(answer);
    table()->selectRow(0);
    button("btnRemove")->click();
    QCOMPARE(table()->rowCount(), rows);
    QCOMPARE(node(List)->cmobjCount(), rows);
    QCOMPARE(node(Built)->getBool(), built);
    QCOMPARE(row(0).first(), rows == 1 ? QStringLiteral("work") : QStringLiteral("home"));
}

void TestPointGuidePage::projectChangeReadsThatProjectsFileWithoutSaving()
{
    addThroughThePage(QStringLiteral("in proj"));
    QTRY_VERIFY(read(file("proj")).contains("in proj"));
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QCOMPARE(table()->rowCount(), 0);
    // An empty list loaded is no change: nothing is written for the other project.
    QVERIFY(!m_page->isSavePending());
    addThroughThePage(QStringLiteral("in other"));
    QTRY_VERIFY(read(file("other")).contains("in other"));

    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/proj"));
    QVERIFY(!m_page->isSavePending());
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(row(0).last(), QStringLiteral("in proj"));
}

void TestPointGuidePage::unreadableFileIsKeptAsideUntouched()
{
    const QByteArray garbage("<mobj name=\"point\" t=\"obj\"><mobj name=\"_list\"");
    QFile broken(file("other"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(garbage);
    broken.close();
    fixture::LogCapture log;
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(!m_page->isSavePending());
    const QStringList aside = QDir(m_workspace->filePath(QStringLiteral("RC1/other")))
                                  .entryList({QStringLiteral("point.xml.unreadable-*")});
    QCOMPARE(aside.size(), 1);
    const QString asidePath = m_workspace->filePath(QStringLiteral("RC1/other/") + aside.first());
    QCOMPARE(read(asidePath), garbage);

    // A new point starts a fresh file; the kept copy stays as it was.
    addThroughThePage(QStringLiteral("fresh"));
    QTRY_VERIFY(read(file("other")).contains("fresh"));
    QCOMPARE(read(asidePath), garbage);
}

// A file of hundreds of points is read on a worker and filled in slices: the event loop turns
// meanwhile, the page says it is loading and refuses to add, and nothing is saved.
void TestPointGuidePage::largeFileLoadsInTheBackground()
{
    const int count = 400;
    QVERIFY(writePoints(file("other"), count));
    const QByteArray written = read(file("other"));
    QVERIFY(written.size() >= 256 * 1024);

    int turns = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++turns; });
    ticker.start(0);
    fixture::LogCapture log;
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QVERIFY(m_page->isLoadingRecords());
    QCOMPARE(table()->rowCount(), 0);
    auto *loading = m_page->wgt()->findChild<QLabel *>(QStringLiteral("lblLoading"));
    QVERIFY(loading && !loading->isHidden());
    button("btnAdd")->click();
    QVERIFY(!m_page->currentWizard());
    QCOMPARE(log.titles(QStringLiteral("warning")).size(), 1);

    QTRY_VERIFY(!m_page->isLoadingRecords());
    QVERIFY2(turns > 1, qPrintable(QString::number(turns)));
    QCOMPARE(table()->rowCount(), count);
    QCOMPARE(row(count - 1).first(), QStringLiteral("p%1").arg(count - 1));
    QVERIFY(loading->isHidden());
    QVERIFY(!m_page->isSavePending());
    QCOMPARE(read(file("other")), written);
    QVERIFY(log.titles(QStringLiteral("error")).isEmpty());
}

void TestPointGuidePage::startLargeSave()
{
    QVERIFY(writePoints(file("other"), 2000));
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QTRY_VERIFY(!m_page->isLoadingRecords());
    table()->selectRow(0);
    button("btnEdit")->click();
    m_page->currentWizard()
        ->findChild<QLineEdit *>(QStringLiteral("edtDescription"))
        ->setText(QStringLiteral("edited"));
    button("btnNext")->click();
    QVERIFY(m_page->isSavePending());
    // The row is fitted on the next turn: that is the table's work, not the save's.
    QCoreApplication::processEvents();
    m_page->saveNow();
    QCOMPARE(plova::ProjectJobs::busyReason(QStringLiteral("point")), saveReason());
}

// The list is copied in slices and written on a worker: the event loop turns meanwhile, the
// page refuses edits with the reason, and the file is what a save on the GUI thread writes.
void TestPointGuidePage::largeListSavesInTheBackgroundAsTheSynchronousSaveDoes()
{
    fixture::LogCapture log;
    startLargeSave();
    // Its first slice comes on the next turn of the event loop.
    GuiHold hold;
    auto *saving = m_page->wgt()->findChild<QLabel *>(QStringLiteral("lblSaving"));
    QVERIFY(saving && !saving->isHidden());
    QVERIFY(!table()->isHidden());
    button("btnAdd")->click();
    QVERIFY(!m_page->currentWizard());
    QCOMPARE(log.titles(QStringLiteral("warning")), QStringList{saveReason()});
    // Other kinds are not held up by a save of points.
    QVERIFY(plova::ProjectJobs::busyReason(QStringLiteral("var")).isEmpty());

    QTRY_VERIFY(!plova::ProjectJobs::isBusy());
    QVERIFY(saving->isHidden());
    QVERIFY(hold.turns() > 2);
    const QByteArray saved = read(file("other"));
    QVERIFY(saved.contains("edited"));
    QElapsedTimer clock;
    clock.start();
    const QByteArray synchronous = synchronousSave();
    qInfo("longest hold of the GUI thread during the save of 2000 points: %lld ms (%d turns);"
          " the same save on the GUI thread: %lld ms in one hold",
          hold.longestMs(), hold.turns(), clock.elapsed());
    QCOMPARE(saved, synchronous);
    QVERIFY(log.titles(QStringLiteral("error")).isEmpty());
    // Edits go on once it is written.
    addThroughThePage();
    QCOMPARE(table()->rowCount(), 2001);
}

// A switch due from the controller waits for the save and then happens; a reload asked for
// on the project page is refused, saying why. The file is written whole either way.
void TestPointGuidePage::switchDuringASaveWaitsAndAReloadIsRefused()
{
    plova::ProjectGuidePage *projects = nullptr;
    for (senk::BModule *module : m_project->submodules()) {
        if (auto *page = qobject_cast<plova::ProjectGuidePage *>(module))
            projects = page;
    }
    QVERIFY(projects);
    startLargeSave();
    fixture::LogCapture log;
    projects->projectChooser()->setCurrentText(QStringLiteral("proj"));
    projects->listArea()->findChild<QPushButton *>(QStringLiteral("btnReload"))->click();
    QCOMPARE(log.titles(QStringLiteral("warning")), QStringList{saveReason()});
    QCOMPARE(node("plova.project.cur_project")->getString(), QStringLiteral("RC1/other"));

    // Offline the controller's switch names no project.
    m_project->changePrj();
    QCOMPARE(log.titles(QStringLiteral("info")),
             QStringList{QStringLiteral("The project is switched when this is done: %1")
                             .arg(saveReason())});
    QCOMPARE(node("plova.project.cur_project")->getString(), QStringLiteral("RC1/other"));
    QTRY_COMPARE(node("plova.project.cur_project")->getString(), QString());
    QVERIFY(read(file("other")).contains("edited"));
    QVERIFY(log.titles(QStringLiteral("error")).isEmpty());
}

void TestPointGuidePage::closingDuringASaveFinishesIt_data()
{
    QTest::addColumn<bool>("running"); // the save runs; else it is still due after an edit
    QTest::newRow("save running") << true;
    QTest::newRow("save not started yet") << false;
}

// Closing the station finishes the save before anything else goes: the file is complete at
// once, without another turn of the event loop.
void TestPointGuidePage::closingDuringASaveFinishesIt()
{
    QFETCH(bool, running);
    if (running) {
        startLargeSave();
    } else {
        addThroughThePage(QStringLiteral("just added"));
        QVERIFY(m_page->isSavePending());
    }
    const QByteArray expected = synchronousSave();
    QVERIFY(running || expected.contains("just added"));
    m_project->runToState(senk::BModule::Detached);
    QVERIFY(!plova::ProjectJobs::isBusy());
    QCOMPARE(read(file(running ? "other" : "proj")), expected);
}

// The load stops, and its file's reader has ended when the station's closing is done: a
// reader still parsing while the process ends ran into the libraries being torn down.
void TestPointGuidePage::closingDuringALoadEndsItsReader()
{
    // Large enough that reading it outlasts the detach by far.
    QVERIFY(writePoints(file("other"), 4000));
    const QByteArray written = read(file("other"));
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    auto *load = m_page->findChild<plova::RecordLoad *>();
    QVERIFY(load && load->worker());
    const QPointer<QThread> reader = load->worker();

    m_project->runToState(senk::BModule::Detached);

    QVERIFY(!plova::ProjectJobs::isBusy());
    QVERIFY(!reader || reader->isFinished());
    QCOMPARE(read(file("other")), written);
}

// A write that fails is reported as an error and leaves nothing claiming success.
void TestPointGuidePage::failedBackgroundSaveIsSaid()
{
    QVERIFY(writePoints(file("other"), 2000));
    node("plova.project.cur_project")->set(this, QStringLiteral("RC1/other"));
    QTRY_VERIFY(!m_page->isLoadingRecords());
    // A folder where the file was: no file can be put in its place.
    QVERIFY(QFile::remove(file("other")));
    QVERIFY(QDir().mkdir(file("other")));
    fixture::LogCapture log;
    addThroughThePage();
    m_page->saveNow();
    QVERIFY(plova::ProjectJobs::isBusy());
    QTRY_VERIFY(!plova::ProjectJobs::isBusy());
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    QVERIFY2(log.titles(QStringLiteral("error")).first().contains(file("other")),
             qPrintable(log.titles(QStringLiteral("error")).first()));
    QVERIFY(QFileInfo(file("other")).isDir());
}

// The "Reloading project..." view after a switch holds nothing up: it is no modal window, the
// event loop turns, and it goes once the large file is in.
void TestPointGuidePage::reloadViewLeavesTheWindowFreeUntilTheRecordsAreIn()
{
    senk::CenterWidget centre;
    centre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&centre));
    // Offline the controller's switch opens the scratch project.
    node("plova.project.cur_project")->set(this, QString());
    // Large enough that reading it takes many turns of the loop even on a busy machine.
    QVERIFY(writePoints(plova::ProjectRecords::filePath(QStringLiteral("point")), 4000));
    m_project->changePrj();
    QPointer<QProgressDialog> view = centre.findChild<QProgressDialog *>(
        QStringLiteral("dlgReloading"));
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->labelText(), QStringLiteral("Reloading project..."));
    QCOMPARE(view->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_page->isLoadingRecords());
    GuiHold hold;
    QTRY_VERIFY(!m_page->isLoadingRecords());
    QTRY_VERIFY(!view || !view->isVisible());
    QVERIFY(hold.turns() > 1);
    QCOMPARE(table()->rowCount(), 4000);
}

void TestPointGuidePage::grabsForReview_data()
{
    ReviewLook::addRows();
}

// Leaves "point-<theme>-list.png", "-joint.png" and "-cart.png" in the working folder for a
// person to look at: the page with three points, then its step on a joint and on a
// Cartesian point.
void TestPointGuidePage::grabsForReview()
{
    const ReviewLook look;
    QVERIFY(look.isReady());
    const QString theme = look.theme();
    PointGuidePage page(nullptr, nullptr);
    page.runToState(senk::BModule::Idle);
    node(List)->importFromJson(
        this, QJsonArray{jointPoint("home", {0, 90, 0, 0, 0, 0, 0}),
                         cartPoint("above_the_pallet", "cart", 400, 0, 300.5, 10),
                         jointPoint("p2", {12.5, -30, 45, 0, 60, 0, 90})});
    QWidget *w = page.wgt();
    w->resize(900, 620);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    QCOMPARE(look.faults(w, "point list").join('\n'), QString());
    QVERIFY(w->grab().save(QStringLiteral("point-%1-list.png").arg(theme)));
    for (int r : {0, 1}) {
        page.table()->selectRow(r);
        w->findChild<QPushButton *>(QStringLiteral("btnEdit"))->click();
        QVERIFY(page.currentWizard());
        QCoreApplication::processEvents();
        QCOMPARE(look.faults(w, r == 0 ? "joint point step" : "cartesian point step").join('\n'), QString());
        QVERIFY(w->grab().save(
            QStringLiteral("point-%1-%2.png").arg(theme, r == 0 ? "joint" : "cart")));
        page.changeState(QStringLiteral("idle"));
    }
    // The list while a large file loads in the background.
    QVERIFY(writePoints(file("proj"), 400));
    page.loadNow();
    QVERIFY(page.isLoadingRecords());
    QCoreApplication::processEvents();
    QVERIFY(w->grab().save(QStringLiteral("point-%1-loading.png").arg(theme)));
    QTRY_VERIFY(!page.isLoadingRecords());
    // The list while a large list is written in the background.
    QVERIFY(writePoints(file("proj"), 1200));
    page.loadNow();
    QTRY_VERIFY(!page.isLoadingRecords());
    // The project's own point page follows the same list and saves it too: this page's save
    // must be the one that runs.
    QTRY_VERIFY(!plova::ProjectJobs::isBusy() && !m_page->isSavePending());
    page.saveNow();
    QVERIFY(!w->findChild<QLabel *>(QStringLiteral("lblSaving"))->isHidden());
    QCoreApplication::processEvents();
    QCOMPARE(look.faults(w, "point list saving").join('\n'), QString());
    QVERIFY(w->grab().save(QStringLiteral("point-%1-saving.png").arg(theme)));
    QTRY_VERIFY(!plova::ProjectJobs::isBusy());
    page.runToState(senk::BModule::Detached);
}

QTEST_MAIN(TestPointGuidePage)
#include "tst_pointguidepage.moc"
