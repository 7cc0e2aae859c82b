// The 3-D pages: the monitor's "3D Model" tab with its readouts and frame selector, the
// obstacle-avoidance demonstration page, and the point-list view.

#include "obstacleavoidancedemo.h"
#include "osgcontainer.h"
#include "osgmonitor.h"
#include "pointlistexhibitor.h"
#include "viewprobe.h"
#include "converrotationangle.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/resourcemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>
#include <operation/iconmenu.h>

#include <QLabel>
#include <QMovie>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using plova_3d::ObstacleAvoidanceDemo;
using plova_3d::OsgContainer;
using plova_3d::OsgMonitor;
using plova_3d::PointListExhibitor;

namespace {

doral::ModuleObject *root()
{
    return doral::ModuleManager::rootMobj();
}

QImage iconImage(const QIcon &icon)
{
    // Renders the icon at 24 by 24 pixels so that two icons can be compared by their images rather
    // than by object identity, as in the frame selector checks.
    return icon.pixmap(24, 24).toImage();
}

// Reaches the transform of the arm's link i inside the view's scene graph. The tests below compare
// links 1 to 7 against a reference container built from the same joint vector.
osg::MatrixTransform *link(QWidget *view, int i)
{
    return viewprobe::link(*view, i);
}

using viewprobe::container;

using viewprobe::sameMatrix;

// Looks up the first child of the scene group (the root's child 0) whose name matches and returns
// its node mask. The tests expect 1 for a shown obstacle and 0 for a hidden one. The fallback of
// 99 when no child has the name makes either comparison fail instead of passing silently.
unsigned obstacleMask(QWidget *view, const std::string &name)
{
    osg::Group *scene = container(view)->root()->getChild(0)->asGroup();
    for (unsigned i = 0; i < scene->getNumChildren(); ++i) {
        if (scene->getChild(i)->getName() == name)
            return scene->getChild(i)->getNodeMask();
    }
    return 99;
}

// Whether anything is connected to the node's changed signal (a protected question of
// QObject, asked through a member pointer taken in a subclass).
struct SignalPeek : QObject {
    // isSignalConnected is protected in QObject. Naming it through the subclass yields a member
    // pointer that may legally be applied to any QObject, so the check works on a node this struct
    // does not own.
    static bool connected(const QObject *object, const QMetaMethod &signal)
    {
        return (object->*(&SignalPeek::isSignalConnected))(signal);
    }
};

// A host module that adopts the demonstration page as the demo module does.
class DemoHost : public senk::BModule
{
public:
    // The host owns the stack of page widgets. Deleting the host deletes the stack and, with it,
    // every widget added through adopt.
    DemoHost()
    {
        m_pages = new QStackedWidget;
    }
    ~DemoHost() override { delete m_pages; }
    // Puts the page's widget in the stack, registers the page as a submodule and parents it to the
    // host. adoptedPageEndsItsConnection relies on destroying the host to end the page's
    // connections and registration.
    void adopt(plova::BaseDemoPage *page)
    {
        m_pages->addWidget(page->wgt());
        addSubmodule(page);
        page->setParent(this);
    }

private:
    QStackedWidget *m_pages;
};

} // namespace

class TestOsgPages : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before the application object exists, which is when Qt requires
    // AA_ShareOpenGLContexts to be set. Each OpenGL view then shares one context group with the
    // others.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();

    void monitorForm();
    void readouts_data();
    void readouts();
    void frameSelector_data();
    void frameSelector();
    void frameMenuOpensCentredAndCloses();
    void monitorViewFollowsTheJoints();

    void demo_data();
    void demo();
    void runStateDrivesTheMovie_data();
    void runStateDrivesTheMovie();
    void adoptedPageEndsItsConnection();

    void firstShownPageMakesItsViewAndFollows_data();
    void firstShownPageMakesItsViewAndFollows();

    void pointList();
    void pointListFirstShownInAShownWindow();
    void pointListWithoutNodeKeepsThePose();

    void chineseInEachTheme_data();
    void chineseInEachTheme();
};

