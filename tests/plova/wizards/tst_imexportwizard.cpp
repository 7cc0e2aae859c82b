// The record exchange step on an owner page: a round trip per kind, the clash rules and the
// names the language refuses, export failures, and the step that follows.

#include "wizardstation.h"

#include "../../filesizelimit.h"

#include "checktable.h"
#include "exchangefile.h"
#include "project/projectjobs.h"
#include "wizards/imexportwizard.h"

#include <core/modulemanager.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using plova::ImExportWizard;
using wizardstation::Station;

// init gives each test a new Station and a new temporary folder, and cleanup drops them. m_wizard
// is a QPointer, so a test can wait until the page has deleted the step, as with
// QTRY_VERIFY_WITH_TIMEOUT(!m_wizard, ...).
class TestImExportWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundTripPerKind_data();
    void roundTripPerKind();
    void importResolvesClashes_data();
    void importResolvesClashes();
    void uuidClashGetsANewUuid();
    void unreadableOrForeignFilesGiveNoRows();
    void untickedExportWritesAnEmptyList();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void emptyExportPathIsRefused();
    void chainGoesOnAloneReturnsToTheList();
    void largeFilesAreExchangedInTheBackground();
    void closingCompletesTheExchange_data();
    void closingCompletesTheExchange();

private:
    // Puts the page into the import or export state, empties visited so later checks see only the
    // states this step leads to, and shows a new step on the kind's list.
    ImExportWizard *open(bool import, const QString &kind);
    doral::ModuleObject *list(const QString &kind) const
    {
        return Station::node(kind + QStringLiteral("._list"));
    }
    // Reads each record's name in list order, so the comparisons check the order of the list as
    // well as its contents.
    QStringList names(const QString &kind) const;
    // Writes records of kind to a file the way an export does, returns its path.
    QString exchangeFile(const QString &kind, const QJsonArray &records);
    // The record is the kind's default exported to JSON with only its name changed, so it carries
    // every field of the template.
    QJsonObject record(const QString &kind, const QString &name) const;
    template <typename T>
    T *field(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<Station> m_station;
    std::unique_ptr<QTemporaryDir> m_files;
    QPointer<ImExportWizard> m_wizard;
};

void TestImExportWizard::initTestCase()
{
    fixture::prepareSettings();
}

void TestImExportWizard::init()
{
    m_station.reset(new Station);
    m_files.reset(new QTemporaryDir);
    Station::setCurrentProject(QStringLiteral("RC1/cell"));
}

// The temporary folder is dropped before the station.
void TestImExportWizard::cleanup()
{
    m_files.reset();
    m_station.reset();
}

ImExportWizard *TestImExportWizard::open(bool import, const QString &kind)
{
    wizardstation::OwnerPage *page = m_station->page;
    page->changeState(import ? QStringLiteral("import") : QStringLiteral("export"));
    page->visited.clear();
    m_wizard = new ImExportWizard(import, list(kind), page, page->stepArea());
    page->showWizard(m_wizard);
    return m_wizard;
}

QStringList TestImExportWizard::names(const QString &kind) const
{
    QStringList result;
    for (const doral::ModuleObject *item : list(kind)->cmobjs())
        result.append(item->cmobj(QStringLiteral("name"))->getString());
    return result;
}

QJsonObject TestImExportWizard::record(const QString &kind, const QString &name) const
{
    QJsonObject item = Station::node(kind + QStringLiteral(".default"))->exportToJson().toObject();
    item["name"] = name;
    return item;
}

QString TestImExportWizard::exchangeFile(const QString &kind, const QJsonArray &records)
{
    // The records go into a list named "temp_list" and are written as XML; on a failed write an
    // empty path is returned and handed to choosePath.
    doral::ModuleObject out(QStringLiteral("temp_list"));
    out.importFromJson(nullptr, records);
    const QString path = m_files->filePath(kind + QStringLiteral(".xml"));
    return doral::ModuleManager::writeToXmlFile(path, &out, true) ? path : QString();
}

void TestImExportWizard::roundTripPerKind_data()
{
    QTest::addColumn<QString>("kind");
    // There is one row per kind, and each row is named after its kind.
    for (const char *kind : {"var", "point", "io", "user_frame", "tool", "wobj"})
        QTest::newRow(kind) << kind;
}

