#pragma once
// Readers of the bag, equipment, pet and buff records the inventory pushes
// carry, shared by the files that handle those pushes.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "util/Json.h"

namespace qz::inventory_json {

using json = nlohmann::json;

// An icon code as text: a finite number written as a decimal integer, else
// the text field.
inline std::string iconCodeText(const json& obj) {
    const json* code = jsonFind(obj, "iconCode");
    if (code && code->is_number())
        return std::isfinite(jsonAsDouble(*code, std::nan(""))) ? std::to_string(jsonAsInt64(*code)) : std::string();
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
