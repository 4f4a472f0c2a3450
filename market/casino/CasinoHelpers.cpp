// The casino's shared number, easing and style helpers, and the count-up
// the win counters use.
#include "market/casino/CasinoHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/Game.h"
#include "market/casino/CasinoState.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Format.h"

namespace qz {

// The panels already write numbers by this rule; the casino shares it.
std::string casinoNumberText(double x) { return fmtNumber(x); }

double pulse01(double x) { return (1.0 - std::cos(2.0 * 3.14159265358979323846 * x)) / 2.0; }

float randRange(std::mt19937& rng, float a, float b) {
    const double u = static_cast<double>(rng() >> 8) * (1.0 / 16777216.0);
    return static_cast<float>(a + (b - a) * u);
}

std::string boxStyleFixed2(float left, float top, float width, float height) {
    return "left:" + formatFixed2(left) + "dp; top:" + formatFixed2(top) + "dp; width:" + formatFixed2(width) +
           "dp; height:" + formatFixed2(height) + "dp;";
}

void forcePropertyById(Rml::ElementDocument* doc, const std::string& id, const std::string& property,
                       const std::string& value) {
    if (!doc) return;
    if (Rml::Element* e = doc->GetElementById(id)) e->SetProperty(property, value);
}

std::string casinoAssetDir() { return casinoSilverAssets ? "web/prata/" : "web/"; }

double Game::casinoTween(double amount, double start, double duration) {
    const double p = std::clamp((gameTime - start) / std::max(duration, 0.01), 0.0, 1.0);
    const double rest = 1.0 - p;
    return amount * (1.0 - rest * rest * rest);
}

}  // namespace qz
