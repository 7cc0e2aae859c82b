#include "touchbutton.h"

#include <QEvent>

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

} // namespace

TouchButton::TouchButton(QWidget *parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    installEventFilter(this);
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
    else if (endsHold(type))
        end();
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
    m_ancestors.clear();
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        m_ancestors.append({w, &typeid(*w)});
    emit touchBegun();
}

void TouchButton::end()
{
    const bool begun = m_state == HeldBegun;
    m_state = Idle;
    if (!begun)
        return;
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
