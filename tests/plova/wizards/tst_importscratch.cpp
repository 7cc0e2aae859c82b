// An imported project put in place of an existing one: the two folders swap names in one
// step, so the name never stands empty, and the scratch folder names the project it works
// for with a marker nothing but a whole project name passes.

#include "../../fiforescue.h"
#include "../../folderentries.h"
#include "../project/filebytes.h"

#include "wizards/importscratch.h"

#include <core/regularfile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using plova::ImportScratch;

Q_DECLARE_METATYPE(ImportScratch::Placement)

class TestImportScratch : public QObject
{
    Q_OBJECT

private slots:
    void replacingSwapsBothFoldersInOneStep_data();
    void replacingSwapsBothFoldersInOneStep();
    void markerNamesOnlyAWholeProject_data();
    void markerNamesOnlyAWholeProject();
    void markerNotOnTheDiskStopsTheImport();
};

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

QTEST_APPLESS_MAIN(TestImportScratch)
#include "tst_importscratch.moc"
