#include "viewslot.h"

#include "viewlibrary.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace plova_3d {

ViewSlot::ViewSlot(const QString &jointNode, QWidget *standIn, QObject *parent)
    : QObject(parent)
    , m_jointNode(jointNode)
    , m_standIn(standIn)
{
    standIn->installEventFilter(this);
}

QWidget *ViewSlot::widget() const
{
    return m_view ? m_view.data() : m_standIn.data();
}

QWidget *ViewSlot::view()
{
    if (m_view || m_failed || !m_standIn)
        return m_view;
    const ViewLibrary::NewView newView = ViewLibrary::instance().newView();
    if (!newView) {
        m_failed = true;
        return nullptr;
    }
    QWidget *standIn = m_standIn;
    QWidget *parent = standIn->parentWidget();
    QWidget *view = newView(m_jointNode, parent);
    m_view = view;
    view->setObjectName(standIn->objectName());
    view->setSizePolicy(standIn->sizePolicy());
    view->setStyleSheet(standIn->styleSheet());
    view->setGeometry(standIn->geometry());
    // Moves the layout with its widgets over to the view.
    if (QLayout *overlay = standIn->layout())
        view->setLayout(overlay);
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(standIn, view);
    QMetaObject::invokeMethod(view, "showObstacle", Q_ARG(int, m_obstacle));
    standIn->removeEventFilter(this);
    standIn->setObjectName(QString());
    // Made while the page is on the screen (the stand-in being shown), the view shows with it.
    if (parent && parent->isVisible())
        view->show();
    // Not in the middle of its own show.
    standIn->deleteLater();
    return view;
}

void ViewSlot::showObstacle(int kind)
{
    m_obstacle = kind;
    if (m_view)
        QMetaObject::invokeMethod(m_view, "showObstacle", Q_ARG(int, kind));
}

bool ViewSlot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_standIn && event->type() == QEvent::Show)
        view();
    return QObject::eventFilter(watched, event);
}

} // namespace plova_3d
