/*
 * Walks, decodes and case-maps UTF-8 by the top bits of each byte and does not check that the text
 * is well formed. A byte of the form 10xxxxxx continues a character; counting and stepping rest on
 * that test alone.
 */
#include "rml/layout/TextUtil.h"

namespace Rml::Text {

int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

int countCodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Walks back over at most three continuation bytes to find the lead. If the length the lead
// announces differs from the bytes left, the lead's own value is returned; otherwise é, C3 A9,
// gives (3 << 6) | 0x29 = 0xE9.
char32_t lastCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && s.size() - i < 4) --i;
    auto lead = static_cast<unsigned char>(s[i]);
    int len = sequenceLength(lead);
    if (static_cast<size_t>(len) != s.size() - i) return lead;
    char32_t cp = len == 1 ? lead : len == 2 ? (lead & 0x1F) : len == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (size_t k = i + 1; k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

int nextBoundary(std::string_view s, int offset) {
    if (offset < 0) return 0;
    if (offset >= static_cast<int>(s.size())) return static_cast<int>(s.size());
    int i = offset + 1;
    while (i < static_cast<int>(s.size()) && (static_cast<unsigned char>(s[static_cast<size_t>(i)]) & 0xC0) == 0x80) ++i;
    return i;
}

// An offset past the end returns the size without stepping back.
int previousBoundary(std::string_view s, int offset) {
    if (offset <= 0) return 0;
    if (offset > static_cast<int>(s.size())) return static_cast<int>(s.size());
    int i = offset - 1;
    while (i > 0 && (static_cast<unsigned char>(s[static_cast<size_t>(i)]) & 0xC0) == 0x80) --i;
    return i;
}

namespace {
std::string mapCase(std::string_view s, bool upper) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            if (upper && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
            if (!upper && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0..U+00DE upper, U+00E0..U+00FE lower (minus × and ÷).
            auto d = static_cast<unsigned char>(out[i + 1]);
            // é is C3 A9, and 0xA9 - 0x20 = 0x89 gives É. Both take two bytes, so the text keeps
            // its length and its offsets.
            if (upper && d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
            if (!upper && d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return out;
}
} // namespace

std::string toUpper(std::string_view s) { return mapCase(s, true); }
std::string toLower(std::string_view s) { return mapCase(s, false); }

} // namespace Rml::Text
