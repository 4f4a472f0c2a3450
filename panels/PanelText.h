#pragma once
// Defensive JSON readers and the number and text formatting every panel uses
// when it turns server replies into markup. None of them throws or changes
// its input: missing members, wrong types and empty values fall back.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "util/Escape.h"

namespace qz {

// The member as text: strings unchanged, numbers as their integer part in
// decimal; empty for everything else.
std::string jsonStr(const nlohmann::json& object, const char* key);
// An integer value without decimals, else at most two decimals with
// trailing zeros dropped.
std::string fmtNumber(double value);
// Rounded to an integer with "." between groups of three digits.
std::string fmtThousands(double value);
// The text, or its beginning followed by "..." when its estimated width at
// the font size exceeds maxWidth (never splits a UTF-8 character).
std::string ellipsizeText(const std::string& text, float maxWidth, float fontSize);
// The same for a bold text, whose letters run wider than the estimate counts.
std::string ellipsizeBoldText(const std::string& text, float maxWidth, float fontSize);
// "%.2f" of the value.
std::string fmtFloat2(float value);

// Texts measured as the interface's face draws them: a table of its advance
// widths (em) per character, accented letters as their base letter.
// Decodes the UTF-8 character at `at` (a lead byte says its length; a stray
// byte is one character of its own value); the next position.
std::size_t nextCodePoint(const std::string& text, std::size_t at, std::uint32_t& codePoint);
// The advance width of one character in em.
float glyphAdvance(std::uint32_t codePoint);
// Bold letters of the face run up to about 15 % wider than the table counts.
inline constexpr float kBoldTextWidth = 1.15f;
// The width in dp of one line of the text at the font size (dp), regular or bold.
float drawnTextWidth(const std::string& text, float fontSize, bool bold = false);
// The text, cut and ended with an ellipsis when it is wider than `width` dp
// as drawn at the font size and weight.
std::string fitDrawnText(const std::string& text, float width, float fontSize, bool bold = false);
// The text in lines of at most `width` dp as drawn (a word wider than that
// stands alone, uncut).
std::vector<std::string> wrapDrawnText(const std::string& text, float width, float fontSize, bool bold = false);
// The same in at most `maxLines` lines (at least one), each cut to `width`
// with an ellipsis: what the last line cannot hold is cut from it.
std::vector<std::string> fitDrawnLines(const std::string& text, float width, float fontSize, std::size_t maxLines,
                                       bool bold = false);

// The one markup escaper under the short name the panels write.
inline std::string escRml(std::string_view text) { return escapeRml(text); }
// The image source of an item's icon code: what iconPath gives ("img/..."
// unchanged, a resource number as its "/icon/..." path, "" for no icon).
std::string iconImagePath(const std::string& code);
// A whole number with "." between groups of three digits ("-1.234.567").
std::string groupedNumber(std::int64_t value);
// The text before its first "|"; the whole text when it has none.
std::string beforePipe(const std::string& text);
// fmtNumber of the value rounded to the nearest integer, halves away from zero.
std::string roundedNumberText(double value);
// "%.2f" and "%.0f" of the value, cut to 31 characters as a 32-byte printf
// buffer would.
std::string formatFixed2d(double value);
std::string formatFixed0d(double value);
// At most `decimals` decimals with trailing zeros and a bare point dropped
// (12.5 with 2 gives "12.5", -0.001 with 2 "-0"); 0 or fewer decimals round
// to the nearest integer, halves away from zero.
std::string formatDecimals(double value, int decimals);
// The first of `keys` whose jsonStr is not empty, else the fallback.
std::string jsonFirstStr(const nlohmann::json& object, std::initializer_list<const char*> keys,
                         const std::string& fallback);

// Copies every member of `value` (when it is an object) over the panel's
// `data` object, key by key (a member object replaces the old one whole),
// and marks the panel for a rebuild; anything else changes nothing.
template <class Panel>
void mergePanelData(Panel& panel, const nlohmann::json& value) {
    if (!value.is_object()) return;
    if (!panel.data.is_object()) panel.data = nlohmann::json::object();
    for (auto it = value.begin(); it != value.end(); ++it) panel.data[it.key()] = it.value();
    panel.dirty = true;
}

// Some names mean two different things in different panels (a duration text
// that is another format than the star model's `durationText`, two `numText`
// rules, `jsonCodeText`, `firstNumber`, `jsonNumField`): those panels keep
// their own under a file-local name, never in this header.

}  // namespace qz
