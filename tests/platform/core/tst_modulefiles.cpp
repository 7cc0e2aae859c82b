/*
 * Tests how the module tree is read from and written to JSON and XML files, and the file helpers
 * beneath those reads and writes. Reads go through ModuleManager's readFromJson, importFromJson
 * and readFromXmlFile, or through TreeData, which parses a file into flat entries that TreeFill
 * then applies to a node a slice at a time. Writes go through exportToJson, writeToXmlFile,
 * TreeSnapshot, writeJsonFile and the replaceFile and saveWhole helpers, which either put the
 * whole new file at the name or leave the old one there. Each test works in a fresh QTemporaryDir
 * made in init, and cleanup clears the shared root node so nodes set by one test do not leak into
 * the next. Helpers from the test folder cap the file size, tell whether a reader waited on a
 * FIFO, and list a folder's entries as name=content.
 */
#include "../../cutwrite.h"
#include "../../fiforescue.h"
#include "../../filesizelimit.h"
#include "../../folderentries.h"

#include <core/doral.h>
#include <core/regularfile.h>
#include <core/savefile.h>
#include <core/treedata.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using doral::ModuleManager;
using doral::ModuleObject;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one read the
// same.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Serialises either kind of top-level value compactly so tests compare bytes; any value that is
// neither an array nor an object goes through toObject and becomes {}.
QByteArray compact(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Five records of a name, a list and a text XML cannot carry as it is.
QJsonArray fiveRecords()
{
    QJsonArray records;
    // The names r0 to r4 keep the records apart, so a fill or copy that mixed up their order would
    // show in the comparison.
    for (int i = 0; i < 5; ++i)
        records.append(QJsonObject{{"name", QStringLiteral("r%1").arg(i)},
                                   {"pos", QJsonArray{i, 0.5, -1}},
                                   {"note", QStringLiteral("a\rb")}});
    return records;
}

// A node with a value of every kind the files carry, and names and texts that need escapes.
void fillOddNode(ModuleObject *top)
{
    top->set(nullptr, "text", QStringLiteral("a<b>&c\"d'e\tf\ng"));
    top->set(nullptr, "cr", QStringLiteral("x\r\ny\r"));
    top->set(nullptr, "ctrl", QStringLiteral("a\x01" "b"));
    top->set(nullptr, "wide", QString::fromUtf8("点1é\U0001F600"));
    // A null QString and an empty one; the layouts below write both as the same self-closed string
    // element.
    top->set(nullptr, "empty", QString());
    top->set(nullptr, "emptys", QString(""));
    top->set(nullptr, "t", true);
    top->set(nullptr, "i", 42);
    // 2 to the 40th, 1099511627776, does not fit in 32 bits, yet the layout keeps it as type i,
    // not as a real.
    top->set(nullptr, "big", qlonglong(1) << 40);
    top->set(nullptr, "d", 0.1);
    // 3.0 is written as 3 but keeps type d, so it reads back as a real.
    top->set(nullptr, "dint", 3.0);
    top->set(nullptr, "de", 1e21);
    // Negative zero is written as 0 and NaN as nan.
    top->set(nullptr, "neg", -0.0);
    top->set(nullptr, "nan", qQNaN());
    // A map-valued member: in the layout its members come out sorted, a before k, and its numbers
    // carry type d.
    top->set(nullptr, "map", QVariantMap{{"k", 1}, {"a", QVariantList{1, "x"}}});
    // A QByteArray is written as a string, escaped like any other text.
    top->set(nullptr, "u", QVariant(QByteArray("by<tes")));
    // Names with #n create list elements: l becomes a list whose element 0 is a real and whose
    // element 1 is an object holding f.
    top->set(nullptr, "l.#0", 1.5);
    top->set(nullptr, "l.#1.f", QStringLiteral("v"));
    // A name with a space, markup characters, a line feed and a tab, which the name attribute
    // carries as entity and character references.
    top->set(nullptr, "sp ace&\"<\n\t", 1);
    // eo is inserted by name and given an empty map, el is built apart and given an empty list;
    // both are written as self-closed elements of type obj and list.
    top->insert(nullptr, "eo");
    top->cmobj("eo")->set(nullptr, QVariantMap{});
    auto *list = new ModuleObject("el");
    list->set(nullptr, QVariantList{});
    top->insert(nullptr, list);
    // An invalid QVariant, written with type null.
    top->set(nullptr, "nul", QVariant());
}

// Every entry of plain data on a line: name, shape, span, value type and value.
QString describe(const doral::TreeData &data)
{
    QString text;
    // Dumps the entries in order, so comparing two dumps compares the names, shapes, spans, value
    // types and values of two parses at once.
    for (int i = 0; i < data.size(); ++i) {
        const doral::TreeData::Entry &entry = data.at(i);
        text += QStringLiteral("%1|%2|%3|%4|%5\n")
                    .arg(entry.name)
                    .arg(entry.shape)
                    .arg(entry.span)
                    .arg(QLatin1String(entry.value.typeName()))
                    .arg(entry.value.toString());
    }
    return text;
}

} // namespace

class TestModuleFiles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // reset deletes the previous QTemporaryDir, which removes that folder and whatever the
        // last test left in it.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { doral::m()->rootMobj()->clear(this, true, true); }

    void cacheOverlaysTemplate();
    void unusableCacheChangesNothing_data();
    void unusableCacheChangesNothing();
    void exportWritesSortedMembers();
    void exportOfAbsentNodeWritesNothing();
    void readFromJson_data();
    void readFromJson();
    void xmlFileRoundTrip();
    void xmlReadStartsFromEmptyNode();
    void missingXmlLeavesNodeEmpty();
    void corruptXmlKeepsNode();
    void failedWriteLeavesOldFile_data();
    void failedWriteLeavesOldFile();
    void followWriteFailsWhole_data();
    void followWriteFailsWhole();
    void savedBytesFailWhole_data();
    void savedBytesFailWhole();
    void replacingWriteNeverFollowsALink_data();
    void replacingWriteNeverFollowsALink();
    void failedFolderSyncFailsTheWrite_data();
    void failedFolderSyncFailsTheWrite();
    void failedWriteNamesTheSystemsReason_data();
    void failedWriteNamesTheSystemsReason();
    void noTidyFailsAWriteUnderWay();
    void convertToUtf8_data();
    void convertToUtf8();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void noFollowOpenTakesTheFileItselfOnly_data();
    void noFollowOpenTakesTheFileItselfOnly();
    void resourcesAreRead();
    void wholeReadGivesTheFile_data();
    void wholeReadGivesTheFile();
    void fillInSlicesGivesWhatOneReadGives_data();
    void fillInSlicesGivesWhatOneReadGives();
    void fillStopsWhenItsNodeGoes();
    void snapshotInSlicesWritesWhatOneSnapshotWrites_data();
    void snapshotInSlicesWritesWhatOneSnapshotWrites();
    void snapshotOfANodeGoneMeanwhileIsEmpty();
    void xmlLayoutStaysAsItWas_data();
    void xmlLayoutStaysAsItWas();
    void loneSurrogateLeavesTheFileWhole();
    void xmlReadersAgree_data();
    void xmlReadersAgree();
    void realsReadOnlyFiniteNumbers_data();
    void realsReadOnlyFiniteNumbers();
    void jsonTextIsQJsonDocuments_data();
    void jsonTextIsQJsonDocuments();
    void jsonImportAgreesWithQJsonDocument_data();
    void jsonImportAgreesWithQJsonDocument();
    void jsonImportLeavesMembersOut();

private:
    // Every file a test touches lies in this test's own temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestModuleFiles::cacheOverlaysTemplate()
{
    writeFile(path("robot.json"), R"({"jwd":{"enable":false,"port":10},"level":1,
                                      "list":[1,2,3],"only_template":"t"})");
    writeFile(path("cache.json"), R"({"jwd":{"enable":true},"list":[7],"only_cache":"c"})");
    // The template is read first into plova.robot.
    QVERIFY(ModuleManager::importFromJson(this, path("robot.json"), "plova.robot", false, true));
    ModuleObject *enable = doral::m("plova.robot.jwd.enable");
    QSignalSpy spy(enable, &ModuleObject::changed);
    // The cache then overlays it: objects merge key by key (jwd gains enable true and keeps port
    // 10), a list is replaced whole ([1,2,3] becomes [7]), and keys found in only one file
    // survive.
    QVERIFY(ModuleManager::importFromJson(this, path("cache.json"), "plova.robot", true, true));
    // The node for jwd.enable is the same object after the overlay and emits changed exactly once,
    // so it was updated in place rather than rebuilt.
    QCOMPARE(doral::m("plova.robot.jwd.enable"), enable);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(compact(doral::m("plova.robot")->exportToJson()),
             QByteArray(R"({"jwd":{"enable":true,"port":10},"level":1,"list":[7],)"
                        R"("only_cache":"c","only_template":"t"})"));
}

