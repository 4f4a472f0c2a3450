// The player's skills document, the skill table merged from it, and the
// readers the combat windows share.
#include "battle/ui/Skills.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/ui/SkillsRead.h"
#include "game/Game.h"
#include "app/render/Renderer.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

// Reads a number as a double and cuts it toward zero, so 3.9 gives 3 and -3.9 gives -3. Values
// beyond the int range stop at its ends: 1e12 becomes 2147483647.
int skillInt(const json& obj, const char* key, int fallback) {
    const double v = jsonNumOr(obj, key, static_cast<double>(fallback));
    // Only NaN differs from itself. It has to leave here, because std::clamp would let it through
    // and casting NaN to an integer is undefined.
    if (!(v == v)) return fallback;
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

std::int64_t skillInt64(const json& obj, const char* key, std::int64_t fallback) {
    const double v = jsonNumOr(obj, key, static_cast<double>(fallback));
    if (!(v == v)) return fallback;
    // The bounds sit just inside the 64-bit range, about 9.22e18, so the cast stays defined. Since
    // the number passes through a double, whole values are exact up to 2^53.
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -9.2e18, 9.2e18));
}

bool skillFlag(const json& obj, const char* key) { return jsonNumOr(obj, key, 0.0) != 0.0; }

// The presence of "skillId" decides, not its value: a record that has the key never falls back on
// "id", even when "skillId" reads as 0.
std::int64_t skillIdOf(const json& record) {
    return jsonHas(record, "skillId") ? skillInt64(record, "skillId", 0) : skillInt64(record, "id", 0);
}

namespace {

const json& emptyArray() {
    // Static, so that readers returning a const reference can hand it out when the document has no
    // array, without the reference dangling.
    static const json empty = json::array();
    return empty;
}

const json& emptyObject() {
    static const json empty = json::object();
    return empty;
}

}  // namespace

// A family counts as learned by its own flag or by that of any single level in its track.
bool isSkillLearned(const json& family) {
    if (skillFlag(family, "isLearned")) return true;
    for (const json& level : skillLevelTrack(family))
        if (skillFlag(level, "learned")) return true;
    return false;
}

// The result refers into the family passed in, or to the shared empty array when the track is
// missing or is no array. Callers can loop over it unchecked, but must keep the family alive and
// unchanged meanwhile.
const json& skillLevelTrack(const json& family) {
    const json* track = jsonFind(family, "levelTrack");
    return track && track->is_array() ? *track : emptyArray();
}

// Builds between 1 and 10 slots, as many as the larger of "maxLevel" and the track's length. With
// maxLevel 3 and five track entries there are 5 slots; with maxLevel 15 there are 10. Slots past
// the end of the track get only a level number, counted from 1.
std::vector<SkillLevelSlot> skillLevelSlots(const json& family) {
    const json& track = skillLevelTrack(family);
    const int maxLevel = skillInt(family, "maxLevel", 1);
    // A negative maxLevel is raised to 0 before the cast; as an unsigned size it would turn huge
    // and yield 10 slots.
    const std::size_t wanted = std::max<std::size_t>(static_cast<std::size_t>(std::max(maxLevel, 0)), track.size());
    const std::size_t count = std::clamp<std::size_t>(wanted, 1, 10);
    std::vector<SkillLevelSlot> slots(count);
    for (std::size_t i = 0; i < count; ++i) {
        SkillLevelSlot& slot = slots[i];
        slot.level = static_cast<int>(i) + 1;
        if (i < track.size()) {
            const json& level = track[i];
            slot.skillId = skillInt64(level, "skillId", 0);
            slot.level = skillInt(level, "level", static_cast<int>(i) + 1);
            slot.learned = skillFlag(level, "learned");
        }
    }
    // Without a track the family itself fills the first slot, which exists because the count is at
    // least 1. The current id is preferred over the family's general ones.
    if (track.empty()) {
        const char* key = jsonHas(family, "currentSkillId") ? "currentSkillId"
                          : jsonHas(family, "skillId")      ? "skillId"
                                                            : "id";
        slots[0].skillId = skillInt64(family, key, 0);
        slots[0].learned = isSkillLearned(family);
    }
    return slots;
}

