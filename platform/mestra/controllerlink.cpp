/*
 * Keeps a single process-wide ControllerLink pointer: install() replaces it and tells NodeBinder
 * only when it really changes, and a link being destroyed withdraws itself.
 */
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

bool ControllerLink::sendTracked(const QString &name, doral::ModuleObject *data,
                                 const OutcomeHandler &)
{
    return sendRequest(name, data);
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