void TestModuleFiles::unusableCacheChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("truncated") << QByteArray(R"({"level": 3, "jwd": {)") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("not json") << QByteArray("level=3") << true;
}

void TestModuleFiles::unusableCacheChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    doral::m()->rootMobj()->importFromJson(this, QJsonObject{{"robot", QJsonObject{
                                                                  {"level", 1}}}});
    // In the missing row no file is written, and the row's content goes unused.
    if (present)
        writeFile(path("bad.json"), content);
    QSignalSpy spy(doral::m("robot.level"), &ModuleObject::changed);
    // Whether the file is missing, empty, cut short or not JSON at all, the import fails before
    // touching the tree: no changed signal fires and level stays 1.
    QVERIFY(!ModuleManager::importFromJson(this, path("bad.json"), "robot"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(doral::m("robot.level")->getInt(), 1);
    // readFromJson gives null for each of the same files.
    QVERIFY(ModuleManager::readFromJson(path("bad.json")).isNull());
}

void TestModuleFiles::exportWritesSortedMembers()
{
    ModuleObject *root = doral::m()->rootMobj();
    root->set(this, "plova.help.zeta", 1);
    root->set(this, "plova.help.alpha.tasks", QVariantList());
    root->set(this, "plova.help.mid", "m");
    // Members were set as zeta, alpha, mid; the file lists them alphabetically. The cache
    // subfolder does not exist beforehand, so the export creates it.
    QVERIFY(ModuleManager::exportToJson(this, "plova.help", path("cache/help.json")));
    const QByteArray text = readFile(path("cache/help.json"));
    QVERIFY(text.indexOf("\"alpha\"") < text.indexOf("\"mid\""));
    QVERIFY(text.indexOf("\"mid\"") < text.indexOf("\"zeta\""));
    // The empty QVariantList comes out as [], and the nested node as an object.
    QCOMPARE(compact(QJsonDocument::fromJson(text).object()),
             QByteArray(R"({"alpha":{"tasks":[]},"mid":"m","zeta":1})"));
    // Importing the file under copy gives a tree that exports the same JSON as the source.
    QVERIFY(ModuleManager::importFromJson(this, path("cache/help.json"), "copy"));
    QCOMPARE(compact(doral::m("copy")->exportToJson()),
             compact(doral::m("plova.help")->exportToJson()));
}

void TestModuleFiles::exportOfAbsentNodeWritesNothing()
{
    writeFile(path("keep.json"), R"({"old":true})");
    // A node that does not exist fails the export, and the file already at the target keeps its
    // bytes.
    QVERIFY(!ModuleManager::exportToJson(this, "no.such.node", path("keep.json")));
    QCOMPARE(readFile(path("keep.json")), QByteArray(R"({"old":true})"));
}

void TestModuleFiles::readFromJson_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("object") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1})");
    QTest::newRow("array") << QByteArray("[1,2]") << QByteArray("[1,2]");
    // A leading UTF-8 byte-order mark is skipped before parsing.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}")
                                     << QByteArray(R"({"a":1})");
    QTest::newRow("broken") << QByteArray("{\"a\":") << QByteArray();
}

void TestModuleFiles::readFromJson()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    writeFile(path("r.json"), content);
    const QJsonValue value = ModuleManager::readFromJson(path("r.json"));
    // An empty expected value marks the broken row, which must read as null.
    if (expected.isEmpty())
        QVERIFY(value.isNull());
    else
        QCOMPARE(compact(value), expected);
    // A file that does not exist also reads as null.
    QVERIFY(ModuleManager::readFromJson(path("absent.json")).isNull());
}

void TestModuleFiles::xmlFileRoundTrip()
{
    ModuleObject list("_list");
    list.importFromJson(this, QJsonDocument::fromJson(R"([
        {"name":"task0","priority":1.5,"auto_start":true,"files":[{"name":"main"}]},
        {"name":"task1","description":"","pre_task":null,"files":[]}])").array());
    // id is set as an int after the import, so its type is known when it is read back.
    list.cmobj(0)->set(this, "id", 7);
    QVERIFY(ModuleManager::writeToXmlFile(path("task.xml"), &list, true));
    // The file opens with an XML declaration.
    QVERIFY(readFile(path("task.xml")).startsWith("<?xml"));
    ModuleObject back("other");
    QSignalSpy added(&back, &ModuleObject::added);
    QVERIFY(ModuleManager::readFromXmlFile(this, &back, path("task.xml")));
    // The two list elements each emit added on the fresh node; the target's own name, other, does
    // not have to match the written one.
    QCOMPARE(added.count(), 2);
    QCOMPARE(compact(back.exportToJson()), compact(list.exportToJson()));
    // The type attribute carries types across: id reads back as an Int, not a double, and
    // auto_start as a bool.
    QCOMPARE(back.rmobj("#0.id")->get().userType(), int(QMetaType::Int));
    QCOMPARE(back.rmobj("#0.auto_start")->get(), QVariant(true));
}

void TestModuleFiles::xmlReadStartsFromEmptyNode()
{
    ModuleObject source("_list");
    source.set(this, QStringList{"a"});
    QVERIFY(ModuleManager::writeToXmlFile(path("one.xml"), &source));
    ModuleObject target("_list");
    target.set(this, QStringList{"x", "y", "z"});
    target.set(this, "#0.extra", 1);
    QSignalSpy removed(&target, &ModuleObject::removed);
    QVERIFY(ModuleManager::readFromXmlFile(this, &target, path("one.xml")));
    // The target's three elements are removed, with three removed signals, before the single
    // written element is filled in, so neither the old elements nor the extra field survive.
    QCOMPARE(removed.count(), 3);
    QCOMPARE(compact(target.exportToJson()), QByteArray(R"(["a"])"));
}

void TestModuleFiles::missingXmlLeavesNodeEmpty()
{
    ModuleObject target("_list");
    target.set(this, QStringList{"x"});
    QVERIFY(!ModuleManager::readFromXmlFile(this, &target, path("none.xml")));
    // A missing file fails the read, yet the node has been emptied; a corrupt file, below, keeps
    // the node instead.
    QCOMPARE(target.size(), 0);
}

void TestModuleFiles::corruptXmlKeepsNode()
{
    writeFile(path("bad.xml"), "<?xml version=\"1.0\"?><mobj name=\"_list\" t=\"list\"><mobj");
    ModuleObject target("_list");
    target.set(this, QStringList{"x"});
    // The document breaks off inside an element; the read fails without changing the target, which
    // still holds x.
    QVERIFY(!ModuleManager::readFromXmlFile(this, &target, path("bad.xml")));
    QCOMPARE(target.get().toStringList(), QStringList{"x"});
}

void TestModuleFiles::failedWriteLeavesOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("replacing"); // written as a name the station chose itself
    QTest::newRow("json export") << "json" << false;
    QTest::newRow("xml record file") << "xml" << false;
    QTest::newRow("xml record file, link refused") << "xml" << true;
}

