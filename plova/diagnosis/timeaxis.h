#pragma once

#include "frame/plovaglobal.h"
#include "timeaxisnode.h"

#include <QGraphicsWidget>
#include <QMultiMap>

namespace plova {

// The vertical time axis of the timeline: a header naming the two sides ("HMI" left, "RC"
// right) and the entries below it, newest at the top. Entries of both logs meet in one map
// keyed by their time; of two entries of one time the one added first stands higher.
class PLOVA_EXPORT TimeAxis : public QGraphicsWidget
{
    Q_OBJECT
public:
    static const char *const TimeFormat;

    explicit TimeAxis(QGraphicsItem *parent = nullptr);
    ~TimeAxis() override;

    void addNode(const TimeAxisRecord &record);
    // Places the nodes from the newest down and sizes the axis to hold them.
    void layoutNodes();
    void clearNodes();

    bool isLaidOut() const { return m_laidOut; }
    int headerHeight() const { return m_headerHeight; }
    int nodeCount() const { return int(m_nodes.size()); }
    // The nodes from the top of the axis down.
    QList<TimeAxisNode *> nodesInOrder() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    QMultiMap<qint64, TimeAxisNode *> m_nodes;
    bool m_laidOut = false;
    int m_headerHeight = 50;
};

} // namespace plova
