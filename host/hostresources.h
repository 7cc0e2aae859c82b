#pragma once

namespace host {

// Registers the host's embedded resources (":/doral/..."): the splash picture and the
// translation catalogues. Safe to call more than once.
void initHostResources();

} // namespace host
