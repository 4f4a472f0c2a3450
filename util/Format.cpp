#include "util/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "util/Numeric.h"

namespace qz {

namespace {

// printf's "%.*f" with `suffix` after it. std::to_chars writes the same
// characters (it is specified as printf in the C locale) without the
// formatted-output machinery, which every markup builder pays for each
// number it writes.
void appendFixed(std::string& out, double value, int decimals, const char* suffix) {
    char buf[352];  // room for the widest double printf can write, plus a suffix
    const std::size_t room = sizeof buf - 4;
    const auto [end, ec] = std::to_chars(buf, buf + room, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        out += buf;
    } else {
        out.append(buf, end);
    }
    out += suffix;
}

std::string fixed(double value, int decimals, const char* suffix) {
    std::string out;
    appendFixed(out, value, decimals, suffix);
    return out;
}

} // namespace

std::string formatDp(double value, int decimals) { return fixed(value, std::clamp(decimals, 0, 17), "dp"); }

void appendDp(std::string& out, double value, int decimals) {
    appendFixed(out, value, std::clamp(decimals, 0, 17), "dp");
}

std::string formatFixed(double value, int decimals) {
    decimals = std::max(decimals, 0);
    // The widest double has 309 digits before the point; a sign, the point
    // and the decimals come on top.
    std::string out(312 + static_cast<std::size_t>(decimals), '\0');
    const auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
    if (ec == std::errc()) {
        out.resize(static_cast<std::size_t>(end - out.data()));
        return out;
    }
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (n <= 0) return {};
    out.assign(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%.*f", decimals, value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string formatFixed1(double value) { return fixed(value, 1, ""); }

std::string formatFixed2(double value) { return fixed(value, 2, ""); }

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
