// The statement patterns of the instructions: one "c_" entry per parameterised instruction,
// anchored, capturing one group per field of the instruction's statement template. They are
// built with addPattern from the atoms and the entries of patterntable.cpp, after all of them.

#include "language/kngrammar.h"

void KNGrammar::initInstructionPatterns()
{
}
