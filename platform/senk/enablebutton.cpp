/*
 * Paints an on/off switch as a rounded track with a white knob. A left click released inside it or
 * a space press flips it. setIsEnabled changes it silently unless notify is set, while a flip by
 * the user emits userToggled and then enabled.
 */
#include "enablebutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace senk {

namespace {
// Used both as the starting size and as the fixed size hint.
const QSize kDesignSize(50, 24);
const QColor kOnColor(0xc2, 0x25, 0x2b);
const QColor kOffColor(0xbf, 0xbf, 0xbf);
const QColor kKnobColor(Qt::white);
} // namespace

EnableButton::EnableButton(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(kDesignSize);
}

void EnableButton::setIsEnabled(bool on, bool notify)
{
    if (m_on != on) {
        m_on = on;
        update();
    }
    // With notify, enabled is emitted even when the state did not change, so a state can be
    // replayed.
    if (notify)
        emit enabled(m_on);
}

QSize EnableButton::sizeHint() const
{
    return kDesignSize;
}

void EnableButton::toggleByUser()
{
    m_on = !m_on;
    update();
    emit userToggled(m_on);
    emit enabled(m_on);
}

void EnableButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the widget, so pressing and then dragging off does not toggle.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        toggleByUser();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void EnableButton::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored, so holding space flips the switch only once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        toggleByUser();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EnableButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // For 50x24 the track is 48x22 with radius 11, and the knob is 18 across, 2 pixels inside the
    // track.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    QColor fill = m_on ? kOnColor : kOffColor;
    // Paler when disabled, but still apart from the white rows of a table and from its knob.
    if (!isEnabled())
        fill = fill.lighter(115);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, radius, radius);

    const qreal knob = track.height() - 4;
    // At 50x24: on, x is 49 − 2 − 18 = 29; off, x is 3.
    const qreal x = m_on ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(kKnobColor);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    // A dotted outline over the track shows the keyboard focus.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track, radius, radius);
    }
}

} // namespace senk
