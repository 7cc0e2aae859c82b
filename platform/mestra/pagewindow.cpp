#include "pagewindow.h"

#include "thememanager.h"

#include <senk/centerwidget.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace mestra {

namespace {
// Room between the window and the page area's edges.
const int Margin = 8;

// Whether widget is something a person works with (not a text, a picture or a list).
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget)
           || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QAbstractSlider *>(widget)
           || qobject_cast<const QTabBar *>(widget);
}

// What of widget shows in window's coordinates: its rectangle within those of its parents
// (a control scrolled out of its page shows nothing).
QRect shownPart(const QWidget *widget, const QWidget *window)
{
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return shown;
}
} // namespace

QPoint freePlace(const QWidget *window, const QSize &size, const QVector<QPoint> &places,
                 const QWidget *skip)
{
    if (!window || places.isEmpty())
        return QPoint();
    QVector<QRect> controls;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!isControl(widget) || !widget->isVisible() || widget->window() != window
            || (skip && (widget == skip || skip->isAncestorOf(widget))))
            continue;
        const QRect shown = shownPart(widget, window);
        if (!shown.isEmpty())
            controls.append(shown);
    }
    QPoint best = places.first();
    long fewest = -1;
    for (const QPoint &place : places) {
        const QRect over(place, size);
        const long covered = std::count_if(controls.cbegin(), controls.cend(),
                                           [&over](const QRect &control) {
                                               return control.intersects(over);
                                           });
        if (fewest < 0 || covered < fewest) {
            best = place;
            fewest = covered;
        }
        if (fewest == 0)
            break;
    }
    return best;
}

QVector<QPoint> placesAlongSides(const QRect &room, const QSize &size, bool upwards)
{
    QVector<QPoint> places;
    const int step = qMax(1, ThemeManager::getSize(8));
    const int top = room.top();
    const int bottom = room.bottom() + 1 - size.height();
    for (const int x : {room.right() + 1 - size.width(), room.left()}) {
        for (int y = upwards ? bottom : top; y >= top && y <= bottom; y += upwards ? -step : step)
            places.append(QPoint(x, y));
    }
    return places;
}

void showOverPages(QWidget *window, QWidget *parent, QObject *asker)
{
    if (!window)
        return;
    if (window->parentWidget() != parent || !window->isWindow())
        window->setParent(parent, window->windowFlags() | Qt::Dialog);
    senk::CenterWidget *centre = senk::instantiatedCenterWidget(asker);
    if (centre && centre->isVisible()) {
        QWidget *main = centre->window();
        const QRect area(centre->mapTo(main, QPoint(0, 0)), centre->size());
        const QRect room = area.adjusted(Margin, Margin, -Margin, -Margin);
        QSize size = window->size().expandedTo(window->minimumSizeHint());
        size = size.boundedTo(room.size());
        window->resize(size);
        // The frame a window manager adds goes inside the area too.
        const QSize outer =
            size + window->frameGeometry().size() - window->geometry().size();
        // Down the right edge of the area, then down its left edge, to the first place where
        // it covers no control: the page's top bar, with the button that opens the window,
        // stays free.
        QVector<QPoint> places = placesAlongSides(room, outer, false);
        if (places.isEmpty())
            places.append(QPoint(room.right() + 1 - outer.width(), room.top()));
        window->move(main->mapToGlobal(freePlace(main, outer, places, window)));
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
