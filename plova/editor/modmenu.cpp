/*
 * Holds the module names to offer; the base class builds its buttons when shown.
 */
#include "modmenu.h"

ModMenu::ModMenu(QWidget *parent)
    : NameButtonMenu(QStringLiteral("ModMenu"), 0, parent)
{
}

void ModMenu::setItems(const QStringList &names, const QString &current)
{
    m_items = names;
    setCurrentName(current);
}
