/*
 * Implements a QOpenGLWidget that is also an osgViewer viewer, drawing a seven-link arm, its base,
 * a checkered floor, two hideable obstacles and the axes camera. construct builds the viewer
 * around an embedded graphics window and then the scene, and connects the converter's jointChanged
 * to changeJointAngle. changeJointAngle rewrites each link's matrix and asks FramePacer for a
 * frame. paintGL hands OSG the widget's framebuffer and runs one frame. Qt input is partly
 * forwarded to the window's event queue and partly turned by orbit, pan, zoom and pinching into
 * changes of the view matrix or the scene transform. The code relies on a fixed layout: child 0 of
 * m_root is the scene transform, and in each link child 1 is the next link.
 */
#include "osgcontainer.h"

#include "converrotationangle.h"
#include "framepacer.h"
#include "hudaxis.h"
#include "partmodels.h"

#include <core/logger.h>

#include <osg/GLExtensions>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osgGA/StateSetManipulator>
#include <osgUtil/LineSegmentIntersector>
#include <osgViewer/ViewerEventHandlers>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace plova_3d {

namespace {

// Log target for the model-loading messages from buildArm and buildBase.
const QString LogFile = QStringLiteral("./log/plova_3d");

// Closer than this the wheel brings the eye no nearer to the centre of the orbit.
const double NearestEye = 100;

// Qt buttons to OSG's button numbers: left 1, middle 2, right 3, and 0 for anything else.
int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    default:
        return 0;
    }
}

// The model folder in the working folder.
QString modelPath(const QString &name)
{
    return QDir::toNativeSeparators(QStringLiteral("./Plova/") + name);
}

// Reads a part and replaces its state set with the one PartModels::colour gives. A part that
// cannot be read comes back null, so callers can skip it or log it.
osg::ref_ptr<osg::Node> coloured(const QString &path, PartModels::Colour colour)
{
    osg::ref_ptr<osg::Node> node = PartModels::read(path);
    if (node)
        node->setStateSet(PartModels::colour(colour));
    return node;
}

} // namespace

OsgContainer::OsgContainer(const QString &path, QWidget *parent)
    : QOpenGLWidget(parent)
{
    // The converter must exist before construct(), which connects to its signal.
    m_converter = new ConverRotationAngle(path, this);
    construct();
}

OsgContainer::OsgContainer(QWidget *parent)
    : OsgContainer(QStringLiteral("mestra.r.joint"), parent)
{
}

OsgContainer::~OsgContainer()
{
    if (context()) {
        // The scene's GL objects belong to this view's context: release them there, not in
        // whichever context another view left current.
        QOpenGLWidget::makeCurrent();
    } else if (osg::State *state = m_window->getState()) {
        // Never drawn: there are no GL objects to release and no context to read GL limits
        // with, so the graphics window closes without its state and only frees its number.
        const unsigned id = state->getContextID();
        m_window->setState(nullptr);
        osg::GraphicsContext::decrementContextIDUsageCount(id);
    }
    // The scene references are dropped only after the context choice above, so whatever they free
    // is released in the state prepared there.
    m_offsets = nullptr;
    m_root = nullptr;
    setSceneData(nullptr);
    // The viewer part is the widget's: the scene library must never delete it.
    unref_nodelete();
}