void TestOsgPages::initTestCase()
{
    // English is chosen so the label and introduction texts compared below are the English ones.
    // chineseInEachTheme switches to Chinese and restores English at its end.
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    // The main library's themes and icons.
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    // Runs the model generator named by MAKE_ARM_MODELS with the argument "Plova" before any page
    // is built. The whole test case fails if it has not finished within 60 seconds or exits with a
    // nonzero code.
    QProcess models;
    models.start(QStringLiteral(MAKE_ARM_MODELS), {QStringLiteral("Plova")});
    QVERIFY(models.waitForFinished(60000) && models.exitCode() == 0);
}

void TestOsgPages::init()
{
    // Runs before every test function and every data row. Removing these three subtrees means
    // nodes set by one row, such as the joints or the reference frame, do not carry into the next.
    // It is also why pointListWithoutNodeKeepsThePose finds no joint node.
    for (const char *path : {"mestra", "plova", "test3d"})
        root()->remove(nullptr, QLatin1String(path));
}

void TestOsgPages::monitorForm()
{
    OsgMonitor page;
    QCOMPARE(page.name(), QStringLiteral("osgmonitor"));
    QCOMPARE(page.label(), QStringLiteral("3D Model"));
    // Constructing the page registers it with the resource manager under its name, so looking that
    // name up returns this very object.
    QCOMPARE(doral::resource()->getModulePtr(nullptr, QStringLiteral("osgmonitor")), &page);
    QWidget *content = page.wgt()->findChild<QWidget *>(QStringLiteral("wgtContent"));
    QVERIFY(content);
    // Until the view is asked for, a stand-in holds its place and the readouts: no GL widget,
    // no scene.
    QVERIFY(page.wgt()->findChildren<OsgContainer *>().isEmpty());
    QWidget *standIn = content->findChild<QWidget *>(QStringLiteral("osg_widget"));
    QVERIFY(standIn);
    QCOMPARE(standIn->findChild<QLabel *>(QStringLiteral("lblX"))->parentWidget(), standIn);
    // Asking for the view builds the container, which takes the same object name and replaces the
    // earlier widget at index 0 of the content layout. That earlier widget drops out of the
    // layout, as the index of -1 shows.
    auto *view = container(page.view());
    QVERIFY(view);
    QCOMPARE(content->findChild<OsgContainer *>(QStringLiteral("osg_widget")), view);
    QCOMPARE(view->parentWidget(), content);
    QCOMPARE(content->layout()->indexOf(view), 0);
    QCOMPARE(content->layout()->indexOf(standIn), -1);
    QCOMPARE(view->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    // Until a node changes, the form's placeholders, all laid over the view now.
    const QList<QPair<QString, QString>> placeholders = {
        {"lblX", "0.000"}, {"lblElb", "0.000"}, {"lblQ4", "0.0000"},
        {"lblJoint", "(0.000, 0.000, 0.000, 0.000, 0.000, 0.000)"},
        {"lblTorque", "(0.000, 0.000, 0.000, 0.000, 0.000, 0.000)"},
        {"label_3", "X:"}, {"label_20", "°"}, {"label_2", "Torque(Nm):"}};
    // init is called only after the view exists. The loop below checks that every label now has
    // the view as its parent and still shows the form's initial text until a node changes.
    page.init();
    for (const auto &[name, text] : placeholders) {
        auto *label = view->findChild<QLabel *>(name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->parentWidget(), view);
        QCOMPARE(label->text(), text);
    }
    QCOMPARE(view->findChild<QPushButton *>(QStringLiteral("btnCfg"))->text(),
             QStringLiteral("Base Coordinate"));
    // The view's own layout holds exactly three items once the labels and the button have been
    // moved onto it.
    QCOMPARE(view->layout()->count(), 3);
}

void TestOsgPages::readouts_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("texts");

    // Worked numbers: 1.23456 shows as "1.235" and -2 as "-2.000", both with three decimals. The
    // two-entry row shows that a missing z becomes "0.000". In the euler row, 0.0004 rounds to
    // "0.000". Quaternion parts use four decimals. Joint and torque lists print every entry, from
    // seven down to none, with an empty list giving "()".
    QTest::newRow("position") << "mestra.r.position" << QVariant(QVariantList{1.23456, -2, 3.5})
                              << QStringList{"lblX", "lblY", "lblZ"}
                              << QStringList{"1.235", "-2.000", "3.500"};
    QTest::newRow("position of two entries") << "mestra.r.position" << QVariant(QVariantList{1, 2})
                                             << QStringList{"lblX", "lblY", "lblZ"}
                                             << QStringList{"1.000", "2.000", "0.000"};
    QTest::newRow("euler") << "mestra.r.euler" << QVariant(QVariantList{90, -45.5, 0.0004})
                           << QStringList{"lblA", "lblB", "lblC"}
                           << QStringList{"90.000", "-45.500", "0.000"};
    QTest::newRow("quaternion") << "mestra.r.quaternion" << QVariant(QVariantList{1, 0, 0, 0})
                                << QStringList{"lblQ1", "lblQ2", "lblQ3", "lblQ4"}
                                << QStringList{"1.0000", "0.0000", "0.0000", "0.0000"};
    QTest::newRow("elbow") << "mestra.r.elb" << QVariant(12.34567) << QStringList{"lblElb"}
                           << QStringList{"12.346"};
    QTest::newRow("seven joints") << "mestra.r.joint"
                                  << QVariant(QVariantList{10, 20, 30, 40, 50, 60, 70})
                                  << QStringList{"lblJoint"}
                                  << QStringList{"(10.000, 20.000, 30.000, 40.000, 50.000, 60.000, 70.000)"};
    QTest::newRow("no joints") << "mestra.r.joint" << QVariant(QVariantList{})
                               << QStringList{"lblJoint"} << QStringList{"()"};
    QTest::newRow("torques") << "mestra.r.torque" << QVariant(QVariantList{1.5, -0.25})
                             << QStringList{"lblTorque"} << QStringList{"(1.500, -0.250)"};
}

