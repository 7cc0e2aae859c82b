/*
 * Tests ProjectBuilder, which turns the project records (variables, points, IO signals, user
 * frames, tools, work objects and tasks) into load files in a _build folder of the current
 * project. It also writes record files of four kinds into the project folder and then calls a push
 * callback. Each kind has a built flag in the project tree: precompile writes only the kinds whose
 * flag is false, sets the flag after a successful write, and pushes only when asked and when every
 * writer succeeded. init copies a workspace fixture into a temporary folder, loads project.json
 * and a body node holding the current tool and work object, and collects progress values, starts,
 * pushes and log records for the checks.
 */
#include "language/kngrammar.h"
#include "language/projectbuilder.h"

#include <core/moduleobject.h>
#include <mestra/fileutils.h>
#include <mestra/settingmanager.h>
#include <mestra/stationlog.h>

#include <QDateTime>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Files = QMap<QString, QByteArray>;

namespace {

QString dataDir()
{
    // Ends in a slash, so callers append names directly.
    return qEnvironmentVariable("DORAL_TEST_SOURCE_DIR") + QStringLiteral("/data/build/");
}

// Every file below root (hidden ones too) by its path relative to root.
Files filesBelow(const QString &root)
{
    Files files;
    // Without QDir::Hidden, files such as .knprog would be missed; a file that cannot be opened is
    // left out of the map without a report.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so it shows up as a content mismatch
    // instead of an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject readJson(const QString &path)
{
    // Invalid JSON or a document that is not an object gives an empty object.
    return QJsonDocument::fromJson(readFile(path)).object();
}

// The declaration lines of a record module (header and "ENDMODULE" dropped).
QStringList declarations(const QString &path)
{
    // The build modules end in ENDMODULE without a final line feed, so the last piece is that line
    // and the first is the MODULE header.
    QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
    return lines.mid(1, lines.size() - 2);
}

// Every project file gets this modification time before a partial build; a later time afterwards
// means the build rewrote the file.
const QDateTime OldTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

} // namespace

class TestProjectBuilder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fullBuildMatchesTheExpectedFiles();
    void allFlagsTrueDoNothing();
    void isBuiltNeedsEveryFlag_data();
    void isBuiltNeedsEveryFlag();
    void onlyTheStaleKindIsRewrittenAndPushed_data();
    void onlyTheStaleKindIsRewrittenAndPushed();
    void aLinkAtABuildFileIsReplacedNotWrittenThrough();
    void unchangedRecordsAreNotComposedAgain_data();
    void unchangedRecordsAreNotComposedAgain();
    void leftOutRecordIsReportedOnEveryBuild();
    void fullRebuildEmptiesTheBuildFolder();
    void noCurrentProjectBuildsTheScratchProject();

    void predefinedVariablesWithoutProjectVariables();
    void pointPropertyChoosesTheTargetType_data();
    void pointPropertyChoosesTheTargetType();
    void emptyPointListGivesHeaderAndEnd();
    void currentToolFallsBackToTool0_data();
    void currentToolFallsBackToTool0();
    void currentWobjFallsBackToWobj0();
    void wobjUserFrameNumbers_data();
    void wobjUserFrameNumbers();
    void removingAFrameRenumbersTheLaterOnes();
    void ioMapWithoutSignalsAndWithDuplicates();
    void controlCharactersLeaveTheRecordOut_data();
    void controlCharactersLeaveTheRecordOut();
    void undeclarableVariablesAreLeftOut_data();
    void undeclarableVariablesAreLeftOut();

    void taskBuildRemovesLeftoverFoldersOnly();
    void savedModuleRewritesOnlyItsCopy_data();
    void savedModuleRewritesOnlyItsCopy();
    void moduleEndingInLineFeedKeepsIt();
    void taskWithoutFilesHoldsOnlyItsDescription();
    void missingModuleIsWrappedAndReported();
    void namesThatLeaveTheBuildFolderAreRefused();

    void failedWriterKeepsItsFlagAndBlocksThePush_data();
    void failedWriterKeepsItsFlagAndBlocksThePush();
    void readOnlyBuildFolderFailsEveryWriter();
    void secondCallWhileBuildingIsRefused();

    void backgroundBuildWritesWhatTheWriterWritesAtOnce_data();
    void backgroundBuildWritesWhatTheWriterWritesAtOnce();
    void recordsAreTakenWhileTheEventLoopTurns();
    void changeDuringTheBuildLeavesTheKindStale_data();
    void changeDuringTheBuildLeavesTheKindStale();

private:
    QString workspace() const { return m_dir->filePath(QStringLiteral("workspace")); }
    // The path ends in a separator, as the concatenations of file names below require.
    QString projectFolder() const { return m_builder->workspacePath(QString()); }
    // Also ends in a separator; the scratch-project test compares it with a path ending in
    // "_build/".
    QString buildFolder() const { return m_builder->buildFolder(); }
    doral::ModuleObject *node(const QString &path) const { return m_project->rmobj(path); }
    void set(const QString &path, const QVariant &value) { m_project->set(this, path, value); }
    // Sets the built flag of every kind to the same value.
    void setFlags(bool built);
    void buildAll();
    void multiplyRecords(const QString &kind, int count);
    QStringList messages(const QString &level) const;
    QStringList rewrittenSince(const QDateTime &time) const;

    std::unique_ptr<KNGrammar> m_grammar;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<doral::ModuleObject> m_project;
    std::unique_ptr<doral::ModuleObject> m_body;
    std::unique_ptr<ProjectBuilder> m_builder;
    // Every log record StationLog hands to the recorder set in init; messages() filters them by
    // level.
    QList<QJsonObject> m_records;
    // Progress values in the order the builder emitted them, across all builds of a test unless
    // cleared.
    QList<int> m_progress;
    int m_started = 0;
    // Calls of the push callback, which always reports success.
    int m_pushes = 0;
};

void TestProjectBuilder::initTestCase()
{
    m_grammar = std::make_unique<KNGrammar>();
}

void TestProjectBuilder::init()
{
    // Each test gets a new temporary folder, settings file and workspace copy, so files written by
    // one test never reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The settings file is set before "workspace" so that this value lands in a file owned by the
    // test.
    mestra::SettingManager::setFile(m_dir->filePath(QStringLiteral("config.ini")));
    mestra::SettingManager::set(QStringLiteral("workspace"), workspace());
    QVERIFY(mestra::copyDirectoryFiles(dataDir() + QStringLiteral("workspace"), workspace()));

    m_project = std::make_unique<doral::ModuleObject>(QStringLiteral("project"));
    m_project->importFromJson(this, QJsonDocument::fromJson(
                                        readFile(dataDir() + QStringLiteral("project.json")))
                                        .object());
    // 35 predefined variables; predefinedVariablesWithoutProjectVariables expects exactly this
    // many declarations.
    QCOMPARE(node(QStringLiteral("var.system_list"))->cmobjCount(), 35);
    m_body = std::make_unique<doral::ModuleObject>(QStringLiteral("body"));
    // The current tool and work object name project records; the fallback tests change or remove
    // them.
    m_body->set(this, QStringLiteral("tool"), QStringLiteral("gripper"));
    m_body->set(this, QStringLiteral("wobj"), QStringLiteral("w_table"));

    m_builder = std::make_unique<ProjectBuilder>(m_grammar.get());
    m_builder->setProjectNode(m_project.get());
    m_builder->setBodyNode(m_body.get());
    // Always succeeds, so a false result from precompile(true) can only come from a writer.
    m_builder->setPush([this] {
        ++m_pushes;
        return true;
    });
    connect(m_builder.get(), &ProjectBuilder::progress, this,
            [this](int value) { m_progress.append(value); });
    connect(m_builder.get(), &ProjectBuilder::started, this, [this] { ++m_started; });
    m_records.clear();
    m_progress.clear();
    m_started = 0;
    m_pushes = 0;
    // Keeps log records in memory so that tests can check error and warning titles.
    mestra::StationLog::setRecorder([this](const QJsonObject &r) { m_records.append(r); });
}

