#include "option.h"

#include "frame/modulenode.h"

namespace plova {

Option::Option(QObject *parent)
    : mestra::BasePage(QStringLiteral("option"), tr("Option"), parent)
{
    bindModuleNode(this);
}

} // namespace plova
