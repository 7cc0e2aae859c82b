// The instruction catalogue: group names, the instructions of each group in the order the
// statement builder offers them, syntax hints and statement templates.

#include "language/kngrammar.h"

void KNGrammar::buildInstructionCatalogue()
{
}
