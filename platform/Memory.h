#pragma once

namespace orvane {

/// Gives the pages that the allocator holds free back to the system, on another thread. Work that
/// freed much on many threads leaves them spread over the allocator's arenas, where nothing else
/// would take them back.
void returnFreeMemory();
/// The same on this thread, for work that has just freed much on it.
void returnFreeMemoryNow();

} // namespace orvane