void TestOsgPages::readouts()
{
    QFETCH(QString, node);
    QFETCH(QVariant, value);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, texts);
    // The nodes exist before the page connects to them, as the controller's do.
    root()->set(nullptr, node, QVariantList{9, 9, 9, 9, 9, 9, 9});
    OsgMonitor page;
    page.init();
    doral::m(node)->set(nullptr, value);
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(page.view()->findChild<QLabel *>(labels[i])->text(), texts[i]);
}

void TestOsgPages::frameSelector_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::newRow("base") << 0 << "Base Coordinate" << "space_cartesian";
    QTest::newRow("world") << 1 << "World Coordinate" << "space_world";
    QTest::newRow("work object") << 2 << "Wobj Coordinate" << "space_wobj";
    // A frame value outside 0 to 2, here 5, shows "Unknown" while keeping the base frame's icon.
    QTest::newRow("unknown") << 5 << "Unknown" << "space_cartesian";
}

void TestOsgPages::frameSelector()
{
    QFETCH(int, frame);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    // Starting the node at 1 means that after init, every row changes its value, including the
    // base row with 0.
    root()->set(nullptr, QStringLiteral("plova.monitor.config.ref_coordinate"), 1);
    OsgMonitor page;
    page.init();
    doral::m(QStringLiteral("plova.monitor.config.ref_coordinate"))->set(nullptr, frame);
    auto *button = page.view()->findChild<QPushButton *>(QStringLiteral("btnCfg"));
    QCOMPARE(button->text(), text);
    QCOMPARE(iconImage(button->icon()),
             iconImage(mestra::ThemeManager::getIcon(QStringLiteral("move"), icon)));
}

