// When the allocator's free pages go back to the system: seldom while the
// free memory holds steady, at once when a teardown frees a lot of it.
#include "util/HeapTrim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

struct Look {
    std::uint64_t ms;
    std::size_t freeMB;
    bool trims;
};

struct Case {
    const char* name;
    std::vector<Look> looks;
};

TEST(HeapTrimPace, TrimsSeldomButAtOnceAfterABurstOfFrees) {
    const Case cases[] = {
        {"little free memory never trims", {{1000, 2, false}, {11000, 6, false}, {60000, 8, false}}},
        // What a session keeps free between its windows, some tens of
        // megabytes, goes back too, at the steady pace.
        {"a few megabytes over the keep trim every ten seconds",
         {{1000, 12, false}, {11000, 12, true}, {12000, 12, false}, {21000, 30, true}}},
        {"steady free memory trims every ten seconds",
         {{1000, 40, true}, {2000, 40, false}, {9000, 41, false}, {11000, 41, true}, {12000, 41, false}}},
        // A window or the world torn down: its memory goes back within a
        // second, not up to ten seconds later.
        {"a burst trims at once", {{1000, 40, true}, {2000, 60, true}, {3000, 61, false}, {4000, 90, true}}},
        // The free memory taken again by new allocations and then freed:
        // measured from the low mark, a burst all the same.
        {"a burst after reuse", {{1000, 60, true}, {2000, 35, false}, {3000, 55, true}}},
        {"growth below the burst waits", {{1000, 40, true}, {2000, 50, false}, {5000, 55, false}, {11000, 55, true}}},
    };
    for (const Case& c : cases) {
        qz::HeapTrimPace pace;
        for (const Look& look : c.looks) {
            ASSERT_TRUE(pace.look(look.ms)) << c.name << " at " << look.ms;
            EXPECT_EQ(pace.trim(look.ms, look.freeMB * kMB), look.trims) << c.name << " at " << look.ms;
        }
    }
}

TEST(HeapTrimPace, LooksOnceASecond) {
    qz::HeapTrimPace pace;
    EXPECT_TRUE(pace.look(1000));
    EXPECT_FALSE(pace.look(1500));
    EXPECT_TRUE(pace.look(2000));
}

}  // namespace

namespace {

// The keeper looks and trims on its own thread at the pace above: a burst
// of frees trims at its next look, and neither the measure nor the trim ever
// runs on the thread that made the keeper.
TEST(HeapKeeper, MeasuresAndTrimsOnItsOwnThread) {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t freeMB = 40;
    int looks = 0, trims = 0;
    bool offThread = true;
    const std::thread::id made = std::this_thread::get_id();
    qz::HeapTrimPace pace;
    pace.lookMs = 20;
    pace.everyMs = 60000;
    {
        qz::HeapKeeper keeper(
            pace,
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                offThread = offThread && std::this_thread::get_id() != made;
                ++looks;
                changed.notify_all();
                return freeMB * kMB;
            },
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                offThread = offThread && std::this_thread::get_id() != made;
                ++trims;
                changed.notify_all();
            });
        std::unique_lock<std::mutex> lock(mutex);
        // The first look finds more than it keeps: a trim.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return trims == 1; }));
        // Steady free memory: looks go on, no trim before ten seconds.
        const int seen = looks;
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return looks >= seen + 3; }));
        EXPECT_EQ(trims, 1);
        // A window torn down: the next look trims.
        freeMB = 70;
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return trims == 2; }));
    }
    EXPECT_TRUE(offThread);
}

}  // namespace
