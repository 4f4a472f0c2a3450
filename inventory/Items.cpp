// Reading items: stack, quality, aura, kind and the small predicates the
// bag, the hotbar, the tooltips and the other item windows share.
#include "inventory/Items.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "panels/ItemTipText.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Plain substring search, so a word also matches inside a longer one. Callers pass text already
// lower-cased, which means new words must be written in lower case.
bool containsAny(const std::string& text, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts)
        if (contains(text, part)) return true;
    return false;
}

// ASCII lower case; other bytes (accented letters in UTF-8) stay as they are.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The integer part of a leniently read member (saturating).
std::int64_t wholeNumber(const json& item, std::string_view key) {
    // Truncation drops the fraction toward zero, so 2.9 gives 2 and -0.5 gives 0, before the clamp
    // brings the value into range.
    return clampToInt<std::int64_t>(std::trunc(jsonNumberOr(item, key, 0.0)));
}

// These three readers give 0 for a missing member, so a rule that tested for 0 would also match
// items that lack the key.
int itemType(const json& item) { return clampToInt<int>(std::trunc(jsonNumberOr(item, "itemType", 0.0))); }
int itemKind(const json& item) { return clampToInt<int>(std::trunc(jsonNumberOr(item, "kind", 0.0))); }
int itemPosition(const json& item) { return clampToInt<int>(std::trunc(jsonNumberOr(item, "position", 0.0))); }

// Works on the display name, so it also covers "itemName" and the "Item N" fallback, unlike
// nameString.
std::string lowerName(const json& item) { return lower(itemDisplayName(item)); }

// "name" when it is a string, else "".
std::string nameString(const json& item) { return jsonString(item, "name"); }

bool oneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A templateId of 0 or below counts as absent and hands over to "tid", which is returned as it is,
// even when it is 0 or negative.
std::int64_t templateOrTid(const json& item) {
    std::int64_t id = wholeNumber(item, "templateId");
    if (id < 1) id = wholeNumber(item, "tid");
    return id;
}

}  // namespace

// The first key with a positive value wins: stackNum 0 with count 12 gives 12. The result is at
// least 1, since 0.5 truncates to 0 and is raised to 1, and an item with none of the keys counts
// as a single piece.
std::int64_t itemStackCount(const json& item) {
    for (const char* key : {"stackNum", "count", "num"}) {
        const double v = jsonNumberOr(item, key, 0.0);
        if (v > 0.0) return std::max<std::int64_t>(clampToInt<std::int64_t>(std::trunc(v)), 1);
    }
    return 1;
}

// Keys are tried in order until one has a positive integer part. There is no upper limit here: a
// quality of 7 is returned as 7, and the lookups below answer it with their fallbacks.
int itemQuality(const json& item) {
    for (const char* key : {"color", "colorCode", "quality", "q", "qualityType"}) {
        const int q = clampToInt<int>(std::trunc(jsonNumberOr(item, key, 0.0)));
        if (q > 0) return q;
    }
    return 0;
}

namespace {
struct QualityEntry {
    const char* colour;
    const char* name;
};
// Indexed by quality - 1, so quality 1 is the first entry. Adding an entry also means raising the
// limit of 6 in the three functions below.
constexpr QualityEntry kQualities[] = {{"#1aff1a", "verde"},   {"#1f6bff", "azul"},     {"#c03bff", "roxo"},
                                       {"#ff6a00", "laranja"}, {"#ff2020", "vermelho"}, {"#f4f7ff", "preto"}};
}  // namespace

const char* itemQualityBorder(int quality) {
    return quality >= 1 && quality <= 6 ? kQualities[quality - 1].colour : "";
}

// Same palette as the border; only the fallback differs, giving white so that the name has a
// usable colour.
const char* itemQualityNameColor(int quality) {
    return quality >= 1 && quality <= 6 ? kQualities[quality - 1].colour : "#ffffff";
}

const char* itemQualityColorName(int quality) {
    return quality >= 1 && quality <= 6 ? kQualities[quality - 1].name : "";
}

int auraGradeOf(const json& item) {
    const double v = jsonNumberOr(item, "auraGrade", 0.0);
    // Written as a negation so that NaN also ends here. A plain v <= 0.0 would let it through to
    // the cast.
    if (!(v > 0.0)) return 0;
    // The limit is applied while the value is still a double, because converting a huge number to
    // int would be undefined. 3.7 gives 3 and 1e20 gives 10.
    return static_cast<int>(std::min(std::trunc(v), 10.0));
}

