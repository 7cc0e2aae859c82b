/*
 * Lists program-pointer targets under an anchor widget and emits the chosen row's text before
 * closing. setItems fixes the size that showAt then aligns against, so it comes first.
 */
#include "ppmenu.h"

#include <mestra/thememanager.h>

#include <QListWidget>

using mestra::ThemeManager;

PPMenu::PPMenu(QWidget *parent)
    : ListMenu(QStringLiteral("PPMenu"), parent)
{
}

void PPMenu::setItems(const QStringList &items, int widthUnits, int rowUnits, int maxRows)
{
    beginUpdate();
    list()->clear();
    list()->addItems(items);
    endUpdate();
    // The height is the row size times the smaller of the item count and maxRows: 5 items with
    // maxRows 3 give three rows, and a negative maxRows gives no height.
    setFixedSize(ThemeManager::getSize(widthUnits),
                 ThemeManager::getSize(rowUnits) * qMin(items.size(), qMax(maxRows, 0)));
}

void PPMenu::showAt(QWidget *anchor, int align, int gapUnits)
{
    if (!anchor)
        return;
    beginUpdate();
    show();
    raise();
    list()->setCurrentRow(-1);
    endUpdate();
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    int x = topLeft.x() + anchor->width() / 2 - width() / 2;
    if (align == 1)
        x = topLeft.x();
    else if (align == 2)
        x = topLeft.x() + anchor->width() - width();
    move(x, topLeft.y() + ThemeManager::getSize(gapUnits) + anchor->height());
}

void PPMenu::rowChosen(int row)
{
    emit selected(list()->item(row)->text());
    close();
}
