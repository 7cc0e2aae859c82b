/*
 * Tests platform::StartupEntry, which writes, reads and removes an autostart .desktop file named
 * after a program under XDG_CONFIG_HOME/autostart. autostartFile and writeRaw let a test inspect
 * or plant that file directly, without going through the class. The tests pin how the program path
 * is quoted into Exec and read back exactly, when an existing entry counts as on, and that refused
 * names touch no files at all.
 */
#include "os/startupentry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using platform::StartupEntry;

// Every test points XDG_CONFIG_HOME at a fresh temporary folder, so the real desktop's
// autostart folder is never touched.
class TestStartupEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void absentEntryReadsEmpty();
    void roundTripKeepsThePathExactly_data();
    void roundTripKeepsThePathExactly();
    void entryLandsInTheAutostartFolder();
    void equalPathOnlyCountsAsOn_data();
    void equalPathOnlyCountsAsOn();
    void removeDeletesWhateverTheEntryHolds();
    void removingAnAbsentEntrySucceeds();
    void rewriteReplacesTheOldPath();
    void foreignOrHiddenEntriesDoNotCountAsOn_data();
    void foreignOrHiddenEntriesDoNotCountAsOn();
    void unusableNamesAreRefused_data();
    void unusableNamesAreRefused();
    void nameIsTheProgramBaseName_data();
    void nameIsTheProgramBaseName();
    void programPathIsTheRunningProgram();

private:
    QString autostartFile(const QString &name) const;
    void writeRaw(const QString &name, const QByteArray &content) const;

    QTemporaryDir *m_config = nullptr;
};

void TestStartupEntry::init()
{
    m_config = new QTemporaryDir;
    QVERIFY(m_config->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

void TestStartupEntry::cleanup()
{
    delete m_config;
    m_config = nullptr;
}

QString TestStartupEntry::autostartFile(const QString &name) const
{
    // Builds the expected path independently of StartupEntry, so tests can compare filePath
    // against it.
    return m_config->filePath(QStringLiteral("autostart/") + name + QStringLiteral(".desktop"));
}

void TestStartupEntry::writeRaw(const QString &name, const QByteArray &content) const
{
    // Creates the autostart folder, which does not exist yet in a fresh config folder.
    QDir().mkpath(m_config->filePath(QStringLiteral("autostart")));
    QFile file(autostartFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed when it goes out of scope, which flushes the content before any entry
    // reads it.
    file.write(content);
}

void TestStartupEntry::absentEntryReadsEmpty()
{
    const StartupEntry entry(QStringLiteral("doral_program"));
    // With no file, the value is empty and the entry is not on for any path.
    QVERIFY(entry.value().isEmpty());
    QVERIFY(!entry.isOn(QStringLiteral("/opt/doral/doral_program")));
}

void TestStartupEntry::roundTripKeepsThePathExactly_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("plain") << "/opt/doral/doral_program";
    QTest::newRow("space") << "/opt/Doral Station/doral_program";
    // These paths contain characters that need quoting or escaping in an Exec line; each must read
    // back unchanged.
    QTest::newRow("quotes and dollar") << "/opt/it's \"$HOME\"/doral_program";
    QTest::newRow("backslash and percent") << "/opt/a\\b/100%/doral_program";
    QTest::newRow("shell characters") << "/opt/x;rm -rf ~|`id`/doral_program";
    QTest::newRow("non-latin") << QString::fromUtf8("/opt/机器人/doral_program");
}

void TestStartupEntry::roundTripKeepsThePathExactly()
{
    QFETCH(QString, path);

    StartupEntry entry(QStringLiteral("doral_program"));
    QVERIFY(entry.setValue(path));
    // A separate instance reads the file from disk, so the value cannot just come from state held
    // in entry.
    QCOMPARE(StartupEntry(QStringLiteral("doral_program")).value(), path);
    QVERIFY(entry.isOn(path));
}

void TestStartupEntry::entryLandsInTheAutostartFolder()
{
    StartupEntry entry(QStringLiteral("doral_program"));
    QCOMPARE(entry.filePath(), autostartFile(QStringLiteral("doral_program")));
    QVERIFY(entry.setValue(QStringLiteral("/opt/Doral Station/doral_program")));

    QFile file(autostartFile(QStringLiteral("doral_program")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.startsWith("[Desktop Entry]\n"));
    QVERIFY(content.contains("\nType=Application\n"));
    // A path containing a space is written double-quoted in Exec.
    QVERIFY(content.contains("\nExec=\"/opt/Doral Station/doral_program\"\n"));
    // The station runs from its own folder, where its relative paths point.
    QVERIFY(content.contains("\nPath=/opt/Doral Station\n"));
}

void TestStartupEntry::equalPathOnlyCountsAsOn_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("on");

    const QString path = QStringLiteral("/opt/doral/doral_program");
    QTest::newRow("same path") << path << path << true;
    QTest::newRow("other folder") << "/usr/local/doral/doral_program" << path << false;
    QTest::newRow("case differs") << "/opt/Doral/doral_program" << path << false;
    // The comparison is exact: no case folding and no trimming.
    QTest::newRow("trailing space") << path + QLatin1Char(' ') << path << false;
}

void TestStartupEntry::equalPathOnlyCountsAsOn()
{
    QFETCH(QString, stored);
    QFETCH(QString, running);
    QFETCH(bool, on);

    StartupEntry entry(QStringLiteral("doral_program"));
    QVERIFY(entry.setValue(stored));
    QCOMPARE(entry.isOn(running), on);
}

void TestStartupEntry::removeDeletesWhateverTheEntryHolds()
{
    StartupEntry entry(QStringLiteral("doral_program"));
    // The file is removed even when the stored path is not the running program's.
    QVERIFY(entry.setValue(QStringLiteral("/somewhere/else/doral_program")));
    QVERIFY(entry.remove());
    QVERIFY(!QFile::exists(autostartFile(QStringLiteral("doral_program"))));
    QVERIFY(entry.value().isEmpty());
}

void TestStartupEntry::removingAnAbsentEntrySucceeds()
{
    // A missing file counts as already removed.
    QVERIFY(StartupEntry(QStringLiteral("doral_program")).remove());
}

void TestStartupEntry::rewriteReplacesTheOldPath()
{
    StartupEntry entry(QStringLiteral("doral_program"));
    QVERIFY(entry.setValue(QStringLiteral("/old/doral_program")));
    // The second write replaces the stored path rather than adding another.
    QVERIFY(entry.setValue(QStringLiteral("/new/doral_program")));
    QCOMPARE(entry.value(), QStringLiteral("/new/doral_program"));
}

void TestStartupEntry::foreignOrHiddenEntriesDoNotCountAsOn_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");

    // A hand-written file with a comment above the group and an unquoted Exec still reads as that
    // plain path.
    QTest::newRow("written by hand")
        << QByteArray("# mine\n[Desktop Entry]\nName=x\nExec=/opt/doral/doral_program\n")
        << "/opt/doral/doral_program";
    // Arguments after the program make the value empty, not the first word of the line.
    QTest::newRow("with arguments")
        << QByteArray("[Desktop Entry]\nExec=/opt/doral/doral_program --debug\n") << QString();
    // Hidden=true disables the entry, so it reads as empty.
    QTest::newRow("hidden")
        << QByteArray("[Desktop Entry]\nExec=/opt/doral/doral_program\nHidden=true\n")
        << QString();
    // Only an Exec key inside the [Desktop Entry] group counts.
    QTest::newRow("exec in another group")
        << QByteArray("[Desktop Entry]\nName=x\n"
                      "[Desktop Action a]\nExec=/opt/doral/doral_program\n")
        << QString();
    // A quote that is never closed makes Exec unreadable, so the value is empty.
    QTest::newRow("unbalanced quote")
        << QByteArray("[Desktop Entry]\nExec=\"/opt/doral/doral_program\n") << QString();
    QTest::newRow("not an entry") << QByteArray("\x01\x02garbage") << QString();
}

void TestStartupEntry::foreignOrHiddenEntriesDoNotCountAsOn()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);

    writeRaw(QStringLiteral("doral_program"), content);
    // A fresh instance reads the file that writeRaw planted.
    QCOMPARE(StartupEntry(QStringLiteral("doral_program")).value(), value);
}

