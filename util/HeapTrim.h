#pragma once
// The allocator keeps what the program frees for its next allocations and
// gives little of it back by itself: after a window with many pictures has
// come and gone, tens of megabytes stay resident that nothing uses. These
// hand the free pages back to the system now and then.
#include <cstddef>

namespace qz {

// Called once at start-up, before the threads: blocks of 256 KiB and more
// (textures on a software rasteriser, decoded pictures, download buffers)
// get pages of their own that go back to the system when freed, instead of
// the allocator's growing threshold keeping ever larger ones in a heap whose
// holes stay resident; and the threads share a few heaps rather than one
// each, whose free memory no other thread could reuse.
void tuneHeap();

// Free bytes the allocator holds (0 where it cannot tell).
std::size_t heapFreeBytes();

// Returns the allocator's free pages to the system when it holds more than
// `keepBytes` free; true when it did.
bool trimHeap(std::size_t keepBytes);

}  // namespace qz
