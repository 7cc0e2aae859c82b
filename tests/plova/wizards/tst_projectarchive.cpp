// Project archives: packing without links and in place of an older archive, and unpacking
// that refuses the whole archive when one entry could land outside its folder.

#include "../../cutwrite.h"
#include "../../deeptree.h"
#include "../../fiforescue.h"
#include "../../filesizelimit.h"
#include "../../folderentries.h"
#include "../project/filebytes.h"
#include "ziptools.h"

#include "wizards/projectarchive.h"

#include <mestra/fileutils.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using plova::ProjectArchive;
using ziptools::Entry;

namespace {
// "café.mod" as a Latin-1 system names it: its 0xE9 begins no UTF-8 sequence.
const QByteArray NotUtf8 = QByteArrayLiteral("caf\xe9.mod");
} // namespace

Q_DECLARE_METATYPE(QList<Entry>)

class TestProjectArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hostileArchivesAreRefusedWhole_data();
    void hostileArchivesAreRefusedWhole();
    void roundTripKeepsTheContents();
    void unpacksAsDeepAsACopyGoes();
    void unpackHoldsFewDescriptorsAtAnyWidthOrDepth();
    void linksAreNotPacked();
    void temporariesOfCutWritesAreNotPacked();
    void packReplacesAnOlderArchiveWhole();
    void deepTreeIsPackedWholeOrRefused_data();
    void deepTreeIsPackedWholeOrRefused();
    void unreadableEntryFailsThePackNamingIt_data();
    void unreadableEntryFailsThePackNamingIt();
    void pathLongerThanAPathCanNameIsPackedWhole();
    void entriesKeepTheFilesTimesAndPermissions();
    void failedWriteSaysTheSystemsReason();
    void folderSwappedForALinkIsNeverWrittenThrough_data();
    void folderSwappedForALinkIsNeverWrittenThrough();
    void unpackWorksInTheFolderHeld_data();
    void unpackWorksInTheFolderHeld();
    void namesTravelAsUtf8_data();
    void namesTravelAsUtf8();

private:
    // A project "cell" with task0/main.mod, and an older archive out/cell.zip.
    void makeProjectAndOlderArchive();
    QString project() const { return m_dir->filePath("cell"); }
    QString archive() const { return m_dir->filePath("out/cell.zip"); }
    // The older archive is as it was, byte for byte, and nothing else is beside it.
    void verifyOlderArchiveKept();

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_older; // the older archive's bytes
};

void TestProjectArchive::makeProjectAndOlderArchive()
{
    QVERIFY(QDir().mkpath(project() + "/task0"));
    QFile main(project() + "/task0/main.mod");
    QVERIFY(main.open(QIODevice::WriteOnly));
    main.write("GLOBAL PROC main()\nENDPROC\n");
    QVERIFY(QDir().mkpath(m_dir->filePath("out")));
    QVERIFY(ziptools::makeZip(archive(), {{"old.txt", "old"}}));
    m_older = ziptools::read(archive());
    QVERIFY(!m_older.isEmpty());
}

void TestProjectArchive::verifyOlderArchiveKept()
{
    QCOMPARE(QDir(m_dir->filePath("out")).entryList(QDir::AllEntries | QDir::Hidden
                                                    | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"cell.zip"});
    QCOMPARE(ziptools::entryNames(archive()), QStringList{"old.txt"});
    QCOMPARE(ziptools::entryData(archive(), "old.txt"), QByteArray("old"));
    QCOMPARE(ziptools::read(archive()), m_older);
}

void TestProjectArchive::init()
{
    m_dir.reset(new QTemporaryDir);
}

void TestProjectArchive::cleanup()
{
    // Trees deeper than a path can name are removed by descriptor.
    QVERIFY(mestra::removeTree(m_dir->path()));
    m_dir.reset();
}

