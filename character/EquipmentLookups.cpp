// Equipped items by instance id or slot position, the worn fashion and flying
// mount as item records, the visibility flags and JSON member texts.
#include "character/EquipmentLookups.h"

#include <cmath>
#include <cstdio>

#include "character/CharacterState.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Worn dresses have no instance id of their own here, so one is built from a base plus the dress
// id. The bases lie 10,000,000 apart, so the two kinds stay distinct for dress ids below that.
constexpr std::int64_t kFashionIdBase = 900000000;
constexpr std::int64_t kFlyIdBase = 910000000;

// A missing member reads as 0, which the lookups by id treat as no item.
std::int64_t memberId(const json& object, const char* name) {
    return jsonInt64(object, name, 0, kJsonLoose);
}

// The first source with a boolean, number or string under the key decides, even when it says
// false; other types pass on to the second source. Only the strings "1" and "true" count as
// hidden.
bool hiddenFlag(const json& first, const json& second, const char* key) {
    for (const json* source : {&first, &second}) {
        const json* v = jsonFind(*source, key);
        if (!v) continue;
        if (v->is_boolean()) return jsonAsBool(*v);
        if (v->is_number()) return jsonAsDouble(*v) != 0.0;
        if (v->is_string()) {
            const std::string& t = jsonAsString(*v);
            return t == "1" || t == "true";
        }
    }
    return false;
}

// The dress id under the first of the keys whose value is at least 1; 0 none.
std::int64_t dressIdOf(const json& info, std::initializer_list<const char*> keys) {
    // The order of the keys is their priority; a missing, zero or negative value moves on to the
    // next.
    for (const char* key : keys) {
        const json* v = jsonFind(info, key);
        if (!v) continue;
        const std::int64_t id = jsonAsInt64(*v, 0, kJsonLoose);
        if (id >= 1) return id;
    }
    return 0;
}

// Builds an item record shaped like an equipped one, so tooltips and lookups can handle it alike.
// Dress 123 without a book entry becomes "Moda 123" with instance id 900000123, position 21 and
// colour 4.
json wornRecord(std::int64_t dressId, const json& book, bool fly) {
    const json& found = jsonMember(book, std::to_string(dressId));
    const json entry = found.is_object() ? found : json::object();
    const std::int64_t id = (fly ? kFlyIdBase : kFashionIdBase) + dressId;
    std::string name = jsonString(entry, "name");
    if (name.empty()) name = std::string(fly ? "Voador " : "Moda ") + std::to_string(dressId);
    const double colour = jsonDouble(entry, "color", 0.0, kJsonLoose);
    json item = {
        {"instanceId", id},
        {"id", id},
        {"dressId", dressId},
        {"virtualDressSlot", true},
        {"slotKind", fly ? "fly" : "dress"},
        {"position", fly ? 14 : 21},
        {"name", name},
        {"templateType", "18"},
        {"color", colour > 0.0 ? colour : 4.0},
        {"description", fly ? "Voador ativo equipado no slot Voo. Clique para remover."
                            : "Moda ativa equipada no slot Traje. Clique para remover."},
    };
    // Left out entirely when the book names no icon, so readers see a missing member rather than
    // an empty one.
    if (const json* icon = jsonFind(entry, "iconCode")) item["iconCode"] = *icon;
    return item;
}

}  // namespace

// Accepts the object itself or a string holding its JSON text. Anything else, including text that
// parses to a non-object, gives null, which callers test with is_object.
json dressInfoObject(const json& value) {
    if (value.is_object()) return value;
    if (!value.is_string()) return json();
    json parsed = jsonParse(jsonAsString(value));
    return parsed.is_object() ? parsed : json();
}

bool isWingHidden(const json& first, const json& second) { return hiddenFlag(first, second, "wingHide"); }
bool isDressHidden(const json& first, const json& second) { return hiddenFlag(first, second, "dressHide"); }

std::string iconUrlWithHue(const std::string& url, const json& item) {
    if (url.empty()) return url;
    // A url that already carries a hue keeps it, so passing one through twice does not add a
    // second suffix.
    if (url.size() >= 4 && url.find("#cf=") != std::string::npos) return url;
    return url + itemIconHueSuffix(item);
}

std::string jsonMemberString(const json& object, const char* name) { return jsonString(object, name); }

// Whole floats lose their fraction, so 15.0 gives "15" while 2.5 gives "2.5". Booleans, nulls,
// arrays and objects give an empty text.
std::string jsonMemberText(const json& object, const char* name) {
    const json* v = jsonFind(object, name);
    if (!v) return {};
    if (v->is_string()) return jsonAsString(*v);
    if (v->is_number_integer()) return v->dump();
    if (v->is_number_float()) {
        const double d = jsonAsDouble(*v);
        char buffer[64];
        // The bound keeps the cast to long long within range; larger or non-finite values are
        // printed with %g.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18)
            std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(d));
        else
            std::snprintf(buffer, sizeof buffer, "%g", d);
        return buffer;
    }
    return {};
}

// Returns a pointer into the character state. It must not be kept across updateWornItems or a
// replacement of the equipment document.
const json* Game::findEquippedById(std::int64_t id) {
    // Items without an instance id read as 0, so an id of 0 would match one of them by accident.
    if (id <= 0) return nullptr;
    for (const json* worn : {&characterState->wornFashionItem, &characterState->wornFlyItem})
        if (worn->is_object() && memberId(*worn, "instanceId") == id) return worn;
    const json& slots = jsonMember(characterState->equipment, "slots");
    if (!slots.is_array()) return nullptr;
    for (const json& item : slots)
        if (memberId(item, "instanceId") == id) return &item;
    return nullptr;
}

// Searches the slots only, not the worn fashion and flying records, although those carry positions
// too. The first match wins.
const json* Game::equipAtPosition(int position) {
    const json& slots = jsonMember(characterState->equipment, "slots");
    if (!slots.is_array()) return nullptr;
    for (const json& item : slots) {
        int p = 0;
        for (const char* key : {"position", "pos", "acceptPos", "index", "slotPosition"}) {
            // The first key with a value of at least 1 gives the position: an item with position 0
            // and pos 15 stands at 15.
            if (p >= 1) break;
            p = jsonInt(item, key, 0, kJsonLoose);
        }
        if (p == position) return &item;
    }
    return nullptr;
}

void Game::updateWornItems() {
    CharacterState& c = *characterState;
    // Both records are reset first, so a dress taken off, or dress data that cannot be read,
    // leaves none behind.
    c.wornFashionItem = nullptr;
    c.wornFlyItem = nullptr;
    const json info = dressInfoObject(jsonMember(playerData, "dressInfo"));
    if (!info.is_object()) return;
    const json& bookMember = jsonMember(info, "book");
    const json book = bookMember.is_object() ? bookMember : json::object();
    // An active dress takes precedence over the fake one, which is used only when neither active
    // key holds a positive id.
    if (const std::int64_t id = dressIdOf(info, {"activeDress", "activeDressId", "fakeDressId"}); id >= 1)
        c.wornFashionItem = wornRecord(id, book, false);
    if (const std::int64_t id = dressIdOf(info, {"activeFlyDress", "activeFlyDressId", "fakeFlyDressId"}); id >= 1)
        c.wornFlyItem = wornRecord(id, book, true);
}

}  // namespace qz
