#pragma once
// Readers of the bag, equipment, pet and buff records the inventory pushes
// carry, shared by the files that handle those pushes.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"

namespace qz::inventory_json {

using json = nlohmann::json;

inline std::int64_t idField(const json& obj, const char* key) {
    if (!obj.is_object()) return 0;
    auto it = obj.find(key);
    return it == obj.end() ? 0 : jsonInt64(*it);
}

// A number field kept as a double: a JSON number, a string read as a
// decimal number, anything else the default.
inline double numberField(const json& obj, const char* key, double fallback = 0.0) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return std::atof(it->get_ref<const std::string&>().c_str());
    return fallback;
}

inline int intField(const json& obj, const char* key, double fallback = 0.0) {
    return static_cast<int>(numberField(obj, key, fallback));
}

// An icon code as text: a number written as a decimal integer, else the text field.
inline std::string iconCodeText(const json& obj) {
    auto it = obj.find("iconCode");
    if (it != obj.end() && it->is_number()) return std::to_string(static_cast<long long>(it->get<double>()));
    return jsonStringField(obj, "iconCode");
}

inline std::string firstNonEmptyText(const json& obj, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string text = jsonStringField(obj, key);
        if (!text.empty()) return text;
    }
    return {};
}

}  // namespace qz::inventory_json