void TestProjectArchive::hostileArchivesAreRefusedWhole_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QString>("named"); // what the error names
    const Entry good{"task0/main.mod", "GLOBAL PROC main()\nENDPROC\n"};
    QTest::newRow("parent") << QList<Entry>{good, {"../x", "x"}} << "../x";
    QTest::newRow("absolute") << QList<Entry>{good, {"/abs", "x"}} << "/abs";
    QTest::newRow("parent inside") << QList<Entry>{good, {"a/../../x", "x"}} << "a/../../x";
    QTest::newRow("backslash") << QList<Entry>{good, {"a\\b", "x"}} << "a\\b";
    QTest::newRow("drive") << QList<Entry>{good, {"C:/x", "x"}} << "C:/x";
    QTest::newRow("empty step") << QList<Entry>{good, {"a//b", "x"}} << "a//b";
    QTest::newRow("dot step") << QList<Entry>{good, {"./a", "x"}} << "./a";
    QTest::newRow("control character") << QList<Entry>{good, {"a\nb", "x"}} << "a\nb";
    QTest::newRow("link then through it")
        << QList<Entry>{good, {"l", "..", true}, {"l/x", "x"}} << "l";
    QTest::newRow("twice") << QList<Entry>{good, {"A.mod", "1"}, {"a.mod", "2"}} << "a.mod";
    QTest::newRow("empty") << QList<Entry>{} << "p.zip";
    QTest::newRow("only folders") << QList<Entry>{{"a/", ""}, {"a/b/", ""}} << "no file";
    // Deeper than a copy goes: the project could not be copied out again.
    const int most = mestra::MaxFolderDepth;
    const QString tooDeep = QString("d/").repeated(most + 1);
    const auto deeply = [most](const QString &entry) {
        return QStringLiteral("\"%1\" lies %2 levels deep, more than %3")
            .arg(entry).arg(most + 1).arg(most);
    };
    QTest::newRow("folder too deep") << QList<Entry>{good, {tooDeep, ""}} << deeply(tooDeep);
    QTest::newRow("file in a folder too deep")
        << QList<Entry>{good, {tooDeep + "x.mod", "x"}} << deeply(tooDeep + "x.mod");
}

void TestProjectArchive::hostileArchivesAreRefusedWhole()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QString, named);
    const QString archive = m_dir->filePath("p.zip");
    QVERIFY(ziptools::makeZip(archive, entries));
    QVERIFY(QDir().mkpath(m_dir->filePath("ws/RC1")));
    const QString target = m_dir->filePath("ws/RC1/unpacked");
    const QStringList before = ziptools::tree(m_dir->path());
    QString error;
    QVERIFY(!ProjectArchive::unpack(archive, target, &error));
    QVERIFY2(error.contains(named), qPrintable(error));
    QCOMPARE(ziptools::tree(m_dir->path()), before);
}

void TestProjectArchive::roundTripKeepsTheContents()
{
    const QString project = m_dir->filePath("cell");
    QVERIFY(QDir().mkpath(project + "/task0"));
    QVERIFY(QDir().mkpath(project + "/empty"));
    for (const char *file : {"task0/main.mod", ".hidden", "var.xml"}) {
        QFile out(project + '/' + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("content of ") + file);
    }
    const QString archive = m_dir->filePath("cell.zip");
    QString error;
    QVERIFY2(ProjectArchive::pack(project, archive, &error), qPrintable(error));
    QVERIFY2(ProjectArchive::unpack(archive, m_dir->filePath("back"), &error), qPrintable(error));
    QCOMPARE(ziptools::tree(m_dir->filePath("back")), ziptools::tree(project));
    QCOMPARE(ziptools::read(m_dir->filePath("back/task0/main.mod")),
        QByteArray("content of task0/main.mod"));
}

