/*
 * The topmenu unit: a left-to-right row that the host window's unit lookup finds under "topmenu".
 */
#include "topmenu.h"

namespace senk {

TopMenu::TopMenu(QWidget *parent)
    : BUnit(QStringLiteral("topmenu"), QBoxLayout::LeftToRight, parent)
{
}

TopMenu *instantiatedTopMenu(QObject *module)
{
    return instantiatedUnit<TopMenu>(module, QStringLiteral("topmenu"));
}

} // namespace senk
