// An imported project put in place of an existing one: the two folders swap names in one
// step, so the name never stands empty, and the scratch folder names the project it works
// for with a marker nothing but a whole project name passes.

#include "../../cutwrite.h"
#include "../../fiforescue.h"
#include "../../folderentries.h"
#include "../project/filebytes.h"

#include "wizards/importscratch.h"
#include "wizards/scratchfolder.h"

#include <core/regularfile.h>
#include <mestra/managerhelper.h>

#include <QDir>
#include <QJsonObject>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using plova::ImportScratch;

Q_DECLARE_METATYPE(ImportScratch::Placement)
Q_DECLARE_METATYPE(ImportScratch::Steps)

class TestImportScratch : public QObject
{
    Q_OBJECT

private slots:
    void replacingSwapsBothFoldersInOneStep_data();
    void replacingSwapsBothFoldersInOneStep();
    void linkAtTheUnpackedNameIsNeverPlaced_data();
    void linkAtTheUnpackedNameIsNeverPlaced();
    void markerNamesOnlyAWholeProject_data();
    void markerNamesOnlyAWholeProject();
    void markerNotOnTheDiskStopsTheImport();
    void refusedStepsLeaveAProjectForTheNextStart_data();
    void refusedStepsLeaveAProjectForTheNextStart();
    void placedProjectsScratchNamesNoProject_data();
    void placedProjectsScratchNamesNoProject();
    void placingNotOnTheDiskKeepsTheMarker_data();
    void placingNotOnTheDiskKeepsTheMarker();
    void scratchSwappedForALinkIsNeverWorkedThrough_data();
    void scratchSwappedForALinkIsNeverWorkedThrough();
    void tidyWorksInTheScratchItClaimed_data();
    void tidyWorksInTheScratchItClaimed();
    void heldScratchIsLeftToItsImport_data();
    void heldScratchIsLeftToItsImport();
    void noTidyTakesAScratchUnderWay();
};

namespace {

// The station log's lines of one level, while it lives.
class LogLines
{
public:
    LogLines()
    {
        mestra::ManagerHelper::setLogRecorder([this](const QJsonObject &record) {
            lines.append(record.value("level").toString() + ": "
                         + record.value("title").toString());
        });
    }
    ~LogLines() { mestra::ManagerHelper::setLogRecorder(nullptr); }
    QStringList lines;
};

// A workspace whose project RC1/cell ("old") an unpacked one ("new") in a scratch replaces.
struct Replacing
{
    Replacing()
    {
        made = writeFile(ImportScratch::unpackedOf(scratch) + "/main.mod", "new")
            && writeFile(target + "/main.mod", "old");
    }
    // The placing, with these steps refused.
    ImportScratch::Placement place(ImportScratch::Steps refused, QString *why = nullptr)
    {
        ImportScratch::refuseSteps(refused);
        const ImportScratch::Placement placement
            = ImportScratch::placeMarked(scratch, target, QStringLiteral("RC1/cell"), why);
        ImportScratch::refuseSteps({});
        return placement;
    }
    // The next start's tidy.
    void start()
    {
        QObject reporter;
        ImportScratch::tidyWorkspace(workspace.path(), &reporter);
    }

    QTemporaryDir workspace;
    QString scratch = workspace.filePath(".project-import-test");
    QString target = workspace.filePath("RC1/cell");
    bool made = false;
};

} // namespace

void TestImportScratch::replacingSwapsBothFoldersInOneStep_data()
{
    QTest::addColumn<QString>("before"); // what is at the target: "", "project" or "link"
    QTest::addColumn<ImportScratch::Placement>("placement");
    QTest::addColumn<QStringList>("leftAtUnpacked");
    QTest::newRow("new name") << "" << ImportScratch::Renamed << QStringList();
    QTest::newRow("existing project") << "project" << ImportScratch::Exchanged
                                      << QStringList{"main.mod=old"};
    // The link itself moves into the scratch; where it points is never entered.
    QTest::newRow("link at the target") << "link" << ImportScratch::Exchanged << QStringList();
}

