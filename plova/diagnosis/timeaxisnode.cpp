/*
 * Draws one timeline entry as a graphics widget. The constructor measures the title wrapped to
 * TitleWidth in the theme's default font and sets the node's height from that measure. paint then
 * draws the axis segment, a circle in the level's colour at mid height, the time on one side of
 * the axis and the framed title on the other, with the side chosen by fromStation. The title
 * rectangle is measured once and reused on every paint, so the measured text and the painted text
 * share one font and one width.
 */
#include "timeaxisnode.h"

#include <mestra/thememanager.h>

#include <QFontMetrics>
#include <QPainter>

using mestra::ThemeManager;

namespace plova {

namespace {

QFont nodeFont()
{
    return ThemeManager::getFont(QStringLiteral("default"));
}

QPen pen(const QColor &colour, int width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

TimeAxisNode::TimeAxisNode(const TimeAxisRecord &record, QGraphicsItem *parent)
    : QGraphicsWidget(parent)
    , m_record(record)
{
    // A rectangle of height 0 with TextWordWrap grows downward by as many lines as the title needs
    // within TitleWidth, so a long title gives a taller node.
    m_titleRect = QFontMetrics(nodeFont())
                      .boundingRect(QRect(0, 0, TitleWidth, 0), Qt::TextWordWrap, m_record.title);
    // The extra 30 is room around the title: paint shifts the title down by 15, which leaves 15
    // below it.
    resize(Width, m_titleRect.height() + 30);
}

TimeAxisNode::~TimeAxisNode() = default;

QColor TimeAxisNode::levelColour(const QString &level)
{
    // Only these two strings pick a colour of their own; any other level, including an empty one,
    // falls through to the last return.
    if (level == QLatin1String("warning"))
        return QColor(int(QStringLiteral("FFD700").toUInt(nullptr, 16)));
    if (level == QLatin1String("error"))
        return QColor(int(QStringLiteral("FF0000").toUInt(nullptr, 16)));
    return QColor(int(QStringLiteral("228B22").toUInt(nullptr, 16)));
}

QRectF TimeAxisNode::boundingRect() const
{
    return QRectF(0, 0, size().width(), size().height());
}

void TimeAxisNode::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                         QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    const int w = int(size().width());
    const int h = int(size().height());
    const int c = w / 2;
    const int r = m_radius;
    const QColor colour = levelColour(m_record.level);
    painter->setRenderHint(QPainter::Antialiasing);

    // save and restore keep the axis pens and the white brush from carrying over into the text
    // drawn below.
    painter->save();
    painter->setPen(pen(QColor(0x80, 0x80, 0x80), 3));
    painter->drawLine(c, 0, c, h);
    painter->setPen(pen(colour, 5));
    painter->setBrush(Qt::white);
    painter->drawEllipse(c - r, h / 2 - r, 2 * r, 2 * r);
    painter->restore();

    const QFont font = nodeFont();
    painter->setFont(font);
    const QFontMetrics metrics(font);
    // Puts the middle of the capital letters on the circle's centre line, level with the circle.
    const int baseline = h / 2 + metrics.capHeight() / 2;
    // Station entries put their time right of the circle and their title box left of it;
    // controller alarms swap the two sides. The translate moves the origin so that m_titleRect,
    // which starts at 0,0, lands 15 px down and 50 px plus 2 px of frame away from the circle's
    // edge.
    if (m_record.fromStation) {
        painter->drawText(c + r + 15, baseline, m_record.time);
        painter->translate(c - r - m_titleRect.width() - 50 - 2.0, 15.0);
    } else {
        painter->drawText(c - r - metrics.horizontalAdvance(m_record.time) - 15, baseline,
                          m_record.time);
        painter->translate(c + r + 50 + 2.0, 15.0);
    }
    painter->drawText(m_titleRect, Qt::TextWordWrap, m_record.title);
    painter->setPen(pen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    // The frame is grown by 2 px on each side so the 2 px pen does not touch the text; the radii
    // are given relative to the rectangle's size, not in pixels.
    painter->drawRoundedRect(m_titleRect.adjusted(-2, -2, 2, 2), 10, 10, Qt::RelativeSize);
}

} // namespace plova
