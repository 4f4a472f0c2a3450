#pragma once
// Gaussian softening of glyph coverage for glow and blurred shadows.
#include <cstdint>
#include <vector>

namespace Rml {

// Returns the coverage blurred with a Gaussian of the given radius (sigma =
// radius / 2), grown by `pad` pixels on every side so the soft edge fits.
std::vector<std::uint8_t> blurCoverage(const std::vector<std::uint8_t>& src, int width, int height,
                                       float radius, int& pad);

} // namespace Rml
