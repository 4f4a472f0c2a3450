#include "util/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <pthread.h>
#endif

#include <algorithm>
#include <chrono>

namespace qz {
namespace {

thread_local std::uint64_t walksHere = 0;

std::uint64_t steadyMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The trim itself, once the pace has measured enough free memory.
void releaseFreePages() {
#if defined(__GLIBC__)
    ++walksHere;
    malloc_trim(0);
#endif
}

}  // namespace

void tuneHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 4);
#endif
}

std::size_t heapFreeBytes() {
#if defined(__GLIBC__)
    ++walksHere;
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

bool trimHeap(std::size_t keepBytes) {
#if defined(__GLIBC__)
    if (heapFreeBytes() <= keepBytes) return false;
    releaseFreePages();
    return true;
#else
    (void)keepBytes;
    return false;
#endif
}

std::uint64_t heapWalksOnThisThread() {
    return walksHere;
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

namespace qz {

HeapKeeper::HeapKeeper(HeapTrimPace pace, Measure measure, Trim trim)
    : pace_(pace),
      measure_(measure ? std::move(measure) : Measure([] { return heapFreeBytes(); })),
      trim_(trim ? std::move(trim) : Trim([] { releaseFreePages(); })) {
    // Counted from now, as the frame's clock counted from start-up.
    pace_.lastLookMs = pace_.lastTrimMs = steadyMs();
    thread_ = std::thread([this] { run(); });
#if defined(__linux__)
    // Named before the constructor returns, so that a look at the program's
    // threads (top -H, a debugger) tells this one from the others from the
    // program's first frame on.
    pthread_setname_np(thread_.native_handle(), "qz-heap");
#endif
}

HeapKeeper::~HeapKeeper() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void HeapKeeper::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (wake_.wait_for(lock, std::chrono::milliseconds(pace_.lookMs), [this] { return stop_; })) return;
        const std::uint64_t now = steadyMs();
        if (!pace_.look(now)) continue;
        lock.unlock();
        const std::size_t freeBytes = measure_();
        const bool trims = pace_.trim(now, freeBytes);
        if (trims) trim_();
        lock.lock();
    }
}

}  // namespace qz