void TestImportScratch::replacingSwapsBothFoldersInOneStep()
{
    QFETCH(QString, before);
    QFETCH(ImportScratch::Placement, placement);
    QFETCH(QStringList, leftAtUnpacked);
    QTemporaryDir dir;
    const QString scratch = dir.filePath(".project-import-test");
    const QString unpacked = ImportScratch::unpackedOf(scratch);
    const QString target = dir.filePath("RC1/cell");
    QVERIFY(writeFile(unpacked + "/main.mod", "new"));
    QVERIFY(writeFile(dir.filePath("outside/main.mod"), "theirs"));
    QVERIFY(QDir().mkpath(dir.filePath("RC1")));
    if (before == "project")
        QVERIFY(writeFile(target + "/main.mod", "old"));
    else if (before == "link")
        QVERIFY(QFile::link(dir.filePath("outside"), target));

    QCOMPARE(ImportScratch::place(unpacked, target, ImportScratch::parkingOf(scratch)),
             placement);

    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(describedEntries(target), QStringList{"main.mod=new"});
    QVERIFY(!QFileInfo::exists(ImportScratch::parkingOf(scratch)));
    if (before == "link")
        QVERIFY(QFileInfo(unpacked).isSymLink());
    else
        QCOMPARE(describedEntries(unpacked), leftAtUnpacked);
    QVERIFY(QDir(scratch).removeRecursively());
    QCOMPARE(describedEntries(dir.filePath("outside")), QStringList{"main.mod=theirs"});
}

void TestImportScratch::linkAtTheUnpackedNameIsNeverPlaced_data()
{
    QTest::addColumn<bool>("replacing"); // a project stands at the target
    QTest::newRow("new name") << false;
    QTest::newRow("existing project") << true;
}

// Another program swapped the unpacked project for a link to a folder outside: placed, the
// link would be the project, and the pages would write where it points.
void TestImportScratch::linkAtTheUnpackedNameIsNeverPlaced()
{
    QFETCH(bool, replacing);
    QTemporaryDir dir;
    const QString scratch = dir.filePath(".project-import-test");
    const QString unpacked = ImportScratch::unpackedOf(scratch);
    const QString target = dir.filePath("RC1/cell");
    QVERIFY(writeFile(dir.filePath("outside/main.mod"), "theirs"));
    QVERIFY(QDir().mkpath(scratch));
    QVERIFY(QFile::link(dir.filePath("outside"), unpacked));
    QVERIFY(replacing ? writeFile(target + "/main.mod", "old")
                      : QDir().mkpath(dir.filePath("RC1")));

    QCOMPARE(ImportScratch::place(unpacked, target, ImportScratch::parkingOf(scratch)),
             ImportScratch::Failed);

    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(describedEntries(target), replacing ? QStringList{"main.mod=old"} : QStringList());
    QVERIFY(QFileInfo(unpacked).isSymLink());
    QCOMPARE(describedEntries(dir.filePath("outside")), QStringList{"main.mod=theirs"});
}

void TestImportScratch::markerNamesOnlyAWholeProject_data()
{
    // Written as the marker; "<link>": a link to a whole marker, "<fifo>": a FIFO.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("project");
    QTest::newRow("project") << QByteArray() << "RC1/cell";
    QTest::newRow("leads out") << QByteArray("RC1/../../etc") << "";
    QTest::newRow("hidden name") << QByteArray("RC1/.project-import-x") << "";
    QTest::newRow("no robot") << QByteArray("cell") << "";
    QTest::newRow("one part more") << QByteArray("RC1/cell/task0") << "";
    QTest::newRow("marker is a link") << QByteArray("<link>") << "";
    // Read at every start: a FIFO would hold the station there.
    QTest::newRow("marker is a FIFO") << QByteArray("<fifo>") << "";
}

