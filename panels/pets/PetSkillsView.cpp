// The lower half of the pet window's information view: the pet's skills,
// five slots a page on four pages, and its equipment in two rows of four.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelText.h"
#include "panels/pets/PetData.h"
#include "panels/pets/PetDetailViews.h"
#include "panels/pets/PetMarkup.h"
#include "panels/pets/PetsState.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Appends the skill rows and equipment buttons to the caller's markup string, reading a pet record
// whose fields may come under several names. The small readers reduce ids, slots and levels to
// bounded numbers before they are cast or used as an index. Drawing also leaves state behind:
// petSkillRows records the draggable skill of each visible row in pageSkillIds, and petEquipment
// refills petTips with the items its buttons refer to. The limit of 20 matches five slots on each
// of four pages.
constexpr std::size_t kMaxPetSkills = 20;

// Accepts an object, a text or a bare number; other kinds give 0, which callers take as no skill.
// Fractions are cut off, and the clamp keeps the cast within 64 bits.
std::int64_t petSkillIdOf(const json& element) {
    double v = 0.0;
    if (element.is_object())
        v = petValue(element, {"skillId", "sid", "id", "skill", "value"}, 0.0);
    else if (element.is_string())
        v = std::strtod(jsonAsString(element).c_str(), nullptr);
    else if (element.is_number())
        v = jsonAsDouble(element);
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -9.2e18, 9.2e18));
}

// Merges the lists in key order, dropping repeats and ids below 1. Lists [5, 7] and [7, 9] give 5,
// 7, 9. The order matters, because petSkillRows uses the position as the slot index when the slot
// itself names no skill.
std::vector<std::int64_t> collectedSkills(const json& pet) {
    std::vector<std::int64_t> ids;
    for (const char* key : {"skills", "skillList", "petSkillList", "exclusiveSkillList"}) {
        const auto it = pet.find(key);
        if (it == pet.end() || !it->is_array()) continue;
        for (const json& e : *it) {
            const std::int64_t id = petSkillIdOf(e);
            if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
            if (ids.size() >= kMaxPetSkills) return ids;
        }
    }
    return ids;
}

// The first non-zero of the slot's keys, else 0.
double slotValue(const json& pet, int n) {
    const std::string number = std::to_string(n);
    for (const std::string& key : {"skill" + number, "skillSlot" + number, "petSkill" + number, "p" + number}) {
        const double v = petValue(pet, {key}, 0.0);
        // A zero counts as not given and the next key is tried. Negative values are returned too,
        // since petSkillRows reads -1 as a locked slot.
        if (v != 0.0) return v;
    }
    return 0.0;
}

struct SkillMeta {
    int level = 1;
    std::string name;
    // Skill ids of levels 1 to 3 at indexes 0 to 2; 0 where the track names none.
    std::array<std::int64_t, 3> levelIds{};
};

// Finds the first metadata entry that names the skill, either by its own id or by one of the ids
// in its level track. With a track of 101, 102, 103 for levels 1 to 3, skill 102 gives level 2 and
// all three ids. Without a match the defaults remain: level 1, no name, no ids.
SkillMeta skillMetaOf(const json& pet, std::int64_t h) {
    SkillMeta m;
    const auto metas = pet.find("petSkillMeta");
    if (metas == pet.end() || !metas->is_array()) return m;
    for (const json& meta : *metas) {
        if (!meta.is_object()) continue;
        // Wrapping the one member keeps petSkillIdOf from falling back to the entry's other keys,
        // such as "id" or "value".
        bool match = petSkillIdOf(json{{"skillId", jsonMember(meta, "skillId")}}) == h;
        const auto track = meta.find("levelTrack");
        const bool hasTrack = track != meta.end() && track->is_array();
        if (hasTrack) {
            for (const json& t : *track) {
                if (!t.is_object() || petValue(t, {"skillId"}, 0.0) != static_cast<double>(h)) continue;
                match = true;
                // The level is set only together with a match, so entries that are skipped leave
                // the result untouched. An entry matched by its own id alone keeps level 1.
                m.level = static_cast<int>(std::clamp(std::trunc(petValue(t, {"level"}, 1.0)), 1.0, 3.0));
            }
        }
        if (!match) continue;
        m.name = petText(meta, {"name"});
        if (hasTrack) {
            for (const json& t : *track) {
                if (!t.is_object()) continue;
                const double level = petValue(t, {"level"}, 0.0);
                // Only exact levels 1, 2 and 3 pass, which keeps the array index within 0 to 2.
                if (level == 1.0 || level == 2.0 || level == 3.0)
                    m.levelIds[static_cast<std::size_t>(level) - 1] =
                        static_cast<std::int64_t>(std::clamp(petValue(t, {"skillId"}, 0.0), -9.2e18, 9.2e18));
            }
        }
        break;
    }
    return m;
}

