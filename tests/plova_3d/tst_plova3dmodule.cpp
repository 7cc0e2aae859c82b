// The 3-D view library as the host sees it: loaded at run time through newModule, its name,
// registration and resource alias, undone when the module goes, and its embedded pictures.

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <senk/bmodule.h>

#include <QFile>
#include <QImage>
#include <QMovie>
#include <QLibrary>
#include <QPointer>
#include <QtTest>

namespace {

using NewModule = senk::BModule *(*)(QObject *);

// Resolves the exported "newModule" factory from the module library by its plain, unmangled name;
// the library is loaded in initTestCase, and the local QLibrary going out of scope does not unload
// it, so the returned pointer stays usable.
NewModule entry()
{
    QLibrary library(QStringLiteral(PLOVA3D_LIBRARY_FILE));
    return reinterpret_cast<NewModule>(library.resolve("newModule"));
}

// Looks a module up by name in the resource registry; the tests compare the result with the
// created module, or with nullptr once it is gone.
QObject *registered(const QString &name)
{
    return doral::resource()->getModulePtr(nullptr, name);
}

} // namespace

// The test functions run in declaration order against the one library that initTestCase loads.
class TestPlova3DModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newModuleRegistersTheModuleAndItsAlias();
    void destroyingTheModuleCancelsBoth();
    void setupMakesThePagesThatOutliveTheModule();
    // The pictures the library embeds: the demonstration's two animations and the view
    // tool icons.
    void animationsLoopAtTheirSize_data();
    void animationsLoopAtTheirSize();
    void iconsAreDrawn_data();
    void iconsAreDrawn();
};

void TestPlova3DModule::initTestCase()
{
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    QLibrary library(QStringLiteral(PLOVA3D_LIBRARY_FILE));
    // A failed load stops the whole test case, because every later test calls through entry().
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    QVERIFY2(entry(), "newModule is not exported under its plain name");
}

void TestPlova3DModule::newModuleRegistersTheModuleAndItsAlias()
{
    QObject host;
    // The host on the stack owns the module as its Qt parent, so leaving this function deletes it
    // and undoes its registration for the next test.
    senk::BModule *module = entry()(&host);
    QVERIFY(module);
    QCOMPARE(module->parent(), &host);
    QCOMPARE(module->name(), QStringLiteral("plova_3d"));
    QCOMPARE(registered(QStringLiteral("plova_3d")), module);
    QVERIFY(mestra::QrcAliases::names().contains(QStringLiteral("plova_3d")));
    // The module shows nothing itself.
    QCOMPARE(module->wgt(), nullptr);
    QVERIFY(QFile::exists(QStringLiteral(":/plova_3d/images/timg.gif")));
}

void TestPlova3DModule::destroyingTheModuleCancelsBoth()
{
    // Parentless, so the test must delete it; both the name lookup and the resource alias must be
    // gone right after the delete.
    senk::BModule *module = entry()(nullptr);
    QVERIFY(module);
    delete module;
    QCOMPARE(registered(QStringLiteral("plova_3d")), nullptr);
    QVERIFY(!mestra::QrcAliases::names().contains(QStringLiteral("plova_3d")));
}

void TestPlova3DModule::setupMakesThePagesThatOutliveTheModule()
{
    senk::BModule *module = entry()(nullptr);
    QVERIFY(module);
    // The three pages are expected in the registry only after startSetup has run.
    module->startSetup();
    // Parentless, each under its own name, no submodules of the module.
    const QList<QPair<QString, QByteArray>> pages = {
        {QStringLiteral("point_list_exhibitor"), "plova_3d::PointListExhibitor"},
        {QStringLiteral("osgmonitor"), "plova_3d::OsgMonitor"},
        {QStringLiteral("demo_obstacle_avoidance"), "plova_3d::ObstacleAvoidanceDemo"}};
    // QPointer becomes null if a page is destroyed, so a page deleted along with the module would
    // fail the checks below.
    QList<QPointer<QObject>> made;
    for (const auto &[name, className] : pages) {
        QObject *page = registered(name);
        QVERIFY2(page, qPrintable(name));
        QCOMPARE(QByteArray(page->metaObject()->className()), className);
        QCOMPARE(page->parent(), nullptr);
        made << page;
    }
    // The pages must not appear among the module's submodules, or the module's deletion could take
    // them with it.
    QVERIFY(module->submodules().isEmpty());
    QCOMPARE(registered(QStringLiteral("point_list_exhibitor"))->property("size").toSize(),
             QSize(400, 300));
    delete module;
    // After the module is deleted, each page must still be alive and still registered under its
    // own name.
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(made[i]);
        QCOMPARE(registered(pages[i].first), made[i].data());
    }
    // The pages have no parent, so the test deletes them itself.
    for (const QPointer<QObject> &page : made)
        delete page.data();
}

void TestPlova3DModule::animationsLoopAtTheirSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("desk") << ":/plova_3d/images/timg.gif";
    QTest::newRow("box") << ":/plova_3d/images/timg2.gif";
}

void TestPlova3DModule::animationsLoopAtTheirSize()
{
    QFETCH(QString, path);
    QMovie movie(path);
    QVERIFY(movie.isValid());
    QVERIFY(movie.frameCount() > 1);
    // Decodes the first frame so that currentImage reports a real size rather than an empty one.
    QVERIFY(movie.jumpToFrame(0));
    QCOMPARE(movie.currentImage().size(), QSize(410, 346));
    // 0: loops for ever.
    QCOMPARE(movie.loopCount(), -1);
    QFile file(path);
    // Each embedded animation must stay under 300 KiB.
    QVERIFY(file.size() < 300 * 1024);
}

void TestPlova3DModule::iconsAreDrawn_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"zoomin", "zoomout", "clockwise", "contra", "up", "down", "left",
                             "right", "fViewC", "hViewC", "mViewC", "lViewC", "rViewC",
                             "uViewC"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPlova3DModule::iconsAreDrawn()
{
    QFETCH(QString, name);
    // A missing icon gives a null image of size 0x0, so the size comparison below fails.
    const QImage image(QStringLiteral(":/plova_3d/images/%1.png").arg(name));
    QCOMPARE(image.size(), QSize(48, 48));
    // Counts the pixels with alpha above 128; of the 48 × 48 = 2304 pixels, more than 40 must
    // pass, so a fully transparent icon fails.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 128;
    }
    QVERIFY2(drawn > 40, qPrintable(QString::number(drawn)));
}

QTEST_MAIN(TestPlova3DModule)
#include "tst_plova3dmodule.moc"
