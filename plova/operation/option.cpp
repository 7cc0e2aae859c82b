/*
 * Sets up the options page. setup creates its setting pages on the shared centre widget, in the
 * order the side tree lists them, and init then installs the side tree over those submodules.
 */
#include "option.h"

#include "baseoptionpage.h"
#include "connectionoptionpage.h"
#include "filecontroloptionpage.h"
#include "themeoptionpage.h"
#include "updateoptionpage.h"

#include "frame/modulenode.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <senk/centerwidget.h>

namespace plova {

Option::Option(QObject *parent)
    : mestra::BasePage(QStringLiteral("option"), tr("Option"), parent)
{
    bindModuleNode(this);
}

// The pages in the order the side tree lists them.
void Option::setup()
{
    QWidget *centre = senk::instantiatedCenterWidget(this);
    addSubmodule(new ConnectionOptionPage(centre, this));
    addSubmodule(new BaseOptionPage(centre, this));
    addSubmodule(new ThemeOptionPage(centre, this));
    addSubmodule(new FileControlOptionPage(centre, this));
    // Replacing the station's program is for engineers.
    if (doral::productValue(QStringLiteral("debug")).toBool(false))
        addSubmodule(new UpdateOptionPage(centre, this));
}

void Option::init()
{
    mestra::ManagerHelper::installSideTree(this);
}

} // namespace plova