void TestOsgPages::frameMenuOpensCentredAndCloses()
{
    root()->set(nullptr, QStringLiteral("plova.monitor.config.ref_coordinate"), 0);
    OsgMonitor page;
    page.init();
    QWidget *form = page.wgt();
    // The form must be on screen and exposed so that mapToGlobal and the menu's position give real
    // screen coordinates.
    form->resize(814, 560);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    IconMenu *menu = page.frameMenu();
    QVERIFY(menu && !menu->isVisible());
    auto *button = page.view()->findChild<QPushButton *>(QStringLiteral("btnCfg"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    const QPoint anchor = button->mapToGlobal(QPoint(0, 0));
    // The menu is centred under the button. For example, a button at global x 100 and 120 wide
    // with an 80-wide menu gives 100 + 60 - 40 = 120. Vertically, the menu sits below the button's
    // bottom edge by the theme's size 1.
    QCOMPARE(menu->pos().x(), anchor.x() + button->width() / 2 - menu->width() / 2);
    QCOMPARE(menu->pos().y(), anchor.y() + button->height() + mestra::ThemeManager::getSize(1));
    // The second entry: world.
    const QList<QPushButton *> entries = menu->findChildren<QPushButton *>();
    QCOMPARE(entries.size(), 3);
    // Clicking an entry hides the menu, writes that entry's index into the node and relabels the
    // button, all of which are checked next.
    QTest::mouseClick(entries.at(1), Qt::LeftButton);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(doral::m(QStringLiteral("plova.monitor.config.ref_coordinate"))->getInt(), 1);
    QCOMPARE(button->text(), QStringLiteral("World Coordinate"));
}

void TestOsgPages::monitorViewFollowsTheJoints()
{
    root()->set(nullptr, QStringLiteral("mestra.r.joint"), QVariantList{0, 0, 0, 0, 0, 0, 0});
    OsgMonitor page;
    page.init();
    page.wgt()->resize(814, 560);
    page.wgt()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.wgt()));
    // Only the fourth joint moves, to 40 degrees. The readout updates at once, while link 4's
    // matrix is polled with QTRY because the view follows the joints over time.
    doral::m(QStringLiteral("mestra.r.joint"))->set(nullptr, QVariantList{0, 0, 0, 40, 0, 0, 0});
    QCOMPARE(page.view()->findChild<QLabel *>(QStringLiteral("lblJoint"))->text(),
             QStringLiteral("(0.000, 0.000, 0.000, 40.000, 0.000, 0.000, 0.000)"));
    // The expected link 4 transform is a plain rotation of 40 degrees about the Y axis.
    const osg::Matrixd target =
            osg::Matrixd::rotate(osg::DegreesToRadians(40.0), osg::Y_AXIS);
    QTRY_VERIFY(sameMatrix(link(page.view(), 4)->getMatrix(), target));
}

void TestOsgPages::demo_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<unsigned>("desk");
    QTest::addColumn<unsigned>("drawer");
    QTest::addColumn<bool>("movie");
    QTest::addColumn<QString>("introduction");

    // Masks are 1 for a shown obstacle and 0 for a hidden one. Only demonstrations 1 and 2 show an
    // obstacle and a movie. The "Obstacle 12" row shows that a name containing both 1 and 2 is
    // treated as 1, while the "COMPARE" rows in either case show neither. An empty name leaves no
    // introduction.
    QTest::newRow("Obstacle Avoidance 1") << "Obstacle Avoidance 1" << 1u << 0u << true
                                          << "The path in the vertical direction";
    QTest::newRow("Obstacle Avoidance 2") << "Obstacle Avoidance 2" << 0u << 1u << true
                                          << "In the Demo of taking and putting objects";
    QTest::newRow("1 compare") << "Obstacle Avoidance 1 compare" << 0u << 0u << false
                               << "Simulated six-axis manipulator, the Cartesian path of the end "
                                  "flange is same as \"Obstacle Avoidance 1\"";
    QTest::newRow("2 COMPARE") << "Obstacle Avoidance 2 COMPARE" << 0u << 0u << false
                               << "Simulated six-axis manipulator, the Cartesian path of the end "
                                  "flange is same as \"Obstacle Avoidance 2\"";
    QTest::newRow("1 and 2 count as 1") << "Obstacle 12" << 1u << 0u << true
                                        << "The path in the vertical direction";
    QTest::newRow("multiple") << "Multiple Solution Demo" << 0u << 0u << false
                              << "Seven-axis motion multi-solution Demo, Each Cartesian path";
    QTest::newRow("redundant") << "Ordinary Redundant Motion" << 0u << 0u << false
                               << "General motion examples of seven-axis redundant manipulator";
    QTest::newRow("collision") << "Collision Detection Demo" << 0u << 0u << false
                               << "Collision detection can stop in time";
    QTest::newRow("empty") << "" << 0u << 0u << false << "";
}

