#pragma once

#include "mestra_global.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

class QAbstractButton;
class QObject;
class QTabWidget;
class QWidget;

namespace mestra {

// Windows of their own that belong to the pages (the output, the monitor): they open over
// the page area of the main window (its centre unit), inside it, never at the screen's
// corner over the bars; and each carries its own close control, since a station without
// a window manager draws no title bar.

// Makes window a dialog of parent and shows it in the page area, no larger than that area:
// at its top right unless it would cover a control of the main window there (the page's
// top bar), else lower down the right edge, then down the left edge, at the first place
// that covers none (or the fewest). asker finds the host's units (any object of the
// station).
MESTRA_EXPORT void showOverPages(QWidget *window, QWidget *parent, QObject *asker);
// Shows window over the pages when it is hidden, else closes it: the button that opens a
// window also closes it.
MESTRA_EXPORT void toggleOverPages(QWidget *window, QWidget *parent, QObject *asker);
// The first of places (top left corners in window's coordinates) where something of size
// covers no control of window (a button, chooser, field, spin box, slider or tab bar shown
// in it, not one of skip's); where each place covers one, the first that covers the fewest.
MESTRA_EXPORT QPoint freePlace(const QWidget *window, const QSize &size,
                               const QVector<QPoint> &places, const QWidget *skip = nullptr);
// Top left corners for something of size within room, a few pixels apart: down its right
// side from the top, then down its left side (upwards: up each side from the bottom).
MESTRA_EXPORT QVector<QPoint> placesAlongSides(const QRect &room, const QSize &size,
                                               bool upwards);
// A close button in the top right corner of tabs that closes window; named
// "btnCloseWindow".
MESTRA_EXPORT QAbstractButton *addCloseControl(QTabWidget *tabs, QWidget *window);

} // namespace mestra
