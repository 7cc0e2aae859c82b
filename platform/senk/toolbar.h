#pragma once

#include "bunit.h"

namespace senk {

// A row of tools; the host places it where the product description says.
class SENK_EXPORT ToolBar : public BUnit
{
    Q_OBJECT
public:
    explicit ToolBar(QWidget *parent = nullptr);
};

// The host window's toolbar unit, or null without a host.
SENK_EXPORT ToolBar *instantiatedToolBar(QObject *module);

} // namespace senk
