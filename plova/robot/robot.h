#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

namespace plova {

// The robot settings module: owner of "plova.robot", one child node per group of controller
// settings, each tied to its controller requests by its "_get" and "_set" entries.
class PLOVA_EXPORT Robot : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit Robot(QObject *parent = nullptr);
};

} // namespace plova
