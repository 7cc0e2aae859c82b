// The project archive step on an owner page: export of the ticked projects, import with
// Rename and Replace, names an archive may not give, and hostile archives that must leave
// every project as it was.

#include "../../smallfilesystem.h"
#include "wizardstation.h"
#include "ziptools.h"

#include "checktable.h"
#include "importscratch.h"
#include "project/projectjobs.h"
#include "projectarchive.h"
#include "wizards/projectimexportwizard.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

#include <core/regularfile.h>

#include <cerrno>
#include <cstring>

using plova::ProjectImexportWizard;
using wizardstation::Station;
using ziptools::Entry;

Q_DECLARE_METATYPE(QList<Entry>)

class TestProjectImexportWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportListsTheProjectsAndPacksTheTicked();
    void emptyPathIsRefusedBothWays_data();
    void emptyPathIsRefusedBothWays();
    void importRenamesToTheNextFreeName_data();
    void importRenamesToTheNextFreeName();
    void replaceLeavesOnlyTheArchivesContents();
    void replacingTheCurrentProjectReloadsIt();
    void namesNoProjectCanHaveAreRefused_data();
    void namesNoProjectCanHaveAreRefused();
    void badArchivesLeaveEveryProject_data();
    void badArchivesLeaveEveryProject();
    void folderSwappedForALinkFailsTheImport();
    void scratchSwappedForALinkIsNeverWrittenThrough_data();
    void scratchSwappedForALinkIsNeverWrittenThrough();
    void previousNeitherMovesNorAsks();
    void stepRefusesWhileTheArchiveIsWorkedOn_data();
    void stepRefusesWhileTheArchiveIsWorkedOn();
    void abandonedImportPlacesNothing();
    void closingCompletesTheArchiveWork_data();
    void closingCompletesTheArchiveWork();
    void failedPlacingSaysWhereTheProjectIs();
    void archiveNotOnTheDiskFailsTheExport_data();
    void archiveNotOnTheDiskFailsTheExport();
    void fullStickSaysWhyTheExportFailed();
    void placingNotOnTheDiskIsNoSuccess_data();
    void placingNotOnTheDiskIsNoSuccess();

private:
    ProjectImexportWizard *open(bool import);
    // Presses Next and waits until the archive work it started is over; false when it does
    // not end.
    bool next()
    {
        m_station->page->press("btnNext");
        return QTest::qWaitFor([this] { return !m_wizard || !m_wizard->isWorking(); }, 60000);
    }
    QString zip(const QString &name, const QList<Entry> &entries = {{"task0/main.mod", "new"}});
    QStringList projects() const
    {
        return QDir(m_station->path("RC1"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    template <typename T>
    T *field(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<Station> m_station;
    std::unique_ptr<QTemporaryDir> m_outside;
    QPointer<ProjectImexportWizard> m_wizard;
};

void TestProjectImexportWizard::initTestCase()
{
    fixture::prepareSettings();
}

void TestProjectImexportWizard::init()
{
    m_station.reset(new Station);
    m_outside.reset(new QTemporaryDir);
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.id"),
                                          QStringLiteral("RC1"));
    for (const char *project : {"cell/task0/main.mod", "cell1/var.xml", "demo/var.xml",
             "demo2/task1/a.mod", "_temp/x.mod"}) {
        QVERIFY(m_station->writeFile(QStringLiteral("RC1/") + project, "old"));
    }
}

void TestProjectImexportWizard::cleanup()
{
    m_outside.reset();
    m_station.reset();
}

ProjectImexportWizard *TestProjectImexportWizard::open(bool import)
{
    wizardstation::OwnerPage *page = m_station->page;
    page->changeState(import ? QStringLiteral("import") : QStringLiteral("export"));
    page->visited.clear();
    m_wizard = new ProjectImexportWizard(import, page, page->stepArea());
    page->showWizard(m_wizard);
    return m_wizard;
}

QString TestProjectImexportWizard::zip(const QString &name, const QList<Entry> &entries)
{
    const QString path = m_outside->filePath(name);
    return ziptools::makeZip(path, entries) ? path : QString();
}

void TestProjectImexportWizard::exportListsTheProjectsAndPacksTheTicked()
{
    open(false);
    plova::CheckTable *items = m_wizard->items();
    QCOMPARE(items->rowCount(), 4);
    QCOMPARE((QStringList{items->text(0), items->text(1), items->text(2), items->text(3)}),
        (QStringList{"cell", "cell1", "demo", "demo2"}));
    QVERIFY(items->checkedRows().isEmpty());
    QVERIFY(!items->selectAll()->isChecked());
    items->setChecked(2, true);
    items->setChecked(3, true);
    m_wizard->choosePath(m_outside->path());
    QVERIFY(next());
    QCOMPARE(
        QDir(m_outside->path()).entryList(QDir::Files), (QStringList{"demo.zip", "demo2.zip"}));
    QCOMPARE(ziptools::entryNames(m_outside->filePath("demo.zip")), QStringList{"var.xml"});
    QCOMPARE(ziptools::entryNames(m_outside->filePath("demo2.zip")),
        (QStringList{"task1/", "task1/a.mod"}));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")),
        QStringList{QStringLiteral("Export to %1 success!")
                        .arg(QFileInfo(m_outside->path()).fileName().section('.', 0, 0))});
    QCOMPARE(m_station->page->visited, (QStringList{"finish", "idle"}));
}

void TestProjectImexportWizard::emptyPathIsRefusedBothWays_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("import") << true;
    QTest::newRow("export") << false;
}

