#pragma once

#include "frame/plovaglobal.h"

#include <QColor>
#include <QGraphicsWidget>
#include <QRect>
#include <QString>

namespace plova {

// One entry as the timeline shows it. Times are in the station form "yyyy-MM-dd/HH:mm:ss"
// whichever log the entry comes from.
struct TimeAxisRecord {
    QString time;
    QString level;
    QString spare;
    QString title;
    QString spare2;
    bool fromStation = false;
};

// One entry on the time axis: its section of the axis line, a circle in the colour of its
// level, its time on one side of the axis and its title in a framed box on the other
// (station entries left of the axis, controller alarms right of it).
class PLOVA_EXPORT TimeAxisNode : public QGraphicsWidget
{
    Q_OBJECT
public:
    static const int Width = 510;
    static const int TitleWidth = 200;

    TimeAxisNode(const TimeAxisRecord &record, QGraphicsItem *parent);
    ~TimeAxisNode() override;

    const TimeAxisRecord &record() const { return m_record; }
    QRect titleRect() const { return m_titleRect; }
    // Green for "info" and any other level, gold for "warning", red for "error".
    static QColor levelColour(const QString &level);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    int m_radius = 8;
    TimeAxisRecord m_record;
    QRect m_titleRect;
};

} // namespace plova
