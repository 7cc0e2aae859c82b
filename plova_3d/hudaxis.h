#pragma once

#include <osg/Camera>
#include <osg/observer_ptr>

#include <QString>

namespace plova_3d {

// A fixed camera that draws a small axes model near the lower right corner, turning with
// the main camera and ignoring its position. The model is read before the first frame that
// draws it, not when the view is made: reading it loads the scene library's plug-ins for its
// file format, which a start with no 3-D view on the screen need not pay for.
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
    // Whether there is an axes model file to read.
    bool hasModelFile() const;
    // Reads the model the first time it is called. A model that cannot be read leaves the
    // camera out of every frame, so that it never clears the picture with nothing to draw.
    void readModel();
    // Whether the axes model was read.
    bool hasModel() const { return getNumChildren() > 0; }

protected:
    ~HUDAxis() override;

private:
    osg::observer_ptr<osg::Camera> m_mainCamera;
    QString m_path;
    bool m_read = false;
};

} // namespace plova_3d
