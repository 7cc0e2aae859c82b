#pragma once

#include "bunit.h"

class QScrollBar;
class QStackedLayout;

namespace senk {

// The centre of the window, parent widget of the pages: a stack that shows one page at a
// time. On every resize it sets the key "size" ({"width", "height"}) of its resource
// "senk_centerwidget", so that pop-ups can follow the window.
//
// A page never grows the window: the unit asks no minimum size of its own, and a page
// that needs more room than the unit has is given its minimum size and scrolled with the
// unit's scroll bars, so that none of its texts is cut. The unit's size hint is the shown
// page's (a hidden page is not laid out for it).
class SENK_EXPORT CenterWidget : public BUnit
{
    Q_OBJECT
public:
    explicit CenterWidget(QWidget *parent = nullptr);

    // Adds a page to the stack (once); the unit becomes its parent.
    void addPage(QWidget *page);
    // Adds the page when needed and shows it.
    void showPage(QWidget *page);
    QWidget *currentPage() const;
    QStackedLayout *stack() const { return m_stack; }
    QScrollBar *horizontalScrollBar() const { return m_hBar; }
    QScrollBar *verticalScrollBar() const { return m_vBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class PageStack;
    // Places the current page in rect, scrolled when it needs more room.
    void placePage(const QRect &rect);

    QStackedLayout *m_stack;
    QScrollBar *m_hBar;
    QScrollBar *m_vBar;
    bool m_placing = false;
};

// The host window's centre unit, or null without a host.
SENK_EXPORT CenterWidget *instantiatedCenterWidget(QObject *module);

} // namespace senk
