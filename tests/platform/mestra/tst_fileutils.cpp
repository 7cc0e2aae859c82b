#include "../../cutwrite.h"
#include "../../deeptree.h"
#include "../../folderentries.h"

#include <mestra/fileutils.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The entries below folder whose content is the outside files' "theirs".
QStringList copiedFromOutside(const QString &folder)
{
    QStringList copied;
    for (const QString &entry : describedEntries(folder)) {
        if (entry.endsWith(QStringLiteral("=theirs")))
            copied.append(entry);
    }
    return copied;
}

} // namespace

class TestFileUtils : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void countAndSizeCoverNestedAndHiddenFiles();
    void linkedFoldersAreNotFollowed();
    void rmAllRemovesTheWholeFolder();
    void rmAllRefusesWhatIsFarTooBroad_data();
    void rmAllRefusesWhatIsFarTooBroad();
    void removalNeverFollowsAFolderSwappedForALink_data();
    void removalNeverFollowsAFolderSwappedForALink();
    void removingTheFolderHeldTouchesNothingElse_data();
    void removingTheFolderHeldTouchesNothingElse();
    void copyDirectoryCreatesTheTargetAndReplacesFiles();
    void copyDirectoryWithoutCoverKeepsExistingFiles();
    void copyDirectoryRefusesATargetInsideTheSource();
    void copyDirectoryLeavesOutTheTemporariesOfCutWrites();
    void copyDirectoryStopsWhenToldTo_data();
    void copyDirectoryStopsWhenToldTo();
    void copyFileReplacesOnlyWhenAsked();
    void linksAreNeitherReadNorWrittenThrough_data();
    void linksAreNeitherReadNorWrittenThrough();
    void folderSwappedForALinkIsNotEntered_data();
    void folderSwappedForALinkIsNotEntered();
    void fifoInTheSourceIsNeverOpened_data();
    void fifoInTheSourceIsNeverOpened();
    void copiesIntoANewFolderNeverWriteWhatStoodThere_data();
    void copiesIntoANewFolderNeverWriteWhatStoodThere();
    void copiesIntoAFolderHeldLandWhereItStands_data();
    void copiesIntoAFolderHeldLandWhereItStands();
    void newFolderInsideTheFolderCopiedIsRefused_data();
    void newFolderInsideTheFolderCopiedIsRefused();
    void deepTreesAreWalkedWithFewDescriptors_data();
    void deepTreesAreWalkedWithFewDescriptors();
    void removalNeverClimbsIntoAFolderItDidNotComeDown();
    void firstLinkLooksAtAnyDepth_data();
    void firstLinkLooksAtAnyDepth();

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

