#include "centerwidget.h"

#include <core/resourcemanager.h>

#include <QJsonObject>
#include <QResizeEvent>
#include <QStackedLayout>

namespace senk {

CenterWidget::CenterWidget(QWidget *parent)
    : BUnit(QStringLiteral("centerwidget"), parent)
    , m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
}

void CenterWidget::addPage(QWidget *page)
{
    if (page && m_stack->indexOf(page) < 0)
        m_stack->addWidget(page);
}

void CenterWidget::showPage(QWidget *page)
{
    if (!page)
        return;
    addPage(page);
    m_stack->setCurrentWidget(page);
}

QWidget *CenterWidget::currentPage() const
{
    return m_stack->currentWidget();
}

void CenterWidget::resizeEvent(QResizeEvent *event)
{
    BUnit::resizeEvent(event);
    const QJsonObject size{{QStringLiteral("width"), event->size().width()},
                           {QStringLiteral("height"), event->size().height()}};
    doral::resource()->set(this, resourceName(key()), QStringLiteral("size"), size, true);
}

CenterWidget *instantiatedCenterWidget(QObject *module)
{
    return instantiatedUnit<CenterWidget>(module, QStringLiteral("centerwidget"));
}

} // namespace senk
