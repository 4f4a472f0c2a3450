// The hotbar in battle: an item, a character skill or a pet skill starts the
// matching choice; which level of a pet skill the fighting pet knows; and
// which items may be used in battle at all.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr int kHotbarSlots = 30;

// Still in the turn's wait: no prompt, the battle over, or a round playing.
bool notMyTurn(const BattleMembers& b) { return !b.cmdReady || b.battleEnded || b.playing; }
// Covers a command that is queued, one awaiting its answer, and one scheduled for a later send; a
// cmdSendAt of 0 means nothing is scheduled.
bool alreadyActed(const BattleMembers& b) { return b.cmdQueued || b.cmdSent || b.cmdSendAt > 0.0; }

// Returns true even when it only shows the toast, so the caller treats the slot as handled either
// way.
bool useItemShortcut(Game& game, std::int64_t templateId) {
    const json& items = jsonMember(game.inventory, "items");
    if (items.is_array()) {
        for (const json& item : items) {
            if (jsonInt64(item, "templateId", 0, kJsonLoose) != templateId) continue;
            // A stack without a quantity counts as 1. The negated comparison also skips NaN, which
            // a plain test for zero or less would let through.
            if (!(jsonNumOr(item, "quantity", 1.0) > 0.0)) continue;
            const std::int64_t instanceId = jsonId(item, "instanceId");
            if (instanceId >= 1) {
                game.battleUseItem(instanceId);
                return true;
            }
            break;
        }
    }
    game.showToast("Esse item acabou na mochila.");
    return true;
}

void usePetSkillShortcut(Game& game, std::int64_t id) {
    BattleMembers& b = *game.battle;
    // The order of these tests picks the message: waiting for the turn comes before having acted,
    // and that before whose phase it is.
    if (notMyTurn(b)) {
        game.showToast("Espere a vez do mascote para usar a magia dele.");
    } else if (alreadyActed(b)) {
        game.showToast("Voce ja agiu neste turno.");
    } else if (b.petPhase) {
        // petSkillLevel answers 0 for a skill the pet lacks, -1 for a level not learned yet, and
        // otherwise a level of 1 or more that can be cast. It also refreshes the skill's record in
        // skillTable before battleChooseSkill is called.
        const int level = game.petSkillLevel(id);
        if (level == 0) {
            game.showToast("O mascote em luta nao tem essa magia.");
        } else if (level == -1) {
            game.showToast("O mascote ainda nao aprendeu esse nivel da magia.");
        } else {
            b.petMagicOpen = false;
            game.battleChooseSkill(id, level, true);
        }
    } else {
        game.showToast("Magia do mascote: use na vez do mascote.");
    }
}

void useSkillShortcut(Game& game, std::int64_t id) {
    BattleMembers& b = *game.battle;
    if (notMyTurn(b)) {
        game.showToast("Espere o seu turno para usar a magia.");
    } else if (alreadyActed(b)) {
        game.showToast("Voce ja agiu neste turno.");
    } else if (b.petPhase) {
        game.showToast("Na vez do mascote so da pra usar as magias dele.");
    } else {
        // A skill missing from skillTable is still tried, at level 1 and without the kind test.
        int level = 1;
        if (const auto it = b.skillTable.find(id); it != b.skillTable.end()) {
            if (it->second.kind != 0 && it->second.kind != 1) {
                game.showToast("So magias ativas do personagem podem ser usadas na sua vez.");
                return;
            }
            // Raises a record whose level is 0, the default of SkillInfo, to 1.
            level = std::max(1, it->second.level);
        }
        game.battleChooseSkill(id, level, false);
    }
}

// Whether a level entry is learned: a boolean as it is, else a non-zero number.
bool learned(const json& level) {
    const json& v = jsonMember(level, "learned");
    if (v.is_boolean()) return jsonAsBool(v);
    return jsonAsNumber(v, 0.0) != 0.0;
}

int clampedInt(double v, int fallback) {
    // NaN is the one value that differs from itself. It has to be caught here, since clamp would
    // pass it on and converting it to int is undefined.
    if (!(v == v)) return fallback;
    // Clamping before the cast keeps the conversion defined: 3000000000 becomes 2147483647, and
    // 2.9 is cut to 2.
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// A number from the level entry, else from the skill entry, else `fallback`.
double levelOrSkill(const json& level, const json& skill, const char* key, double fallback) {
    // The presence of the key decides, not its value, so a 0 in the level entry still overrides
    // the skill entry.
    if (jsonHas(level, key)) return jsonNumOr(level, key, fallback);
    return jsonNumOr(skill, key, fallback);
}

// Folds the accented letters the item names use to plain ones, then
// lower-cases ASCII.
std::string foldName(const std::string& name) {
    // The keys are strings because each accented letter takes more than one byte in UTF-8.
    static const std::array<std::pair<const char*, char>, 18> kFolds = {{
        {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"Á", 'a'}, {"é", 'e'}, {"ê", 'e'}, {"É", 'e'},
        {"í", 'i'}, {"Í", 'i'}, {"ó", 'o'}, {"ô", 'o'}, {"õ", 'o'}, {"Ó", 'o'}, {"ú", 'u'}, {"Ú", 'u'},
        {"ç", 'c'}, {"Ç", 'c'},
    }};
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        bool folded = false;
        for (const auto& [from, to] : kFolds) {
            const std::string_view f(from);
            if (name.compare(i, f.size(), f) == 0) {
                out += to;
                // Skips all bytes of the accented letter while one plain letter is written:
                // "Poção" goes in as 7 bytes and comes out as "pocao" in 5.
                i += f.size();
                folded = true;
                break;
            }
        }
        if (folded) continue;
        const char ch = name[i++];
        // Bytes outside A to Z are copied unchanged, so accented letters missing from the table
        // survive intact.
        out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    return out;
}

bool containsAny(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.find(w) != std::string::npos; });
}

}  // namespace

