#include "ppmenu.h"

#include <mestra/thememanager.h>

#include <QListWidget>
#include <QVBoxLayout>

using mestra::ThemeManager;

PPMenu::PPMenu(QWidget *parent)
    : QMenu(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PPMenu"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_lstWgt = new QListWidget(this);
    m_lstWgt->setObjectName(QStringLiteral("lstWgt"));
    m_lstWgt->setFrameShape(QFrame::NoFrame);
    m_lstWgt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_lstWgt);
    connect(m_lstWgt, &QListWidget::currentRowChanged, this, &PPMenu::onRowChanged);
}

void PPMenu::setItems(const QStringList &items, int widthUnits, int rowUnits, int maxRows)
{
    m_updating = true;
    m_lstWgt->clear();
    m_lstWgt->addItems(items);
    m_updating = false;
    setFixedSize(ThemeManager::getSize(widthUnits),
                 ThemeManager::getSize(rowUnits) * qMin(items.size(), qMax(maxRows, 0)));
}

void PPMenu::showAt(QWidget *anchor, int align, int gapUnits)
{
    if (!anchor)
        return;
    m_updating = true;
    show();
    raise();
    m_lstWgt->setCurrentRow(-1);
    m_updating = false;
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    int x = topLeft.x() + anchor->width() / 2 - width() / 2;
    if (align == 1)
        x = topLeft.x();
    else if (align == 2)
        x = topLeft.x() + anchor->width() - width();
    move(x, topLeft.y() + ThemeManager::getSize(gapUnits) + anchor->height());
}

void PPMenu::onRowChanged(int row)
{
    if (m_updating || row < 0)
        return;
    emit selected(m_lstWgt->item(row)->text());
    close();
}