void TestModuleFiles::failedWriteLeavesOldFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, replacing);
    // The file must still hold exactly these bytes after the failed save.
    const QByteArray old = "<old content that must survive/>";
    const QString file = path("target." + kind);
    writeFile(file, old);
    ModuleObject *root = doral::m()->rootMobj();
    QStringList big;
    // 5000 records of about 25 bytes each make well over 100000 bytes of output, far past the
    // 4096-byte limit.
    for (int i = 0; i < 5000; ++i)
        big << QStringLiteral("record %1 with some text").arg(i);
    root->set(this, "big.list", big);
    // Only the link-refused row passes Refuse; the other rows use Follow.
    const doral::FileLink link = replacing ? doral::FileLink::Refuse : doral::FileLink::Follow;
    const auto save = [&] {
        // json exports the node big by its path; xml writes the node itself indented, with the
        // row's link rule.
        return kind == "json" ? ModuleManager::exportToJson(this, "big", file)
                              : ModuleManager::writeToXmlFile(file, doral::m("big"), true, link);
    };
    bool written = true;
    {
        // The limit holds for this scope only, so the retry further down runs without it.
        FileSizeLimit limit(4096);
        written = save();
    }
    QVERIFY(!written);
    QCOMPARE(readFile(file), old);
    // Only the target is left in the folder: the failed save leaves no other file beside it.
    const QStringList leftovers = QDir(m_dir->path()).entryList(QDir::Files);
    QCOMPARE(leftovers, QStringList{"target." + kind});
    // Without the limit the same save succeeds and writes the large content, which shows the
    // failure came from the limit.
    QVERIFY(save());
    QVERIFY(readFile(file).size() > 100000);
}

void TestModuleFiles::followWriteFailsWhole_data()
{
    QTest::addColumn<int>("limit"); // the largest file the disk takes, in bytes
    QTest::addColumn<int>("size");  // about the bytes written
    QTest::newRow("small, no byte taken") << 0 << 300;
    QTest::newRow("small, cut short") << 50 << 300;
    // Past the device's buffer the bytes go straight to the disk, which takes a part of them
    // and names no reason for it.
    QTest::newRow("large, cut short") << 10000 << 100000;
}

// A write smaller than the device's buffer goes to the disk only when it is flushed, a larger
// one at once: whichever the disk refuses fails the save, with the system's reason in the
// log, and keeps the older file.
void TestModuleFiles::followWriteFailsWhole()
{
    QFETCH(int, limit);
    QFETCH(int, size);
    const QString file = path("settings.json");
    // The old file is 312 bytes: the 9-byte opening, 300 o characters and the 3-byte ending.
    const QByteArray old = QByteArray("{\"old\": \"") + QByteArray(300, 'o') + "\"}\n";
    writeFile(file, old);
    QJsonObject value;
    // Twenty members of size/20 characters each, so the values total about size bytes: 15
    // characters each for 300, 5000 each for 100000.
    for (int i = 0; i < 20; ++i)
        value.insert(QStringLiteral("key%1").arg(i), QString(size / 20, QLatin1Char('v')));
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    // The test expects this debug line to name the file and the system's text for EFBIG; the path
    // is escaped because a temporary path may hold regular-expression characters.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("cannot write %1: %2")
        .arg(QRegularExpression::escape(file), reason)));
    bool written = true;
    {
        FileSizeLimit fileSize{rlim_t(limit)};
        written = ModuleManager::writeToJson(file, value);
    }
    QVERIFY(!written);
    // The folder holds settings.json with its old bytes and nothing else.
    QCOMPARE(describedEntries(m_dir->path()), QStringList{"settings.json=" + old});
}

void TestModuleFiles::savedBytesFailWhole_data()
{
    QTest::addColumn<int>("limit"); // the largest file the disk takes, in bytes
    QTest::addColumn<int>("size");  // the bytes saved
    QTest::newRow("small, no byte taken") << 0 << 100;
    QTest::newRow("small, cut short") << 50 << 100;
    // Past the device's buffer the bytes go straight to the disk, which takes a part of them
    // and names no reason for it.
    QTest::newRow("large, cut short") << 20000 << 100000;
}

// A save of bytes (the simulator's state file, the generated arm models, the start-up entry)
// is done with all of them on the disk or not at all: the older file stays, and the reason
// is the system's.
void TestModuleFiles::savedBytesFailWhole()
{
    QFETCH(int, limit);
    QFETCH(int, size);
    const QString file = path("state.json");
    writeFile(file, "old");
    QString why;
    bool saved = true;
    {
        FileSizeLimit fileSize{rlim_t(limit)};
        // The reason comes back through the QString pointer.
        saved = doral::saveWhole(file, QByteArray(size, 'x'), &why);
    }
    QVERIFY(!saved);
    QCOMPARE(why, QString::fromLocal8Bit(std::strerror(EFBIG)));
    // The three old bytes stay, and no other file appears.
    QCOMPARE(describedEntries(m_dir->path()), QStringList{"state.json=old"});
}

void TestModuleFiles::replacingWriteNeverFollowsALink_data()
{
    QTest::addColumn<QString>("standing"); // what stands at the name before the write
    QTest::addColumn<bool>("writes");      // the writer delivers all its bytes
    QTest::newRow("link to an outside file") << "link" << true;
    QTest::newRow("dangling link") << "dangling link" << true;
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("link, the writer fails") << "link" << false;
    QTest::newRow("regular file, the writer fails") << "file" << false;
}

// The name ends up a regular file with the new content, a link there replaced rather than
// written through, as when a link is put in place after the writer looked; a failed write
// leaves what stood there and no temporary file.
void TestModuleFiles::replacingWriteNeverFollowsALink()
{
    QFETCH(QString, standing);
    QFETCH(bool, writes);
    // outside holds a file beyond the project folder that a link at the name could point to.
    QVERIFY(QDir().mkpath(path("outside")) && QDir().mkpath(path("project")));
    writeFile(path("outside/secret"), "theirs");
    const QString name = path("project/var.xml");
    if (standing == "link")
        QVERIFY(QFile::link(path("outside/secret"), name));
    else if (standing == "dangling link")
        QVERIFY(QFile::link(path("outside/none"), name));
    // A regular file with owner read and write and group read, so the test can check that the
    // replacement keeps these permissions.
    if (standing == "file") {
        writeFile(name, "old");
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner
                                                | QFile::ReadGroup));
    }
    // Both folders are described before the write, for comparison afterwards.
    const QStringList outside = describedEntries(path("outside"));
    const QStringList before = describedEntries(path("project"));
    QString why;
    // The writer succeeds only if all 3 bytes are accepted and the row lets it succeed.
    const bool written = doral::replaceFile(name, [writes](QFileDevice *out) {
        return out->write("new") == 3 && writes;
    }, &why);
    QCOMPARE(written, writes);
    // Whatever stood at the name, the outside folder is unchanged, so no write went through a
    // link.
    QCOMPARE(describedEntries(path("outside")), outside);
    if (!writes) {
        // After a failed write the project folder is as it was, and a link stays a link.
        QCOMPARE(describedEntries(path("project")), before);
        QCOMPARE(QFileInfo(name).isSymLink(), standing == "link");
        return;
    }
    // A successful write leaves no reason.
    QVERIFY(why.isEmpty());
    QVERIFY(!QFileInfo(name).isSymLink());
    QCOMPARE(describedEntries(path("project")), QStringList{"var.xml=new"});
    if (standing == "file") {
        // The old permissions carry over to the new file; for a file the process owns, Qt reports
        // the User flags alongside the Owner ones.
        QCOMPARE(QFile::permissions(name),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                     | QFile::ReadGroup);
    }
}

void TestModuleFiles::failedFolderSyncFailsTheWrite_data()
{
    QTest::addColumn<int>("fault"); // what the folder sync answers; 0: the real sync
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("follow"); // the writer that follows a link at the name (saveWhole)
    // Every case runs for both writers, replaceFile and saveWhole.
    for (const bool follow : {false, true}) {
        const char *const writer = follow ? "save file" : "replace";
        QTest::addRow("%s: synced", writer) << 0 << true << follow;
        QTest::addRow("%s: sync fails", writer) << EIO << false << follow;
        QTest::addRow("%s: no folder sync on this file system", writer)
            << EINVAL << true << follow;
    }
}

// A write is done once its rename is on the disk: a folder sync that fails fails the write,
// with the system's reason, and leaves no temporary file.
void TestModuleFiles::failedFolderSyncFailsTheWrite()
{
    QFETCH(int, fault);
    QFETCH(bool, written);
    QFETCH(bool, follow);
    const QString name = path("var.xml");
    writeFile(name, "old");
    QString why;
    // The fault is reset straight after the write, before any check can return early, so later
    // tests always get the real sync.
    doral::setFolderSyncFault(fault);
    const bool done = follow ? doral::saveWhole(name, "new", &why)
                             : doral::replaceFile(name, [](QFileDevice *out) {
                                   return out->write("new") == 3;
                               }, &why);
    doral::setFolderSyncFault(0);
    QCOMPARE(done, written);
    // A failure must give the system's text for the injected error number.
    QCOMPARE(why, written ? QString() : QString::fromLocal8Bit(std::strerror(fault)));
    // Whatever the sync answered, the folder holds var.xml with the new content and nothing else:
    // the rename has already happened.
    QCOMPARE(describedEntries(m_dir->path()), QStringList{"var.xml=new"});
}