void OsgContainer::construct()
{
    // This reference balances unref_nodelete in the destructor: the scene library's references to
    // the viewer part can then not bring the count to zero and delete the widget.
    ref();
    buildViewer();
    m_offsets = new osg::Vec3Array;
    // One z offset per index: 0 for the base and 1 to 7 for the links. buildArm, buildBase and
    // changeJointAngle read them. buildArm gives link 1 a quarter turn instead of its offset; only
    // changeJointAngle applies offset 1.
    for (const float z : {0.0f, -1.0f, 342.6061f, 392.9384f, 0.0f, 365.5707f, 0.0f, 250.8904f})
        m_offsets->push_back(osg::Vec3(0, 0, z));
    // The offsets must be filled before buildScene, because buildArm and buildBase read them.
    buildScene();
    // Both obstacles start hidden until a demonstration asks for one.
    showObstacle(0);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    QSurfaceFormat surface = format();
    // The format is set during construction, before the widget is first shown. affordableSamples
    // may create a throwaway context just to read the renderer name.
    surface.setSamples(affordableSamples());
    setFormat(surface);
    // The picture is opaque: the scene's alpha (clear colour 0, floor tiles 0.8 and 0.1) must
    // not show the widget behind it when the view is grabbed or composed.
    setTextureFormat(GL_RGB8);
    connect(m_converter, &ConverRotationAngle::jointChanged, this,
            &OsgContainer::changeJointAngle);
    m_panAxis = osg::Vec3d(1, 0, 0);
    m_orbitCentre = osg::Vec3d(0, 0, 0);
    // The starting eye (0, -4500, 300) is about 4510 from the origin. pan scales its steps by the
    // current distance over this one.
    m_initialEyeDistance = eye().length();
}

void OsgContainer::buildViewer()
{
    m_root = new osg::Group;
    m_root->setName("Root");
    // During construction the widget has whatever size Qt gives it before layout; resizeEvent
    // later passes the real size to the window.
    const int w = width();
    const int h = height();
    osg::Camera *camera = getCamera();
    m_window = new osgViewer::GraphicsWindowEmbedded(0, 0, w, h);
    camera->setGraphicsContext(m_window);
    camera->setViewport(new osg::Viewport(0, 0, w, h));
    camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera->setClearColor(osg::Vec4(0.6235f, 0.7137f, 0.8039f, 0.0f));
    // std::max turns a zero height into 1, so a 0-high widget gets an aspect of w instead of a
    // division by zero.
    camera->setProjectionMatrixAsPerspective(30, double(w) / std::max(h, 1), 1, 10000);
    camera->setViewMatrixAsLookAt(osg::Vec3d(0, -4500, 300), osg::Vec3d(0, 0, 600),
                                  osg::Vec3d(0, 0, 1));
    addEventHandler(new osgViewer::StatsHandler);
    addEventHandler(new osgViewer::ThreadingHandler);
    addEventHandler(new osgViewer::HelpHandler);
    addEventHandler(new osgGA::StateSetManipulator(camera->getOrCreateStateSet()));
    // Single-threaded, so OSG draws inside paintGL, on the GUI thread, with the context Qt has
    // made current.
    setThreadingModel(osgViewer::Viewer::SingleThreaded);
    osg::StateSet *state = m_root->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::ON);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
}

void OsgContainer::buildScene()
{
    // Clearing first keeps the scene transform at index 0, where sceneTransform looks for it.
    m_root->removeChildren(0, m_root->getNumChildren());
    osg::ref_ptr<osg::MatrixTransform> scene =
            new osg::MatrixTransform(osg::Matrixd::rotate(osg::PI_2, osg::Z_AXIS));
    scene->addChild(buildFloor());
    // The arm is added only when buildArm returns it. m_hasArm tells link() whether scene child 1
    // is the arm or the base.
    if (osg::ref_ptr<osg::Node> arm = buildArm()) {
        scene->addChild(arm);
        m_hasArm = true;
    }
    scene->addChild(buildBase());
    const osg::Matrixd turn = osg::Matrixd::rotate(osg::PI, osg::Z_AXIS);
    // The names "desk" and "drawer" are what showObstacle matches to show or hide them.
    addObstacle(scene, "desk.stl", "desk", turn * osg::Matrixd::translate(0, 700, -100));
    addObstacle(scene, "drawer.stl", "drawer", turn * osg::Matrixd::translate(0, 900, 0));
    m_root->addChild(scene);

    // Without the axes model the empty camera would clear the whole picture.
    osg::ref_ptr<HUDAxis> axes = new HUDAxis;
    // A camera is added only when the file exists. Whether the model actually reads is settled by
    // readModel on the first paint.
    if (axes->hasModelFile()) {
        axes->setMainCamera(getCamera());
        m_root->addChild(axes);
        m_axes = axes.get();
    }
    setSceneData(m_root);
    realize();
}

