// The record tree's template against the record shapes the pages rely on, and the record
// files of a project: where each kind lives, loading (missing, readable, unreadable) and the
// protection of a file that could not be read from any later write, the build's included.

#include "controllerfixture.h"
#include "filebytes.h"

#include "language/kngrammar.h"
#include "language/projectbuilder.h"
#include "language/recordfiles.h"
#include "project/guideproject.h"
#include "project/projectrecords.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/treedata.h>
#include <mestra/settingmanager.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using plova::ProjectRecords;

namespace {

const QString Project = QStringLiteral("plova.project");

doral::ModuleObject *node(const QString &path)
{
    return doral::m(doral::mName(Project, path));
}

QJsonValue json(const QString &path)
{
    return node(path)->exportToJson();
}

QJsonObject frame()
{
    return QJsonObject{
        {"pos", QJsonObject{{"x", 0}, {"y", 0}, {"z", 0}}},
        {"ori", QJsonObject{{"euler", QJsonObject{{"a", 0}, {"b", 0}, {"c", 0}}},
                            {"quaternion", QJsonObject{{"q1", 1}, {"q2", 0}, {"q3", 0},
                                                       {"q4", 0}}}}},
    };
}

QJsonArray zeros(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(0);
    return array;
}

// Keeps a folder from having entries renamed or created in it while it lives: the immutable
// attribute for root (whom permissions do not stop), else no write permission.
class FrozenFolder
{
public:
    explicit FrozenFolder(const QString &folder) : m_folder(folder)
    {
        if (geteuid() == 0)
            m_frozen = QProcess::execute(QStringLiteral("chattr"), {"+i", folder}) == 0;
        else
            m_frozen = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~FrozenFolder() { thaw(); }
    bool isFrozen() const { return m_frozen; }
    void thaw()
    {
        if (!m_frozen)
            return;
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {"-i", m_folder});
        else
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner
                                                | QFile::ExeOwner);
        m_frozen = false;
    }

private:
    QString m_folder;
    bool m_frozen = false;
};

} // namespace

class TestProjectRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void templateDeclaresEveryKindWithItsDefaults_data();
    void templateDeclaresEveryKindWithItsDefaults();
    void templateHoldsThePredefinedVariables_data();
    void templateHoldsThePredefinedVariables();
    void templateHoldsOneSystemRecordPerFrameKind_data();
    void templateHoldsOneSystemRecordPerFrameKind();

    void eachKindHasItsFileInTheProjectFolder_data();
    void eachKindHasItsFileInTheProjectFolder();
    void loadingTakesTheFileOrAnEmptyList_data();
    void loadingTakesTheFileOrAnEmptyList();
    void unreadableFileIsKeptAsideAndReported();
    void fileThatCannotBeKeptAsideIsNeverWritten();
    void linkedRecordFileIsSetAside_data();
    void linkedRecordFileIsSetAside();
    void linkPutInPlaceOfALoadedFileIsSetAsideAtTheWrite_data();
    void linkPutInPlaceOfALoadedFileIsSetAsideAtTheWrite();
    void recordsMakeTheRoundTrip_data();
    void recordsMakeTheRoundTrip();
    void editOfALoadedFieldIsSignalled();
    void listChangedAtEverySliceIsStillSaved();
    void testGateHoldsAtAFifoOnly_data();
    void testGateHoldsAtAFifoOnly();

private:
    void openProject()
    {
        node(QStringLiteral("cur_project"))->set(this, QStringLiteral("RC1/proj"));
    }
    QString projectFile(const QString &kind) const
    {
        return m_workspace->filePath(QStringLiteral("RC1/proj/") + RecordFiles::fileName(kind));
    }
    void setRecords(const QString &kind, const QStringList &names);
    QStringList recordNames(const QString &kind) const;

    std::unique_ptr<plova::GuideProject> m_project;
    std::unique_ptr<QTemporaryDir> m_workspace;
};

void TestProjectRecords::initTestCase()
{
    fixture::prepareSettings();
}

void TestProjectRecords::init()
{
    m_workspace.reset(new QTemporaryDir);
    mestra::SettingManager::set(QStringLiteral("workspace"), m_workspace->path());
    m_project.reset(new plova::GuideProject);
}