void TestModuleFiles::failedWriteNamesTheSystemsReason_data()
{
    QTest::addColumn<QString>("writer"); // how the writer meets the full disk
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("follow"); // the writer that follows a link at the name (SaveFile)
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const bool follow : {false, true}) {
        const char *const writer = follow ? "save file" : "replace";
        // Each row name starts with the writer's name, so the names stay unique across both rounds
        // of the loop.
        const auto row = [writer](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", writer, name);
        };
        row("one write, taken in part") << "one write" << tooLarge << follow;
        row("small writes, the last cut short") << "until one fails" << tooLarge << follow;
        // As QuaZip goes on after a failed write: a seek, and a write after it, clear the
        // device's error.
        row("small writes past the limit, a seek, a write") << "goes on" << tooLarge << follow;
        // A text stream hands the device more than its buffer at once and never looks at
        // what the write answered: the part the disk did not take is known to the device only.
        row("a text stream, its status not looked at") << "text stream" << tooLarge << follow;
        // A writer that gives up without any failed write gets not written rather than a system
        // reason.
        row("the writer refuses, nothing failed") << "refuses" << "not written" << follow;
    }
}

// A write that fails on a full disk (here the largest file this process may write) names
// the system's reason, whatever the writer did after it, and whether it looked at what each
// write answered or not; only a writer that gave up without a failed write is "not
// written". The old file stays, and no temporary. Both writers, the one that replaces a
// link at the name and the one that writes where it points, behave alike.
void TestModuleFiles::failedWriteNamesTheSystemsReason()
{
    QFETCH(QString, writer);
    QFETCH(QString, reason);
    QFETCH(bool, follow);
    const QString name = path("var.xml");
    writeFile(name, "old");
    // Every write is a multiple of this 1000-byte chunk.
    const QByteArray chunk(1000, 'x');
    const auto write = [&](QFileDevice *out) {
        if (writer == "one write")
            return out->write(chunk.repeated(40)) == 40 * chunk.size();
        if (writer == "until one fails") {
            // Writes 1000 bytes at a time until a write comes back short, about the eleventh under
            // this limit, then reports failure.
            while (out->write(chunk) == chunk.size()) {
            }
            return false;
        }
        if (writer == "goes on") {
            bool all = true;
            // Thirty writes of 1000 bytes, 30000 in all; then a seek to the start and a one-byte
            // write, which both succeed, so the earlier failure must still be remembered.
            for (int i = 0; i < 30; ++i)
                all = out->write(chunk) == chunk.size() && all;
            all = out->seek(0) && all;
            return out->write("x") == 1 && all;
        }
        if (writer == "text stream") {
            QTextStream stream(out);
            // 40000 characters through a QTextStream; the writer returns true whatever the writes
            // answered.
            stream << QString(40000, QLatin1Char('x'));
            stream.flush();
            return true;
        }
        // Any other row is a writer that gives up without writing.
        return false;
    };
    QString why;
    bool written = true;
    {
        // Both writers work under a 10000-byte cap that ends with this scope.
        FileSizeLimit limit(10000);
        if (!follow) {
            written = doral::replaceFile(name, write, &why);
        } else {
            doral::SaveFile out(name);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The following writer is a SaveFile committed by commitWhole; when the writer itself
            // reports failure, the comma expression takes the reason from SaveFile::reason and
            // yields false.
            written = write(&out) ? doral::commitWhole(&out, &why) : (why = out.reason(), false);
        }
    }
    QVERIFY(!written);
    QCOMPARE(why, reason);
    // After the failure the folder holds the old var.xml and nothing else.
    QCOMPARE(describedEntries(m_dir->path()), QStringList{"var.xml=old"});
}

// Other processes write while tidies run back to back, each taking every temporary that no
// write holds (all are older than its time): a tidy that comes between a temporary's
// creation and its writer's lock fails no write, and nothing is left behind.
void TestModuleFiles::noTidyFailsAWriteUnderWay()
{
    // The nested folder lies under ws, the folder each tidy is given.
    const QString folder = path("ws/RC1/cell");
    QVERIFY(QDir().mkpath(folder));
    // Each writer replaces its own file 150 times.
    const int rounds = 150;
    const QDateTime later = QDateTime::currentDateTime().addSecs(3600);
    // raceChildren gets three writers, the w-th writing f<w>.xml, the tidy, and 60000 ms; it gives
    // the number of writers that failed, and a negative number when one did not end within that
    // time.
    const int failed = raceChildren(
        3,
        [&folder](int w) {
            const QString file = QDir(folder).filePath(QStringLiteral("f%1.xml").arg(w));
            bool done = true;
            // A writer stops at its first failed replace and reports it.
            for (int i = 0; done && i < rounds; ++i) {
                done = doral::replaceFile(file, [](QFileDevice *out) {
                    return out->write("x") == 1;
                });
            }
            return done;
        },
        [this, &later] { doral::removeLeftTemporaries(path("ws"), 2, 2, later); }, 60000);
    QVERIFY2(failed >= 0, "a writer did not end within a minute");
    QCOMPARE(failed, 0);
    // A final tidy after all writers have ended leaves exactly the three files, each holding x.
    doral::removeLeftTemporaries(path("ws"), 2, 2, later);
    QCOMPARE(describedEntries(folder), (QStringList{"f0.xml=x", "f1.xml=x", "f2.xml=x"}));
}

void TestModuleFiles::convertToUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString chinese = QString::fromUtf8("主函数 main");
    QTest::newRow("utf-8") << chinese.toUtf8() << chinese;
    // The byte-order mark is dropped from the text.
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + chinese.toUtf8() << chinese;
    // The same text in GB18030 decodes to what the UTF-8 form gives.
    QTest::newRow("gb18030") << QTextCodec::codecForName("GB18030")->fromUnicode(chinese)
                             << chinese;
    QTest::newRow("ascii") << QByteArray("plain") << QString("plain");
}

void TestModuleFiles::convertToUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(ModuleManager::convertToUtf8(bytes), text);
}

void TestModuleFiles::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("throughLink");
    // Four readers, each tried on a FIFO at the name and on a link that points to a FIFO.
    for (const char *reader : {"xml", "json import", "json", "whole read"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, FIFO").arg(reader))) << reader << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, link to a FIFO").arg(reader)))
            << reader << true;
    }
}

// A FIFO named like a record file would hold the reader until something writes to it: it is
// refused at once, and the node keeps what it held.
void TestModuleFiles::onlyRegularFilesAreRead()
{
    QFETCH(QString, reader);
    QFETCH(bool, throughLink);
    const QString file = path("var.xml");
    const QString fifo = throughLink ? path("pipe") : file;
    // mkfifo gives 0 on success; the FIFO lies at the name itself or behind the link.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    if (throughLink)
        QVERIFY(QFile::link(fifo, file));
    ModuleObject target("_list");
    target.set(this, QStringList{"x"});
    // rescue.finish() below tells whether a reader waited on the FIFO.
    FifoRescue rescue(fifo);
    bool read = true;
    if (reader == "xml")
        read = ModuleManager::readFromXmlFile(this, &target, file);
    else if (reader == "json import")
        read = ModuleManager::importFromJson(this, file, "fifo.test");
    else if (reader == "json")
        read = !ModuleManager::readFromJson(file).isNull();
    // bytes starts as kept, so a refused read can be seen to leave the caller's buffer alone.
    QByteArray bytes("kept");
    QString why;
    if (reader == "whole read")
        read = doral::readRegularFile(file, &bytes, &why);
    QVERIFY2(!rescue.finish(), "the reader waited on the FIFO");
    QVERIFY(!read);
    QCOMPARE(target.get().toStringList(), QStringList{"x"});
    QCOMPARE(bytes, QByteArray("kept"));
    if (reader == "whole read")
        QCOMPARE(why, QStringLiteral("not a regular file"));
}

