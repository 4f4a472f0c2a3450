// Smallest forms of the casino view, its sounds and helpers until they land.
#include "game/Game.h"
#include "market/MarketViews.h"
#include "market/casino/CasinoHelpers.h"
#include "market/casino/CasinoState.h"

namespace qz {

// Inert forms that let callers link and run: the view and sounds do nothing, and the maths helpers
// return a plain input or a constant. No call here depends on an earlier one, and casinoAssetDir()
// reads casinoSilverAssets to choose its folder.
void syncCasino(Game&) {}
// Gives the final amount at once, so a counter driven by it shows its end value without counting
// up.
double Game::casinoTween(double amount, double start, double duration) {
    return (void)start, (void)duration, amount;
}

void CasinoSynth::tone(double frequency, double duration, char waveform, double peak, double delay, double glide) {
    (void)frequency, (void)duration, (void)waveform, (void)peak, (void)delay, (void)glide;
}
void CasinoSynth::noise(double duration, double volume, double delay) { (void)duration, (void)volume, (void)delay; }
void CasinoSynth::flush(float volume) {
    (void)volume;
    // Dropping the samples here keeps anything queued from piling up between flushes.
    samples.clear();
}
void CasinoSynth::fanfare(int level) { (void)level; }
void CasinoSynth::coinClink(double delay) { (void)delay; }

// Returns x itself, which is linear easing: 0.25 in gives 0.25 out whatever the control points.
double cubicBezierEase(double x1, double y1, double x2, double y2, double x) {
    return (void)x1, (void)y1, (void)x2, (void)y2, x;
}
double pulse01(double x) { return (void)x, 0.0; }
float randRange(std::mt19937& rng, float a, float b) { return (void)rng, (void)b, a; }
std::string boxStyleFixed2(float left, float top, float width, float height) {
    return (void)left, (void)top, (void)width, (void)height, std::string();
}
void forcePropertyById(Rml::ElementDocument* doc, const std::string& id, const std::string& property,
                       const std::string& value) {
    (void)doc, (void)id, (void)property, (void)value;
}
std::string casinoAssetDir() { return casinoSilverAssets ? "web/prata/" : "web/"; }

}  // namespace qz
