#pragma once

#include "bunit.h"

namespace senk {

// The row of buttons above the centre (style selector "topmenu").
class SENK_EXPORT TopMenu : public BUnit
{
    Q_OBJECT
public:
    explicit TopMenu(QWidget *parent = nullptr);

    // Appends (or inserts at index) an item to the row.
    bool addLeft(QObject *owner, const QString &name, QWidget *widget, int index = -1)
    {
        return insertItem(owner, name, widget, index);
    }
};

// The host window's topmenu unit, or null without a host.
SENK_EXPORT TopMenu *instantiatedTopMenu(QObject *module);

} // namespace senk