void TestModuleFiles::noFollowOpenTakesTheFileItselfOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // empty: opened
    QTest::newRow("regular file") << "plain.mod" << "";
    // folder is a link to the temporary folder itself, so folder/plain.mod is plain.mod reached
    // through a link on its path, which is followed.
    QTest::newRow("file below a linked folder") << "folder/plain.mod" << "";
    QTest::newRow("link to a file") << "link.mod" << "a symbolic link";
    // With links refused, any link at the final name is refused, whether it points to a file, to
    // nothing or to a FIFO.
    QTest::newRow("dangling link") << "dangling.mod" << "a symbolic link";
    QTest::newRow("link to a FIFO") << "pipe.mod" << "a symbolic link";
    // A FIFO is not a link, so it is refused as not a regular file.
    QTest::newRow("FIFO") << "pipe" << "not a regular file";
}

// Opened once and looked at through the descriptor: a file swapped for a link after a check
// of its name is not read through the link. Links on the path above it are followed.
void TestModuleFiles::noFollowOpenTakesTheFileItselfOnly()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    writeFile(path("plain.mod"), "PROC x()");
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);
    QVERIFY(QFile::link(path("plain.mod"), path("link.mod")));
    QVERIFY(QFile::link(path("gone.mod"), path("dangling.mod")));
    QVERIFY(QFile::link(path("pipe"), path("pipe.mod")));
    QVERIFY(QFile::link(m_dir->path(), path("folder")));
    QFile file(path(name));
    FifoRescue rescue(path("pipe"));
    QString why;
    // The open succeeds exactly when no reason is expected.
    QCOMPARE(doral::openRegularFile(&file, &why, doral::FileLink::Refuse), reason.isEmpty());
    QVERIFY2(!rescue.finish(), "the open waited on the FIFO");
    QCOMPARE(why, reason);
    // The opened file reads the content of plain.mod.
    if (reason.isEmpty())
        QCOMPARE(file.readAll(), QByteArray("PROC x()"));
    // Following links, the link to a file opens as the file.
    QFile followed(path("link.mod"));
    QVERIFY(doral::openRegularFile(&followed, &why, doral::FileLink::Follow));
    QCOMPARE(followed.readAll(), QByteArray("PROC x()"));
}

void TestModuleFiles::wholeReadGivesTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("throughLink");
    QByteArray large;
    // Lines are appended until the content reaches 300000 bytes.
    for (int i = 0; large.size() < 300000; ++i)
        large += "VAR num n" + QByteArray::number(i) + " := " + QByteArray::number(i * 7) + ";\n";
    QTest::newRow("empty file") << "empty.mod" << QByteArray() << false;
    QTest::newRow("one line, no line feed") << "one.mod" << QByteArray("PROC main()") << false;
    // Every byte value from 0 to 255, twenty times over: 5120 bytes, zero bytes among them.
    QTest::newRow("bytes of every value") << "all.bin" << [] {
        QByteArray all;
        for (int i = 0; i < 256 * 20; ++i)
            all += char(i % 256);
        return all;
    }() << false;
    QTest::newRow("larger than any buffer") << "large.mod" << large << false;
    // The content is read through a link named link that points to linked.mod.
    QTest::newRow("through a link") << "linked.mod" << QByteArray("PROC linked()\n") << true;
}

// The content as a file device reads it, whatever its size; the file's name may be a link.
void TestModuleFiles::wholeReadGivesTheFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, throughLink);
    writeFile(path(name), content);
    const QString file = throughLink ? path("link") : path(name);
    if (throughLink)
        QVERIFY(QFile::link(path(name), file));
    // bytes starts non-empty; a successful read replaces it rather than appending.
    QByteArray bytes("left over");
    QString why;
    QVERIFY2(doral::readRegularFile(file, &bytes, &why), qPrintable(why));
    QCOMPARE(bytes.size(), content.size());
    QCOMPARE(bytes, content);
    // A missing file fails with a reason and leaves bytes as the last read left it.
    QVERIFY(!doral::readRegularFile(path("missing.mod"), &bytes, &why));
    QVERIFY(!why.isEmpty());
    QCOMPARE(bytes, content);
    // A Qt resource path is read as well, here without a reason pointer.
    QVERIFY(doral::readRegularFile(QStringLiteral(":/modulefiles/template.json"), &bytes));
    QCOMPARE(bytes, QByteArray("{\"from\": \"resource\"}\n"));
}

// The templates are compiled-in resources: still read.
void TestModuleFiles::resourcesAreRead()
{
    QCOMPARE(compact(ModuleManager::readFromJson(QStringLiteral(":/modulefiles/template.json"))),
             QByteArray(R"({"from":"resource"})"));
}

// A file read in slices (one record or more a step) ends as one read in one go ends: emptying
// announces every record as new; reusing refills the records there in place and removes the
// surplus.
void TestModuleFiles::fillInSlicesGivesWhatOneReadGives_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("removed");
    // Emptying a list of 7 records: 7 removed, then 5 added.
    QTest::newRow("emptying") << int(doral::TreeFill::Emptying) << 7 << 5 << 7;
    // Reusing 3 old records: they are refilled in place and 2 are added.
    QTest::newRow("reusing fewer") << int(doral::TreeFill::Reusing) << 3 << 2 << 0;
    // Reusing 7: 5 are refilled in place and the 2 extra are removed, with none added.
    QTest::newRow("reusing more") << int(doral::TreeFill::Reusing) << 7 << 0 << 2;
}

void TestModuleFiles::fillInSlicesGivesWhatOneReadGives()
{
    QFETCH(int, mode);
    QFETCH(int, before);
    QFETCH(int, added);
    QFETCH(int, removed);
    const QJsonArray records = fiveRecords();
    ModuleObject source("_list");
    source.importFromJson(this, records);
    QVERIFY(ModuleManager::writeToXmlFile(path("r.xml"), &source));

    ModuleObject target("_list");
    QJsonArray old;
    // The old records hold name old and an extra field, neither of which may survive the fill.
    for (int i = 0; i < before; ++i)
        old.append(QJsonObject{{"name", "old"}, {"extra", true}});
    target.importFromJson(this, old);
    QSignalSpy addedSpy(&target, &ModuleObject::added);
    QSignalSpy removedSpy(&target, &ModuleObject::removed);
    QSignalSpy changed(&target, &ModuleObject::changed);
    doral::TreeData data;
    QString why;
    QVERIFY2(doral::TreeData::readXmlFile(path("r.xml"), &data, &why), qPrintable(why));
    doral::TreeFill fill(this, &target, std::move(data), doral::TreeFill::Mode(mode));
    int steps = 0;
    // step returns false while work remains and true once the fill has ended; the loop counts the
    // false returns.
    while (!fill.step(0))
        ++steps;
    QCOMPARE(steps, 4); // the fifth record ends it
    QVERIFY(fill.isDone());
    // Either way the target ends up exporting exactly the five records.
    QCOMPARE(target.exportToJson(), QJsonValue(records));
    QCOMPARE(addedSpy.count(), added);
    QCOMPARE(removedSpy.count(), removed);
    // changed fires twice when emptying and once when reusing.
    QCOMPARE(changed.count(), mode == doral::TreeFill::Emptying ? 2 : 1);
}

// A node deleted between two slices ends the fill; nothing is written any more.
void TestModuleFiles::fillStopsWhenItsNodeGoes()
{
    ModuleObject source("_list");
    source.importFromJson(this, QJsonArray{QJsonObject{{"n", 1}}, QJsonObject{{"n", 2}}});
    // Made on the heap so the test can delete it between steps.
    auto *target = new ModuleObject("_list");
    // The fill takes its data from a snapshot of source rather than from a file.
    doral::TreeFill fill(this, target, doral::TreeData::snapshot(&source));
    QVERIFY(!fill.step(0));
    // After the first step one of the two records is in.
    QCOMPARE(target->size(), 1);
    delete target;
    // The next step finds the node gone, ends at once and returns true.
    QVERIFY(fill.step(0));
    QVERIFY(fill.isDone());
}

