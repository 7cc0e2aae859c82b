#pragma once

#include "bunit.h"

class QStackedLayout;

namespace senk {

// The centre of the window, parent widget of the pages: a stack that shows one page at a
// time. On every resize it sets the key "size" ({"width", "height"}) of its resource
// "senk_centerwidget", so that pop-ups can follow the window.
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStackedLayout *m_stack;
};

// The host window's centre unit, or null without a host.
SENK_EXPORT CenterWidget *instantiatedCenterWidget(QObject *module);

} // namespace senk