void TestImExportWizard::roundTripPerKind()
{
    QFETCH(QString, kind);
    QJsonObject partial{{"name", "first"}, {"description", "one"}}; // fields missing
    list(kind)->importFromJson(nullptr, QJsonArray{partial, record(kind, "second")});
    // The export step lists both records, and all of them are ticked from the start.
    open(false, kind);
    QCOMPARE(m_wizard->items()->rowCount(), 2);
    QVERIFY(m_wizard->items()->selectAll()->isChecked());
    const QString path = m_files->filePath("out.xml");
    m_wizard->choosePath(path);
    m_station->page->press("btnNext");
    // The info title names the file without its ".xml" suffix: "out.xml" is reported as "out".
    QCOMPARE(m_station->log.titles(QStringLiteral("info")), QStringList{"Export success to out!"});

    // The list is emptied first, so the import of the same file must bring back both records in
    // their order.
    list(kind)->clear(nullptr, true, true);
    open(true, kind);
    m_wizard->choosePath(path);
    QCOMPARE(m_wizard->items()->rowCount(), 2);
    m_station->page->press("btnNext");
    QCOMPARE(names(kind), (QStringList{"first", "second"}));
    QCOMPARE(
        list(kind)->rmobj(QStringLiteral("#0.description"))->getString(), QStringLiteral("one"));
    // The file carries the template's fields where the record had none.
    for (const QString &name : Station::node(kind + QStringLiteral(".default"))->cmobjNames())
        QVERIFY2(list(kind)->cmobj(0)->hasCmobj(name), qPrintable(name));
}

void TestImExportWizard::importResolvesClashes_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("imported");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("infos");
    QTest::addColumn<QStringList>("warnings");
    // Three tools exist before each import. Under rename, "gripper" finds "gripper1" taken and
    // becomes "gripper2", "tool9" becomes "tool10", and "weld" keeps its name. Names are compared
    // ignoring case, so "Gripper" becomes "Gripper2". "tool0" is renamed to "tool1" although no
    // tool0 exists.
    const QStringList existing{"gripper", "gripper1", "tool9"};
    const QStringList success{"Import success!"};
    QTest::newRow("rename") << "rbtnRename" << QStringList{"gripper", "tool9", "weld"}
                            << existing + QStringList{"gripper2", "tool10", "weld"} << success
                            << QStringList();
    QTest::newRow("rename ignores case") << "rbtnRename" << QStringList{"Gripper"}
                                         << existing + QStringList{"Gripper2"} << success
                                         << QStringList();
    QTest::newRow("predefined name") << "rbtnRename" << QStringList{"tool0"}
                                     << existing + QStringList{"tool1"} << success
                                     << QStringList();
    // Replace drops the old "gripper" and adds the imported "GRIPPER" at the end of the list.
    QTest::newRow("replace") << "rbtnReplace" << QStringList{"GRIPPER"}
                             << QStringList{"gripper1", "tool9", "GRIPPER"} << success
                             << QStringList();
    QTest::newRow("discard") << "rbtnDiscard" << QStringList{"gripper", "weld"}
                             << existing + QStringList{"weld"} << success << QStringList();
    // Three of the four names are refused: one with a space, "IF", and a name of 21 characters.
    // "weld" is imported, and the info counts "1 of 4". When every name is refused, no info is
    // written, only the warning.
    QTest::newRow("names the language refuses")
        << "rbtnRename" << QStringList{"a b", "IF", QString(21, 'x'), "weld"}
        << existing + QStringList{"weld"} << QStringList{"1 of 4 records imported."}
        << QStringList{"These records were not imported, their names are not allowed: a b, IF, "
               + QString(21, 'x')};
    QTest::newRow("every name refused")
        << "rbtnRename" << QStringList{"a b", "IF"} << existing << QStringList()
        << QStringList{"No record was imported, their names are not allowed: a b, IF"};
    // A clash with a record from the same file is renamed as well: "Weld" meets the "weld"
    // imported just before it and becomes "Weld1".
    QTest::newRow("two alike in one file") << "rbtnRename" << QStringList{"weld", "Weld"}
                                           << existing + QStringList{"weld", "Weld1"} << success
                                           << QStringList();
}

