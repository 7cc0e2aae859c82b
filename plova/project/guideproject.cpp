#include "guideproject.h"

#include "frame/modulenode.h"

#include "language/knhelper.h"

namespace plova {

GuideProject::GuideProject(QObject *parent)
    : mestra::BasePage(QStringLiteral("project"), tr("Project"), parent)
{
    bindModuleNode(this);
}

void GuideProject::setup()
{
    // The language helper comes first, before any page: it publishes itself in
    // "plova.knhelper", and the pages and the program editor reach it from their
    // constructors on.
    addSubmodule(new KNHelper(this));

    // The project pages follow, in their fixed order, once they exist.
}

} // namespace plova
