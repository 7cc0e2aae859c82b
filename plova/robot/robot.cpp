#include "robot.h"

#include "frame/modulenode.h"

namespace plova {

Robot::Robot(QObject *parent)
    : mestra::BasePage(QStringLiteral("robot"), tr("Robot"), parent)
{
    bindModuleNode(this);
}

} // namespace plova
