#pragma once
// Markup of free-layout windows: pieces placed absolutely in dp inside a
// container whose style sheet positions its children.
#include <string>

namespace qz {

// "left:{x}dp; top:{y}dp; width:{w}dp; height:{h}dp;" with one decimal.
std::string boxStyleFixed1(float x, float y, float w, float h);
// One positioned text block (class "vt", plus "vw" when it wraps).
std::string textBox(const std::string& text, float x, float y, float w, float h, float fontSize, const char* colour,
                    const char* align, bool wrap, bool bold);
// A small action button; a long label with a blank breaks near its middle.
std::string smallActButton(const char* act, const std::string& label, float x, float y, float w, float h,
                           float fontSize);
// The remaining practice time ("st-remain"), rewritten by the star palace animation.
std::string remainTextBox(const std::string& text, float x, float y, float w, float h, float fontSize);

}  // namespace qz