void TestProjectBuilder::cleanup()
{
    // Cleared so that log records stop going to the recorder set in init.
    mestra::StationLog::setRecorder(nullptr);
    // Leave nothing read-only behind for the folder's removal.
    QFile::setPermissions(buildFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The builder is destroyed before the temporary folder it writes into.
    m_builder.reset();
    m_dir.reset();
}

void TestProjectBuilder::setFlags(bool built)
{
    // Uses the names kindName gives, so the flags are those the builder reads.
    for (int kind = 0; kind < ProjectBuilder::KindCount; ++kind)
        set(ProjectBuilder::kindName(ProjectBuilder::Kind(kind)) + QStringLiteral(".built"),
            built);
}

// Brings every kind to built without a push, then clears the counters so that a test sees only its
// own later build; m_pushes stays, since a build without push leaves it unchanged.
void TestProjectBuilder::buildAll()
{
    setFlags(false);
    QVERIFY(m_builder->precompile(false));
    QVERIFY(m_builder->isBuilt());
    m_records.clear();
    m_progress.clear();
    m_started = 0;
}

// The kind's project records copied until the list holds count, each copy named apart.
void TestProjectBuilder::multiplyRecords(const QString &kind, int count)
{
    doral::ModuleObject *list = node(kind + QStringLiteral("._list"));
    const int originals = list->cmobjCount();
    // Copies cycle through the originals by index modulo their count: with 3 originals and a count
    // of 3000, copy 3 comes from record 0 and copy 4 from record 1; a list already at count gains
    // nothing.
    for (int i = originals; i < count; ++i) {
        auto *copy = new doral::ModuleObject;
        copy->copyFrom(nullptr, list->cmobj(i % originals));
        // The copy is named after the index it will take, so no two records share a name.
        copy->set(nullptr, QStringLiteral("name"), QStringLiteral("copy%1").arg(i), false);
        list->insert(nullptr, copy);
    }
}

QStringList TestProjectBuilder::messages(const QString &level) const
{
    QStringList texts;
    // Titles of the collected records whose level field equals level, in arrival order.
    for (const QJsonObject &record : m_records) {
        if (record.value(QStringLiteral("level")).toString() == level)
            texts.append(record.value(QStringLiteral("title")).toString());
    }
    return texts;
}

// Files of the project folder (record files and the build) written after time.
QStringList TestProjectBuilder::rewrittenSince(const QDateTime &time) const
{
    QStringList paths;
    // Paths relative to the project folder, sorted, so that they compare with the lists written in
    // the rows.
    QDirIterator it(projectFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.lastModified() > time)
            paths.append(QDir(projectFolder()).relativeFilePath(info.filePath()));
    }
    paths.sort();
    return paths;
}

// The fixture holds a few records of every kind and two tasks; its expected build was
// checked line by line by hand. The record files of the four kinds whose writers keep them
// land in the project folder.
void TestProjectBuilder::fullBuildMatchesTheExpectedFiles()
{
    // A full build with push emits nine progress values, pushes once, ends built and logs nothing.
    QVERIFY(m_builder->precompile(true));
    QCOMPARE(m_pushes, 1);
    QCOMPARE(m_progress, QList<int>({0, 5, 15, 30, 45, 60, 75, 90, 100}));
    QVERIFY(m_builder->isBuilt());
    QCOMPARE(m_records, QList<QJsonObject>());

    const Files expected = filesBelow(dataDir() + QStringLiteral("expected/_build"));
    const Files actual = filesBelow(buildFolder());
    // File names are compared first, then contents; QFAIL names the first file that differs
    // instead of printing both texts.
    QCOMPARE(actual.keys(), expected.keys());
    for (const QString &name : expected.keys()) {
        if (actual.value(name) != expected.value(name))
            QFAIL(qPrintable(name + QStringLiteral(" differs")));
    }
    for (const char *name : {"io_signal.xml", "user_frame.xml", "tool.xml", "wobj.xml"}) {
        const QString file = QString::fromLatin1(name);
        QCOMPARE(readFile(projectFolder() + file),
                 readFile(dataDir() + QStringLiteral("expected/project/") + file));
    }
    // The current tool and work object are among the records, so they stay.
    QCOMPARE(m_body->cmobj(QStringLiteral("tool"))->getString(), QStringLiteral("gripper"));
    QCOMPARE(m_body->cmobj(QStringLiteral("wobj"))->getString(), QStringLiteral("w_table"));
}

void TestProjectBuilder::allFlagsTrueDoNothing()
{
    setFlags(true);
    QVERIFY(m_builder->precompile(true));
    // With every flag set, precompile returns true without starting: no started signal, no
    // progress, no push, and no build folder or record file appears.
    QCOMPARE(m_started, 0);
    QCOMPARE(m_progress, QList<int>());
    QCOMPARE(m_pushes, 0);
    QVERIFY(!QFileInfo::exists(buildFolder()));
    QVERIFY(!QFileInfo::exists(projectFolder() + QStringLiteral("tool.xml")));
}

void TestProjectBuilder::isBuiltNeedsEveryFlag_data()
{
    QTest::addColumn<int>("kind");
    for (int kind = 0; kind < ProjectBuilder::KindCount; ++kind) {
        const QString name = ProjectBuilder::kindName(ProjectBuilder::Kind(kind));
        QTest::newRow(qPrintable(name + QStringLiteral(" stale"))) << kind;
    }
}

void TestProjectBuilder::isBuiltNeedsEveryFlag()
{
    QFETCH(int, kind);
    setFlags(true);
    // With all flags true, clearing any single one must make isBuilt false.
    QVERIFY(m_builder->isBuilt());
    const QString flag =
        ProjectBuilder::kindName(ProjectBuilder::Kind(kind)) + QStringLiteral(".built");
    set(flag, false);
    QVERIFY(!m_builder->isBuilt());
    // A missing flag counts as stale.
    node(ProjectBuilder::kindName(ProjectBuilder::Kind(kind)))
        ->remove(this, QStringLiteral("built"));
    QVERIFY(!m_builder->isBuilt());
}

void TestProjectBuilder::onlyTheStaleKindIsRewrittenAndPushed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("rewritten");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");

    // Each row edits one record of one kind and lists the files its build must rewrite, plus one
    // file that must gain the given text only after the build.
    QTest::newRow("variables")
        << "var" << "var._list.#0.value.[0][0][0]" << QVariant(QStringLiteral("42"))
        << QStringList{"_build/predefine.sys"} << "_build/predefine.sys"
        << "GLOBAL PERS int counter = 42\n";
    QTest::newRow("points") << "point" << "point._list.#1.cartesian.pose.frame.pos.x"
                            << QVariant(401.0) << QStringList{"_build/point_list.sys"}
                            << "_build/point_list.sys" << "p1 = p:{{401,-120,300}";
    // Kinds with a record file rewrite it in the project folder along with their load file.
    QTest::newRow("io signals") << "io" << "io._list.#1.end" << QVariant(4.0)
                                << QStringList{"_build/io_map.json", "io_signal.xml"}
                                << "_build/io_map.json" << "\"PHY_PORT_END\": 4,";
    QTest::newRow("user frames") << "user_frame" << "user_frame._list.#1.name"
                                 << QVariant(QStringLiteral("belt"))
                                 << QStringList{"_build/frame.json", "user_frame.xml"}
                                 << "_build/frame.json" << "\"name\": \"belt\"";
    QTest::newRow("tools") << "tool" << "tool._list.#0.load.mass" << QVariant(3.0)
                           << QStringList{"_build/tools.sys", "tool.xml"} << "_build/tools.sys"
                           << "{3,{0,0,60}";
    QTest::newRow("work objects") << "wobj" << "wobj._list.#0.frame.pos.x" << QVariant(11.0)
                                  << QStringList{"_build/wobjs.sys", "wobj.xml"}
                                  << "_build/wobjs.sys" << "{11,20,30}";
    // A task change rewrites the project file, both task descriptions and every module copy.
    QTest::newRow("tasks") << "task" << "task._list.#0.priority" << QVariant(2.0)
                           << QStringList{"_build/demo.prj", "_build/t1/.knprog",
                                          "_build/t1/main.mod", "_build/t1/util.mod",
                                          "_build/t2/.knprog", "_build/t2/main.mod"}
                           << "_build/t1/.knprog" << "\"priority\": 2,";
}

