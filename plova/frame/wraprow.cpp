/*
 * Lays out items left to right in wrapping lines. arrange walks the non-empty items with the gap
 * between them and starts a new line where the next item would pass the right edge; it either only
 * measures or also places them. heightForWidth and setGeometry both use it, so the reported height
 * matches the placement.
 */
#include "wraprow.h"

#include <QStyle>
#include <QWidget>

WrapRow::WrapRow(QWidget *parent)
    : QLayout(parent)
{
}

WrapRow::~WrapRow()
{
    // Each item is owned here and deleted. Deleting a widget item leaves its widget alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int WrapRow::count() const
{
    return m_items.size();
}

QLayoutItem *WrapRow::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *WrapRow::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations WrapRow::expandingDirections() const
{
    return {};
}

bool WrapRow::hasHeightForWidth() const
{
    return true;
}

int WrapRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// The widest widget, each in a line of its own: narrower, the row would have to cut one.
QSize WrapRow::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// Everything in one line.
QSize WrapRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins margins = contentsMargins();
    return QSize(width + qMax(shown - 1, 0) * gap() + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

void WrapRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapRow::gap() const
{
    // A spacing set on the layout wins; otherwise the style's spacing is used, or 6 pixels without
    // a parent.
    if (spacing() >= 0)
        return spacing();
    const QWidget *parent = parentWidget();
    return parent ? parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr,
                                                 parent)
                  : 6;
}

int WrapRow::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int spacing = gap();
    int left = area.left();
    int top = area.top();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int width = qMin(hint.width(), area.width());
        // The first item of a line never wraps, so an item wider than the area gets a line of its
        // own, cut to the area's width. Example: area 0..99, gap 6, hints 60 and 50. The first
        // item sits at 0 and left becomes 66; since 66 + 50 > 100, the second item starts a new
        // line at 0.
        if (left > area.left() && left + width > area.right() + 1) {
            left = area.left();
            top += lineHeight + spacing;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(left, top), QSize(width, hint.height())));
        left += width + spacing;
        lineHeight = qMax(lineHeight, hint.height());
    }
    const QMargins margins = contentsMargins();
    // Bottom of the last line, measured from the area's top, plus the vertical margins. With no
    // shown items, only the margins remain.
    return top + lineHeight - area.top() + margins.top() + margins.bottom();
}