osg::ref_ptr<osg::Node> OsgContainer::buildFloor()
{
    osg::ref_ptr<osg::MatrixTransform> floor =
            new osg::MatrixTransform(osg::Matrixd::translate(0, 0, 0));
    // 8 by 8 tiles of side 800 cover -3200..3200 on both axes, centred on the origin.
    const float side = 800;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            const float x0 = -3200 + side * i;
            const float y0 = -3200 + side * j;
            // Tiles alternate; the one from (0, 0) to (800, 800) is the darker.
            const bool light = ((i - 4) + (j - 4)) & 1;
            const osg::Vec4 colour = light ? osg::Vec4(0.765f, 0.765f, 0.765f, 0.8f)
                                           : osg::Vec4(0.5921f, 0.5921f, 0.5921f, 0.1f);
            osg::ref_ptr<osg::Vec3Array> corners = new osg::Vec3Array;
            corners->push_back(osg::Vec3(x0, y0, 0));
            corners->push_back(osg::Vec3(x0 + side, y0, 0));
            corners->push_back(osg::Vec3(x0 + side, y0 + side, 0));
            corners->push_back(osg::Vec3(x0, y0 + side, 0));
            osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array(4);
            std::fill(colours->begin(), colours->end(), colour);
            osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;
            quad->setVertexArray(corners);
            quad->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
            quad->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::QUADS, 0, 4));
            osg::ref_ptr<osg::Geode> tile = new osg::Geode;
            // Every tile is named "floor" so that mousePressEvent can tell a press that hits
            // nothing but the floor.
            tile->setName("floor");
            tile->addDrawable(quad);
            osg::StateSet *state = tile->getOrCreateStateSet();
            state->setAttribute(new osg::LineWidth(1));
            state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
            floor->addChild(tile);
        }
    }
    return floor;
}

osg::ref_ptr<osg::Node> OsgContainer::buildArm()
{
    // The arm is built from the tip inwards: the flange axes first, then links 7 down to 1, each
    // new link wrapping the previous one as its child 1.
    osg::ref_ptr<osg::Node> next = buildFlangeAxes();
    for (int i = 7; i >= 1; --i) {
        // Files are numbered 11*i; link 3, for example, reads Plova_3_4-33-1.stl as body and
        // Plova_3_4-33-0.stl as housing.
        const QString body = modelPath(QStringLiteral("Plova_3_4-%1-1.stl").arg(11 * i));
        const QString housing = modelPath(QStringLiteral("Plova_3_4-%1-0.stl").arg(11 * i));
        for (const QString &path : {housing, body}) {
            // Both files of every link must exist. One missing file logs and drops the whole arm,
            // so buildScene leaves m_hasArm unset.
            if (!QFile::exists(path)) {
                doral::QFLog(QLatin1String(doral::LogColour::Start), doral::logPrefix(QLatin1Char('S')),
                             QString(), LogFile, QStringLiteral("log"))
                    << QStringLiteral("Failed to load model! The model %1 is not exist.").arg(path);
                return nullptr;
            }
        }
        // Link 1 starts with a quarter turn and the others with their offset. changeJointAngle
        // replaces both with rotation times offset.
        osg::ref_ptr<osg::MatrixTransform> link = new osg::MatrixTransform(
                i == 1 ? osg::Matrixd::rotate(osg::PI_2, osg::Z_AXIS)
                       : osg::Matrixd::translate(m_offsets->at(i)));
        // An unreadable body keeps its place, so that child 1 is always the next link.
        osg::ref_ptr<osg::Node> first = coloured(body, PartModels::White);
        link->addChild(first ? first : osg::ref_ptr<osg::Node>(new osg::Group));
        link->addChild(next);
        // The housing comes after the next link, so leaving out an unreadable one does not move
        // child 1.
        if (osg::ref_ptr<osg::Node> last = coloured(housing, PartModels::Grey))
            link->addChild(last);
        next = link;
    }
    return next;
}

