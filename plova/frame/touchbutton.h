#pragma once

#include "plovaglobal.h"

#include <QEvent>
#include <QPushButton>
#include <QVector>

#include <typeinfo>

class QTouchEvent;

// A push button for press-and-hold actions (the robot moves while it is held). Every
// touchBegun() is followed by exactly one touchEnded(), and touchEnded() never comes without
// a touchBegun() before it.
//
// A hold begins with a mouse press (also the second press of a double click) or a touch
// begin on the enabled button; a press on a disabled button marks it held without any
// signal. It ends with the release, a touch end or cancel, and with everything after which
// the release may never reach the button: the button disabled, hidden or destroyed, its
// window deactivated, blocked by a modal dialog, hidden or closed, a popup or another
// widget's grab taking the mouse, the button losing the keyboard focus it had, being
// moved to another parent, or a wait that holds user input back beginning (see
// mestra::BlockingWait: the release would reach the button only when the wait ends). The button's own handling of every event is unchanged, so
// clicked() and the other push button signals work as usual.
//
// The button keeps every touch that begins on it while it is enabled: otherwise a parent that
// takes touch (a scrolling page) would receive the lift of the finger, or, without mouse
// events made from the touch, nobody would, and the hold would never end. Its own press,
// move and release follow the first finger as they would follow the mouse; a second finger
// changes nothing, and the first finger lifted ends the hold.
class PLOVA_EXPORT TouchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TouchButton(QWidget *parent = nullptr);
    ~TouchButton() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // True from the press that began a hold until the event that ends it.
    bool isHeld() const { return m_state != Idle; }
    // Ends a hold now, as its release would (touchEnded() when one had begun); the release
    // that comes later changes nothing. For what the button cannot see: the controller link
    // dropping under a held jog.
    void endHold();

signals:
    void touchBegun();
    void touchEnded();

protected:
    bool event(QEvent *event) override;

private:
    enum State { Idle, HeldSilent, HeldBegun };
    class GrabWatch;

    void press();
    void end();
    void filterOwnEvent(QEvent *event);
    void dropDyingReceivers();
    void followFinger(QTouchEvent *touch);
    void sendMouse(QEvent::Type type, const QPointF &position);

    struct Ancestor {
        QWidget *widget;
        const std::type_info *type;
    };

    State m_state = Idle;
    GrabWatch *m_grabWatch = nullptr;
    // The finger that presses the button itself; -1 while none does.
    int m_finger = -1;
    QVector<Ancestor> m_ancestors;
};