void TestProjectBuilder::aLinkAtABuildFileIsReplacedNotWrittenThrough()
{
    buildAll();
    // After a full build, tools.sys is replaced by a link to a file outside the project.
    const QString built = buildFolder() + QStringLiteral("/tools.sys");
    const QString outside = m_dir->filePath(QStringLiteral("outside.txt"));
    QFile mine(outside);
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine\n");
    mine.close();
    QVERIFY(QFile::remove(built));
    QVERIFY(QFile::link(outside, built));

    set(QStringLiteral("tool.built"), false);
    // The rebuild must replace the link with a regular file holding the tools and leave the linked
    // file as it was.
    QVERIFY(m_builder->precompile(true));
    QVERIFY(m_builder->isBuilt());
    QCOMPARE(readFile(outside), QByteArray("mine\n"));
    QVERIFY(!QFileInfo(built).isSymLink());
    QVERIFY(readFile(built).contains("gripper"));
}

void TestProjectBuilder::onlyTheStaleKindIsRewrittenAndPushed()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    QFETCH(QStringList, rewritten);
    QFETCH(QString, file);
    QFETCH(QString, text);

    buildAll();
    // Every project file gets OldTime, so that rewrittenSince lists exactly what the partial build
    // writes; setFileTime needs an open file.
    const Files before = filesBelow(projectFolder());
    QDirIterator it(projectFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile written(it.next());
        QVERIFY(written.open(QIODevice::ReadWrite));
        QVERIFY(written.setFileTime(OldTime, QFileDevice::FileModificationTime));
    }

    set(path, value);
    set(kind + QStringLiteral(".built"), false);
    QVERIFY(!m_builder->isBuilt());
    QVERIFY(m_builder->precompile(true));
    QCOMPARE(m_pushes, 1);
    QVERIFY(m_builder->isBuilt());
    // The progress still passes every row.
    QCOMPARE(m_progress, QList<int>({0, 5, 15, 30, 45, 60, 75, 90, 100}));

    // The set of files stays the same, the chosen file gains its text, and every file not listed
    // as rewritten keeps its bytes.
    QCOMPARE(rewrittenSince(OldTime), rewritten);
    const Files after = filesBelow(projectFolder());
    QCOMPARE(after.keys(), before.keys());
    for (const QString &name : before.keys()) {
        if (name != file)
            continue;
        QVERIFY2(!before.value(name).contains(text.toUtf8()), qPrintable(name));
        QVERIFY2(after.value(name).contains(text.toUtf8()), qPrintable(after.value(name)));
    }
    for (const QString &name : before.keys()) {
        if (!rewritten.contains(name))
            QVERIFY2(after.value(name) == before.value(name), qPrintable(name));
    }
}

// The builder keeps the lines it composed and composes again only the records that changed
// since; whatever the edit (also one that sends no signal), the result must be what a
// builder that has composed nothing writes.
void TestProjectBuilder::unchangedRecordsAreNotComposedAgain_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("file");
    // Seven point edits and four variable edits, each of which must reach its module.
    for (const char *edit : {"silent value", "property", "removed", "added", "imported",
                             "moved", "renamed"}) {
        QTest::newRow(qPrintable(QStringLiteral("point ") + QLatin1String(edit)))
            << QStringLiteral("point ") + QLatin1String(edit)
            << QStringLiteral("point_list.sys");
    }
    for (const char *edit : {"silent value", "removed", "dimension", "moved"}) {
        QTest::newRow(qPrintable(QStringLiteral("var ") + QLatin1String(edit)))
            << QStringLiteral("var ") + QLatin1String(edit) << QStringLiteral("predefine.sys");
    }
}

void TestProjectBuilder::unchangedRecordsAreNotComposedAgain()
{
    QFETCH(QString, edit);
    QFETCH(QString, file);
    buildAll();
    const QByteArray before = readFile(buildFolder() + file);

    if (edit == QLatin1String("point silent value")) {
        // The false argument makes this an edit that sends no signal; the builder must still
        // notice it.
        m_project->set(nullptr, QStringLiteral("point._list.#1.cartesian.pose.frame.pos.x"),
                       401.0, false);
    } else if (edit == QLatin1String("point property")) {
        set(QStringLiteral("point._list.#1.property"), QStringLiteral("joint"));
    } else if (edit == QLatin1String("point removed")) {
        QVERIFY(m_project->remove(this, QStringLiteral("point._list.#0")));
    } else if (edit == QLatin1String("point added")) {
        auto *point = new doral::ModuleObject;
        point->copyFrom(this, node(QStringLiteral("point._list.#1")));
        point->set(this, QStringLiteral("name"), QStringLiteral("p_new"));
        // Inserted at index 0, so every existing point moves one place down.
        QVERIFY(node(QStringLiteral("point._list"))->insert(this, point, 0));
    } else if (edit == QLatin1String("point imported")) {
        QJsonObject frame;
        frame.insert(QStringLiteral("x"), 7.5);
        // Changes x through an import instead of set.
        node(QStringLiteral("point._list.#1.cartesian.pose.frame.pos"))
            ->importFromJson(this, frame);
    } else if (edit == QLatin1String("point moved")) {
        // Taken out and put back at the end: the later records are renumbered.
        doral::ModuleObject *list = node(QStringLiteral("point._list"));
        auto *copy = new doral::ModuleObject;
        copy->copyFrom(this, list->cmobj(0));
        QVERIFY(list->remove(this, QStringLiteral("#0")));
        QVERIFY(list->insert(this, copy));
    } else if (edit == QLatin1String("point renamed")) {
        set(QStringLiteral("point._list.#1.name"), QStringLiteral("p_renamed"));
    } else if (edit == QLatin1String("var silent value")) {
        m_project->set(nullptr, QStringLiteral("var._list.#0.value.[0][0][0]"),
                       QStringLiteral("8"), false);
    } else if (edit == QLatin1String("var removed")) {
        QVERIFY(m_project->remove(this, QStringLiteral("var._list.#1")));
    } else if (edit == QLatin1String("var dimension")) {
        set(QStringLiteral("var._list.#2.d.#0"), 3);
    } else if (edit == QLatin1String("var moved")) {
        // A predefined record becomes a project one: its storage class changes.
        doral::ModuleObject *system = node(QStringLiteral("var.system_list"));
        auto *copy = new doral::ModuleObject;
        copy->copyFrom(this, system->cmobj(0));
        QVERIFY(system->remove(this, QStringLiteral("#0")));
        QVERIFY(node(QStringLiteral("var._list"))->insert(this, copy));
    } else {
        QFAIL("unknown edit");
    }
    set(QStringLiteral("point.built"), false);
    set(QStringLiteral("var.built"), false);
    QVERIFY(m_builder->precompile(false));
    const QByteArray incremental = readFile(buildFolder() + file);
    // The edit must show in the file, or the comparison below would prove nothing.
    QVERIFY(incremental != before);

    // A second builder on the same trees has no lines kept from earlier, so its output is the
    // reference; it writes into the same build folder after the incremental file was read.
    ProjectBuilder fresh(m_grammar.get());
    fresh.setProjectNode(m_project.get());
    fresh.setBodyNode(m_body.get());
    set(QStringLiteral("point.built"), false);
    set(QStringLiteral("var.built"), false);
    QVERIFY(fresh.precompile(false));
    QCOMPARE(QString::fromUtf8(incremental), QString::fromUtf8(readFile(buildFolder() + file)));
    // Neither build logged anything.
    QCOMPARE(m_records, QList<QJsonObject>());
}

