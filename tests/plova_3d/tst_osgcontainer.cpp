// The 3-D view of the arm under a real GL context: the scene it builds from the part
// models, the link matrices a joint vector gives, what it draws, the camera's answer to
// mouse, wheel, touch and keys, and views coming and going.

#include "converrotationangle.h"
#include "hudaxis.h"
#include "osgcontainer.h"
#include "viewprobe.h"

#include <core/doral.h>
#include <core/modulemanager.h>

#include <osg/ComputeBoundsVisitor>
#include <osg/io_utils>
#include <osgGA/EventQueue>
#include <osgViewer/GraphicsWindow>

#include <QDir>
#include <QHBoxLayout>
#include <QFile>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using plova_3d::HUDAxis;
using plova_3d::OsgContainer;

namespace {

const QSize ViewSize(814, 527);

// Runs the MAKE_ARM_MODELS program with the folder as its one argument; success needs both an end
// within 60 s and exit code 0, so a run that times out counts as a failure even if it would have
// succeeded later.
bool generateModels(const QString &folder)
{
    QProcess process;
    process.start(QStringLiteral(MAKE_ARM_MODELS), {folder});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

osg::MatrixTransform *sceneOf(OsgContainer &view)
{
    return viewprobe::scene(view);
}

// Tests use indices 1 to 7; link 1 is the one turned 90 degrees about z before any vector arrives.
osg::MatrixTransform *link(OsgContainer &view, int i)
{
    return viewprobe::link(view, i);
}

// Looks only at direct children and returns the first exact name match, or null; the obstacle test
// dereferences the result, so the desk and drawer must sit directly under the scene.
osg::Node *namedChild(osg::Group *group, const std::string &name)
{
    for (unsigned i = 0; i < group->getNumChildren(); ++i) {
        if (group->getChild(i)->getName() == name)
            return group->getChild(i);
    }
    return nullptr;
}

// Where a point given in node's frame (including node's own transform) lands in the
// widget, in widget pixels from the top left.
QPoint project(OsgContainer &view, osg::Node *node, const osg::Vec3d &local)
{
    // Uses only the first parental path, so a node shared by several parents is projected through
    // that one; OSG multiplies row vectors, so the point runs left to right through
    // local-to-world, view, projection and window matrices.
    const osg::Matrixd toWorld = osg::computeLocalToWorld(node->getParentalNodePaths().front());
    const osg::Camera *camera = view.getCamera();
    const osg::Vec3d window = local * toWorld * camera->getViewMatrix()
            * camera->getProjectionMatrix() * camera->getViewport()->computeWindowMatrix();
    // The window matrix counts y upwards from the bottom and widgets count down from the top:
    // window y 100 in a 527-high view becomes widget y 427.
    return QPoint(qRound(window.x()), view.height() - qRound(window.y()));
}

// The tests read a number above 0 as at least one frame drawn.
quint64 frameNumber(OsgContainer &view)
{
    return view.getFrameStamp()->getFrameNumber();
}

// The view's Qt input lands in this viewer queue, which the key test reads back.
osgGA::EventQueue *queueOf(OsgContainer &view)
{
    return dynamic_cast<osgViewer::GraphicsWindow *>(view.getCamera()->getGraphicsContext())
            ->getEventQueue();
}

osg::Vec3d eyeOf(OsgContainer &view)
{
    osg::Vec3d eye, centre, up;
    // Only the eye is used; the look distance of 1 affects just the centre, which is thrown away.
    view.getCamera()->getViewMatrixAsLookAt(eye, centre, up, 1);
    return eye;
}

// The dot product is clamped because rounding can push two parallel unit vectors to 1.0000000002,
// where acos gives NaN; clamped, it gives 0 degrees.
double degreesBetween(osg::Vec3d a, osg::Vec3d b)
{
    a.normalize();
    b.normalize();
    return osg::RadiansToDegrees(std::acos(std::clamp(a * b, -1.0, 1.0)));
}

using viewprobe::sameMatrix;

QString describe(const osg::Matrixd &m)
{
    // osg/io_utils supplies the stream operator; the text only fills failure messages.
    std::ostringstream text;
    text << m;
    return QString::fromStdString(text.str());
}

// The colour expected wherever nothing of the scene is drawn, which the tests call sky.
const QRgb Background = qRgb(159, 182, 205);

// Each channel separately must lie within the tolerance: (160, 182, 205) is near Background at the
// default 6, (159, 190, 205) is not.
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool neutralGrey(QRgb c)
{
    // Only red to green and green to blue are bounded, so red and blue may differ by up to 24:
    // (100, 112, 124) passes.
    return std::abs(qRed(c) - qGreen(c)) <= 12 && std::abs(qGreen(c) - qBlue(c)) <= 12;
}

void send(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers synchronously, so the view has handled the event when send returns and
    // the camera can be read at once.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A shown, active view of the test size that has drawn at least one frame.
std::unique_ptr<OsgContainer> shownView(const QString &path = QStringLiteral("test3d.joint"))
{
    // Callers must QVERIFY the result: null means the window was never exposed or no frame was
    // drawn within qWaitFor's default five seconds.
    auto view = std::make_unique<OsgContainer>(path, nullptr);
    view->resize(ViewSize);
    view->show();
    view->activateWindow();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    if (!QTest::qWaitFor([&view]() { return frameNumber(*view) > 0; }))
        return nullptr;
    return view;
}

} // namespace

class TestOsgContainer : public QObject
{
    Q_OBJECT

public:
    // The station's setting: the views share one context group.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    // The models go to Plova under the current directory, which is where views made later in the
    // run read them from.
    void initTestCase();
    void init();

    void linksBeforeTheFirstVector();
    void jointVectorsTurnTheLinks_data();
    void jointVectorsTurnTheLinks();
    void obstacles_data();
    void obstacles();
    void missingArmPartLeavesNoArm();
    void unreadableBodyKeepsTheChain();
    void picture();
    void hiddenPageDrawsNothing();
    void samePoseAsksForNoFrame();
    void movingViewsDrawOneWindowPerTurn_data();
    void movingViewsDrawOneWindowPerTurn();
    void mouseTurnsOrShifts_data();
    void mouseTurnsOrShifts();
    void wheel_data();
    void wheel();
    void pinch_data();
    void pinch();
    void keysAndButtonsReachTheViewerQueue();
    void cornerAxesStandInTheLowerRightCorner();
    void cornerAxesReadForTheFirstFrame_data();
    void cornerAxesReadForTheFirstFrame();
    void viewsComeAndGo();
};

void TestOsgContainer::initTestCase()
{
    QVERIFY(generateModels(QStringLiteral("Plova")));
}

void TestOsgContainer::init()
{
    // Every test starts with no joint node under test3d, so nothing left by an earlier test feeds
    // a view's converter.
    doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("test3d"));
}

void TestOsgContainer::linksBeforeTheFirstVector()
{
    // The view is never shown, so these matrices come from construction alone, before any frame or
    // joint vector.
    OsgContainer view(QStringLiteral("test3d.joint"), nullptr);
    QVERIFY(sameMatrix(link(view, 1)->getMatrix(), osg::Matrixd::rotate(osg::PI_2, osg::Z_AXIS)));
    QVERIFY(sameMatrix(link(view, 2)->getMatrix(), osg::Matrixd::translate(0, 0, 342.6061)));
    QVERIFY(sameMatrix(link(view, 7)->getMatrix(), osg::Matrixd::translate(0, 0, 250.8904)));
    // Floor, arm, base, desk, drawer; the corner axes after the scene.
    QCOMPARE(sceneOf(view)->getNumChildren(), 5u);
    QVERIFY(dynamic_cast<HUDAxis *>(view.root()->getChild(1)));
}

void TestOsgContainer::jointVectorsTurnTheLinks_data()
{
    QTest::addColumn<QVariantList>("joints");
    QTest::addColumn<int>("link");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("axis"); // 2 z, 1 y
    QTest::addColumn<double>("offset");

    // Each row names one link, its expected rotation and axis, and the z translation it keeps;
    // rotations are in degrees.
    const QVariantList zero{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("zero: link 1 turned by 90 about z") << zero << 1 << 90.0 << 2 << -1.0;
    QTest::newRow("zero: link 4 at its offset") << zero << 4 << 0.0 << 1 << 0.0;
    QTest::newRow("zero: link 7 at its offset") << zero << 7 << 0.0 << 2 << 250.8904;
    QTest::newRow("joint 2 of 30 about y")
            << QVariantList{0, 30, 0, 0, 0, 0, 0} << 2 << 30.0 << 1 << 342.6061;
    QTest::newRow("joint 3 of 30 about z")
            << QVariantList{0, 0, 30, 0, 0, 0, 0} << 3 << 30.0 << 2 << 392.9384;
    QTest::newRow("joint 6 of -45 about y")
            << QVariantList{0, 0, 0, 0, 0, -45, 0} << 6 << -45.0 << 1 << 0.0;
    // Joint 1's 10 degrees adds to the 90 link 1 already has, giving 100, while the missing six
    // angles leave their links as at zero.
    QTest::newRow("short vector: link 1 adds 90") << QVariantList{10} << 1 << 100.0 << 2 << -1.0;
    QTest::newRow("short vector: missing angles are 0")
            << QVariantList{10} << 5 << 0.0 << 2 << 365.5707;
}

void TestOsgContainer::jointVectorsTurnTheLinks()
{
    QFETCH(QVariantList, joints);
    QFETCH(int, link);
    QFETCH(double, degrees);
    QFETCH(int, axis);
    QFETCH(double, offset);
    OsgContainer view(QStringLiteral("test3d.joint"), nullptr);
    view.changeJointAngle(joints);
    // In OSG's row-vector order this rotates in the link's own frame first and then moves along z
    // by the offset.
    const osg::Matrixd expected =
            osg::Matrixd::rotate(osg::DegreesToRadians(degrees), axis == 2 ? osg::Z_AXIS : osg::Y_AXIS)
            * osg::Matrixd::translate(0, 0, offset);
    // The namespace function is named with :: because the fetched int called link hides it in this
    // scope.
    const osg::Matrixd actual = ::link(view, link)->getMatrix();
    QVERIFY2(sameMatrix(actual, expected), qPrintable(describe(actual)));
}

void TestOsgContainer::obstacles_data()
{
    QTest::addColumn<int>("kind");
    // Expected node masks after the calls below: 1 drawn, 0 hidden.
    QTest::addColumn<unsigned>("desk");
    QTest::addColumn<unsigned>("drawer");
    QTest::newRow("none") << 0 << 0u << 0u;
    QTest::newRow("desk") << 1 << 1u << 0u;
    QTest::newRow("drawer") << 2 << 0u << 1u;
    QTest::newRow("unknown") << 5 << 0u << 0u;
}

void TestOsgContainer::obstacles()
{
    QFETCH(int, kind);
    QFETCH(unsigned, desk);
    QFETCH(unsigned, drawer);
    OsgContainer view(QStringLiteral("test3d.joint"), nullptr);
    osg::Group *scene = sceneOf(view);
    // Hidden from the start.
    QCOMPARE(namedChild(scene, "desk")->getNodeMask(), 0u);
    QCOMPARE(namedChild(scene, "drawer")->getNodeMask(), 0u);
    // Showing the drawer first proves that each call replaces the earlier choice: for "none" the
    // drawer goes from 1 back to 0, for "desk" the drawer is hidden as the desk appears, and the
    // unknown kind 5 hides both.
    view.showObstacle(2);
    view.showObstacle(kind);
    QCOMPARE(namedChild(scene, "desk")->getNodeMask(), desk);
    QCOMPARE(namedChild(scene, "drawer")->getNodeMask(), drawer);
}

void TestOsgContainer::missingArmPartLeavesNoArm()
{
    QTemporaryDir work;
    QVERIFY(generateModels(work.filePath(QStringLiteral("Plova"))));
    QVERIFY(QFile::remove(work.filePath(QStringLiteral("Plova/Plova_3_4-44-0.stl"))));
    const QString home = QDir::currentPath();
    // The view reads ./Plova and writes log/plova_3d.log relative to the current directory at
    // construction, so the directory is switched only around the constructor and restored at once.
    QVERIFY(QDir::setCurrent(work.path()));
    auto view = std::make_unique<OsgContainer>(QStringLiteral("test3d.joint"), nullptr);
    QDir::setCurrent(home);

    QFile log(work.filePath(QStringLiteral("log/plova_3d.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains(
            "Failed to load model! The model ./Plova/Plova_3_4-44-0.stl is not exist."));
    // Floor, base, desk, drawer: no arm, though links 7 to 5 were there.
    osg::Group *scene = sceneOf(*view);
    // One child fewer than the five of a complete load: the arm's subtree is left out whole.
    QCOMPARE(scene->getNumChildren(), 4u);
    auto *base = scene->getChild(1)->asTransform()->asMatrixTransform();
    // Joint vectors move only arm links, so with the arm gone the base's matrix must stay as it
    // was.
    QCOMPARE(base->getNumChildren(), 4u);
    const osg::Matrixd before = base->getMatrix();
    view->changeJointAngle({10, 20, 30, 40, 50, 60, 70});
    QVERIFY(sameMatrix(base->getMatrix(), before));
}

void TestOsgContainer::unreadableBodyKeepsTheChain()
{
    QTemporaryDir work;
    QVERIFY(generateModels(work.filePath(QStringLiteral("Plova"))));
    // The file keeps its name but gets content no loader can read, unlike the previous test, where
    // the file is gone.
    QFile garbage(work.filePath(QStringLiteral("Plova/Plova_3_4-33-1.stl")));
    QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write("this is no model\n");
    garbage.close();
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    auto view = std::make_unique<OsgContainer>(QStringLiteral("test3d.joint"), nullptr);
    QDir::setCurrent(home);

    osg::MatrixTransform *third = link(*view, 3);
    QVERIFY(third);
    // Link 3 stays in the chain with an empty model group, so the links below it still exist and
    // still turn.
    QCOMPARE(third->getChild(0)->asGroup()->getNumChildren(), 0u);
    view->changeJointAngle({0, 0, 0, 0, 0, 0, 15});
    const osg::Matrixd expected = osg::Matrixd::rotate(osg::DegreesToRadians(15.0), osg::Z_AXIS)
            * osg::Matrixd::translate(0, 0, 250.8904);
    QVERIFY(sameMatrix(link(*view, 7)->getMatrix(), expected));
}

void TestOsgContainer::picture()
{
    // Needs a real, shown GL view because pixels are read back from the framebuffer.
    auto view = shownView();
    QVERIFY(view);
    view->changeJointAngle({0, 0, 0, 0, 0, 0, 0});
    QImage image = view->grabFramebuffer();
    // Saved in the working directory for a look by hand when a colour check fails.
    image.save(QStringLiteral("osgcontainer-zero.png"));

    // Well inside link 2's body, above the shoulder, and the same height 150 mm aside.
    const QPoint arm = project(*view, link(*view, 2), osg::Vec3d(0, 0, 200));
    const QPoint aside = project(*view, link(*view, 2), osg::Vec3d(70 + 150, 0, 200));
    const QRgb armColour = image.pixel(arm);
    // The arm must be grey and, on at least one channel, more than 20 away from the sky colour.
    QVERIFY2(neutralGrey(armColour) && !near(armColour, Background, 20),
             qPrintable(QColor(armColour).name()));
    QVERIFY2(near(image.pixel(aside), Background, 2), qPrintable(QColor(image.pixel(aside)).name()));

    // The foot plate's front face.
    osg::Node *base = sceneOf(*view)->getChild(2);
    const QRgb plate = image.pixel(project(*view, base, osg::Vec3d(0, -160, 10)));
    // Red must exceed both green and blue by more than 40.
    QVERIFY2(qRed(plate) > qGreen(plate) + 40 && qRed(plate) > qBlue(plate) + 40,
             qPrintable(QColor(plate).name()));

    // Floor tiles have no lighting: their colours exactly.
    osg::Node *floor = sceneOf(*view)->getChild(0);
    // The two points differ only in the sign of x, and they must land on tiles of the two
    // different greys.
    QCOMPARE(QColor(image.pixel(project(*view, floor, osg::Vec3d(400, 400, 0)))), QColor(151, 151, 151));
    QCOMPARE(QColor(image.pixel(project(*view, floor, osg::Vec3d(-400, 400, 0)))), QColor(195, 195, 195));

    // Joint 2 at 90 lays the upper arm down: the spot is sky again.
    view->changeJointAngle({0, 90, 0, 0, 0, 0, 0});
    image = view->grabFramebuffer();
    image.save(QStringLiteral("osgcontainer-joint2.png"));
    QVERIFY2(near(image.pixel(arm), Background, 2), qPrintable(QColor(image.pixel(arm)).name()));
}

// Counts the events of one type that reach a widget.
class EventCounter : public QObject
{
public:
    // The filter stays on the watched object for the counter's life; it is made before the events
    // it should see.
    EventCounter(QObject *watched, QEvent::Type type)
        : m_type(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == m_type ? 1 : 0;
        // Returning false lets every event go on to the widget, so counting never changes
        // behaviour.
        return false;
    }

private:
    QEvent::Type m_type;
};

void TestOsgContainer::samePoseAsksForNoFrame()
{
    auto view = std::make_unique<OsgContainer>(QStringLiteral("test3d.joint"), nullptr);
    // The two redraws after showing come from a timer: wait until both have been asked for.
    EventCounter timers(view.get(), QEvent::Timer);
    view->resize(ViewSize);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QTRY_COMPARE(timers.count, 2);
    view->changeJointAngle({0, 10, 0, 0, 0, 0, 0});
    // A changed pose must lead to a new frame; only then is the view idle enough for the counts
    // below to mean one request per change.
    const quint64 drawn = frameNumber(*view);
    QTRY_VERIFY(frameNumber(*view) > drawn);
    // Drains what is still queued from that frame, so it does not reach the counter made next.
    QCoreApplication::processEvents();

    // Asking for a frame posts a request to the window, which one turn of the loop delivers.
    EventCounter requests(view.get(), QEvent::UpdateRequest);
    // The same vector again: no request should follow.
    view->changeJointAngle({0, 10, 0, 0, 0, 0, 0});
    QCoreApplication::processEvents();
    QCOMPARE(requests.count, 0);
    // Only joint 7 changes, by one degree, and that alone must give exactly one request.
    view->changeJointAngle({0, 10, 0, 0, 0, 0, 1});
    QCoreApplication::processEvents();
    QCOMPARE(requests.count, 1);
}

void TestOsgContainer::movingViewsDrawOneWindowPerTurn_data()
{
    QTest::addColumn<bool>("oneWindow");
    // Turn by turn of the event loop, how many frames each window was asked for.
    QTest::addColumn<QString>("turns");
    // Each space-separated group is one turn and each number one window's running count: the three
    // windows reach 1 in turn, one more per turn, and never exceed 1.
    QTest::newRow("three windows") << false << "1,0,0 1,1,0 1,1,1 1,1,1";
    // A single window is asked once and stays at 1, however many of its views moved.
    QTest::newRow("three views in one window") << true << "1 1 1 1";
}

// Views that move at the same joint tick are drawn one window per turn of the event loop, so
// that timers and input run between two windows' frames; views sharing a window are drawn
// with its one frame.
void TestOsgContainer::movingViewsDrawOneWindowPerTurn()
{
    QFETCH(bool, oneWindow);
    QFETCH(QString, turns);
    QWidget shared;
    auto *row = new QHBoxLayout(&shared);
    std::vector<std::unique_ptr<OsgContainer>> alone;
    QList<OsgContainer *> views;
    std::vector<std::unique_ptr<EventCounter>> timers;
    for (int i = 0; i < 3; ++i) {
        // With a shared parent the views are owned by that widget; otherwise the vector alone owns
        // the top-level views.
        auto *view = new OsgContainer(QStringLiteral("test3d.joint"), oneWindow ? &shared : nullptr);
        timers.push_back(std::make_unique<EventCounter>(view, QEvent::Timer));
        if (oneWindow) {
            row->addWidget(view);
        } else {
            alone.emplace_back(view);
            view->resize(ViewSize / 2);
            // Offsets the three top-level windows so they do not lie exactly on top of one
            // another.
            view->move(40 * i, 40 * i);
            view->show();
        }
        views << view;
    }
    if (oneWindow) {
        shared.resize(ViewSize);
        shared.show();
    }
    for (OsgContainer *view : views) {
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTRY_VERIFY(frameNumber(*view) > 0);
    }
    // The two redraws after showing come from a timer: wait until all have been asked for.
    for (const auto &counter : timers)
        QTRY_COMPARE(counter->count, 2);
    // Two more turns deliver any request still pending from the first frames, before the update
    // counters are attached.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    std::vector<std::unique_ptr<EventCounter>> requests;
    QList<QWidget *> windows;
    // One counter per distinct top-level window: three in the first row, one in the second.
    for (OsgContainer *view : views) {
        if (!windows.contains(view->window())) {
            windows << view->window();
            requests.push_back(std::make_unique<EventCounter>(view->window(), QEvent::UpdateRequest));
        }
    }
    for (OsgContainer *view : views)
        view->changeJointAngle({0, 20, 0, 0, 0, 0, 0});
    QStringList seen;
    for (int turn = 0; turn < 4; ++turn) {
        // Counts are running totals read after each turn, so a window drawn twice would show as 2.
        QCoreApplication::processEvents();
        QStringList counts;
        for (const auto &counter : requests)
            counts << QString::number(counter->count);
        seen << counts.join(QLatin1Char(','));
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), turns);
    // Every view drew the pose.
    for (OsgContainer *view : views)
        QTRY_VERIFY(sameMatrix(link(*view, 2)->getMatrix(),
                               osg::Matrixd::rotate(osg::DegreesToRadians(20.0), osg::Y_AXIS)
                                   * osg::Matrixd::translate(0, 0, 342.6061)));
}

void TestOsgContainer::hiddenPageDrawsNothing()
{
    QStackedWidget pages;
    // A stacked widget shows only its current page, the first one added, so the second view stays
    // hidden the whole test.
    auto *shown = new OsgContainer(QStringLiteral("test3d.joint"), &pages);
    auto *hidden = new OsgContainer(QStringLiteral("test3d.joint"), &pages);
    pages.addWidget(shown);
    pages.addWidget(hidden);
    pages.resize(ViewSize);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    QTRY_VERIFY(frameNumber(*shown) > 0);
    const quint64 start = frameNumber(*shown);
    shown->changeJointAngle({0, 10});
    hidden->changeJointAngle({0, 10});
    // The shown one draws; by then the other one has had its chance.
    QTRY_VERIFY(frameNumber(*shown) > start);
    // Frame number 0 here means the hidden view never drew, even though it got the same joint
    // vector.
    QCOMPARE(frameNumber(*hidden), quint64(0));
    QVERIFY(!hidden->converter()->isFollowing());
    QVERIFY(shown->converter()->isFollowing());
}

void TestOsgContainer::mouseTurnsOrShifts_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<bool>("turns");
    QTest::addColumn<double>("degrees");

    const int left = Qt::LeftButton;
    // The rows set the rates: 10 px sideways gives 5 degrees, so 0.5 degrees per pixel, and 10 px
    // down gives 1 degree, so 0.1.
    QTest::newRow("10 px right over the sky turns 5 degrees") << "sky" << left << QPoint(10, 0) << true << 5.0;
    QTest::newRow("10 px down over the sky turns 1 degree") << "sky" << left << QPoint(0, 10) << true << 1.0;
    QTest::newRow("from the floor alone turns") << "floor" << left << QPoint(10, 0) << true << 5.0;
    QTest::newRow("from the arm (and the floor behind) shifts") << "arm" << left << QPoint(10, 0) << false << 0.0;
    QTest::newRow("from the arm upwards shifts") << "arm" << left << QPoint(0, -10) << false << 0.0;
    QTest::newRow("a right drag after a left release turns")
            << "arm" << int(Qt::RightButton) << QPoint(10, 0) << true << 5.0;
}

void TestOsgContainer::mouseTurnsOrShifts()
{
    QFETCH(QString, from);
    QFETCH(int, button);
    QFETCH(QPoint, move);
    QFETCH(bool, turns);
    QFETCH(double, degrees);
    auto view = shownView();
    QVERIFY(view);
    view->changeJointAngle({0, 0, 0, 0, 0, 0, 0});
    // (20, 20) near the top left counts as sky; the other starts are projected from the floor and
    // from link 1.
    QPoint start(20, 20);
    if (from == QLatin1String("floor"))
        start = project(*view, sceneOf(*view)->getChild(0), osg::Vec3d(400, 400, 0));
    else if (from == QLatin1String("arm"))
        start = project(*view, link(*view, 1), osg::Vec3d(0, 0, 200));
    // For the right-button row a left click at the arm comes first, so the right drag follows a
    // left release.
    if (button != Qt::LeftButton) {
        send(view.get(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(view.get(), QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    }
    const Qt::MouseButton pressed = Qt::MouseButton(button);
    const osg::Vec3d before = eyeOf(*view);
    // The move carries the pressed button in its buttons, as a drag does.
    send(view.get(), QEvent::MouseButtonPress, start, pressed, pressed);
    send(view.get(), QEvent::MouseMove, start + move, Qt::NoButton, pressed);
    send(view.get(), QEvent::MouseButtonRelease, start + move, pressed, Qt::NoButton);
    const osg::Vec3d after = eyeOf(*view);
    if (turns) {
        // Turning about an axis through the origin keeps the eye's distance.
        QVERIFY(std::abs(after.length() - before.length()) < 1e-3);
        // Sideways about the vertical: the eye keeps its height and turns in azimuth.
        // Downwards about the pan axis, x, which stands square to the eye.
        const double turned = move.x() != 0
                ? osg::RadiansToDegrees(std::abs(std::atan2(after.y(), after.x())
                                                 - std::atan2(before.y(), before.x())))
                : degreesBetween(before, after);
        QVERIFY2(std::abs(turned - degrees) < 1e-6, qPrintable(QString::number(turned, 'g', 10)));
        if (move.x() != 0)
            QVERIFY(std::abs(after.z() - before.z()) < 1e-3);
        return;
    }
    // Shifting moves the eye by 6.5 mm per pixel at the start distance, scaled to the
    // widget (480 wide, 364 high); sideways along the pan axis x.
    const osg::Vec3d expected(-move.x() * 6.5 * 480.0 / view->width(), 0,
                              move.y() * 6.5 * 364.0 / view->height());
    QVERIFY2((after - before - expected).length() < 1e-3,
             qPrintable(QStringLiteral("%1 %2 %3").arg((after - before).x()).arg((after - before).y()).arg((after - before).z())));
}

void TestOsgContainer::wheel_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("expected");
    // Each notch of 120 moves the eye 120 along its line to the origin: 4509.99 becomes 4389.99 in
    // and 4629.99 out.
    QTest::newRow("start distance, one notch in") << 4509.99 << 120 << 4389.99;
    QTest::newRow("one notch out") << 4509.99 << -120 << 4629.99;
    QTest::newRow("under 100 a notch in is ignored") << 90.0 << 120 << 90.0;
    QTest::newRow("under 100 a notch out still moves away") << 90.0 << -120 << 210.0;
    // From 150 a full notch would reach 30, so the eye stops at 100.
    QTest::newRow("a notch in stops at 100, before the origin") << 150.0 << 120 << 100.0;
    QTest::newRow("at the origin a notch out steps back") << 0.0 << -120 << 120.0;
    QTest::newRow("at the origin a notch in does nothing") << 0.0 << 120 << 0.0;
}

void TestOsgContainer::wheel()
{
    QFETCH(double, distance);
    QFETCH(int, delta);
    QFETCH(double, expected);
    OsgContainer view(QStringLiteral("test3d.joint"), nullptr);
    view.resize(ViewSize);
    // The eye sits at the given distance along this direction and looks one unit back along it,
    // not at the origin, so the look-at is still defined when the distance is 0 and eye and origin
    // coincide.
    osg::Vec3d direction(0, -4500, 300);
    direction.normalize();
    const osg::Vec3d eye = direction * distance;
    view.getCamera()->setViewMatrixAsLookAt(eye, eye - direction, osg::Z_AXIS);
    // The notch goes in the angle delta; the pixel delta is left empty.
    QWheelEvent event(QPointF(100, 100), QPointF(view.mapToGlobal(QPoint(100, 100))), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
    const osg::Matrixd matrix = view.getCamera()->getViewMatrix();
    // Every entry must be finite, which matters most for the rows that start at the origin.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            QVERIFY(std::isfinite(matrix(r, c)));
    }
    const osg::Vec3d after = eyeOf(view);
    QVERIFY2(std::abs(after.length() - expected) < 1e-3, qPrintable(QString::number(after.length())));
}

void TestOsgContainer::pinch_data()
{
    QTest::addColumn<int>("fingers");
    QTest::addColumn<int>("spread"); // change of the distance between the fingers, pixels
    QTest::addColumn<double>("scale");
    // The rows expect a change of spread over the 814 px width, held to a tenth: 40 px gives about
    // 1.0491, while 200 px (0.246) gives 1.1.
    QTest::newRow("wider than a tenth of the width") << 2 << 200 << 1.1;
    QTest::newRow("narrower by as much") << 2 << -200 << 0.9;
    QTest::newRow("a little wider") << 2 << 40 << 1 + 40.0 / 814;
    QTest::newRow("one finger changes nothing") << 1 << 200 << 1.0;
}

void TestOsgContainer::pinch()
{
    QFETCH(int, fingers);
    QFETCH(int, spread);
    QFETCH(double, scale);
    auto view = shownView();
    QVERIFY(view);
    QTouchDevice *device = QTest::createTouchDevice();
    // The fingers start 300 px apart; finger 0 stays still and only finger 1 moves by the spread.
    const QPoint a(200, 250), b(500, 250);
    if (fingers == 1) {
        QTest::touchEvent(view.get(), device).press(0, a, view.get());
        QTest::touchEvent(view.get(), device).move(0, a + QPoint(spread, 0), view.get());
        QTest::touchEvent(view.get(), device).release(0, a + QPoint(spread, 0), view.get());
    } else {
        QTest::touchEvent(view.get(), device).press(0, a, view.get()).press(1, b, view.get());
        QTest::touchEvent(view.get(), device).move(0, a, view.get()).move(1, b + QPoint(spread, 0), view.get());
        QTest::touchEvent(view.get(), device).release(0, a, view.get()).release(1, b + QPoint(spread, 0), view.get());
    }
    // The pinch is read from the scale of the scene's matrix, in x and in z.
    const osg::Vec3d s = sceneOf(*view)->getMatrix().getScale();
    QVERIFY2(std::abs(s.x() - scale) < 1e-6 && std::abs(s.z() - scale) < 1e-6,
             qPrintable(QString::number(s.x(), 'g', 10)));
}

void TestOsgContainer::keysAndButtonsReachTheViewerQueue()
{
    OsgContainer view(QStringLiteral("test3d.joint"), nullptr);
    view.resize(ViewSize);
    osgGA::EventQueue *queue = queueOf(view);
    // Drops whatever construction and resizing queued, so only the events sent below are read.
    queue->clear();
    QTest::keyPress(&view, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyRelease(&view, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    send(&view, QEvent::MouseButtonPress, QPoint(10, 20), Qt::RightButton, Qt::RightButton,
         Qt::AltModifier);
    send(&view, QEvent::MouseButtonRelease, QPoint(10, 20), Qt::RightButton, Qt::NoButton);
    osgGA::EventQueue::Events events;
    queue->copyEvents(events);
    QStringList seen;
    for (const osg::ref_ptr<osgGA::Event> &event : events) {
        const osgGA::GUIEventAdapter *adapter = event->asGUIEventAdapter();
        // Only GUI events are kept; the rest of the queue is skipped.
        if (!adapter)
            continue;
        switch (adapter->getEventType()) {
        case osgGA::GUIEventAdapter::KEYDOWN:
            seen << QStringLiteral("keydown");
            break;
        case osgGA::GUIEventAdapter::KEYUP:
            seen << QStringLiteral("keyup %1 mask %2").arg(adapter->getKey()).arg(adapter->getModKeyMask());
            break;
        case osgGA::GUIEventAdapter::PUSH:
            seen << QStringLiteral("push %1 at %2,%3 mask %4")
                            .arg(adapter->getButton()).arg(adapter->getX()).arg(adapter->getY())
                            .arg(adapter->getModKeyMask());
            break;
        case osgGA::GUIEventAdapter::RELEASE:
            seen << QStringLiteral("release mask %1").arg(adapter->getModKeyMask());
            break;
        default:
            break;
        }
    }
    // Shift 3 | Control 12 = 15; Alt 48; the right button is 4 in the viewer's bit mask.
    // The modifier keys' own releases follow, each with what is still held.
    QCOMPARE(seen, QStringList({QStringLiteral("keyup %1 mask 15").arg(int(Qt::Key_A)),
                                QStringLiteral("keyup %1 mask 3").arg(int(Qt::Key_Control)),
                                QStringLiteral("keyup %1 mask 0").arg(int(Qt::Key_Shift)),
                                QStringLiteral("push 4 at 10,%1 mask 48").arg(ViewSize.height() - 20),
                                QStringLiteral("release mask 0")}));
}

// A 600 by 400 view: the ortho extents follow the 3:2 aspect, ±15 by ±10, and the axes stand at
// 0.85 of each half extent, 12.75 to the right and 8.5 down.
void TestOsgContainer::cornerAxesStandInTheLowerRightCorner()
{
    auto view = shownView();
    QVERIFY(view);
    view->resize(600, 400);
    const quint64 start = frameNumber(*view);
    // The resize alone is not waited on; a requested update and a new frame make sure the axes'
    // camera has been set for the new size.
    view->update();
    QTRY_VERIFY(frameNumber(*view) > start);
    auto *axes = dynamic_cast<HUDAxis *>(view->root()->getChild(1));
    QVERIFY(axes);
    const osg::Vec3d corner = axes->getViewMatrix().getTrans();
    QVERIFY2((corner - osg::Vec3d(12.75, -8.5, -8)).length() < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(corner.x()).arg(corner.y())));
    double left, right, bottom, top, zNear, zFar;
    QVERIFY(axes->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    QVERIFY(std::abs(left + 15) < 1e-6 && std::abs(right - 15) < 1e-6);
    QVERIFY(std::abs(bottom + 10) < 1e-6 && std::abs(top - 10) < 1e-6);
}

void TestOsgContainer::cornerAxesReadForTheFirstFrame_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<bool>("drawn");
    // An empty entry leaves the generated axes model in place; the other overwrites it with text
    // no loader reads.
    QTest::newRow("readable") << QByteArray() << true;
    QTest::newRow("unreadable") << QByteArray("this is no model\n") << false;
}

// Made, a view has not read the corner axes model (reading it loads the scene library's
// plug-ins for the format); its first frame has. A model that cannot be read leaves the
// camera out of the frames, so that it never clears the picture.
void TestOsgContainer::cornerAxesReadForTheFirstFrame()
{
    QFETCH(QByteArray, model);
    QFETCH(bool, drawn);
    QTemporaryDir work;
    QVERIFY(generateModels(work.filePath(QStringLiteral("Plova"))));
    if (!model.isEmpty()) {
        QFile garbage(work.filePath(QStringLiteral("Plova/axes.osgt")));
        QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
        garbage.write(model);
    }
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    auto view = std::make_unique<OsgContainer>(QStringLiteral("test3d.joint"), nullptr);
    QDir::setCurrent(home);
    auto *axes = dynamic_cast<HUDAxis *>(view->root()->getChild(1));
    QVERIFY(axes);
    // Right after construction the axes hold no model, readable or not.
    QVERIFY(!axes->hasModel());

    view->resize(ViewSize);
    view->show();
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QTRY_VERIFY(frameNumber(*view) > 0);
    QCOMPARE(axes->hasModel(), drawn);
    // A nonzero node mask goes with a loaded model, and a zero mask with a failed one.
    QCOMPARE(axes->getNodeMask() != 0, drawn);
}

void TestOsgContainer::viewsComeAndGo()
{
    auto survivor = shownView();
    QVERIFY(survivor);
    survivor->changeJointAngle({0, 0, 0, 0, 0, 0, 0});
    // The point is projected before the other views exist and is read again after they are gone.
    const QPoint arm = project(*survivor, link(*survivor, 2), osg::Vec3d(0, 0, 200));
    for (int i = 0; i < 4; ++i) {
        // Each passing view is shown, draws, and is destroyed at the end of its turn of the loop,
        // four times in all.
        auto passing = shownView();
        QVERIFY(passing);
        QTRY_VERIFY(frameNumber(*passing) > 0);
    }
    const QImage image = survivor->grabFramebuffer();
    image.save(QStringLiteral("osgcontainer-survivor.png"));
    // The survivor must still draw the arm grey after the other views come and go.
    QVERIFY2(neutralGrey(image.pixel(arm)) && !near(image.pixel(arm), Background, 20),
             qPrintable(QColor(image.pixel(arm)).name()));
}

// QTEST_MAIN runs the class's initMain before it makes the application, which is when the
// shared-context attribute has to be set.
QTEST_MAIN(TestOsgContainer)
#include "tst_osgcontainer.moc"
