// The help module and its instruction and about pages: pages in the side tree's order, the
// node "plova.help" cached at detach and back after the next init, the controller's version
// from its answers (rcsim over loopback), and the brochures sized to the page's width.

#include "controllerfixture.h"
#include "hostwindow.h"

#include "diagnosis/abouthelppage.h"
#include "diagnosis/help.h"
#include "diagnosis/instructionhelppage.h"
#include "diagnosis/upgradehelppage.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <mestra/sidetree.h>
#include <mestra/thememanager.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QResizeEvent>
#include <QtTest>

#include <memory>

using plova::Help;
using InstructionPage = plova::InstructionHelpPage;

namespace {

// The host is declared first, so it exists before Help is created and is destroyed after it. The
// destructor runs Help to Detached, the stage that writes the cache
// pagesInTheirOrderAndTheNodeCached checks.
struct Station {
    HostWindow host;
    std::unique_ptr<Help> help;

    Station()
    {
        help = std::make_unique<Help>();
        help->runToState(senk::BModule::Render);
        host.window()->show();
    }
    ~Station() { help->runToState(senk::BModule::Detached); }

    template <typename Page>
    Page *page() const
    {
        for (senk::BModule *module : help->submodules()) {
            if (auto *page = qobject_cast<Page *>(module))
                return page;
        }
        return nullptr;
    }
};

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesInTheirOrderAndTheNodeCached();
    void aboutShowsTheControllersVersion();
    void brochuresDecodedWhenFirstShown();
    void brochuresFollowTheWidth_data();
    void brochuresFollowTheWidth();
    void grabsOfEachThemeAndLanguage_data();
    void grabsOfEachThemeAndLanguage();
};

void TestHelp::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    fixture::manager();
    // Removing the cached help file makes the first Station start from the template, whose version
    // is "v0.1".
    QFile::remove(mestra::getCachePath(QStringLiteral("help"), QStringLiteral("plova")));
}

void TestHelp::pagesInTheirOrderAndTheNodeCached()
{
    {
        Station station;
        QStringList names;
        for (senk::BModule *page : station.help->submodules())
            names << page->name();
        QCOMPARE(names, QStringList({"instruction", "about", "upgrade"}));
        QCOMPARE(mestra::SideTree::instance()->pageKeys(QStringLiteral("help")),
                 QStringList({"help.instruction", "help.about", "help.upgrade"}));
        QCOMPARE(doral::m(QStringLiteral("plova.help.version"))->getString(),
                 QStringLiteral("v0.1"));
        // The version is changed to "v7" so the cached copy can be told apart from the template's
        // "v0.1".
        doral::m(QStringLiteral("plova.help"))->set(nullptr, QStringLiteral("version"),
                                                    QStringLiteral("v7"));
    }
    QVERIFY(QFile::exists(mestra::getCachePath(QStringLiteral("help"), QStringLiteral("plova"))));
    // The next run starts from the template, then takes the cached copy after init.
    Station again;
    QCOMPARE(doral::m(QStringLiteral("plova.help.version"))->getString(), QStringLiteral("v7"));
}

void TestHelp::aboutShowsTheControllersVersion()
{
    std::unique_ptr<rcsim::Simulator> sim(fixture::startSimulator(nullptr));
    QVERIFY(sim);
    Station station;
    auto *about = station.page<plova::AboutHelpPage>();
    // The label reads "Unknown" until the controller has answered.
    QCOMPARE(about->versionLabel()->text(), QStringLiteral("Unknown"));
    QVERIFY(fixture::connectTo(sim.get()));
    // The controller settings page asks; the about page only listens.
    QVERIFY(doral::exists(mestra::ControllerManager::instance()->execRequest(
        QStringLiteral("system"), QStringLiteral("controller.get_params"), {})));
    // The label is compared without waiting, so it is expected to be set by the time execRequest
    // returns.
    QCOMPARE(about->versionLabel()->text(), QStringLiteral("R_2026.11.30.A"));
    fixture::disconnect();
}