// What an archive may hold at most a copy takes whole: the project can be copied out again.
void TestProjectArchive::unpacksAsDeepAsACopyGoes()
{
    const QString deepest = QString("d/").repeated(mestra::MaxFolderDepth) + "x.mod";
    const QString archive = m_dir->filePath("p.zip");
    QVERIFY(ziptools::makeZip(archive, {{"task0/main.mod", "main"}, {deepest, "x"}}));
    QString error;
    QVERIFY2(ProjectArchive::unpack(archive, m_dir->filePath("back"), &error), qPrintable(error));
    QCOMPARE(ziptools::read(m_dir->filePath("back/" + deepest)), QByteArray("x"));
    QString tooDeep;
    QVERIFY(mestra::copyDirectoryFiles(m_dir->filePath("back"), m_dir->filePath("copy"), true, {},
                                       nullptr, &tooDeep));
    QCOMPARE(tooDeep, QString());
    QCOMPARE(ziptools::tree(m_dir->filePath("copy")), ziptools::tree(m_dir->filePath("back")));
}

// The folders on the way to the one written in are held open, the deepest few of them: a
// wide or deep archive leaves the station's other opens their descriptors. A folder met again
// after others is entered again.
void TestProjectArchive::unpackHoldsFewDescriptorsAtAnyWidthOrDepth()
{
    const QString deepest = QString("d/").repeated(mestra::MaxFolderDepth) + "x.mod";
    QList<Entry> entries{{"task0/main.mod", "main"}, {deepest, "x"}};
    for (int i = 0; i < 300; ++i)
        entries.append(Entry{QString::asprintf("w%03d/x.mod", i), "w"});
    entries.append(Entry{"task0/late.mod", "late"});
    const QString archive = m_dir->filePath("p.zip");
    QVERIFY(ziptools::makeZip(archive, entries));
    deeptree::DescriptorPeak peak;
    ProjectArchive::setUnpackProbe([&peak](const QString &) { peak.note(); });
    QString error;
    const bool unpacked = ProjectArchive::unpack(archive, m_dir->filePath("back"), &error);
    ProjectArchive::setUnpackProbe({});
    QVERIFY2(unpacked, qPrintable(error));
    QVERIFY(peak.seen());
    // Beside the folders': the archive's own descriptor, the folder the target is made in and
    // the target itself, held to remove it wherever it is moved.
    QVERIFY2(peak.most() <= mestra::OpenFolderWindow + 3,
             qPrintable(QString::number(peak.most())));
    for (const Entry &entry : qAsConst(entries))
        QCOMPARE(ziptools::read(m_dir->filePath("back/") + entry.name), entry.data);
}

// A link to its own folder would repeat the project inside itself without end.
void TestProjectArchive::linksAreNotPacked()
{
    const QString project = m_dir->filePath("cell");
    QVERIFY(QDir().mkpath(project + "/task0"));
    QFile out(project + "/task0/main.mod");
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();
    QVERIFY(QFile::link(".", project + "/task0/loop"));
    QVERIFY(QFile::link("/etc/hostname", project + "/outside"));
    const QString archive = m_dir->filePath("cell.zip");
    QString error;
    QVERIFY2(ProjectArchive::pack(project, archive, &error), qPrintable(error));
    QCOMPARE(ziptools::entryNames(archive), (QStringList{"task0/", "task0/main.mod"}));
}