// The last learned entry in track order wins, whatever its "level" says, so the result is the
// highest level only if the track is sorted upwards. It is 0 when nothing is learned.
std::int64_t learnedSkillId(const json& family) {
    std::int64_t id = 0;
    for (const json& level : skillLevelTrack(family))
        if (skillFlag(level, "learned")) id = skillInt64(level, "skillId", 0);
    return id;
}

// Returns a reference into the family, so it lives no longer than the family does. Without a
// filled "skills" array the family stands in for its own record, and anything but an object yields
// the shared empty object.
const json& lowestSkillLevel(const json& family) {
    const json* skills = jsonFind(family, "skills");
    if (skills && skills->is_array() && !skills->empty()) {
        const json* best = nullptr;
        double bestLevel = 0.0;
        for (const json& record : *skills) {
            // A record without a level counts as 99, so it loses to records with lower levels. The
            // strict comparison keeps the first of equals: levels 3, 1, 1 pick the second record.
            const double level = jsonNumOr(record, "level", 99.0);
            if (!best || level < bestLevel) best = &record, bestLevel = level;
        }
        return *best;
    }
    return family.is_object() ? family : emptyObject();
}

// The rank is the position in the list counted from 1, which leaves 0 to mean that the code is not
// listed.
int skillCodeRank(const std::string& code) {
    static const std::array<const char*, 12> kOrder = {
        "SKILL493201", "SKILL494301", "SKILL494401", "SKILL505101", "SKILL505201", "SKILL505301",
        "SKILL504501", "SKILL504601", "SKILL504701", "SKILL504801", "SKILL504901", "SKILL505001"};
    for (std::size_t i = 0; i < kOrder.size(); ++i)
        if (code == kOrder[i]) return static_cast<int>(i) + 1;
    return 0;
}

std::string skillKindName(int kind) {
    switch (kind) {
        case 1: return "Ativa";
        case 2: return "Passiva";
        case 3: return "Bônus";
        case 4: return "Funcional";
        case 5: return "Treino";
        default: return "Magia";
    }
}

// Numbers without a case, such as 8 and 10 to 13, give an empty string, whereas skillKindName
// always returns a word.
std::string skillTypeName(int type) {
    switch (type) {
        case 1: return "Físico";
        case 2: return "Projétil";
        case 3: return "Dano mágico";
        case 4: return "Projétil mágico";
        case 5: return "Cura";
        case 6: return "Estado";
        case 7: return "Limpa estado";
        case 9: return "Recuperação";
        case 14: return "Pesca";
        case 15: return "Plantio";
        case 16: return "Coleta";
        case 17: return "Culinária";
        case 18: return "Farmácia";
        case 19: return "Arma oculta";
        case 20: return "Costura";
        default: return {};
    }
}

// Halves move away from zero: 2.5 gives "3" and -2.5 gives "-3". NaN and the infinities give "0".
std::string roundedText(double value) {
    if (!std::isfinite(value)) return "0";
    // std::round rounds halves away from zero; the clamp keeps the cast defined.
    const double r = std::clamp(std::round(value), -9.2e18, 9.2e18);
    return std::to_string(static_cast<long long>(r));
}

std::string mpCostText(double cost) {
    // Written as a negated comparison so that NaN lands here too, along with zero and negative
    // costs.
    if (!(cost > 0.0)) return "sem custo";
    // A cost below 1 is a share of the MP: 0.05 reads "5% do MP", while 1 reads "1 MP" and 30
    // reads "30 MP".
    if (cost < 1.0) return roundedText(cost * 100.0) + "% do MP";
    return roundedText(cost) + " MP";
}

