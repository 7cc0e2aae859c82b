#include "touchbutton.h"

#include <mestra/blockingwait.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTouchEvent>

namespace {

bool beginsHold(QEvent::Type type)
{
    // A double click reaches the widget as MouseButtonDblClick in place of its second press;
    // the button goes down again just as for a press.
    return type == QEvent::TouchBegin || type == QEvent::MouseButtonPress
        || type == QEvent::MouseButtonDblClick;
}

bool endsHold(QEvent::Type type)
{
    switch (type) {
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::MouseButtonRelease:
    case QEvent::EnabledChange:
    // The release may never arrive after any of these: the button no longer takes input, a
    // modal dialog or popup now receives it, or the button sits somewhere else. A window's
    // deactivation and blocking reach each of its widgets, not only the window.
    case QEvent::Hide:
    case QEvent::FocusOut:
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
    case QEvent::ParentChange:
        return true;
    default:
        return false;
    }
}

// A finger lifted while others stay on the button: the first release ends a hold.
bool liftsAFinger(const QEvent *event)
{
    return event->type() == QEvent::TouchUpdate
        && (static_cast<const QTouchEvent *>(event)->touchPointStates()
            & Qt::TouchPointReleased);
}

} // namespace

// A popup or a widget that grabs the mouse takes the pointer from the button without
// deactivating or blocking its window, and the release then goes to them. While a hold lasts
// this watches the application's events for a popup being shown and for a mouse event that
// another widget's grab takes.
class TouchButton::GrabWatch : public QObject
{
public:
    explicit GrabWatch(TouchButton *button)
        : QObject(button)
        , m_button(button)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        const auto *widget = static_cast<QWidget *>(watched);
        if ((event->type() == QEvent::Show && widget->windowType() == Qt::Popup)
            || (isMouseEvent(event->type()) && grabbedElsewhere()))
            m_button->end();
        return false;
    }

private:
    static bool isMouseEvent(QEvent::Type type)
    {
        return type == QEvent::MouseMove || type == QEvent::MouseButtonPress
            || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    }

    bool grabbedElsewhere() const
    {
        QWidget *grabber = QWidget::mouseGrabber();
        return grabber && grabber != m_button;
    }

    TouchButton *m_button;
};

TouchButton::TouchButton(QWidget *parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    installEventFilter(this);
    connect(mestra::BlockingWait::instance(), &mestra::BlockingWait::started, this,
            &TouchButton::endHold);
}

TouchButton::~TouchButton()
{
    removeEventFilter(this);
    end();
}

bool TouchButton::eventFilter(QObject *watched, QEvent *event)
{
    // Only observes: the button itself still gets every press, release and touch event.
    if (watched == this)
        filterOwnEvent(event);
    return QPushButton::eventFilter(watched, event);
}

void TouchButton::filterOwnEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (beginsHold(type))
        press();
    else if (endsHold(type) || liftsAFinger(event))
        end();
}

bool TouchButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        // A disabled button leaves the touch to the widgets below it, as any disabled widget.
        if (!isEnabled())
            return QPushButton::event(event);
        Q_FALLTHROUGH();
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Accepted, so that the rest of this touch, its end above all, comes here.
        followFinger(static_cast<QTouchEvent *>(event));
        event->accept();
        return true;
    default:
        return QPushButton::event(event);
    }
}

// The button itself goes down, follows and comes up with the first finger, as it does with
// the mouse: pressed(), released() and clicked() as for a tap that the toolkit turned into
// mouse events. A cancelled touch brings it up without a click.
void TouchButton::followFinger(QTouchEvent *touch)
{
    const QList<QTouchEvent::TouchPoint> points = touch->touchPoints();
    if (touch->type() == QEvent::TouchBegin) {
        if (!points.isEmpty()) {
            m_finger = points.first().id();
            sendMouse(QEvent::MouseButtonPress, points.first().pos());
        }
        return;
    }
    for (const QTouchEvent::TouchPoint &point : points) {
        if (point.id() != m_finger)
            continue;
        if (point.state() == Qt::TouchPointReleased) {
            m_finger = -1;
            sendMouse(QEvent::MouseButtonRelease, point.pos());
        } else if (point.state() == Qt::TouchPointMoved) {
            sendMouse(QEvent::MouseMove, point.pos());
        }
    }
    const bool over = touch->type() == QEvent::TouchEnd || touch->type() == QEvent::TouchCancel;
    if (over && m_finger >= 0) {
        m_finger = -1;
        sendMouse(QEvent::MouseButtonRelease, QPointF(-1, -1));
    }
}

// Straight to the button's own handlers: the hold follows the touch events, not these.
void TouchButton::sendMouse(QEvent::Type type, const QPointF &position)
{
    const QPoint global = mapToGlobal(position.toPoint());
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent mouse(type, position, window()->mapFromGlobal(global), global, button, held,
                      Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
    if (type == QEvent::MouseButtonPress)
        mousePressEvent(&mouse);
    else if (type == QEvent::MouseMove)
        mouseMoveEvent(&mouse);
    else
        mouseReleaseEvent(&mouse);
}

void TouchButton::press()
{
    if (m_state != Idle)
        return;
    if (!isEnabled()) {
        m_state = HeldSilent;
        return;
    }
    m_state = HeldBegun;
    if (!m_grabWatch)
        m_grabWatch = new GrabWatch(this);
    QCoreApplication::instance()->installEventFilter(m_grabWatch);
    m_ancestors.clear();
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        m_ancestors.append({w, &typeid(*w)});
    emit touchBegun();
}

void TouchButton::endHold()
{
    end();
}

void TouchButton::end()
{
    const bool begun = m_state == HeldBegun;
    m_state = Idle;
    if (!begun)
        return;
    QCoreApplication::instance()->removeEventFilter(m_grabWatch);
    dropDyingReceivers();
    m_ancestors.clear();
    emit touchEnded();
}

// A hold can end while a parent widget is being destroyed: Qt hides and deletes a widget's
// children from ~QWidget, after the parent's own destructor has run. A slot of such a parent
// would run on a half-destroyed object, so its connections are cut first; every other
// receiver still gets touchEnded(). While an object is being destroyed its dynamic type is
// the class whose destructor runs, which tells a dying ancestor from a whole one.
void TouchButton::dropDyingReceivers()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        for (const Ancestor &ancestor : qAsConst(m_ancestors)) {
            if (ancestor.widget == w && typeid(*w) != *ancestor.type)
                QObject::disconnect(this, nullptr, w, nullptr);
        }
    }
}
