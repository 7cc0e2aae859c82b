#pragma once

#include "bunit.h"

namespace senk {

// A column beside the centre: true builds the left bar ("leftsidebar", which holds the
// side tree), false the right one ("rightsidebar").
class SENK_EXPORT SideBar : public BUnit
{
    Q_OBJECT
public:
    explicit SideBar(bool left, QWidget *parent = nullptr);

    bool isLeft() const { return m_left; }
    // expand: the item takes the spare height of the bar.
    bool addItem(QObject *owner, const QString &name, QWidget *widget, bool expand = true,
                 int index = -1)
    {
        return insertItem(owner, name, widget, index, expand ? 1 : 0);
    }

    static QString keyFor(bool left);

private:
    bool m_left;
};

// The host window's left (true) or right (false) side bar, or null without a host.
SENK_EXPORT SideBar *instantiatedSideBar(QObject *module, bool left);

} // namespace senk
