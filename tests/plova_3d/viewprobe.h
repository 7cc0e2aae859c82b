#pragma once

// What the 3-D view tests read of a view's scene: its links and their matrices.

#include "osgcontainer.h"

#include <osg/MatrixTransform>

#include <cmath>

namespace viewprobe {

// The scene transform: the root's first child.
inline osg::MatrixTransform *scene(plova_3d::OsgContainer &view)
{
    return view.root()->getChild(0)->asTransform()->asMatrixTransform();
}

// Link i of the chain: child 1 of the scene, then child 1 of each link.
inline osg::MatrixTransform *link(plova_3d::OsgContainer &view, int i)
{
    osg::Group *parent = scene(view);
    osg::MatrixTransform *current = nullptr;
    for (int n = 1; n <= i; ++n) {
        current = parent->getChild(1)->asTransform()->asMatrixTransform();
        parent = current;
    }
    return current;
}

// A page's view as the 3-D view it is (the pages hand it out as a plain widget).
inline plova_3d::OsgContainer *container(QWidget *view)
{
    return qobject_cast<plova_3d::OsgContainer *>(view);
}

inline osg::MatrixTransform *link(QWidget &view, int i)
{
    return link(*container(&view), i);
}

inline bool sameMatrix(const osg::Matrixd &a, const osg::Matrixd &b, double tolerance = 1e-4)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(a(r, c) - b(r, c)) > tolerance)
                return false;
        }
    }
    return true;
}

} // namespace viewprobe