void TestProjectImexportWizard::emptyPathIsRefusedBothWays()
{
    QFETCH(bool, import);
    open(import);
    QVERIFY(next());
    QCOMPARE(m_station->log.titles(), QStringList{"Export path can not be empty!"});
    QVERIFY(m_station->page->visited.isEmpty());
}

void TestProjectImexportWizard::importRenamesToTheNextFreeName_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("project");
    QTest::newRow("free") << "weld.zip"
                          << "weld";
    QTest::newRow("clash") << "demo.zip"
                           << "demo1";
    QTest::newRow("clash twice") << "cell.zip"
                                 << "cell2";
    QTest::newRow("clash ignoring case") << "Cell.zip"
                                         << "Cell2";
    QTest::newRow("name up to the first dot") << "arc.backup.zip"
                                              << "arc";
}

void TestProjectImexportWizard::importRenamesToTheNextFreeName()
{
    QFETCH(QString, archive);
    QFETCH(QString, project);
    open(true);
    m_wizard->choosePath(zip(archive));
    QVERIFY(next());
    QVERIFY(QFileInfo(m_station->path("RC1/" + project + "/task0/main.mod")).isFile());
    QCOMPARE(ziptools::read(m_station->path("RC1/cell/task0/main.mod")), QByteArray("old"));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")),
        QStringList{archive.section('.', 0, 0) + " import success!"});
    QCOMPARE(m_station->page->visited, (QStringList{"finish", "idle"}));
    // The temporary folder is gone and was never below a robot's folder.
    QCOMPARE(QDir(m_station->workspace.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"RC1"});
}

void TestProjectImexportWizard::replaceLeavesOnlyTheArchivesContents()
{
    QVERIFY(m_station->writeFile("RC1/cell/var.xml", "old"));
    open(true);
    field<QRadioButton>("rbtnReplace")->setChecked(true);
    m_wizard->choosePath(zip("cell.zip", {{"task0/main.mod", "new"}, {"tool.xml", "t"}}));
    QVERIFY(next());
    QCOMPARE(ziptools::tree(m_station->path("RC1/cell")),
        (QStringList{"task0/", "task0/main.mod", "tool.xml"}));
    QCOMPARE(ziptools::read(m_station->path("RC1/cell/task0/main.mod")), QByteArray("new"));
    QCOMPARE(projects(), (QStringList{"_temp", "cell", "cell1", "demo", "demo2"}));
}

void TestProjectImexportWizard::replacingTheCurrentProjectReloadsIt()
{
    Station::setCurrentProject(QStringLiteral("RC1/cell"));
    int writes = 0;
    QObject::connect(Station::node(QStringLiteral("cur_project")), &doral::ModuleObject::changed,
        m_station->page->stepArea(), [&writes] { ++writes; });
    open(true);
    field<QRadioButton>("rbtnReplace")->setChecked(true);
    m_wizard->choosePath(zip("cell.zip"));
    QVERIFY(next());
    QCOMPARE(writes, 1);
    QCOMPARE(Station::node(QStringLiteral("cur_project"))->getString(), QStringLiteral("RC1/cell"));
}

