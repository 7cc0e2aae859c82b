/*
 * Creates the one process-wide instance on first use, and started() is emitted through it.
 */
#include "blockingwait.h"

namespace mestra {

BlockingWait *BlockingWait::instance()
{
    static BlockingWait *wait = new BlockingWait;
    return wait;
}

void BlockingWait::announce()
{
    emit instance()->started();
}

} // namespace mestra