// A tree deeper than a path can name is beyond QTemporaryDir's own removal.
void TestFileUtils::cleanup()
{
    removeTree(m_dir->path());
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

void TestFileUtils::removalNeverFollowsAFolderSwappedForALink_data()
{
    QTest::addColumn<QString>("swapped"); // below src, as the removal is about to enter it
    QTest::newRow("folder at depth 1") << "sub";
    QTest::newRow("folder at depth 2") << "sub/deeper";
}

// A folder being removed is swapped for a link to an outside folder between its listing and
// its removal: the link goes, what it points at stays.
void TestFileUtils::removalNeverFollowsAFolderSwappedForALink()
{
    QFETCH(QString, swapped);
    write(path("outside/b.bin"), "theirs");
    write(path("outside/deeper/b.bin"), "theirs");
    const QStringList outside = describedEntries(path("outside"));
    const QString folder = path("src/" + swapped);
    int swaps = 0;
    setRemovalProbe([&](const QString &entered) {
        if (entered != folder)
            return;
        ++swaps;
        QVERIFY(QDir().rename(folder, path("aside")));
        QVERIFY(QFile::link(path("outside"), folder));
    });
    const bool removed = rmAll(path("src"));
    setRemovalProbe({});
    QCOMPARE(swaps, 1);
    QVERIFY(removed);
    QVERIFY(!QFileInfo::exists(path("src")) && !QFileInfo(path("src")).isSymLink());
    QCOMPARE(describedEntries(path("outside")), outside);
}

void TestFileUtils::removingTheFolderHeldTouchesNothingElse_data()
{
    // What another program did to src once it was opened: "" nothing; else src moved away,
    // and then "link" a link to an outside folder or "folder" another folder put at its name.
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("in place") << "";
    QTest::newRow("moved away") << "moved";
    QTest::newRow("moved away, a link at its name") << "link";
    QTest::newRow("moved away, another folder at its name") << "folder";
}

// The folder held open is emptied through its descriptor wherever it is, and its name goes
// only while the name still is that folder: a link put there stays, and so does where it
// points; another folder put there stays whole.
void TestFileUtils::removingTheFolderHeldTouchesNothingElse()
{
    QFETCH(QString, meanwhile);
    write(path("outside/x"), "theirs");
    const Descriptor parent(openFolder(m_dir->path()));
    const Descriptor folder(openFolder(path("src")));
    QVERIFY(parent.isValid() && folder.isValid());
    if (!meanwhile.isEmpty())
        QVERIFY(QDir().rename(path("src"), path("aside")));
    if (meanwhile == "link")
        QVERIFY(QFile::link(path("outside"), path("src")));
    else if (meanwhile == "folder")
        write(path("src/x"), "theirs");

    QCOMPARE(removeFolderAt(parent.fd(), "src", folder.fd()), meanwhile.isEmpty());

    QCOMPARE(describedEntries(path("outside")), QStringList{"x=theirs"});
    QCOMPARE(QFileInfo(path("src")).isSymLink(), meanwhile == "link");
    // What was put at the name, read through the link where it is one.
    const bool theirs = meanwhile == "link" || meanwhile == "folder";
    QCOMPARE(describedEntries(path("src")), theirs ? QStringList{"x=theirs"} : QStringList());
    if (meanwhile.isEmpty()) {
        QVERIFY(!QFileInfo::exists(path("src")));
    } else {
        QVERIFY(QFileInfo(path("aside")).isDir());
        QCOMPARE(describedEntries(path("aside")), QStringList());
    }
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

// A kill or a power cut in the middle of a save leaves its temporary beside the file: it is
// not copied with the folder, and the copy's own hidden files are.
void TestFileUtils::copyDirectoryLeavesOutTheTemporariesOfCutWrites()
{
    QVERIFY(!cutWrite(path("src/a.txt")).isEmpty());
    QVERIFY(!cutWrite(path("src/sub/deeper/b.bin")).isEmpty());
    QVERIFY(copyDirectoryFiles(path("src"), path("dst"), true));
    QStringList whole{".hidden=hh", "a.txt=aaaa", "sub=<folder>", "sub/deeper=<folder>",
                      "sub/deeper/b.bin=" + QString(1000, QLatin1Char('b'))};
    whole.sort();
    QCOMPARE(describedEntries(path("dst")), whole);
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
    // The copy takes the permissions of the file read.
    QVERIFY(QFile::setPermissions(path("src/a.txt"), QFile::ReadOwner | QFile::ExeOwner
                                                         | QFile::ReadGroup));
    QVERIFY(copyFile(path("src/a.txt"), path("dst/a.txt"), true));
    QCOMPARE(QFile::permissions(path("dst/a.txt")), QFile::permissions(path("src/a.txt")));
}

void TestFileUtils::linksAreNeitherReadNorWrittenThrough_data()
{
    QTest::addColumn<QString>("link");    // made below the temporary folder
    QTest::addColumn<QString>("pointsAt");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<QString>("named");   // the link a folder copy names
    QTest::newRow("target file is a link") << "dst/a.txt" << "outside/secret" << "src/a.txt"
                                           << "dst/a.txt" << true << "";
    QTest::newRow("target file is a dangling link")
        << "dst/a.txt" << "outside/none" << "src/a.txt" << "dst/a.txt" << true << "";
    QTest::newRow("target file is a dangling link, not covering")
        << "dst/a.txt" << "outside/none" << "src/a.txt" << "dst/a.txt" << false << "";
    QTest::newRow("target file is a link to a FIFO")
        << "dst/a.txt" << "outside/pipe" << "src/a.txt" << "dst/a.txt" << true << "";
    QTest::newRow("linked folder below the target")
        << "dst/sub" << "outside" << "src" << "dst" << true << "";
    QTest::newRow("link to a file below the target")
        << "dst/a.txt" << "outside/secret" << "src" << "dst" << true << "";
    QTest::newRow("source file is a link") << "src/link.txt" << "outside/secret"
                                           << "src/link.txt" << "dst/link.txt" << true << "";
    QTest::newRow("source file is a link to a FIFO")
        << "src/link.txt" << "outside/pipe" << "src/link.txt" << "dst/link.txt" << true << "";
    QTest::newRow("source folder is a link")
        << "linked" << "src" << "linked" << "dst" << true << "linked";
    QTest::newRow("linked folder in the source")
        << "src/linked" << "outside" << "src" << "dst" << true << "src/linked";
    QTest::newRow("linked folder at depth 2 in the source")
        << "src/sub/linked" << "outside" << "src" << "dst" << true << "src/sub/linked";
    QTest::newRow("linked folder at depth 3 in the source") << "src/sub/deeper/linked"
        << "outside" << "src" << "dst" << true << "src/sub/deeper/linked";
}

// A link at either end would have the copy read, or written over, whatever it points at:
// the copy fails and that stays as it was. A folder copy names the first link in its source.
void TestFileUtils::linksAreNeitherReadNorWrittenThrough()
{
    QFETCH(QString, link);
    QFETCH(QString, pointsAt);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, cover);
    QFETCH(QString, named);
    write(path("outside/secret"), "theirs");
    QCOMPARE(::mkfifo(QFile::encodeName(path("outside/pipe")).constData(), 0644), 0);
    QVERIFY(QDir().mkpath(QFileInfo(path(link)).path()));
    QVERIFY(QFile::link(path(pointsAt), path(link)));
    const QStringList outside = describedEntries(path("outside"));
    QString found;
    if (QFileInfo(path(from)).isDir())
        QVERIFY(!copyDirectoryFiles(path(from), path(to), cover, {}, &found));
    else
        QVERIFY(!copyFile(path(from), path(to), cover));
    QCOMPARE(found, named);
    QCOMPARE(describedEntries(path("outside")), outside);
    QVERIFY(QFileInfo(path(link)).isSymLink());
    if (!named.isEmpty())
        QCOMPARE(copiedFromOutside(path("dst")), QStringList());
}

void TestFileUtils::folderSwappedForALinkIsNotEntered_data()
{
    QTest::addColumn<QString>("swapped"); // below src; empty: src itself
    QTest::addColumn<int>("atEntry");     // the entry of the walk before which it is swapped
    QTest::addColumn<bool>("aside");      // renamed aside (the walk goes on in it), else removed
    QTest::addColumn<bool>("copied");
    // The entries in the order walked: .hidden, a.txt, sub, sub/deeper, sub/deeper/b.bin.
    QTest::newRow("folder swapped before it is entered") << "sub" << 3 << false << false;
    QTest::newRow("chosen folder swapped while walked") << "" << 3 << true << true;
    QTest::newRow("folder at depth 1 swapped while walked") << "sub" << 4 << true << true;
    QTest::newRow("folder at depth 2 swapped while walked") << "sub/deeper" << 5 << true << true;
}

// A folder of the tree is swapped for a link to a look-alike folder during the copy: nothing
// of what the link points at is copied, at whatever depth the swap happens. Each folder is
// opened relative to its parent as the walk reaches it, so no name is looked up twice; a
// folder swapped once the walk is inside it is copied as it was opened.
void TestFileUtils::folderSwappedForALinkIsNotEntered()
{
    QFETCH(QString, swapped);
    QFETCH(int, atEntry);
    QFETCH(bool, aside);
    QFETCH(bool, copied);
    for (const QString &file : QStringList{"a.txt", ".hidden", "sub/deeper/b.bin"})
        write(path("outside/" + file), "theirs");
    const QString folder = QDir::cleanPath(path("src/" + swapped));
    const QString lookAlike = QDir::cleanPath(path("outside/" + swapped));
    int asked = 0;
    const auto swap = [&] {
        if (++asked == atEntry) {
            if (aside)
                QDir().rename(folder, folder + "-real");
            else
                rmAll(folder);
            QFile::link(lookAlike, folder);
        }
        return true;
    };
    QCOMPARE(copyDirectoryFiles(path("src"), path("dst"), true, swap), copied);
    QVERIFY(asked >= atEntry);
    QVERIFY(QFileInfo(folder).isSymLink());
    QCOMPARE(copiedFromOutside(path("dst")), QStringList());
    if (copied)
        QCOMPARE(pathCount(path("dst")), 3);
}

void TestFileUtils::fifoInTheSourceIsNeverOpened_data()
{
    QTest::addColumn<bool>("intoNew"); // copyIntoNewFolder, else copyDirectoryFiles
    QTest::newRow("folder copy") << false;
    QTest::newRow("copy into a new folder") << true;
}

// A FIFO or device in a folder being copied is refused from a look at its name: opening
// one may wait on it or start the device, and reading one never ends.
void TestFileUtils::fifoInTheSourceIsNeverOpened()
{
    QFETCH(bool, intoNew);
    const QByteArray fifo = QFile::encodeName(path("src/sub/pipe"));
    QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, fifo.constData(), IN_OPEN) >= 0);

    const bool copied = intoNew ? copyIntoNewFolder(path("src"), path("dst"))
                                : copyDirectoryFiles(path("src"), path("dst"), true);

    char events[4096];
    const ssize_t got = ::read(watch, events, sizeof events);
    ::close(watch);
    QVERIFY2(got < 0, "the FIFO was opened");
    QVERIFY(!copied);
    QVERIFY(!QFileInfo::exists(path("dst/sub/pipe")));
    QCOMPARE(read(path("dst/sub/deeper/b.bin")).size(), 1000);
}

