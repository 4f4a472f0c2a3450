// Number, text and JSON reading helpers shared by every panel's markup.
#include "panels/PanelText.h"

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "util/Format.h"
#include "util/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

std::string jsonStr(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !key) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    const nlohmann::json& v = *it;
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) {
        const double d = v.get<double>();
        // Large unsigned and signed ids keep every digit when read directly.
        if (v.is_number_integer()) {
            char buf[32];
            if (v.is_number_unsigned())
                std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v.get<std::uint64_t>()));
            else
                std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v.get<std::int64_t>()));
            return buf;
        }
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return {};
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
        return buf;
    }
    return {};
}

std::string fmtNumber(double value) {
    if (!std::isfinite(value)) return "0";
    const double nearest = std::round(value);
    char buf[64];
    if (std::fabs(value - nearest) < 1e-9 && std::fabs(nearest) < 9.2e18) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(nearest));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string fmtThousands(double value) {
    if (!std::isfinite(value)) return "0";
    const double rounded = std::round(std::fabs(value));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
    const std::string digits = buf;
    std::string out;
    if (value < 0) out.push_back('-');
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back('.');
        out.push_back(digits[i]);
    }
    return out;
}

namespace {

// Estimated glyph width in ems of one counted byte.
float glyphEm(unsigned char c) {
    switch (c) {
    case ' ': case '!': case '\'': case '.': case 'I': case 'i': case 'j': case 'l': return 0.3f;
    case 'f': case 'r': case 't': return 0.42f;
    case 'M': case 'W': return 1.05f;
    case 'm': case 'w': return 0.92f;
    default: break;
    }
    if (c >= 'A' && c <= 'Z') return 0.7f;
    return 0.6f;
}

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

}  // namespace

std::string ellipsizeText(const std::string& text, float maxWidth, float fontSize) {
    const float size = fontSize * 1.04f;
    float total = 0.0f;
    for (unsigned char c : text)
        if (!isContinuation(c)) total += glyphEm(c) * size;
    if (maxWidth >= total) return text;
    const float limit = maxWidth - 0.9f * size;
    float running = 0.0f;
    std::size_t cut = 0;
    for (; cut < text.size(); ++cut) {
        const unsigned char c = static_cast<unsigned char>(text[cut]);
        if (isContinuation(c)) continue;
        running += glyphEm(c) * size;
        if (running > limit) break;
    }
    return text.substr(0, cut) + "...";
}

std::string ellipsizeBoldText(const std::string& text, float maxWidth, float fontSize) {
    // Bold letters of the interface's face are up to about 14 % wider.
    return ellipsizeText(text, maxWidth / 1.14f, fontSize);
}

std::string fmtFloat2(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    return buf;
}

std::string iconImagePath(const std::string& code) { return iconPath(code); }

std::string groupedNumber(std::int64_t value) { return groupedDigits(value); }

std::string beforePipe(const std::string& text) { return text.substr(0, text.find('|')); }

std::string roundedNumberText(double value) { return fmtNumber(std::round(value)); }

namespace {

// What printf writes into a buffer of 32 bytes: at most 31 characters.
std::string cutTo31(std::string text) {
    if (text.size() > 31) text.resize(31);
    return text;
}

}  // namespace

std::string formatFixed2d(double value) { return cutTo31(formatFixed2(value)); }

std::string formatFixed0d(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
}

std::string formatDecimals(double value, int decimals) {
    if (decimals <= 0) {
        const double rounded = std::round(value);
        char whole[352];  // every digit of the largest double
        std::snprintf(whole, sizeof whole, "%.0f", rounded == 0.0 ? 0.0 : rounded);  // -0 reads "0"
        return whole;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string text = buf;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string jsonFirstStr(const nlohmann::json& object, std::initializer_list<const char*> keys,
                         const std::string& fallback) {
    for (const char* key : keys) {
        std::string text = jsonStr(object, key);
        if (!text.empty()) return text;
    }
    return fallback;
}

}  // namespace qz