void TestImExportWizard::importResolvesClashes()
{
    QFETCH(QString, rule);
    QFETCH(QStringList, imported);
    QFETCH(QStringList, after);
    QFETCH(QStringList, infos);
    QFETCH(QStringList, warnings);
    // The file's records are imported into the three tools loaded here.
    list("tool")->importFromJson(nullptr,
        QJsonArray{record("tool", "gripper"), record("tool", "gripper1"), record("tool", "tool9")});
    QJsonArray records;
    for (const QString &name : imported)
        records.append(record("tool", name));
    open(true, "tool");
    m_wizard->choosePath(exchangeFile("tool", records));
    // The radio button is found by its object name, taken from the row's rule.
    field<QRadioButton>(qPrintable(rule))->setChecked(true);
    m_station->page->press("btnNext");
    QCOMPARE(names("tool"), after);
    QCOMPARE(m_station->log.titles(QStringLiteral("info")), infos);
    // titles() with no level is checked against the expected warnings.
    QCOMPARE(m_station->log.titles(), warnings);
}

// "other" shares the uuid "u-1" with the existing frame and arrives as "other1". Every record
// leaves with a uuid that is non-empty and not "-", and the four uuids differ from one another.
void TestImExportWizard::uuidClashGetsANewUuid()
{
    QJsonObject frame = record("user_frame", "station");
    frame["uuid"] = "u-1";
    list("user_frame")->importFromJson(nullptr, QJsonArray{frame});
    QJsonObject same = record("user_frame", "other");
    same["uuid"] = "u-1";
    QJsonObject dash = record("user_frame", "dash");
    dash["uuid"] = "-";
    QJsonObject none = record("user_frame", "none");
    none["uuid"] = "";
    open(true, "user_frame");
    m_wizard->choosePath(exchangeFile("user_frame", {same, dash, none}));
    m_station->page->press("btnNext");
    QCOMPARE(names("user_frame"), (QStringList{"station", "other1", "dash", "none"}));
    QSet<QString> uuids;
    for (const doral::ModuleObject *item : list("user_frame")->cmobjs()) {
        const QString uuid = item->cmobj(QStringLiteral("uuid"))->getString();
        QVERIFY(!uuid.isEmpty() && uuid != QLatin1String("-"));
        uuids.insert(uuid);
    }
    QCOMPARE(uuids.size(), 4);
}

void TestImExportWizard::unreadableOrForeignFilesGiveNoRows()
{
    QFile corrupt(m_files->filePath("corrupt.xml"));
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    // The XML breaks off inside an element, so it cannot be read: the step lists no rows and logs
    // exactly one title.
    corrupt.write("<mobj name=\"temp_list\" t=\"list\"><mobj");
    corrupt.close();
    open(true, "tool");
    m_wizard->choosePath(corrupt.fileName());
    QCOMPARE(m_wizard->items()->rowCount(), 0);
    QCOMPARE(m_station->log.titles().size(), 1);
    // Points are no tools: every point lacks a tool's fields.
    m_wizard->choosePath(exchangeFile("point", {record("point", "p1")}));
    QCOMPARE(m_wizard->items()->rowCount(), 0);
}

// With every row unticked the export still writes a file, and that file reads back as a list with
// no children. The success message is still logged.
void TestImExportWizard::untickedExportWritesAnEmptyList()
{
    list("point")->importFromJson(
        nullptr, QJsonArray{record("point", "p1"), record("point", "p2")});
    open(false, "point");
    m_wizard->items()->selectAll()->setChecked(false);
    QVERIFY(m_wizard->items()->checkedRows().isEmpty());
    m_wizard->choosePath(m_files->filePath("none.xml"));
    m_station->page->press("btnNext");
    doral::ModuleObject back(QStringLiteral("back"));
    QVERIFY(doral::ModuleManager::readFromXmlFile(nullptr, &back, m_files->filePath("none.xml")));
    QCOMPARE(back.size(), 0);
    QCOMPARE(m_station->log.titles(QStringLiteral("info")), QStringList{"Export success to none!"});
}

void TestImExportWizard::failedWriteIsReported_data()
{
    QTest::addColumn<QString>("standing"); // what stands at the name before the export
    QTest::newRow("a folder") << "folder";
    // A few records fill less than the device's buffer: they reach the disk in its flush.
    QTest::newRow("an older export, the disk takes no byte") << "older export";
}