const char* auraGradeColor(int grade) {
    static const char* const kColours[] = {"#00000000", "#d9e2ee", "#d9e2ee", "#3fe0a0", "#3fe0a0", "#4aa8ff",
                                           "#4aa8ff",   "#c27bff", "#c27bff", "#ffcf4a", "#ff6fd8"};
    // The clamp matches the eleven entries, with index 0 fully transparent. Grades 1 to 8 share
    // colours in pairs, while 9 and 10 have their own.
    return kColours[std::clamp(grade, 0, 10)];
}

const char* auraGradeRoman(int grade) {
    static const char* const kNumerals[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    return kNumerals[std::clamp(grade, 0, 10)];
}

// Grades above 10 are drawn as 10, so the class on the sweep image runs from g1 to g10. Grade 0 or
// below gives no markup at all.
std::string auraBadgeRml(int grade) {
    if (grade <= 0) return {};
    const int g = std::min(grade, 10);
    return std::string("<div class=\"au\"><img class=\"ar\" src=\"img/aura_ring.png\" style=\"image-color: ") +
           auraGradeColor(g) + ";\"/><img class=\"ag\" src=\"img/aura_glass.png\"/><div class=\"aw\"><img class=\"sw g" +
           std::to_string(g) + "\" src=\"img/aura_sweep.png\"/></div></div>";
}

// The base test for the predicates below. It compares the member as text and does not look at
// itemType, position or name.
bool isEquipmentItem(const json& item) { return jsonFieldText(item, "templateType") == "18"; }

// Kind 9 is enough by itself, while positions 50 to 57 count only on equipment. Such a piece
// passes isEquipmentItem as well, which is why bagUse has to test for pet equipment first.
bool isPetEquipmentItem(const json& item) {
    if (itemKind(item) == 9) return true;
    const int position = itemPosition(item);
    return isEquipmentItem(item) && position >= 50 && position <= 57;
}

// Wider than isEquipmentItem: certain types, kind 10, positions 14 and 21, or a word in the name
// also qualify.
bool isWearableItem(const json& item) {
    if (isEquipmentItem(item)) return true;
    const int type = itemType(item);
    if (type == 1000 || type == 1100 || itemKind(item) == 10) return true;
    const int position = itemPosition(item);
    if (position == 21 || position == 14) return true;
    return containsAny(lowerName(item), {"moda", "fantasia", "traje"});
}

// The first matching rule wins, so the order is part of the result. A type 501 item named "Elixir
// Pet" gets 6 from its name before the type could give 7. An item that no rule matches gets 0.
int itemUseCategory(const json& item) {
    const int type = itemType(item);
    if (isEquipmentItem(item)) return type == 1100 ? 2 : 1;
    const int kind = itemKind(item);
    if (oneOf(type, {503, 508, 551, 552}) || kind == 6 || kind == 14) return 3;
    const std::string name = lowerName(item);
    if (containsAny(name, {"gema", "gem", "cristal", "stone"})) return 4;
    if (type == 550) return 5;
    // Both "bau" and "baú" are needed because lower-casing leaves accents alone and the search
    // compares bytes.
    if (containsAny(name, {"pacote", "package", "bau", "baú"})) return 5;
    if (containsAny(name, {"masc", "pet", "ovo", "montaria"})) return 6;
    if (type == 501 || type == 502) return 7;
    return 0;
}

bool isUsableItem(const json& item) {
    if (isEquipmentItem(item)) return true;
    const std::string use = jsonFieldText(item, "useType");
    // A useType of "0" means the same as none; the category then decides.
    if (!use.empty() && use != "0") return true;
    const int category = itemUseCategory(item);
    return category == 5 || category == 6 || category == 7;
}

// Rules run from strongest to weakest: equipment and keys are refused, then types are accepted or
// refused, and the name is consulted only for types that no list covers. A type 550 item with
// "exp" in its name is therefore refused.
bool isHotbarItem(const json& item) {
    if (isEquipmentItem(item)) return false;
    const std::string name = lowerName(item);
    if (contains(name, "chave")) return false;
    const int type = itemType(item);
    if (oneOf(type, {500, 501, 502, 505, 506, 507, 521}) || (type >= 1400 && type <= 1404)) return true;
    if (oneOf(type, {503, 504, 508, 509, 510, 550, 551, 552}) || (type >= 515 && type <= 520) ||
        (type >= 600 && type <= 612))
        return false;
    if (type >= 1 && type <= 3) return true;
    return containsAny(name, {"pocao", "poção", "elixir", "remedio", "cura", "mana", "reviv", "hp", "mp", "exp", "buff",
                              "crescimento"});
}

// Matches by template number first and by name second. In bagUse a match skips the quantity
// dialog, so a stack is used one piece at a time.
bool isTransferScroll(const json& item) {
    static constexpr std::int64_t kScrolls[] = {3,    122,  286,  287,  711,  712,  713,  714,  715,  716,
                                                717,  995,  999,  1033, 1034, 1036, 1363, 1397, 1405, 1406,
                                                1482, 1483, 1484, 1515, 1615, 1868, 2126, 2844, 2946, 2948,
                                                2949, 2950, 3552, 3722, 4941, 4942, 6274, 6275, 91363};
    const std::int64_t id = templateOrTid(item);
    if (std::find(std::begin(kScrolls), std::end(kScrolls), id) != std::end(kScrolls)) return true;
    // Reads the raw names and not the display name, so the generated "Item N" text plays no part.
    std::string name = nameString(item);
    if (name.empty()) name = jsonString(item, "itemName");
    name = lower(name);
    return contains(name, "pergaminho de transfer") || contains(name, "pergaminho de transporte");
}

// Tries the template number, then the icon code, the resource code and finally the names. A number
// other than 735 does not settle the matter; the later tests still run.
bool isGoldenTigerPet(const json& pet, const json& creature) {
    std::int64_t tid = 0;
    for (const char* key : {"tid", "creatureTemplateId", "creature_template_id"}) {
        tid = wholeNumber(pet, key);
        if (tid != 0) break;
    }
    // The creature's id counts only when the pet has no number of its own: pet tid 12 with
    // creature id 735 does not pass the test below.
    if (tid == 0) tid = wholeNumber(creature, "id");
    if (tid == 735) return true;
    // Looks up the first key in the pet and then the creature before trying the second key, so a
    // creature's iconCode comes ahead of a pet's imgCode.
    auto firstText = [&](const char* a, const char* b) {
        for (const char* key : {a, b}) {
            std::string own = jsonFieldText(pet, key);
            if (!own.empty()) return own;
            std::string other = jsonFieldText(creature, key);
            if (!other.empty()) return other;
        }
        return std::string();
    };
    if (firstText("iconCode", "imgCode") == "3060100100015") return true;
    if (firstText("resCode", "resourceCode") == "2060100100015") return true;
    const std::string names = lower(jsonFieldText(pet, "petName") + " " + jsonFieldText(pet, "name") + " " +
                                    jsonFieldText(pet, "n") + " " + jsonFieldText(creature, "name"));
    return contains(names, "tigre dourado") || contains(names, "golden tiger");
}

int itemSlotId(const json& item) { return clampToInt<int>(std::trunc(jsonNumberOr(item, "slotId", 0.0))); }

// The result is not empty: an item without either name and with templateId 995 becomes "Item 995".
std::string itemDisplayName(const json& item) {
    std::string name = jsonFieldText(item, "name");
    if (name.empty()) name = jsonFieldText(item, "itemName");
    if (name.empty()) name = "Item " + numberText(jsonNumberOr(item, "templateId", 0.0));
    return name;
}

std::string trimWhitespace(std::string text) {
    constexpr const char* kBlank = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlank);
    // Both ends are inclusive, hence the + 1: for "  ab " first is 2, last is 3 and the length is
    // 2. All-blank text has already returned above.
    return text.substr(first, last - first + 1);
}

// Null, false, zero and the empty string are false. The string "0" is true, and so are empty
// arrays and objects.
bool jsonMemberTruthy(const json& value, const char* key) {
    const json* member = jsonFind(value, key);
    if (!member || member->is_null()) return false;
    if (member->is_boolean()) return jsonAsBool(*member);
    if (member->is_number_float()) return jsonAsDouble(*member, std::nan("")) != 0.0;  // NaN != 0
    if (member->is_number_integer()) return jsonAsInt64(*member) != 0;
    if (member->is_string()) return !jsonAsString(*member).empty();
    return true;  // object, array, binary
}

bool isPetUsableItem(const nlohmann::json& item) {
    // A recognised potion passes whatever its name. For the rest, the name must be a real string
    // containing one of the words; bagUse relies on this answer outside battle only.
    if (potionKind(item)) return true;
    const json* name = jsonFind(item, "name");
    if (!name || !name->is_string()) return false;
    // This local hides the helper lower() inside the function, so the loop below does the
    // lower-casing itself.
    std::string lower = jsonAsString(*name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* word : {"mascote", "pet", "lealdade", "longevidade"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace qz
