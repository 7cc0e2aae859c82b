#pragma once

#include "plova3dglobal.h"

class QWidget;

namespace plova_3d {

// The frames of views that move together, one window's frame per turn of the event loop. The
// arm moves in every shown view at the same joint tick; on a renderer that draws on the
// processor a window's frame takes milliseconds, and all of them in one turn would hold a
// timer or input up for their sum. Views of the same window are drawn together (the window
// composes all of them for each frame).
class PLOVA3D_EXPORT FramePacer
{
public:
    // Asks for a frame of the view; a view already waiting is not asked for twice.
    static void request(QWidget *view);
};

} // namespace plova_3d