void TestProjectImexportWizard::namesNoProjectCanHaveAreRefused_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("replace");
    QTest::newRow("no name") << ".zip" << true;
    QTest::newRow("dots first") << "..x.zip" << true;
    QTest::newRow("dots only") << "...zip" << false;
    QTest::newRow("scratch") << "_temp.zip" << true;
    QTest::newRow("blank") << "a b.zip" << false;
}

// An empty name would make the projects folder itself the target: Replace would delete every
// project.
void TestProjectImexportWizard::namesNoProjectCanHaveAreRefused()
{
    QFETCH(QString, archive);
    QFETCH(bool, replace);
    const QStringList before = ziptools::tree(m_station->workspace.path());
    open(true);
    field<QRadioButton>(replace ? "rbtnReplace" : "rbtnRename")->setChecked(true);
    m_wizard->choosePath(zip(archive));
    QVERIFY(next());
    QCOMPARE(m_station->log.titles(QStringLiteral("error")),
        QStringList{"Try to add invalid project name"});
    QCOMPARE(ziptools::tree(m_station->workspace.path()), before);
    QVERIFY(m_station->page->visited.isEmpty());
}

void TestProjectImexportWizard::badArchivesLeaveEveryProject_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<bool>("isZip");
    QTest::newRow("escaping entry")
        << QList<Entry>{{"task0/main.mod", "x"}, {"../../x", "x"}} << true;
    QTest::newRow("link") << QList<Entry>{{"l", "..", true}, {"l/x", "x"}} << true;
    QTest::newRow("empty") << QList<Entry>{} << true;
    QTest::newRow("no zip") << QList<Entry>{} << false;
}

void TestProjectImexportWizard::badArchivesLeaveEveryProject()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(bool, isZip);
    QString archive = m_outside->filePath("cell.zip");
    if (isZip) {
        QVERIFY(ziptools::makeZip(archive, entries));
    } else {
        QFile text(archive);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no zip at all");
    }
    const QStringList before = ziptools::tree(m_station->workspace.path());
    const QStringList outside = ziptools::tree(m_outside->path());
    open(true);
    field<QRadioButton>("rbtnReplace")->setChecked(true);
    m_wizard->choosePath(archive);
    QVERIFY(next());
    QCOMPARE(m_station->log.titles(), QStringList{"Import cell failed!"});
    QCOMPARE(ziptools::tree(m_station->workspace.path()), before);
    QCOMPARE(ziptools::tree(m_outside->path()), outside);
    QVERIFY(m_station->page->visited.isEmpty());
}

// Another program swaps a folder of the project being unpacked in the scratch for a link to a
// folder outside: nothing is written there, and no project that lacks files is placed and
// called imported.
void TestProjectImexportWizard::folderSwappedForALinkFailsTheImport()
{
    const QString archive = zip("weld.zip", {{"task0/a.mod", "a"}, {"task0/b.mod", "b"}});
    const QString outside = m_outside->filePath("elsewhere");
    QVERIFY(QDir().mkpath(outside));
    const QStringList before = ziptools::tree(m_station->workspace.path());
    const QDir workspace(m_station->workspace.path());
    // On the worker that unpacks.
    plova::ProjectArchive::setUnpackProbe([&workspace, &outside](const QString &entry) {
        if (entry != "task0/a.mod")
            return;
        const QString scratch = workspace.filePath(
            workspace.entryList({".project-import-*"}, QDir::Dirs | QDir::Hidden).value(0));
        const QString task = plova::ImportScratch::unpackedOf(scratch) + "/task0";
        QFile::rename(task, scratch + "/moved");
        QFile::link(outside, task);
    });
    open(true);
    m_wizard->choosePath(archive);
    const bool stepped = next();
    plova::ProjectArchive::setUnpackProbe({});
    QVERIFY(stepped);
    QCOMPARE(m_station->log.titles(), QStringList{"Import weld failed!"});
    QVERIFY(ziptools::tree(outside).isEmpty());
    QCOMPARE(ziptools::tree(m_station->workspace.path()), before);
    QVERIFY(m_station->page->visited.isEmpty());
}

