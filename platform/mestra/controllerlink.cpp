#include "controllerlink.h"

#include "nodebinder.h"

namespace mestra {

namespace {
ControllerLink *g_link = nullptr;
} // namespace

ControllerLink::~ControllerLink()
{
    if (g_link == this)
        install(nullptr);
}

ControllerLink *ControllerLink::current()
{
    return g_link;
}

void ControllerLink::install(ControllerLink *link)
{
    if (g_link == link)
        return;
    g_link = link;
    NodeBinder::instance()->linkChanged();
}

} // namespace mestra
