/*
 * Builds the vertical navigation unit registered as senk_navbar, and finds it for modules.
 */
#include "navbar.h"

namespace senk {

NavBar::NavBar(QWidget *parent)
    : BUnit(QStringLiteral("navbar"), QBoxLayout::TopToBottom, parent)
{
}

NavBar *instantiatedNavBar(QObject *module)
{
    return instantiatedUnit<NavBar>(module, QStringLiteral("navbar"));
}

} // namespace senk
