#include "util/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

}  // namespace qz
