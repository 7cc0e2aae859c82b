#pragma once

#include "os/osglobal.h"

namespace platform {

// Keeps the display and the computer awake for the rest of the process: asks the desktop's
// screen saver (session bus) and logind (system bus) to hold off idle and sleep. The
// inhibitors are held until the process ends. Without a bus, or without those services,
// it is a silent no-op. Repeated calls change nothing.
// Returns whether at least one inhibitor is held.
DORAL_OS_EXPORT bool keepAwake();

} // namespace platform
