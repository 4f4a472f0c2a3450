#pragma once
// items: declarations of calls into work that is not here yet; their
// smallest bodies are in ItemsPending.cpp.
#include <nlohmann/json_fwd.hpp>

namespace qz {

// One pet quality level: level, key, label, colour text, red, green, blue.
struct PetQuality {
    int level;
    const char* key;
    const char* label;
    const char* colour;  // "#rrggbb"
    int red, green, blue;
};

// The quality row of a pet.
const PetQuality& petQualityOf(const nlohmann::json& pet);

}  // namespace qz
