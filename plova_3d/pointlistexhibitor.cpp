#include "pointlistexhibitor.h"

#include "viewlibrary.h"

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

QWidget *PointListExhibitor::view()
{
    if (!m_view && !m_failed) {
        const ViewLibrary::NewView newView = ViewLibrary::instance().newView();
        m_failed = !newView;
        if (m_failed)
            return nullptr;
        // Built now, the view starts from the joints the node holds now, where a view built
        // at the start would have moved to once shown.
        m_view = newView(QStringLiteral("plova.project._joint"), this);
        m_vLayout->addWidget(m_view);
        // Made while this widget is already on the screen, the view shows with it at once.
        if (isVisible())
            m_view->show();
    }
    return m_view;
}

void PointListExhibitor::showEvent(QShowEvent *event)
{
    view();
    QWidget::showEvent(event);
}

} // namespace plova_3d
