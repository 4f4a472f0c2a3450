#include "util/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>

namespace qz {

void tuneHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 4);
#endif
}

std::size_t heapFreeBytes() {
#if defined(__GLIBC__)
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

bool trimHeap(std::size_t keepBytes) {
#if defined(__GLIBC__)
    if (heapFreeBytes() <= keepBytes) return false;
    malloc_trim(0);
    return true;
#else
    (void)keepBytes;
    return false;
#endif
}

bool HeapTrimPace::look(std::uint64_t nowMs) {
    if (nowMs - lastLookMs < lookMs) return false;
    lastLookMs = nowMs;
    return true;
}

bool HeapTrimPace::trim(std::uint64_t nowMs, std::size_t freeBytes) {
    // Free memory taken again lowers the mark a burst is measured from.
    freeAtTrim = std::min(freeAtTrim, freeBytes);
    if (freeBytes <= keepBytes) return false;
    const bool due = nowMs - lastTrimMs >= everyMs;
    const bool burst = freeBytes > freeAtTrim + burstBytes;
    if (!due && !burst) return false;
    lastTrimMs = nowMs;
    freeAtTrim = freeBytes;
    return true;
}

}  // namespace qz
