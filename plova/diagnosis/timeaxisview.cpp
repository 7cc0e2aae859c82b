#include "timeaxisview.h"

#include "timeaxis.h"

namespace plova {

TimeAxisView::TimeAxisView(TimeAxis *axis, QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_axis(axis)
{
    setScene(m_scene);
    m_scene->addItem(m_axis);
    m_scene->setSceneRect(m_axis->geometry());
    // A scene only grows by itself; after a new query the axis is short again.
    connect(m_axis, &QGraphicsWidget::geometryChanged, this,
            [this] { m_scene->setSceneRect(m_axis->geometry()); });
}

TimeAxisView::~TimeAxisView() = default;

} // namespace plova