// A kill or a power cut in the middle of a save leaves its temporary beside the file; the
// project's own hidden files are packed all the same.
void TestProjectArchive::temporariesOfCutWritesAreNotPacked()
{
    const QString project = m_dir->filePath("cell");
    QVERIFY(QDir().mkpath(project + "/task0"));
    for (const char *file : {"task0/main.mod", ".hidden", "var.xml"}) {
        QFile out(project + '/' + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("whole");
    }
    QVERIFY(!cutWrite(project + "/var.xml").isEmpty());
    QVERIFY(!cutWrite(project + "/task0/main.mod").isEmpty());
    const QString archive = m_dir->filePath("cell.zip");
    QString error;
    QVERIFY2(ProjectArchive::pack(project, archive, &error), qPrintable(error));
    QCOMPARE(ziptools::entryNames(archive),
             (QStringList{".hidden", "task0/", "task0/main.mod", "var.xml"}));
}

void TestProjectArchive::packReplacesAnOlderArchiveWhole()
{
    const QString project = m_dir->filePath("cell");
    QVERIFY(QDir().mkpath(project));
    QFile out(project + "/var.xml");
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("new");
    out.close();
    const QString archive = m_dir->filePath("out/cell.zip");
    QVERIFY(QDir().mkpath(m_dir->filePath("out")));
    QVERIFY(ziptools::makeZip(archive, {{"old.txt", "old"}}));
    QString error;
    QVERIFY2(ProjectArchive::pack(project, archive, &error), qPrintable(error));
    QCOMPARE(ziptools::entryNames(archive), QStringList{"var.xml"});
    QCOMPARE(QDir(m_dir->filePath("out")).entryList(QDir::Files | QDir::Hidden),
        QStringList{"cell.zip"});
    QVERIFY(!ProjectArchive::pack(m_dir->filePath("missing"), archive, &error));
    QCOMPARE(ziptools::entryNames(archive), QStringList{"var.xml"});
}

void TestProjectArchive::deepTreeIsPackedWholeOrRefused_data()
{
    QTest::addColumn<int>("levels");
    // task0 and its levels below: the deepest folder lies levels + 1 deep.
    QTest::newRow("as deep as an unpack goes") << mestra::MaxFolderDepth - 1;
    QTest::newRow("1 500 levels") << 1500;
}

// A tree made in a project by another program: packed whole as deep as an import can copy it
// again, refused below that with the entry and its depth, never packed in part for want of
// descriptors; an archive already there stays as it was.
void TestProjectArchive::deepTreeIsPackedWholeOrRefused()
{
    QFETCH(int, levels);
    makeProjectAndOlderArchive();
    QVERIFY(deeptree::make(project() + "/task0", levels));

    QString error;
    bool packed;
    {
        deeptree::DescriptorLimit limit(1024);
        packed = ProjectArchive::pack(project(), archive(), &error);
    }
    if (levels < mestra::MaxFolderDepth) {
        QVERIFY2(packed, qPrintable(error));
        QCOMPARE(QDir(m_dir->filePath("out")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"cell.zip"});
        const QString bottom = deeptree::place(QStringLiteral("task0"), levels) + "/bottom";
        QVERIFY(ziptools::entryNames(archive()).contains(bottom));
        return;
    }
    QVERIFY(!packed);
    const QString tooDeep
        = deeptree::place(QStringLiteral("task0"), mestra::MaxFolderDepth) + QLatin1Char('/');
    QVERIFY2(error.contains(QStringLiteral("\"%1\" lies %2 levels deep, more than %3")
                                .arg(tooDeep)
                                .arg(mestra::MaxFolderDepth + 1)
                                .arg(mestra::MaxFolderDepth)),
             qPrintable(error));
    verifyOlderArchiveKept();
}

void TestProjectArchive::unreadableEntryFailsThePackNamingIt_data()
{
    // What stands in task0: "deep" folders, a "fifo", or a file whose name is "not UTF-8".
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("named"); // below the project, the place the error names
    QTest::addColumn<QString>("says"); // what the error says after the place
    // 40 levels deep, with a few descriptors left: a folder on the way cannot be opened.
    QTest::newRow("folder beyond the descriptors left")
        << "deep" << "task0/" + QString(deeptree::level())
        << " could not be read: " + QString::fromLocal8Bit(std::strerror(EMFILE));
    QTest::newRow("FIFO") << "fifo" << "task0/pipe" << " could not be read: not a regular file";
    // Decoded, the byte 0xE9 becomes U+FFFD, which would be packed as another name.
    QTest::newRow("name not valid in the file names' encoding")
        << "not UTF-8" << "task0/" + QFile::decodeName(NotUtf8)
        << " could not be packed: its name is not valid in the encoding of file names";
}

// What the pack cannot open, list, look at, read or keep the name of fails it, naming the
// entry and why, rather than leave it out (or pack a FIFO as an empty file, never opening
// it, or a file under a name it does not have); the older archive at the name stays as it
// was.
void TestProjectArchive::unreadableEntryFailsThePackNamingIt()
{
    QFETCH(QString, entry);
    QFETCH(QString, named);
    QFETCH(QString, says);
    makeProjectAndOlderArchive();
    QString error;
    bool packed = true;
    if (entry == "deep") {
        QVERIFY(deeptree::make(project() + "/task0", 40));
        const int open = deeptree::openDescriptors();
        QVERIFY(open > 0);
        deeptree::DescriptorLimit limit(rlim_t(open + 8));
        packed = ProjectArchive::pack(project(), archive(), &error);
    } else if (entry == "not UTF-8") {
        const QByteArray path = QFile::encodeName(project()) + "/task0/" + NotUtf8;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY2(fd >= 0, std::strerror(errno));
        ::close(fd);
        packed = ProjectArchive::pack(project(), archive(), &error);
    } else {
        const QString pipe = project() + "/task0/pipe";
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        FifoRescue rescue(pipe);
        packed = ProjectArchive::pack(project(), archive(), &error);
        QVERIFY2(!rescue.finish(), "the pack waited on the FIFO");
    }
    // Packed after all: the entries it holds say under what names.
    QVERIFY2(!packed, qPrintable("packed " + ziptools::entryNames(archive()).join(", ")));
    const QString place = QDir::toNativeSeparators(project() + '/' + named);
    QVERIFY2(error.startsWith(place), qPrintable(error));
    QVERIFY2(error.endsWith(says), qPrintable(error));
    verifyOlderArchiveKept();
}

// A folder tree made by another program, longer than any path can name: the pack reaches
// its deepest file by descriptor and packs it with its bytes, under its relative name.
void TestProjectArchive::pathLongerThanAPathCanNameIsPackedWhole()
{
    const QByteArray name(200, 'n');
    const int levels = 25;
    makeProjectAndOlderArchive();
    QVERIFY(deeptree::make(project() + "/task0", levels, false, name.constData()));
    const QString bottom = deeptree::place("task0", levels, name.constData()) + "/bottom";
    QVERIFY(project().size() + 1 + bottom.size() > PATH_MAX);

    QString error;
    QVERIFY2(ProjectArchive::pack(project(), archive(), &error), qPrintable(error));
    QCOMPARE(ziptools::entryData(archive(), bottom), QByteArray("bottom"));
    QCOMPARE(ziptools::entryNames(archive()).size(), levels + 3);
}

// The entries take their times and permissions from the files, as QuaZip takes them from a
// file's path: the archive of an ordinary project is the same whichever way it was read.
void TestProjectArchive::entriesKeepTheFilesTimesAndPermissions()
{
    QVERIFY(QDir().mkpath(project() + "/task0"));
    // Each entry's permissions (st_mode bits), given last with the entries' time: an even
    // second, as a zip keeps times to two seconds.
    const QList<QPair<QString, mode_t>> entries{
        {"task0/main.mod", 0640}, {"run.sh", 0755}, {"task0", 0750}};
    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 8));
    const struct timespec time{when.toSecsSinceEpoch(), 0};
    const struct timespec times[2] = {time, time};
    for (const auto &entry : entries) {
        const QString path = project() + '/' + entry.first;
        if (entry.first != "task0") {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("content");
        }
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), entry.second), 0);
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    const QString archive = m_dir->filePath("cell.zip");
    QString error;
    QVERIFY2(ProjectArchive::pack(project(), archive, &error), qPrintable(error));

    QuaZip zip(archive);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    const QList<QuaZipFileInfo64> packed = zip.getFileInfoList64();
    QCOMPARE(packed.size(), entries.size());
    for (const QuaZipFileInfo64 &entry : packed) {
        const QuaZipNewInfo fromPath(entry.name, project() + '/' + entry.name);
        QCOMPARE(entry.externalAttr >> 16, fromPath.externalAttr >> 16);
        QCOMPARE(entry.dateTime, fromPath.dateTime);
        QCOMPARE(entry.dateTime, when);
    }
}

