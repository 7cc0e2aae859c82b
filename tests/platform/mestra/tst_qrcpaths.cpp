/*
 * Tests the QrcAliases registry and the path helpers built on it. init removes every alias, so
 * each test starts with none. Aliases are searched in registration order, a repeated add keeps the
 * first slot, and a resource found under no alias is given the first alias's path; qrcPath instead
 * falls back to the program's directory and can be limited to one module.
 */
#include <mestra/qrcpaths.h>

#include <QCoreApplication>
#include <QtTest>

using namespace mestra;

class TestQrcPaths : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void templatesAreSearchedInRegistrationOrder();
    void renderPathsWithAndWithoutAName_data();
    void renderPathsWithAndWithoutAName();
    void qrcPathFallsBackBesideTheProgram();
    void cancelledAliasIsNoLongerSearched();
    void cachePathNamesTheModuleFolder();
};

void TestQrcPaths::init()
{
    // names() is iterated as a copy taken before any removal.
    for (const QString &name : QrcAliases::names())
        QrcAliases::remove(name);
}

void TestQrcPaths::templatesAreSearchedInRegistrationOrder()
{
    QrcAliases::add(QStringLiteral("alpha"));
    QrcAliases::add(QStringLiteral("beta"));
    // Adding alpha again leaves the order alpha, beta.
    QrcAliases::add(QStringLiteral("alpha"));
    QCOMPARE(QrcAliases::names(), QStringList({"alpha", "beta"}));
    QCOMPARE(getTemplatePath(QStringLiteral("body")),
             QStringLiteral(":/alpha/template/body.json"));
    // "robot" is found only under beta, so the search passes over alpha.
    QCOMPARE(getTemplatePath(QStringLiteral("robot")),
             QStringLiteral(":/beta/template/robot.json"));
    // Found nowhere: where the first library would keep it.
    QCOMPARE(getTemplatePath(QStringLiteral("nothing")),
             QStringLiteral(":/alpha/template/nothing.json"));
}

void TestQrcPaths::renderPathsWithAndWithoutAName_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    // With an empty name the file is named after the group, directly under render.
    QTest::newRow("group only") << "osgmonitor" << "" << ":/beta/render/osgmonitor.json";
    QTest::newRow("group and name") << "robot" << "setting_page"
                                    << ":/beta/render/robot/setting_page.json";
    QTest::newRow("missing") << "body" << "topmenu" << ":/alpha/render/body/topmenu.json";
}

void TestQrcPaths::renderPathsWithAndWithoutAName()
{
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QrcAliases::add(QStringLiteral("alpha"));
    QrcAliases::add(QStringLiteral("beta"));
    QCOMPARE(getRenderPath(group, name), path);
}

void TestQrcPaths::qrcPathFallsBackBesideTheProgram()
{
    QrcAliases::add(QStringLiteral("alpha"));
    QCOMPARE(qrcPath(QStringLiteral("res"), QStringLiteral(".txt"), QStringLiteral("keywords")),
             QStringLiteral(":/alpha/res/keywords.txt"));
    // No alias holds this image, so the path beside the executable is returned.
    QCOMPARE(qrcPath(QStringLiteral("images"), QStringLiteral(".jpg"),
                     QStringLiteral("calibration"), QStringLiteral("tool_6p5")),
             QCoreApplication::applicationDirPath()
                 + QStringLiteral("/images/calibration/tool_6p5.jpg"));
    // A module named: only its own resources.
    QrcAliases::add(QStringLiteral("beta"));
    // With a module named, only beta is searched, although alpha was registered first.
    QCOMPARE(qrcPath(QStringLiteral("template"), QStringLiteral(".json"), QStringLiteral("body"),
                     QString(), QStringLiteral("beta")),
             QStringLiteral(":/beta/template/body.json"));
}

void TestQrcPaths::cancelledAliasIsNoLongerSearched()
{
    QrcAliases::add(QStringLiteral("alpha"));
    QrcAliases::add(QStringLiteral("beta"));
    QrcAliases::remove(QStringLiteral("alpha"));
    QCOMPARE(getTemplatePath(QStringLiteral("body")), QStringLiteral(":/beta/template/body.json"));
    QrcAliases::remove(QStringLiteral("beta"));
    // With no alias left, primary falls back to "plova".
    QCOMPARE(QrcAliases::primary(), QStringLiteral("plova"));
}

void TestQrcPaths::cachePathNamesTheModuleFolder()
{
    // The second argument becomes a folder under ./cache; without it the file lies in ./cache
    // itself.
    QCOMPARE(getCachePath(QStringLiteral("robot"), QStringLiteral("plova")),
             QStringLiteral("./cache/plova/robot.json"));
    QCOMPARE(getCachePath(QStringLiteral("mttheme"), QStringLiteral("mestra")),
             QStringLiteral("./cache/mestra/mttheme.json"));
    QCOMPARE(getCachePath(QStringLiteral("loose")), QStringLiteral("./cache/loose.json"));
}

QTEST_GUILESS_MAIN(TestQrcPaths)
#include "tst_qrcpaths.moc"
