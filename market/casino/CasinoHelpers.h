#pragma once
// Small helpers the casino logic and views share: number texts, easing
// curves, a random range, box styles and the room's asset folder.
#include <random>
#include <string>

#include "util/Easing.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

// A number as the casino shows it: a value within 1e-9 of a whole number as
// that integer (halves away from zero), else two decimals with trailing
// zeros and a trailing point dropped ("2.5", "-1.5", "3" for 2.999999).
std::string casinoNumberText(double x);
// (1 - cos(2 pi x)) / 2: 0 at whole x, 1 half-way.
double pulse01(double x);
// a + (b - a) u, u uniform in [0, 1) from the top 24 bits of one draw.
float randRange(std::mt19937& rng, float a, float b);
// "left:..dp; top:..dp; width:..dp; height:..dp;" with two decimals each.
std::string boxStyleFixed2(float left, float top, float width, float height);
// Sets the style property without comparing with the current value;
// nothing when the document or the element is missing.
void forcePropertyById(Rml::ElementDocument* doc, const std::string& id, const std::string& property,
                       const std::string& value);
// "web/prata/" after the silver room was opened, else "web/".
std::string casinoAssetDir();

}  // namespace qz