osg::ref_ptr<osg::Node> OsgContainer::buildBase()
{
    const PartModels::Colour colours[] = {PartModels::DarkRed, PartModels::White,
                                          PartModels::Grey, PartModels::Grey};
    // The base sits at offset 0, turned a quarter turn against the scene's own quarter turn.
    osg::ref_ptr<osg::MatrixTransform> base = new osg::MatrixTransform(
            osg::Matrixd::translate(m_offsets->at(0))
            * osg::Matrixd::rotate(-osg::PI_2, osg::Z_AXIS));
    for (int part = 0; part < 4; ++part) {
        const QString name = QStringLiteral("Plova_3_4-base-%1").arg(part);
        // A missing base part is logged as a warning and skipped; the other parts still load.
        if (osg::ref_ptr<osg::Node> node =
                    coloured(modelPath(name + QStringLiteral(".stl")), colours[part])) {
            base->addChild(node);
        } else {
            doral::QFLog(QLatin1String(doral::LogColour::Warning), doral::logPrefix(QLatin1Char('W')),
                         QString(), LogFile, QStringLiteral("log"))
                << QStringLiteral("'%1' load failed!").arg(name);
        }
    }
    return base;
}

// Three lines from the flange origin: green 100 along +y, red 100 along +x and blue 90 along +z,
// unlit and 3 pixels wide.
osg::ref_ptr<osg::Node> OsgContainer::buildFlangeAxes()
{
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    const osg::Vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    for (const auto &[end, colour] : {std::pair{osg::Vec3(0, 100, 0), green},
                                      std::pair{osg::Vec3(100, 0, 0), red},
                                      std::pair{osg::Vec3(0, 0, 90), blue}}) {
        vertices->push_back(osg::Vec3());
        vertices->push_back(end);
        colours->push_back(colour);
        colours->push_back(colour);
    }
    osg::ref_ptr<osg::Geometry> lines = new osg::Geometry;
    lines->setVertexArray(vertices);
    lines->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
    // The six vertices are drawn as three LINES pairs.
    lines->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::LINES, 0, 6));
    lines->getOrCreateStateSet()->setAttribute(new osg::LineWidth(3));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(lines);
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // A plain Group, not a transform, so the link() walk stops here with null.
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(geode);
    return group;
}

// A missing or unreadable obstacle file leaves that obstacle out, with no log entry.
void OsgContainer::addObstacle(osg::MatrixTransform *scene, const char *file, const char *name,
                               const osg::Matrixd &place)
{
    osg::ref_ptr<osg::Node> model =
            coloured(modelPath(QString::fromLatin1(file)), PartModels::DarkRed);
    if (!model)
        return;
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(place);
    transform->setName(name);
    transform->addChild(model);
    scene->addChild(transform);
}

osg::MatrixTransform *OsgContainer::sceneTransform() const
{
    // Child 0 of m_root is the scene transform built by buildScene; this is null only while the
    // root is empty.
    return m_root->getNumChildren() > 0 ? m_root->getChild(0)->asTransform()->asMatrixTransform()
                                        : nullptr;
}

osg::MatrixTransform *OsgContainer::link(int number) const
{
    if (!m_hasArm)
        return nullptr;
    osg::Group *parent = sceneTransform();
    osg::MatrixTransform *current = nullptr;
    // Walks child 1 down from the scene: step 1 gives link 1, step n gives link n. The walk yields
    // null when a child 1 is missing or is not a matrix transform; number 8, for example, reaches
    // the flange axes group.
    for (int i = 1; i <= number && parent && parent->getNumChildren() > 1; ++i) {
        osg::Transform *transform = parent->getChild(1)->asTransform();
        current = transform ? transform->asMatrixTransform() : nullptr;
        parent = current;
    }
    return current;
}