void TestImportScratch::markerNamesOnlyAWholeProject()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, project);
    QTemporaryDir dir;
    const QString scratch = dir.filePath("scratch");
    QVERIFY(QDir().mkpath(scratch));
    if (content.isEmpty()) {
        QVERIFY(ImportScratch::markFor(scratch, project));
        QCOMPARE(QDir(scratch).entryList(QDir::Files), QStringList{"target"});
    } else if (content == "<link>") {
        QVERIFY(writeFile(dir.filePath("elsewhere"), "RC1/cell"));
        QVERIFY(QFile::link(dir.filePath("elsewhere"), scratch + "/target"));
    } else if (content == "<fifo>") {
        QCOMPARE(::mkfifo(QFile::encodeName(scratch + "/target").constData(), 0644), 0);
    } else {
        QVERIFY(writeFile(scratch + "/target", content));
    }
    FifoRescue rescue(scratch + "/target");
    const QString marked = ImportScratch::markedProject(scratch);
    QVERIFY2(!rescue.finish(), "the marker's read waited on the FIFO");
    QCOMPARE(marked, project);
}

// The old project may be parked beside the marker only once the marker is on the disk: a
// failed sync of the scratch folder is a failed marker.
void TestImportScratch::markerNotOnTheDiskStopsTheImport()
{
    QTemporaryDir dir;
    const QString scratch = dir.filePath("scratch");
    QVERIFY(QDir().mkpath(scratch));
    doral::setFolderSyncFault(EIO);
    const bool marked = ImportScratch::markFor(scratch, "RC1/cell");
    doral::setFolderSyncFault(0);
    QVERIFY(!marked);
    QVERIFY(ImportScratch::markFor(scratch, "RC1/cell"));
}

void TestImportScratch::refusedStepsLeaveAProjectForTheNextStart_data()
{
    QTest::addColumn<ImportScratch::Steps>("refused");
    QTest::addColumn<ImportScratch::Placement>("placement");
    // What is at the project's name right after the placing, and whether the old project is
    // left parked in the scratch.
    QTest::addColumn<QString>("placed");
    QTest::addColumn<bool>("parked");
    QTest::addColumn<QString>("afterStart"); // at the project's name after the next start
    using S = ImportScratch;
    QTest::newRow("exchange") << S::Steps() << S::Exchanged << "new" << false << "new";
    QTest::newRow("no exchange") << S::Steps(S::Exchange) << S::Renamed << "new" << true
                                 << "new";
    QTest::newRow("second rename refused, exchange")
        << S::Steps(S::SecondRename) << S::Exchanged << "new" << false << "new";
    QTest::newRow("second rename refused, no exchange")
        << S::Steps(S::Exchange | S::SecondRename) << S::Failed << "old" << false << "old";
    QTest::newRow("both renames refused, exchange")
        << S::Steps(S::SecondRename | S::RenameBack) << S::Exchanged << "new" << false << "new";
    QTest::newRow("both renames refused, no exchange")
        << S::Steps(S::Exchange | S::SecondRename | S::RenameBack) << S::Failed << ""
        << true << "old";
}

// Where the file system refuses the exchange, the old project is parked and put back when the
// unpacked one cannot take its name; when that is refused too, the scratch keeps it and the
// next start puts it back. Either way a project stands at the name after the next start, and
// no scratch.
void TestImportScratch::refusedStepsLeaveAProjectForTheNextStart()
{
    QFETCH(ImportScratch::Steps, refused);
    QFETCH(ImportScratch::Placement, placement);
    QFETCH(QString, placed);
    QFETCH(bool, parked);
    QFETCH(QString, afterStart);
    Replacing replacing;
    QVERIFY(replacing.made);

    QCOMPARE(replacing.place(refused), placement);
    QCOMPARE(readFile(replacing.target + "/main.mod"), placed.toUtf8());
    QCOMPARE(describedEntries(ImportScratch::parkingOf(replacing.scratch)),
             parked ? QStringList{"main.mod=old"} : QStringList());
    if (placement == ImportScratch::Failed && !parked) {
        QCOMPARE(describedEntries(ImportScratch::unpackedOf(replacing.scratch)),
                 QStringList{"main.mod=new"});
    }
    LogLines log;
    replacing.start();
    QCOMPARE(describedEntries(replacing.workspace.path()),
             (QStringList{"RC1/cell/main.mod=" + afterStart, "RC1/cell=<folder>", "RC1=<folder>"}));
    // Only a project put back is worth a line.
    QCOMPARE(log.lines.size(), placement == ImportScratch::Failed && parked ? 1 : 0);
}

