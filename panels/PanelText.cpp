// Number, text and JSON reading helpers shared by every panel's markup.
#include "panels/PanelText.h"

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "util/Format.h"
#include "util/Json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

// A missing member, a null key and a value that is not an object all give the empty string, so a
// caller cannot tell them from a member that holds an empty text. jsonFirstStr relies on this to
// pass on to its next key.
std::string jsonStr(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !key) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    // Large unsigned and signed ids keep every digit.
    return it->is_string() ? jsonAsString(*it) : jsonAsIntegerText(*it);
}

std::string fmtNumber(double value) {
    if (!std::isfinite(value)) return "0";
    const double nearest = std::round(value);
    // The 1e-9 tolerance lets a value that arithmetic left a hair off a whole number print as
    // whole. The 9.2e18 bound keeps the cast below inside the range of long long; beyond it the
    // conversion would be undefined.
    if (std::fabs(value - nearest) < 1e-9 && std::fabs(nearest) < 9.2e18) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(nearest));
        return buf;
    }
    std::string s = formatFixed(value, 2);
    // Zeros are stripped only behind a decimal point; without this test a text such as "100" would
    // shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string fmtThousands(double value) {
    if (!std::isfinite(value)) return "0";
    // The digits come from the magnitude and the sign is written apart, so the grouping below
    // counts digits alone.
    const std::string digits = formatFixed(std::round(std::fabs(value)), 0);
    std::string out;
    if (value < 0) out.push_back('-');
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A point goes in wherever a multiple of three digits remains: 1234567 has n = 7, so
        // points fall before i = 1 and i = 4, giving "1.234.567". The i > 0 test keeps "123" from
        // starting with one.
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