void TestStartupEntry::unusableNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << QString();
    QTest::newRow("parent folder") << "..";
    // The rows are an empty name and names that would reach outside the autostart folder.
    QTest::newRow("path") << "../../bin/x";
}

void TestStartupEntry::unusableNamesAreRefused()
{
    QFETCH(QString, name);

    StartupEntry entry(name);
    QVERIFY(!entry.setValue(QStringLiteral("/opt/doral/doral_program")));
    QVERIFY(entry.value().isEmpty());
    QVERIFY(!entry.remove());
    // For a refused name, nothing at all, not even the autostart folder, may appear in the config
    // folder.
    QCOMPARE(QDir(m_config->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestStartupEntry::nameIsTheProgramBaseName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("no extension") << "/opt/doral/doral_program" << "doral_program";
    // The name ends at the first dot, so every suffix is dropped.
    QTest::newRow("up to the first dot") << "/opt/doral/doral_program.bin.old" << "doral_program";
}

void TestStartupEntry::nameIsTheProgramBaseName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(StartupEntry::nameFor(path), name);
}

void TestStartupEntry::programPathIsTheRunningProgram()
{
    QCOMPARE(StartupEntry::programPath(), QCoreApplication::applicationFilePath());
    // The path must be absolute, so the entry works whatever the desktop's working folder is.
    QVERIFY(QFileInfo(StartupEntry::programPath()).isAbsolute());
}

// QTEST_GUILESS_MAIN is enough, since only files and environment variables are involved.
QTEST_GUILESS_MAIN(TestStartupEntry)
#include "tst_startupentry.moc"