void TestProjectRecords::cleanup()
{
    m_project.reset();
    doral::m(QStringLiteral("plova"))->remove(this, QStringLiteral("project"));
    m_workspace.reset();
}

void TestProjectRecords::setRecords(const QString &kind, const QStringList &names)
{
    QJsonArray records;
    for (const QString &name : names)
        records.append(QJsonObject{{"id", records.size()}, {"name", name}});
    ProjectRecords::list(kind)->importFromJson(this, records);
}

QStringList TestProjectRecords::recordNames(const QString &kind) const
{
    QStringList names;
    for (const doral::ModuleObject *record : ProjectRecords::list(kind)->cmobjs())
        names.append(record->cmobj(QStringLiteral("name"))->getString());
    return names;
}

void TestProjectRecords::templateDeclaresEveryKindWithItsDefaults_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("expected");

    QTest::newRow("no project") << "cur_project" << QJsonValue("");
    QTest::newRow("loop") << "loop" << QJsonValue(true);
    QTest::newRow("not loading") << "_loading" << QJsonValue(false);
    QTest::newRow("running tasks unknown") << "_running" << QJsonValue();
    for (const QString &kind : RecordFiles::kinds()) {
        QTest::addRow("%s no records", qPrintable(kind)) << kind + "._list" << QJsonValue();
        QTest::addRow("%s nothing edited", qPrintable(kind)) << kind + "._edit" << QJsonValue();
        QTest::addRow("%s not built", qPrintable(kind)) << kind + ".built" << QJsonValue(false);
    }

    const QJsonObject common{{"id", 0}, {"name", ""}, {"description", ""}};
    auto record = [&common](QJsonObject fields) {
        for (auto it = common.begin(); it != common.end(); ++it)
            fields.insert(it.key(), it.value());
        return QJsonValue(fields);
    };
    QTest::newRow("task") << "task.default"
                          << record({{"type", "normal"},
                                     {"auto_start", true},
                                     {"priority", 0},
                                     {"trust_level", "nosafety"},
                                     {"pre_task", ""},
                                     {"check", true},
                                     {"files", QJsonArray{QJsonObject{
                                                   {"name", "main"},
                                                   {"type", "MOD"},
                                                   {"description", QString::fromUtf8("主函数")}}}}});
    QTest::newRow("variable") << "var.default"
                              << record({{"type", ""}, {"d", zeros(3)}, {"value", QJsonObject()}});
    QJsonObject conf;
    for (const char *key : {"cf1", "cf2", "cf3", "cf4", "cf5", "cf6", "cf7", "cfx"})
        conf.insert(QLatin1String(key), 0);
    QTest::newRow("point")
        << "point.default"
        << record({{"property", "joint"},
                   {"cartesian", QJsonObject{{"conf", conf},
                                             {"external_joint", zeros(6)},
                                             {"pose", QJsonObject{{"elb", 0}, {"frame", frame()}}}}},
                   {"joint", QJsonObject{{"inner_pos", zeros(7)}, {"extern_pos", zeros(6)}}},
                   {"coordinate", QJsonObject{{"tool", ""}, {"wobj", ""}}}});
    QTest::newRow("IO signal") << "io.default"
                               << record({{"type", 0}, {"board", 0}, {"start", 0}, {"end", 0}});
    QTest::newRow("user frame")
        << "user_frame.default"
        << record({{"uuid", ""}, {"method", 3}, {"calibrated", false}, {"frame", frame()}});
    QTest::newRow("tool")
        << "tool.default"
        << record({{"robhold", true},
                   {"method", 3},
                   {"calibrated", false},
                   {"identified", false},
                   {"frame", frame()},
                   {"load", QJsonObject{{"mass", 0}, {"moment", zeros(3)}, {"pose", frame()}}}});
    QTest::newRow("work object") << "wobj.default"
                                 << record({{"robhold", false},
                                            {"movable", true},
                                            {"related_frame", "-"},
                                            {"method", 3},
                                            {"calibrated", false},
                                            {"frame", frame()}});
}

void TestProjectRecords::templateDeclaresEveryKindWithItsDefaults()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, expected);
    QVERIFY2(doral::exists(node(path)), qPrintable(path));
    QCOMPARE(json(path), expected);
}

