/*
 * Tests platform::explorerProgram and platform::openInExplorer by pointing PLOVA_EXPLORER at a
 * shell script written into a fresh temporary folder before each test. The script prints its
 * arguments one per line into a .tmp file, then renames it to .out, so the record only appears
 * once it is complete and the test can poll for it. init and cleanup bracket every test, so each
 * test starts with a new script, a new folder and the variable set.
 */
#include "os/explorer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The file manager is replaced by a small script that records its arguments, one a line.
class TestExplorer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultsToXdgOpen();
    void environmentOverridesTheProgram();
    void opensTheFolderByItsAbsolutePath_data();
    void opensTheFolderByItsAbsolutePath();
    void missingProgramReportsFailure();

private:
    // The space in the file name means the program path must reach the process as one piece, not
    // be split on whitespace.
    QString recorder() const { return m_dir->filePath(QStringLiteral("fake explorer")); }
    QString record() const { return recorder() + QStringLiteral(".out"); }

    QTemporaryDir *m_dir = nullptr;
};

void TestExplorer::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QFile script(recorder());
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
    script.close();
    // Without owner execute permission, starting the script would fail.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PLOVA_EXPLORER", QFile::encodeName(recorder()));
}

void TestExplorer::cleanup()
{
    qunsetenv("PLOVA_EXPLORER");
    delete m_dir;
    m_dir = nullptr;
}

void TestExplorer::defaultsToXdgOpen()
{
    // With the variable cleared, the built-in default program is used.
    qunsetenv("PLOVA_EXPLORER");
    QCOMPARE(platform::explorerProgram(), QStringLiteral("xdg-open"));
}

void TestExplorer::environmentOverridesTheProgram()
{
    QCOMPARE(platform::explorerProgram(), recorder());
}

void TestExplorer::opensTheFolderByItsAbsolutePath_data()
{
    QTest::addColumn<QString>("folder");

    QTest::newRow("cache") << "cache";
    QTest::newRow("log") << "log";
    QTest::newRow("workspace") << "workspace";
    // A folder named like an option must still arrive as a single absolute path, so the program
    // cannot read it as a flag.
    QTest::newRow("looks like an option") << "--help";
}

void TestExplorer::opensTheFolderByItsAbsolutePath()
{
    QFETCH(QString, folder);

    QVERIFY(platform::openInExplorer(folder));
    // The recorder may still be running when openInExplorer returns, so the record is polled for.
    QTRY_VERIFY(QFile::exists(record()));
    QFile file(record());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Exactly one argument is passed: the folder resolved against the current directory.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QDir::current().absoluteFilePath(folder) + QLatin1Char('\n'));
}

void TestExplorer::missingProgramReportsFailure()
{
    // This points at a path with no file, so starting the program fails, and openInExplorer must
    // report that as false.
    qputenv("PLOVA_EXPLORER", QFile::encodeName(m_dir->filePath(QStringLiteral("absent"))));
    QVERIFY(!platform::openInExplorer(QStringLiteral("cache")));
}

QTEST_GUILESS_MAIN(TestExplorer)
#include "tst_explorer.moc"