void TestFileUtils::copiesIntoANewFolderNeverWriteWhatStoodThere_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // What stands at to before: "" nothing, "folder", "file", or "link:<path>" a link there.
    QTest::addColumn<QString>("before");
    QTest::newRow("new folder") << "src" << "scratch/0" << "";
    QTest::newRow("folder exists") << "src" << "scratch/0" << "folder";
    QTest::newRow("link to a folder") << "src" << "scratch/0" << "link:outside";
    QTest::newRow("dangling link") << "src" << "scratch/0" << "link:outside/none";
    QTest::newRow("new file") << "src/a.txt" << "scratch/0/a.txt" << "";
    QTest::newRow("file exists") << "src/a.txt" << "scratch/0/a.txt" << "file";
    QTest::newRow("link to a file") << "src/a.txt" << "scratch/0/a.txt" << "link:outside/secret";
    QTest::newRow("dangling link to a file")
        << "src/a.txt" << "scratch/0/a.txt" << "link:outside/none";
}

// A copy into a new folder (or to a new file) writes its files directly, without a
// temporary beside each: it makes the folder or the file itself, exclusively, and refuses
// whatever stood at the name, never writing into it or where a link there points.
void TestFileUtils::copiesIntoANewFolderNeverWriteWhatStoodThere()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, before);
    write(path("outside/secret"), "theirs");
    QVERIFY(QFile::setPermissions(path("src/a.txt"), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QDir().mkpath(QFileInfo(path(to)).path()));
    if (before == "folder")
        QVERIFY(QDir().mkpath(path(to)));
    else if (before == "file")
        write(path(to), "theirs");
    else if (before.startsWith("link:"))
        QVERIFY(QFile::link(path(before.mid(5)), path(to)));
    const QStringList outside = describedEntries(path("outside"));
    const QStringList stood = describedEntries(path("scratch"));

    const bool isFolder = QFileInfo(path(from)).isDir();
    const bool copied = isFolder ? copyIntoNewFolder(path(from), path(to))
                                 : copyToNewFile(path(from), path(to));

    QCOMPARE(copied, before.isEmpty());
    QCOMPARE(describedEntries(path("outside")), outside);
    if (!copied) {
        QCOMPARE(describedEntries(path("scratch")), stood);
        return;
    }
    const QString file = isFolder ? path(to + "/a.txt") : path(to);
    QCOMPARE(read(file), QByteArray("aaaa"));
    QCOMPARE(QFile::permissions(file), QFile::permissions(path("src/a.txt")));
    if (isFolder) {
        QCOMPARE(describedEntries(path(to)), describedEntries(path("src")));
    }
}

