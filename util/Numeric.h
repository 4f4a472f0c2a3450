#pragma once
// Conversion of computed floating-point values to integers. A value read
// from outside, or computed from one, may be huge or not a number at all;
// a plain cast of such a value to an integer type is undefined behaviour.
// (Members of JSON documents are read with util/Json.h, which applies the
// same rule.)

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace qz {

// `v` truncated toward zero and held to the range of `Int`; `fallback` when
// `v` is not finite.
template <typename Int>
Int clampToInt(double v, Int fallback = 0) {
    static_assert(std::is_integral_v<Int>, "an integer type");
    using Limits = std::numeric_limits<Int>;
    if (!std::isfinite(v)) return fallback;
    // 2^digits is one past the largest value and exact as a double; the
    // smallest value of a signed type is its negation.
    const double above = std::ldexp(1.0, Limits::digits);
    const double below = Limits::is_signed ? -above : 0.0;
    if (v >= above) return Limits::max();
    if (v <= below) return Limits::min();
    return static_cast<Int>(v);
}

// a + b held to the range of int.
inline int saturatingAdd(int a, int b) {
    using Limits = std::numeric_limits<int>;
    const long long sum = static_cast<long long>(a) + b;
    if (sum > Limits::max()) return Limits::max();
    if (sum < Limits::min()) return Limits::min();
    return static_cast<int>(sum);
}

// a + b held to the range of a 64-bit integer.
inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace qz
