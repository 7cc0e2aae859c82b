/*
 * Builds a scrolling popup list of names. setNames stores the names and the current one, and each
 * show rebuilds one button per name in a single-column grid and fixes the popup's size. A click
 * closes the menu and emits selected only for a name other than the current one.
 */
#include "twmenu.h"

#include "elidingbutton.h"

#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <QGridLayout>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {
using mestra::ThemeManager;

// Width and row height in theme units.
constexpr int MenuWidth = 120;
// With the row cap in the header, the popup is at most 36 × 9 = 324 theme units tall; further rows
// scroll.
constexpr int RowHeight = 36;
} // namespace

TWMenu::TWMenu(QWidget *parent)
    : QMenu(parent)
{
    setupUi();
    m_grid = new QGridLayout(m_wgtContent);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    // Column 0 takes all spare width, so every button spans the popup.
    m_grid->setColumnStretch(0, 1);
    // Dragging with the left button scrolls, which is also how a finger scrolls on a panel.
    QScroller::grabGesture(m_scrollArea->viewport(), QScroller::LeftMouseButtonGesture);
}

TWMenu::~TWMenu() = default;

void TWMenu::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TWMenu"));
    resize(107, 150);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Both scroll bars are off, so the drag gesture grabbed in the constructor is the only way to
    // scroll.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_wgtContent = new QWidget();
    m_wgtContent->setObjectName(QStringLiteral("wgtContent"));
    m_wgtContent->setGeometry(QRect(0, 0, 107, 150));
    m_scrollArea->setWidget(m_wgtContent);
    layout->addWidget(m_scrollArea);
    setWindowTitle(tr("Form"));
}

void TWMenu::setNames(const QStringList &names, const QString &current)
{
    m_names = names;
    m_current = current;
    mestra::setRecursiveWidgetStyleSheet(
        this, ThemeManager::genStyleSheet(
                  mestra::getRenderPath(QStringLiteral("body"), QStringLiteral("twmenu"))));
}

void TWMenu::showCentredBelow(QWidget *anchor)
{
    if (!anchor)
        return;
    show();
    raise();
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    const int width = ThemeManager::getSize(MenuWidth);
    // Example: an anchor 80 px wide at x = 200 and a menu 120 px wide give x = 200 + 40 − 60 =
    // 180.
    move(topLeft.x() + anchor->width() / 2 - width / 2,
         topLeft.y() + ThemeManager::getSize(1) + anchor->height());
}

void TWMenu::showEvent(QShowEvent *event)
{
    clearButtons();
    for (int row = 0; row < m_names.size(); ++row)
        addButton(m_names.at(row), row);
    // Height follows the row count up to the cap: 4 names give 4 × 36 units, while 12 names give 9
    // × 36 and the rest scroll. No names give a height of zero.
    setFixedSize(ThemeManager::getSize(MenuWidth),
                 ThemeManager::getSize(RowHeight) * qMin(m_names.size(), MaxVisibleRows));
    QMenu::showEvent(event);
}

void TWMenu::clearButtons()
{
    // takeAt(0) is repeated until it returns null. Each button is deleted with its item, so the
    // old buttons and their click connections go before the new ones are added.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void TWMenu::addButton(const QString &name, int row)
{
    // A long name is cut at its end to the popup's fixed width (its tooltip holds all of it),
    // so it never widens the column and pushes the other names to the edge.
    auto *button = new ElidingButton(name, this);
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
    m_grid->addWidget(button, row, 0);
    // name is captured by value. m_current is read when the click happens, so a setNames made
    // while the menu is open decides which click counts as current.
    connect(button, &QPushButton::clicked, this, [this, name] {
        if (name != m_current)
            emit selected(name);
        close();
    });
}