// Fills info from the first meta that holds the skill, either as its own id or as one of its
// levels. A name already set ends the call at once, so the same info can be passed over several
// pets and the first one to name the skill wins.
void readPetSkillMeta(const json& pet, std::int64_t skillId, PetSkillMetaInfo& info) {
    if (!info.name.empty() || !pet.is_object()) return;
    const json* metas = jsonFind(pet, "petSkillMeta");
    if (!metas || !metas->is_array()) return;
    for (const json& meta : *metas) {
        if (!meta.is_object()) continue;
        const json* trackMember = jsonFind(meta, "levelTrack");
        const json& track = trackMember && trackMember->is_array() ? *trackMember : emptyArray();
        // When only the meta's own id matches, info.level keeps the value it came with, and the
        // next-level lookup below depends on that value.
        bool match = skillInt64(meta, "skillId", 0) == skillId;
        for (const json& level : track) {
            if (skillInt64(level, "skillId", 0) != skillId) continue;
            match = true;
            info.level = skillInt(level, "level", 1);
            info.desc = jsonText(level, "desc");
        }
        if (!match) continue;
        info.name = jsonText(meta, "name");
        // The text of the matching level goes first; the meta's general description only fills a
        // gap.
        if (info.desc.empty()) info.desc = jsonText(meta, "description");
        info.levelCount = static_cast<int>(std::min<std::size_t>(track.size(), 1000000));
        if (info.level > 0) {
            for (const json& level : track) {
                // Looks for the entry one level up by its number, not its position: at level 2 it
                // seeks level 3. At the top of the track nothing matches and the next-level fields
                // stay as they were.
                if (skillInt(level, "level", 1) != info.level + 1) continue;
                info.nextLevel = info.level + 1;
                info.nextDesc = jsonText(level, "desc");
                break;
            }
        }
        return;
    }
}

// Breaks at real newlines and at the two characters backslash and n. Empty pieces are dropped, so
// "a", two breaks and "b" give two lines, and an empty text gives none.
std::vector<std::string> splitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool newline = text[i] == '\n';
        const bool escaped = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
        if (!newline && !escaped) {
            piece += text[i];
            continue;
        }
        // Skips the n of the escaped pair, which would otherwise begin the next line.
        if (escaped) ++i;
        if (!piece.empty()) lines.push_back(std::move(piece));
        // A moved-from string has an unspecified content, so it is cleared before the next line is
        // gathered.
        piece.clear();
    }
    if (!piece.empty()) lines.push_back(std::move(piece));
    return lines;
}

// Unlike splitTextLines, this keeps blank lines, since each break becomes its own tag. Escaping
// comes first; done afterwards it would turn the inserted tags into visible text.
std::string textToRmlLines(const std::string& text) {
    const std::string escaped = escapeRml(text);
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\n') {
            out += "<br/>";
        } else if (escaped[i] == '\\' && i + 1 < escaped.size() && escaped[i + 1] == 'n') {
            out += "<br/>";
            ++i;
        } else {
            out += escaped[i];
        }
    }
    return out;
}

// A null element is simply not hit, so callers such as hotbarSlotAt can pass the result of
// GetElementById straight in.
bool pointInElement(Rml::Element* element, float x, float y) {
    if (!element || !element->IsVisible(true)) return false;
    // The element's own test follows the transforms of its ancestors (the
    // HUD blocks are scaled); its untransformed offset box would miss a
    // scaled hotbar slot entirely.
    return element->IsPointWithinElement({x, y});
}

