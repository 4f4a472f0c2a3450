// Readers of game data shared by many windows: a bag item by template, the
// first positive of several spellings of a key, a member as display text.
#include "character/JsonLookups.h"

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "util/Json.h"

namespace qz {

const nlohmann::json* Game::bagItemByTemplate(int templateId) {
    const nlohmann::json* items = jsonFind(inventory, "items");
    if (!items || !items->is_array()) return nullptr;
    for (const nlohmann::json& item : *items) {
        std::int64_t t = jsonInt64(item, "templateId", 0, kJsonNumbersOnly);
        if (t == 0) t = jsonInt64(item, "template_id", 0, kJsonNumbersOnly);
        if (t == templateId && jsonInt64(item, "instanceId", 0, kJsonNumbersOnly) > 0) return &item;
    }
    return nullptr;
}

std::int64_t jsonFirstPositive(const nlohmann::json& document, std::initializer_list<const char*> keys) {
    if (!document.is_object()) return 0;
    for (const char* key : keys) {
        const nlohmann::json* value = jsonFind(document, key);
        if (!value || !(value->is_string() || value->is_boolean() || value->is_number())) continue;
        const std::int64_t n = jsonAsInt64(*value, 0, kJsonLoose);
        if (n > 0) return n;
    }
    return 0;
}

std::string jsonText(const nlohmann::json& obj, const char* key) {
    const nlohmann::json* value = jsonFind(obj, key);
    if (!value) return {};
    if (value->is_string()) return jsonAsString(*value);
    if (value->is_number()) return std::to_string(static_cast<long long>(jsonAsInt64(*value)));
    return {};
}

}  // namespace qz
