/*
 * Reads UTF-8 one code point per call, with the position kept by the caller, and counts with that
 * same decoder, so each replacement counts as one. Writing swaps invalid values for U+FFFD before
 * the qz helper encodes them.
 */
#include "rml/text/Utf8.h"

#include "util/Utf8.h"

namespace Rml {

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // minimum is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused further down.
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; minimum = 0x10000; }
    else { ++pos; return kReplacementChar; }
    // The last byte needed sits at pos + extra. A text ending in E2 82 has extra 2 but size 2, so
    // it yields two replacements, one per byte.
    if (pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return kReplacementChar;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + static_cast<std::size_t>(i));
        if ((c & 0xC0) != 0x80) { ++pos; return kReplacementChar; }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are not
    // characters; treating them as one replacement keeps widths predictable.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementChar;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    qz::appendUtf8(out, cp);
}

std::size_t countCodePoints(std::string_view text) {
    std::size_t pos = 0, n = 0;
    while (pos < text.size()) {
        decodeUtf8(text, pos);
        ++n;
    }
    return n;
}

} // namespace Rml
