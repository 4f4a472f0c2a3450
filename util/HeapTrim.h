#pragma once
// The allocator keeps what the program frees for its next allocations and
// gives little of it back by itself: after a window with many pictures has
// come and gone, tens of megabytes stay resident that nothing uses. These
// hand the free pages back to the system now and then.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace qz {

// Called once at start-up, before the threads: blocks of 256 KiB and more
// (textures on a software rasteriser, decoded pictures, download buffers)
// get pages of their own that go back to the system when freed, instead of
// the allocator's growing threshold keeping ever larger ones in a heap whose
// holes stay resident; and the threads share a few heaps rather than one
// each, whose free memory no other thread could reuse.
void tuneHeap();

// Free bytes the allocator holds (0 where it cannot tell). It walks every
// free block of every heap: on a fragmented heap of a million free blocks
// that is some 100 ms, never to be spent on the frame thread.
std::size_t heapFreeBytes();

// Returns the allocator's free pages to the system when it holds more than
// `keepBytes` free; true when it did. A walk of the heap as above.
bool trimHeap(std::size_t keepBytes);

// How many walks of the heap (a measure or a trim) the calling thread made.
std::uint64_t heapWalksOnThisThread();

// When the free pages go back. A trim walks the heap (a few milliseconds for
// a few hundred megabytes), so it comes seldom, every `everyMs`; but when a
// window or the world is torn down tens of megabytes fall free at once and
// would stay resident until then, so a look at the free memory every
// `lookMs` trims at once when it grew by `burstBytes` since the last trim.
struct HeapTrimPace {
    std::uint64_t everyMs = 10000;
    std::uint64_t lookMs = 1000;
    // Free memory kept resident for the allocations to come. Beside the
    // interface's pictures and pages a session's steady free memory is
    // some tens of megabytes, all of it resident under a larger keep.
    std::size_t keepBytes = std::size_t{8} << 20;
    std::size_t burstBytes = std::size_t{16} << 20;

    std::uint64_t lastLookMs = 0;
    std::uint64_t lastTrimMs = 0;
    // The least free bytes seen since the last trim (a trim leaves them
    // counted as free: the pages go, the blocks stay).
    std::size_t freeAtTrim = 0;

    // Whether to look at the free memory now.
    bool look(std::uint64_t nowMs);
    // Given the free bytes seen, whether to trim now; notes the trim.
    bool trim(std::uint64_t nowMs, std::size_t freeBytes);
};

// Keeps that pace on a thread of its own, so that the frame never waits for
// a walk of the heap; from construction to destruction. The measure and the
// trim are the allocator's own unless given (a test's stand-ins).
class HeapKeeper {
public:
    using Measure = std::function<std::size_t()>;
    using Trim = std::function<void()>;
    explicit HeapKeeper(HeapTrimPace pace = {}, Measure measure = {}, Trim trim = {});
    ~HeapKeeper();
    HeapKeeper(const HeapKeeper&) = delete;
    HeapKeeper& operator=(const HeapKeeper&) = delete;

private:
    void run();

    HeapTrimPace pace_;
    Measure measure_;
    Trim trim_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace qz
