#pragma once

#include "mestra_global.h"

#include <QList>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace mestra {

// Gives widget and every widget below it the look of sheet, as if it were set on each of them,
// except the widgets in skip and everything below them, which keep their own sheets. Set on
// widget alone, the sheet reaches the widgets below through the cascade; their own sheets are
// taken away as if sheet had replaced them. Windows below widget (menus, pop-ups) take it on
// each of their widgets.
MESTRA_EXPORT void setRecursiveWidgetStyleSheet(QWidget *widget, const QString &sheet,
                                                const QList<QWidget *> &skip = {});
// Removes the child widgets of widget (they are deleted once control returns to the event
// loop, so a child may call this from its own signal) and empties its layout, which stays.
MESTRA_EXPORT void clearWgtContent(QWidget *widget);
// Replaces the combo box's entries with list; the current text stays current when it is
// still in the list, else the first entry becomes current.
MESTRA_EXPORT void refreshComboBox(QComboBox *combo, const QStringList &list);

// Shows the theme icon (group, name) on button and remembers which one it is, so that
// refreshThemeIcons shows the new theme's picture after a theme change. An empty name
// clears the icon (and nothing is shown again).
MESTRA_EXPORT void setThemeIcon(QAbstractButton *button, const QString &group,
                                const QString &name);
// Takes the current theme's picture again for widget and every button below it that shows
// a theme icon; call it from render.
MESTRA_EXPORT void refreshThemeIcons(QWidget *widget);

} // namespace mestra