void TestProjectRecords::templateHoldsThePredefinedVariables_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    int id = 0;

    const struct
    {
        const char *name, *description, *value;
    } speeds[] = {
        {"v5", "5mm/s", "v:{1,5,200,0,0}"},          {"v10", "10mm/s", "v:{3,10,200,0,0}"},
        {"v25", "25mm/s", "v:{5,25,200,0,0}"},       {"v30", "30mm/s", "v:{5,30,200,0,0}"},
        {"v40", "40mm/s", "v:{5,40,200,0,0}"},       {"v50", "50mm/s", "v:{8,50,200,0,0}"},
        {"v60", "60mm/s", "v:{8,60,200,0,0}"},       {"v80", "80mm/s", "v:{8,80,200,0,0}"},
        {"v100", "100mm/s", "v:{10,100,200,0,0}"},   {"v150", "150mm/s", "v:{15,150,200,0,0}"},
        {"v200", "200mm/s", "v:{30,200,200,0,0}"},   {"v300", "300mm/s", "v:{30,300,200,0,0}"},
        {"v400", "400mm/s", "v:{40,400,200,0,0}"},   {"v500", "500mm/s", "v:{50,500,200,0,0}"},
        {"v600", "600mm/s", "v:{60,600,200,0,0}"},   {"v800", "800mm/s", "v:{80,800,200,0,0}"},
        {"v1000", "1m/s", "v:{100,1000,200,0,0}"},   {"v1500", "1.5m/s", "v:{100,1500,200,0,0}"},
        {"v2000", "2m/s", "v:{100,2000,200,0,0}"},   {"v3000", "3m/s", "v:{100,3000,200,0,0}"},
        {"v4000", "4m/s", "v:{100,4000,200,0,0}"},
    };
    for (const auto &row : speeds) {
        QTest::newRow(row.name) << id++ << row.name << row.description << "speed" << row.value;
    }
    QTest::newRow("fine") << id++ << "fine" << "" << "zone" << "s:{0,0}";
    QTest::newRow("z1") << id++ << "z1" << "1mm" << "zone" << "s:{1,1}";
    QTest::newRow("z5") << id++ << "z5" << "5mm" << "zone" << "s:{5,3}";
    QTest::newRow("z10") << id++ << "z10" << "10mm" << "zone" << "s:{10,5}";
    QTest::newRow("z15") << id++ << "z15" << "15mm" << "zone" << "s:{15,8}";
    for (int size : {20, 30, 40, 50, 60, 80, 100, 150, 200}) {
        const QString name = QStringLiteral("z%1").arg(size);
        QTest::newRow(qPrintable(name)) << id++ << name << QStringLiteral("%1mm").arg(size) << "zone"
                                        << QStringLiteral("s:{%1,%2}").arg(size).arg(size / 2);
    }
}

// In this order, with ids 0 to 34, each a single value.
void TestProjectRecords::templateHoldsThePredefinedVariables()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, type);
    QFETCH(QString, value);
    const QJsonArray variables = json(QStringLiteral("var.system_list")).toArray();
    QCOMPARE(variables.size(), 35);
    const QJsonObject expected{{"id", id},
                               {"name", name},
                               {"description", description},
                               {"type", type},
                               {"d", zeros(3)},
                               {"value", QJsonObject{{"[0][0][0]", value}}}};
    QCOMPARE(variables.at(id).toObject(), expected);
}

void TestProjectRecords::templateHoldsOneSystemRecordPerFrameKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("differences");
    QTest::newRow("tool0") << "tool"
                           << QJsonObject{{"name", "tool0"}, {"description", "system"},
                                          {"calibrated", true}, {"identified", true}};
    QTest::newRow("wobj0") << "wobj"
                           << QJsonObject{{"name", "wobj0"}, {"description", "system"},
                                          {"calibrated", true}};
    QTest::newRow("userframe0") << "user_frame"
                                << QJsonObject{{"name", "userframe0"}, {"description", "system"},
                                               {"uuid", "-"}};
}

