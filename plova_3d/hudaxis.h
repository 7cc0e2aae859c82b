#pragma once

#include <osg/Camera>
#include <osg/observer_ptr>

namespace plova_3d {

// A fixed camera that draws a small axes model near the lower right corner, turning with
// the main camera and ignoring its position.
class HUDAxis : public osg::Camera
{
public:
    HUDAxis();
    HUDAxis(const HUDAxis &other, const osg::CopyOp &copyOp = osg::CopyOp::SHALLOW_COPY);

    osg::Object *cloneType() const override;
    osg::Object *clone(const osg::CopyOp &copyOp) const override;
    bool isSameKindAs(const osg::Object *object) const override;
    const char *libraryName() const override;
    const char *className() const override;
    void accept(osg::NodeVisitor &visitor) override;
    void traverse(osg::NodeVisitor &visitor) override;

    void setMainCamera(osg::Camera *camera) { m_mainCamera = camera; }
    // Whether the axes model was read.
    bool hasModel() const { return getNumChildren() > 0; }

protected:
    ~HUDAxis() override;

private:
    osg::observer_ptr<osg::Camera> m_mainCamera;
};

} // namespace plova_3d
