#include "dmenu.h"

#include <mestra/thememanager.h>

#include <QListWidget>
#include <QVBoxLayout>

using mestra::ThemeManager;

namespace {
constexpr int WidthUnits = 108;
constexpr int RowUnits = 36;
constexpr int MaxRows = 9;
} // namespace

DMenu::DMenu(QWidget *parent)
    : QMenu(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DMenu"));
    setWindowTitle(tr("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_lstWgt = new QListWidget(this);
    m_lstWgt->setObjectName(QStringLiteral("lstWgt"));
    m_lstWgt->setFrameShape(QFrame::NoFrame);
    m_lstWgt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_lstWgt);
    connect(m_lstWgt, &QListWidget::currentRowChanged, this, &DMenu::onRowChanged);
}

void DMenu::setRange(int count, int current, QPushButton *context)
{
    m_count = count;
    m_current = current;
    m_context = context;
}

void DMenu::showEvent(QShowEvent *event)
{
    m_updating = true;
    m_lstWgt->clear();
    for (int i = 1; i <= m_count; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("[%1]").arg(i), m_lstWgt);
        item->setTextAlignment(Qt::AlignCenter);
    }
    m_lstWgt->setCurrentRow(m_current - 1);
    setFixedSize(ThemeManager::getSize(WidthUnits),
                 ThemeManager::getSize(RowUnits) * qMin(qMax(m_count, 0), MaxRows));
    m_updating = false;
    QMenu::showEvent(event);
}

void DMenu::onRowChanged(int row)
{
    if (m_updating || row < 0)
        return;
    if (row + 1 != m_current)
        emit selected(row + 1, m_context);
    close();
}

void DMenu::showBelow(QWidget *anchor, bool alignRight)
{
    if (!anchor)
        return;
    show();
    raise();
    const int half = ThemeManager::getSize(WidthUnits) / 2;
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    int x = topLeft.x() + anchor->width() / 2 - half;
    if (alignRight)
        x += anchor->width() / 2 - half;
    move(x, topLeft.y() + ThemeManager::getSize(1) + anchor->height());
}