void TestProjectImexportWizard::scratchSwappedForALinkIsNeverWrittenThrough_data()
{
    using plova::ImportScratch;
    QTest::addColumn<int>("stage"); // when the scratch is swapped (ImportScratch::Stage)
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("replace"); // the archive replaces the project of its name
    QTest::newRow("new project, before the unpack")
        << int(ImportScratch::BeforeUnpack) << "weld.zip" << false;
    QTest::newRow("replacing a project, before the unpack")
        << int(ImportScratch::BeforeUnpack) << "cell.zip" << true;
    QTest::newRow("new project, before the placing")
        << int(ImportScratch::BeforePlacing) << "weld.zip" << false;
    QTest::newRow("replacing a project, before the placing")
        << int(ImportScratch::BeforePlacing) << "cell.zip" << true;
}

// Another program moves the import's scratch folder away and puts a link to a folder outside
// at its name: nothing is written, parked or removed through the link. The import works on
// the folder it made, wherever that is now: it places the very project it unpacked and
// removes the rest with the old project, and says that the scratch's name, a link now, is
// not its own to remove.
void TestProjectImexportWizard::scratchSwappedForALinkIsNeverWrittenThrough()
{
    using plova::ImportScratch;
    QFETCH(int, stage);
    QFETCH(QString, archive);
    QFETCH(bool, replace);
    const QString name = archive.section('.', 0, 0);
    const QString outside = m_outside->filePath("elsewhere");
    const QString moved = m_outside->filePath("moved");
    QVERIFY(QDir().mkpath(outside));
    QStringList expected;
    for (const QString &entry : ziptools::tree(m_station->workspace.path())) {
        if (!entry.startsWith("RC1/" + name + '/'))
            expected.append(entry);
    }
    for (const char *entry : {"/", "/task0/", "/task0/main.mod", "/tool.xml"})
        expected.append("RC1/" + name + entry);
    QString scratch;
    bool swapped = false;
    // What was written there by the placing: a project unpacked through the link and then
    // placed from there leaves the folder empty again.
    QStringList outsideAtPlacing{"<not reached>"};
    ImportScratch::setStageProbe([&](ImportScratch::Stage at, const QString &folder) {
        if (at == ImportScratch::BeforePlacing)
            outsideAtPlacing = ziptools::tree(outside);
        if (at != stage)
            return;
        scratch = folder;
        swapped = QFile::rename(folder, moved) && QFile::link(outside, folder);
    });
    open(true);
    field<QRadioButton>(replace ? "rbtnReplace" : "rbtnRename")->setChecked(true);
    m_wizard->choosePath(zip(archive, {{"task0/main.mod", "new"}, {"tool.xml", "t"}}));
    const bool stepped = next();
    ImportScratch::setStageProbe({});
    QVERIFY(stepped);
    QVERIFY(swapped);

    QCOMPARE(outsideAtPlacing, QStringList());
    QCOMPARE(ziptools::tree(outside), QStringList());
    QCOMPARE(ziptools::read(m_station->path("RC1/" + name + "/task0/main.mod")),
             QByteArray("new"));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")),
             QStringList{name + " import success!"});
    QCOMPARE(m_station->log.titles(), QStringList{"Delete temp file failed!"});
    QCOMPARE(m_station->page->visited, (QStringList{"finish", "idle"}));
    // The old project went with the rest of the scratch, where the scratch is now.
    QCOMPARE(ziptools::tree(moved), QStringList());
    expected.append(QFileInfo(scratch).fileName());
    expected.sort();
    QCOMPARE(ziptools::tree(m_station->workspace.path()), expected);
    QVERIFY(QFileInfo(m_station->workspace.filePath(QFileInfo(scratch).fileName())).isSymLink());
}

void TestProjectImexportWizard::previousNeitherMovesNorAsks()
{
    open(true);
    m_station->page->press("btnPrevious");
    QCOMPARE(m_station->page->currentState(), QStringLiteral("import"));
    QVERIFY(m_station->log.records().isEmpty());
}

void TestProjectImexportWizard::stepRefusesWhileTheArchiveIsWorkedOn_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("reason");
    QTest::newRow("import") << true << "Unpacking weld.zip..."
                            << "The project archive is being unpacked. Wait until the import "
                               "is complete.";
    QTest::newRow("export") << false << "Packing the projects..."
                            << "The projects are being packed. Wait until the export is "
                               "complete.";
}

