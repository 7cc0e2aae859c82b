/*
 * Tests how the host loads module libraries, both from the product's "module" list and on request.
 * Each test copies the test module library into a RunFolder under chosen file names, writes a
 * product, and builds a Host whose Doral loads the list during construction. A loaded module is
 * named after the file's base name plus a counter kept per library, such as liba#0. The test
 * library writes its stage names into the hosttest.journal value, which init clears before each
 * test and journal() reads back. Load errors go to the run's error lines, which are compared with
 * the loadFailed and noEntry texts.
 */
#include "doral.h"
#include "runfolder.h"

#include <QJsonArray>

namespace {

// An empty journal gives an empty list rather than a list holding one empty string.
QStringList journal()
{
    const QString text = doral::m(QStringLiteral("hosttest.journal"))->getString();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QStringList namesOf(const QList<senk::BModule *> &modules)
{
    QStringList names;
    for (const senk::BModule *module : modules)
        names.append(module->name());
    return names;
}

// The submodule key is added only when there are nested entries, so entry("liba.so") holds just a
// path.
QJsonObject entry(const QString &path, const QJsonArray &submodules = QJsonArray())
{
    QJsonObject object{{"path", path}};
    if (!submodules.isEmpty())
        object.insert(QStringLiteral("submodule"), submodules);
    return object;
}

// The optional file object lists the keys that a load request by name is matched against.
QJsonObject withModules(const QJsonArray &modules, const QJsonObject &files = QJsonObject())
{
    QJsonObject product{{"module", modules}};
    if (!files.isEmpty())
        product.insert(QStringLiteral("file"), files);
    return product;
}

// The host module with its main window, deleted after the host as the process end would.
struct Host
{
    Host() : doral(new Doral(nullptr)) {}
    ~Host()
    {
        // The window is fetched before the reset because it can no longer be reached through the
        // module afterwards. It is deleted after the module.
        QWidget *window = doral->wgt();
        doral.reset();
        delete window;
    }
    // value() returns null for an index past the end instead of asserting.
    senk::BModule *module(int index) const { return doral->submodules().value(index); }
    std::unique_ptr<Doral> doral;
};

QString loadFailed(const QString &path)
{
    return QStringLiteral("module file: %1 load failed!").arg(path);
}

QString noEntry(const QString &path)
{
    return QStringLiteral("module file: %1 has no module entry function!").arg(path);
}

} // namespace

class TestModuleLoader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void modulesLoadInOrderWithNestedOnesBelow();
    void samePathLoadsOnceAndMakesTwoModules();
    void cachedPathIsNotLookedUpAgain();
    void failedPathIsTriedAgain();
    void libraryWithoutEntryIsReportedEachTime();
    void missingFileIsReportedAndTheRestLoads();
    void failedNestedLibraryKeepsItsParent();
    void noModuleListLoadsNothing();
    void relativePathIsTakenInTheWorkingFolder_data();
    void relativePathIsTakenInTheWorkingFolder();
    void requestLoadsFirstSortedFileKeyContainingTheName();
    void emptyRequestTakesTheFirstKey();
    void requestMatchingNoKeyDoesNothing();
    void requestWithoutParentIsRefused();
    void requestedLibraryLoadedBeforeIsNotLoadedAgain();
};

void TestModuleLoader::init()
{
    // Empties the shared journal so one test's stage entries don't carry over into the next.
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("hosttest.journal"), QString());
}

void TestModuleLoader::modulesLoadInOrderWithNestedOnesBelow()
{
    RunFolder run;
    for (const char *name : {"liba.so", "libb.so", "libc.so"})
        QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QLatin1String(name)));
    run.setProduct(withModules({entry("liba.so", {entry("libb.so")}), entry("libc.so")}));
    Host host;

    // Top-level modules follow the list order. The nested libb sits under liba and is parented to
    // it, not to the host.
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({"liba#0", "libc#0"}));
    QCOMPARE(namesOf(host.module(0)->submodules()), QStringList({"libb#0"}));
    QCOMPARE(host.module(0)->parent(), host.doral.get());
    QCOMPARE(host.module(0)->submodules().first()->parent(), host.module(0));
    // A module reaches its parent's stage before its nested libraries load, and every
    // setup runs before any init.
    QCOMPARE(journal(), QStringList({
        "liba#0:setup", "libb#0:setup", "libc#0:setup",
        "liba#0:init", "libb#0:init", "libc#0:init",
        "liba#0:render", "libb#0:render", "libc#0:render",
        "liba#0:idle", "libb#0:idle", "libc#0:idle",
    }));
    QVERIFY(run.errorLines().isEmpty());
}

