#pragma once

#include "bunit.h"

class QStatusBar;

namespace senk {

// The row along the bottom of the window (style selector "statusbar"). Its own horizontal
// box layout (layout(), itemLayout()) holds exactly the items added with addLeft, so that
// a module may address them by position (for example to set their stretch factors). The
// QStatusBar that getStatusbar gives lies behind the row, outside that layout.
class SENK_EXPORT StatusBar : public BUnit
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);

    bool addLeft(QObject *owner, const QString &name, QWidget *widget, int index = -1)
    {
        return insertItem(owner, name, widget, index);
    }
    QStatusBar *getStatusbar() const { return m_statusBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStatusBar *m_statusBar;
};

// The host window's status bar unit, or null without a host.
SENK_EXPORT StatusBar *instantiatedStatusBar(QObject *module);

} // namespace senk
