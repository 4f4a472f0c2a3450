// Defensive readers of battle steps and the small markup helper of the
// floating texts.
#include "battle/playback/PlaybackReaders.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

namespace {

std::string stringMember(const nlohmann::json& obj, std::string_view key) { return jsonString(obj, key); }

// Ids of an array member: numbers truncated, strings by their leading
// integer, anything else -1; only ids of 0 or more kept, `skip` dropped too.
std::vector<int> idList(const nlohmann::json& obj, std::string_view key, int skip) {
    std::vector<int> ids;
    const nlohmann::json* list = jsonFind(obj, key);
    if (!list || !list->is_array()) return ids;
    for (const nlohmann::json& e : *list) {
        // Elements that give no usable id become -1 here, and the sign test on the next line drops
        // them, so one bad element doesn't spoil the rest of the list. Order and duplicates are
        // kept.
        const int id = jsonAsInt(e, -1, kJsonIntegerText);
        if (id >= 0 && id != skip) ids.push_back(id);
    }
    return ids;
}

}  // namespace

double battleNum(const nlohmann::json& obj, std::string_view key, double fallback) {
    return jsonNumOr(obj, key, fallback);
}

double jsonNumber(const nlohmann::json& value, double fallback) { return jsonAsNumber(value, fallback); }

int facingFromVector(float dx, float dy) {
    // An axis wins when its component is more than 2.4 times the other, otherwise the diagonal
    // does. (5, 2) gives 2 because 5 > 4.8, while (4, 2) gives 1.
    constexpr float k = 2.4f;
    if (dx > 0.0f && dy > 0.0f) return dx > k * dy ? 2 : (dy > k * dx ? 0 : 1);
    if (dx > 0.0f) return dx > k * -dy ? 2 : (-dy > k * dx ? 4 : 3);
    if (dy > 0.0f) return -dx > k * dy ? 6 : (dy > k * -dx ? 0 : 7);
    // Both components are 0 or less here. A zero vector fails both strict comparisons and so faces
    // 5.
    return -dx > k * -dy ? 6 : (-dy > k * -dx ? 4 : 5);
}

void appendBattleFxText(std::string& markup, const std::string& cls, float x, float y, float fontSize,
                        float opacity, const std::string& text) {
    char alpha[16];
    // The clamp bounds the printed number to 0.00 through 1.00, which fits the buffer easily.
    std::snprintf(alpha, sizeof alpha, "%.2f", static_cast<double>(std::clamp(opacity, 0.0f, 1.0f)));
    // Only `text` is escaped. `cls` goes into the attribute unchanged, so it must be plain class
    // names.
    markup += "<div class=\"fx " + cls + "\" style=\"left:" + formatFixed1(x - 80.0f) +
              "dp; top:" + formatFixed1(std::max(y, 2.0f)) + "dp; font-size:" + formatFixed1(fontSize) +
              "dp; opacity:" + alpha + ";\">" + escapeRml(text) + "</div>";
}

std::string stepTigreFx(const nlohmann::json& obj) { return stringMember(obj, "tigreFx"); }
std::string stepCoelhaFx(const nlohmann::json& obj) { return stringMember(obj, "coelhaFx"); }
std::string stepJadeFx(const nlohmann::json& obj) { return stringMember(obj, "jadeFx"); }
std::string stepRelutanteFx(const nlohmann::json& obj) { return stringMember(obj, "relutanteFx"); }

std::vector<int> stepJadeTargets(const nlohmann::json& obj) { return idList(obj, "jadeAlvos", -1); }

std::vector<int> stepRelutanteTargets(std::pair<int, int> ids, const nlohmann::json& obj) {
    const auto [caster, target] = ids;
    std::vector<int> list = idList(obj, "relutanteAlvos", caster);
    // The step's own target fills in when nothing is left after filtering. With ids {3, 7} and a
    // list holding just 3, the caster is dropped and the result is {7}.
    if (list.empty() && target >= 0 && target != caster) list.push_back(target);
    return list;
}

int stepInt(const nlohmann::json& obj, std::string_view key) {
    const nlohmann::json* v = jsonFind(obj, key);
    // A missing key and a value of an unusable type both answer -1, so callers can't tell them
    // apart.
    return v ? jsonAsInt(*v, -1, kJsonIntegerText) : -1;
}

}  // namespace qz