void TestFileUtils::copiesIntoAFolderHeldLandWhereItStands_data()
{
    QTest::addColumn<bool>("isFolder"); // copyIntoNewFolder, else copyToNewFile
    QTest::addColumn<bool>("swapped");  // the folder held moved away, a link at its name
    QTest::newRow("folder, in place") << true << false;
    QTest::newRow("folder, swapped for a link") << true << true;
    QTest::newRow("file, in place") << false << false;
    QTest::newRow("file, swapped for a link") << false << true;
}

// The forms of the copies into a folder held open (an import's scratch) write relative to
// it: once another program has moved it away and put a link to a folder of its own at its
// name, the copy lands in the folder held, where it stands now, and nothing is written
// where the link points.
void TestFileUtils::copiesIntoAFolderHeldLandWhereItStands()
{
    QFETCH(bool, isFolder);
    QFETCH(bool, swapped);
    write(path("outside/x"), "theirs");
    QVERIFY(QDir().mkpath(path("scratch")));
    const Descriptor scratch(openFolder(path("scratch")));
    QVERIFY(scratch.isValid());
    if (swapped) {
        QVERIFY(QDir().rename(path("scratch"), path("moved")));
        QVERIFY(QFile::link(path("outside"), path("scratch")));
    }
    const QString held = swapped ? path("moved") : path("scratch");

    const bool copied = isFolder ? copyIntoNewFolder(path("src"), scratch.fd(), "0")
                                 : copyToNewFile(path("src/a.txt"), scratch.fd(), "0");

    QVERIFY(copied);
    QCOMPARE(describedEntries(path("outside")), QStringList{"x=theirs"});
    if (isFolder)
        QCOMPARE(describedEntries(held + "/0"), describedEntries(path("src")));
    else
        QCOMPARE(read(held + "/0"), QByteArray("aaaa"));
    // A second copy to the same name finds it taken.
    QVERIFY(isFolder ? !copyIntoNewFolder(path("src"), scratch.fd(), "0")
                     : !copyToNewFile(path("src/a.txt"), scratch.fd(), "0"));
}

