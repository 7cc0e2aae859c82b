#pragma once

#include "plova3dglobal.h"

#include <osg/Group>
#include <osg/MatrixTransform>
#include <osgViewer/GraphicsWindow>
#include <osgViewer/Viewer>

#include <QOpenGLWidget>
#include <QVariantList>

#include <array>
#include <cmath>

namespace plova_3d {

class ConverRotationAngle;
class HUDAxis;

// The 3-D view of the arm: a Qt OpenGL widget that is also a scene viewer. It builds the
// floor, the base, the seven-link arm and the two obstacles once, follows a joint node
// through its own interpolation while shown, and turns, shifts and zooms the view from the
// mouse, the wheel and two-finger touch. Lengths are millimetres with z up, joint values
// degrees.
class PLOVA3D_EXPORT OsgContainer : public QOpenGLWidget, public osgViewer::Viewer
{
    Q_OBJECT
public:
    OsgContainer(const QString &path, QWidget *parent);
    explicit OsgContainer(QWidget *parent = nullptr);
    ~OsgContainer() override;

    // 0 hides both obstacles, 1 shows the desk, 2 the drawer.
    Q_INVOKABLE void showObstacle(int kind);

    osg::Group *root() const { return m_root.get(); }
    // The multisampling every view asks for: what the renderer can afford (none on a
    // renderer that draws on the processor, 4x on a graphics card).
    static int affordableSamples();
    // The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)"), empty without OpenGL.
    static QByteArray rendererName();
    ConverRotationAngle *converter() const { return m_converter; }

public slots:
    void changeJointAngle(QVariantList joints);

protected:
    bool event(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    void construct();
    void buildViewer();
    void buildScene();
    osg::ref_ptr<osg::Node> buildFloor();
    osg::ref_ptr<osg::Node> buildArm();
    osg::ref_ptr<osg::Node> buildBase();
    osg::ref_ptr<osg::Node> buildFlangeAxes();
    void addObstacle(osg::MatrixTransform *scene, const char *file, const char *name,
                     const osg::Matrixd &place);
    osg::MatrixTransform *sceneTransform() const;
    void writeModifiers(Qt::KeyboardModifiers modifiers);
    void orbit(int x, int y);
    void pan(int x, int y);
    void zoom(int delta);
    osg::Vec3d eye() const;
    osg::MatrixTransform *link(int number) const;

    osg::ref_ptr<osg::Group> m_root;
    osgViewer::GraphicsWindowEmbedded *m_window = nullptr;
    bool m_floorPicked = false;
    bool m_hit = false;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_pinching = false;
    double m_pinchDistance = 0;
    int m_repaintTimer = 0;
    int m_repaintCount = 0;
    osg::ref_ptr<osg::Vec3Array> m_offsets;
    // The corner axes, held by the root; none without an axes model file.
    HUDAxis *m_axes = nullptr;
    ConverRotationAngle *m_converter = nullptr;
    osg::Vec3d m_orbitCentre;
    osg::Vec3d m_panAxis;
    double m_initialEyeDistance = 0;
    bool m_hasArm = false;
    // The joint values last drawn; none at first, so that the first vector is drawn.
    std::array<double, 7> m_pose = {std::nan(""), 0, 0, 0, 0, 0, 0};
};

} // namespace plova_3d