// The centre is the average of the grid points that hit the element, taken every 2 pixels, which
// holds for scaled elements as well. cx and cy are written only when the result is true.
bool elementCentre(Rml::Element* element, float width, float height, float& cx, float& cy) {
    if (!element) return false;
    // Only grid points near the element's box on the screen can hit it: the
    // same grid is sampled over that box alone (with a margin far wider than
    // any rounding of the transforms), instead of over the whole window,
    // which took a pointer drag over the hotbar a quarter of a million tests.
    if (!element->IsVisible(true)) return false;
    element->ensureLayout();  // as the point test would, before its box is read
    float fromX = 0.0f, fromY = 0.0f, toX = width, toY = height;
    // Elements made of inline fragments skip the box and are sampled over the whole window, as are
    // those whose box is not finite.
    if (!element->box().inlineFragments) {
        Rml::Rectanglef box;
        if (!Rml::Paint::elementScreenBox(element, box)) return false;  // not laid out: nothing of it is hit
        if (std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) && std::isfinite(box.height)) {
            constexpr float kMargin = 4.0f;
            // Grid points are the even pixels from 0.
            fromX = std::max(0.0f, std::floor((box.x - kMargin) / 2.0f) * 2.0f);
            fromY = std::max(0.0f, std::floor((box.y - kMargin) / 2.0f) * 2.0f);
            toX = std::min(width, box.x + box.width + kMargin);
            toY = std::min(height, box.y + box.height + kMargin);
        }
    }
    double sumX = 0.0, sumY = 0.0;
    long hits = 0;
    for (float y = fromY; y <= toY; y += 2.0f) {
        for (float x = fromX; x <= toX; x += 2.0f) {
            if (!pointInElement(element, x, y)) continue;
            sumX += x, sumY += y, ++hits;
        }
    }
    // No hit is possible for a visible element too, for instance one outside the window or one
    // thin enough to fall between grid points.
    if (hits == 0) return false;
    cx = static_cast<float>(sumX / static_cast<double>(hits));
    cy = static_cast<float>(sumY / static_cast<double>(hits));
    return true;
}

void Game::hotbarSlotCentre(int slot, float& x, float& y) {
    // Set first as the fallback: with no document, slot or renderer, or no point hit, the caller
    // still gets this fixed point and no sign of failure.
    x = 5.0f, y = 5.0f;
    Rml::ElementDocument* doc = hudDoc;
    Rml::Element* element = doc ? doc->GetElementById("hs-" + std::to_string(slot)) : nullptr;
    if (!element || !renderer) return;
    float cx = 0.0f, cy = 0.0f;
    if (elementCentre(element, static_cast<float>(renderer->pixelWidth()), static_cast<float>(renderer->pixelHeight()), cx,
                      cy))
        x = cx, y = cy;
}

// ---- the "onShowSkill" push ----

namespace {

// Merges one pushed record into the table's entry. Name and description keep the first text found,
// while kind, type, target and costs take the newest value and keep the old one if the record
// lacks it.
void mergeSkillRecord(SkillInfo& info, const json& element) {
    const std::string icon = jsonText(element, "iconCode");
    if (info.iconCode.empty()) {
        info.iconCode = icon;
    } else if (icon.size() >= 9 && icon.compare(0, 9, "414020017") == 0) {
        // Celestial weapon levels carry a second icon that replaces the first.
        const std::string code = jsonText(element, "skillCode");
        if (code.size() >= 8 && code.compare(0, 8, "SKILL714") == 0) info.iconCode = icon;
    }
    if (info.name.empty()) info.name = jsonText(element, "name");
    // Only an unset level is filled. forgetSkills puts levels back to 0, which is what lets the
    // next push set them again.
    if (info.level <= 0) info.level = skillInt(element, "level", 1);
    info.kind = skillInt(element, "kind", info.kind);
    info.type = skillInt(element, "type", info.type);
    info.targetType = skillInt(element, "targetType", info.targetType);
    info.areaAttack = skillInt(element, "areaAttack", info.areaAttack);
    info.useMp = jsonNumOr(element, "useMp", info.useMp);
    info.useSp = jsonNumOr(element, "useSp", info.useSp);
    // Falls back on 1 and not on the stored value, so a record without the key resets it.
    info.targetNum = skillInt(element, "targetNum", 1);
    for (const char* key : {"description", "desc", "info"}) {
        if (!info.description.empty()) break;
        info.description = jsonText(element, key);
    }
}

}  // namespace

