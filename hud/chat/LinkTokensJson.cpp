// Link tokens of item and pet records as the bag, pet, trade and market
// windows hold them.
#include <nlohmann/json.hpp>

#include <climits>
#include <initializer_list>

#include "hud/chat/LinkTokens.h"
#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// A member counts when it holds a number, a boolean or a non-empty string.
const json* presentMember(const json& record, const char* key) {
    const json* v = jsonFind(record, key);
    if (!v) return nullptr;
    if (v->is_number() || v->is_boolean()) return v;
    if (v->is_string() && !jsonAsString(*v).empty()) return v;
    return nullptr;
}

long long firstPresentId(const json& record, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (const json* v = presentMember(record, key)) return jsonAsInt64(*v, 0, kJsonLoose);
    return 0;
}

std::string firstText(const json& record, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string text = jsonStr(record, key);
        if (!text.empty()) return text;
    }
    return {};
}

}  // namespace

std::string itemLinkTokenFromJson(const json& item) {
    if (!item.is_object()) return {};
    // A present "instanceId" decides, even when it is 0 and "id" is set.
    const long long id = firstPresentId(item, {"instanceId", "instance_id", "id"});
    if (id <= 0) return {};
    int quality = 0;
    for (const char* key : {"color", "colorCode", "quality"}) {
        const json* v = presentMember(item, key);
        const int q = v ? jsonAsInt(*v, 0, kJsonLoose) : 0;
        if (q > 0) {
            quality = q;
            break;
        }
    }
    return formatLinkToken("item", id, quality, cleanLinkLabel(firstText(item, {"name", "itemName"}), "Item"),
                           firstText(item, {"iconCode", "icon", "imgCode"}));
}

std::string petLinkTokenFromJson(const json& pet) {
    if (!pet.is_object()) return {};
    const long long id = firstPresentId(pet, {"id", "petId", "petIndex"});
    if (id <= 0) return {};
    int quality = 6;
    for (const char* key : {"quality", "colorCode", "color", "qualityType"}) {
        const json* v = jsonFind(pet, key);
        if (!v) continue;
        // The first key the record holds decides, whatever its value.
        const int q = jsonAsInt(*v, 0, kJsonLoose);
        quality = q <= 0 ? 6 : (q >= 4 ? 4 : q);
        break;
    }
    return formatLinkToken("pet", id, quality, cleanLinkLabel(firstText(pet, {"name", "petName"}), "Mascote"),
                           firstText(pet, {"iconCode", "imgCode"}));
}

}  // namespace qz
