#pragma once
// Shared pieces of the link patterns. The standard library's matcher
// recurses once per repeated character, so an unbounded run ("\d+" over a
// long line of digits) can exhaust the stack; every repetition here is
// bounded. No real id or quality comes near 32 digits.
#include <cstddef>
#include <string>

namespace qz {

inline const std::string kLinkDigits = R"(\d{1,32})";
// Longer than any one token: "[replay:" 32 digits ":" 32 digits ":" 120 bytes "]".
inline constexpr std::size_t kLinkTokenMaxBytes = 256;

// A run of decimal digits as a number, saturating at `limit`.
inline long long linkDecimal(const std::string& digits, long long limit) {
    long long v = 0;
    for (char c : digits) {
        const int d = c - '0';
        if (v > (limit - d) / 10) return limit;
        v = v * 10 + d;
    }
    return v;
}

}  // namespace qz
