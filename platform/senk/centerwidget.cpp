/*
 * Implements the centre unit. PageStack is a stacked layout that reports no minimum size and only
 * the current page's size hint, and on each geometry change it hands its rect to
 * CenterWidget::placePage. placePage gives the current page at least its minimum size, decides
 * which scroll bars are needed, and shifts the page by the bars' values. The bars' valueChanged
 * and the stack's currentChanged both run it again. Resizes are also published to the resource
 * manager, and wheel turns that the page did not take scroll the visible bar.
 */
#include "centerwidget.h"

#include <core/resourcemanager.h>

#include <QJsonObject>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QWheelEvent>

namespace senk {

// The stack of pages without the minimum size of its largest page: the unit places the
// current page itself.
class PageStack : public QStackedLayout
{
public:
    explicit PageStack(CenterWidget *centre)
        : QStackedLayout(centre)
        , m_centre(centre)
    {
    }

    // A zero minimum keeps any page from forcing the window larger.
    QSize minimumSize() const override { return QSize(0, 0); }
    // The shown page's alone: the stack's own asked every page, and so laid out the form of
    // each page nobody looks at when the window first showed. The unit places the page
    // itself, and the bars beside it keep their widths whatever the pages ask.
    QSize sizeHint() const override
    {
        QWidget *page = currentWidget();
        if (!page)
            return QSize(0, 0);
        QSize hint = page->sizeHint().expandedTo(QSize(0, 0));
        // A page that ignores a direction asks for nothing in it.
        if (page->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            hint.setWidth(0);
        if (page->sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
            hint.setHeight(0);
        return hint;
    }
    bool hasHeightForWidth() const override { return false; }
    void setGeometry(const QRect &rect) override
    {
        // Calls QLayout's version, not the stacked layout's, so the stack never sets the page's
        // geometry itself; placePage does.
        QLayout::setGeometry(rect);
        m_centre->placePage(rect);
    }

private:
    CenterWidget *m_centre;
};

CenterWidget::CenterWidget(QWidget *parent)
    : BUnit(QStringLiteral("centerwidget"), parent)
    , m_stack(new PageStack(this))
    , m_hBar(new QScrollBar(Qt::Horizontal, this))
    , m_vBar(new QScrollBar(Qt::Vertical, this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    for (QScrollBar *bar : {m_hBar, m_vBar}) {
        bar->setObjectName(bar == m_hBar ? QStringLiteral("centreHorizontalScrollBar")
                                         : QStringLiteral("centreVerticalScrollBar"));
        bar->hide();
        // Moving a bar shifts the page by the new value.
        connect(bar, &QScrollBar::valueChanged, this, [this] { placePage(m_stack->geometry()); });
    }
    connect(m_stack, &QStackedLayout::currentChanged, this, [this] {
        // A newly shown page starts scrolled to its top left.
        m_hBar->setValue(0);
        m_vBar->setValue(0);
        placePage(m_stack->geometry());
    });
}

void CenterWidget::addPage(QWidget *page)
{
    if (page && m_stack->indexOf(page) < 0)
        m_stack->addWidget(page);
}

void CenterWidget::showPage(QWidget *page)
{
    if (!page)
        return;
    addPage(page);
    m_stack->setCurrentWidget(page);
}

QWidget *CenterWidget::currentPage() const
{
    return m_stack->currentWidget();
}

void CenterWidget::placePage(const QRect &rect)
{
    QWidget *page = m_stack->currentWidget();
    // Setting a bar's range can clamp its value and emit valueChanged, which calls back into
    // placePage; this flag stops that re-entry.
    if (m_placing)
        return;
    if (!page || rect.isEmpty()) {
        m_hBar->hide();
        m_vBar->hide();
        return;
    }
    m_placing = true;
    const QSize least = page->minimumSizeHint().expandedTo(page->minimumSize());
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Example: rect 400x300, extent 16, least 390x320. wide is false (390 ≤ 400); tall is true
    // (320 > 300). The vertical bar then takes 16 pixels, so wide becomes true (390 > 384).
    bool wide = least.width() > rect.width();
    const bool tall = least.height() > rect.height() - (wide ? extent : 0);
    wide = wide || (tall && least.width() > rect.width() - extent);
    // With both bars, the view in that example is 384x284, so the horizontal range is 0–6 and the
    // vertical range is 0–36.
    const QRect view(rect.topLeft(), QSize(rect.width() - (tall ? extent : 0),
                                           rect.height() - (wide ? extent : 0)));
    m_hBar->setRange(0, wide ? least.width() - view.width() : 0);
    m_hBar->setPageStep(view.width());
    m_vBar->setRange(0, tall ? least.height() - view.height() : 0);
    m_vBar->setPageStep(view.height());
    m_hBar->setSingleStep(20);
    m_vBar->setSingleStep(20);
    // The bars sit in the strips just below and to the right of the view.
    m_hBar->setGeometry(view.left(), view.bottom() + 1, view.width(), extent);
    m_vBar->setGeometry(view.right() + 1, view.top(), extent, view.height());
    m_hBar->setVisible(wide);
    m_vBar->setVisible(tall);
    // Raised so they stay above the page, which shares their parent.
    m_hBar->raise();
    m_vBar->raise();
    // The page is at least its minimum size, shifted up and left by the bar values: in the
    // example, a vertical value of 10 puts the 390x320 page's top at -10.
    page->setGeometry(QRect(view.topLeft() - QPoint(m_hBar->value(), m_vBar->value()),
                            view.size().expandedTo(least)));
    m_placing = false;
}

void CenterWidget::resizeEvent(QResizeEvent *event)
{
    BUnit::resizeEvent(event);
    const QJsonObject size{{QStringLiteral("width"), event->size().width()},
                           {QStringLiteral("height"), event->size().height()}};
    // The size is written under the key "size" of this unit's resource name, whenever the unit
    // resizes.
    doral::resource()->set(this, resourceName(key()), QStringLiteral("size"), size, true);
}

// A turn of the wheel that no page widget took scrolls a page taller than the unit.
void CenterWidget::wheelEvent(QWheelEvent *event)
{
    // The vertical bar is preferred; the horizontal bar is used only when the vertical one is
    // hidden.
    QScrollBar *bar = m_vBar->isVisible() ? m_vBar : m_hBar;
    if (!bar->isVisible()) {
        BUnit::wheelEvent(event);
        return;
    }
    // One notch (120) moves 3 single steps, 60 pixels, against the turn's direction. Integer
    // division makes a delta under 120 move nothing.
    bar->setValue(bar->value() - event->angleDelta().y() / 120 * bar->singleStep() * 3);
    event->accept();
}

CenterWidget *instantiatedCenterWidget(QObject *module)
{
    return instantiatedUnit<CenterWidget>(module, QStringLiteral("centerwidget"));
}

} // namespace senk
