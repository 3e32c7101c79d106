#pragma once

namespace orvane {

/// Gives the pages that the allocator holds free back to the system, on another thread. Work that
/// freed much on many threads leaves them spread over the allocator's arenas, where nothing else
/// would take them back.
void returnFreeMemory();

} // namespace orvane
