#pragma once

#include "coreglobal.h"

class QObject;

namespace doral {

class ModuleObject;

// Removes node from its parent as ModuleObject::remove() does (later list elements are
// renumbered; activated(kind 2) and removed() are emitted) but hands it over undeleted, for
// ModuleObject::insert() into another tree: a bulk move without a copy of each node. False
// when node has no parent or a handler of the removal took it first.
DORAL_CORE_EXPORT bool takeNode(QObject *changer, ModuleObject *node);

} // namespace doral