void OsgContainer::changeJointAngle(QVariantList joints)
{
    std::array<double, 7> pose;
    for (int i = 0; i < 7; ++i)
        pose[i] = joints.value(i).toDouble();
    // The same pose again draws the same picture: no frame for it, so that a view whose arm
    // did not move costs nothing while others draw.
    if (pose == m_pose)
        return;
    // Odd links turn about z and even links about y, and link 1 gets an extra 90 degrees. Joints
    // starting 10, 20 turn link 1 by 100 degrees about z and shift it by z -1, and turn link 2 by
    // 20 about y and shift it by z 342.6061.
    for (int i = 1; i <= 7; ++i) {
        osg::MatrixTransform *transform = link(i);
        // Without an arm this returns before the pose is stored or a frame is asked for.
        if (!transform)
            return;
        const osg::Vec3d axis = i % 2 ? osg::Z_AXIS : osg::Y_AXIS;
        const double angle = pose[i - 1] + (i == 1 ? 90 : 0);
        transform->setMatrix(osg::Matrixd::rotate(osg::DegreesToRadians(angle), axis)
                             * osg::Matrixd::translate(m_offsets->at(i)));
    }
    // The pose is stored only after all seven links are set, so the comparison above matches what
    // is drawn.
    m_pose = pose;
    FramePacer::request(this);
}

// kind 1 shows the desk, 2 the drawer, anything else neither; node mask 0 leaves a node out of
// drawing and picking.
void OsgContainer::showObstacle(int kind)
{
    if (osg::MatrixTransform *scene = sceneTransform()) {
        for (unsigned i = 0; i < scene->getNumChildren(); ++i) {
            osg::Node *child = scene->getChild(i);
            if (child->getName() == "desk")
                child->setNodeMask(kind == 1 ? 1 : 0);
            else if (child->getName() == "drawer")
                child->setNodeMask(kind == 2 ? 1 : 0);
        }
    }
    // Asks Qt for a repaint directly, not through FramePacer.
    update();
}

int OsgContainer::affordableSamples()
{
    // Read once per process: every view shares the renderer.
    static const int samples = [] {
        const QByteArray renderer = rendererName().toLower();
        // Substring match on the lowercased GL_RENDERER string.
        for (const char *software : {"llvmpipe", "softpipe", "software", "swrast", "swiftshader"}) {
            // A renderer on the processor takes twice as long for a frame with 4x
            // multisampling: three views together would miss the joint tick.
            if (renderer.contains(software))
                return 0;
        }
        // Without a context there is nothing to afford; with a graphics card 4x is cheap.
        return renderer.isEmpty() ? 0 : 4;
    }();
    return samples;
}

QByteArray OsgContainer::rendererName()
{
    // Making the probe current replaces whatever context was current, so that context and its
    // surface are saved here and restored below.
    QOpenGLContext *previous = QOpenGLContext::currentContext();
    QSurface *previousSurface = previous ? previous->surface() : nullptr;
    QOpenGLContext probe;
    probe.setShareContext(QOpenGLContext::globalShareContext());
    QOffscreenSurface surface;
    QByteArray name;
    // If the context or the surface fails, the name stays empty, and affordableSamples then
    // chooses no multisampling.
    if (probe.create()) {
        surface.setFormat(probe.format());
        surface.create();
        if (surface.isValid() && probe.makeCurrent(&surface)) {
            name = reinterpret_cast<const char *>(probe.functions()->glGetString(GL_RENDERER));
            probe.doneCurrent();
        }
    }
    if (previous && previousSurface)
        previous->makeCurrent(previousSurface);
    return name;
}

void OsgContainer::initializeGL()
{
    // A context number freed by a view that never drew may carry GL limits read without any
    // context (a texture size of 0 turns every part white): read them again now that this
    // view's context is current.
    const unsigned id = m_window->getState()->getContextID();
    osg::GLExtensions::Set(id, new osg::GLExtensions(id));
}