void TestFileUtils::newFolderInsideTheFolderCopiedIsRefused_data()
{
    QTest::addColumn<QString>("parent"); // where the new folder is made, below the temporary
    QTest::addColumn<bool>("held");      // by the descriptor form, else by the path form
    QTest::newRow("the folder copied, held") << "src" << true;
    QTest::newRow("a folder in it, held") << "src/sub/deeper" << true;
    QTest::newRow("a folder in it, by path") << "src/sub/deeper" << false;
    QTest::newRow("a link to a folder in it, by path") << "into" << false;
}

// A new folder inside the folder copied would be met by the copy's own walk and copied into
// itself: refused before anything is made, however the folder it is made in is reached.
void TestFileUtils::newFolderInsideTheFolderCopiedIsRefused()
{
    QFETCH(QString, parent);
    QFETCH(bool, held);
    QVERIFY(QFile::link(path("src/sub"), path("into")));
    const QStringList before = describedEntries(path("src"));
    const Descriptor folder(openFolder(path(parent)));
    QVERIFY(folder.isValid());

    const bool copied = held ? copyIntoNewFolder(path("src"), folder.fd(), "new")
                             : copyIntoNewFolder(path("src"), path(parent + "/new"));

    QVERIFY(!copied);
    QCOMPARE(describedEntries(path("src")), before);
}

void TestFileUtils::deepTreesAreWalkedWithFewDescriptors_data()
{
    // "copy", "copy into a new folder", "removal", "count" (visitFiles) or "walk" (walkTree)
    QTest::addColumn<QString>("walk");
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("beside"); // a file and a folder beside each level's folder
    QTest::newRow("copy of 1 500 levels") << "copy" << 1500 << false;
    QTest::newRow("copy into a new folder of 1 500 levels")
        << "copy into a new folder" << 1500 << false;
    QTest::newRow("copy as deep as a copy goes") << "copy" << MaxFolderDepth << false;
    QTest::newRow("copy one level deeper than a copy goes")
        << "copy" << MaxFolderDepth + 1 << false;
    QTest::newRow("removal of 1 500 levels") << "removal" << 1500 << false;
    QTest::newRow("removal of 1 500 levels, entries beside each") << "removal" << 1500 << true;
    QTest::newRow("count of 1 500 levels, entries beside each") << "count" << 1500 << true;
    QTest::newRow("walk of 1 500 levels, entries beside each") << "walk" << 1500 << true;
}