void TestOsgPages::demo()
{
    QFETCH(QString, demo);
    QFETCH(unsigned, desk);
    QFETCH(unsigned, drawer);
    QFETCH(bool, movie);
    QFETCH(QString, introduction);
    ObstacleAvoidanceDemo page;
    QCOMPARE(doral::resource()->getModulePtr(nullptr, QStringLiteral("demo_obstacle_avoidance")),
             &page);
    // The widget is shown so that isVisible below reflects the page's own show and hide choices,
    // not an unshown parent.
    page.wgt()->show();
    // Another demonstration before: its obstacle goes.
    page.setDemo(QStringLiteral("Obstacle Avoidance 2"));
    // Choosing demonstration 2 first leaves the drawer shown and a movie set, so each row also
    // proves that switching away hides the previous obstacle, labels and movie.
    page.setDemo(demo);
    QCOMPARE(obstacleMask(page.view(), "desk"), desk);
    QCOMPARE(obstacleMask(page.view(), "drawer"), drawer);
    for (const char *name : {"label", "label_2", "lblMovie"})
        QCOMPARE(page.wgt()->findChild<QWidget *>(QLatin1String(name))->isVisible(), movie);
    if (introduction.isEmpty())
        QVERIFY(page.introduction().isEmpty());
    else
        QVERIFY2(page.introduction().startsWith(introduction), qPrintable(page.introduction()));
    // A movie is present only when the labels are shown. It is scaled to 410 by 346, its file
    // follows which obstacle is shown, and it stays stopped until the run state says otherwise.
    QMovie *shown = page.movieLabel()->movie();
    QCOMPARE(shown != nullptr, movie);
    if (movie) {
        QCOMPARE(shown->scaledSize(), QSize(410, 346));
        QCOMPARE(shown->fileName(), desk ? QStringLiteral(":/plova_3d/images/timg.gif")
                                         : QStringLiteral(":/plova_3d/images/timg2.gif"));
        QCOMPARE(shown->state(), QMovie::NotRunning);
    }
}

void TestOsgPages::runStateDrivesTheMovie_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("expected");
    // Expected values are QMovie states stored as ints. -1 is used in the last row to mean that
    // the page has no movie at all.
    const int running = QMovie::Running, stopped = QMovie::NotRunning;
    QTest::newRow("start plays") << "Obstacle Avoidance 1" << QStringList{"start"} << running;
    QTest::newRow("pause stops") << "Obstacle Avoidance 1" << QStringList{"start", "pause"} << stopped;
    QTest::newRow("continue plays") << "Obstacle Avoidance 2" << QStringList{"start", "pause", "continue"} << running;
    QTest::newRow("stop stops") << "Obstacle Avoidance 2" << QStringList{"start", "stop"} << stopped;
    QTest::newRow("no movie ignores it") << "Collision Detection Demo" << QStringList{"start"} << -1;
}

void TestOsgPages::runStateDrivesTheMovie()
{
    QFETCH(QString, demo);
    QFETCH(QStringList, states);
    QFETCH(int, expected);
    // The state node exists as "stop" before init, so the page connects to it and each later set
    // in the loop is a change it reacts to in order.
    root()->set(nullptr, QStringLiteral("plova.demo.state"), QStringLiteral("stop"));
    ObstacleAvoidanceDemo page;
    page.init();
    page.setDemo(demo);
    for (const QString &state : states)
        doral::m(QStringLiteral("plova.demo.state"))->set(nullptr, state);
    QMovie *movie = page.movieLabel()->movie();
    if (expected < 0) {
        QVERIFY(!movie);
        return;
    }
    QCOMPARE(int(movie->state()), expected);
}

