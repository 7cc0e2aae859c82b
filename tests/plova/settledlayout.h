#pragma once

// Waiting for a window's layout to settle, on the events it posts rather than for a time.

#include <senk/centerwidget.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

// Counts the layout requests delivered to any widget while it lives.
class LayoutRequests : public QObject
{
public:
    LayoutRequests() { qApp->installEventFilter(this); }
    ~LayoutRequests() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

// Waits until the window is laid out: a turn of the event loop delivers no layout request
// and leaves the size hints of the window and of the page it shows as they were. Pages
// build their forms late (on first show, when the side panel first opens), so a fixed
// number of turns may look at a half-built page. False when it never settles.
inline bool settledLayout(QWidget *window)
{
    LayoutRequests requests;
    const auto hints = [window] {
        auto *centre = window->findChild<senk::CenterWidget *>();
        QWidget *page = centre ? centre->currentPage() : nullptr;
        return qMakePair(window->sizeHint(), page ? page->sizeHint() : QSize());
    };
    // Turn after turn with no pause: what is waited for is posted, not timed.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const int before = requests.count;
        const auto hint = hints();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        if (requests.count == before && hints() == hint)
            return true;
    }
    return false;
}
