#include "bench/support/CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

// gcc, seeing the default new inlined into the library's templates, would
// warn of a mismatch that is none.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::atomic<long long> gAllocations{0};
std::atomic<long long> gBytes{0};
// Through pointers, so that the compiler does not pair the C allocator with
// new and delete and warn of a mismatch that is none: every form below
// allocates and frees with the C allocator, so each block is freed by the
// allocator that made it (the GL driver uses the no-throw form too).
void* (*volatile gMalloc)(std::size_t) = std::malloc;
void (*volatile gFree)(void*) = std::free;

void* counted(std::size_t size) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    return gMalloc(size ? size : 1);
}

}  // namespace

namespace qz::bench {

long long heapAllocations() { return gAllocations.load(std::memory_order_relaxed); }
long long heapBytes() { return gBytes.load(std::memory_order_relaxed); }

}  // namespace qz::bench

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { gFree(p); }
void operator delete[](void* p) noexcept { gFree(p); }
void operator delete(void* p, std::size_t) noexcept { gFree(p); }
void operator delete[](void* p, std::size_t) noexcept { gFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { gFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { gFree(p); }