// A record that cannot be written keeps its kind stale, so every build must name it again.
void TestProjectBuilder::leftOutRecordIsReportedOnEveryBuild()
{
    set(QStringLiteral("point._list.#1.name"), QStringLiteral("p1\nMODULE x"));
    for (int build = 0; build < 2; ++build) {
        m_records.clear();
        set(QStringLiteral("point.built"), false);
        QVERIFY(m_builder->precompile(false));
        QCOMPARE(messages(QStringLiteral("error")).size(), 1);
        QVERIFY(!node(QStringLiteral("point.built"))->getBool());
    }
    set(QStringLiteral("point._list.#1.name"), QStringLiteral("p1"));
    set(QStringLiteral("point.built"), false);
    QVERIFY(m_builder->precompile(false));
    QVERIFY(node(QStringLiteral("point.built"))->getBool());
    QCOMPARE(readFile(buildFolder() + QStringLiteral("point_list.sys")),
             readFile(dataDir() + QStringLiteral("expected/_build/point_list.sys")));
}

void TestProjectBuilder::fullRebuildEmptiesTheBuildFolder()
{
    buildAll();
    // A nested folder, a plain file and a hidden folder are placed in the build folder; a full
    // rebuild must delete all three and still write the tasks.
    QVERIFY(QDir().mkpath(buildFolder() + QStringLiteral("old_task/sub")));
    QFile stray(buildFolder() + QStringLiteral("stray.txt"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    QVERIFY(QDir().mkpath(buildFolder() + QStringLiteral(".hidden")));

    setFlags(false);
    QVERIFY(m_builder->precompile(false));
    QVERIFY(!QFileInfo::exists(buildFolder() + QStringLiteral("stray.txt")));
    QVERIFY(!QFileInfo::exists(buildFolder() + QStringLiteral("old_task")));
    QVERIFY(!QFileInfo::exists(buildFolder() + QStringLiteral(".hidden")));
    QVERIFY(QFileInfo::exists(buildFolder() + QStringLiteral("t1/main.mod")));
}

void TestProjectBuilder::noCurrentProjectBuildsTheScratchProject()
{
    set(QStringLiteral("cur_project"), QString());
    // The scratch project needs its t1 folder so that its task has a source to copy.
    QVERIFY(QDir().mkpath(workspace() + QStringLiteral("/LOCALHOST/_temp/t1")));
    QVERIFY(m_builder->precompile(false));

    // With cur_project empty, the build goes to LOCALHOST/_temp/_build in the workspace, the
    // project file is named .prj, and task descriptions carry an empty project name.
    const QString scratch = workspace() + QStringLiteral("/LOCALHOST/_temp/_build/");
    QCOMPARE(m_builder->buildFolder(), scratch);
    QVERIFY(QFileInfo::exists(scratch + QStringLiteral("tools.sys")));
    QVERIFY(QFileInfo::exists(scratch + QStringLiteral(".prj")));
    QCOMPARE(readJson(scratch + QStringLiteral("t1/.knprog"))
                 .value(QStringLiteral("project_name")),
             QJsonValue(QString()));
    // The fixture's own project under C1 is not touched.
    QVERIFY(!QFileInfo::exists(workspace() + QStringLiteral("/C1/demo/_build")));
}

void TestProjectBuilder::predefinedVariablesWithoutProjectVariables()
{
    node(QStringLiteral("var._list"))->clear(this);
    // Only predefine.sys is written; with no project variables it holds the 35 predefined ones: 21
    // speeds from v5 to v4000, then 14 zones from fine to z200.
    QVERIFY(m_builder->buildVars());
    const QStringList lines = declarations(buildFolder() + QStringLiteral("predefine.sys"));
    QCOMPARE(lines.size(), 35);
    QCOMPARE(lines.first(), QStringLiteral("GLOBAL CONST speed v5 = v:{1,5,200,0,0}"));
    QCOMPARE(lines.at(20), QStringLiteral("GLOBAL CONST speed v4000 = v:{100,4000,200,0,0}"));
    QCOMPARE(lines.at(21), QStringLiteral("GLOBAL CONST zone fine = s:{0,0}"));
    QCOMPARE(lines.last(), QStringLiteral("GLOBAL CONST zone z200 = s:{200,100}"));
    // The module name follows MODULE at once, and the first declaration comes on the next line.
    QVERIFY(readFile(buildFolder() + QStringLiteral("predefine.sys"))
                .startsWith("MODULE _PREDEFINE\nGLOBAL CONST speed v5"));
    QVERIFY(node(QStringLiteral("var.built"))->getBool());
}

void TestProjectBuilder::pointPropertyChoosesTheTargetType_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("start");
    // Only the exact lower-case text joint gives a jointtarget; anything else, cart and empty
    // included, gives a robtarget.
    QTest::newRow("joint") << "joint" << "GLOBAL PERS jointtarget home = j:{0,-30,0,90,0,60,0}";
    QTest::newRow("cart") << "cart" << "GLOBAL PERS robtarget home = p:{{0,0,0},{1,0,0,0},0}";
    QTest::newRow("other text") << "cartesian" << "GLOBAL PERS robtarget home = p:{";
    QTest::newRow("letter case counts") << "Joint" << "GLOBAL PERS robtarget home = p:{";
    QTest::newRow("missing") << "" << "GLOBAL PERS robtarget home = p:{";
}

void TestProjectBuilder::pointPropertyChoosesTheTargetType()
{
    QFETCH(QString, property);
    QFETCH(QString, start);
    set(QStringLiteral("point._list.#0.property"), property);
    QVERIFY(m_builder->buildPoints());
    const QStringList lines = declarations(buildFolder() + QStringLiteral("point_list.sys"));
    // The fixture has three points.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.first().startsWith(start), qPrintable(lines.first()));
}

void TestProjectBuilder::emptyPointListGivesHeaderAndEnd()
{
    node(QStringLiteral("point._list"))->clear(this);
    QVERIFY(m_builder->buildPoints());
    // With no points, the module still has its header and ENDMODULE, one line feed apart and none
    // at the end.
    QCOMPARE(readFile(buildFolder() + QStringLiteral("point_list.sys")),
             QByteArray("MODULE _POINTLIST\nENDMODULE"));
}

void TestProjectBuilder::currentToolFallsBackToTool0_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("removeGripper");
    QTest::addColumn<QString>("expected");
    // The current tool stays if it names a predefined or project tool in the same case; otherwise
    // buildTools sets it to tool0.
    QTest::newRow("project tool kept") << "gripper" << false << "gripper";
    QTest::newRow("predefined tool kept") << "tool0" << false << "tool0";
    QTest::newRow("removed tool") << "gripper" << true << "tool0";
    QTest::newRow("unknown tool") << "nothing" << false << "tool0";
    QTest::newRow("letter case counts") << "Gripper" << false << "tool0";
}

void TestProjectBuilder::currentToolFallsBackToTool0()
{
    QFETCH(QString, current);
    QFETCH(bool, removeGripper);
    QFETCH(QString, expected);
    m_body->set(this, QStringLiteral("tool"), current);
    if (removeGripper)
        QVERIFY(node(QStringLiteral("tool._list"))->remove(this, QStringLiteral("#0")));
    QObject *changer = nullptr;
    // Records the sender of the change to the current tool, which must be the builder's changer
    // object when the tool falls back and nobody when it stays.
    connect(m_body->cmobj(QStringLiteral("tool")), &doral::ModuleObject::changed, this,
            [&changer](const QVariant &, const QVariant &, QObject *sender) {
                changer = sender;
            });
    QVERIFY(m_builder->buildTools());
    QCOMPARE(m_body->cmobj(QStringLiteral("tool"))->getString(), expected);
    // The body passes a change it did not make on to the controller.
    QCOMPARE(changer, expected == current ? nullptr : m_builder->changer());
}

