#pragma once
// Readers of the bag, equipment, pet and buff records the inventory pushes
// carry, shared by the files that handle those pushes.
#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "util/Json.h"

namespace qz::inventory_json {

using json = nlohmann::json;

// An icon code as text: a number written as a decimal integer, else the text field.
inline std::string iconCodeText(const json& obj) {
    auto it = obj.find("iconCode");
    if (it != obj.end() && it->is_number()) return std::to_string(static_cast<long long>(it->get<double>()));
    return jsonString(obj, "iconCode");
}

inline std::string firstNonEmptyText(const json& obj, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string text = jsonString(obj, key);
        if (!text.empty()) return text;
    }
    return {};
}

}  // namespace qz::inventory_json
