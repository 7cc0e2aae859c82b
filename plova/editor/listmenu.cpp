/*
 * Fills the popup with a frameless list and turns its current row changes into rowChosen.
 */
#include "listmenu.h"

#include <QListWidget>
#include <QVBoxLayout>

ListMenu::ListMenu(const QString &objectName, QWidget *parent)
    : QMenu(parent)
{
    if (this->objectName().isEmpty())
        setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_lstWgt = new QListWidget(this);
    m_lstWgt->setObjectName(QStringLiteral("lstWgt"));
    m_lstWgt->setFrameShape(QFrame::NoFrame);
    m_lstWgt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_lstWgt);
    connect(m_lstWgt, &QListWidget::currentRowChanged, this, [this](int row) {
        // Filling between beginUpdate and endUpdate, or row -1 when the list loses its current
        // row, chooses nothing.
        if (!m_updating && row >= 0)
            rowChosen(row);
    });
}
