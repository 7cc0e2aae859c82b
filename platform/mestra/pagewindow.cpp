#include "pagewindow.h"

#include <senk/centerwidget.h>

#include <QCoreApplication>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace mestra {

namespace {
// Room between the window and the page area's edges.
const int Margin = 8;
} // namespace

void showOverPages(QWidget *window, QWidget *parent, QObject *asker)
{
    if (!window)
        return;
    if (window->parentWidget() != parent || !window->isWindow())
        window->setParent(parent, window->windowFlags() | Qt::Dialog);
    senk::CenterWidget *centre = senk::instantiatedCenterWidget(asker);
    if (centre && centre->isVisible()) {
        const QRect area(centre->mapToGlobal(QPoint(0, 0)), centre->size());
        const QRect room = area.adjusted(Margin, Margin, -Margin, -Margin);
        QSize size = window->size().expandedTo(window->minimumSizeHint());
        size = size.boundedTo(room.size());
        window->resize(size);
        // The frame a window manager adds goes inside the area too.
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        window->move(room.right() - size.width() - frame.width() + 1, room.top());
    }
    window->show();
    window->raise();
}

void toggleOverPages(QWidget *window, QWidget *parent, QObject *asker)
{
    if (!window)
        return;
    if (window->isVisible())
        window->close();
    else
        showOverPages(window, parent, asker);
}

QAbstractButton *addCloseControl(QTabWidget *tabs, QWidget *window)
{
    if (!tabs || !window)
        return nullptr;
    auto *close = new QToolButton(tabs);
    close->setObjectName(QStringLiteral("btnCloseWindow"));
    close->setIcon(tabs->style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, tabs));
    close->setToolTip(QCoreApplication::translate("mestra", "Close"));
    close->setAutoRaise(true);
    // Big enough for a finger on a touch screen.
    close->setIconSize(QSize(24, 24));
    close->setMinimumSize(36, 36);
    QObject::connect(close, &QToolButton::clicked, window, &QWidget::close);
    tabs->setCornerWidget(close, Qt::TopRightCorner);
    return close;
}

} // namespace mestra
