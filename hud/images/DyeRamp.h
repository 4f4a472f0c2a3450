#pragma once
// Dye gradients: hues 1..360 become four-stop gradients from near-black to
// near-white, ids 1001..1024 name hand-picked palettes. Pure functions, safe
// on any thread (the colour filter calls them on the loader's workers).
#include <cstdint>

namespace qz {

struct DyeStop {
    double position = 0.0;  // 0..1
    double r = 0.0, g = 0.0, b = 0.0;  // 0..255
};

inline constexpr int kDyeMaxStops = 5;
inline constexpr int kDyeRampSamples = 17;

// Writes the dye's stops and returns their count; 0 for an id that is
// neither a hue 1..360 nor a palette id.
int dyeGradientStops(int dyeId, DyeStop out[kDyeMaxStops]);
// True for a palette id (1001..1024).
bool isDyePaletteId(int dyeId);
// 17 RGB triples sampled at 0, 1/16, ..., 1. False, `out` untouched, when
// the id has fewer than two stops.
bool sampleDyeRamp(int dyeId, std::uint8_t out[kDyeRampSamples * 3]);

}  // namespace qz
