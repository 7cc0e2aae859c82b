#pragma once

#include "bunit.h"

namespace senk {

// A column of navigation items; the host places it where the product description says.
class SENK_EXPORT NavBar : public BUnit
{
    Q_OBJECT
public:
    explicit NavBar(QWidget *parent = nullptr);
};

// The host window's navbar unit, or null without a host.
SENK_EXPORT NavBar *instantiatedNavBar(QObject *module);

} // namespace senk
