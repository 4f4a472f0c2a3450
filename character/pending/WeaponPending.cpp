// Smallest bodies of shared helpers the weapon and title views call; their
// owners' versions replace these.
#include "character/pending/WeaponPending.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "game/Game.h"
#include "util/Json.h"

namespace qz {

// Reads loosely typed JSON members as numbers or text, and gives the weapon and title views their
// box styles, equipped-item lookup and gold confirmation. The readers take a missing member or an
// unsuitable type as the fallback, zero or empty text, so callers need no type checks of their
// own. The lookup reads the equipment document in characterState, and the confirmation holds its
// callback until the dialog is answered.
double jsonNumberOr(const nlohmann::json& value, const char* key, double fallback) {
    const nlohmann::json* m = jsonFind(value, key);
    if (!m) return fallback;
    if (m->is_boolean()) return m->get<bool>() ? 1.0 : 0.0;
    if (m->is_number()) return jsonAsDouble(*m, fallback);
    if (m->is_string()) {
        const std::string& s = m->get_ref<const std::string&>();
        if (s.empty()) return fallback;
        // atof gives 0 for text that does not begin with a number, so "abc" yields 0 here, while
        // jsonNumberParsed would return the fallback.
        const double v = std::atof(s.c_str());
        return std::isfinite(v) ? v : fallback;
    }
    return fallback;
}

std::int64_t jsonFirstPositive(const nlohmann::json& document, std::initializer_list<std::string_view> keys) {
    if (!document.is_object()) return 0;
    for (std::string_view key : keys) {
        const nlohmann::json* m = jsonFind(document, key);
        if (!m) continue;
        double v = 0.0;
        if (m->is_string()) v = std::atof(m->get_ref<const std::string&>().c_str());
        else if (m->is_boolean()) v = m->get<bool>() ? 1.0 : 0.0;
        else if (m->is_number()) v = jsonAsDouble(*m, 0.0);
        else continue;
        const std::int64_t n = jsonAsInt64(nlohmann::json(v), 0);
        // The order of the keys decides. A value such as 0.9 truncates to 0 and the search moves
        // on to the next key.
        if (n > 0) return n;
    }
    return 0;
}

std::string jsonMemberText(const nlohmann::json& object, const char* name) {
    const nlohmann::json* m = jsonFind(object, name);
    if (!m) return {};
    if (m->is_string()) return m->get<std::string>();
    if (m->is_number_integer() || m->is_number_unsigned()) return m->dump();
    if (m->is_number_float()) {
        const double v = m->get<double>();
        char buf[64];
        // The 9e18 bound keeps the cast within long long, whose limit is about 9.22e18. So 3.0
        // prints as "3", 2.5 as "2.5" and 1e19 as "1e+19".
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e18)
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        else std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    return {};
}

std::string boxStyleFixed1(float x, float y, float width, float height) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "left:%.1fdp; top:%.1fdp; width:%.1fdp; height:%.1fdp;", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(width), static_cast<double>(height));
    return buf;
}

// The equipped item with this instance id: the equipment document's slots.
const nlohmann::json* Game::findEquippedById(std::int64_t id) {
    // Besides refusing bad ids, this keeps id 0 from matching a record whose instanceId is missing
    // and reads as 0. The pointer returned below points into the equipment document and lasts only
    // as long as that entry stays in place.
    if (id <= 0) return nullptr;
    const nlohmann::json& slots = jsonMember(characterState->equipment, "slots");
    if (!slots.is_array()) return nullptr;
    for (const nlohmann::json& item : slots)
        if (item.is_object() && jsonAsInt64(jsonMember(item, "instanceId"), 0, kJsonDecimalText) == id) return &item;
    return nullptr;
}

// The plainest confirmation before spending gold; the callback runs only on "go".
void Game::goldSpendConfirm(double amount, std::function<void()> callback) {
    char text[96];
    std::snprintf(text, sizeof text, "Gastar %.0f de ouro?", amount);
    // The callback is captured by value because the dialog may be answered after this call
    // returns. The dialog closes before the callback runs, so a dialog the callback opens is not
    // closed by it.
    confirmModal("Gastar ouro", text, "Confirmar", "Cancelar",
                 [this, callback](const std::string& act, const std::string&) {
                     modalClose();
                     if (act == "go" && callback) callback();
                 },
                 "");
}

// The constellation title dialog is not there yet: say so in the log.
void Game::constellationTitleModal() { SDL_Log("[titulos] dialogo do titulo de constelacao indisponivel"); }

// Skill-effect frames are fetched by the drawing on demand.
void Game::loadSkillEffect(int effectId) { (void)effectId; }

}  // namespace qz
