#include "elidingbutton.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
// What the push button draws between its icon and its text.
constexpr int IconSpacing = 4;
} // namespace

ElidingButton::ElidingButton(QWidget *parent)
    : QPushButton(parent)
{
}

ElidingButton::ElidingButton(const QString &fullText, QWidget *parent)
    : QPushButton(parent)
{
    setFullText(fullText);
}

ElidingButton::~ElidingButton() = default;

void ElidingButton::setFullText(const QString &text)
{
    m_fullText = text;
    setToolTip(text);
    elide();
}

void ElidingButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    elide();
}

void ElidingButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidingButton::elide()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The contents rectangle leaves out frame and padding, style sheets included.
    int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    if (!icon().isNull())
        room -= iconSize().width() + IconSpacing;
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, qMax(room, 0));
    if (shown != text())
        setText(shown);
}