// Cuts by the rough glyphEm estimate, not by the width table that fitDrawnText uses, so the two
// can cut the same text at different places. At width 20 and font size 10, "AAAA" measures 4 *
// 7.28 = 29.12, the limit is 20 - 9.36 = 10.64, and "A..." comes back.
std::string ellipsizeText(const std::string& text, float maxWidth, float fontSize) {
    const float size = fontSize * 1.04f;
    float total = 0.0f;
    for (unsigned char c : text)
        if (!isContinuation(c)) total += glyphEm(c) * size;
    if (maxWidth >= total) return text;
    // Room for the three dots, each 0.3 em in glyphEm. In a width smaller than that the limit
    // turns negative and the dots stand alone.
    const float limit = maxWidth - 0.9f * size;
    float running = 0.0f;
    std::size_t cut = 0;
    for (; cut < text.size(); ++cut) {
        const unsigned char c = static_cast<unsigned char>(text[cut]);
        // Continuation bytes add no width and cannot end the loop, so the cut falls before a lead
        // byte and leaves no half of a UTF-8 character behind.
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

namespace {

// Widths from here on are fractions of the font size. This one stands for every code point without
// an entry of its own.
constexpr float kOtherWidth = 0.62f;
constexpr float kEllipsisWidth = 1.0f;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Widths of the code points 32 to 126.
constexpr std::array<float, 95> kAscii = {
    0.293f,  0.3428f, 0.4893f, 0.8184f, 0.6367f, 1.1987f, 0.7813f, 0.2754f, 0.4541f, 0.4541f, 0.6367f, 0.8184f,
    0.3125f, 0.4312f, 0.3125f, 0.5771f,  // 32-47
    0.6367f, 0.6367f, 0.6367f, 0.6367f, 0.6367f, 0.6367f, 0.6367f, 0.6367f, 0.6367f, 0.6367f, 0.3633f, 0.3633f,
    0.8184f, 0.8184f, 0.8184f, 0.5664f,  // 48-63
    0.9199f, 0.6846f, 0.686f,  0.6675f, 0.7573f, 0.6152f, 0.5811f, 0.7451f, 0.7642f, 0.4834f, 0.5005f, 0.6963f,
    0.5723f, 0.8931f, 0.7705f, 0.77f,  // 64-79
    0.6572f, 0.77f,   0.7261f, 0.6333f, 0.6123f, 0.7388f, 0.6748f, 1.0278f, 0.6846f, 0.6704f, 0.6226f, 0.4541f,
    0.5771f, 0.4541f, 0.8184f, 0.6367f,  // 80-95
    0.5459f, 0.5986f, 0.6318f, 0.5273f, 0.6294f, 0.5938f, 0.3823f, 0.6294f, 0.6401f, 0.3018f, 0.3628f, 0.6025f,
    0.3018f, 0.9536f, 0.6401f, 0.6172f,  // 96-111
    0.6294f, 0.6294f, 0.4336f, 0.5146f, 0.4155f, 0.6401f, 0.5786f, 0.8896f, 0.6045f, 0.5757f, 0.5259f, 0.623f,
    0.6367f, 0.623f,  0.8184f,  // 112-126
};

// The first 256 code points: ASCII, and the accented letters of Portuguese
// (and a few neighbours) measured as their base letter.
std::array<float, 256> buildLatin1() {
    std::array<float, 256> t{};
    // Filled first, so that control codes and Latin-1 codes not set below still have a width; the
    // later assignments overwrite it.
    t.fill(kOtherWidth);
    for (int c = 32; c <= 126; ++c) t[static_cast<std::size_t>(c)] = kAscii[static_cast<std::size_t>(c - 32)];
    auto like = [&](std::initializer_list<int> codes, char base) {
        for (int c : codes) t[static_cast<std::size_t>(c)] = kAscii[static_cast<std::size_t>(base - 32)];
    };
    like({0xE1, 0xE0, 0xE2, 0xE3, 0xE4}, 'a');
    like({0xE9, 0xE8, 0xEA, 0xEB}, 'e');
    like({0xED, 0xEC, 0xEE, 0xEF}, 'i');
    like({0xF3, 0xF2, 0xF4, 0xF5, 0xF6}, 'o');
    like({0xFA, 0xF9, 0xFB, 0xFC}, 'u');
    like({0xE7}, 'c');
    like({0xF1}, 'n');
    like({0xC1, 0xC0, 0xC2, 0xC3}, 'A');
    like({0xC9, 0xCA}, 'E');
    like({0xCD}, 'I');
    like({0xD3, 0xD4, 0xD5}, 'O');
    like({0xDA}, 'U');
    like({0xC7}, 'C');
    like({0xD1}, 'N');
    t[0xAA] = 0.5078f;
    t[0xBA] = 0.5391f;
    t[0xB0] = 0.5195f;
    return t;
}

}  // namespace

// Decodes the code point at `at` and returns the index after it, which lies past `at`, so loops
// over a text end. `at` must be below text.size(). The bytes C3 A3 give (3 << 6) | 0x23 = 0xE3,
// which the table measures as "a". A stray continuation byte counts as a code point of its own
// value.
std::size_t nextCodePoint(const std::string& text, std::size_t at, std::uint32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + len > text.size()) len = text.size() - at;  // cut short: the bytes present
    if (len == 1) {
        cp = lead;
        return at + 1;
    }
    const unsigned leadBits = len == 4 ? 0x07u : len == 3 ? 0x0Fu : 0x1Fu;
    std::uint32_t value = lead & leadBits;
    for (std::size_t i = 1; i < len; ++i) value = (value << 6) | (byte(at + i) & 0x3Fu);
    cp = value;
    return at + len;
}

float glyphAdvance(std::uint32_t cp) {
    // Built once, on the first call.
    static const std::array<float, 256> latin1 = buildLatin1();
    if (cp < latin1.size()) return latin1[cp];
    switch (cp) {
        case 0x2013: return 0.6367f;
        case 0x2014: return 0.9092f;
        case 0x2026: return kEllipsisWidth;
        default: return kOtherWidth;
    }
}

float drawnTextWidth(const std::string& text, float fontSize, bool bold) {
    const float size = bold ? fontSize * kBoldTextWidth : fontSize;
    float total = 0;
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        i = nextCodePoint(text, i, cp);
        total += glyphAdvance(cp) * size;
    }
    return total;
}

