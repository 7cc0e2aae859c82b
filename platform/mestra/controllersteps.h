#pragma once

#include "mestra_global.h"

#include <QString>

namespace mestra {

// What the controller request name does, as a step the user recognises ("Writing the soft
// limit settings"), in the user's language; the name itself for a name it does not know.
// Messages name the step; the request name goes to the log.
MESTRA_CORE_EXPORT QString controllerStep(const QString &name);

} // namespace mestra