// Two entries with one path give two modules, and the second takes the next counter value.
void TestModuleLoader::samePathLoadsOnceAndMakesTwoModules()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    run.setProduct(withModules({entry("liba.so"), entry("liba.so")}));
    Host host;
    // One library: its module counter runs on.
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({"liba#0", "liba#1"}));
}

// loadModules can be called again after construction with a list and a parent. It returns the new
// modules, which this test deletes itself.
void TestModuleLoader::cachedPathIsNotLookedUpAgain()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    run.setProduct(withModules({entry("liba.so")}));
    Host host;

    // In another working folder the same path text names no file; the cache still has it.
    RunFolder elsewhere;
    const QList<senk::BModule *> modules =
        host.doral->loadModules({entry("liba.so"), entry("libz.so")}, host.doral.get());
    // liba#1 continues the counter of the library already loaded under the first working folder.
    QCOMPARE(namesOf(modules), QStringList({"liba#1"}));
    QCOMPARE(elsewhere.errorLines(), QStringList({loadFailed("libz.so")}));
    qDeleteAll(modules);
}

// A path that failed once is not remembered as failed. Once the file exists, a second loadModules
// loads it and brings the module to Idle.
void TestModuleLoader::failedPathIsTriedAgain()
{
    RunFolder run;
    run.setProduct(withModules({entry("liblate.so")}));
    Host host;
    QVERIFY(host.doral->submodules().isEmpty());
    QCOMPARE(run.errorLines(), QStringList({loadFailed("liblate.so")}));

    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liblate.so")));
    const QList<senk::BModule *> modules =
        host.doral->loadModules({entry("liblate.so")}, host.doral.get());
    QCOMPARE(namesOf(modules), QStringList({"liblate#0"}));
    QCOMPARE(modules.first()->moduleState(), senk::BModule::Idle);
    qDeleteAll(modules);
}

// A library that loads but lacks the entry function is reported once per list entry. The liba
// entry between the two still loads.
void TestModuleLoader::libraryWithoutEntryIsReportedEachTime()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    const QString bare = QStringLiteral(NOENTRY_LIBRARY);
    run.setProduct(withModules({entry(bare), entry("liba.so"), entry(bare)}));
    Host host;
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({"liba#0"}));
    QCOMPARE(run.errorLines(), QStringList({noEntry(bare), noEntry(bare)}));
}

// An empty path is reported like a missing file, with nothing between "module file:" and "load
// failed!".
void TestModuleLoader::missingFileIsReportedAndTheRestLoads()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    run.setProduct(withModules({entry("missing.so"), entry("liba.so"), entry("")}));
    Host host;
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({"liba#0"}));
    QCOMPARE(run.errorLines(), QStringList({loadFailed("missing.so"), loadFailed("")}));
}

// A nested library that fails to load leaves its parent loaded, with no submodules, and the parent
// still reaches Idle.
void TestModuleLoader::failedNestedLibraryKeepsItsParent()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    run.setProduct(withModules({entry("liba.so", {entry("missing.so")})}));
    Host host;
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({"liba#0"}));
    QVERIFY(host.module(0)->submodules().isEmpty());
    QCOMPARE(host.module(0)->moduleState(), senk::BModule::Idle);
    QCOMPARE(run.errorLines(), QStringList({loadFailed("missing.so")}));
}

// Without a "module" key nothing loads and nothing is reported.
void TestModuleLoader::noModuleListLoadsNothing()
{
    RunFolder run;
    run.setProduct(QJsonObject{{"title", "t"}});
    Host host;
    QVERIFY(host.doral->submodules().isEmpty());
    QVERIFY(run.errorLines().isEmpty());
}

// Paths are taken relative to the RunFolder's working folder, and the "lib" prefix and ".so"
// suffix may be left out. In every row that loads, the module name comes from the file, libplug#0.
// The last row copies no file, so a name reachable only through the loader's search path must
// fail.
void TestModuleLoader::relativePathIsTakenInTheWorkingFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("module");

    QTest::newRow("file name") << "libplug.so" << "libplug.so" << "libplug#0";
    QTest::newRow("suffix left out") << "libplug.so" << "libplug" << "libplug#0";
    QTest::newRow("prefix and suffix left out") << "libplug.so" << "plug" << "libplug#0";
    QTest::newRow("dot slash") << "libplug.so" << "./libplug.so" << "libplug#0";
    QTest::newRow("subfolder") << "sub/libplug.so" << "sub/libplug" << "libplug#0";
    // The dynamic loader would find this one in the system folders.
    QTest::newRow("only on the loader's search path") << "" << "libQt5Core.so.5" << "";
}

