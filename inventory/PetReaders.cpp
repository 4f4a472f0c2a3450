// Pet and creature record readers and the pet quality colours.
#include "inventory/PetReaders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"
#include "inventory/Items.h"
#include "util/Json.h"
#include "world/scene/WorldBuffs.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr double kPi = 3.14159265358979;

// There is no row for level 4; petQualityOf turns 4 into 5 before the lookup. The first row
// doubles as the result for a level that isn't listed, so white must stay first.
const PetQuality kPetQualities[] = {
    {0, "white", "Branco", "#ffffff", 255, 255, 255},
    {1, "green", "Verde", "#1aff1a", 26, 255, 26},
    {2, "blue", "Azul", "#1f6bff", 31, 107, 255},
    {3, "purple", "Roxo", "#c03bff", 192, 59, 255},
    {5, "orange", "Laranja", "#ff6a00", 255, 106, 0},
};

const PetQuality& qualityRow(int level) {
    for (const PetQuality& q : kPetQualities)
        if (q.level == level) return q;
    return kPetQualities[0];
}

double numberOf(const json* value, double fallback) {
    return value ? jsonNumberValue(*value, fallback) : fallback;
}

// Key order is precedence. Null values and empty strings are passed over so that a later alias can
// still supply the value. The result points into the record and is valid only as long as that
// record is unchanged.
const json* firstPresent(const json* object, KeyList keys) {
    if (!object || !object->is_object()) return nullptr;
    for (std::string_view key : keys) {
        const json* v = jsonFind(*object, key);
        if (jsonPresent(v)) return v;
    }
    return nullptr;
}

}  // namespace

std::string jsonAsText(const json* value) {
    if (!value) return {};
    if (value->is_string()) return jsonAsString(*value);
    if (value->is_boolean()) return jsonAsBool(*value) ? "true" : "false";
    if (value->is_number()) return numberText(jsonAsDouble(*value));
    return {};
}

bool jsonPresent(const json* value) {
    if (!value || value->is_null()) return false;
    return !(value->is_string() && jsonAsString(*value).empty());
}

bool isPlaceholderText(const std::string& text) {
    std::string lower = text;
    // Only ASCII letters are lowered, which leaves the bytes of accented UTF-8 text untouched.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower.empty()) return false;
    if (lower[0] == '0' || lower.find("null") != std::string::npos) return true;
    const std::string tail = "undefined";
    return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
}

// With decimals -1, 3.0 gives "3" and 2.5 is printed as "2.50" and then trimmed to "2.5". NaN and
// infinities give "0".
std::string numberFixed(double number, int decimals) {
    if (!std::isfinite(number)) return "0";
    // The limit of 9.0e18 lies just inside the range of long long, so the cast below can't
    // overflow.
    const double clamped = std::clamp(number, -9.0e18, 9.0e18);
    const double nearest = std::round(clamped);
    char text[64];
    if (decimals == 0 || (decimals < 0 && clamped == nearest)) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(nearest));
        return text;
    }
    // Capping at 20 decimals bounds the text to 41 characters: a sign, 19 digits, the point and
    // the decimals. That fits the buffer.
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 2 : std::min(decimals, 20), clamped);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    return out;
}

// A key that holds something other than an object, such as a bare id, is skipped and the next name
// is tried.
const json* creatureRecord(const json& pet) {
    for (const char* key : {"creatureData", "creature", "template"}) {
        const json* v = jsonFind(pet, key);
        if (v && v->is_object()) return v;
    }
    return nullptr;
}

const json* petField(const json& pet, KeyList keys) {
    if (const json* v = firstPresent(&pet, keys)) return v;
    return firstPresent(jsonFind(pet, "property"), keys);
}

// Searches from the most specific source to the most general: the pet itself, its "property", its
// "props", then the species record. A value on the pet thus overrides the one of its species.
const json* creatureField(const json& pet, KeyList keys) {
    if (const json* v = petField(pet, keys)) return v;
    if (const json* v = firstPresent(jsonFind(pet, "props"), keys)) return v;
    return firstPresent(creatureRecord(pet), keys);
}

double petNumber(const json& pet, KeyList keys, double fallback) {
    return numberOf(petField(pet, keys), fallback);
}

// Takes the level from an explicit quality field, then lets the golden tiger check raise it, and
// falls back to growth when no usable number was found. Only the first present key counts: if it
// holds text that isn't a number, the later keys aren't tried. The NaN default keeps a missing
// value apart from a real 0.
const PetQuality& petQualityOf(const json& pet) {
    const double v = numberOf(creatureField(pet, {"nameColor", "qualityCode", "qualityType", "qLevel", "quality",
                                                         "q", "petQLevel", "petQualityType", "petQuality",
                                                         "colorCode", "color", "petColor", "c"}),
                                     std::nan(""));
    int level = -1;
    if (std::isfinite(v)) {
        const double r = std::round(std::clamp(v, -1.0e9, 1.0e9));
        // Negative values become blue, while 4 and everything above 5 become orange. For example,
        // 2.4 rounds to 2, and 7 ends as 5.
        if (r < 0)
            level = 2;
        else if (r == 4 || r > 5)
            level = 5;
        else
            level = static_cast<int>(r);
    }
    // This runs for white (0) as well as for unknown (-1), so a golden tiger recorded as white is
    // shown blue.
    if (level <= 0) {
        const json* creature = creatureRecord(pet);
        if (isGoldenTigerPet(pet, creature ? *creature : json())) level = 2;
    }
    if (level < 0) {
        const double g = numberOf(creatureField(pet, {"growBase", "growRate", "qualityBase", "growRateTotal",
                                                             "qualityTotal", "qualityFinal"}),
                                         0.0);
        // A growth of 1.45 lies between 1.3 and 1.6 and gives level 2. With no growth value g is 0
        // and the pet is white.
        level = g <= 1.1 ? 0 : g <= 1.3 ? 1 : g <= 1.6 ? 2 : g <= 2.0 ? 3 : 5;
    }
    return qualityRow(level);
}

// A ready URL wins over a path made from the icon code; the result is empty when the record has
// neither.
std::string creatureIconUrl(const json& record) {
    std::string url = jsonAsText(jsonFind(record, "iconUrl"));
    if (url.empty()) {
        const std::string code = jsonAsText(jsonFind(record, "iconCode"));
        if (!code.empty()) url = iconPath(code);
    }
    return url;
}

std::string creatureColorFilter(const json& record) {
    if (!jsonFind(record, "monsterCard")) return {};
    const double h = std::clamp(jsonDouble(record, "hueCode", 0.0, kJsonNumbersOnly), -180.0, 180.0);
    // The hue is cut to whole radians and then written in thousandths of a degree. A hueCode of 90
    // is 1.57 radians, cut to 1, which gives 57296; a hueCode of 45 is cut to 0 and shifts
    // nothing.
    const double k = std::trunc(h / 180.0 * kPi);
    const long long a = std::llround(k * 180.0 / kPi * 1000.0);
    const long long b = jsonInt64(record, "brightCode", 0, kJsonNumbersOnly);
    // Brightness counts as neutral at 100 and at 0 or below, but it is left out only if the hue is
    // 0 too. With a hue, both values are written.
    if (a == 0 && (b <= 0 || b == 100)) return {};
    return "#cf=h" + std::to_string(a) + ",b" + std::to_string(b);
}

}  // namespace qz
