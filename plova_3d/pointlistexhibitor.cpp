#include "pointlistexhibitor.h"

#include "osgcontainer.h"

#include <core/resourcemanager.h>

#include <QVBoxLayout>

namespace plova_3d {

namespace {
const char *const WidgetName = "point_list_exhibitor";
}

PointListExhibitor::PointListExhibitor(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PointListExhibitor"));
    resize(400, 300);
    m_vLayout = new QVBoxLayout(this);
    m_vLayout->setObjectName(QStringLiteral("vLayout"));
    m_vLayout->setContentsMargins(0, 0, 0, 0);
    doral::resource()->regist(this, QLatin1String(WidgetName), true);
}

PointListExhibitor::~PointListExhibitor()
{
    doral::resource()->cancel(this, QLatin1String(WidgetName));
}

OsgContainer *PointListExhibitor::view()
{
    if (!m_view) {
        m_view = new OsgContainer(QStringLiteral("plova.project._joint"), this);
        m_vLayout->addWidget(m_view);
    }
    return m_view;
}

void PointListExhibitor::setVisible(bool visible)
{
    // Before the widget shows, so that the view shows with it.
    if (visible)
        view();
    QWidget::setVisible(visible);
}

} // namespace plova_3d
