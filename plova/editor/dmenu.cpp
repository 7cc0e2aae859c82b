/*
 * Lists the indices "[1]" to "[n]" for one button: setRange stores the count, the current index
 * and the button, showBelow shows the menu, and showing rebuilds the rows and the height from that
 * count. So setRange must come before showBelow. A chosen row is handed back from 1 with the
 * stored button.
 */
#include "dmenu.h"

#include <mestra/thememanager.h>

#include <QListWidget>

using mestra::ThemeManager;

namespace {
constexpr int WidthUnits = 108;
constexpr int RowUnits = 36;
constexpr int MaxRows = 9;
} // namespace

DMenu::DMenu(QWidget *parent)
    : ListMenu(QStringLiteral("DMenu"), parent)
{
    setWindowTitle(tr("Form"));
}

void DMenu::setRange(int count, int current, QPushButton *context)
{
    m_count = count;
    m_current = current;
    m_context = context;
}

void DMenu::showEvent(QShowEvent *event)
{
    beginUpdate();
    list()->clear();
    for (int i = 1; i <= m_count; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("[%1]").arg(i), list());
        item->setTextAlignment(Qt::AlignCenter);
    }
    // The current index counts from 1 and rows from 0, so row current - 1 is selected; a current
    // index of 0 selects no row.
    list()->setCurrentRow(m_current - 1);
    setFixedSize(ThemeManager::getSize(WidthUnits),
                 ThemeManager::getSize(RowUnits) * qMin(qMax(m_count, 0), MaxRows));
    endUpdate();
    ListMenu::showEvent(event);
}

void DMenu::rowChosen(int row)
{
    // Choosing the index already current emits nothing, but the menu still closes.
    if (row + 1 != m_current)
        emit selected(row + 1, m_context);
    close();
}

void DMenu::showBelow(QWidget *anchor, bool alignRight)
{
    if (!anchor)
        return;
    show();
    raise();
    const int half = ThemeManager::getSize(WidthUnits) / 2;
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    int x = topLeft.x() + anchor->width() / 2 - half;
    if (alignRight)
        x += anchor->width() / 2 - half;
    move(x, topLeft.y() + ThemeManager::getSize(1) + anchor->height());
}
