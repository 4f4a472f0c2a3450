#pragma once
// stores: declarations of neighbours' operations the pet card and the stores
// call before their owners' bodies land (bodies in StoresPending.cpp).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// One colour of a gradient: red, green, blue 0..255 and alpha 0..1.
struct BandColour {
    double red, green, blue, alpha;
};
// N horizontal bands stepping from `from` to `to` (each an empty div).
std::string gradientBandsRml(double left, double top, double width, double height, BandColour from, BandColour to,
                             int bands, const std::string& extraStyle);
// Writes the pentagon radar chart of five pet values under the cache
// directory and returns its path (empty when nothing was written).
std::string petCardRadar(const std::string& cacheDir, const std::vector<double>& values);

}  // namespace qz
