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

private:
    void makeTrees();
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

QTEST_GUILESS_MAIN(TestProgramSwap)
#include "tst_programswap.moc"
