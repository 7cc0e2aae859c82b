/*
 * Builds the left or right side column under its own unit key, and finds either one through the
 * resource manager.
 */
#include "sidebar.h"

namespace senk {

SideBar::SideBar(bool left, QWidget *parent)
    : BUnit(keyFor(left), QBoxLayout::TopToBottom, parent)
    , m_left(left)
{
}

QString SideBar::keyFor(bool left)
{
    return left ? QStringLiteral("leftsidebar") : QStringLiteral("rightsidebar");
}

SideBar *instantiatedSideBar(QObject *module, bool left)
{
    return instantiatedUnit<SideBar>(module, SideBar::keyFor(left));
}

} // namespace senk
