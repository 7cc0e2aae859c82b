/*
 * Checks that a module's tree of BasePage groups and Page entries becomes a side tree of sections
 * and entries, kept in the order setup() adds them, and that each page widget sits in the
 * CenterWidget. initTestCase builds one shown window with a SideBar and a CenterWidget, then runs
 * the three modules to Idle. The tests expect each module's tree to exist from then on, and the
 * test functions share that window and those modules. The root node chooses the module, each
 * module's page node chooses its page, and clicking an entry writes that page node.
 */
#include <core/doral.h>
#include <mestra/basesettingpage.h>
#include <mestra/managerhelper.h>
#include <mestra/sidetree.h>
#include <senk/centerwidget.h>
#include <senk/sidebar.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

using namespace mestra;

namespace {
// Page whose title is its name in capitals, so the tree entries read CONTROLLER or SOFT_LIMIT.
class Page : public BaseSettingPage
{
public:
    // The widget comes from senk::instantiatedCenterWidget, and the first test expects it to be a
    // child of the CenterWidget.
    Page(const QString &name, QObject *parent)
        : BaseSettingPage(name, name.toUpper(), senk::instantiatedCenterWidget(parent), parent)
    {
    }
};

// A settings module with two groups, like the robot settings.
class GroupedModule : public BasePage
{
public:
    GroupedModule() : BasePage(QStringLiteral("robot"), QStringLiteral("Robot")) {}
    // Page keys join the module, group and page names with dots, so this gives
    // robot.basic.user_group, robot.basic.controller and robot.safe.soft_limit.
    void setup() override
    {
        auto *basic =
            new BasePage(QStringLiteral("basic"), QStringLiteral("Basic Settings"), this);
        basic->addSubmodule(new Page(QStringLiteral("user_group"), this));
        basic->addSubmodule(new Page(QStringLiteral("controller"), this));
        auto *safe = new BasePage(QStringLiteral("safe"), QStringLiteral("Safety"), this);
        safe->addSubmodule(new Page(QStringLiteral("soft_limit"), this));
        // The order given here is the section order, Basic Settings before Safety.
        addSubmodules({basic, safe});
    }
    void init() override { ManagerHelper::installSideTree(this, QString()); }
};

// Pages straight below the module, like the options.
class FlatModule : public BasePage
{
public:
    FlatModule() : BasePage(QStringLiteral("option"), QStringLiteral("Option")) {}
    void setup() override
    {
        // Pages added directly to the module get two-part keys, option.base and option.connection,
        // kept in setup order.
        addSubmodule(new Page(QStringLiteral("base"), this));
        addSubmodule(new senk::BModule(this)); // not a page: not listed
        addSubmodule(new Page(QStringLiteral("connection"), this));
    }
    void init() override { ManagerHelper::installSideTree(this, QString()); }
};

// A module whose own widget is its page, like the demos.
class WidgetModule : public BasePage
{
public:
    // The label has no parent, so the destructor deletes it.
    WidgetModule()
        : BasePage(QStringLiteral("demo"), QStringLiteral("Demo")), m_widget(new QLabel)
    {
    }
    ~WidgetModule() override { delete m_widget; }
    // Having no pages, this module is shown in the centre through this widget.
    QWidget *wgt() override { return m_widget; }
    void init() override { ManagerHelper::installSideTree(this, QString()); }

private:
    QLabel *m_widget;
};

// Writes with a null sender, and the tests check the screen right after each call, so they expect
// the side tree to react at once.
void setNode(const QString &path, const QString &value)
{
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}
} // namespace

class TestSideTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void groupsBecomeSectionsAndPagesEntriesInSetupOrder();
    void pagesStraightBelowTheModuleAreEntries();
    void nodesChooseTheModuleAndItsPage();
    void clickingAnEntrySetsThePageNode();
    void moduleWithoutPagesShowsItsOwnWidget();

private:
    QWidget m_window;
    senk::SideBar *m_left = nullptr;
    senk::CenterWidget *m_centre = nullptr;
    // The modules are members, so they last across all test functions, and initTestCase brings
    // them to Idle only once.
    GroupedModule m_robot;
    FlatModule m_option;
    WidgetModule m_demo;
};

void TestSideTree::initTestCase()
{
    auto *layout = new QHBoxLayout(&m_window);
    m_left = new senk::SideBar(true, &m_window);
    m_centre = new senk::CenterWidget(&m_window);
    layout->addWidget(m_left);
    // Stretch 1 gives the centre all spare width.
    layout->addWidget(m_centre, 1);
    m_window.resize(800, 600);
    // The window is shown so that the isVisible checks can succeed, since a widget counts as
    // visible only when its ancestors are shown.
    m_window.show();
    // The casts give the initializer list a single element type.
    for (senk::BModule *module : {static_cast<senk::BModule *>(&m_robot),
                                  static_cast<senk::BModule *>(&m_option),
                                  static_cast<senk::BModule *>(&m_demo)})
        module->runToState(senk::BModule::Idle);
}

