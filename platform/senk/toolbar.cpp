/*
 * The toolbar unit: a left-to-right row that the host window's unit lookup finds under "toolbar".
 */
#include "toolbar.h"

namespace senk {

ToolBar::ToolBar(QWidget *parent)
    : BUnit(QStringLiteral("toolbar"), QBoxLayout::LeftToRight, parent)
{
}

ToolBar *instantiatedToolBar(QObject *module)
{
    return instantiatedUnit<ToolBar>(module, QStringLiteral("toolbar"));
}

} // namespace senk