std::string fitDrawnText(const std::string& text, float width, float fontSize, bool bold) {
    const float size = bold ? fontSize * kBoldTextWidth : fontSize;
    // `size` already holds the bold factor, so `bold` is not passed on; doing so would widen the
    // text twice. The 0.01 keeps float rounding from cutting a text that fits exactly.
    if (drawnTextWidth(text, size) <= width + 0.01f) return text;
    const float limit = width - glyphAdvance(0x2026) * size;
    float total = 0;
    std::size_t cut = 0;
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = nextCodePoint(text, i, cp);
        total += glyphAdvance(cp) * size;
        if (total > limit) break;
        // Moves only past whole code points that still leave room for the ellipsis. With "aaaa" at
        // width 20 and size 10 the limit is 10: one letter takes 5.986, two take 11.972, so the
        // result is "a" and the ellipsis.
        cut = end;
        i = end;
    }
    return text.substr(0, cut) + kEllipsis;
}

// Breaks at spaces only; a newline is measured like any other character.
std::vector<std::string> wrapDrawnText(const std::string& text, float width, float fontSize, bool bold) {
    const float size = bold ? fontSize * kBoldTextWidth : fontSize;
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        const std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (line.empty()) {
            line = word;  // a word wider than the line stands alone, uncut
        } else {
            std::string candidate = line + " " + word;
            if (drawnTextWidth(candidate, size) > width + 0.01f) {
                lines.push_back(line);
                line = word;
            } else {
                line = std::move(candidate);
            }
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    // An empty text still yields one empty line, so callers may rely on at least one entry.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> fitDrawnLines(const std::string& text, float width, float fontSize, std::size_t maxLines,
                                       bool bold) {
    std::vector<std::string> lines = wrapDrawnText(text, width, fontSize, bold);
    const std::size_t most = std::max<std::size_t>(maxLines, 1);
    if (lines.size() > most) {
        // The surplus lines are joined onto the last one kept, which makes it too wide, so the
        // fitting below ends it with an ellipsis. Dropping them would hide that text is missing.
        for (std::size_t i = most; i < lines.size(); ++i) lines[most - 1] += " " + lines[i];
        lines.resize(most);
    }
    // Runs over each line, since wrapping leaves a single overlong word uncut wherever it stands.
    for (std::string& line : lines) line = fitDrawnText(line, width, fontSize, bold);
    return lines;
}

std::string iconImagePath(const std::string& code) { return iconPath(code); }

std::string groupedNumber(std::int64_t value) { return groupedDigits(value); }

// Without a pipe, find returns npos and substr yields the whole text.
std::string beforePipe(const std::string& text) { return text.substr(0, text.find('|')); }

// Halves round away from zero, so 2.5 gives "3"; formatFixed0d leaves the rounding to printf,
// which gives "2" in the default rounding mode.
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

// Zero or negative `decimals` give a whole number; otherwise trailing zeros go, so 1.5 with two
// decimals reads "1.5" and 2.0 reads "2".
std::string formatDecimals(double value, int decimals) {
    if (decimals <= 0) {
        const double rounded = std::round(value);
        return formatFixed(rounded == 0.0 ? 0.0 : rounded, 0);  // -0 reads "0"
    }
    std::string text = formatFixed(value, decimals);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Keys are tried in the order given and the first non-empty text wins, so an empty member does not
// hide a later one.
std::string jsonFirstStr(const nlohmann::json& object, std::initializer_list<const char*> keys,
                         const std::string& fallback) {
    for (const char* key : keys) {
        std::string text = jsonStr(object, key);
        if (!text.empty()) return text;
    }
    return fallback;
}

}  // namespace qz
