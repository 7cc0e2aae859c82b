#include <mestra/fileutils.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace mestra;

namespace {
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestFileUtils : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void countAndSizeCoverNestedAndHiddenFiles();
    void linkedFoldersAreNotFollowed();
    void rmAllRemovesTheWholeFolder();
    void rmAllRefusesWhatIsFarTooBroad_data();
    void rmAllRefusesWhatIsFarTooBroad();
    void copyDirectoryCreatesTheTargetAndReplacesFiles();
    void copyDirectoryWithoutCoverKeepsExistingFiles();
    void copyDirectoryRefusesATargetInsideTheSource();
    void copyDirectoryStopsWhenToldTo_data();
    void copyDirectoryStopsWhenToldTo();
    void copyFileReplacesOnlyWhenAsked();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestFileUtils::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    write(path("src/a.txt"), "aaaa");
    write(path("src/.hidden"), "hh");
    write(path("src/sub/deeper/b.bin"), QByteArray(1000, 'b'));
}

void TestFileUtils::countAndSizeCoverNestedAndHiddenFiles()
{
    QCOMPARE(pathCount(path("src")), 3);
    QCOMPARE(pathSize(path("src")), qint64(4 + 2 + 1000));
    QCOMPARE(pathCount(path("src/a.txt")), 1);
    QCOMPARE(pathSize(path("src/a.txt")), qint64(4));
    QCOMPARE(pathCount(path("missing")), 0);
    QCOMPARE(pathSize(path("missing")), qint64(0));
}

void TestFileUtils::linkedFoldersAreNotFollowed()
{
    QVERIFY(QFile::link(path("src"), path("src/sub/loop")));
    QCOMPARE(pathCount(path("src")), 3);
    // Removing the folder removes the link, not what it points to.
    QVERIFY(QFile::link(path("src"), path("elsewhere")));
    QVERIFY(rmAll(path("elsewhere")));
    QVERIFY(QFileInfo::exists(path("src/a.txt")));
}

void TestFileUtils::rmAllRemovesTheWholeFolder()
{
    QVERIFY(rmAll(path("src")));
    QVERIFY(!QFileInfo::exists(path("src")));
    QVERIFY(rmAll(path("src")));
    write(path("single.txt"), "x");
    QVERIFY(rmAll(path("single.txt")));
    QVERIFY(!QFileInfo::exists(path("single.txt")));
}

void TestFileUtils::rmAllRefusesWhatIsFarTooBroad_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("empty path") << QString();
    QTest::newRow("blank path") << QStringLiteral("  ");
    QTest::newRow("file system root") << QStringLiteral("/");
    QTest::newRow("current folder") << QStringLiteral(".");
    QTest::newRow("home folder") << QDir::homePath();
}

void TestFileUtils::rmAllRefusesWhatIsFarTooBroad()
{
    QFETCH(QString, target);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path("src")));
    QVERIFY(!rmAll(target));
    QVERIFY(QFileInfo::exists(path("src/a.txt")));
    QDir::setCurrent(previous);
}

void TestFileUtils::copyDirectoryCreatesTheTargetAndReplacesFiles()
{
    write(path("dst/a.txt"), "old");
    write(path("dst/keep.txt"), "keep");
    QVERIFY(copyDirectoryFiles(path("src"), path("dst"), true));
    QCOMPARE(read(path("dst/a.txt")), QByteArray("aaaa"));
    QCOMPARE(read(path("dst/keep.txt")), QByteArray("keep"));
    QCOMPARE(read(path("dst/.hidden")), QByteArray("hh"));
    QCOMPARE(read(path("dst/sub/deeper/b.bin")).size(), 1000);
    QVERIFY(copyDirectoryFiles(path("src"), path("new/nested/target"), true));
    QCOMPARE(pathCount(path("new/nested/target")), 3);
}

void TestFileUtils::copyDirectoryWithoutCoverKeepsExistingFiles()
{
    write(path("dst/a.txt"), "old");
    QVERIFY(copyDirectoryFiles(path("src"), path("dst"), false));
    QCOMPARE(read(path("dst/a.txt")), QByteArray("old"));
    QCOMPARE(read(path("dst/.hidden")), QByteArray("hh"));
}

void TestFileUtils::copyDirectoryRefusesATargetInsideTheSource()
{
    QVERIFY(!copyDirectoryFiles(path("src"), path("src/sub/copy"), true));
    QVERIFY(!QFileInfo::exists(path("src/sub/copy")));
    QVERIFY(!copyDirectoryFiles(path("src"), path("src"), true));
    QVERIFY(!copyDirectoryFiles(path("missing"), path("dst"), true));
}

void TestFileUtils::copyDirectoryStopsWhenToldTo_data()
{
    QTest::addColumn<int>("allowed"); // entries goOn lets through
    QTest::addColumn<bool>("copied");
    QTest::addColumn<int>("files");
    QTest::newRow("at once") << 0 << false << 0;
    QTest::newRow("after the first file") << 1 << false << 1;
    QTest::newRow("never") << 100 << true << 3;
}

// A copy given up (a worker told to stop) ends at the next entry and says it is incomplete.
void TestFileUtils::copyDirectoryStopsWhenToldTo()
{
    QFETCH(int, allowed);
    QFETCH(bool, copied);
    QFETCH(int, files);
    int asked = 0;
    QCOMPARE(copyDirectoryFiles(path("src"), path("dst"), true,
                                [&asked, allowed] { return asked++ < allowed; }),
             copied);
    QCOMPARE(pathCount(path("dst")), files);
}

void TestFileUtils::copyFileReplacesOnlyWhenAsked()
{
    write(path("dst/a.txt"), "old");
    QVERIFY(!copyFile(path("src/a.txt"), path("dst/a.txt"), false));
    QCOMPARE(read(path("dst/a.txt")), QByteArray("old"));
    QVERIFY(copyFile(path("src/a.txt"), path("dst/a.txt"), true));
    QCOMPARE(read(path("dst/a.txt")), QByteArray("aaaa"));
    QVERIFY(copyFile(path("src/a.txt"), path("fresh/folder/a.txt"), true));
    QCOMPARE(read(path("fresh/folder/a.txt")), QByteArray("aaaa"));
    QVERIFY(!copyFile(path("missing.txt"), path("dst/m.txt"), true));
    QVERIFY(!QFileInfo::exists(path("dst/m.txt")));
    QVERIFY(copyFile(path("src/a.txt"), path("src/a.txt"), true));
    QCOMPARE(read(path("src/a.txt")), QByteArray("aaaa"));
}

QTEST_GUILESS_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