void TestHelp::brochuresDecodedWhenFirstShown()
{
    HostWindow host;
    Help help;
    // Help is run only to Idle, so no page has been shown yet.
    help.runToState(senk::BModule::Idle);
    InstructionPage *page = nullptr;
    for (senk::BModule *module : help.submodules())
        page = page ? page : qobject_cast<InstructionPage *>(module);
    QVERIFY(page);
    // Through its idle stage a page never shown holds no picture: the start decodes none.
    QVERIFY(!page->contentWgt()->isVisible());
    for (QLabel *brochure : page->brochures())
        QVERIFY(brochure->pixmap(Qt::ReturnByValue).isNull());
    host.window()->show();
    host.centre->showPage(page->wgt());
    page->wgt()->show();
    // After the first show, three brochures each hold a picture of 1230 by 1980.
    QTRY_VERIFY(page->contentWgt()->isVisible());
    QCOMPARE(page->brochures().size(), 3);
    for (QLabel *brochure : page->brochures())
        QCOMPARE(brochure->pixmap(Qt::ReturnByValue).size(), QSize(1230, 1980));
    help.runToState(senk::BModule::Detached);
}

void TestHelp::brochuresFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("picture");
    // The height keeps the ratio 1980 to 1230 and is truncated. For 1000 that gives 1000 × 1980 /
    // 1230 = 1609.76, so 1609. For 900 it gives 1448.78, so 1448.
    QTest::newRow("the pictures' own width") << 1230 << QSize(1230, 1980);
    QTest::newRow("1000 truncates") << 1000 << QSize(1000, 1609);
    QTest::newRow("900") << 900 << QSize(900, 1448);
}

void TestHelp::brochuresFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(QSize, picture);
    Station station;
    auto *page = station.page<plova::InstructionHelpPage>();
    station.host.centre->showPage(page->wgt());
    page->wgt()->show();
    QWidget *content = page->contentWgt();
    QMainWindow *window = station.host.window();
    // The content must have been laid out before its width is measured.
    QTRY_VERIFY(content->width() > 1);
    // The window around the page's content.
    const int frame = window->width() - content->width();
    window->resize(width + frame, 700);
    QTRY_COMPARE(content->width(), width);
    for (QLabel *brochure : page->brochures()) {
        QCOMPARE(brochure->size(), picture);
        QVERIFY(!brochure->pixmap(Qt::ReturnByValue).isNull());
    }
}

// Leaves "look-about-<language>-<theme>.png", "look-instruction-..." and "look-upgrade-..."
// in the test's working folder for a person to look at.
void TestHelp::grabsOfEachThemeAndLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("label");
    for (const QString &theme : {QStringLiteral("default"), QStringLiteral("win7")}) {
        // The expected label of the about page in each language.
        QTest::newRow(qPrintable("en " + theme)) << "en" << theme << "About Velkan";
        QTest::newRow(qPrintable("cn " + theme)) << "cn" << theme << QString::fromUtf8("关于 Velkan");
    }
}

void TestHelp::grabsOfEachThemeAndLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(QString, label);
    mestra::SettingManager::set(QStringLiteral("language"), language);
    mestra::ManagerHelper::cancelQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));
    Station station;
    station.host.window()->resize(1280, 800);
    auto *about = station.page<plova::AboutHelpPage>();
    QCOMPARE(about->label(), label);
    // Each of the three pages is shown in the centre in turn and grabbed into a file named after
    // the page, the language and the theme.
    for (mestra::BasePage *page : {static_cast<mestra::BasePage *>(about),
                                   static_cast<mestra::BasePage *>(
                                       station.page<plova::InstructionHelpPage>()),
                                   static_cast<mestra::BasePage *>(
                                       station.page<plova::UpgradeHelpPage>())}) {
        station.host.centre->showPage(page->wgt());
        page->wgt()->show();
        QTest::qWait(50);
        QVERIFY(station.host.window()->grab().save(
            QStringLiteral("look-%1-%2-%3.png").arg(page->name(), language, theme)));
    }
    // The language, the alias and the theme are put back the same way they were set, so later rows
    // start in English with the default theme.
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::cancelQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ThemeManager::setCurrentTheme(QStringLiteral("default"));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