// True means that the slot was dealt with, even if only by a toast; false means an empty slot or a
// kind not known here.
bool Game::battleUseShortcut(int slot) {
    BattleMembers& b = *battle;
    // Out-of-range slots move to the nearest end: 35 becomes 29 and -2 becomes 0.
    const int index = std::clamp(slot, 0, kHotbarSlots - 1);
    if (index >= static_cast<int>(b.hotbar.size())) return false;
    // Copied, so the entry stays the same whatever the calls below do to the hotbar.
    const HotbarEntry entry = b.hotbar[static_cast<std::size_t>(index)];
    if (entry.id == 0) return false;
    if (entry.kind == "item") return useItemShortcut(*this, entry.id);
    if (entry.kind == "petskill") {
        usePetSkillShortcut(*this, entry.id);
        return true;
    }
    if (entry.kind == "skill") {
        useSkillShortcut(*this, entry.id);
        return true;
    }
    return false;
}

// Searches the skills of the combatant at kOwnPetPosition for the entry with this exact id, as
// each level has its own. Besides returning the level, it writes what the pet's data says into
// skillTable.
int Game::petSkillLevel(std::int64_t skillId) {
    BattleMembers& b = *battle;
    const auto pet = b.combatants.find(kOwnPetPosition);
    if (skillId <= 0 || pet == b.combatants.end() || !pet->second.petSkills.is_array()) return 0;
    for (const json& skill : pet->second.petSkills) {
        // Held by value because a skill without a track gets a one-entry track built in its place.
        json track = jsonMember(skill, "levelTrack");
        if (!track.is_array()) {
            std::int64_t id = jsonHas(skill, "skillId") ? jsonId(skill, "skillId") : jsonId(skill, "id");
            // The stand-alone entry is marked learned and has no level, so a match on it returns
            // 1.
            track = json::array({json{{"skillId", id}, {"learned", true}}});
        }
        for (const json& level : track) {
            if (jsonId(level, "skillId") != skillId) continue;
            // Returns before skillTable is touched, so asking about an unlearned level creates no
            // record.
            if (!learned(level)) return -1;
            // Creates an empty record when the table has none for this id. The name, type, target
            // type and icon below keep their old values where the pet's data lacks them.
            SkillInfo& def = b.skillTable[skillId];
            if (const json* name = jsonFind(skill, "name"); name && name->is_string()) def.name = jsonAsString(*name);
            if (jsonHas(skill, "type")) def.type = clampedInt(jsonNumOr(skill, "type", def.type), def.type);
            if (jsonHas(skill, "targetType"))
                def.targetType = clampedInt(jsonNumOr(skill, "targetType", def.targetType), def.targetType);
            if (const json* icon = jsonFind(skill, "iconCode"); icon && icon->is_string())
                def.iconCode = jsonAsString(*icon);
            // Unlike the fields above, these three do not keep old values: with the key in neither
            // entry they go back to 1, -1 and 0.
            def.targetNum = std::max(1, clampedInt(levelOrSkill(level, skill, "targetNum", 1.0), 1));
            def.areaAttack = clampedInt(levelOrSkill(level, skill, "areaAttack", -1.0), -1);
            def.useMp = levelOrSkill(level, skill, "useMp", 0.0);
            // Never below 1, so a learned level cannot be mistaken for the 0 and -1 answers.
            return std::max(1, clampedInt(jsonNumOr(level, "level", 1.0), 1));
        }
    }
    return 0;
}

// Tries the template id, then the item type, and only then the name. The words below are plain
// lower case because they are compared with the folded name.
bool potionKind(const json& item) {
    const std::int64_t templateId = jsonInt64(item, "templateId", 0, kJsonLoose);
    if (templateId == 125 || templateId == 126 || templateId == 127 || templateId == 322 || templateId == 2570)
        return true;
    if (jsonNumOr(item, "itemType", 0.0) == 501.0) return true;
    const std::string name = foldName(jsonString(item, "name"));
    // One of these words is enough by itself, whatever else the name says.
    if (containsAny(name, {"vermelh", "vida", "sangue", "azul", "mana", "mp", "restaura", "orvalho", "milagres",
                           "elixir de mana", "pocao limpida"}))
        return true;
    // The remaining names need a word for the form and another for the effect. "Poção de Cura"
    // folds to "pocao de cura" and passes with "pocao" and "cura"; "Bolsa de Couro" has "bolsa"
    // but no effect word and is turned down.
    if (!containsAny(name, {"pilula", "capsula", "comprimido", "bolsa", "elixir", "remedio", "medicamento", "frasco",
                            "pocao"}))
        return false;
    return containsAny(name, {"vida", "hp", "sangue", "vermelh", "cura", "mana", "mp", "azul", "espirito",
                              "energia"});
}

}  // namespace qz