// Each is its kind's default with a few fields changed.
void TestProjectRecords::templateHoldsOneSystemRecordPerFrameKind()
{
    QFETCH(QString, kind);
    QFETCH(QJsonObject, differences);
    QJsonObject expected = json(kind + QStringLiteral(".default")).toObject();
    for (auto it = differences.begin(); it != differences.end(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(json(kind + QStringLiteral(".system_list")), QJsonValue(QJsonArray{expected}));
}

void TestProjectRecords::eachKindHasItsFileInTheProjectFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("task") << "task" << "task.xml";
    QTest::newRow("var") << "var" << "var.xml";
    QTest::newRow("point") << "point" << "point.xml";
    QTest::newRow("io") << "io" << "io_signal.xml";
    QTest::newRow("user_frame") << "user_frame" << "user_frame.xml";
    QTest::newRow("tool") << "tool" << "tool.xml";
    QTest::newRow("wobj") << "wobj" << "wobj.xml";
    QTest::newRow("no kind") << "body" << "";
}

void TestProjectRecords::eachKindHasItsFileInTheProjectFolder()
{
    openProject();
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QCOMPARE(ProjectRecords::fileName(kind), file);
    if (file.isEmpty())
        return;
    QCOMPARE(ProjectRecords::list(kind), node(kind + QStringLiteral("._list")));
    QCOMPARE(QDir::cleanPath(ProjectRecords::filePath(kind)),
             m_workspace->filePath(QStringLiteral("RC1/proj/") + file));
    // Without a project the scratch project holds the files.
    node(QStringLiteral("cur_project"))->set(this, QString());
    QCOMPARE(QDir::cleanPath(ProjectRecords::filePath(kind)),
             m_workspace->filePath(QStringLiteral("LOCALHOST/_temp/") + file));
}

void TestProjectRecords::loadingTakesTheFileOrAnEmptyList_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("missing file") << false << QStringList();
    QTest::newRow("empty list") << true << QStringList();
    QTest::newRow("records") << true << QStringList{"p1", "p2", "p3"};
}

// Whatever the list held before, a load replaces it; a missing file is no error.
void TestProjectRecords::loadingTakesTheFileOrAnEmptyList()
{
    openProject();
    QFETCH(bool, present);
    QFETCH(QStringList, stored);
    fixture::LogCapture log;
    if (present) {
        setRecords(QStringLiteral("point"), stored);
        QVERIFY(ProjectRecords::save(this, QStringLiteral("point")));
    }
    setRecords(QStringLiteral("point"), {"left", "over"});
    QVERIFY(ProjectRecords::load(this, QStringLiteral("point")));
    QCOMPARE(recordNames(QStringLiteral("point")), stored);
    QCOMPARE(QFileInfo::exists(projectFile(QStringLiteral("point"))), present);
    QVERIFY(log.titles(QStringLiteral("error")).isEmpty());
}

void TestProjectRecords::unreadableFileIsKeptAsideAndReported()
{
    openProject();
    const QString path = projectFile(QStringLiteral("var"));
    const QByteArray corrupt("<?xml version=\"1.0\"?><mobj name=\"_list\" t=\"list\"><mobj");
    QVERIFY(writeFile(path, corrupt));
    setRecords(QStringLiteral("var"), {"old"});
    fixture::LogCapture log;

    QVERIFY(!ProjectRecords::load(this, QStringLiteral("var")));
    QVERIFY(recordNames(QStringLiteral("var")).isEmpty());
    QVERIFY(!QFileInfo::exists(path));
    const QStringList aside = QDir(QFileInfo(path).path())
                                  .entryList({QStringLiteral("var.xml.unreadable-*")});
    QCOMPARE(aside.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^var\\.xml\\.unreadable-\\d{8}-\\d{6}$"))
                .match(aside.first())
                .hasMatch());
    const QString asidePath = QFileInfo(path).dir().filePath(aside.first());
    QCOMPARE(readFile(asidePath), corrupt);
    const QStringList errors = log.titles(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(path));
    QVERIFY(errors.first().contains(asidePath));

    // The next save starts a fresh file; a second failure keeps both copies.
    setRecords(QStringLiteral("var"), {"fresh"});
    QVERIFY(ProjectRecords::save(this, QStringLiteral("var")));
    QVERIFY(ProjectRecords::load(this, QStringLiteral("var")));
    QCOMPARE(recordNames(QStringLiteral("var")), QStringList{"fresh"});
    QVERIFY(writeFile(path, corrupt));
    QVERIFY(!ProjectRecords::load(this, QStringLiteral("var")));
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("var.xml.unreadable-*")})
                 .size(),
             2);
}