void TestOsgPages::adoptedPageEndsItsConnection()
{
    root()->set(nullptr, QStringLiteral("plova.demo.state"), QStringLiteral("stop"));
    // The node is taken outside the block so it can be inspected after the host and its adopted
    // page are gone.
    doral::ModuleObject *state = doral::m(QStringLiteral("plova.demo.state"));
    const QMetaMethod changed = QMetaMethod::fromSignal(&doral::ModuleObject::changed);
    {
        // The block ends the host's life before the checks below, and the page is destroyed with
        // it.
        DemoHost host;
        auto *page = new ObstacleAvoidanceDemo;
        host.adopt(page);
        page->init();
        page->setDemo(QStringLiteral("Obstacle Avoidance 1"));
        // While the page lives, something is connected to the state node's changed signal; once it
        // is gone, nothing is. The page's registration under its name is removed too.
        QVERIFY(SignalPeek::connected(state, changed));
    }
    QVERIFY(!SignalPeek::connected(state, changed));
    QCOMPARE(doral::resource()->getModulePtr(nullptr, QStringLiteral("demo_obstacle_avoidance")),
             nullptr);
    // Setting the state after the page has gone exercises the node with no page left to react.
    state->set(nullptr, QStringLiteral("start"));
}

void TestOsgPages::firstShownPageMakesItsViewAndFollows_data()
{
    QTest::addColumn<bool>("monitor");
    QTest::newRow("monitor tab") << true;
    QTest::newRow("demonstration page") << false;
}