// A failed export says so and stays on its step; an older export at the name keeps its bytes.
void TestImExportWizard::failedWriteIsReported()
{
    // Three records are exported, so the export has something to write.
    QFETCH(QString, standing);
    list("point")->importFromJson(nullptr, QJsonArray{record("point", "p1"),
                                                      record("point", "p2"),
                                                      record("point", "p3")});
    open(false, "point");
    const QString out = m_files->filePath("out.xml");
    const QByteArray older = "<mobj name=\"temp_list\" t=\"list\"/>\n";
    std::unique_ptr<FileSizeLimit> limit;
    if (standing == "folder") {
        // A folder at the path keeps the file from being opened for writing.
        QVERIFY(QDir().mkpath(out));
    } else {
        QFile file(out);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
        QVERIFY(file.flush());
        // The limit is held only across the press below and is released before any check reads the
        // file.
        limit.reset(new FileSizeLimit(0));
    }
    m_wizard->choosePath(out);
    m_station->page->press("btnNext");
    limit.reset();
    QCOMPARE(m_station->log.titles(QStringLiteral("error")), QStringList{"Export failed to out!"});
    QVERIFY(m_station->log.titles(QStringLiteral("info")).isEmpty());
    // After the failure the page is still in the export state, so the step stays on screen.
    QCOMPARE(m_station->page->currentState(), QStringLiteral("export"));
    if (standing == "older export") {
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), older);
        // The listing includes hidden files and shows only out.xml, so the failed write leaves no
        // other file behind in the folder.
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"out.xml"});
    }
}

void TestImExportWizard::emptyExportPathIsRefused()
{
    open(false, "point");
    m_station->page->press("btnNext");
    // A press with no path chosen logs one warning and leaves the state as it was.
    QCOMPARE(m_station->log.titles(), QStringList{"Export path can not be empty!"});
    QCOMPARE(m_station->page->currentState(), QStringLiteral("export"));
}

void TestImExportWizard::chainGoesOnAloneReturnsToTheList()
{
    wizardstation::OwnerPage *page = m_station->page;
    doral::StateManager *states = doral::StateManager::instance();
    // import_var is chained to import_tool. Pressing Next on the var step with no file chosen
    // still moves to import_tool.
    page->changeState(QStringLiteral("import_var"));
    states->get(page, QStringLiteral("import_var"))
        ->setNextState(states->get(page, QStringLiteral("import_tool")), true);
    m_wizard = new ImExportWizard(true, list("var"), page, page->stepArea());
    page->showWizard(m_wizard);
    page->press("btnNext");
    QCOMPARE(page->currentState(), QStringLiteral("import_tool"));

    // Opened from the plain import state, the step goes back to idle, and the page records no
    // finish.
    open(true, "tool");
    page->press("btnNext");
    QCOMPARE(page->currentState(), QStringLiteral("idle"));
    QCOMPARE(page->finishes, 0);
}

// A large file is read off the GUI thread and its records become the list's in slices; a
// large export is copied in slices and written off it. Meanwhile the page shows the job and
// refuses the step buttons and the choice of another file with the job's reason. The
// records make the round trip byte for byte.
void TestImExportWizard::largeFilesAreExchangedInTheBackground()
{
    // With 6000 records the file reaches BackgroundFrom, which is checked just below, so it is
    // read in the background.
    constexpr int Count = 6000;
    const QString in = m_files->filePath("large.xml");
    QVERIFY(exchangefile::writeIoFile(in, Count));
    QVERIFY(QFileInfo(in).size() >= ImExportWizard::BackgroundFrom);
    open(true, "io");
    const QString reading
        = QStringLiteral("The file is still being read. Try again when its records are listed.");
    // choosePath returns while the read is still going on.
    m_wizard->choosePath(in);
    QVERIFY(m_wizard->isWorking());
    // The read counts among the project's jobs: a switch or a pull waits for it, and the
    // kind's other pages refuse edits with the step's reason; other kinds stay free.
    QCOMPARE(plova::ProjectJobs::busyReason(QStringLiteral("io")), reading);
    QVERIFY(plova::ProjectJobs::busyReason(QStringLiteral("point")).isEmpty());
    const auto *work = m_station->page->bottomWgt()->findChild<QLabel *>("lblWork");
    QCOMPARE(work->text(), QStringLiteral("Reading large.xml..."));
    QVERIFY(work->isVisibleTo(m_station->page->bottomWgt()));
    // The Next press and the choice of a second file are both refused while the read runs, so the
    // same warning is logged twice.
    m_station->page->press("btnNext");
    m_wizard->choosePath(exchangeFile("io", {record("io", "other")}));
    QCOMPARE(m_station->log.titles(QStringLiteral("warning")), (QStringList{reading, reading}));
    QTRY_VERIFY_WITH_TIMEOUT(!m_wizard->isWorking(), 120000);
    QVERIFY(!plova::ProjectJobs::isBusy());
    QVERIFY(!work->isVisibleTo(m_station->page->bottomWgt()));
    QCOMPARE(m_wizard->items()->rowCount(), Count);
    // The records are named sig0 to sig5999, so the last row is sig5999.
    QCOMPARE(m_wizard->items()->text(Count - 1), QStringLiteral("sig%1").arg(Count - 1));

    m_station->page->press("btnNext");
    // The step is deleted once the import is done, and the page has visited only idle.
    QTRY_VERIFY_WITH_TIMEOUT(!m_wizard, 120000);
    QCOMPARE(m_station->page->visited, QStringList{"idle"});
    QCOMPARE(list("io")->size(), Count);
    QCOMPARE(names("io").last(), QStringLiteral("sig%1").arg(Count - 1));
    QCOMPARE(m_station->log.titles(QStringLiteral("info")), QStringList{"Import success!"});

    open(false, "io");
    const QString out = m_files->filePath("out.xml");
    m_wizard->choosePath(out);
    m_station->page->press("btnNext");
    QTRY_VERIFY_WITH_TIMEOUT(!m_wizard, 120000);
    QCOMPARE(m_station->log.titles(QStringLiteral("info")).last(),
             QStringLiteral("Export success to out!"));
    QFile written(out);
    QFile read(in);
    QVERIFY(written.open(QIODevice::ReadOnly) && read.open(QIODevice::ReadOnly));
    // The export of the imported records must match the file written by writeIoFile byte for byte.
    QVERIFY(written.readAll() == read.readAll());
}

