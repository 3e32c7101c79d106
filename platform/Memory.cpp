#include "platform/Memory.h"

#include "platform/Queues.h"

#include <malloc.h>

namespace orvane {

namespace {

/// Blocks below this come from an arena, which reuses their pages; larger ones from the system and
/// straight back. It is the most that the allocator would raise this limit to by itself, so blocks
/// of a few megabytes are reused as they would be without these limits.
constexpr int kLargestBlockInAnArena = 32 << 20;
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
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // A sanitizer's allocator stands in for the system's, whose arenas then hold only what the C
    // library takes for itself, and trimming them beside it crashes now and then.
    ::malloc_trim(0);
#endif
}

} // namespace orvane