// As in the station: the page sits in a stack of a window already on the screen, the
// controller's joints change while nobody looks, and the page is shown later. Its view is made
// then, in the stand-in's place, with what was laid over it, at the pose of that moment, and
// follows the joints from there.
void TestOsgPages::firstShownPageMakesItsViewAndFollows()
{
    QFETCH(bool, monitor);
    const QVariantList before{0, 30, 0, 45, 0, 0, 0};
    // The joints start at zero, and the window is shown while the page is still hidden behind the
    // first page of the stack.
    root()->set(nullptr, QStringLiteral("mestra.r.joint"), QVariantList{0, 0, 0, 0, 0, 0, 0});
    QWidget window;
    window.resize(900, 600);
    auto *stack = new QStackedWidget(&window);
    (new QVBoxLayout(&window))->addWidget(stack);
    stack->addWidget(new QLabel(QStringLiteral("first page")));
    std::unique_ptr<OsgMonitor> monitorPage;
    std::unique_ptr<ObstacleAvoidanceDemo> demoPage;
    QWidget *pageWidget;
    if (monitor) {
        monitorPage = std::make_unique<OsgMonitor>();
        monitorPage->init();
        pageWidget = monitorPage->wgt();
    } else {
        demoPage = std::make_unique<ObstacleAvoidanceDemo>();
        demoPage->init();
        demoPage->setDemo(QStringLiteral("Obstacle Avoidance 1"));
        pageWidget = demoPage->wgt();
    }
    stack->addWidget(pageWidget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The joints change while the page is not current, and no view may be built for that alone.
    doral::m(QStringLiteral("mestra.r.joint"))->set(nullptr, before);
    QVERIFY(pageWidget->findChildren<OsgContainer *>().isEmpty());

    // Making the page current shows it for the first time. The view is built in response, so its
    // appearance is polled rather than checked at once.
    stack->setCurrentWidget(pageWidget);
    QTRY_COMPARE(pageWidget->findChildren<OsgContainer *>().size(), 1);
    OsgContainer *view = pageWidget->findChildren<OsgContainer *>().first();
    QCOMPARE(view, container(monitor ? monitorPage->view() : demoPage->view()));
    QTRY_VERIFY(view->isVisible());
    // A frame number above zero proves that at least one frame was rendered, not only that the
    // widget was created.
    QTRY_VERIFY(view->getFrameStamp()->getFrameNumber() > 0);
    QVERIFY(view->width() > 100 && view->height() > 100);
    // The stand-in goes.
    QTRY_COMPARE(pageWidget->findChildren<QWidget *>(view->objectName()).size(), 1);
    if (monitor) {
        auto *joint = view->findChild<QLabel *>(QStringLiteral("lblJoint"));
        QVERIFY(joint && joint->isVisible());
        QCOMPARE(joint->text(), QStringLiteral("(0.000, 30.000, 0.000, 45.000, 0.000, 0.000, 0.000)"));
        QVERIFY(view->findChild<QPushButton *>(QStringLiteral("btnCfg"))->isVisible());
    } else {
        // The demonstration chosen before the view was made shows its obstacle.
        QCOMPARE(obstacleMask(view, "desk"), 1u);
        QCOMPARE(obstacleMask(view, "drawer"), 0u);
    }
    // A separate container fed the same joint vector gives the expected link transforms, so links
    // 4 and 2 are compared with it rather than with hand-written matrices.
    OsgContainer reference;
    reference.changeJointAngle(before);
    QTRY_VERIFY(sameMatrix(link(view, 4)->getMatrix(), link(&reference, 4)->getMatrix()));
    QVERIFY(sameMatrix(link(view, 2)->getMatrix(), link(&reference, 2)->getMatrix()));
    const QVariantList after{0, 0, 0, 90, 0, 0, 0};
    // After the first pose is reached, a second change must also be followed by the already-built
    // view.
    doral::m(QStringLiteral("mestra.r.joint"))->set(nullptr, after);
    reference.changeJointAngle(after);
    QTRY_VERIFY(sameMatrix(link(view, 4)->getMatrix(), link(&reference, 4)->getMatrix()));
    QVERIFY(sameMatrix(link(view, 2)->getMatrix(), link(&reference, 2)->getMatrix()));
    // Left in the working folder to be looked at.
    window.grab().save(QStringLiteral("firstshown-%1-en.png")
                               .arg(QLatin1String(monitor ? "osgmonitor" : "obstacledemo")));
}

void TestOsgPages::pointList()
{
    // The point list follows plova.project._joint, not mestra.r.joint, so this node is created
    // before the exhibitor.
    root()->set(nullptr, QStringLiteral("plova.project._joint"), QVariantList{0, 0, 0, 0, 0, 0, 0});
    PointListExhibitor exhibitor;
    QCOMPARE(doral::resource()->getModulePtr(nullptr, QStringLiteral("point_list_exhibitor")),
             &exhibitor);
    // The exhibitor starts at 400 by 300, and constructing it registers it under its name.
    QCOMPARE(exhibitor.size(), QSize(400, 300));
    // No view, scene or part model for a widget nobody has shown yet.
    QCOMPARE(exhibitor.findChildren<OsgContainer *>().size(), 0);
    exhibitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&exhibitor));
    // After the first show, exactly one container exists, and it is the one view() returns.
    QCOMPARE(exhibitor.findChildren<OsgContainer *>(), QList<OsgContainer *>{container(exhibitor.view())});
    QVERIFY(exhibitor.view()->isVisible());
    const QVariantList joints{0, 0, 0, 90, 0, 0, 0};
    doral::m(QStringLiteral("plova.project._joint"))->set(nullptr, joints);
    // The monitor's view for the same vector.
    OsgContainer monitor;
    monitor.changeJointAngle(joints);
    QTRY_VERIFY(sameMatrix(link(exhibitor.view(), 4)->getMatrix(), link(&monitor, 4)->getMatrix()));
    // Once link 4 has arrived, every link from 1 to 7 must match the reference built from the same
    // vector.
    for (int i = 1; i <= 7; ++i)
        QVERIFY(sameMatrix(link(exhibitor.view(), i)->getMatrix(), link(&monitor, i)->getMatrix()));
}

// Shown for the first time inside a window already on the screen, the view is built then and
// starts from the joints set while nobody looked.
void TestOsgPages::pointListFirstShownInAShownWindow()
{
    const QVariantList joints{0, 30, 0, 45, 0, 0, 0};
    root()->set(nullptr, QStringLiteral("plova.project._joint"), joints);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *exhibitor = new PointListExhibitor;
    // Hiding the exhibitor before it joins the layout keeps it from being shown with the window,
    // so its first show happens inside an already exposed window.
    exhibitor->hide();
    layout->addWidget(exhibitor);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(exhibitor->findChildren<OsgContainer *>().isEmpty());
    exhibitor->show();
    QTRY_VERIFY(exhibitor->view()->isVisible());
    OsgContainer monitor;
    monitor.changeJointAngle(joints);
    // The view must start from the joints set before it was built, with no further change to the
    // node.
    QTRY_VERIFY(sameMatrix(link(exhibitor->view(), 4)->getMatrix(), link(&monitor, 4)->getMatrix()));
    for (int i = 1; i <= 7; ++i)
        QVERIFY(sameMatrix(link(exhibitor->view(), i)->getMatrix(), link(&monitor, i)->getMatrix()));
}