// A write that fails (as on a full stick) names the system's reason, not merely that the
// archive was not written; the older archive stays as it was.
void TestProjectArchive::failedWriteSaysTheSystemsReason()
{
    makeProjectAndOlderArchive();
    // The archive outgrows the limit.
    QFile data(project() + "/task0/data.bin");
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(ziptools::incompressible(256 * 1024));
    data.close();
    QString error;
    bool packed = true;
    {
        FileSizeLimit limit(64 * 1024);
        packed = ProjectArchive::pack(project(), archive(), &error);
    }
    QVERIFY(!packed);
    QCOMPARE(error, QDir::toNativeSeparators(archive()) + " could not be written: "
                        + QString::fromLocal8Bit(std::strerror(EFBIG)));
    verifyOlderArchiveKept();
}

void TestProjectArchive::folderSwappedForALinkIsNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("after"); // the entry written last before the swap
    QTest::addColumn<QString>("movedTo"); // where the folder d goes, below the test's folder
    // d's files after the first, and those of the folder below it.
    QTest::newRow("folder written in, moved beside the target") << "d/a.mod" << "moved";
    QTest::newRow("folder written in, moved within the target") << "d/a.mod" << "back/moved";
    QTest::newRow("folder above the one written in") << "d/sub/s.mod" << "moved";
}

