/*
 * Rebuilds the popup's buttons on every show from names(), one per row in the stretching column,
 * and sizes the popup to a fixed width and one row height per name. A button of the current name
 * only closes the popup; any other also emits selected.
 */
#include "namebuttonmenu.h"

#include "frame/buttontext.h"

#include <mestra/thememanager.h>

#include <QGridLayout>
#include <QLayoutItem>
#include <QPushButton>

using mestra::ThemeManager;

namespace {
constexpr int WidthUnits = 200;
constexpr int RowUnits = 36;
} // namespace

NameButtonMenu::NameButtonMenu(const QString &objectName, int column, QWidget *parent)
    : QMenu(parent)
    , m_column(column)
{
    if (this->objectName().isEmpty())
        setObjectName(objectName);
    setWindowTitle(tr("Form"));
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_grid->setColumnStretch(column, 1);
}

void NameButtonMenu::showEvent(QShowEvent *event)
{
    // Removes and deletes the buttons of the previous show; deleting the null widget of a
    // non-widget item does nothing.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList list = names();
    for (int row = 0; row < list.size(); ++row) {
        const QString name = list.at(row);
        auto *button = new QPushButton(plova::buttonText(name), this);
        connect(button, &QPushButton::clicked, this, [this, name] {
            if (name != m_current)
                emit selected(name);
            close();
        });
        m_grid->addWidget(button, row, m_column);
        // The menu shows its children before this event: new ones show themselves.
        button->show();
    }
    // Three names make the popup three scaled row units high; no names make it zero high.
    setFixedSize(ThemeManager::getSize(WidthUnits), ThemeManager::getSize(RowUnits) * list.size());
    QMenu::showEvent(event);
}