void OsgContainer::paintGL()
{
    // Hidden pages cost no rendering.
    if (!isVisibleTo(QApplication::activeWindow()))
        return;
    // The widget renders into its own framebuffer object, whose id can change as the widget is
    // resized, so OSG is given the current id on every paint.
    m_window->setDefaultFboId(defaultFramebufferObject());
    // The first paint that gets this far reads the axes model, so its plug-ins load only once a
    // frame is actually drawn.
    if (m_axes)
        m_axes->readModel();
    // DBL_MAX lets the viewer use its own reference time for the frame.
    frame(DBL_MAX);
}

void OsgContainer::showEvent(QShowEvent *event)
{
    // A timer left from an earlier show is killed before a new one starts, so only one timer runs
    // at a time.
    if (m_repaintTimer)
        killTimer(m_repaintTimer);
    m_repaintCount = 0;
    m_repaintTimer = startTimer(50, Qt::CoarseTimer);
    // The converter follows joint updates only while the view is shown; hideEvent stops it.
    m_converter->setFollowing(true);
    QOpenGLWidget::showEvent(event);
}

void OsgContainer::hideEvent(QHideEvent *event)
{
    m_converter->setFollowing(false);
    QOpenGLWidget::hideEvent(event);
}

void OsgContainer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_repaintTimer) {
        QOpenGLWidget::timerEvent(event);
        return;
    }
    update();
    // Stops after the second tick, so each show brings two extra repaints, about 50 and 100 ms
    // later.
    if (++m_repaintCount >= 2) {
        killTimer(m_repaintTimer);
        m_repaintTimer = 0;
        m_repaintCount = 0;
    }
}

void OsgContainer::resizeEvent(QResizeEvent *event)
{
    const QSize size = event->size();
    // Tells the window its new size, which also resizes the camera's viewport, queues a resize
    // event for the handlers and asks for a redraw.
    m_window->resized(x(), y(), size.width(), size.height());
    m_window->getEventQueue()->windowResize(x(), y(), size.width(), size.height(),
                                            m_window->getEventQueue()->getTime());
    m_window->requestRedraw();
    QOpenGLWidget::resizeEvent(event);
}

void OsgContainer::moveEvent(QMoveEvent *event)
{
    const QPoint pos = event->pos();
    m_window->resized(pos.x(), pos.y(), width(), height());
    m_window->getEventQueue()->windowResize(pos.x(), pos.y(), width(), height(),
                                            m_window->getEventQueue()->getTime());
    QOpenGLWidget::moveEvent(event);
}

void OsgContainer::writeModifiers(Qt::KeyboardModifiers modifiers)
{
    unsigned mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= osgGA::GUIEventAdapter::MODKEY_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= osgGA::GUIEventAdapter::MODKEY_CTRL;
    if (modifiers & Qt::AltModifier)
        mask |= osgGA::GUIEventAdapter::MODKEY_ALT;
    m_window->getEventQueue()->getCurrentEventState()->setModKeyMask(mask);
}

void OsgContainer::mousePressEvent(QMouseEvent *event)
{
    const int x = event->x();
    // OSG window y grows upwards, so y is flipped: in a 400-high widget a press at Qt y 100
    // becomes 300.
    const int y = height() - event->y();
    // Only the left button picks. Its result decides in mouseMoveEvent whether a drag orbits or
    // pans.
    if (event->button() == Qt::LeftButton) {
        m_lastX = x;
        m_lastY = y;
        m_hit = false;
        m_floorPicked = false;
        if (getSceneData()) {
            osgUtil::LineSegmentIntersector::Intersections hits;
            // Nodes hidden by showObstacle have mask 0 and are not hit.
            m_hit = computeIntersections(getCamera(), osgUtil::Intersector::WINDOW, x, y, hits,
                                         0xffffffff);
            // The floor counts only as the sole hit: a press on the arm in front of the floor
            // gives more hits and pans.
            m_floorPicked = m_hit && hits.size() == 1 && !hits.begin()->nodePath.empty()
                    && hits.begin()->nodePath.back()->getName() == "floor";
        }
    }
    writeModifiers(event->modifiers());
    osgGA::EventQueue *queue = m_window->getEventQueue();
    // The press is also forwarded to the viewer's event queue for the added handlers.
    queue->mouseButtonPress(x, y, buttonNumber(event->button()), queue->getTime());
    update();
}

