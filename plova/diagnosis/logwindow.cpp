#include "logwindow.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/pagewindow.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <senk/bmodule.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVBoxLayout>

using mestra::ThemeManager;

LogWindow::LogWindow(QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_close(new QPushButton(this))
    , m_closeTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("LogWindow"));
    resize(246, 103);
    m_closeTimer->setSingleShot(true);

    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);

    m_list->setObjectName(QStringLiteral("lstWgtLogContent"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setWrapping(false);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSpacing(2);
    m_list->setWordWrap(true);
    m_list->verticalScrollBar()->setSingleStep(5);
    QScroller::grabGesture(m_list->viewport(), QScroller::LeftMouseButtonGesture);
    layout->addWidget(m_list);

    auto *side = new QVBoxLayout;
    side->setObjectName(QStringLiteral("verticalLayout"));
    side->setContentsMargins(0, 9, 9, 0);
    m_close->setObjectName(QStringLiteral("btnClose"));
    side->addWidget(m_close);
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addLayout(side);

    connect(m_close, &QPushButton::clicked, this, &LogWindow::closeWindow);
    connect(m_closeTimer, &QTimer::timeout, this, &LogWindow::closeWindow);
}

LogWindow::~LogWindow() = default;

void LogWindow::addLog(const QJsonObject &entry)
{
    // Checked before the new entry goes in, so the list never holds more than MaxEntries.
    if (m_list->count() >= MaxEntries)
        delete m_list->takeItem(0);
    QString level = entry.value(QStringLiteral("level")).toString();
    if (level.isEmpty())
        level = QStringLiteral("info");
    if (level == QLatin1String("error"))
        m_errorShown = true;
    m_closeTimer->start(m_errorShown ? m_errorMs : m_normalMs);

    QString title = entry.value(QStringLiteral("title")).toString();
    if (title.size() > TitleLength)
        title = title.left(TitleLength) + QLatin1String("...");
    auto *item = new QListWidgetItem(
        QIcon(ThemeManager::getIconPixmap(QStringLiteral("log"), level)), title);
    m_list->addItem(item);
    m_list->scrollToBottom();
}

void LogWindow::closeWindow()
{
    m_list->clear();
    m_closeTimer->stop();
    m_errorShown = false;
    close();
}

int LogWindow::closeInterval() const
{
    return m_closeTimer->isActive() ? m_closeTimer->interval() : 0;
}

void LogWindow::setCloseIntervals(int normalMs, int errorMs)
{
    m_normalMs = normalMs;
    m_errorMs = errorMs;
}

// Where the pop-up covers no control of the window: the bottom right corner of the page
// area when it is free, else the first free place up its right edge, then up its left
// edge; where every place covers one, the first place that covers the fewest.
void LogWindow::updatePosition()
{
    auto *host = qobject_cast<senk::BModule *>(
        doral::resource()->getModulePtr(this, QStringLiteral("doral")));
    QWidget *window = host ? host->wgt() : nullptr;
    if (!window)
        return;
    // Without a status bar unit the pop-up stands on the window's bottom edge.
    auto *statusBar = qobject_cast<QWidget *>(
        doral::resource()->getModulePtr(this, QStringLiteral("senk_statusbar")));
    const int barHeight = statusBar ? statusBar->height() : 0;
    fitEntries();
    const int gap = ThemeManager::getSize(2);
    const QPoint corner(window->width() - width() - gap,
                        window->height() - height() - barHeight - gap);

    auto *centre = qobject_cast<QWidget *>(
        doral::resource()->getModulePtr(this, QStringLiteral("senk_centerwidget")));
    const QRect area = centre && centre->window() == window
                           ? QRect(centre->mapTo(window, QPoint(0, 0)), centre->size())
                           : QRect(0, 0, window->width(), corner.y() + height() + gap);
    const QVector<QPoint> places = QVector<QPoint>{corner}
                                   + mestra::placesAlongSides(
                                       area.adjusted(gap, gap, -gap, -gap), size(), true);
    const QPoint place = mestra::freePlace(window, size(), places, this);
    if (parentWidget() == window)
        move(place);
    else if (isWindow())
        move(window->mapToGlobal(place));
}

namespace {

// What the style keeps clear at an entry's sides (the padding, border and margin the style
// description gives entries): the room left of a text set to the left, right of one set to
// the right.
int sideBox(const QListWidget *list, QStyleOptionViewItem probe)
{
    probe.features = QStyleOptionViewItem::HasDisplay;
    probe.text = QStringLiteral("x");
    probe.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QStyle *style = list->style();
    const int left = style->subElementRect(QStyle::SE_ItemViewItemText, &probe, list).left();
    probe.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const int right = style->subElementRect(QStyle::SE_ItemViewItemText, &probe, list).right();
    return left - probe.rect.left() + probe.rect.right() - right;
}

} // namespace

// Each entry as high as its title wrapped at the list's width, and as wide as that width:
// a row as wide as its text alone is drawn narrower than it was measured and loses its last
// line. The pop-up is as high as its newest entries need, each whole, within the style's
// bounds: a short pop-up finds a free place on a crowded page more often, and an entry of
// several lines is never cut at its top.
void LogWindow::fitEntries()
{
    ensurePolished();
    // Until first shown the list has not yet been given its width.
    layout()->activate();
    const int spacing = m_list->spacing();
    QStyleOptionViewItem option;
    option.initFrom(m_list);
    option.font = m_list->font();
    option.features = QStyleOptionViewItem::WrapText;
    const int icon = m_list->style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, m_list);
    option.decorationSize = m_list->iconSize().isValid() ? m_list->iconSize() : QSize(icon, icon);
    option.rect = QRect(0, 0, m_list->maximumViewportSize().width() - 2 * spacing,
                        maximumHeight());
    // The style wraps a title at the width it is given but draws it inside the entry's
    // padding, so a title is measured at the row's width less that padding: at the whole
    // width, a title that just fits would get one line where its drawing needs two, and lose
    // its end ("用户已切换为 操…" at font zoom 2).
    QStyleOptionViewItem measured = option;
    measured.rect.setWidth(option.rect.width() - sideBox(m_list, option));
    const int frame = 2 * m_list->frameWidth();
    int entries = 0;
    int need = 0;
    for (int row = m_list->count() - 1; row >= 0; --row) {
        QListWidgetItem *item = m_list->item(row);
        item->setData(Qt::SizeHintRole, QVariant());
        const int height =
            m_list->itemDelegate()->sizeHint(measured, m_list->model()->index(row, 0)).height();
        item->setSizeHint(QSize(option.rect.width(), height));
        entries += height + 2 * spacing;
        if (need == 0 || entries + frame <= maximumHeight())
            need = entries + frame;
    }
    need = qMax(need, m_close->sizeHint().height() + 9);
    resize(width(), qBound(minimumHeight(), need, maximumHeight()));
    m_list->scrollToBottom();
}

void LogWindow::render()
{
    m_close->setIcon(ThemeManager::getIcon(QStringLiteral("log"), QStringLiteral("close")));
    const QSize iconSize = ThemeManager::getIconSize(QStringLiteral("close"));
    if (iconSize.isValid())
        m_close->setIconSize(iconSize);
    setStyleSheet(ThemeManager::genStyleSheet(
        mestra::getRenderPath(QStringLiteral("log"), QStringLiteral("log_window"))));
    updatePosition();
}

void LogWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A hidden list takes its new size only now: the newest entry is brought into view
    // again, and the place found with the page as it is shown.
    updatePosition();
    qApp->installEventFilter(this);
}

void LogWindow::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

// A widget shown in the window (a page, a step, a panel) may be a control under the pop-up:
// once the showing is done, the pop-up finds its place again.
bool LogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !m_placePending && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *window = parentWidget();
        if (widget != this && !widget->isWindow() && window && window->isAncestorOf(widget)
            && !isAncestorOf(widget)) {
            m_placePending = true;
            QTimer::singleShot(0, this, [this] {
                m_placePending = false;
                if (isVisible())
                    updatePosition();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LogWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // A plain widget draws no style sheet background of its own.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
