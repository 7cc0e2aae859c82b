// A folder put in place through a scratch folder beside it: a link at the target is never
// entered, so nothing of the copy lands where it points.

#include "../../folderentries.h"
#include "../project/filebytes.h"

#include "wizards/stagedcopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using plova::StagedCopy;

class TestStagedCopy : public QObject
{
    Q_OBJECT

private slots:
    void linkAtTheTargetIsNotEntered_data();
    void linkAtTheTargetIsNotEntered();
};

void TestStagedCopy::linkAtTheTargetIsNotEntered_data()
{
    QTest::addColumn<QString>("link");     // below the temporary folder
    QTest::addColumn<QString>("pointsAt");
    QTest::newRow("target is a link to a folder") << "target" << "outside";
    QTest::newRow("target is a dangling link") << "target" << "outside/none";
    QTest::newRow("folder in the target is a link") << "target/sub" << "outside";
}

void TestStagedCopy::linkAtTheTargetIsNotEntered()
{
    QFETCH(QString, link);
    QFETCH(QString, pointsAt);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("src/a.mod"), "ours"));
    QVERIFY(writeFile(dir.filePath("src/sub/b.mod"), "ours"));
    QVERIFY(writeFile(dir.filePath("outside/a.mod"), "theirs"));
    QVERIFY(writeFile(dir.filePath("outside/b.mod"), "theirs"));
    QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(link)).path()));
    QVERIFY(QFile::link(dir.filePath(pointsAt), dir.filePath(link)));
    const QStringList outside = describedEntries(dir.filePath("outside"));
    QVERIFY(!StagedCopy::copyFolder(dir.filePath("src"), dir.filePath("target")));
    QCOMPARE(describedEntries(dir.filePath("outside")), outside);
    QVERIFY(QFileInfo(dir.filePath(link)).isSymLink());
}

QTEST_GUILESS_MAIN(TestStagedCopy)
#include "tst_stagedcopy.moc"