// The archive work runs off the GUI thread; until its end reaches the step, the page shows it
// and refuses every step button with the reason. Then the step goes on once.
void TestProjectImexportWizard::stepRefusesWhileTheArchiveIsWorkedOn()
{
    QFETCH(bool, import);
    QFETCH(QString, shown);
    QFETCH(QString, reason);
    open(import);
    if (import) {
        m_wizard->choosePath(zip("weld.zip"));
    } else {
        m_wizard->items()->setChecked(2, true);
        m_wizard->choosePath(m_outside->path());
    }
    m_station->page->press("btnNext");
    QVERIFY(m_wizard->isWorking());
    const auto *work = m_station->page->bottomWgt()->findChild<QLabel *>("lblWork");
    QVERIFY(work->isVisibleTo(m_station->page->bottomWgt()));
    QCOMPARE(work->text(), shown);
    for (const char *button : {"btnNext", "btnCancel", "btnPrevious"})
        m_station->page->press(button);
    QCOMPARE(m_station->log.titles(QStringLiteral("warning")), (QStringList{reason, reason, reason}));
    QTRY_VERIFY(!m_wizard);
    QCOMPARE(m_station->page->visited, (QStringList{"finish", "idle"}));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")).size(), 1);
    QVERIFY(!work->isVisibleTo(m_station->page->bottomWgt()));
}

// A project switch abandons the step while its archive is being unpacked: the unpacked copy
// never takes a project's place and its temporary folder goes.
void TestProjectImexportWizard::abandonedImportPlacesNothing()
{
    const QStringList before = ziptools::tree(m_station->workspace.path());
    open(true);
    field<QRadioButton>("rbtnReplace")->setChecked(true);
    m_wizard->choosePath(zip("cell.zip", {{"task0/main.mod", "new"}, {"tool.xml", "t"}}));
    m_station->page->press("btnNext");
    QVERIFY(m_wizard->isWorking());
    m_station->page->changeState(QStringLiteral("idle"));
    QTRY_VERIFY(!m_wizard);
    QTRY_COMPARE(ziptools::tree(m_station->workspace.path()), before);
    QCOMPARE(ziptools::read(m_station->path("RC1/cell/task0/main.mod")), QByteArray("old"));
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
}

void TestProjectImexportWizard::closingCompletesTheArchiveWork_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<bool>("stepGone"); // the step was deleted before the station closed
    QTest::newRow("export") << false << false;
    QTest::newRow("import") << true << false;
    QTest::newRow("export, step gone first") << false << true;
    QTest::newRow("import, step gone first") << true << true;
}

// The station closing while a project of some megabytes is packed or unpacked waits for the
// worker and completes the work on the spot: the archive is written whole, the project is
// replaced whole, and the page goes nowhere. A step that went first places nothing, but its
// worker is still waited for: no partial archive or unpacked copy is left behind.
void TestProjectImexportWizard::closingCompletesTheArchiveWork()
{
    QFETCH(bool, import);
    QFETCH(bool, stepGone);
    QList<Entry> entries;
    QStringList unpacked{"task0/"};
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes(16 * 1024, Qt::Uninitialized);
        QRandomGenerator(quint32(i)).fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                               bytes.size() / int(sizeof(quint32)));
        entries.append({QStringLiteral("task0/m%1.mod").arg(i), bytes});
        unpacked.append(entries.last().name);
    }
    unpacked.sort();
    QString archive;
    if (import) {
        archive = zip("demo.zip", entries);
        QVERIFY(!archive.isEmpty());
    } else {
        for (const Entry &entry : qAsConst(entries))
            QVERIFY(m_station->writeFile("RC1/demo/" + entry.name, entry.data));
    }
    const QStringList workspace = ziptools::tree(m_station->workspace.path());
    const QStringList outside = ziptools::tree(m_outside->path());
    open(import);
    if (import) {
        field<QRadioButton>("rbtnReplace")->setChecked(true);
        m_wizard->choosePath(archive);
    } else {
        m_wizard->items()->setChecked(2, true);
        m_wizard->choosePath(m_outside->path());
    }
    m_station->page->press("btnNext");
    QVERIFY(m_wizard->isWorking());
    if (stepGone)
        delete m_wizard.data();

    plova::ProjectJobs::finishAll();
    QVERIFY(!plova::ProjectJobs::isBusy());
    QVERIFY(!m_wizard || !m_wizard->isWorking());
    if (import && !stepGone) {
        QCOMPARE(ziptools::tree(m_station->path("RC1/demo")), unpacked);
        QCOMPARE(ziptools::read(m_station->path("RC1/demo/task0/m299.mod")),
                 entries.last().data);
        QCOMPARE(QDir(m_station->workspace.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"RC1"});
    } else {
        QCOMPARE(ziptools::tree(m_station->workspace.path()), workspace);
    }
    if (import) {
        QCOMPARE(ziptools::tree(m_outside->path()), outside);
    } else {
        QCOMPARE(ziptools::tree(m_outside->path()), outside + QStringList{"demo.zip"});
        QCOMPARE(ziptools::entryNames(m_outside->filePath("demo.zip")).size(), 302);
    }
    QCOMPARE(m_station->log.titles(QStringLiteral("info")).size(), stepGone ? 0 : 1);
    QVERIFY(!m_station->page->visited.contains(QStringLiteral("finish")));
}

