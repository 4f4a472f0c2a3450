#include "util/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "util/Numeric.h"

namespace qz {

std::string formatDp(double value, int decimals) {
    char buf[352];  // room for the widest double printf can write, plus "dp"
    std::snprintf(buf, sizeof buf, "%.*fdp", std::clamp(decimals, 0, 17), value);
    return buf;
}

std::string formatFixed1(double value) {
    char buf[352];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

std::string formatFixed2(double value) {
    char buf[352];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

std::string groupedDigits(std::int64_t value) {
    // The magnitude in unsigned arithmetic: the lowest int64 has no positive twin.
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string groupedInt(double value) { return groupedDigits(std::max<std::int64_t>(clampToInt<std::int64_t>(value), 0)); }

std::string numberText(double value) {
    char text[352];
    const double r = std::round(value);
    if (std::isfinite(value) && std::fabs(value - r) <= 1e-6 && std::fabs(r) < 9.2e18)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(r));
    else
        std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string hexColor(std::uint32_t colour) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06lx", static_cast<unsigned long>(colour & 0xFFFFFFu));
    return buf;
}

}  // namespace qz