void TestImportScratch::placedProjectsScratchNamesNoProject_data()
{
    QTest::addColumn<ImportScratch::Steps>("refused");
    QTest::newRow("exchange") << ImportScratch::Steps();
    QTest::newRow("no exchange") << ImportScratch::Steps(ImportScratch::Exchange);
}

// Once a project is placed its scratch names no project: should the scratch outlive the
// import (it could not be removed), a start after the project was removed does not bring
// the old one back.
void TestImportScratch::placedProjectsScratchNamesNoProject()
{
    QFETCH(ImportScratch::Steps, refused);
    Replacing replacing;
    QVERIFY(replacing.made);
    QVERIFY(replacing.place(refused) != ImportScratch::Failed);

    QCOMPARE(ImportScratch::markedProject(replacing.scratch), QString());
    QVERIFY(QDir(replacing.target).removeRecursively());
    replacing.start();
    QCOMPARE(describedEntries(replacing.workspace.path()), QStringList{"RC1=<folder>"});
}

void TestImportScratch::placingNotOnTheDiskKeepsTheMarker_data()
{
    QTest::addColumn<ImportScratch::Steps>("refused");
    QTest::addColumn<QString>("old"); // where the scratch keeps the old project
    using S = ImportScratch;
    QTest::newRow("exchange") << S::Steps(S::PlacingSync) << "project";
    QTest::newRow("no exchange") << S::Steps(S::Exchange | S::PlacingSync) << "old";
}

// A placing whose folder sync fails is not done: the new project stands at the name, but a
// power cut may still undo it, so the scratch keeps its marker and the old project. The next
// start keeps the project at the name, the new one, and removes the scratch with the old.
void TestImportScratch::placingNotOnTheDiskKeepsTheMarker()
{
    QFETCH(ImportScratch::Steps, refused);
    QFETCH(QString, old);
    Replacing replacing;
    QVERIFY(replacing.made);

    QString why;
    QCOMPARE(replacing.place(refused, &why), ImportScratch::Unsynced);
    QCOMPARE(why, QString::fromLocal8Bit(std::strerror(EIO)));
    QCOMPARE(readFile(replacing.target + "/main.mod"), QByteArray("new"));
    QCOMPARE(ImportScratch::markedProject(replacing.scratch), QStringLiteral("RC1/cell"));
    QCOMPARE(describedEntries(replacing.scratch + '/' + old), QStringList{"main.mod=old"});

    LogLines log;
    replacing.start();
    QCOMPARE(describedEntries(replacing.workspace.path()),
             (QStringList{"RC1/cell/main.mod=new", "RC1/cell=<folder>", "RC1=<folder>"}));
    QVERIFY(log.lines.isEmpty());
}

void TestImportScratch::scratchSwappedForALinkIsNeverWorkedThrough_data()
{
    QTest::addColumn<ImportScratch::Steps>("refused");
    QTest::addColumn<ImportScratch::Placement>("placement");
    QTest::addColumn<QString>("old"); // where the scratch takes the old project; "": none
    using S = ImportScratch;
    QTest::newRow("new name") << S::Steps() << S::Renamed << "";
    QTest::newRow("existing project, exchange") << S::Steps() << S::Exchanged << "project";
    QTest::newRow("existing project parked") << S::Steps(S::Exchange) << S::Renamed << "old";
}

