/*
 * Exercises the core services reached through the doral namespace: the salted MD5 helper, the
 * dotted-name builders, the product description read from a JSON file, the command registry and
 * the translation catalogue. The registry and the translator come from doral::command() and
 * doral::translator(), which each test calls afresh, so whatever one test registers or loads must
 * be gone before the next starts. Files are written to the working directory with writeFile, and
 * QSignalSpy records the registry's added and removed signals.
 */
#include <core/basecommand.h>
#include <core/commandmanager.h>
#include <core/doral.h>
#include <core/translationmanager.h>

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A root command whose exec emits the full name of the node it ran on, a colon and its arguments,
// so a test can see which node and which text reached it.
class EchoCommand : public doral::BaseCommand
{
public:
    using doral::BaseCommand::BaseCommand;
    bool isRoot() const override { return true; }
    void exec(doral::ModuleObject *current, const QString &args) override
    {
        emit output(current->fullName() + ": " + args);
    }
};

// WriteOnly truncates an existing file. A failing QVERIFY here returns only from this helper, so
// the calling test goes on and fails at its own later checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestCoreServices : public QObject
{
    Q_OBJECT
private slots:
    void md5HashesSaltThenData_data();
    void md5HashesSaltThenData();
    void namesJoinWithDots_data();
    void namesJoinWithDots();
    void productDescriptionLookup();
    void productFileComesFromEnvironment();
    void unusableProductGivesNull_data();
    void unusableProductGivesNull();
    void commandsAreFoundByName();
    void destroyedCommandIsRemoved();
    void catalogueTranslatesInContext();
};

void TestCoreServices::md5HashesSaltThenData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<QString>("digest");
    QTest::newRow("no salt") << QByteArray("abc") << QByteArray()
                             << "900150983cd24fb0d6963f7d28e17f72";
    // Salt ab with data c gives the same digest as abc with no salt, so md5 hashes the salt first
    // and the data after it.
    QTest::newRow("salt first") << QByteArray("c") << QByteArray("ab")
                                << "900150983cd24fb0d6963f7d28e17f72";
    // Empty data with an empty salt still gives a digest, the one of zero input bytes.
    QTest::newRow("empty") << QByteArray() << QByteArray() << "d41d8cd98f00b204e9800998ecf8427e";
}

void TestCoreServices::md5HashesSaltThenData()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, salt);
    QFETCH(QString, digest);
    QCOMPARE(doral::md5(data, salt), digest);
}

void TestCoreServices::namesJoinWithDots_data()
{
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two") << doral::mName("plova", "robot") << "plova.robot";
    QTest::newRow("three") << doral::mName("plova", "project", "task") << "plova.project.task";
    QTest::newRow("four") << doral::mName("a", "b", "c", "d") << "a.b.c.d";
    // An empty part is dropped together with its dot, giving robot rather than .robot.
    QTest::newRow("empty part") << doral::mName("", "robot") << "robot";
    // An element name is # followed by the index; given a path, the element is joined to it after
    // a dot, so index 0 of load is load.#0.
    QTest::newRow("element") << doral::mIndex(3) << "#3";
    QTest::newRow("element of path") << doral::mIndex(0, "load") << "load.#0";
}

void TestCoreServices::namesJoinWithDots()
{
    QFETCH(QString, joined);
    QFETCH(QString, expected);
    QCOMPARE(joined, expected);
}

void TestCoreServices::productDescriptionLookup()
{
    // One object holding a boolean, a number, an array and a string, each read back with the
    // matching converter.
    writeFile("station.json", R"({"debug":true,"server":5059,"root":["a1"],"title":"T"})");
    QVERIFY(doral::loadProduct("station.json"));
    QCOMPARE(doral::productValue("debug").toBool(false), true);
    QCOMPARE(doral::productValue("server").toInt(), 5059);
    QCOMPARE(doral::productValue("root").toArray().size(), 1);
    // A key the file does not hold reads as null, not as a default.
    QVERIFY(doral::productValue("hot_key").isNull());
}

