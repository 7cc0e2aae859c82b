#ifndef RCSIM_STORECOMMANDS_H
#define RCSIM_STORECOMMANDS_H

namespace rcsim {

class CommandCatalog;
class CommandTable;
class ControllerModel;

// One store per get/set pair ("x.y.get_z" with "x.y.set_z", and the pairs that are named
// otherwise), seeded from the get command's response sample. A set merges its data into
// the store, refusing members whose JSON type differs from the set command's sample.
void addStoreCommands(CommandTable *table, const CommandCatalog &catalog,
                      ControllerModel *model);

} // namespace rcsim

#endif // RCSIM_STORECOMMANDS_H