// The exchange refused (a file system without it), then the unpacked project's rename and
// the old one's way back: the old project is only in the scratch until the next start, and
// the warning says where it is and that the start puts it back, which it does.
void TestProjectImexportWizard::failedPlacingSaysWhereTheProjectIs()
{
    using plova::ImportScratch;
    open(true);
    field<QRadioButton>("rbtnReplace")->setChecked(true);
    m_wizard->choosePath(zip("cell.zip"));
    ImportScratch::refuseSteps(ImportScratch::Exchange | ImportScratch::SecondRename
                               | ImportScratch::RenameBack);
    const bool ended = next();
    ImportScratch::refuseSteps({});
    QVERIFY(ended);

    const QStringList scratches = QDir(m_station->workspace.path())
        .entryList({".project-import-*"}, QDir::Dirs | QDir::Hidden);
    QCOMPARE(scratches.size(), 1);
    const QString parked = ImportScratch::parkingOf(m_station->path(scratches.first()));
    QCOMPARE(ziptools::read(parked + "/task0/main.mod"), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(m_station->path("RC1/cell")));
    QCOMPARE(m_station->log.titles(),
             QStringList{"Import cell failed! The next start puts the project cell back; "
                         "until then it is kept in "
                         + QDir::toNativeSeparators(parked) + "."});

    ImportScratch::tidyWorkspace(m_station->workspace.path(), m_station->page);
    QCOMPARE(ziptools::read(m_station->path("RC1/cell/task0/main.mod")), QByteArray("old"));
    QCOMPARE(QDir(m_station->workspace.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"RC1"});
}

void TestProjectImexportWizard::archiveNotOnTheDiskFailsTheExport_data()
{
    QTest::addColumn<bool>("older"); // an older archive stands at the name
    QTest::newRow("new archive") << false;
    QTest::newRow("older archive replaced") << true;
}

// An export is done once its archive is on the disk, which on a stick may be half a minute
// after the write: a folder sync that fails after the rename fails the export with the reason,
// and leaves the new archive whole at the name and no temporary beside it.
void TestProjectImexportWizard::archiveNotOnTheDiskFailsTheExport()
{
    QFETCH(bool, older);
    const QString archive = m_outside->filePath("demo.zip");
    if (older)
        QVERIFY(ziptools::makeZip(archive, {{"old.txt", "old"}}));
    open(false);
    m_wizard->items()->setChecked(2, true);
    m_wizard->choosePath(m_outside->path());
    doral::setFolderSyncFault(EIO);
    const bool ended = next();
    doral::setFolderSyncFault(0);
    QVERIFY(ended);

    QCOMPARE(m_station->log.titles(),
             QStringList{"Export demo failed!\n" + QDir::toNativeSeparators(archive)
                         + " could not be written: " + QString::fromLocal8Bit(std::strerror(EIO))});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    QVERIFY(m_station->page->visited.isEmpty());
    QCOMPARE(QDir(m_outside->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot),
             QStringList{"demo.zip"});
    // Whole: every entry's checksum is checked as it is unpacked.
    QString error;
    QVERIFY2(plova::ProjectArchive::unpack(archive, m_outside->filePath("back"), &error),
             qPrintable(error));
    QCOMPARE(ziptools::tree(m_outside->filePath("back")), QStringList{"var.xml"});
    QCOMPARE(ziptools::read(m_outside->filePath("back/var.xml")), QByteArray("old"));
}