// A tree made by another program, deeper than a path can name, under the usual limit of
// 1 024 descriptors: a copy takes it whole or refuses it, naming the first folder too deep,
// and the removal takes it, and any tree the copy left, whole. Neither holds more than a
// few hundred descriptors at any moment, so every other open of the station still works.
void TestFileUtils::deepTreesAreWalkedWithFewDescriptors()
{
    QFETCH(QString, walk);
    QFETCH(int, levels);
    QFETCH(bool, beside);
    const QString deep = path("deep");
    QVERIFY(deeptree::make(deep, levels, beside));
    const deeptree::DescriptorLimit limit(1024);
    deeptree::DescriptorPeak peak;

    if (walk == "count") {
        // Beside each level's folder a file of 5 bytes and one of 1 in a folder; the deepest
        // holds one of 6.
        int count = 0;
        qint64 size = 0;
        QVERIFY(visitFiles(deep, [&](qint64 bytes) {
            peak.note();
            ++count;
            size += bytes;
            return true;
        }));
        QVERIFY2(peak.seen(), "every descriptor was taken");
        QVERIFY2(peak.most() <= OpenFolderWindow + 4, qPrintable(QString::number(peak.most())));
        QCOMPARE(count, 2 * levels + 1);
        QCOMPARE(size, qint64(6 * levels + 6));
        QVERIFY(removeTree(deep));
        return;
    }
    if (walk == "walk") {
        // Each level holds the folders "level" and "others" and the files "other" and
        // "others/x"; the deepest holds the file "bottom", which is read as it is met.
        int folders = 0;
        int files = 0;
        QByteArray bottom;
        const QString deepest = deeptree::place(QString(), levels).mid(1) + "/bottom";
        QVERIFY(walkTree(deep, [&](const TreeEntry &entry) {
            peak.note();
            if (entry.file < 0) {
                ++folders;
                return true;
            }
            ++files;
            if (entry.place == deepest) {
                bottom.resize(16);
                bottom.resize(int(qMax<ssize_t>(0, ::read(entry.file, bottom.data(), 16))));
            }
            return true;
        }));
        QVERIFY2(peak.seen(), "every descriptor was taken");
        QVERIFY2(peak.most() <= OpenFolderWindow + 4, qPrintable(QString::number(peak.most())));
        QCOMPARE(folders, 2 * levels);
        QCOMPARE(files, 2 * levels + 1);
        QCOMPARE(bottom, QByteArray("bottom"));
        QVERIFY(removeTree(deep));
        return;
    }
    if (walk == "removal") {
        setRemovalProbe([&peak](const QString &) { peak.note(); });
        const bool removed = removeTree(deep);
        setRemovalProbe({});
        QVERIFY(removed);
        QVERIFY(!QFileInfo::exists(deep));
        QVERIFY2(peak.seen(), "every descriptor was taken");
        QVERIFY2(peak.most() <= OpenFolderWindow + 4, qPrintable(QString::number(peak.most())));
        return;
    }
    QString link;
    QString tooDeep;
    const auto goOn = [&peak] {
        peak.note();
        return true;
    };
    const bool copied = walk == "copy"
        ? copyDirectoryFiles(deep, path("dst"), true, goOn, &link, &tooDeep)
        : copyIntoNewFolder(deep, path("dst"), goOn, &link, &tooDeep);
    QVERIFY2(peak.seen(), "every descriptor was taken");
    QVERIFY2(peak.most() <= 2 * MaxFolderDepth + 8, qPrintable(QString::number(peak.most())));
    QVERIFY(link.isEmpty());
    if (levels <= MaxFolderDepth) {
        QVERIFY(copied);
        QVERIFY(tooDeep.isEmpty());
        QCOMPARE(deeptree::depth(path("dst")), levels);
        QCOMPARE(pathCount(path("dst")), pathCount(deep));
    } else {
        QVERIFY(!copied);
        QCOMPARE(tooDeep, deeptree::place("deep", MaxFolderDepth + 1));
        QVERIFY(deeptree::depth(path("dst")) <= MaxFolderDepth);
    }
    QVERIFY(removeTree(path("dst")));
    QVERIFY(removeTree(deep));
    QVERIFY(!QFileInfo::exists(path("dst")) && !QFileInfo::exists(deep));
}

