#include "elidingbutton.h"

#include "buttontext.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

namespace {
// What the push button draws between its icon and its text.
constexpr int IconSpacing = 4;

// The tooltip for a text shown as it is. A tooltip that looks like markup is shown as rich
// text, so a controller's title "<b>x</b><img src=...>" would show bold and could load a
// picture: such a text is escaped and kept whole, its spaces and lines as they are. Any
// other text stays plain, which is how the tooltip takes it.
QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped()
        + QStringLiteral("</p>");
}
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
    setToolTip(plainToolTip(text));
    elide();
    // The room asked for follows the whole text, also when the part shown stays the same.
    updateGeometry();
}

QSize ElidingButton::sizeHint() const
{
    return sizeFor(m_fullText);
}

QSize ElidingButton::minimumSizeHint() const
{
    if (m_fullText.isEmpty())
        return sizeHint();
    // The ellipsis the font metrics cut with: one character where the font has it.
    const QString ellipsis = fontMetrics().inFontUcs4(0x2026) ? QString(QChar(0x2026))
                                                              : QStringLiteral("...");
    return sizeFor(ellipsis).boundedTo(sizeHint());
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
    const QString shown =
        plova::buttonText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, qMax(room, 0)));
    if (shown != text())
        setText(shown);
}

// As a push button measures its text, for a given text.
QSize ElidingButton::sizeFor(const QString &text) const
{
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = plova::buttonText(text);
    int width = 0;
    int height = 0;
    if (!icon().isNull()) {
        width = option.iconSize.width() + IconSpacing;
        height = option.iconSize.height();
    }
    // No text still takes a line's height.
    const QSize textSize = fontMetrics().size(
        Qt::TextShowMnemonic, text.isEmpty() ? QStringLiteral("XXXX") : option.text);
    if (!text.isEmpty() || width == 0)
        width += textSize.width();
    if (!text.isEmpty() || height == 0)
        height = qMax(height, textSize.height());
    option.rect.setSize(QSize(width, height));
    if (menu())
        width += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(width, height), this);
}