// An export to a stick that fills up says why in the system's words, and leaves the older
// archive there as it was, with nothing beside it.
void TestProjectImexportWizard::fullStickSaysWhyTheExportFailed()
{
    const QString stick = m_outside->filePath("stick");
    QVERIFY(QDir().mkpath(stick));
    SmallFileSystem small(stick, 64 * 1024);
    if (!small.isMounted())
        QSKIP("a small file system is mounted with root's rights only");
    const QString archive = stick + "/demo.zip";
    QVERIFY(ziptools::makeZip(archive, {{"old.txt", "old"}}));
    // The archive outgrows the stick.
    QVERIFY(m_station->writeFile("RC1/demo/data.bin", ziptools::incompressible(256 * 1024)));
    open(false);
    m_wizard->items()->setChecked(2, true);
    m_wizard->choosePath(stick);
    QVERIFY(next());

    QCOMPARE(m_station->log.titles(),
             QStringList{"Export demo failed!\n" + QDir::toNativeSeparators(archive)
                         + " could not be written: "
                         + QString::fromLocal8Bit(std::strerror(ENOSPC))});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    QVERIFY(m_station->page->visited.isEmpty());
    QCOMPARE(QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                   | QDir::NoDotAndDotDot),
             QStringList{"demo.zip"});
    QCOMPARE(ziptools::entryNames(archive), QStringList{"old.txt"});
}

void TestProjectImexportWizard::placingNotOnTheDiskIsNoSuccess_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("warning");
    QTest::newRow("replacing the current project")
        << "cell.zip" << true
        << "The project cell is imported but not yet safe on the disk: the old project is "
           "kept until the next start, which keeps the project at the name cell then and "
           "removes the other.";
    QTest::newRow("new project")
        << "weld.zip" << false
        << "The project weld is imported but not yet safe on the disk: a power cut before "
           "the next start may undo the import.";
}

// The folder sync after the placing fails: the new project is in place (the pages reload
// it), but no success is said, and the scratch keeps its marker and the old project. The
// next start keeps the project at the name, the new one, and removes the scratch.
void TestProjectImexportWizard::placingNotOnTheDiskIsNoSuccess()
{
    using plova::ImportScratch;
    QFETCH(QString, archive);
    QFETCH(bool, replace);
    QFETCH(QString, warning);
    const QString name = archive.section('.', 0, 0);
    Station::setCurrentProject("RC1/" + name);
    int writes = 0;
    QObject::connect(Station::node(QStringLiteral("cur_project")), &doral::ModuleObject::changed,
                     m_station->page->stepArea(), [&writes] { ++writes; });
    open(true);
    field<QRadioButton>(replace ? "rbtnReplace" : "rbtnRename")->setChecked(true);
    m_wizard->choosePath(zip(archive));
    ImportScratch::refuseSteps(ImportScratch::PlacingSync);
    const bool ended = next();
    ImportScratch::refuseSteps({});
    QVERIFY(ended);

    QCOMPARE(m_station->log.titles(),
             QStringList{warning + "\n" + QString::fromLocal8Bit(std::strerror(EIO))});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    QVERIFY(m_station->page->visited.isEmpty());
    QCOMPARE(writes, 1);
    QCOMPARE(ziptools::read(m_station->path("RC1/" + name + "/task0/main.mod")),
             QByteArray("new"));
    const QStringList scratches = QDir(m_station->workspace.path())
        .entryList({".project-import-*"}, QDir::Dirs | QDir::Hidden);
    QCOMPARE(scratches.size(), 1);
    const QString scratch = m_station->path(scratches.first());
    QCOMPARE(ImportScratch::markedProject(scratch), "RC1/" + name);
    if (replace) {
        // Swapped into the scratch, or parked there where the file system has no exchange.
        const QString parked = ImportScratch::parkingOf(scratch);
        const QString old = QFileInfo::exists(parked) ? parked : ImportScratch::unpackedOf(scratch);
        QCOMPARE(ziptools::read(old + "/task0/main.mod"), QByteArray("old"));
    }

    m_station->log.clear();
    ImportScratch::tidyWorkspace(m_station->workspace.path(), m_station->page);
    QCOMPARE(ziptools::read(m_station->path("RC1/" + name + "/task0/main.mod")),
             QByteArray("new"));
    QCOMPARE(QDir(m_station->workspace.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"RC1"});
    QVERIFY(m_station->log.records().isEmpty());
}

QTEST_MAIN(TestProjectImexportWizard)
#include "tst_projectimexportwizard.moc"
