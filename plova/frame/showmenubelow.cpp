/*
 * Opens a popup at a global position taken from an anchor widget, offset by the theme's size unit.
 */
#include "showmenubelow.h"

#include <mestra/thememanager.h>

#include <QWidget>

void showMenuBelow(QWidget *popup, QWidget *anchor)
{
    if (!popup || !anchor)
        return;
    popup->show();
    popup->raise();
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    const int unit = mestra::ThemeManager::getSize(1);
    popup->move(topLeft.x() + unit, topLeft.y() + unit + anchor->height());
}
