#pragma once

#include "mestra_global.h"

class QAbstractButton;
class QObject;
class QTabWidget;
class QWidget;

namespace mestra {

// Windows of their own that belong to the pages (the output, the monitor): they open over
// the page area of the main window (its centre unit), inside it, never at the screen's
// corner over the bars; and each carries its own close control, since a station without
// a window manager draws no title bar.

// Makes window a dialog of parent and shows it at the top right of the page area, no
// larger than that area. asker finds the host's units (any object of the station).
MESTRA_EXPORT void showOverPages(QWidget *window, QWidget *parent, QObject *asker);
// Shows window over the pages when it is hidden, else closes it: the button that opens a
// window also closes it.
MESTRA_EXPORT void toggleOverPages(QWidget *window, QWidget *parent, QObject *asker);
// A close button in the top right corner of tabs that closes window; named
// "btnCloseWindow".
MESTRA_EXPORT QAbstractButton *addCloseControl(QTabWidget *tabs, QWidget *window);

} // namespace mestra
