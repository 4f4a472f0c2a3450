#pragma once
// stores: declarations of neighbours' operations the pet card and the stores
// call before their owners' bodies land (bodies in StoresPending.cpp).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// Writes the pentagon radar chart of five pet values under the cache
// directory and returns its path (empty when nothing was written).
std::string petCardRadar(const std::string& cacheDir, const std::vector<double>& values);

}  // namespace qz
