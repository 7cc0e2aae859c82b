#pragma once

#include <QString>

namespace plova {

// Gives a widget or layout of a form built in code its object name (styles and tests find
// the parts of a page by these names) and hands it back.
template <typename Part>
Part *named(Part *part, const char *name)
{
    part->setObjectName(QLatin1String(name));
    return part;
}

} // namespace plova