void TestModuleFiles::snapshotInSlicesWritesWhatOneSnapshotWrites_data()
{
    QTest::addColumn<QString>("change"); // what happens to the list after the first slice
    QTest::addColumn<int>("restarts");
    QTest::newRow("nothing") << "" << 0;
    // A change made once after the first slice, whether to a record already copied, one not yet
    // copied, or the list's length, restarts the copy exactly once.
    QTest::newRow("a field of a copied record") << "#0.name" << 1;
    QTest::newRow("a field of a record not copied yet") << "#3.name" << 1;
    QTest::newRow("a record removed") << "remove" << 1;
    QTest::newRow("a record added") << "add" << 1;
    // Else the copy would start over for ever: the last start copies the rest in one step.
    QTest::newRow("a field changed at every slice")
        << "every" << doral::TreeSnapshot::MaxRestarts;
}

// Copied one record per slice, the list gives the bytes of a copy taken in one go at the
// end: a change between slices starts the copy over instead of mixing two states.
void TestModuleFiles::snapshotInSlicesWritesWhatOneSnapshotWrites()
{
    QFETCH(QString, change);
    QFETCH(int, restarts);
    const QJsonArray records = fiveRecords();
    ModuleObject list("_list");
    list.importFromJson(this, records);
    doral::TreeSnapshot copy(&list);
    // The first slice copies part of the list but not all of it, so step returns false.
    QVERIFY(!copy.step(0));
    if (change == QLatin1String("remove"))
        list.remove(this, QStringLiteral("#1"));
    else if (change == QLatin1String("add"))
        list.importFromJson(this, QJsonArray(records) << QJsonObject{{"name", "r5"}});
    else if (change == QLatin1String("every"))
        list.set(this, QStringLiteral("#0.name"), QStringLiteral("changed"));
    else if (!change.isEmpty())
        list.set(this, change, QStringLiteral("changed"));
    // Steps until done; in the every row the first record's name changes between slices, each time
    // to the slice's number.
    for (int slices = 1; !copy.step(0); ++slices) {
        if (change == QLatin1String("every"))
            list.set(this, QStringLiteral("#0.name"), QString::number(slices));
        // Stops the test if the copy never ends.
        QVERIFY2(slices < 100, "the copy never ends");
    }
    // restarts counts how often the copy started over.
    QCOMPARE(copy.restarts(), restarts);
    QVERIFY(!copy.isGone());
    QVERIFY(copy.take().writeXmlFile(path("sliced.xml")));
    QVERIFY(ModuleManager::writeToXmlFile(path("whole.xml"), &list));
    QFile sliced(path("sliced.xml"));
    QFile whole(path("whole.xml"));
    QVERIFY(sliced.open(QIODevice::ReadOnly) && whole.open(QIODevice::ReadOnly));
    // The file written from the sliced copy equals, byte for byte, one written from the list after
    // all its changes.
    QCOMPARE(sliced.readAll(), whole.readAll());
}

void TestModuleFiles::snapshotOfANodeGoneMeanwhileIsEmpty()
{
    auto *list = new ModuleObject("_list");
    list->importFromJson(this, QJsonArray{QJsonObject{{"n", 1}}, QJsonObject{{"n", 2}}});
    doral::TreeSnapshot copy(list);
    QVERIFY(!copy.step(0));
    delete list;
    // The copy notices the deleted node at the next step: it ends, reports isGone, and take gives
    // empty data rather than the part copied earlier.
    QVERIFY(copy.step(0));
    QVERIFY(copy.isGone());
    QVERIFY(copy.take().isEmpty());
}

void TestModuleFiles::xmlLayoutStaysAsItWas_data()
{
    QTest::addColumn<int>("indent");
    QTest::addColumn<QByteArray>("expected");
    // Indent 4: one element per line, children indented four spaces per level, values as text with
    // XML escapes; a carriage return becomes a character reference, the control-character text is
    // written with e="base64", and non-ASCII text is written without escapes.
    QTest::newRow("indented") << 4 << QByteArray(
"<?xml version=\"1.0\"?>\n"
"<mobj name=\"top\" t=\"obj\">\n"
"    <mobj name=\"text\" t=\"s\">a&lt;b&gt;&amp;c&quot;d'e\tf\n"
"g</mobj>\n"
"    <mobj name=\"cr\" t=\"s\">x&#13;\n"
"y&#13;</mobj>\n"
"    <mobj name=\"ctrl\" t=\"s\" e=\"base64\">YQFi</mobj>\n"
"    <mobj name=\"wide\" t=\"s\">\xE7""\x82""\xB9""1\xC3""\xA9""\xF0""\x9F""\x98""\x80""<"
"/mobj>\n"
"    <mobj name=\"empty\" t=\"s\"/>\n"
"    <mobj name=\"emptys\" t=\"s\"/>\n"
"    <mobj name=\"t\" t=\"b\">true</mobj>\n"
"    <mobj name=\"i\" t=\"i\">42</mobj>\n"
"    <mobj name=\"big\" t=\"i\">1099511627776</mobj>\n"
"    <mobj name=\"d\" t=\"d\">0.1</mobj>\n"
"    <mobj name=\"dint\" t=\"d\">3</mobj>\n"
"    <mobj name=\"de\" t=\"d\">1e+21</mobj>\n"
"    <mobj name=\"neg\" t=\"d\">0</mobj>\n"
"    <mobj name=\"nan\" t=\"d\">nan</mobj>\n"
"    <mobj name=\"map\" t=\"obj\">\n"
"        <mobj name=\"a\" t=\"list\">\n"
"            <mobj name=\"#0\" t=\"d\">1</mobj>\n"
"            <mobj name=\"#1\" t=\"s\">x</mobj>\n"
"        </mobj>\n"
"        <mobj name=\"k\" t=\"d\">1</mobj>\n"
"    </mobj>\n"
"    <mobj name=\"u\" t=\"s\">by&lt;tes</mobj>\n"
"    <mobj name=\"l\" t=\"list\">\n"
"        <mobj name=\"#0\" t=\"d\">1.5</mobj>\n"
"        <mobj name=\"#1\" t=\"obj\">\n"
"            <mobj name=\"f\" t=\"s\">v</mobj>\n"
"        </mobj>\n"
"    </mobj>\n"
"    <mobj name=\"sp ace&amp;&quot;&lt;&#10;&#9;\" t=\"i\">1</mobj>\n"
"    <mobj name=\"eo\" t=\"obj\"/>\n"
"    <mobj name=\"el\" t=\"list\"/>\n"
"    <mobj name=\"nul\" t=\"null\"/>\n"
"</mobj>\n");
    // Indent -1: the same elements with no line breaks between them, though line feeds inside
    // values stay; the document still ends with a line feed.
    QTest::newRow("compact") << -1 << QByteArray(
"<?xml version=\"1.0\"?><mobj name=\"top\" t=\"obj\"><mobj name=\"text\" t=\"s\">a&lt;"
"b&gt;&amp;c&quot;d'e\tf\n"
"g</mobj><mobj name=\"cr\" t=\"s\">x&#13;\n"
"y&#13;</mobj><mobj name=\"ctrl\" t=\"s\" e=\"base64\">YQFi</mobj><mobj name=\"wide\" "
"t=\"s\">\xE7""\x82""\xB9""1\xC3""\xA9""\xF0""\x9F""\x98""\x80""</mobj><mobj name=\"em"
"pty\" t=\"s\"/><mobj name=\"emptys\" t=\"s\"/><mobj name=\"t\" t=\"b\">true</mobj><mo"
"bj name=\"i\" t=\"i\">42</mobj><mobj name=\"big\" t=\"i\">1099511627776</mobj><mobj n"
"ame=\"d\" t=\"d\">0.1</mobj><mobj name=\"dint\" t=\"d\">3</mobj><mobj name=\"de\" t=\"d"
"\">1e+21</mobj><mobj name=\"neg\" t=\"d\">0</mobj><mobj name=\"nan\" t=\"d\">nan</mob"
"j><mobj name=\"map\" t=\"obj\"><mobj name=\"a\" t=\"list\"><mobj name=\"#0\" t=\"d\">"
"1</mobj><mobj name=\"#1\" t=\"s\">x</mobj></mobj><mobj name=\"k\" t=\"d\">1</mobj></m"
"obj><mobj name=\"u\" t=\"s\">by&lt;tes</mobj><mobj name=\"l\" t=\"list\"><mobj name=\"#"
"0\" t=\"d\">1.5</mobj><mobj name=\"#1\" t=\"obj\"><mobj name=\"f\" t=\"s\">v</mobj></"
"mobj></mobj><mobj name=\"sp ace&amp;&quot;&lt;&#10;&#9;\" t=\"i\">1</mobj><mobj name="
"\"eo\" t=\"obj\"/><mobj name=\"el\" t=\"list\"/><mobj name=\"nul\" t=\"null\"/></mobj"
">\n");
}