void TestCoreServices::productFileComesFromEnvironment()
{
    // With DORAL_PRODUCT unset, productFile falls back to product.json in the working directory;
    // once set, its value is used as given, with no ./ in front.
    qunsetenv("DORAL_PRODUCT");
    QCOMPARE(doral::productFile(), QString("./product.json"));
    qputenv("DORAL_PRODUCT", "other.json");
    QCOMPARE(doral::productFile(), QString("other.json"));
    writeFile("other.json", R"({"title":"from environment"})");
    // Called without an argument, loadProduct reads the file that productFile names.
    QVERIFY(doral::loadProduct());
    QCOMPARE(doral::productValue("title").toString(), QString("from environment"));
    // Unset again so later tests see the default name.
    qunsetenv("DORAL_PRODUCT");
}

void TestCoreServices::unusableProductGivesNull_data()
{
    QTest::addColumn<QByteArray>("content");
    // A top-level array is refused just as broken JSON is.
    QTest::newRow("array") << QByteArray("[1]");
    QTest::newRow("broken") << QByteArray("{\"debug\":");
}

void TestCoreServices::unusableProductGivesNull()
{
    QFETCH(QByteArray, content);
    writeFile("bad_product.json", content);
    QVERIFY(!doral::loadProduct("bad_product.json"));
    QVERIFY(doral::productValue("debug").isNull());
    // Loading a file that does not exist also fails, and the key still reads null.
    QVERIFY(!doral::loadProduct("absent_product.json"));
    QVERIFY(doral::productValue("debug").isNull());
}

void TestCoreServices::commandsAreFoundByName()
{
    doral::CommandManager *manager = doral::command();
    QSignalSpy added(manager, &doral::CommandManager::commandAdded);
    QSignalSpy removed(manager, &doral::CommandManager::commandRemoved);
    EchoCommand echo("echo");
    EchoCommand twin("echo");
    QVERIFY(manager->regist(&echo));
    // A second command under a name already taken is refused, so commandAdded fires for the first
    // one only.
    QVERIFY(!manager->regist(&twin));
    QCOMPARE(added.count(), 1);
    QCOMPARE(manager->get("echo"), &echo);
    QVERIFY(!manager->get("missing"));
    QSignalSpy output(&echo, &doral::BaseCommand::output);
    // Setting plova.x creates the node plova, whose fullName the echo prints.
    doral::m()->rootMobj()->set(this, "plova.x", 1);
    manager->get("echo")->exec(doral::m("plova"), "-a");
    // The first argument of the first output signal is plova: -a, the node name, a colon and the
    // arguments.
    QCOMPARE(output.at(0).at(0).toString(), QString("plova: -a"));
    // cancel removes by name, and commandRemoved carries that name.
    QVERIFY(manager->cancel("echo"));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toString(), QString("echo"));
    QVERIFY(!manager->get("echo"));
}

void TestCoreServices::destroyedCommandIsRemoved()
{
    // Destroying a registered command unregisters it: when the inner scope ends, the manager emits
    // commandRemoved and the name disappears from both get and names, so get never hands out the
    // destroyed object.
    QSignalSpy removed(doral::command(), &doral::CommandManager::commandRemoved);
    {
        EchoCommand temporary("tmp");
        QVERIFY(doral::command()->regist(&temporary));
    }
    QCOMPARE(removed.count(), 1);
    QVERIFY(!doral::command()->get("tmp"));
    QVERIFY(!doral::command()->names().contains("tmp"));
}

void TestCoreServices::catalogueTranslatesInContext()
{
    doral::TranslationManager *manager = doral::translator();
    // Before a catalogue is installed, dtr returns the source text unchanged.
    QCOMPARE(manager->dtr("Terminal", "Permission denied"), QString("Permission denied"));
    // A .qm file that does not exist is refused.
    QVERIFY(!manager->installQMTranslator("absent.qm"));
    QVERIFY(manager->installQMTranslator(QStringLiteral(CORE_TEST_QM)));
    // With the catalogue given by CORE_TEST_QM installed, the text is translated in the Terminal
    // context.
    QCOMPARE(manager->dtr("Terminal", "Permission denied"), QString::fromUtf8("权限被拒绝"));
    // The same source text in another context stays untranslated, so lookups depend on the context
    // as well as the text.
    QCOMPARE(manager->dtr("Other", "Permission denied"), QString("Permission denied"));
}

QTEST_GUILESS_MAIN(TestCoreServices)
#include "tst_coreservices.moc"
