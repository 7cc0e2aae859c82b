// The data-type catalogue: help text, value template ("s_" + type key in templates) and
// stored default literal of each data type.

#include "language/kngrammar.h"

void KNGrammar::initDataTypes()
{
}
