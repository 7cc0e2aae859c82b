#include "pageframe.h"

namespace mestra {

PageFrame::PageFrame(QWidget *parent)
    : QWidget(parent)
{
    // Qt paints the sheet's background of plain QWidgets only, not of their subclasses.
    setAttribute(Qt::WA_StyledBackground);
}

void PageFrame::setVisible(bool visible)
{
    if (visible)
        emit aboutToShow();
    QWidget::setVisible(visible);
}

} // namespace mestra
