#pragma once
// UTF-8 helpers shared by layout, paint and the text controls.
#include <string>
#include <string_view>

namespace Rml::Text {

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for invalid bytes).
int sequenceLength(unsigned char lead);
// Number of code points.
int countCodePoints(std::string_view s);
// Last code point of `s`, 0 when empty.
char32_t lastCodePoint(std::string_view s);
// Byte offset moved by one code point (clamped to [0, size]).
int nextBoundary(std::string_view s, int offset);
int previousBoundary(std::string_view s, int offset);
// Case mapping for ASCII and Latin-1 letters (Portuguese text).
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);

} // namespace Rml::Text