void TestModuleFiles::xmlLayoutStaysAsItWas()
{
    QFETCH(int, indent);
    QFETCH(QByteArray, expected);
    ModuleObject top("top");
    fillOddNode(&top);
    // toXml of a snapshot with this indent must give the same bytes that writeToXmlFile writes
    // from the nodes, its third argument true only when indented.
    QCOMPARE(doral::TreeData::snapshot(&top).toXml(indent, true), expected);
    // A file is written from the nodes themselves.
    QVERIFY(ModuleManager::writeToXmlFile(path("top.xml"), &top, indent >= 0));
    QCOMPARE(readFile(path("top.xml")), expected);
}

void TestModuleFiles::loneSurrogateLeavesTheFileWhole()
{
    ModuleObject list("_list");
    // A high surrogate ends one name and a low surrogate starts another, each without its partner.
    list.set(this, "#0.name", QStringLiteral("x") + QChar(0xd800));
    list.set(this, "#0.after", QStringLiteral("kept"));
    list.set(this, "#1.name", QChar(0xdc00) + QStringLiteral("y"));
    // The write still succeeds.
    QVERIFY(ModuleManager::writeToXmlFile(path("odd.xml"), &list));
    ModuleObject back("_list");
    QVERIFY(ModuleManager::readFromXmlFile(this, &back, path("odd.xml")));
    // Both records and their other fields come back, so the unpaired character does not cut the
    // file short.
    QCOMPARE(back.size(), 2);
    QCOMPARE(back.rmobj("#0.after")->getString(), QStringLiteral("kept"));
    // The lone half has no encoded form: it comes back as a question mark.
    QCOMPARE(back.rmobj("#0.name")->getString(), QStringLiteral("x?"));
    QCOMPARE(back.rmobj("#1.name")->getString(), QStringLiteral("?y"));
}

void TestModuleFiles::xmlReadersAgree_data()
{
    QTest::addColumn<QByteArray>("document");
    ModuleObject top("top");
    fillOddNode(&top);
    // Documents written by the snapshot writer, indented and compact.
    QTest::newRow("written, indented") << doral::TreeData::snapshot(&top).toXml(4, true);
    QTest::newRow("written, compact") << doral::TreeData::snapshot(&top).toXml(-1, false);
    const QByteArray head("<?xml version=\"1.0\"?>\n<mobj name=\"r\" t=\"obj\">");
    const auto doc = [&head](const QByteArray &body) { return head + body + "</mobj>\n"; };
    // Rows from here to the cut-off row test what the readers accept: comments, CDATA, line ends
    // in names and values, character and entity references, spaces around numbers, unknown types
    // or attributes, base64 values, and text mixed with children.
    QTest::newRow("comment") << doc("<!-- c --><mobj name=\"a\" t=\"i\">1</mobj>");
    QTest::newRow("cdata") << doc("<mobj name=\"a\" t=\"s\"><![CDATA[<x>]]></mobj>");
    QTest::newRow("line ends") << doc("<mobj name=\"a\r\nb\tc\" t=\"s\">1\r\n2\r3&#13;</mobj>");
    QTest::newRow("references")
        << doc("<mobj name='&#x41;&#66;&apos;' t=\"s\">&lt;&gt;&amp;&quot;&#x1F600;</mobj>");
    QTest::newRow("spaced numbers") << doc("<mobj name=\"a\" t=\"d\"> 1.5\n</mobj>"
                                           "<mobj name=\"b\" t=\"i\">\t99999999999 </mobj>"
                                           "<mobj name=\"c\" t=\"b\"> true </mobj>");
    QTest::newRow("unknown type and attribute")
        << doc("<mobj name=\"a\" t=\"what\" x=\"1\">v</mobj><mobj name=\"b\">w</mobj>");
    QTest::newRow("base64") << doc("<mobj name=\"a\" t=\"s\" e=\"base64\">YQFi</mobj>"
                                   "<mobj name=\"b\" t=\"i\" e=\"base64\">NDI=</mobj>");
    QTest::newRow("text among children")
        << doc("<mobj name=\"a\" t=\"s\">x<mobj name=\"b\" t=\"i\">2</mobj>y</mobj>");
    // A byte-order mark and a declaration naming UTF-8.
    QTest::newRow("declared utf-8") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" "
                                                  "encoding=\"UTF-8\"?><mobj name=\"\xE7\x82\xB9\""
                                                  " t=\"s\">\xC3\xA9</mobj>");
    // GB18030 bytes with no declaration.
    QTest::newRow("gb18030") << QTextCodec::codecForName("GB18030")->fromUnicode(
        QString::fromUtf8("<mobj name=\"点\" t=\"s\">点</mobj>"));
    // Rows from here on hold documents a reader may refuse; the test asks only that every reader
    // gives the same answer.
    QTest::newRow("declaration not first") << QByteArray(" ") + head + "</mobj>";
    QTest::newRow("declaration in capitals") << QByteArray("<?XML VERSION=\"1.0\"?><mobj/>");
    QTest::newRow("after the top") << doc("") + "<mobj name=\"x\"/> trailing";
    QTest::newRow("undeclared entity") << doc("<mobj name=\"a\" t=\"s\">&nbsp;</mobj>");
    QTest::newRow("forbidden reference") << doc("<mobj name=\"a\" t=\"s\">&#1;</mobj>");
    QTest::newRow("raw control character") << doc("<mobj name=\"a\" t=\"s\">\x01</mobj>");
    QTest::newRow("other element") << doc("<item name=\"a\"/>");
    QTest::newRow("twice named") << doc("<mobj name=\"a\" name=\"b\"/>");
    QTest::newRow("cut off") << head + "<mobj name=\"a\" t=\"i\">1";
    // An empty document.
    QTest::newRow("empty") << QByteArray();
}

void TestModuleFiles::xmlReadersAgree()
{
    QFETCH(QByteArray, document);
    // The text as a whole through QXmlStreamReader, as documents were always read.
    doral::TreeData full;
    QString fullWhy;
    // full is the reference: the document decoded by convertToUtf8 and read as text.
    const bool fullRead = full.readXml(ModuleManager::convertToUtf8(document), &fullWhy);
    doral::TreeData data;
    QString why;
    // readXml on the raw bytes must succeed or fail as the reference does, with the same entries
    // and the same reason.
    QCOMPARE(data.readXml(document, &why), fullRead);
    QCOMPARE(describe(data), describe(full));
    QCOMPARE(why, fullWhy);
    writeFile(path("doc.xml"), document);
    doral::TreeData fromFile;
    // Reading the same bytes from a file must give the same result and the same entries.
    QCOMPARE(doral::TreeData::readXmlFile(path("doc.xml"), &fromFile, &why), fullRead);
    QCOMPARE(describe(fromFile), describe(full));
}

void TestModuleFiles::realsReadOnlyFiniteNumbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    // Spaces around a number are allowed: -1.5e3 reads -1500.
    QTest::newRow("exponent") << QByteArray(" -1.5e3 ") << -1500.0;
    QTest::newRow("letters") << QByteArray("x") << 0.0;
    // 1e999 overflows a double, so it reads 0 together with the nan and inf spellings.
    for (const char *text : {"nan", "NaN", "inf", "-inf", "1e999"})
        QTest::newRow(text) << QByteArray(text) << 0.0;
}

// A damaged record or exchange file must not put a value into a record that no field can
// show and no controller can take: a real that is no finite number reads 0, as any other
// non-number there does, through every reader.
void TestModuleFiles::realsReadOnlyFiniteNumbers()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    const QByteArray document =
        "<mobj name=\"r\" t=\"obj\"><mobj name=\"a\" t=\"d\">" + text + "</mobj></mobj>";
    writeFile(path("real.xml"), document);
    doral::TreeData fast;
    doral::TreeData full;
    doral::TreeData fromFile;
    QString why;
    QVERIFY(fast.readXml(document, &why));
    // The text reader takes the document as a QString.
    QVERIFY(full.readXml(QString::fromUtf8(document), &why));
    QVERIFY(doral::TreeData::readXmlFile(path("real.xml"), &fromFile, &why));
    for (const doral::TreeData *data : {&fast, &full, &fromFile}) {
        // Two entries, the object r and its member a, so the value sits at index 1.
        QCOMPARE(data->size(), 2);
        QCOMPARE(data->at(1).value, QVariant(value));
    }
}