// Another program of the same user swaps the folder d of an archive being unpacked for a link
// to a folder outside: the unpack fails, or is whole with every file inside the target;
// nothing is written where the link points.
void TestProjectArchive::folderSwappedForALinkIsNeverWrittenThrough()
{
    QFETCH(QString, after);
    QFETCH(QString, movedTo);
    const QString archive = m_dir->filePath("p.zip");
    const QStringList entries{"d/a.mod", "d/sub/s.mod", "d/sub/t.mod", "d/b.mod", "e/x.mod"};
    QList<Entry> packed;
    for (const QString &entry : entries)
        packed.append({entry, entry.toUtf8()});
    QVERIFY(ziptools::makeZip(archive, packed));
    // With a folder named as one of the archive's, as another program may have made it.
    const QString outside = m_dir->filePath("outside");
    QVERIFY(QDir().mkpath(outside + "/sub"));
    for (const char *name : {"/keep.txt", "/sub/keep.txt"}) {
        QFile kept(outside + name);
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("theirs") == 6);
    }
    const QStringList theirs = describedEntries(outside);
    const QString target = m_dir->filePath("back");
    bool swapped = false;
    ProjectArchive::setUnpackProbe([&](const QString &entry) {
        if (entry != after)
            return;
        swapped = QFile::rename(target + "/d", m_dir->filePath(movedTo))
            && QFile::link(outside, target + "/d");
    });
    QString error;
    const bool unpacked = ProjectArchive::unpack(archive, target, &error);
    ProjectArchive::setUnpackProbe({});

    QVERIFY(swapped);
    QCOMPARE(describedEntries(outside), theirs);
    if (unpacked) {
        for (const QString &entry : entries)
            QCOMPARE(ziptools::read(target + '/' + entry), entry.toUtf8());
    } else {
        QVERIFY2(error.contains("was moved or replaced while the archive was unpacked"),
                 qPrintable(error));
        QVERIFY(!QFileInfo::exists(target) && !QFileInfo(target).isSymLink());
    }
}

void TestProjectArchive::unpackWorksInTheFolderHeld_data()
{
    // What another program does while the archive is unpacked into scratch/project:
    // "scratch" moves the scratch folder away before the unpack and puts a link to the
    // outside folder at its name; "target" and "other" move the target away once its first
    // entry is written, and put such a link, or another folder, at the target's name.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("unpacked");
    QTest::newRow("scratch swapped for a link") << "scratch" << true;
    QTest::newRow("target swapped for a link") << "target" << false;
    QTest::newRow("target replaced by another folder") << "other" << false;
}

