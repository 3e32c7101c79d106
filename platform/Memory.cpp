#include "platform/Memory.h"

#include "platform/Queues.h"

#include <malloc.h>

namespace orvane {

namespace {

/// The largest blocks taken again and again are the 1 MiB buffers that files are read into: below
/// this size a block comes from an arena, which reuses it, above it from the system and back.
constexpr int kLargestBlockInAnArena = 2 << 20;
/// Beyond this, an arena gives back the free end that a freed block leaves it.
constexpr int kMostFreeAtAnArenasEnd = 4 << 20;

} // namespace

void limitFreeMemoryHeld()
{
    ::mallopt(M_MMAP_THRESHOLD, kLargestBlockInAnArena);
    ::mallopt(M_TRIM_THRESHOLD, kMostFreeAtAnArenasEnd);
}

void returnFreeMemory()
{
    runInBackground(returnFreeMemoryNow);
}

void returnFreeMemoryNow()
{
    ::malloc_trim(0);
}

} // namespace orvane