// A removal that climbs back to a folder it closed on its way down opens it through "..":
// when a folder on the way was moved meanwhile, what is above it now is another folder, and
// nothing in it is removed.
void TestFileUtils::removalNeverClimbsIntoAFolderItDidNotComeDown()
{
    const int levels = 4 * OpenFolderWindow;
    const QString deep = path("deep");
    QVERIFY(deeptree::make(deep, levels, true));
    // What the removal would take next, were it to climb from the folder moved here into
    // the folder it now lies in.
    QVERIFY(QDir().mkpath(path(deeptree::level())));
    write(path("other"), "theirs");
    write(path("others/x"), "theirs");
    const QString moved = deeptree::place(deep, OpenFolderWindow / 2);
    int moves = 0;
    setRemovalProbe([&](const QString &entered) {
        if (entered != deeptree::place(deep, 3 * OpenFolderWindow))
            return;
        ++moves;
        QCOMPARE(::rename(QFile::encodeName(moved).constData(),
                          QFile::encodeName(path("aside")).constData()),
                 0);
    });
    // It stops where it cannot climb back, failing: part of the tree is left.
    const bool removed = removeTree(deep);
    setRemovalProbe({});
    QVERIFY(!removed);
    QCOMPARE(moves, 1);
    QVERIFY(QFileInfo(path(deeptree::level())).isDir());
    QCOMPARE(read(path("other")), QByteArray("theirs"));
    QCOMPARE(read(path("others/x")), QByteArray("theirs"));
    // Both halves are still removable.
    QVERIFY(removeTree(deep));
    QVERIFY(removeTree(path("aside")));
    QVERIFY(!QFileInfo::exists(deep) && !QFileInfo::exists(path("aside")));
}

void TestFileUtils::firstLinkLooksAtAnyDepth_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("beside");    // as deeptree::make has it
    QTest::addColumn<QString>("linkIn"); // the folder that holds a link; empty: none
    QTest::addColumn<bool>("bounded");   // asks for a folder deeper than a copy goes
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("tooDeep");
    const int most = MaxFolderDepth;
    using deeptree::place;
    QTest::newRow("link at the bottom of 1 500 levels")
        << 1500 << false << place("deep", 1500) << false << place("deep", 1500) + "/link" << "";
    QTest::newRow("link met after climbing back from 1 500 levels")
        << 1500 << true << "deep/level/others" << false << "deep/level/others/link" << "";
    QTest::newRow("bounded, no link") << 2 * most << false << "" << true << ""
                                      << place("deep", most + 1);
    QTest::newRow("link in the deepest folder a copy takes")
        << most << false << place("deep", most) << true << place("deep", most) + "/link" << "";
    QTest::newRow("link in a folder deeper than a copy goes")
        << 2 * most << false << place("deep", most + 1) << true << "" << place("deep", most + 1);
    QTest::newRow("as deep as a copy goes, bounded") << most << true << "" << true << "" << "";
}

// The look before a copy (an import, an export's target) finds a link at any depth, with
// few descriptors, and with bounded, the first folder a copy would refuse instead.
void TestFileUtils::firstLinkLooksAtAnyDepth()
{
    QFETCH(int, levels);
    QFETCH(bool, beside);
    QFETCH(QString, linkIn);
    QFETCH(bool, bounded);
    QFETCH(QString, named);
    QFETCH(QString, tooDeep);
    QVERIFY(deeptree::make(path("deep"), levels, beside));
    if (!linkIn.isEmpty()) {
        // Made step by step: the link's path is longer than a path may be.
        int at = ::open(QFile::encodeName(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY);
        for (const QByteArray &step : QFile::encodeName(linkIn).split('/')) {
            QVERIFY(at >= 0);
            const int next = ::openat(at, step.constData(), O_RDONLY | O_DIRECTORY);
            ::close(at);
            at = next;
        }
        QVERIFY(at >= 0);
        QCOMPARE(::symlinkat("..", at, "link"), 0);
        ::close(at);
    }
    const deeptree::DescriptorLimit limit(1024);
    QString deepest;
    QCOMPARE(firstLink(path("deep"), bounded ? &deepest : nullptr), named);
    QCOMPARE(deepest, tooDeep);
}

QTEST_GUILESS_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
