#pragma once
// The heap's free pages given back to the system.  Buffers of a few hundred
// KiB freed among smaller blocks that live on (a tag build's sort and read
// buffers, a page cache dropped) stay resident otherwise.

namespace talvex {

// Returns the heap's free pages to the system (no effect where the C
// library cannot).  Costs a walk over the free blocks: call it after a
// large piece of work, not per record.
void returnFreeMemory() noexcept;

} // namespace talvex
