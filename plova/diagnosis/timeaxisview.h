#pragma once

#include "frame/plovaglobal.h"

#include <QGraphicsView>

namespace plova {

class TimeAxis;

// The view of the timeline's axis: a scene of its own that holds the axis and follows its
// size, so that the view scrolls over exactly the laid-out entries.
class PLOVA_EXPORT TimeAxisView : public QGraphicsView
{
    Q_OBJECT
public:
    TimeAxisView(TimeAxis *axis, QWidget *parent);
    ~TimeAxisView() override;

    TimeAxis *axis() const { return m_axis; }

private:
    QGraphicsScene *m_scene;
    TimeAxis *m_axis;
};

} // namespace plova