// Neither a page's save nor the build (which rewrites the IO record file) may write over a
// file that could not be read, until a load gets past it.
void TestProjectRecords::fileThatCannotBeKeptAsideIsNeverWritten()
{
    openProject();
    const QString path = projectFile(QStringLiteral("io"));
    const QByteArray corrupt("not a record file");
    QVERIFY(writeFile(path, corrupt));
    FrozenFolder frozen(QFileInfo(path).path());
    if (!frozen.isFrozen())
        QSKIP("the project folder cannot be made unchangeable here");
    fixture::LogCapture log;
    QVERIFY(!ProjectRecords::load(this, QStringLiteral("io")));
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    QVERIFY(log.titles(QStringLiteral("error")).first().contains(path));
    frozen.thaw();

    setRecords(QStringLiteral("io"), {"di_1"});
    log.clear();
    QVERIFY(!ProjectRecords::save(this, QStringLiteral("io")));
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    QCOMPARE(readFile(path), corrupt);

    KNGrammar grammar;
    ProjectBuilder builder(&grammar);
    log.clear();
    builder.buildIO();
    QCOMPARE(readFile(path), corrupt);
    QVERIFY(log.titles(QStringLiteral("error")).join('\n').contains(path));

    // The next load sets it aside; from then on the list is saved again.
    QVERIFY(!ProjectRecords::load(this, QStringLiteral("io")));
    setRecords(QStringLiteral("io"), {"di_2"});
    QVERIFY(ProjectRecords::save(this, QStringLiteral("io")));
    QVERIFY(ProjectRecords::load(this, QStringLiteral("io")));
    QCOMPARE(recordNames(QStringLiteral("io")), QStringList{"di_2"});
}

void TestProjectRecords::linkedRecordFileIsSetAside_data()
{
    QTest::addColumn<QString>("pointsAt"); // what the project's "var.xml" links to
    QTest::addColumn<bool>("linkedProject"); // instead, the robot folder is a link
    QTest::newRow("a record file outside the project") << "var.xml" << false;
    QTest::newRow("nothing") << "none.xml" << false;
    QTest::newRow("a FIFO") << "pipe" << false;
    QTest::newRow("project reached through a link") << "" << true;
}

// A record file that is a link would have the list read from, and every save written over,
// whatever it points at: it is set aside as an unreadable file is, what it points at stays
// as it was, and the next save starts a fresh file. A project folder reached through a link
// (a mount point) is read and written as any other.
void TestProjectRecords::linkedRecordFileIsSetAside()
{
    QFETCH(QString, pointsAt);
    QFETCH(bool, linkedProject);
    QTemporaryDir outside;
    const QString kind = QStringLiteral("var");
    setRecords(kind, {"theirs"});
    QVERIFY(RecordFiles::write(ProjectRecords::list(kind), outside.filePath("var.xml")));
    QCOMPARE(::mkfifo(QFile::encodeName(outside.filePath("pipe")).constData(), 0644), 0);
    const QByteArray theirs = readFile(outside.filePath("var.xml"));
    const QString path = projectFile(kind);
    if (linkedProject) {
        QVERIFY(writeFile(outside.filePath("proj/var.xml"), theirs));
        QVERIFY(QFile::link(outside.path(), m_workspace->filePath("RC1")));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(QFile::link(outside.filePath(pointsAt), path));
    }
    openProject();
    setRecords(kind, {"left over"});
    fixture::LogCapture log;

    QCOMPARE(ProjectRecords::load(this, kind), linkedProject);
    QCOMPARE(recordNames(kind), linkedProject ? QStringList{"theirs"} : QStringList());
    setRecords(kind, {"fresh"});
    QVERIFY(ProjectRecords::save(this, kind));
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(ProjectRecords::load(this, kind));
    QCOMPARE(recordNames(kind), QStringList{"fresh"});
    if (linkedProject) {
        QVERIFY(log.titles(QStringLiteral("error")).isEmpty());
        QVERIFY(QFileInfo(m_workspace->filePath("RC1")).isSymLink());
        return;
    }
    QCOMPARE(readFile(outside.filePath("var.xml")), theirs);
    QVERIFY(!QFileInfo::exists(outside.filePath("none.xml")));
    QVERIFY(QFileInfo::exists(outside.filePath("pipe")));
    QVERIFY(!QFileInfo(outside.filePath("pipe")).isFile());
    const QStringList aside = QDir(QFileInfo(path).path())
                                  .entryList({QStringLiteral("var.xml.unreadable-*")},
                                             QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);
    const QFileInfo asideLink(QFileInfo(path).dir().filePath(aside.first()));
    QVERIFY(asideLink.isSymLink());
    QCOMPARE(asideLink.symLinkTarget(), outside.filePath(pointsAt));
    const QStringList errors = log.titles(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(path));
    QVERIFY(errors.first().contains(asideLink.filePath()));
}

