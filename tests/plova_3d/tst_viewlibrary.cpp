// The 3-D view library as the 3-D pages load it: beside the module's own library, on a thread
// of its own or on the first need, and the pages when it cannot be loaded. Links the module's
// library only, as the station does.

#include "obstacleavoidancedemo.h"
#include "osgmonitor.h"
#include "pointlistexhibitor.h"
#include "viewlibrary.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using plova_3d::ObstacleAvoidanceDemo;
using plova_3d::OsgMonitor;
using plova_3d::PointListExhibitor;
using plova_3d::ViewLibrary;

namespace {

// Whether a library of that name is in the process.
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray("/") + name);
}

} // namespace

class TestViewLibrary : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void besideTheModuleLibraryAndNotLoadedByIt();
    void loadsOnceInTheBackgroundOrOnFirstNeed_data();
    void loadsOnceInTheBackgroundOrOnFirstNeed();
    void unloadable_data();
    void unloadable();
    void pagesWithoutTheViewLibraryKeepWorking();
};

void TestViewLibrary::initTestCase()
{
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestViewLibrary::besideTheModuleLibraryAndNotLoadedByIt()
{
    QCOMPARE(QFileInfo(ViewLibrary::instance().file()).absolutePath(),
             QFileInfo(QStringLiteral(PLOVA3D_LIBRARY_FILE)).absolutePath());
    QCOMPARE(QFileInfo(ViewLibrary::instance().file()).fileName(), QStringLiteral("plova_3d_view"));
    // Neither the module library nor its pages bring OpenSceneGraph in.
    QVERIFY(!mapped("libplova_3d_view"));
    QVERIFY(!mapped("libosg"));
    OsgMonitor monitor;
    monitor.init();
    // A demo page leaves its widget to whoever shows it; here the test does, after the page.
    std::unique_ptr<QWidget> demoPage;
    ObstacleAvoidanceDemo demo;
    demoPage.reset(demo.wgt());
    demo.init();
    demo.setDemo(QStringLiteral("Obstacle Avoidance 2"));
    PointListExhibitor exhibitor;
    QVERIFY(!mapped("libplova_3d_view"));
    QVERIFY(!mapped("libosg"));
}

void TestViewLibrary::loadsOnceInTheBackgroundOrOnFirstNeed_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("background") << true;
    QTest::newRow("first need") << false;
}

void TestViewLibrary::loadsOnceInTheBackgroundOrOnFirstNeed()
{
    QFETCH(bool, background);
    ViewLibrary library(QStringLiteral(PLOVA3D_VIEW_LIBRARY_FILE));
    QVERIFY(!library.loadStarted());
    if (background) {
        library.loadInBackground();
        QVERIFY(library.loadStarted());
        library.setFile(QStringLiteral("no such library"));
        // A second request starts nothing new.
        library.loadInBackground();
    }
    const ViewLibrary::NewView newView = library.newView();
    QVERIFY(newView);
    QVERIFY(library.loadStarted());
    QVERIFY(library.newView() == newView);
    QWidget parent;
    QWidget *view = newView(QStringLiteral("test3d.joint"), &parent);
    QCOMPARE(view->parentWidget(), &parent);
    QCOMPARE(view->metaObject()->className(), "plova_3d::OsgContainer");
}

void TestViewLibrary::unloadable_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << QString() << QString();
    QTest::newRow("no library") << "not a library" << QString();
    // A library that loads but makes no views: the module's own.
    QTest::newRow("no view maker") << QString() << QStringLiteral(PLOVA3D_LIBRARY_FILE);
}

void TestViewLibrary::unloadable()
{
    QFETCH(QString, content);
    QFETCH(QString, file);
    QTemporaryDir folder;
    if (file.isEmpty())
        file = folder.filePath(QStringLiteral("plova_3d_view"));
    if (!content.isEmpty()) {
        QFile out(folder.filePath(QStringLiteral("libplova_3d_view.so")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content.toUtf8());
    }
    for (bool background : {true, false}) {
        ViewLibrary views(file);
        if (background)
            views.loadInBackground();
        QVERIFY(!views.newView());
        QVERIFY(!views.newView());
    }
}

// The station's pages when the view library is gone: no view, a warning in the log, and
// everything else of the pages as before.
void TestViewLibrary::pagesWithoutTheViewLibraryKeepWorking()
{
    QTemporaryDir folder;
    ViewLibrary::instance().setFile(folder.filePath(QStringLiteral("plova_3d_view")));
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.joint"),
                                          QVariantList{0, 0, 0, 0, 0, 0, 0});
    OsgMonitor monitor;
    monitor.init();
    monitor.wgt()->resize(814, 560);
    monitor.wgt()->show();
    QVERIFY(QTest::qWaitForWindowExposed(monitor.wgt()));
    QCOMPARE(monitor.view(), nullptr);
    auto *joint = monitor.wgt()->findChild<QLabel *>(QStringLiteral("lblJoint"));
    QVERIFY(joint && joint->isVisible());
    doral::m(QStringLiteral("mestra.r.joint"))->set(nullptr, QVariantList{1, 2, 3, 4, 5, 6, 7});
    QCOMPARE(joint->text(), QStringLiteral("(1.000, 2.000, 3.000, 4.000, 5.000, 6.000, 7.000)"));
    QVERIFY(monitor.wgt()->findChild<QPushButton *>(QStringLiteral("btnCfg"))->isVisible());

    std::unique_ptr<QWidget> demoPage;
    ObstacleAvoidanceDemo demo;
    demoPage.reset(demo.wgt());
    demo.init();
    demo.setDemo(QStringLiteral("Obstacle Avoidance 1"));
    demo.wgt()->show();
    QVERIFY(QTest::qWaitForWindowExposed(demo.wgt()));
    QCOMPARE(demo.view(), nullptr);
    QVERIFY(demo.movieLabel()->movie());
    QVERIFY(demo.introduction().startsWith(QStringLiteral("The path in the vertical direction")));

    PointListExhibitor exhibitor;
    exhibitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&exhibitor));
    QCOMPARE(exhibitor.view(), nullptr);
}

QTEST_MAIN(TestViewLibrary)
#include "tst_viewlibrary.moc"
