#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

namespace plova {

// The options module: the station's own settings (as opposed to the robot's), with the node
// "plova.option". Its pages are setting pages in the window's centre; it has no widget.
class PLOVA_EXPORT Option : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit Option(QObject *parent = nullptr);
};

} // namespace plova
