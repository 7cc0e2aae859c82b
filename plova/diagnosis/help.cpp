/*
 * Builds the help module, a page whose side tree lists three help subpages. It installs that tree
 * at init, lays the node copy cached at the last detach over the node after init, and caches the
 * node again on detach.
 */
#include "help.h"

#include "abouthelppage.h"
#include "instructionhelppage.h"
#include "upgradehelppage.h"

#include "frame/modulenode.h"

#include <mestra/managerhelper.h>
#include <senk/centerwidget.h>

namespace plova {

Help::Help(QObject *parent)
    : mestra::BasePage(QStringLiteral("help"), tr("Help"), parent)
{
    bindModuleNode(this);
}

void Help::setup()
{
    // The side tree lists the pages in the order they are added.
    QWidget *centre = senk::instantiatedCenterWidget(this);
    addSubmodule(new InstructionHelpPage(centre, this));
    addSubmodule(new AboutHelpPage(centre, this));
    addSubmodule(new UpgradeHelpPage(centre, this));
}

void Help::init()
{
    mestra::ManagerHelper::installSideTree(this, QString());
}

void Help::afterInit()
{
    // Runs after init, so the cached copy is applied only once the subpages and side tree exist.
    importModuleCache(this);
}

void Help::detach()
{
    exportModuleCache(this);
}

} // namespace plova