void TestModuleLoader::relativePathIsTakenInTheWorkingFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, path);
    QFETCH(QString, module);
    RunFolder run;
    if (!file.isEmpty())
        QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), file));
    run.setProduct(withModules({entry(path)}));
    Host host;
    if (module.isEmpty()) {
        QVERIFY(host.doral->submodules().isEmpty());
        QCOMPARE(run.errorLines(), QStringList({loadFailed(path)}));
        return;
    }
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({module}));
    QVERIFY(run.errorLines().isEmpty());
}

// A request loads the first key of the file object, in sorted order, that contains the name.
// "plugin" matches both x/libplugin_a.so and x/libplugin_b.so, and the a file wins even though b
// is written first. y/other.so does not match.
void TestModuleLoader::requestLoadsFirstSortedFileKeyContainingTheName()
{
    RunFolder run;
    for (const char *name : {"liba.so", "x/libplugin_b.so", "x/libplugin_a.so"})
        QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QLatin1String(name)));
    run.setProduct(withModules({entry("liba.so")},
                               {{"x/libplugin_b.so", 0}, {"x/libplugin_a.so", 0},
                                {"y/other.so", 0}}));
    Host host;
    senk::BModule *asker = host.module(0);
    // Cleared again so that the journal holds only the requested module's stages.
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("hosttest.journal"), QString());

    // loadModule is a signal on the asking module that carries the name and the parent to attach
    // the new module to.
    emit asker->loadModule(QStringLiteral("plugin"), asker);

    QCOMPARE(namesOf(asker->submodules()), QStringList({"libplugin_a#0"}));
    senk::BModule *added = asker->submodules().first();
    QCOMPARE(added->moduleState(), senk::BModule::Idle);
    // Brought to its parent's stage at once, in one go.
    QCOMPARE(journal(), QStringList({"libplugin_a#0:setup", "libplugin_a#0:init",
                                     "libplugin_a#0:render", "libplugin_a#0:idle"}));

    // The added module can ask in turn.
    emit added->loadModule(QStringLiteral("_b"), added);
    QCOMPARE(namesOf(added->submodules()), QStringList({"libplugin_b#0"}));
    QVERIFY(run.errorLines().isEmpty());
}

// An empty name is contained in every key, so the first sorted key, liba.so, loads even though
// libz.so is written first.
void TestModuleLoader::emptyRequestTakesTheFirstKey()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("libz.so")));
    run.setProduct(withModules({}, {{"libz.so", 0}, {"liba.so", 0}}));
    Host host;
    host.doral->addExternalModule(QString(), host.doral.get());
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({"liba#0"}));
}

// Matching is case-sensitive: "Liba" is not found in "liba.so", and the miss writes no error.
void TestModuleLoader::requestMatchingNoKeyDoesNothing()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    run.setProduct(withModules({}, {{"liba.so", 0}}));
    Host host;
    host.doral->addExternalModule(QStringLiteral("Liba"), host.doral.get());
    QVERIFY(host.doral->submodules().isEmpty());
    QVERIFY(run.errorLines().isEmpty());
}

// A request with a null parent is refused with an error naming the request, and nothing is added.
void TestModuleLoader::requestWithoutParentIsRefused()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    run.setProduct(withModules({entry("liba.so")}, {{"liba.so", 0}}));
    Host host;
    emit host.module(0)->loadModule(QStringLiteral("liba"), nullptr);
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({"liba#0"}));
    QCOMPARE(run.errorLines(), QStringList({"no parent module for: liba"}));
}

// Asking for liba after the module list already loaded it adds liba#1 under the host, so the
// library's counter runs on.
void TestModuleLoader::requestedLibraryLoadedBeforeIsNotLoadedAgain()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("liba.so")));
    run.setProduct(withModules({entry("liba.so")}, {{"liba.so", 0}}));
    Host host;
    emit host.module(0)->loadModule(QStringLiteral("liba"), host.doral.get());
    QCOMPARE(namesOf(host.doral->submodules()), QStringList({"liba#0", "liba#1"}));
}

QTEST_MAIN(TestModuleLoader)
#include "tst_moduleloader.moc"
