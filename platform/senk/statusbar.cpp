/*
 * The status bar unit: a left-to-right row whose QStatusBar is kept behind the row's items and
 * sized to the whole row.
 */
#include "statusbar.h"

#include <QStatusBar>

namespace senk {

StatusBar::StatusBar(QWidget *parent)
    : BUnit(QStringLiteral("statusbar"), QBoxLayout::LeftToRight, parent)
    , m_statusBar(new QStatusBar(this))
{
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->lower();
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    BUnit::resizeEvent(event);
    // The row's layout does not manage the QStatusBar, so each resize stretches it over the whole
    // row again and sends it back behind the items.
    m_statusBar->setGeometry(rect());
    m_statusBar->lower();
}

StatusBar *instantiatedStatusBar(QObject *module)
{
    return instantiatedUnit<StatusBar>(module, QStringLiteral("statusbar"));
}

} // namespace senk
