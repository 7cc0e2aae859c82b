#include "framepacer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace plova_3d {

namespace {

class Pacer : public QObject
{
public:
    void request(QWidget *view)
    {
        QWidget *window = view->window();
        if (m_waiting.isEmpty() && (!m_turnTaken || window == m_window)) {
            // No other window asked for in this turn: drawn on the next, as any update.
            view->update();
            takeTurn(window);
            return;
        }
        if (!m_waiting.contains(view))
            m_waiting.append(view);
    }

private:
    // The window whose frame was asked for in this turn; the others wait for the next.
    void takeTurn(QWidget *window)
    {
        m_window = window;
        if (m_turnTaken)
            return;
        m_turnTaken = true;
        QMetaObject::invokeMethod(this, [this] { next(); }, Qt::QueuedConnection);
    }

    // Runs on the turn that draws the last window asked for (its update request was posted
    // before): the views of the first waiting window are asked for now and drawn on the turn
    // after, when the timers of this one have run.
    void next()
    {
        m_turnTaken = false;
        m_window = nullptr;
        QWidget *window = nullptr;
        for (int i = 0; i < m_waiting.size();) {
            QWidget *view = m_waiting.at(i);
            if (view && !window)
                window = view->window();
            if (!view || view->window() == window) {
                if (view)
                    view->update();
                m_waiting.removeAt(i);
            } else {
                ++i;
            }
        }
        if (window)
            takeTurn(window);
    }

    QList<QPointer<QWidget>> m_waiting;
    QPointer<QWidget> m_window;
    bool m_turnTaken = false;
};

Pacer &pacer()
{
    // One per thread of widgets, that is the GUI thread.
    static Pacer instance;
    return instance;
}

} // namespace

void FramePacer::request(QWidget *view)
{
    if (view)
        pacer().request(view);
}

} // namespace plova_3d
