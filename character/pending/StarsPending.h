#pragma once
// Absolute-layout markup builders the star palace places its pieces with;
// declared here until their owner's header lands.
#include <string>

namespace qz {

// "left:{x}dp; top:{y}dp; width:{w}dp; height:{h}dp;" with one decimal each.
std::string boxStyleFixed1(float x, float y, float w, float h);
// One absolutely placed text block (the text is escaped).
std::string textBox(const std::string& text, float x, float y, float w, float h, float fontSize, const char* colour,
                    const char* align, bool wrap, bool bold);
// One absolutely placed action button; long labels break at the blank nearest the middle.
std::string smallActButton(const char* act, const std::string& label, float x, float y, float w, float h,
                           float fontSize);
// The star palace's remaining-time text box (id "st-remain").
std::string remainTextBox(const std::string& text, float x, float y, float w, float h, float fontSize);

}  // namespace qz