void TestProjectRecords::linkPutInPlaceOfALoadedFileIsSetAsideAtTheWrite_data()
{
    QTest::addColumn<bool>("byBuild"); // else saved from the page
    QTest::addColumn<QString>("pointsAt");
    QTest::newRow("save, link to a file") << false << "io_signal.xml";
    QTest::newRow("save, dangling link") << false << "none.xml";
    QTest::newRow("build, link to a file") << true << "io_signal.xml";
    QTest::newRow("build, dangling link") << true << "none.xml";
}

// The file was read; a link put in its place since then would have the next save, or the
// build's record file, written wherever it points: that stays as it was, the link is set
// aside and the list goes to a fresh file.
void TestProjectRecords::linkPutInPlaceOfALoadedFileIsSetAsideAtTheWrite()
{
    QFETCH(bool, byBuild);
    QFETCH(QString, pointsAt);
    const QString kind = QStringLiteral("io");
    openProject();
    const QString path = projectFile(kind);
    setRecords(kind, {"di_1"});
    QVERIFY(ProjectRecords::save(this, kind));
    QVERIFY(ProjectRecords::load(this, kind));
    QTemporaryDir outside;
    QVERIFY(writeFile(outside.filePath("io_signal.xml"), "theirs"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link(outside.filePath(pointsAt), path));

    setRecords(kind, {"di_2"});
    if (byBuild) {
        KNGrammar grammar;
        ProjectBuilder builder(&grammar);
        builder.buildIO();
    } else {
        QVERIFY(ProjectRecords::save(this, kind));
    }
    QCOMPARE(readFile(outside.filePath("io_signal.xml")), QByteArray("theirs"));
    QVERIFY(!QFileInfo::exists(outside.filePath("none.xml")));
    QVERIFY(!QFileInfo(path).isSymLink());
    const QStringList aside = QDir(QFileInfo(path).path())
                                  .entryList({QStringLiteral("io_signal.xml.unreadable-*")},
                                             QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);
    QVERIFY(QFileInfo(QFileInfo(path).dir().filePath(aside.first())).isSymLink());
    QVERIFY(ProjectRecords::load(this, kind));
    QCOMPARE(recordNames(kind), QStringList{"di_2"});
}

void TestProjectRecords::recordsMakeTheRoundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("before");

    for (const QString &kind : RecordFiles::kinds()) {
        QTest::addRow("%s", qPrintable(kind)) << kind << "description" << QVariant("edited")
                                               << QByteArray();
    }
    QTest::newRow("point joint") << "point" << "joint.inner_pos.#3" << QVariant(1.25)
                                 << QByteArray();
    QTest::newRow("tool mass") << "tool" << "load.mass" << QVariant(2.5) << QByteArray();
    QTest::newRow("text XML cannot carry") << "var" << "description"
                                           << QVariant(QString::fromUtf8("a\x01" "b\r\n主"))
                                           << QByteArray();
    QTest::newRow("whole number beyond int") << "io" << "board"
                                             << QVariant(qlonglong(1) << 40) << QByteArray();
    // A file that could not be read is kept aside; the list the load leaves is empty and the
    // next save starts a fresh file that makes the same round trip.
    QTest::newRow("unreadable file kept aside")
        << "wobj" << "description" << QVariant("edited")
        << QByteArray("<?xml version=\"1.0\"?><mobj name=\"_list\" t=\"list\"><mobj");
}

