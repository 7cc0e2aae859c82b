#pragma once

#include "frame/plovaglobal.h"

#include <QString>

class QPushButton;
class QWidget;

namespace plova {

// A push button that starts an action on the controller (login, reboot, a calibration
// step): the setting page style gives buttons whose "func" is "operation" their own look.
PLOVA_EXPORT QPushButton *operationButton(const QString &objectName, const QString &text,
                                          QWidget *parent);

} // namespace plova
