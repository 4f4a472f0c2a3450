#pragma once
// Markup pieces the wing panels share: labels, buttons and check boxes
// placed in dp, sized to their text without a layout pass. A text's width is
// estimated from per-glyph factors; a label that is too wide shrinks, splits
// into two lines at the space nearest its middle, or is cut with "...".
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The estimated width of the UTF-8 text at the font size (times 1.08 bold).
float estimateTextWidth(const std::string& text, float fontSize, bool bold);
// Splits at the space nearest the middle byte (the earlier of two equally
// near); false, outputs untouched, when the text has no space.
bool splitAtMiddleSpace(const std::string& text, std::string& first, std::string& second);
// A label that fits its box: shrunk down to minFont, else two lines, else cut.
std::string wingLabel(float x, float y, float w, float h, const std::string& text, const char* color,
                      const char* align, float fontSize, bool bold, float minFont);
// One line 18 dp high; a width of 0 or less is the text's own width + 4.
std::string lineLabel(float x, float y, const std::string& text, float w, const char* color, const char* align,
                      float fontSize);
// A button of class `cls` whose label fits: smaller, then wider up to maxW,
// then on two lines. A disabled button carries "off" and the act "noop".
std::string wingButton(float x, float y, float w, const std::string& label, const std::string& act,
                       const std::string& id, bool enabled, const std::string& cls, float maxW);
// A check box (class "cb", " on" when ticked) with an optional label.
std::string wingCheckbox(float x, float y, bool on, const std::string& act, const std::string& label, float labelW,
                         const char* color);

// A span of the colour around markup the caller has escaped.
std::string colorSpan(const std::string& color, const std::string& rml);
// A box of markup the caller built (line height font + 3).
std::string richLabel(float x, float y, float w, float h, const std::string& rml, const std::string& color,
                      const std::string& align, float font);
// "precisa N itens" with N in green.
std::string needLabel(float x, float y, int count);
// An order's bonus as the effect rows print it: "+12,3%", "+8%", or nothing
// for a bonus of 0 or less.
std::string wingBonusText(double bonus);
// The attribute reset and binding tabs' columns: the wing's current or
// maximum values, and one attribute line of them.
std::string attrText(const nlohmann::json& wing, bool maximum, bool binding);
std::string attrLine(const nlohmann::json& wing, const char* nameKey, const char* pctKey, double value);

}  // namespace qz