// Qualities outside 1 to 6 give null, and the caller then draws no frame.
const char* equipmentFrame(int quality) {
    static const char* const kColours[6] = {"#1aff1a", "#1f6bff", "#c03bff", "#ff6a00", "#ff2020", "#f4f7ff"};
    return quality >= 1 && quality <= 6 ? kColours[quality - 1] : nullptr;
}

double jsonNumberOr(const json& object, std::initializer_list<const char*> keys, double fallback) {
    for (const char* key : keys) {
        const auto it = object.find(key);
        if (it == object.end()) continue;
        const double v = petValue(json{{"v", *it}}, {"v"}, fallback);
        // A value equal to the fallback is passed over like a missing key. With fallback 0, an
        // "instanceId" of 0 followed by an "id" of 7 gives 7.
        if (v != fallback) return v;
    }
    return fallback;
}

void petSkillRows(Game& game, std::string& out, const json& pet) {
    PetsState& s = *game.petsState;
    out += "<img class=\"piece\" src=\"web/pet-ptabs4.png\" style=\"left:305.1dp; top:92.8dp; width:20.0dp; "
           "height:173.0dp;\"/>";
    for (int i = 0; i < 4; ++i) {
        char tab[200];
        std::snprintf(tab, sizeof tab,
                      "<button class=\"ptab hit%s\" data-act=\"skpage\" data-id=\"%d\" style=\"top:%.1fdp; "
                      "height:42.3dp;\">%d</button>",
                      i == s.petSkillPage ? " on" : "", i, 92.8 + 43.3 * i, i + 1);
        out += tab;
    }
    const std::vector<std::int64_t> ids = collectedSkills(pet);
    // Three slots count as open when the record does not say; a value that is not finite opens
    // none.
    const double openValue = petValue(pet, {"skillOpenNum", "openSkillNum", "petSkillOpenNum", "skillSlotOpenNum"}, 3.0);
    const int open = std::isfinite(openValue) ? static_cast<int>(std::clamp(std::trunc(openValue), 0.0, 1000.0)) : 0;
    const int page = std::clamp(s.petSkillPage, 0, 3);
    for (int r = 0; r < 5; ++r) {
        // The index `a` counts from 0 and the slot number `n` from 1: row 2 of page 1 is index 7,
        // slot 8. The clamped page keeps the index within 0 to 19.
        const int a = 5 * page + r, n = a + 1;
        const double t = 92.8 + 35.13 * r;
        const double v = slotValue(pet, n);
        std::int64_t h = 0;
        // A skill named by the slot itself wins over the collected list. A slot marked -1 still
        // takes its list entry, which is then drawn dimmed as locked.
        if (v > 0.0)
            h = static_cast<std::int64_t>(std::clamp(std::trunc(v), 0.0, 9.2e18));
        else if (ids.size() > static_cast<std::size_t>(a))
            h = ids[static_cast<std::size_t>(a)];
        const bool locked = v == -1.0 || open < n;
        // Slots 1 to 3 never offer to be opened, even when they are locked.
        const bool openable = locked && n > 3;
        const bool filled = h >= 1 && !locked;
        const bool dim = locked;
        // petSkillDrag reads this on a press, so the array must follow the rows as drawn; 0 makes
        // a row undraggable.
        s.pageSkillIds[static_cast<std::size_t>(r)] = filled ? h : 0;

        SkillMeta meta;
        if (h >= 1) {
            meta = skillMetaOf(pet, h);
            if (meta.name.empty()) meta.name = "Magia " + std::to_string(h);
        }
        if (openable) petPieceImg(out, "pet-row-locked", 327.1, t, 174.8, 34.3);
        if (h > 0) {
            std::string path = game.shortcutIconPath("skill", h);
            if (path.empty()) path = iconPath(game.petSkillIcon(h));
            if (!path.empty()) {
                char style[200];
                // The text begins with the quote that closes the src attribute, so it must
                // directly follow the escaped path.
                std::snprintf(style, sizeof style,
                              "\" style=\"left:329.8dp; top:%.1fdp; width:27.8dp; height:27.8dp;%s\"/>", t + 4.7,
                              dim ? " opacity: 0.45;" : "");
                out += "<img class=\"piece\" src=\"" + escapeRml(path) + style;
            } else {
                petTextDiv(out, 329.8, t + 4.7, 27.8, 27.8, 12, "#ffe28a", "center", meta.name.substr(0, 1), nullptr);
            }
        }
        const int price = petSkillSlotCost(n);
        // A locked slot with a price shows that price instead of a name. Only the next slot to
        // open is at full strength: with 4 open, slot 5 is bright and slot 6 dimmed.
        if (openable && price > 0) {
            petTextDiv(out, 363.2, t + 9.5, 58, 15, 10, "#ffe28a", "left", fmtThousands(price) + " ouro",
                       n == open + 1 ? " overflow: hidden;" : " overflow: hidden; opacity: 0.45;");
        } else {
            petTextDiv(out, 363.2, t + 9.5, 58, 15, 10, "#ffe28a", "left",
                       h < 1 ? "Skill " + std::to_string(r + 1) : meta.name,
                       dim ? " overflow: hidden; opacity: 0.45;" : " overflow: hidden;");
        }
        if (!openable && filled) {
            // Lights one marker per level reached, so a level 2 skill shows two.
            for (int i = 0; i < 3 && meta.level >= i + 1; ++i) {
                const std::string marker = "pet-lvl" + std::to_string(i + 1) + "-on";
                petPieceImg(out, marker.c_str(), 424.6 + 12.25 * i, t + 10.8, 11.4, 15.5);
            }
            const std::string id = std::to_string(n) + ":" + meta.name;
            petPieceImg(out, "pet-excl-on", 465, t + 3, 32.7, 14.7);
            petHitButton(out, "sk-del", id, 463, t + 1.5, 37, 16);
            // Level 3 is the highest skillMetaOf reports, so the upgrade button ends there while
            // the delete button stays.
            if (meta.level < 3) {
                petPieceImg(out, "pet-pro-on", 465, t + 19.4, 32.7, 14.7);
                petHitButton(out, "sk-up", id, 463, t + 17.8, 37, 16);
            }
            char tip[240];
            // This hover area spans icon and name and ends at 423.1, just before the level
            // markers, which get tooltips of their own from 424.2 on.
            std::snprintf(tip, sizeof tip,
                          "<div class=\"hit\" data-skilltip=\"%lld\" data-skilltip-pet=\"1\" style=\"left:327.1dp; "
                          "top:%.1fdp; width:96.0dp; height:34.3dp;\"/>",
                          static_cast<long long>(h), t);
            out += tip;
            for (int i = 0; i < 3; ++i) {
                if (meta.levelIds[static_cast<std::size_t>(i)] <= 0) continue;
                std::snprintf(tip, sizeof tip,
                              "<div class=\"hit\" data-skilltip=\"%lld\" data-skilltip-pet=\"1\" style=\"left:%.1fdp; "
                              "top:%.1fdp; width:12.2dp; height:15.5dp;\"/>",
                              static_cast<long long>(meta.levelIds[static_cast<std::size_t>(i)]), 424.2 + 12.25 * i,
                              t + 10.8);
                out += tip;
            }
        }
        // Priced slots can only be opened in order, one after the last open slot. A slot without a
        // price gets its button wherever it stands.
        if (openable && (price < 1 || n == open + 1)) petHitButton(out, "sk-open", std::to_string(n), 463, t + 6, 37, 24);
    }
}