void TestModuleFiles::jsonTextIsQJsonDocuments_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("leaveOut");
    QTest::newRow("object") << "top" << QStringList();
    QTest::newRow("members left out") << "top" << QStringList{"map", "text", "absent"};
    QTest::newRow("list") << "top.l" << QStringList();
    QTest::newRow("empty object") << "top.eo" << QStringList();
    QTest::newRow("empty list") << "top.el" << QStringList();
    QTest::newRow("structured value") << "top.map" << QStringList();
    QTest::newRow("numbers") << "numbers" << QStringList();
    QTest::newRow("names") << "names" << QStringList();
}

void TestModuleFiles::jsonTextIsQJsonDocuments()
{
    QFETCH(QString, node);
    QFETCH(QStringList, leaveOut);
    ModuleObject *root = doral::m()->rootMobj();
    // top is put under the shared root so the node paths below resolve; cleanup clears it
    // afterwards.
    auto *top = new ModuleObject("top");
    root->insert(this, top);
    fillOddNode(top);
    // Adds an unpaired surrogate and, in ctrl, control characters, a backslash, a slash, backspace
    // and form feed, which the writer must escape exactly as QJsonDocument does.
    top->set(this, "lone", QStringLiteral("x") + QChar(0xd800));
    top->set(this, "ctrl", QStringLiteral("\x01\x7f\\/\b\f"));
    // Special and boundary values, including negative zero, both infinities and the largest and
    // smallest doubles.
    const QList<double> numbers{0.0, -0.0, -1.0, 1e15, 1e16, -1e17, 9007199254740993.0,
                                1.8446744073709550e19, 1.8446744073709552e19, 1e20, 0.1,
                                1e-7, 123456789.123, 1.7976931348623157e308, 5e-324,
                                qInf(), -qInf(), 2.5e-5, 1234567.5};
    QVariantList values;
    for (double d : numbers)
        values.append(d);
    // Whole and fractional numbers over the whole range of magnitudes.
    for (int i = -1074; i < 1024; i += 7)
        values.append(std::ldexp(i % 2 ? -1.0 - 1.0 / (i + 2000) : 1.0, i));
    // A 64-bit integer and the largest unsigned 64-bit value, both given as integers rather than
    // doubles.
    values.append(qlonglong(9007199254740993LL));
    values.append(qulonglong(18446744073709551615ULL));
    root->set(this, "numbers", values);
    // Member names holding non-ASCII text, a noncharacter, a capital, a leading # and a quote.
    for (const QString &name : {QString::fromUtf8("é"), QString::fromUtf8("\U0001F600"),
                                QString(QChar(0xffff)), QStringLiteral("B"),
                                QStringLiteral("#1x"), QStringLiteral("a\"b")})
        root->set(this, "names." + name, 1);
    const ModuleObject *written = doral::m(node);
    QJsonValue value = written->exportToJson();
    // The left-out names, including absent, which no node has, are removed from the expected
    // object, so writeJsonFile must skip them and ignore any name it does not hold.
    if (!leaveOut.isEmpty()) {
        QJsonObject object = value.toObject();
        for (const QString &name : leaveOut)
            object.remove(name);
        value = object;
    }
    // The expected bytes are QJsonDocument's indented output, which writeJsonFile must match
    // exactly.
    const QByteArray expected = value.isArray() ? QJsonDocument(value.toArray()).toJson()
                                                : QJsonDocument(value.toObject()).toJson();
    QVERIFY(doral::TreeData::writeJsonFile(path("n.json"), written, leaveOut));
    QCOMPARE(readFile(path("n.json")), expected);
}

void TestModuleFiles::jsonImportAgreesWithQJsonDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    ModuleObject top("top");
    fillOddNode(&top);
    QTest::newRow("written") << QJsonDocument(top.exportToJson().toObject()).toJson();
    QTest::newRow("compact") << QJsonDocument(top.exportToJson().toObject())
                                    .toJson(QJsonDocument::Compact);
    // Members out of order, which both sides are expected to sort.
    QTest::newRow("members out of order") << QByteArray(R"({"b":1,"a":{"y":2,"x":[3]}})");
    // Member names repeated at the top level and inside a list element.
    QTest::newRow("member twice") << QByteArray(R"({"a":1,"a":2,"b":[{"c":1,"c":"x"}]})");
    QTest::newRow("escapes") << QByteArray(
        R"({"a":"\"\\\/\b\f\n\r\t\u00e9\u4e2d\ud83d\ude00","b\u0041":"\u0000"})");
    QTest::newRow("lone surrogate") << QByteArray(R"({"a":"\ud800x"})");
    // Numbers that include negative zero, an overflowing exponent and integers past the exact
    // range of a double.
    QTest::newRow("numbers") << QByteArray(
        R"([0,-0,-0.0,1e400,12345678901234567890,9007199254740993,1.5e-3,0.1,-1E+2,2e0])");
    QTest::newRow("literals") << QByteArray(R"({"a":true,"b":false,"c":null,"d":[null]})");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}");
    QTest::newRow("gb18030") << QTextCodec::codecForName("GB18030")->fromUnicode(
        QString::fromUtf8(R"({"点":"点"})"));
    QTest::newRow("raw utf-8") << QByteArray("{\"\xC3\xA9\":\"\xE7\x82\xB9\"}");
    // Rows from here hold text that is either refused or no object or array; the import must then
    // fail and leave read empty.
    QTest::newRow("raw control character") << QByteArray("{\"a\":\"\x01\"}");
    QTest::newRow("leading zero") << QByteArray(R"({"a":01})");
    QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})");
    QTest::newRow("after the end") << QByteArray(R"({"a":1} x)");
    QTest::newRow("plain value") << QByteArray("1");
    QTest::newRow("empty") << QByteArray();
}

void TestModuleFiles::jsonImportAgreesWithQJsonDocument()
{
    QFETCH(QByteArray, document);
    writeFile(path("in.json"), document);
    // The document as QJsonDocument reads it (a legacy encoding tried second), imported
    // as a value.
    const QJsonValue value = ModuleManager::readFromJson(path("in.json"));
    const bool usable = value.isObject() || value.isArray();
    ModuleObject expected("read");
    expected.importFromJson(this, value);
    // The import succeeds exactly when the reference value is an object or an array.
    QCOMPARE(ModuleManager::importFromJson(this, path("in.json"), "read"), usable);
    if (usable) {
        // The trees are compared through their XML, whose type attribute also compares the value
        // types.
        QCOMPARE(doral::TreeData::snapshot(doral::m("read")).toXml(4, false),
                 doral::TreeData::snapshot(&expected).toXml(4, false));
    } else {
        // A refused import leaves the node empty.
        QVERIFY(doral::m("read")->isEmptyMobj());
    }
}

void TestModuleFiles::jsonImportLeavesMembersOut()
{
    writeFile(path("o.json"), R"({"a":1,"b":{"c":2},"d":[3]})");
    writeFile(path("a.json"), R"([{"a":1}])");
    doral::TreeData data;
    QString why;
    // Members b and d are left out while reading; e is not in the file and is ignored.
    QVERIFY(doral::TreeData::readJsonFile(path("o.json"), &data, &why, {"b", "d", "e"}));
    ModuleObject node("n");
    node.set(this, "d", 9);
    // node already holds d = 9; the import adds a and keeps d, so it merges into the node rather
    // than clearing it first.
    data.importInto(this, &node);
    QCOMPARE(compact(node.exportToJson()), QByteArray(R"({"a":1,"d":9})"));
    // The file holding a top-level array, read with a leave-out list, fails and gives a reason.
    QVERIFY(!doral::TreeData::readJsonFile(path("a.json"), &data, &why, {"b"}));
    QVERIFY(!why.isEmpty());
    // A missing file fails as well.
    QVERIFY(!doral::TreeData::readJsonFile(path("none.json"), &data, &why));
}

QTEST_GUILESS_MAIN(TestModuleFiles)
#include "tst_modulefiles.moc"
