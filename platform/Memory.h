#pragma once

namespace orvane {

/// Holds the allocator to limits of its own, once at the start. Left to itself, it raises them each
/// time it frees a large block, until each arena but the first may keep tens of megabytes free at
/// its end, which no trim gives back: a run of archives then keeps, in every arena it used, what
/// the largest of them freed there.
void limitFreeMemoryHeld();

/// Gives the pages that the allocator holds free back to the system, on another thread. Work that
/// freed much on many threads leaves them spread over the allocator's arenas, where nothing else
/// would take them back.
void returnFreeMemory();
/// The same on this thread, for work that has just freed much on it.
void returnFreeMemoryNow();

} // namespace orvane