void TestProjectBuilder::currentWobjFallsBackToWobj0()
{
    // The first work object, w_table, is the one the body names as current, so its removal forces
    // the fallback.
    QVERIFY(node(QStringLiteral("wobj._list"))->remove(this, QStringLiteral("#0")));
    QVERIFY(m_builder->buildWobjs());
    QCOMPARE(m_body->cmobj(QStringLiteral("wobj"))->getString(), QStringLiteral("wobj0"));
    QVERIFY(!readFile(buildFolder() + QStringLiteral("wobjs.sys")).contains("w_table"));
    // The record file follows the list.
    QVERIFY(!readFile(projectFolder() + QStringLiteral("wobj.xml")).contains("w_table"));
    QVERIFY(readFile(projectFolder() + QStringLiteral("wobj.xml")).contains("w_conv"));
}

void TestProjectBuilder::wobjUserFrameNumbers_data()
{
    QTest::addColumn<QVariant>("related");
    QTest::addColumn<int>("number");
    // related_frame takes a frame uuid or a number: "-", unknown or empty text give 0, the two
    // project frame uuids give 1 and 2 in list order, numbers 1 and 2 (an integer or a double) are
    // kept, and any other number or no value gives 0.
    QTest::newRow("system frame") << QVariant(QStringLiteral("-")) << 0;
    QTest::newRow("first project frame") << QVariant(QStringLiteral("a1b2")) << 1;
    QTest::newRow("second project frame") << QVariant(QStringLiteral("c3d4")) << 2;
    QTest::newRow("unknown uuid") << QVariant(QStringLiteral("zzzz")) << 0;
    QTest::newRow("empty text") << QVariant(QString()) << 0;
    QTest::newRow("number of a project frame") << QVariant(2) << 2;
    QTest::newRow("number 1") << QVariant(1.0) << 1;
    QTest::newRow("number past the list") << QVariant(3) << 0;
    QTest::newRow("number of the system frame") << QVariant(0) << 0;
    QTest::newRow("negative number") << QVariant(-1) << 0;
    QTest::newRow("no value") << QVariant() << 0;
}

void TestProjectBuilder::wobjUserFrameNumbers()
{
    QFETCH(QVariant, related);
    QFETCH(int, number);
    set(QStringLiteral("wobj._list.#0.related_frame"), related);
    QVERIFY(m_builder->buildWobjs());
    const QStringList lines = declarations(buildFolder() + QStringLiteral("wobjs.sys"));
    // The second declaration is w_table, whose last field is the frame number.
    QCOMPARE(lines.at(1), QStringLiteral("GLOBAL PERS wobj w_table = "
                                         "{false,true,\"robot\",{10,20,30},{1,0,0,0},%1}")
                              .arg(number));
}

void TestProjectBuilder::removingAFrameRenumbersTheLaterOnes()
{
    // With the first project frame removed, frame.json lists the system frame and conveyor, which
    // now has id 1.
    QVERIFY(node(QStringLiteral("user_frame._list"))->remove(this, QStringLiteral("#0")));
    QVERIFY(m_builder->buildUserFrames());
    QVERIFY(m_builder->buildWobjs());
    const QJsonArray frames = readJson(buildFolder() + QStringLiteral("frame.json"))
                                  .value(QStringLiteral("SYSTEM_FRAME_LIST"))
                                  .toArray();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("userframe0"));
    QCOMPARE(frames.at(1).toObject().value(QStringLiteral("id")).toInt(), 1);
    QCOMPARE(frames.at(1).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("conveyor"));
    const QStringList lines = declarations(buildFolder() + QStringLiteral("wobjs.sys"));
    // The work object on conveyor now ends in frame 1, and w_table ends in 0.
    QVERIFY2(lines.at(2).endsWith(QStringLiteral("{1,0,0,0},1}")), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(1).endsWith(QStringLiteral("{1,0,0,0},0}")), qPrintable(lines.at(1)));
}

void TestProjectBuilder::ioMapWithoutSignalsAndWithDuplicates()
{
    set(QStringLiteral("io._list.#1.name"), QStringLiteral("grip1"));
    QVERIFY(m_builder->buildIO());
    const QJsonObject twice = readJson(buildFolder() + QStringLiteral("io_map.json"))
                                  .value(QStringLiteral("IO_MAPPING"))
                                  .toObject();
    QCOMPARE(twice.keys(), QStringList{"grip1"});
    QCOMPARE(twice.value(QStringLiteral("grip1")).toObject(),
             QJsonObject({{"PHY_PORT_END", 3}, {"PHY_PORT_START", 3}, {"SIGNAL_BOARD_NO", 0},
                          {"SIGNAL_TYPE", 1}}));

    // An empty IO list still builds: the map holds an empty IO_MAPPING object, the flag is set,
    // and the record file no longer names grip1.
    node(QStringLiteral("io._list"))->clear(this);
    set(QStringLiteral("io.built"), false);
    QVERIFY(m_builder->buildIO());
    QVERIFY(node(QStringLiteral("io.built"))->getBool());
    QCOMPARE(readJson(buildFolder() + QStringLiteral("io_map.json")),
             QJsonObject({{"IO_MAPPING", QJsonObject()}}));
    QVERIFY(!readFile(projectFolder() + QStringLiteral("io_signal.xml")).contains("grip1"));
}

void TestProjectBuilder::controlCharactersLeaveTheRecordOut_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("record");
    // Each row puts a line feed, a carriage return or the line separator U+2028 into a name or
    // value; the record column is the name the error message must start with.
    QTest::newRow("variable value") << "var._list.#0.value.[0][0][0]" << "3\nENDMODULE"
                                    << "var" << "predefine.sys" << "counter";
    QTest::newRow("variable name") << "var._list.#0.name" << "coun\rter" << "var"
                                   << "predefine.sys" << "coun\rter";
    QTest::newRow("point name") << "point._list.#1.name" << "p1\nMODULE x" << "point"
                                << "point_list.sys" << "p1\nMODULE x";
    QTest::newRow("tool text value") << "tool._list.#0.robhold" << "true\n" << "tool"
                                     << "tools.sys" << "gripper";
    QTest::newRow("work object text value") << "wobj._list.#1.movable"
                                            << QString::fromUtf8("true\u2028") << "wobj"
                                            << "wobjs.sys" << "w_conv";
}

// Program text cannot carry a line break: the record is named to the user and left out, the
// rest of the module is written, and the kind stays stale so that Run does not go on.
void TestProjectBuilder::controlCharactersLeaveTheRecordOut()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QString, record);
    set(path, value);
    setFlags(false);
    QVERIFY(!m_builder->precompile(true));
    QCOMPARE(m_pushes, 0);
    QVERIFY(!node(kind + QStringLiteral(".built"))->getBool());

    const QStringList errors = messages(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(record + QStringLiteral(" is left out of ") + file),
             qPrintable(errors.first()));
    const QString text = QString::fromUtf8(readFile(buildFolder() + file));
    QVERIFY(text.endsWith(QStringLiteral("\nENDMODULE")));
    // Exactly one header and one ENDMODULE, so the broken value did not open or close a module of
    // its own.
    QCOMPARE(text.count(QStringLiteral("ENDMODULE")), 1);
    QCOMPARE(text.count(QStringLiteral("MODULE ")), 1);
    QVERIFY(!text.contains(value));
    // The other records are there.
    QCOMPARE(declarations(buildFolder() + file).size(),
             declarations(dataDir() + QStringLiteral("expected/_build/") + file).size() - 1);

    // Without a push the caller only wanted the files.
    QVERIFY(m_builder->precompile(false));
}