// Load, save: the same bytes. Edit one field, save, load: that field changed, nothing else.
void TestProjectRecords::recordsMakeTheRoundTrip()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, before);
    openProject();
    const QString path = projectFile(kind);
    fixture::LogCapture log;
    if (!before.isEmpty()) {
        QVERIFY(writeFile(path, before));
        QVERIFY(!ProjectRecords::load(this, kind));
        QCOMPARE(ProjectRecords::list(kind)->size(), 0);
        QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
        log.clear();
    }
    doral::ModuleObject *list = ProjectRecords::list(kind);
    const doral::ModuleObject *defaults = node(kind + QStringLiteral(".default"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(list->insert(this, doral::mIndex(i)));
        list->cmobj(i)->copyFrom(this, defaults);
        list->cmobj(i)->set(this, QStringLiteral("name"), QStringLiteral("r%1").arg(i));
    }
    QVERIFY(ProjectRecords::save(this, kind));
    const QByteArray saved = readFile(path);
    const QJsonValue content = list->exportToJson();

    QVERIFY(ProjectRecords::load(this, kind));
    QCOMPARE(list->exportToJson(), content);
    QVERIFY(ProjectRecords::save(this, kind));
    QCOMPARE(readFile(path), saved);

    list->cmobj(1)->rmobj(field)->set(this, value);
    QVERIFY(ProjectRecords::save(this, kind));
    QVERIFY(ProjectRecords::load(this, kind));
    QCOMPARE(list->cmobj(1)->rmobj(field)->get(), value);
    list->cmobj(1)->rmobj(field)->set(this, defaults->rmobj(field)->get());
    QCOMPARE(list->cmobj(0)->exportToJson(), content.toArray().at(0));
    QCOMPARE(list->cmobj(2)->exportToJson(), content.toArray().at(2));
    QVERIFY(ProjectRecords::save(this, kind));
    QCOMPARE(readFile(path), saved);
    QVERIFY(log.titles(QStringLiteral("error")).isEmpty());
}

