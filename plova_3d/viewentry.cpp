// The maker plova_3d resolves once this library is loaded.

#include "osgcontainer.h"

#include <core/doral.h>

// A view made when its page is first shown starts at the pose its node holds: the first frame
// shows the arm where the controller has it, as a view made earlier would once shown.
extern "C" PLOVA3D_EXPORT QWidget *newJointView(const QString &jointNode, QWidget *parent)
{
    auto *view = new plova_3d::OsgContainer(jointNode, parent);
    const doral::ModuleObject *node = doral::m(jointNode);
    if (doral::exists(node))
        view->changeJointAngle(node->get().toList());
    return view;
}