void TestProjectBuilder::undeclarableVariablesAreLeftOut_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("reason");
    // The variable wizard offers three sizes of up to 999 each.
    QTest::newRow("three dimensions of 999") << "var._list.#2.d"
                                             << QVariant(QVariantList{999, 999, 999})
                                             << "more than 1000 elements in three dimensions";
    // Three sizes of 999 make 997,002,999 elements; the other rows give a negative size and a type
    // of no language.
    QTest::newRow("negative size from a record file") << "var._list.#2.d"
                                                      << QVariant(QVariantList{-2, 0, 0})
                                                      << "negative dimension";
    QTest::newRow("type of no language") << "var._list.#2.type" << QVariant(QStringLiteral("num"))
                                         << "no type of the language";
}

// A record whose declaration the controller could not read (or whose literal alone would run
// to gigabytes) is named to the user and left out; the rest of the module is written and
// the variables stay stale.
void TestProjectBuilder::undeclarableVariablesAreLeftOut()
{
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    QFETCH(QString, reason);
    set(path, value);
    setFlags(false);
    QVERIFY(!m_builder->precompile(true));
    QCOMPARE(m_pushes, 0);
    QVERIFY(!node(QStringLiteral("var.built"))->getBool());
    // Points are built, so only the variables are held back.
    QVERIFY(node(QStringLiteral("point.built"))->getBool());

    const QStringList errors = messages(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // grid is the variable the rows edit; the message names the file and then the reason.
    QVERIFY2(errors.first().startsWith(QStringLiteral("grid is left out of predefine.sys: "))
                 && errors.first().contains(reason),
             qPrintable(errors.first()));
    const QString file = buildFolder() + QStringLiteral("predefine.sys");
    QVERIFY(!QString::fromUtf8(readFile(file)).contains(QStringLiteral(" grid")));
    QCOMPARE(declarations(file).size(),
             declarations(dataDir() + QStringLiteral("expected/_build/predefine.sys")).size()
                 - 1);
}

void TestProjectBuilder::taskBuildRemovesLeftoverFoldersOnly()
{
    buildAll();
    // A task-only build removes folders of tasks no longer listed, here gone_task and the renamed
    // t2, but keeps hidden folders, plain files and the other kinds' files.
    QVERIFY(QDir().mkpath(buildFolder() + QStringLiteral("gone_task/deep")));
    QVERIFY(QDir().mkpath(buildFolder() + QStringLiteral(".keep")));
    QFile stray(buildFolder() + QStringLiteral("notes.txt"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    set(QStringLiteral("task._list.#1.name"), QStringLiteral("t3"));
    // The source folder follows the task's new name, so t3 has modules to copy.
    QVERIFY(QDir(projectFolder()).rename(QStringLiteral("t2"), QStringLiteral("t3")));
    set(QStringLiteral("task.built"), false);

    QVERIFY(m_builder->precompile(false));
    QVERIFY(!QFileInfo::exists(buildFolder() + QStringLiteral("gone_task")));
    QVERIFY(!QFileInfo::exists(buildFolder() + QStringLiteral("t2")));
    QVERIFY(QFileInfo::exists(buildFolder() + QStringLiteral("t3/main.mod")));
    QVERIFY(QFileInfo::exists(buildFolder() + QStringLiteral(".keep")));
    QVERIFY(QFileInfo::exists(buildFolder() + QStringLiteral("notes.txt")));
    QVERIFY(QFileInfo::exists(buildFolder() + QStringLiteral("tools.sys")));
    const QJsonObject program =
        readJson(buildFolder() + QStringLiteral("demo.prj")).value("program").toObject();
    QCOMPARE(program.keys(), QStringList({"t1", "t3"}));
}

void TestProjectBuilder::savedModuleRewritesOnlyItsCopy_data()
{
    QTest::addColumn<QString>("between"); // what else happens before the build
    QTest::addColumn<QStringList>("rewritten");

    // A full task build rewrites the project file and both tasks' descriptions and modules.
    const QStringList allTasks{"_build/demo.prj", "_build/t1/.knprog", "_build/t1/main.mod",
                               "_build/t1/util.mod", "_build/t2/.knprog", "_build/t2/main.mod"};
    QTest::newRow("nothing") << "" << QStringList{"_build/t1/util.mod"};
    QTest::newRow("a second module saved")
        << "save t2" << QStringList{"_build/t1/util.mod", "_build/t2/main.mod"};
    QTest::newRow("a task record changed") << "record" << allTasks;
    QTest::newRow("the flag written by a page") << "flag" << allTasks;
    QTest::newRow("a module the task does not list") << "unlisted" << allTasks;
}

// The editor tells which module it saved: a build then copies that module only, unless the
// tasks changed in any other way meanwhile.
void TestProjectBuilder::savedModuleRewritesOnlyItsCopy()
{
    QFETCH(QString, between);
    QFETCH(QStringList, rewritten);

    buildAll();
    const auto save = [this](const QString &task, const QString &module) {
        QFile source(projectFolder() + task + QLatin1Char('/') + module + ".mod");
        QVERIFY(source.open(QIODevice::Append));
        source.write("! saved\n");
        source.close();
        // Tells the builder which module was saved; the check after the edits shows that this also
        // makes the build stale.
        m_builder->moduleChanged(task, module);
    };
    save("t1", "util");
    if (between == "save t2")
        save("t2", "main");
    else if (between == "record")
        set(QStringLiteral("task._list.#0.priority"), 3);
    else if (between == "flag")
        set(QStringLiteral("task.built"), false);
    else if (between == "unlisted")
        m_builder->moduleChanged("t2", "util");
    QVERIFY(!m_builder->isBuilt());
    QDirIterator it(projectFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile written(it.next());
        QVERIFY(written.open(QIODevice::ReadWrite));
        QVERIFY(written.setFileTime(OldTime, QFileDevice::FileModificationTime));
    }

    QVERIFY(m_builder->precompile(false));
    QVERIFY(m_builder->isBuilt());
    QCOMPARE(rewrittenSince(OldTime), rewritten);
    // The copy keeps the saved text with its final line feed, then adds a line feed and ENDMODULE.
    QVERIFY(readFile(buildFolder() + "t1/util.mod").endsWith("! saved\n\nENDMODULE"));
    // The next save after a partial build is partial again.
    save("t1", "main");
    QVERIFY(m_builder->precompile(false));
    QVERIFY(readFile(buildFolder() + "t1/main.mod").endsWith("! saved\n\nENDMODULE"));
}

void TestProjectBuilder::moduleEndingInLineFeedKeepsIt()
{
    QFile source(projectFolder() + QStringLiteral("t2/main.mod"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("PROC main()\nENDPROC\n");
    source.close();
    QVERIFY(m_builder->buildTasks());
    // The wrapper is MODULE MOD_ plus the upper-case module name, the text as it is, then a line
    // feed and ENDMODULE, so a text ending in a line feed gets an empty line before ENDMODULE.
    QCOMPARE(readFile(buildFolder() + QStringLiteral("t2/main.mod")),
             QByteArray("MODULE MOD_MAIN\nPROC main()\nENDPROC\n\nENDMODULE"));
}

void TestProjectBuilder::taskWithoutFilesHoldsOnlyItsDescription()
{
    node(QStringLiteral("task._list.#1.files"))->clear(this);
    QVERIFY(m_builder->buildTasks());
    // Only the description remains in the task folder, and nothing is logged.
    QCOMPARE(QDir(buildFolder() + QStringLiteral("t2"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{".knprog"});
    QCOMPARE(m_records, QList<QJsonObject>());
}

// The copy is made as usual, but the controller will lack the module's routines, so the
// user hears which file is missing.
void TestProjectBuilder::missingModuleIsWrappedAndReported()
{
    // A missing source gives a warning, not an error, so the task kind still counts as built.
    QVERIFY(QFile::remove(projectFolder() + QStringLiteral("t1/util.mod")));
    QVERIFY(m_builder->buildTasks());
    QCOMPARE(readFile(buildFolder() + QStringLiteral("t1/util.mod")),
             QByteArray("MODULE MOD_UTIL\n\nENDMODULE"));
    QCOMPARE(messages(QStringLiteral("warning")),
             QStringList{QStringLiteral("Module file is missing: ") + projectFolder()
                         + QStringLiteral("t1/util.mod")});
    QCOMPARE(messages(QStringLiteral("error")), QStringList());
    QVERIFY(node(QStringLiteral("task.built"))->getBool());
}

void TestProjectBuilder::namesThatLeaveTheBuildFolderAreRefused()
{
    set(QStringLiteral("task._list.#0.name"), QStringLiteral("../escaped"));
    set(QStringLiteral("task._list.#1.files.#0.name"), QStringLiteral("../../outside"));
    // Both names would leave the build folder: the folder is refused, the module write is refused,
    // nothing lands outside, and task.built stays false.
    QVERIFY(!m_builder->buildTasks());
    QVERIFY(!node(QStringLiteral("task.built"))->getBool());
    QVERIFY(!QFileInfo::exists(projectFolder() + QStringLiteral("escaped")));
    QVERIFY(!QFileInfo::exists(projectFolder() + QStringLiteral("outside.mod")));
    QVERIFY(!QFileInfo::exists(buildFolder() + QStringLiteral("outside.mod")));
    // The folder error gives the task name as set, while the file error gives the full joined
    // path.
    QCOMPARE(messages(QStringLiteral("error")),
             QStringList({QStringLiteral("Cannot create folder: ../escaped"),
                          QStringLiteral("Cannot write file: ") + buildFolder()
                              + QStringLiteral("t2/../../outside.mod")}));
    // The project file still lists every task.
    QCOMPARE(readJson(buildFolder() + QStringLiteral("demo.prj"))
                 .value("program")
                 .toObject()
                 .keys(),
             QStringList({"../escaped", "t2"}));
}

void TestProjectBuilder::failedWriterKeepsItsFlagAndBlocksThePush_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("blocked");
    // The last three rows block the project file, a task description and a module copy, each of
    // which counts against the task kind.
    QTest::newRow("variables") << "var" << "predefine.sys";
    QTest::newRow("points") << "point" << "point_list.sys";
    QTest::newRow("io signals") << "io" << "io_map.json";
    QTest::newRow("user frames") << "user_frame" << "frame.json";
    QTest::newRow("tools") << "tool" << "tools.sys";
    QTest::newRow("work objects") << "wobj" << "wobjs.sys";
    QTest::newRow("task description") << "task" << ".t1/.knprog";
    QTest::newRow("module copy") << "task" << ".t1/util.mod";
    QTest::newRow("project file") << "task" << ".demo.prj";
}

// A folder squatting on the output's name makes its write fail whoever runs the test (a
// read-only folder does not stop every user). The task writer starts its folders afresh
// but leaves hidden ones alone, so those rows use a task ".t1" or a project ".demo".
void TestProjectBuilder::failedWriterKeepsItsFlagAndBlocksThePush()
{
    QFETCH(QString, kind);
    QFETCH(QString, blocked);
    if (blocked.startsWith(QLatin1String(".t1/"))) {
        set(QStringLiteral("task._list.#0.name"), QStringLiteral(".t1"));
        QVERIFY(QDir(projectFolder()).rename(QStringLiteral("t1"), QStringLiteral(".t1")));
    }
    if (blocked == QLatin1String(".demo.prj")) {
        QVERIFY(QDir(workspace()).rename(QStringLiteral("C1/demo"), QStringLiteral("C1/.demo")));
        set(QStringLiteral("cur_project"), QStringLiteral("C1/.demo"));
    }
    buildAll();
    // The output file is replaced by a folder of the same name holding x, so opening it for
    // writing fails.
    QFile::remove(buildFolder() + blocked);
    QVERIFY(QDir().mkpath(buildFolder() + blocked + QStringLiteral("/x")));
    set(kind + QStringLiteral(".built"), false);
    // The kinds with a record file write it whatever became of their load file; tools and
    // work objects then fall back to the predefined current item.
    const QHash<QString, QString> recordFiles{{"io", "io_signal.xml"},
                                              {"user_frame", "user_frame.xml"},
                                              {"tool", "tool.xml"},
                                              {"wobj", "wobj.xml"}};
    // Kinds with a record file get an edit that the record file must carry although their load
    // file cannot be written.
    const QString recordFile = recordFiles.value(kind);
    if (!recordFile.isEmpty())
        set(kind + QStringLiteral("._list.#0.description"), QStringLiteral("edited meanwhile"));
    const bool hasCurrentItem = kind == QLatin1String("tool") || kind == QLatin1String("wobj");
    // The current tool or work object is set to the first project record, so the fallback to tool0
    // or wobj0 can be seen.
    if (hasCurrentItem)
        m_body->set(this, kind, node(kind + QStringLiteral("._list.#0.name"))->getString());

    QVERIFY(!m_builder->precompile(true));
    QCOMPARE(m_pushes, 0);
    QVERIFY(!node(kind + QStringLiteral(".built"))->getBool());
    QVERIFY(!m_builder->isBuilt());
    // Exactly one error, naming the blocked path.
    QCOMPARE(messages(QStringLiteral("error")),
             QStringList{QStringLiteral("Cannot write file: ") + buildFolder() + blocked});
    if (!recordFile.isEmpty()) {
        QVERIFY(readFile(projectFolder() + recordFile)
                    .contains(QByteArrayLiteral("edited meanwhile")));
    }
    if (hasCurrentItem)
        QCOMPARE(m_body->cmobj(kind)->getString(), kind + QLatin1Char('0'));

    // The caller that asked for no push gets true, and the writer runs again next time.
    m_records.clear();
    QVERIFY(m_builder->precompile(false));
    QCOMPARE(messages(QStringLiteral("error")).size(), 1);

    // With the folder gone, the same writer succeeds and the push happens once.
    QVERIFY(QDir(buildFolder() + blocked).removeRecursively());
    QVERIFY(m_builder->precompile(true));
    QCOMPARE(m_pushes, 1);
    QVERIFY(m_builder->isBuilt());
}

void TestProjectBuilder::readOnlyBuildFolderFailsEveryWriter()
{
    buildAll();
    // Owner read and execute only; if this user can still write, the test is skipped, since no
    // writer would fail.
    QVERIFY(QFile::setPermissions(buildFolder(), QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(buildFolder() + QStringLiteral("probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        QSKIP("this user writes into read-only folders");
    }
    set(QStringLiteral("tool.built"), false);
    set(QStringLiteral("point.built"), false);
    // A change the record file must carry although tools.sys cannot be written.
    set(QStringLiteral("tool._list.#0.description"), QStringLiteral("reground tip"));
    // The current tool names a project record, so its fallback to tool0 is observable.
    m_body->set(this, QStringLiteral("tool"), QStringLiteral("gripper"));

    QVERIFY(!m_builder->precompile(true));
    QCOMPARE(m_pushes, 0);
    QVERIFY(!node(QStringLiteral("tool.built"))->getBool());
    QVERIFY(!node(QStringLiteral("point.built"))->getBool());
    // Errors arrive in writer order, points before tools.
    QCOMPARE(messages(QStringLiteral("error")),
             QStringList({QStringLiteral("Cannot write file: ") + buildFolder()
                              + QStringLiteral("point_list.sys"),
                          QStringLiteral("Cannot write file: ") + buildFolder()
                              + QStringLiteral("tools.sys")}));
    // The record file is still written and the current tool falls back.
    QVERIFY(readFile(projectFolder() + QStringLiteral("tool.xml"))
                .contains(QByteArrayLiteral("reground tip")));
    QCOMPARE(m_body->cmobj(QStringLiteral("tool"))->getString(), QStringLiteral("tool0"));
    QVERIFY(m_builder->precompile(false));
}

// The progress view lets the event loop run, and with it the Run button: a second call
// returns false at once and changes nothing.
void TestProjectBuilder::secondCallWhileBuildingIsRefused()
{
    setFlags(false);
    QList<bool> inner;
    int startedInside = -1;
    // At progress 45, in the middle of the outer build, both nested calls with and without push
    // must return false.
    connect(m_builder.get(), &ProjectBuilder::progress, this, [&](int value) {
        if (value != 45)
            return;
        startedInside = m_started;
        inner.append(m_builder->precompile(true));
        inner.append(m_builder->precompile(false));
    });
    QVERIFY(m_builder->isRunning() == false);
    QVERIFY(m_builder->precompile(true));
    QCOMPARE(inner, QList<bool>({false, false}));
    // started did not grow after the nested calls, and the progress sequence is that of one build.
    QCOMPARE(m_started, startedInside);
    QCOMPARE(m_progress, QList<int>({0, 5, 15, 30, 45, 60, 75, 90, 100}));
    QCOMPARE(m_pushes, 1);
    QVERIFY(!m_builder->isRunning());
    QVERIFY(m_builder->isBuilt());
}

void TestProjectBuilder::backgroundBuildWritesWhatTheWriterWritesAtOnce_data()
{
    QTest::addColumn<int>("kind");
    for (int kind = 0; kind < ProjectBuilder::KindCount; ++kind)
        QTest::newRow(qPrintable(ProjectBuilder::kindName(ProjectBuilder::Kind(kind)))) << kind;
}

// A few thousand records, so that they are taken in several slices: the files of the build
// on the worker are byte for byte those of the kind's writer run at once on this thread.
void TestProjectBuilder::backgroundBuildWritesWhatTheWriterWritesAtOnce()
{
    QFETCH(int, kind);
    const auto built = ProjectBuilder::Kind(kind);
    const QString name = ProjectBuilder::kindName(built);
    // Tasks keep their two records; every other kind gets 3000 records to force several slices.
    if (built != ProjectBuilder::Tasks)
        multiplyRecords(name, 3000);
    buildAll();
    set(name + QStringLiteral(".built"), false);
    QVERIFY(m_builder->precompile(true));
    QCOMPARE(m_pushes, 1);
    QVERIFY(m_builder->isBuilt());
    const Files background = filesBelow(projectFolder());

    // A builder of its own, which has composed nothing yet.
    set(name + QStringLiteral(".built"), false);
    // Emptying the build folder leaves only what the single writer writes, besides the unchanged
    // project files.
    QVERIFY(QDir(buildFolder()).removeRecursively());
    ProjectBuilder fresh(m_grammar.get());
    fresh.setProjectNode(m_project.get());
    fresh.setBodyNode(m_body.get());
    // Writer member functions by kind, called on the fresh builder.
    const QHash<int, bool (ProjectBuilder::*)()> writers{
        {ProjectBuilder::Vars, &ProjectBuilder::buildVars},
        {ProjectBuilder::Points, &ProjectBuilder::buildPoints},
        {ProjectBuilder::IO, &ProjectBuilder::buildIO},
        {ProjectBuilder::UserFrames, &ProjectBuilder::buildUserFrames},
        {ProjectBuilder::Tools, &ProjectBuilder::buildTools},
        {ProjectBuilder::Wobjs, &ProjectBuilder::buildWobjs},
        {ProjectBuilder::Tasks, &ProjectBuilder::buildTasks}};
    QVERIFY((fresh.*writers.value(kind))());
    QVERIFY(fresh.isKindBuilt(built));
    const Files atOnce = filesBelow(projectFolder());
    QCOMPARE(m_records, QList<QJsonObject>());

    // The writer at once wrote its own kind's files only (the build folder was emptied).
    QVERIFY(!atOnce.isEmpty());
    for (const QString &file : atOnce.keys()) {
        if (atOnce.value(file) != background.value(file))
            QFAIL(qPrintable(file + QStringLiteral(" differs")));
    }
}

// The records of a large list are taken in slices: the event loop turns before the writers
// start (their first progress value comes from the worker).
void TestProjectBuilder::recordsAreTakenWhileTheEventLoopTurns()
{
    multiplyRecords(QStringLiteral("point"), 20000);
    setFlags(true);
    set(QStringLiteral("point.built"), false);
    // An interval of 0 makes the timer fire on every turn of the event loop, so ticks counts
    // turns.
    QTimer ticker;
    int ticks = 0;
    int ticksBeforeWriters = -1;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    connect(m_builder.get(), &ProjectBuilder::progress, this, [&](int value) {
        // The Vars progress value is the first one the worker sends, so the count at that moment
        // shows how often the loop turned while records were taken.
        if (value == ProjectBuilder::progressValue(ProjectBuilder::Vars))
            ticksBeforeWriters = ticks;
    });
    ticker.start(0);
    QVERIFY(m_builder->precompile(false));
    // At least two turns before the writers, and more while they run.
    QVERIFY(ticksBeforeWriters >= 2);
    QVERIFY(ticks > ticksBeforeWriters);
    QVERIFY(m_builder->isBuilt());
    // All 20000 points reach the module.
    QCOMPARE(declarations(buildFolder() + QStringLiteral("point_list.sys")).size(), 20000);
}

void TestProjectBuilder::changeDuringTheBuildLeavesTheKindStale_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("stale");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    // A renamed user frame also leaves the work objects stale.
    QTest::newRow("point renamed") << "point._list.#1.name" << QVariant("p_late")
                                   << QStringList{"point"} << "_build/point_list.sys"
                                   << "p_late";
    QTest::newRow("io signal edited") << "io._list.#0.end" << QVariant(9.0)
                                      << QStringList{"io"} << "io_signal.xml" << ">9<";
    QTest::newRow("user frame renamed, work objects follow")
        << "user_frame._list.#1.name" << QVariant("belt") << QStringList{"user_frame", "wobj"}
        << "_build/frame.json" << "\"name\": \"belt\"";
    QTest::newRow("task edited") << "task._list.#0.priority" << QVariant(3.0)
                                 << QStringList{"task"} << "_build/t1/.knprog"
                                 << "\"priority\": 3,";
}

// A record changed after it was taken: the files are those of the records as taken, the
// kind stays stale (the build is complete and pushed all the same, as when the change comes
// just after it), and the next build writes the change.
void TestProjectBuilder::changeDuringTheBuildLeavesTheKindStale()
{
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    QFETCH(QStringList, stale);
    QFETCH(QString, file);
    QFETCH(QString, text);
    setFlags(false);
    const QMetaObject::Connection change =
        connect(m_builder.get(), &ProjectBuilder::progress, this, [&](int progress) {
            // The edit comes when the IO progress value arrives, after the records were taken.
            if (progress == ProjectBuilder::progressValue(ProjectBuilder::IO))
                set(path, value);
        });
    QVERIFY(m_builder->precompile(true));
    // Disconnected so that the second build does not make the edit again.
    disconnect(change);
    QCOMPARE(m_pushes, 1);
    QStringList unbuilt;
    for (int kind = 0; kind < ProjectBuilder::KindCount; ++kind) {
        if (!m_builder->isKindBuilt(ProjectBuilder::Kind(kind)))
            unbuilt.append(ProjectBuilder::kindName(ProjectBuilder::Kind(kind)));
    }
    // Only the edited kinds are stale, although the build was pushed.
    QCOMPARE(unbuilt, stale);
    // The first build's file lacks the change; the second build writes it and ends with every kind
    // built.
    QVERIFY(!readFile(projectFolder() + file).contains(text.toUtf8()));

    QVERIFY(m_builder->precompile(true));
    QVERIFY(m_builder->isBuilt());
    QVERIFY(readFile(projectFolder() + file).contains(text.toUtf8()));
}

// Creates a QCoreApplication without a GUI, so events and timers run as the progress and slice
// tests need.
QTEST_GUILESS_MAIN(TestProjectBuilder)
#include "tst_projectbuilder.moc"