// A page follows a record list through the list's activated() and a field through its
// changed(): both still come for the nodes a load built.
void TestProjectRecords::editOfALoadedFieldIsSignalled()
{
    openProject();
    setRecords(QStringLiteral("point"), {"p0", "p1"});
    QVERIFY(ProjectRecords::save(this, QStringLiteral("point")));
    doral::ModuleObject *list = ProjectRecords::list(QStringLiteral("point"));
    list->clear(this);
    QStringList added;
    connect(list, &doral::ModuleObject::added, this,
            [&](const QString &name) { added.append(name); });
    QVERIFY(ProjectRecords::load(this, QStringLiteral("point")));
    QCOMPARE(added, (QStringList{"#0", "#1"}));

    QStringList activations;
    connect(list, &doral::ModuleObject::activated, this,
            [&](doral::ModuleObject *item, int kind, QObject *sender) {
                if (sender == this)
                    activations.append(QString::number(kind) + ':' + item->fullName());
            });
    doral::ModuleObject *name = list->cmobj(1)->cmobj(QStringLiteral("name"));
    QSignalSpy changed(name, &doral::ModuleObject::changed);
    name->set(this, QStringLiteral("renamed"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toString(), QStringLiteral("renamed"));
    QCOMPARE(changed.first().at(1).toString(), QStringLiteral("p1"));
    QVERIFY(activations.contains("0:plova.project.point._list.#1.name"));
    QVERIFY(activations.contains("0:plova.project.point._list.#1"));
}

// A list changed between every two slices of a background save (as a value fed from
// elsewhere can be) is still written: the copy starts over only a few times, then takes the
// list in one step, as it is then.
void TestProjectRecords::listChangedAtEverySliceIsStillSaved()
{
    openProject();
    // Enough points that no machine copies them in one slice, so that every copy is cut by a
    // change: a copy takes some nine slices here (about 170 ms).
    constexpr int Count = 50000;
    // The save writes some 150 MB; far more than it takes, also under the sanitizers.
    constexpr int SaveTimeoutMs = 120000;
    doral::ModuleObject record;
    record.copyFrom(this, node(QStringLiteral("point.default")));
    doral::TreeData data = doral::TreeData::emptyList(QStringLiteral("_list"));
    for (int i = 0; i < Count; ++i) {
        record.set(this, QStringLiteral("name"), QStringLiteral("p%1").arg(i));
        data.appendSnapshot(&record, QLatin1Char('#') + QString::number(i));
    }
    doral::ModuleObject *list = ProjectRecords::list(QStringLiteral("point"));
    doral::TreeFill fill(this, list, std::move(data));
    QVERIFY(fill.step(std::numeric_limits<int>::max()));
    fixture::LogCapture log;
    auto *save = new plova::RecordSave(this, QStringLiteral("point"), this);
    QSignalSpy finished(save, &plova::RecordSave::finished);
    int changes = 0;
    std::function<void()> change;
    // A change queued again as soon as it is made, as the save queues its next slice: there
    // is one between any two slices. What is still queued at the end goes with turns.
    QObject turns;
    change = [&] {
        if (!finished.isEmpty())
            return;
        list->cmobj(1)->set(this, QStringLiteral("name"), QString::number(++changes));
        QMetaObject::invokeMethod(&turns, change, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&turns, change, Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, SaveTimeoutMs);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(save->restarts(), doral::TreeSnapshot::MaxRestarts);
    QVERIFY(changes >= doral::TreeSnapshot::MaxRestarts);
    doral::TreeData saved;
    QString why;
    QVERIFY2(doral::TreeData::readXmlFile(projectFile("point"), &saved, &why), qPrintable(why));
    const std::vector<int> records = saved.children(0);
    QCOMPARE(int(records.size()), Count);
    QVERIFY(log.titles(QStringLiteral("error")).isEmpty());
    delete save;
}

void TestProjectRecords::testGateHoldsAtAFifoOnly_data()
{
    QTest::addColumn<QString>("gate"); // what the variable names
    QTest::addColumn<bool>("held");
    QTest::newRow("a FIFO") << "fifo" << true;
    QTest::newRow("a link to the FIFO") << "link" << false;
    QTest::newRow("nothing there") << "missing" << false;
    QTest::newRow("no variable") << QString() << false;
}

// The tests' gate of the record jobs (DORAL_TEST_RECORD_GATE) holds a job only at a FIFO
// named directly, until a writer comes and goes; a link, even to that FIFO, is not followed,
// and without the variable nothing waits.
void TestProjectRecords::testGateHoldsAtAFifoOnly()
{
    QFETCH(QString, gate);
    QFETCH(bool, held);
    openProject();
    setRecords(QStringLiteral("point"), {QStringLiteral("p0"), QStringLiteral("p1")});
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray fifo = QFile::encodeName(folder.filePath("fifo"));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(QFile::link(folder.filePath("fifo"), folder.filePath("link")));
    struct Variable {
        explicit Variable(const QString &value)
        {
            if (!value.isEmpty())
                qputenv("DORAL_TEST_RECORD_GATE", QFile::encodeName(value));
        }
        ~Variable() { qunsetenv("DORAL_TEST_RECORD_GATE"); }
    } variable(gate.isEmpty() ? QString() : folder.filePath(gate));

    auto *save = new plova::RecordSave(this, QStringLiteral("point"), this);
    QSignalSpy finished(save, &plova::RecordSave::finished);
    if (held) {
        // The worker waits with the FIFO open: a writer's open finds it.
        // Closed on every way out: the job goes on and the test can end.
        struct Writer {
            int fd = -1;
            ~Writer() { release(); }
            void release()
            {
                if (fd >= 0)
                    ::close(fd);
                fd = -1;
            }
        } writer;
        QVERIFY(QTest::qWaitFor([&] {
            writer.fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer.fd >= 0;
        }));
        QVERIFY(finished.isEmpty());
        QVERIFY(!QFileInfo::exists(projectFile(QStringLiteral("point"))));
        writer.release();
    }
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(QFileInfo::exists(projectFile(QStringLiteral("point"))));
    delete save;
}

QTEST_MAIN(TestProjectRecords)
#include "tst_projectrecords.moc"