void TestSideTree::groupsBecomeSectionsAndPagesEntriesInSetupOrder()
{
    QTreeWidget *tree = SideTree::instance()->tree(QStringLiteral("robot"));
    QVERIFY(tree);
    // One top-level item per group, with no item for the module itself.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Basic Settings"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Safety"));
    // child(1) of the first section is its second page, controller.
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("CONTROLLER"));
    QCOMPARE(SideTree::instance()->pageKeys(QStringLiteral("robot")),
             QStringList({"robot.basic.user_group", "robot.basic.controller",
                          "robot.safe.soft_limit"}));
    QWidget *page = SideTree::instance()->pageWidget(QStringLiteral("robot"),
                                                     QStringLiteral("robot.safe.soft_limit"));
    QVERIFY(page);
    QCOMPARE(page->parentWidget(), m_centre);
    // The tree must sit inside the SideBar.
    QVERIFY(m_left->isAncestorOf(tree));
}

void TestSideTree::pagesStraightBelowTheModuleAreEntries()
{
    QCOMPARE(SideTree::instance()->pageKeys(QStringLiteral("option")),
             QStringList({"option.base", "option.connection"}));
    QCOMPARE(SideTree::instance()->tree(QStringLiteral("option"))->topLevelItemCount(), 2);
}

void TestSideTree::nodesChooseTheModuleAndItsPage()
{
    // The root node is set first, then the page node of the chosen module.
    setNode(SideTree::rootNodePath(), QStringLiteral("robot"));
    setNode(SideTree::pageNodePath(QStringLiteral("robot")),
            QStringLiteral("robot.safe.soft_limit"));
    QWidget *softLimit = SideTree::instance()->pageWidget(QStringLiteral("robot"),
                                                          QStringLiteral("robot.safe.soft_limit"));
    QCOMPARE(m_centre->currentPage(), softLimit);
    QTreeWidget *tree = SideTree::instance()->tree(QStringLiteral("robot"));
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("SOFT_LIMIT"));
    QVERIFY(tree->isVisible());
    // A page node of another module changes nothing on screen until it is chosen.
    setNode(SideTree::pageNodePath(QStringLiteral("option")), QStringLiteral("option.connection"));
    QCOMPARE(m_centre->currentPage(), softLimit);
    // Choosing option shows the page its node already names, option.connection.
    setNode(SideTree::rootNodePath(), QStringLiteral("option"));
    QCOMPARE(m_centre->currentPage(),
             SideTree::instance()->pageWidget(QStringLiteral("option"),
                                              QStringLiteral("option.connection")));
    QVERIFY(SideTree::instance()->tree(QStringLiteral("option"))->isVisible());
    // An unknown page key shows the module's first page.
    setNode(SideTree::pageNodePath(QStringLiteral("option")), QStringLiteral("option.nothing"));
    QCOMPARE(m_centre->currentPage(),
             SideTree::instance()->pageWidget(QStringLiteral("option"),
                                              QStringLiteral("option.base")));
}

void TestSideTree::clickingAnEntrySetsThePageNode()
{
    setNode(SideTree::rootNodePath(), QStringLiteral("robot"));
    QTreeWidget *tree = SideTree::instance()->tree(QStringLiteral("robot"));
    QTreeWidgetItem *controller = tree->topLevelItem(0)->child(1);
    // The click lands on the centre of the item's rectangle in the viewport, where the tree takes
    // mouse input.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(controller).center());
    QCOMPARE(doral::m(SideTree::pageNodePath(QStringLiteral("robot")))->getString(),
             QStringLiteral("robot.basic.controller"));
    QCOMPARE(m_centre->currentPage(),
             SideTree::instance()->pageWidget(QStringLiteral("robot"),
                                              QStringLiteral("robot.basic.controller")));
    // A section is no page.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(tree->topLevelItem(1)).center());
    // Clicking the Safety section left the node at the value the controller click wrote.
    QCOMPARE(doral::m(SideTree::pageNodePath(QStringLiteral("robot")))->getString(),
             QStringLiteral("robot.basic.controller"));
}

void TestSideTree::moduleWithoutPagesShowsItsOwnWidget()
{
    setNode(SideTree::rootNodePath(), QStringLiteral("demo"));
    QCOMPARE(m_centre->currentPage(), m_demo.wgt());
    QVERIFY(m_demo.wgt()->isVisible());
    // A module without pages hides the whole side bar.
    QVERIFY(!m_left->isVisible());
    setNode(SideTree::rootNodePath(), QStringLiteral("robot"));
    // Choosing a module with pages shows the side bar again.
    QVERIFY(m_left->isVisible());
}

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestSideTree)
#include "tst_sidetree.moc"
