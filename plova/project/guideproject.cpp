#include "guideproject.h"

#include "frame/modulenode.h"

namespace plova {

GuideProject::GuideProject(QObject *parent)
    : mestra::BasePage(QStringLiteral("project"), tr("Project"), parent)
{
    bindModuleNode(this);
}

void GuideProject::setup()
{
    // TODO(KNHelper): the language helper is created here, with this module as parent, and
    // added as the first submodule, before any page: it publishes itself in "plova.knhelper",
    // and the pages and the program editor reach it from their constructors on.
    //
    // The project pages follow, in their fixed order, once they exist.
}

} // namespace plova
