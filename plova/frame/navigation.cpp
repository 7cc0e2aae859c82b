#include "navigation.h"

#include <core/doral.h>
#include <mestra/sidetree.h>

namespace plova {

void navigateTo(QObject *changer, const QString &root, const QString &page)
{
    // Written through the root node, which creates the side tree's nodes when no tree has
    // been installed yet.
    doral::ModuleObject *top = doral::ModuleManager::rootMobj();
    top->set(changer, mestra::SideTree::rootNodePath(), root);
    if (!page.isEmpty())
        top->set(changer, mestra::SideTree::pageNodePath(root), page);
}

} // namespace plova