void OsgContainer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_floorPicked = false;
        m_hit = false;
    }
    writeModifiers(event->modifiers());
    osgGA::EventQueue *queue = m_window->getEventQueue();
    queue->mouseButtonRelease(event->x(), height() - event->y(), buttonNumber(event->button()),
                              queue->getTime());
    QOpenGLWidget::mouseReleaseEvent(event);
    update();
}

void OsgContainer::mouseDoubleClickEvent(QMouseEvent *event)
{
    writeModifiers(event->modifiers());
    osgGA::EventQueue *queue = m_window->getEventQueue();
    queue->mouseDoubleButtonPress(event->x(), height() - event->y(),
                                  buttonNumber(event->button()), queue->getTime());
    QOpenGLWidget::mouseDoubleClickEvent(event);
    update();
}

void OsgContainer::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->x();
    // y stays in Qt's downward direction while m_lastY is stored flipped; orbit and pan undo the
    // flip with height(). With height 400, a last y stored as 300 (Qt 100) and a move to Qt y 110,
    // orbit tilts by (110 + 300 - 400) * 0.1 = 1 degree.
    const int y = event->y();
    // A drag from empty space or the floor alone turns the view; one from the arm, the base
    // or an obstacle shifts it.
    if (!m_pinching) {
        if (m_floorPicked || !m_hit)
            orbit(x, y);
        else
            pan(x, y);
    }
    m_lastX = x;
    m_lastY = height() - y;
    writeModifiers(event->modifiers());
    update();
}

void OsgContainer::wheelEvent(QWheelEvent *event)
{
    // Only the vertical wheel zooms. A notch of 120 moves the eye 120 units, within zoom's limits.
    zoom(event->angleDelta().y());
    update();
}

void OsgContainer::keyPressEvent(QKeyEvent *event)
{
    writeModifiers(event->modifiers());
    QOpenGLWidget::keyPressEvent(event);
    update();
}

void OsgContainer::keyReleaseEvent(QKeyEvent *event)
{
    writeModifiers(event->modifiers());
    osgGA::EventQueue *queue = m_window->getEventQueue();
    queue->keyRelease(event->key(), queue->getTime(), 0);
    QOpenGLWidget::keyReleaseEvent(event);
    update();
}

bool OsgContainer::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only touch events are handled here; every other event takes the widget's usual path.
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd)
        return QOpenGLWidget::event(event);
    // Touch events are accepted so that Qt keeps delivering the rest of the touch sequence.
    event->accept();
    const QList<QTouchEvent::TouchPoint> points = static_cast<QTouchEvent *>(event)->touchPoints();
    // A single finger only ends pinching; it does not turn or pan the view.
    if (points.size() == 1) {
        m_pinching = false;
        return true;
    }
    auto distance = [&points]() {
        return QLineF(points.at(0).pos(), points.at(1).pos()).length();
    };
    if (type == QEvent::TouchBegin && points.size() >= 2) {
        m_pinching = true;
        m_pinchDistance = distance();
    } else if (type == QEvent::TouchUpdate && points.size() >= 2) {
        const double now = distance();
        // The scale follows the change in finger distance over the widget width, capped at 10% per
        // update. At width 800, a distance change from 200 to 280 gives 1.1, and 200 to 360 is
        // capped at 1.1 as well.
        const double s = now > m_pinchDistance
                ? 1 + std::min(0.1, (now - m_pinchDistance) / width())
                : 1 - std::min(0.1, (m_pinchDistance - now) / width());
        if (osg::MatrixTransform *scene = sceneTransform())
            scene->setMatrix(osg::Matrixd::scale(s, s, s) * scene->getMatrix());
        m_pinchDistance = now;
        update();
    } else if (type == QEvent::TouchEnd) {
        m_pinchDistance = 0;
        m_pinching = false;
    }
    return true;
}