// Another program moves an import's scratch away once the project is unpacked in it, and
// puts a link to an outside folder at its name. The marker, the placing, the parking and the
// removal act on the folder made: the very project unpacked is placed, the old one goes with
// the scratch where it now is, and the link and what it points at stay as they were.
void TestImportScratch::scratchSwappedForALinkIsNeverWorkedThrough()
{
    QFETCH(ImportScratch::Steps, refused);
    QFETCH(ImportScratch::Placement, placement);
    QFETCH(QString, old);
    const bool replacing = !old.isEmpty();
    QTemporaryDir workspace;
    const QString target = workspace.filePath("RC1/cell");
    const QString outside = workspace.filePath("outside");
    const QString moved = workspace.filePath("moved");
    QVERIFY(replacing ? writeFile(target + "/main.mod", "old")
                      : QDir().mkpath(workspace.filePath("RC1")));
    QVERIFY(QDir().mkpath(outside));
    plova::ScratchFolder scratch(workspace.filePath(ImportScratch::projectPattern()));
    QVERIFY(scratch.isValid());
    QVERIFY(writeFile(ImportScratch::unpackedOf(scratch.path()) + "/main.mod", "new"));
    QVERIFY(QDir().rename(scratch.path(), moved));
    QVERIFY(QFile::link(outside, scratch.path()));

    ImportScratch::refuseSteps(refused);
    const ImportScratch::Placement placed
        = ImportScratch::placeMarked(scratch.descriptor(), target, "RC1/cell");
    ImportScratch::refuseSteps({});
    QCOMPARE(placed, placement);
    QCOMPARE(describedEntries(target), QStringList{"main.mod=new"});
    QCOMPARE(describedEntries(outside), QStringList());
    QCOMPARE(describedEntries(moved),
             replacing ? (QStringList{old + "/main.mod=old", old + "=<folder>"}) : QStringList());
    QCOMPARE(ImportScratch::isParked(scratch.descriptor()), old == "old");

    QVERIFY(!scratch.remove());
    QCOMPARE(describedEntries(moved), QStringList());
    QVERIFY(QFileInfo(scratch.path()).isSymLink());
    QCOMPARE(describedEntries(outside), QStringList());
}

void TestImportScratch::tidyWorksInTheScratchItClaimed_data()
{
    QTest::addColumn<bool>("nameFree"); // the parked project's name is free at the start
    QTest::newRow("parked project put back") << true;
    QTest::newRow("name taken, nothing put back") << false;
}

// A start claims the scratch an import cut short left (its old project parked in it); then
// another program moves the scratch away and puts a link at its name to a folder holding a
// marker and a "parked" project of its own. The start works on the scratch it claimed: it
// puts back the very project parked there, never what the link leads to, and removes neither
// the link nor anything behind it.
void TestImportScratch::tidyWorksInTheScratchItClaimed()
{
    QFETCH(bool, nameFree);
    QTemporaryDir workspace;
    const QString scratch = workspace.filePath(".project-import-left");
    const QString outside = workspace.filePath("outside");
    const QString moved = workspace.filePath("moved");
    QVERIFY(writeFile(ImportScratch::parkingOf(scratch) + "/main.mod", "old"));
    QVERIFY(ImportScratch::markFor(scratch, "RC1/cell"));
    QVERIFY(writeFile(ImportScratch::parkingOf(outside) + "/main.mod", "theirs"));
    QVERIFY(ImportScratch::markFor(outside, "RC1/cell"));
    QVERIFY(nameFree ? QDir().mkpath(workspace.filePath("RC1"))
                     : writeFile(workspace.filePath("RC1/cell/main.mod"), "new"));
    const QStringList outsideBefore = describedEntries(outside);
    ImportScratch::setStageProbe([&](ImportScratch::Stage stage, const QString &claimed) {
        if (stage == ImportScratch::TidyClaimed && claimed == scratch)
            QVERIFY(QDir().rename(scratch, moved) && QFile::link(outside, scratch));
    });
    LogLines log;
    QObject reporter;
    ImportScratch::tidyWorkspace(workspace.path(), &reporter);
    ImportScratch::setStageProbe({});

    QCOMPARE(describedEntries(workspace.filePath("RC1/cell")),
             QStringList{nameFree ? "main.mod=old" : "main.mod=new"});
    QCOMPARE(describedEntries(outside), outsideBefore);
    QVERIFY(QFileInfo(scratch).isSymLink());
    // What the start made its own it emptied, wherever it now is.
    QCOMPARE(describedEntries(moved), QStringList());
    QCOMPARE(log.lines.filter("put back").size(), nameFree ? 1 : 0);
}

