#include "hostresources.h"

#include <QtGlobal>

// Outside any namespace: Q_INIT_RESOURCE declares the resource functions where it stands.
static void registerHostResources()
{
    Q_INIT_RESOURCE(host);
    Q_INIT_RESOURCE(doral_cn_language);
}

namespace host {

void initHostResources()
{
    static const bool registered = (registerHostResources(), true);
    Q_UNUSED(registered)
}

} // namespace host