// Stores the pushed document whole, then merges its records into the skill table. Entries the push
// does not mention stay in the table.
void Game::skillsEvent(const std::string& name, const json& payload) {
    if (name != "onShowSkill") return;
    // The document may come bare or as the first element of an argument array. An empty array
    // fails the object test below and changes nothing.
    const json& doc = payload.is_array() && !payload.empty() ? payload[0] : payload;
    if (!doc.is_object()) return;
    battle->skills.skillsDoc = doc;
    const json* families = jsonFind(battle->skills.skillsDoc, "families");
    if (families && families->is_array()) {
        for (const json& family : *families) {
            const json* skills = jsonFind(family, "skills");
            if (!skills || !skills->is_array()) continue;
            for (const json& element : *skills) {
                const std::int64_t id = skillIdOf(element);
                if (id <= 0) continue;
                // Indexing creates the entry the first time an id appears; ids of 0 or less were
                // skipped above, so they never get one.
                mergeSkillRecord(battle->skillTable[id], element);
            }
        }
    }
    battle->skillsDirty = true;
}

// Drops the document and the levels but keeps the table's entries, so shortcutIconPath can still
// find icons by id. Closing the window also matters to hotbarPointer, which ignores the pointer
// while it is open.
void Game::forgetSkills() {
    SkillsState& s = battle->skills;
    s.skillsDoc = json::object();
    for (auto& [id, info] : battle->skillTable) info.level = 0;
    s.skillsOpen = false;
    battle->skillsDirty = true;
}

// ---- pet skill icons ----

namespace {

// Searches the pets in the order given and then the skill table. The pointers must not be null.
std::string petListIcon(const Game& game, const std::vector<const json*>& pets, std::int64_t id) {
    if (id <= 0) return {};
    for (const json* pet : pets) {
        const json* list = jsonFind(*pet, "petSkillList");
        if (!list || !list->is_array()) continue;
        for (const json& entry : *list) {
            const std::int64_t entryId =
                jsonHas(entry, "skillId") ? skillInt64(entry, "skillId", 0) : skillInt64(entry, "sid", 0);
            if (entryId != id) continue;
            std::string icon = jsonText(entry, "iconCode");
            // An entry with the right id but no icon does not end the search; a later entry or pet
            // may still have one.
            if (!icon.empty()) return icon;
        }
    }
    const auto it = game.battle->skillTable.find(id);
    return it == game.battle->skillTable.end() ? std::string() : it->second.iconCode;
}

}  // namespace

// Tries the id itself first, then its relatives in the pets' skill metas. For id 12 in a meta 10
// with levels 11, 12 and 13, the order is 12, 10, 11, 12, 13, and the first icon found is
// returned.
std::string Game::petSkillIcon(std::int64_t skillId) const {
    if (skillId <= 0) return {};
    std::vector<const json*> pets;
    if (petsState->pets.is_array())
        for (const json& pet : petsState->pets) pets.push_back(&pet);
    // The active pet goes last, so the listed pets take precedence. The pointers refer into
    // petsState and serve only during this call.
    pets.push_back(&petsState->activePet);
    if (std::string icon = petListIcon(*this, pets, skillId); !icon.empty()) return icon;
    for (const json* pet : pets) {
        const json* metas = jsonFind(*pet, "petSkillMeta");
        if (!metas || !metas->is_array()) continue;
        for (const json& meta : *metas) {
            const json* track = jsonFind(meta, "levelTrack");
            if (!meta.is_object() || !track || !track->is_array()) continue;
            const bool holds = std::any_of(track->begin(), track->end(), [&](const json& level) {
                return skillInt64(level, "skillId", 0) == skillId;
            });
            if (!holds) continue;
            if (std::string icon = petListIcon(*this, pets, skillInt64(meta, "skillId", 0)); !icon.empty()) return icon;
            for (const json& level : *track)
                if (std::string icon = petListIcon(*this, pets, skillInt64(level, "skillId", 0)); !icon.empty())
                    return icon;
        }
    }
    return {};
}

}  // namespace qz
