#include "platform/Memory.h"

#include "platform/Queues.h"

#include <malloc.h>

namespace orvane {

void returnFreeMemory()
{
    runInBackground(returnFreeMemoryNow);
}

void returnFreeMemoryNow()
{
    ::malloc_trim(0);
}

} // namespace orvane