void TestImExportWizard::closingCompletesTheExchange_data()
{
    QTest::addColumn<QString>("job");
    QTest::newRow("file read") << "read";
    QTest::newRow("import") << "import";
    QTest::newRow("export") << "export";
}

// The station closing while a large exchange is under way finishes it on the spot, the event
// loop never turning again: the file's records are listed, the import is made whole (the
// kind marked as not built, nothing rebuilt), the export is written; the page goes nowhere.
void TestImExportWizard::closingCompletesTheExchange()
{
    QFETCH(QString, job);
    // Enough records that no machine imports them in one slice (a few microseconds each).
    constexpr int Count = 30000;
    const QString in = m_files->filePath("large.xml");
    const QString out = m_files->filePath("out.xml");
    QVERIFY(exchangefile::writeIoFile(in, Count));
    const bool exporting = job == QLatin1String("export");
    // An export needs records to write, so the list is filled from the large file first.
    if (exporting)
        QVERIFY(doral::ModuleManager::readFromXmlFile(nullptr, list("io"), in));
    // built is set to true here so that the import can be seen to clear it.
    Station::node(QStringLiteral("io.built"))->set(nullptr, true);
    open(!exporting, "io");
    if (exporting) {
        m_wizard->choosePath(out);
        m_station->page->press("btnNext");
    } else {
        m_wizard->choosePath(in);
        // The import waits for the read to finish, so that the job still running is the import
        // itself.
        if (job == QLatin1String("import")) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_wizard->isWorking(), 120000);
            m_station->page->press("btnNext");
        }
    }
    // Each branch leaves one job running here.
    QVERIFY(m_wizard->isWorking());

    // The checks follow right after the call with no wait, so finishAll has to complete the job
    // before it returns.
    plova::ProjectJobs::finishAll();
    QVERIFY(!m_wizard->isWorking());
    QVERIFY(!plova::ProjectJobs::isBusy());
    QCOMPARE(m_station->page->visited, QStringList());
    if (job == QLatin1String("read")) {
        QCOMPARE(m_wizard->items()->rowCount(), Count);
    } else if (job == QLatin1String("import")) {
        QCOMPARE(list("io")->size(), Count);
        QCOMPARE(names("io").last(), QStringLiteral("sig%1").arg(Count - 1));
        QCOMPARE(m_station->log.titles(QStringLiteral("info")), QStringList{"Import success!"});
        // The call returns true when no value has been set, so false means the import stored
        // false.
        QCOMPARE(Station::node(QStringLiteral("io.built"))->getBool(true), false);
    } else {
        QCOMPARE(m_station->log.titles(QStringLiteral("info")),
                 QStringList{"Export success to out!"});
        QFile written(out);
        QFile read(in);
        QVERIFY(written.open(QIODevice::ReadOnly) && read.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == read.readAll());
    }
}

QTEST_MAIN(TestImExportWizard)
#include "tst_imexportwizard.moc"
