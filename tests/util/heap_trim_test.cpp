// When the allocator's free pages go back to the system: seldom while the
// free memory holds steady, at once when a teardown frees a lot of it.
#include "util/HeapTrim.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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
        {"little free memory never trims", {{1000, 10, false}, {11000, 30, false}, {60000, 31, false}}},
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
