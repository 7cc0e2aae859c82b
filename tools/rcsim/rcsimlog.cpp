/*
 * Defines the "rcsim" logging category that the simulator's qCInfo, qCWarning and qCCritical calls
 * use.
 */
#include "rcsim/rcsimlog.h"

Q_LOGGING_CATEGORY(lcRcsim, "rcsim")
