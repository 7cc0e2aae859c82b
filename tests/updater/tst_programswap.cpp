#include "programswap.h"
#include "updatefixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace doral_update;

// The swap of a new version into the program folder: all of it, or none of it.
class TestProgramSwap : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void swapReplacesAndKeepsThePreviousVersion();
    void failureUndoesEveryStep_data();
    void failureUndoesEveryStep();
    void interruptedSwapIsUndoneAtTheNextStart_data();
    void interruptedSwapIsUndoneAtTheNextStart();
    void everyInterruptionOfSwapAndRecoveryLeavesAWholeVersion();

private:
    void makeTrees();
    bool crashSwapAt(int changes);
    bool crashRecoveryAt(int changes);
    QTemporaryDir m_dir;
    QString m_program;
    QString m_update;
    QString m_source;
};

void TestProgramSwap::init()
{
    m_program = m_dir.filePath(QStringLiteral("program%1").arg(QRandomGenerator::global()->generate()));
    m_update = m_program + QStringLiteral("/update");
    m_source = m_update + QStringLiteral("/new/pkg");
    makeTrees();
}

void TestProgramSwap::makeTrees()
{
    // The running version: three files to replace, one the new version lacks.
    QVERIFY(writeFile(m_program + QStringLiteral("/a.bin"), "old a"));
    QVERIFY(writeFile(m_program + QStringLiteral("/lib/m.so"), "old m"));
    QVERIFY(writeFile(m_program + QStringLiteral("/z.txt"), "old z"));
    QVERIFY(writeFile(m_program + QStringLiteral("/config.ini"), "mine"));
    // The new version: the same three and one in a new folder.
    QVERIFY(writeFile(m_source + QStringLiteral("/a.bin"), "new a"));
    QVERIFY(writeFile(m_source + QStringLiteral("/lib/m.so"), "new m"));
    QVERIFY(writeFile(m_source + QStringLiteral("/n/new.txt"), "new n"));
    QVERIFY(writeFile(m_source + QStringLiteral("/z.txt"), "new z"));
}

void TestProgramSwap::swapReplacesAndKeepsThePreviousVersion()
{
    ProgramSwap swap(m_program, m_update);
    QVERIFY(swap.apply(m_source));
    QVERIFY(swap.keepPrevious());
    QCOMPARE(readFile(m_program + QStringLiteral("/a.bin")), QByteArray("new a"));
    QCOMPARE(readFile(m_program + QStringLiteral("/n/new.txt")), QByteArray("new n"));
    QCOMPARE(readFile(m_program + QStringLiteral("/config.ini")), QByteArray("mine"));
    QCOMPARE(readFile(m_program + QStringLiteral("/update-previous/lib/m.so")),
             QByteArray("old m"));
    QVERIFY(!swap.hasJournal());

    // A second update keeps only the version it replaced.
    QVERIFY(writeFile(m_source + QStringLiteral("/a.bin"), "newer a"));
    QVERIFY(swap.apply(m_source));
    QVERIFY(swap.keepPrevious());
    QCOMPARE(readFile(m_program + QStringLiteral("/update-previous/a.bin")), QByteArray("new a"));
    QVERIFY(!QFileInfo::exists(m_program + QStringLiteral("/update-previous/lib/m.so")));
}

void TestProgramSwap::failureUndoesEveryStep_data()
{
    // A folder where the new version has a file fails even for root.
    QTest::addColumn<QString>("blocked");
    QTest::newRow("first file") << "a.bin";
    QTest::newRow("middle file") << "n/new.txt";
    QTest::newRow("last file") << "z.txt";
}

void TestProgramSwap::failureUndoesEveryStep()
{
    QFETCH(QString, blocked);
    const QString path = m_program + QLatin1Char('/') + blocked;
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    const QByteArray before = treeDigest(m_program);

    ProgramSwap swap(m_program, m_update);
    QVERIFY(!swap.apply(m_source));
    QCOMPARE(swap.errorString(), blocked);
    QVERIFY(!swap.hasJournal());
    QCOMPARE(treeDigest(m_program), before);
}

void TestProgramSwap::interruptedSwapIsUndoneAtTheNextStart_data()
{
    QTest::addColumn<int>("steps");
    for (int k : {0, 1, 2, 3, 5, 7, 8})
        QTest::newRow(qPrintable(QStringLiteral("after %1 steps").arg(k))) << k;
}

void TestProgramSwap::interruptedSwapIsUndoneAtTheNextStart()
{
    QFETCH(int, steps);
    const QByteArray before = treeDigest(m_program);
    {
        ProgramSwap crashing(m_program, m_update);
        crashing.setStopAfterSteps(steps);
        QVERIFY(!crashing.apply(m_source));
    }
    ProgramSwap next(m_program, m_update);
    QVERIFY(next.recover());
    QVERIFY(!next.hasJournal());
    QCOMPARE(treeDigest(m_program), before);
}

// Runs a whole swap (apply, then keep the replaced files) that stops after so many changes on
// the disk; true when it got as far as its commit.
bool TestProgramSwap::crashSwapAt(int changes)
{
    ProgramSwap swap(m_program, m_update);
    swap.setStopAfterSteps(changes);
    if (!swap.apply(m_source))
        return false;
    swap.keepPrevious();
    return true;
}

// A start that recovers and is stopped after so many changes; true when it was not stopped.
bool TestProgramSwap::crashRecoveryAt(int changes)
{
    ProgramSwap swap(m_program, m_update);
    swap.setStopAfterSteps(changes);
    swap.recover();
    return !swap.stopped();
}

void TestProgramSwap::everyInterruptionOfSwapAndRecoveryLeavesAWholeVersion()
{
    // A crash may cut the swap short, then the recovery at the next start, then the one after
    // that; the start after those must find the old version whole (the new one once the swap
    // had committed), and the replaced files still kept.
    const QByteArray before = treeDigest(m_program);
    QVERIFY(crashSwapAt(-1));
    const QByteArray after = treeDigest(m_program);
    QVERIFY(after != before);

    int cases = 0;
    bool swapWhole = false;
    for (int swapStop = 0; !swapWhole; ++swapStop) {
        bool firstWhole = false;
        for (int firstStop = 0; !firstWhole; ++firstStop) {
            bool secondWhole = false;
            for (int secondStop = 0; !secondWhole; ++secondStop) {
                const QString where = QStringLiteral("swap cut after %1, recovery after %2, "
                                                     "then after %3 changes")
                                          .arg(swapStop).arg(firstStop).arg(secondStop);
                init();
                const bool committed = crashSwapAt(swapStop);
                swapWhole = committed && !ProgramSwap(m_program, m_update).hasJournal();
                firstWhole = crashRecoveryAt(firstStop);
                secondWhole = crashRecoveryAt(secondStop);
                ProgramSwap start(m_program, m_update);
                QVERIFY2(start.recover(), qPrintable(where));
                QVERIFY2(!start.hasJournal(), qPrintable(where));
                QVERIFY2(treeDigest(m_program) == (committed ? after : before), qPrintable(where));
                if (committed) {
                    QCOMPARE(readFile(m_program + QStringLiteral("/update-previous/a.bin")),
                             QByteArray("old a"));
                }
                ++cases;
            }
        }
    }
    qInfo("%d sequences of interruptions", cases);
}

QTEST_GUILESS_MAIN(TestProgramSwap)
#include "tst_programswap.moc"