void TestOsgPages::pointListWithoutNodeKeepsThePose()
{
    PointListExhibitor exhibitor;
    exhibitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&exhibitor));
    // With no plova.project._joint node, which init removed, the converter's timer stays inactive.
    QVERIFY(!container(exhibitor.view())->converter()->findChild<QTimer *>()->isActive());
    // The resting pose puts link 1 at a quarter turn about Z and link 4 at identity.
    QVERIFY(sameMatrix(link(exhibitor.view(), 1)->getMatrix(),
                       osg::Matrixd::rotate(osg::PI_2, osg::Z_AXIS)));
    QVERIFY(sameMatrix(link(exhibitor.view(), 4)->getMatrix(), osg::Matrixd()));
}

void TestOsgPages::chineseInEachTheme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("default") << "default";
    QTest::newRow("win7") << "win7";
}

// The library's catalogue through its resource alias; the pages' grabs are left in the
// working folder to be looked at.
void TestOsgPages::chineseInEachTheme()
{
    QFETCH(QString, theme);
    // Chinese is selected and the library's own alias registered before any page is built, so
    // labels, the page label and introductions are taken from the Chinese catalogue.
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("cn"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova_3d"));
    QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));
    // The joints start at zero. The later set to 10 through 70 is a change, which the readout and
    // the view must both follow.
    root()->set(nullptr, QStringLiteral("mestra.r.joint"), QVariantList{0, 0, 0, 0, 0, 0, 0});
    {
        OsgMonitor page;
        page.init();
        page.render();
        QCOMPARE(page.label(), QStringLiteral("三维模型"));
        QCOMPARE(page.view()->findChild<QLabel *>(QStringLiteral("label_2"))->text(),
                 QStringLiteral("力矩（Nm）："));
        doral::m(QStringLiteral("mestra.r.joint"))->set(nullptr, QVariantList{10, 20, 30, 40, 50, 60, 70});
        page.wgt()->resize(814, 560);
        page.wgt()->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.wgt()));
        // The page is waited on until it has rendered a frame before the links are compared, and
        // all seven links are polled.
        QTRY_VERIFY(container(page.view())->getFrameStamp()->getFrameNumber() > 0);
        // The arm at the joints shown in the readout, not somewhere on its way there.
        OsgContainer reference;
        reference.changeJointAngle(QVariantList{10, 20, 30, 40, 50, 60, 70});
        for (int i = 1; i <= 7; ++i)
            QTRY_VERIFY(sameMatrix(link(page.view(), i)->getMatrix(), link(&reference, i)->getMatrix()));
        page.wgt()->grab().save(QStringLiteral("osgmonitor-%1-cn.png").arg(theme));

        ObstacleAvoidanceDemo demo;
        // Rendering is started before any demonstration is chosen, and the introduction must
        // follow a second choice as well.
        demo.startRender();
        demo.setDemo(QStringLiteral("Collision Detection Demo"));
        QCOMPARE(demo.introduction(), QStringLiteral("碰撞检测：意外碰到人或物体后能够及时停止。"));
        demo.setDemo(QStringLiteral("Obstacle Avoidance 1"));
        demo.wgt()->show();
        QVERIFY(QTest::qWaitForWindowExposed(demo.wgt()));
        QTRY_VERIFY(container(demo.view())->getFrameStamp()->getFrameNumber() > 0);
        demo.wgt()->grab().save(QStringLiteral("obstacledemo-%1-cn.png").arg(theme));
    }
    // The pages are destroyed at the end of the block above, before the alias is cancelled and
    // English is restored, so no later test sees the Chinese settings.
    mestra::ManagerHelper::cancelQrcAlias(QStringLiteral("plova_3d"));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
}

QTEST_MAIN(TestOsgPages)
#include "tst_osgpages.moc"
