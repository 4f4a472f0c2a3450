#pragma once
// UTF-8 decoding for text measurement and drawing. Malformed input never
// stops a run: each bad byte becomes U+FFFD and decoding resumes after it.
#include <cstddef>
#include <string>
#include <string_view>

namespace Rml {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. At the end of
// the text returns 0 and leaves `pos` unchanged.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point (U+FFFD for invalid values).
void appendUtf8(std::string& out, char32_t cp);

// Number of code points in the text.
std::size_t countCodePoints(std::string_view text);

} // namespace Rml