osg::Vec3d OsgContainer::eye() const
{
    osg::Vec3d eye, centre, up;
    // A look-at distance of 1 is enough, since only the eye position is used.
    getCamera()->getViewMatrixAsLookAt(eye, centre, up, 1);
    return eye;
}

void OsgContainer::orbit(int x, int y)
{
    // Any camera manipulator is removed first, so it cannot overwrite the view matrix set here.
    setCameraManipulator(nullptr, true);
    // Horizontal motion turns the view about z by 0.5 degrees per pixel; rotate normalises the
    // axis (0, 0, 20).
    const osg::Matrixd turn =
            osg::Matrixd::rotate(osg::DegreesToRadians((x - m_lastX) * 0.5), osg::Vec3d(0, 0, 20));
    // m_panAxis turns by the opposite angle, so it stays fixed relative to the view; it is the
    // tilt axis and pan's sideways direction.
    m_panAxis = osg::Matrixd::rotate(osg::DegreesToRadians((m_lastX - x) * 0.5), osg::Z_AXIS)
            * m_panAxis;
    // Vertical motion tilts the view about m_panAxis by 0.1 degrees per pixel.
    const osg::Matrixd tilt = osg::Matrixd::rotate(
            osg::DegreesToRadians((y + m_lastY - height()) * 0.1), m_panAxis);
    osg::Camera *camera = getCamera();
    // Premultiplying rotates the world about m_orbitCentre before the old view: the world is moved
    // to the centre, tilted, turned and moved back.
    camera->setViewMatrix(osg::Matrixd::translate(-m_orbitCentre) * tilt * turn
                          * osg::Matrixd::translate(m_orbitCentre) * camera->getViewMatrix());
}

void OsgContainer::pan(int x, int y)
{
    setCameraManipulator(nullptr, true);
    // Steps grow with distance: at about 9020, twice the starting 4510, each pixel moves twice as
    // far.
    const double k = eye().length() / m_initialEyeDistance;
    // At the starting distance a 480-wide widget moves 6.5 units per pixel; a 960-wide one moves
    // 3.25.
    const double across = (x - m_lastX) * 6.5 * k * (480.0 / width());
    const double dx = across * m_panAxis.x();
    const double dy = across * m_panAxis.y();
    // Vertical steps follow the same rule against a height of 364; dragging up moves the world up.
    const double dz = (364.0 / height()) * ((height() - m_lastY - y) * 6.5 * k);
    osg::Camera *camera = getCamera();
    // The translation is applied in world coordinates before the view: sideways along m_panAxis,
    // vertically along z.
    camera->setViewMatrix(osg::Matrixd::translate(dx, dy, dz) * camera->getViewMatrix());
}

void OsgContainer::zoom(int delta)
{
    osg::Camera *camera = getCamera();
    osg::Vec3d eye, centre, up;
    camera->getViewMatrixAsLookAt(eye, centre, up, 1);
    const double distance = eye.length();
    osg::Vec3d shift;
    if (delta > 0) {
        // Nearer only down to the nearest distance, so that the eye never passes the
        // origin and leaves the arm behind it.
        if (distance <= NearestEye)
            return;
        // The step is capped at the distance left to NearestEye: with the eye 150 away and delta
        // 120, the eye moves only 50, to 100.
        shift = eye * (std::min<double>(delta, distance - NearestEye) / distance);
    } else if (distance > 0) {
        // delta is negative here, so the eye moves away from the origin by |delta|, 120 per notch.
        shift = eye * (delta / distance);
    } else {
        // At the origin the eye has no direction to the centre: step back along the line
        // of sight.
        osg::Vec3d sight = centre - eye;
        sight.normalize();
        shift = sight * -delta;
    }
    camera->setViewMatrix(osg::Matrixd::translate(shift) * camera->getViewMatrix());
}

} // namespace plova_3d
