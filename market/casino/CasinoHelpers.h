#pragma once
// Small helpers the casino logic and views share: number texts, easing
// curves, a random range, box styles and the room's asset folder.
#include <random>
#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

double cubicBezierEase(double x1, double y1, double x2, double y2, double x);
double pulse01(double x);
float randRange(std::mt19937& rng, float a, float b);
std::string boxStyleFixed2(float left, float top, float width, float height);
void forcePropertyById(Rml::ElementDocument* doc, const std::string& id, const std::string& property,
                       const std::string& value);
// "web/prata/" after the silver room was opened, else "web/".
std::string casinoAssetDir();

}  // namespace qz