// The unpack makes its target in the folder held open, not at a path: a scratch swapped for a
// link gets every entry in the folder made, none where the link points. A failed unpack
// removes only the target it made, emptied where it was moved: a link or another folder at
// its name stays as it was, with what it leads to.
void TestProjectArchive::unpackWorksInTheFolderHeld()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, unpacked);
    const QString archive = m_dir->filePath("p.zip");
    const QList<Entry> entries{{"a.mod", "a"}, {"d/b.mod", "b"}, {"d/e/c.mod", "c"}};
    QVERIFY(ziptools::makeZip(archive, entries));
    QVERIFY(QDir().mkpath(m_dir->filePath("scratch")));
    QVERIFY(QDir().mkpath(m_dir->filePath("outside")));
    const QString target = m_dir->filePath("scratch/project");
    const mestra::Descriptor scratch(mestra::openFolder(m_dir->filePath("scratch")));
    QVERIFY(scratch.isValid());
    if (meanwhile == "scratch") {
        QVERIFY(QDir().rename(m_dir->filePath("scratch"), m_dir->filePath("moved")));
        QVERIFY(QFile::link(m_dir->filePath("outside"), m_dir->filePath("scratch")));
    }
    ProjectArchive::setUnpackProbe([&](const QString &entry) {
        if (entry != "a.mod" || meanwhile == "scratch")
            return;
        QVERIFY(QDir().rename(target, m_dir->filePath("moved")));
        if (meanwhile == "target")
            QVERIFY(QFile::link(m_dir->filePath("outside"), target));
        else
            QVERIFY(writeFile(target + "/x.mod", "theirs"));
    });
    QString error;
    const bool done = ProjectArchive::unpack(archive, scratch.fd(), target, &error);
    ProjectArchive::setUnpackProbe({});

    QCOMPARE(done, unpacked);
    QCOMPARE(describedEntries(m_dir->filePath("outside")), QStringList());
    if (unpacked) {
        QCOMPARE(describedEntries(m_dir->filePath("moved/project")),
                 (QStringList{"a.mod=a", "d/b.mod=b", "d/e/c.mod=c", "d/e=<folder>",
                              "d=<folder>"}));
        return;
    }
    QVERIFY2(error.contains("was moved or replaced while the archive was unpacked"),
             qPrintable(error));
    QCOMPARE(describedEntries(m_dir->filePath("moved")), QStringList());
    QCOMPARE(QFileInfo(target).isSymLink(), meanwhile == "target");
    QCOMPARE(describedEntries(target),
             meanwhile == "other" ? QStringList{"x.mod=theirs"} : QStringList());
}

void TestProjectArchive::namesTravelAsUtf8_data()
{
    QTest::addColumn<bool>("exported"); // packed by the station, else an older archive
    QTest::newRow("exported") << true;
    QTest::newRow("older archive without the flag") << false;
}

// An exported name says it is UTF-8 (general purpose bit 11), as a tool that follows the zip
// rule needs to read it right; the import reads a name with and without the flag.
void TestProjectArchive::namesTravelAsUtf8()
{
    QFETCH(bool, exported);
    const QString task = QString::fromUtf8("任务一/主程序.mod");
    const QString archive = m_dir->filePath("cell.zip");
    if (exported) {
        QVERIFY(QDir().mkpath(project() + QString::fromUtf8("/任务一")));
        for (const QString &file : {task, QStringLiteral("var.xml")}) {
            QFile out(project() + '/' + file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("content");
        }
        QString error;
        QVERIFY2(ProjectArchive::pack(project(), archive, &error), qPrintable(error));
    } else {
        QVERIFY(ziptools::makeZip(archive, {{task, "content"}, {"var.xml", "content"}}));
    }

    QuaZip zip(archive);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    for (const QuaZipFileInfo64 &entry : zip.getFileInfoList64())
        QCOMPARE(bool(entry.flags & 0x0800), exported);
    zip.close();
    QString error;
    QVERIFY2(ProjectArchive::unpack(archive, m_dir->filePath("back"), &error), qPrintable(error));
    QCOMPARE(ziptools::read(m_dir->filePath("back/") + task), QByteArray("content"));
}

QTEST_GUILESS_MAIN(TestProjectArchive)
#include "tst_projectarchive.moc"