void petEquipment(Game& game, std::string& out, const json& pet) {
    PetsState& s = *game.petsState;
    // The tips are rebuilt along with the buttons, so items no longer worn leave no entry behind.
    s.petTips.clear();
    for (const char* container : {"petEquips", "petEquipments", "petEquipMap", "equips", "equipments"}) {
        const auto c = pet.find(container);
        if (c == pet.end() || !c->is_object()) continue;
        for (auto m = c->begin(); m != c->end(); ++m) {
            const json& e = m.value();
            if (!e.is_object()) continue;
            double slot = jsonNumberOr(e, {"slot"}, 0.0);
            // Records without a usable slot take it from their key in the map, so {"3": {...}}
            // goes to slot 3. A key that is not a number gives 0 and is rejected below.
            if (slot < 1.0) slot = std::strtod(m.key().c_str(), nullptr);
            // Item details may be nested; the first nested object found replaces the entry itself.
            // The pointer refers into the pet record, which must stay unchanged while it is in
            // use.
            const json* item = &e;
            for (const char* key : {"payload", "data", "itemData"}) {
                const auto it = e.find(key);
                if (it != e.end() && it->is_object()) {
                    item = &*it;
                    break;
                }
            }
            double instance = jsonNumberOr(e, {"instance_id", "instanceId", "id"}, 0.0);
            if (instance < 1.0) instance = jsonNumberOr(*item, {"id", "instanceId"}, 0.0);
            // Written as negated ranges so that a NaN is rejected too. What passes is a slot from
            // 1 to 8 after truncation and a finite id of at least 1.
            if (!(slot >= 1.0 && slot < 9.0) || !(instance >= 1.0) || !std::isfinite(instance)) continue;
            const int sl = static_cast<int>(slot);
            const long long id = static_cast<long long>(std::min(std::trunc(instance), 9.2e18));
            const std::string key = "pe:" + std::to_string(id);
            s.petTips[key] = *item;
            std::string icon = petText(*item, {"iconPath", "iconUrl"});
            if (icon.empty()) icon = iconPath(petText(*item, {"iconCode"}));
            if (icon.empty()) icon = iconPath(petText(e, {"iconCode"}));
            const double q = jsonNumberOr(*item, {"color"}, 0.0);
            const char* frame = equipmentFrame(std::isfinite(q) ? static_cast<int>(std::clamp(std::trunc(q), -1.0, 99.0)) : 0);
            // The data-tip value is the same key stored in petTips, so both must change together.
            // Slots run four to a row: slot 6 is column 1 of row 1, at left 370.27 and top 328.3.
            out += "<button class=\"pe hit\" data-act=\"pe-off\" data-id=\"" + std::to_string(id) + "\" data-tip=\"" + key +
                   "\" style=\"left:" + numText(327.8 + 42.47 * ((sl - 1) % 4), 1) + "dp; top:" +
                   numText(283.3 + 45.0 * ((sl - 1) / 4), 1) + "dp;\">";
            if (!icon.empty()) out += "<img src=\"" + escapeRml(icon) + "\"/>";
            if (frame) out += "<div class=\"q\" style=\"border-color:" + std::string(frame) + ";\"/>";
            out += "</button>";
        }
    }
}

}  // namespace

// petRebuild calls this for the information view only, so pageSkillIds and petTips are refreshed
// there and not in the attribute view.
void petInformationLower(Game& game, std::string& out, const json& pet) {
    petSkillRows(game, out, pet);
    petEquipment(game, out, pet);
}

}  // namespace qz
