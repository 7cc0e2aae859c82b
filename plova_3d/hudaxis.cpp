/*
 * Implements the axes camera declared in its header. The constructor sets it up as an
 * absolute-frame camera that draws after the main one and clears only depth. readModel loads the
 * axes model once, under a half-turn of its own. traverse copies the main camera's aspect and
 * orientation into this camera's projection and view before it visits the children. The main
 * camera is held through an observer pointer, so once that camera is gone the last matrices stay
 * as they were.
 */
#include "hudaxis.h"

#include "partmodels.h"

#include <osg/MatrixTransform>
#include <osgUtil/CullVisitor>

#include <QDir>
#include <QFileInfo>

namespace plova_3d {

HUDAxis::HUDAxis()
    // Taken against the working folder of the moment the view is made, as when it was read
    // then.
    : m_path(QFileInfo(QStringLiteral("./Plova/axes.osgt")).absoluteFilePath())
{
    setRenderOrder(osg::Camera::POST_RENDER);
    // Clearing depth only keeps the main picture, and the axes draw over everything already in it.
    setClearMask(GL_DEPTH_BUFFER_BIT);
    setAllowEventFocus(false);
    setReferenceFrame(osg::Transform::ABSOLUTE_RF);
}

bool HUDAxis::hasModelFile() const
{
    return QFileInfo(m_path).isFile();
}

void HUDAxis::readModel()
{
    // m_read is set before the read, so a failed read is not tried again on later frames.
    if (m_read)
        return;
    m_read = true;
    osg::ref_ptr<osg::Node> axes = PartModels::readAxes(QDir::toNativeSeparators(m_path));
    if (!axes) {
        setNodeMask(0);
        return;
    }
    // A transform of its own, so that the model shared between views keeps its state.
    osg::ref_ptr<osg::MatrixTransform> turn =
            new osg::MatrixTransform(osg::Matrix::rotate(osg::PI, osg::Z_AXIS));
    turn->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    turn->addChild(axes);
    addChild(turn);
}

HUDAxis::HUDAxis(const HUDAxis &other, const osg::CopyOp &copyOp)
    : osg::Camera(other, copyOp)
    , m_mainCamera(other.m_mainCamera)
    , m_path(other.m_path)
    , m_read(other.m_read)
{
}

HUDAxis::~HUDAxis() = default;

osg::Object *HUDAxis::cloneType() const
{
    return new HUDAxis;
}

osg::Object *HUDAxis::clone(const osg::CopyOp &copyOp) const
{
    return new HUDAxis(*this, copyOp);
}

bool HUDAxis::isSameKindAs(const osg::Object *object) const
{
    return dynamic_cast<const HUDAxis *>(object) != nullptr;
}

const char *HUDAxis::libraryName() const
{
    return "osg";
}

const char *HUDAxis::className() const
{
    return "HUDAxis";
}

void HUDAxis::accept(osg::NodeVisitor &visitor)
{
    if (!visitor.validNodeMask(*this))
        return;
    visitor.pushOntoNodePath(this);
    visitor.apply(*this);
    visitor.popFromNodePath();
}

void HUDAxis::traverse(osg::NodeVisitor &visitor)
{
    osg::ref_ptr<osg::Camera> main;
    if (m_mainCamera.lock(main)) {
        double fovy = 0, aspect = 1, zNear = 0, zFar = 0;
        main->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar);
        // The box is 20 high and 20*aspect wide; aspect 1.5 gives -15..15 by -10..10, so the model
        // keeps its shape however the view is stretched.
        setProjectionMatrixAsOrtho2D(-10 * aspect, 10 * aspect, -10, 10);
        if (dynamic_cast<osgUtil::CullVisitor *>(&visitor)) {
            osg::Matrixd view = main->getViewMatrix();
            // Only the cull pass sets the view: the main camera's rotation is kept and its
            // translation replaced, so the axes turn with the scene but stay near the lower right
            // of the box.
            view.setTrans(8.5 * aspect, -8.5, -8);
            setViewMatrix(view);
        }
    }
    osg::Group::traverse(visitor);
}

} // namespace plova_3d