void TestImportScratch::heldScratchIsLeftToItsImport_data()
{
    QTest::addColumn<QString>("pattern");
    // What the import has in its scratch: "file", a file it copied or unpacked; "parked",
    // the marker and the old project parked, the project's name free (between the renames).
    QTest::addColumn<QString>("holds");
    QTest::newRow("project import, a file") << ImportScratch::projectPattern() << "file";
    QTest::newRow("task import, a file") << ImportScratch::taskPattern() << "file";
    QTest::newRow("project import, parked project") << ImportScratch::projectPattern()
                                                    << "parked";
}

// An import under way in another process (a second station started on the same workspace)
// keeps its scratch whole through a start's tidy: nothing removed, nothing put back. Once
// that process is killed, the next start tidies the scratch as any left by an import cut
// short.
void TestImportScratch::heldScratchIsLeftToItsImport()
{
    QFETCH(QString, pattern);
    QFETCH(QString, holds);
    QTemporaryDir workspace;
    QVERIFY(QDir().mkpath(workspace.filePath("RC1")));
    const QDir folder(workspace.path());
    const QStringList before = cutwrite::entries(folder);
    HeldChild import([&](const std::function<bool()> &hold) {
        plova::ScratchFolder scratch(folder.filePath(pattern));
        scratch.keep();
        if (!scratch.isValid())
            return false;
        if (holds == "file")
            return writeFile(ImportScratch::unpackedOf(scratch.path()) + "/main.mod", "new")
                && hold();
        return ImportScratch::markFor(scratch.path(), "RC1/cell")
            && writeFile(ImportScratch::parkingOf(scratch.path()) + "/main.mod", "old") && hold();
    });
    QVERIFY(import.isHeld());
    const QString scratch = cutwrite::added(folder, before);
    QVERIFY(!scratch.isEmpty());
    const QStringList held = describedEntries(workspace.path());

    LogLines log;
    QObject reporter;
    ImportScratch::tidyWorkspace(workspace.path(), &reporter);
    QCOMPARE(describedEntries(workspace.path()), held);
    QCOMPARE(log.lines, QStringList());

    QVERIFY(import.kill());
    ImportScratch::tidyWorkspace(workspace.path(), &reporter);
    if (holds == "file") {
        QCOMPARE(describedEntries(workspace.path()), QStringList{"RC1=<folder>"});
        QCOMPARE(log.lines, QStringList());
    } else {
        QCOMPARE(describedEntries(workspace.path()),
                 (QStringList{"RC1/cell/main.mod=old", "RC1/cell=<folder>", "RC1=<folder>"}));
        QCOMPARE(log.lines.size(), 1);
    }
}

// Imports in other processes make scratch folders and copy into them while starts tidy the
// workspace back to back: a tidy that comes between a scratch's creation and its import's
// lock takes the empty folder, and the import makes another; none loses what it copied.
void TestImportScratch::noTidyTakesAScratchUnderWay()
{
    QTemporaryDir workspace;
    const QDir folder(workspace.path());
    const int rounds = 100;
    const int failed = raceChildren(
        3,
        [&folder](int) {
            for (int i = 0; i < rounds; ++i) {
                plova::ScratchFolder scratch(folder.filePath(ImportScratch::projectPattern()));
                const QString copied = ImportScratch::unpackedOf(scratch.path()) + "/main.mod";
                if (!scratch.isValid() || !writeFile(copied, "copied")
                    || readFile(copied) != "copied" || !scratch.remove()) {
                    return false;
                }
            }
            return true;
        },
        [&workspace] {
            QObject reporter;
            ImportScratch::tidyWorkspace(workspace.path(), &reporter);
        },
        60000);
    QVERIFY2(failed >= 0, "an import did not end within a minute");
    QCOMPARE(failed, 0);
    QCOMPARE(cutwrite::entries(folder), QStringList());
}

QTEST_APPLESS_MAIN(TestImportScratch)
#include "tst_importscratch.moc"
