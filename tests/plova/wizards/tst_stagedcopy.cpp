// A folder put in place through a scratch folder beside it: a link at the target is never
// entered, so nothing of the copy lands where it points; a scratch swapped for a link is
// never written through, nor moved out of.

#include "../../folderentries.h"
#include "../project/filebytes.h"
#include "scratchswap.h"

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
    void init();
    void linkAtTheTargetIsNotEntered_data();
    void linkAtTheTargetIsNotEntered();
    void scratchSwappedForALinkIsNeverWorkedThrough_data();
    void scratchSwappedForALinkIsNeverWorkedThrough();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // Holds "src", the folder copied: "a.mod" and "sub/b.mod", both "ours".
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestStagedCopy::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(writeFile(path("src/a.mod"), "ours"));
    QVERIFY(writeFile(path("src/sub/b.mod"), "ours"));
}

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
    QVERIFY(writeFile(path("outside/a.mod"), "theirs"));
    QVERIFY(writeFile(path("outside/b.mod"), "theirs"));
    QVERIFY(QDir().mkpath(QFileInfo(path(link)).path()));
    QVERIFY(QFile::link(path(pointsAt), path(link)));
    const QStringList outside = describedEntries(path("outside"));
    QVERIFY(!StagedCopy::copyFolder(path("src"), path("target")));
    QCOMPARE(describedEntries(path("outside")), outside);
    QVERIFY(QFileInfo(path(link)).isSymLink());
}

void TestStagedCopy::scratchSwappedForALinkIsNeverWorkedThrough_data()
{
    QTest::addColumn<int>("stage"); // when the scratch is swapped (StagedCopy::Stage)
    QTest::addColumn<bool>("merge"); // the target exists: the entries are moved one by one
    QTest::newRow("new target, before staging") << int(StagedCopy::BeforeStaging) << false;
    QTest::newRow("new target, before the moves") << int(StagedCopy::BeforeMoves) << false;
    QTest::newRow("merge, before staging") << int(StagedCopy::BeforeStaging) << true;
    QTest::newRow("merge, before the moves") << int(StagedCopy::BeforeMoves) << true;
}

// Another program moves the scratch folder away and puts at its name a link to a folder that
// looks like it, each file in it holding "theirs": the copy stages into the folder it made
// and moves out of it, wherever it is now; the link and where it points stay as they were,
// and the rest of the scratch goes where the scratch is now.
void TestStagedCopy::scratchSwappedForALinkIsNeverWorkedThrough()
{
    QFETCH(int, stage);
    QFETCH(bool, merge);
    if (merge)
        QVERIFY(writeFile(path("target/sub/c.mod"), "kept"));
    bool copied = false;
    {
        StagedScratchSwap swap(stage, path("outside"), path("moved"));
        copied = StagedCopy::copyFolder(path("src"), path("target"));
        QVERIFY(swap.swapped);
        QCOMPARE(swap.outsideAtMoves, swap.outsideAtSwap);
        QCOMPARE(describedEntries(path("outside")), swap.outsideAtSwap);
        QVERIFY(QFileInfo(swap.scratch).isSymLink());
    }
    QVERIFY(copied);
    QStringList expected{"a.mod=ours", "sub/b.mod=ours", "sub=<folder>"};
    if (merge)
        expected.append("sub/c.mod=kept");
    expected.sort();
    QCOMPARE(describedEntries(path("target")), expected);
    QCOMPARE(describedEntries(path("moved")), QStringList());
}

QTEST_GUILESS_MAIN(TestStagedCopy)
#include "tst_stagedcopy.moc"
