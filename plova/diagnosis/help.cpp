#include "help.h"

#include "frame/modulenode.h"

namespace plova {

Help::Help(QObject *parent)
    : mestra::BasePage(QStringLiteral("help"), tr("Help"), parent)
{
    bindModuleNode(this);
}

} // namespace plova
