#pragma once

#include "plovaglobal.h"

class QWidget;

// Shows and raises popup just below anchor: one theme unit right of the anchor's left edge
// and one unit below its bottom edge. Nothing happens without an anchor.
PLOVA_EXPORT void showMenuBelow(QWidget *popup, QWidget *anchor);
