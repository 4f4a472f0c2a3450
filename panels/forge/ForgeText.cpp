// The Forge lays its texts out itself: one table of advance widths (em) per
// character, the width of a text, cutting to a width with an ellipsis and
// word wrapping by measured width.
#include "panels/forge/Forge.h"

#include <array>
#include <cstdint>

namespace qz {

namespace {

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

std::size_t Forge::nextCodePoint(const std::string& text, std::size_t at, std::uint32_t& cp) {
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

float Forge::glyphWidth(std::uint32_t cp) {
    static const std::array<float, 256> latin1 = buildLatin1();
    if (cp < latin1.size()) return latin1[cp];
    switch (cp) {
        case 0x2013: return 0.6367f;
        case 0x2014: return 0.9092f;
        case 0x2026: return kEllipsisWidth;
        default: return kOtherWidth;
    }
}

float Forge::textWidth(const std::string& text, float size) {
    float total = 0;
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        i = nextCodePoint(text, i, cp);
        total += glyphWidth(cp) * size;
    }
    return total;
}

std::string Forge::fitText(const std::string& text, float width, float size) {
    if (textWidth(text, size) <= width + 0.01f) return text;
    const float limit = width - glyphWidth(0x2026) * size;
    float total = 0;
    std::size_t cut = 0;
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = nextCodePoint(text, i, cp);
        total += glyphWidth(cp) * size;
        if (total > limit) break;
        cut = end;
        i = end;
    }
    return text.substr(0, cut) + kEllipsis;
}

std::vector<std::string> Forge::wrapText(const std::string& text, float width, float size) {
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
            if (textWidth(candidate, size) > width + 0.01f) {
                lines.push_back(line);
                line = word;
            } else {
                line = std::move(candidate);
            }
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::string Forge::squeezeSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace qz
