/*
 * Checks, through tables of inputs and expected results, that clampToInt cuts doubles to integers
 * within the range of the target type and that saturatingAdd stops at the type's limits instead of
 * overflowing.
 */
#include "util/Numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qz::numeric_test {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ClampToInt, TruncatesHoldsToTheRangeAndFallsBackForNonFinite) {
    struct Row {
        double value;
        int asInt;
        std::int64_t asInt64;
        std::uint8_t asByte;
    };
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
    // The rows sit on both sides of each limit: 2147483647.9 truncates to the int maximum, while
    // 2147483648.0 must be held to it. A double cannot represent the 64-bit maximum, so the row
    // uses 2^63, one above it; -2^63 is exactly the minimum.
    const Row rows[] = {
        {0.0, 0, 0, 0},
        {12.9, 12, 12, 12},
        {-12.9, -12, -12, 0},
        {255.5, 255, 255, 255},
        {256.0, 256, 256, 255},
        {2147483647.9, kIntMax, 2147483647, 255},
        {2147483648.0, kIntMax, 2147483648LL, 255},
        {-2147483648.0, kIntMin, -2147483648LL, 0},
        {-2147483649.0, kIntMin, -2147483649LL, 0},
        {9223372036854775808.0, kIntMax, kMax64, 255},
        {-9223372036854775808.0, kIntMin, kMin64, 0},
        {1e308, kIntMax, kMax64, 255},
        {-1e308, kIntMin, kMin64, 0},
        // Not finite: the fallback.
        {kInf, -7, -7, 7},
        {-kInf, -7, -7, 7},
        {kNaN, -7, -7, 7},
    };
    // The fallback differs from every limit, so a non-finite value that was clamped instead would
    // show. The byte call passes 7 because -7 does not fit an unsigned type.
    for (const Row& r : rows) {
        EXPECT_EQ(clampToInt<int>(r.value, -7), r.asInt) << r.value;
        EXPECT_EQ(clampToInt<std::int64_t>(r.value, -7), r.asInt64) << r.value;
        EXPECT_EQ(clampToInt<std::uint8_t>(r.value, 7), r.asByte) << r.value;
    }
    // With no fallback given, NaN yields zero.
    EXPECT_EQ(clampToInt<int>(kNaN), 0);
}

TEST(SaturatingAdd, HoldsSumsAtBothEndsOfTheRange) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(saturatingAdd(kIntMax, 1), kIntMax);
    EXPECT_EQ(saturatingAdd(kIntMin, -1), kIntMin);
    // Opposite extremes cancel to -1, so nothing may saturate here.
    EXPECT_EQ(saturatingAdd(kIntMax, kIntMin), -1);
    // The last row lands exactly on the minimum without passing it.
    const struct {
        std::int64_t a, b, sum;
    } rows[] = {
        {2, -5, -3},
        {kMax64, 1, kMax64},
        {kMax64, kMax64, kMax64},
        {kMin64, -1, kMin64},
        {kMin64, kMin64, kMin64},
        {kMax64, kMin64, -1},
        {kMin64 + 1, -1, kMin64},
    };
    for (const auto& r : rows) EXPECT_EQ(saturatingAdd(r.a, r.b), r.sum) << r.a << " + " << r.b;
}

}  // namespace qz::numeric_test
