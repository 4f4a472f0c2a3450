// The tooltip of the skill under the mouse: any element carrying
// "data-skilltip" (or "data-reqtip" for the learn requirements) and the HUD
// hotbar slots holding a skill or a pet skill. Desktop only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/EventScaling.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "battle/BattleState.h"
#include "battle/ui/SkillTipPlace.h"
#include "battle/ui/Skills.h"
#include "battle/ui/SkillsRead.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// In dp, and used only to decide on which side of the anchor the tooltip fits. placeSkillTip sets
// no width, so this must agree with the width the frame has in its document.
constexpr float kTipWidth = 236.0f;

// QZ_TIP_AT="x,y" (pixels): the mouse is moved there and the tooltip anchored there.
const std::optional<std::pair<float, float>>& tipAtHook() {
    // Read once and kept for the whole run. Both numbers must parse, otherwise there is no hook.
    static const std::optional<std::pair<float, float>> hook = []() -> std::optional<std::pair<float, float>> {
        const char* v = testHooks().tipAt.get();
        float x = 0.0f, y = 0.0f;
        if (v && std::sscanf(v, "%f,%f", &x, &y) == 2) return std::make_pair(x, y);
        return std::nullopt;
    }();
    return hook;
}

// What the tooltip is to describe. An id of 0 means nothing; a slot of 0 or more means the skill
// was found on the hotbar, which adds the key hint and puts the tooltip above the anchor.
struct TipTarget {
    std::int64_t id = 0;
    bool pet = false;
    int slot = -1;
};

// Empty texts and zeros stand for "not known". gatherTipData relies on that when it fills the gaps
// from the skill table, and tipContent leaves such parts out.
struct TipData {
    std::string name, iconCode, description, nextDescription;
    int level = 0, kind = 0, type = 0, targetNum = 0, maxLevel = 0, nextLevel = 0;
    double mp = 0.0;
};

// The first of the three members with a text wins, so an empty "description" still lets "desc" or
// "info" through.
std::string descriptionOf(const json& record) {
    for (const char* key : {"description", "desc", "info"}) {
        std::string text = jsonText(record, key);
        if (!text.empty()) return text;
    }
    return {};
}

// The own skill from the skills document: its record, its family's maximum
// level and the next level's description.
void ownSkillData(const json& doc, std::int64_t id, TipData& d) {
    const json* families = jsonFind(doc, "families");
    if (!families || !families->is_array()) return;
    for (const json& family : *families) {
        const json* skills = jsonFind(family, "skills");
        if (!skills || !skills->is_array()) continue;
        for (const json& record : *skills) {
            // The first record with the id ends the search. When none has it, the data stays as it
            // was and the skill table has to supply it.
            if (skillIdOf(record) != id) continue;
            d.name = jsonText(record, "name");
            d.iconCode = jsonText(record, "iconCode");
            d.level = skillInt(record, "level", 1);
            d.kind = skillInt(record, "kind", 0);
            d.type = skillInt(record, "type", 0);
            d.targetNum = skillInt(record, "targetNum", 0);
            d.mp = jsonNumOr(record, "useMp", 0.0);
            d.description = descriptionOf(record);
            // Without a "maxLevel" the number of level records is taken: ten records give level 10
            // as the highest. The count is capped before the cast so that it fits an int.
            d.maxLevel = skillInt(family, "maxLevel", static_cast<int>(std::min<std::size_t>(skills->size(), 1000000)));
            for (const json& other : *skills) {
                // Levels saturate at the largest int, and adding one to that would overflow, hence
                // the check in front. The records need not be in order: for level 3 the whole list
                // is searched for a 4.
                if (d.level < 2147483647 && skillInt(other, "level", 1) == d.level + 1) {
                    d.nextLevel = d.level + 1;
                    d.nextDescription = descriptionOf(other);
                    break;
                }
            }
            return;
        }
    }
}

// Collects from the most specific source first: the skills document or the pet records, then the
// skill table, then the pet icon. False means that no source had a name, and the caller then hides
// the tooltip.
bool gatherTipData(const Game& game, const TipTarget& t, TipData& d) {
    if (!t.pet) {
        ownSkillData(game.battle->skills.skillsDoc, t.id, d);
    } else {
        PetSkillMetaInfo meta;
        // One record is passed through all the pets and the active pet comes last, so the order of
        // these calls matters to what readPetSkillMeta leaves in it.
        if (game.petsState->pets.is_array())
            for (const json& pet : game.petsState->pets) readPetSkillMeta(pet, t.id, meta);
        readPetSkillMeta(game.petsState->activePet, t.id, meta);
        d.name = meta.name;
        d.level = meta.level;
        d.description = meta.desc;
        d.maxLevel = meta.levelCount;
        d.nextLevel = meta.nextLevel;
        d.nextDescription = meta.nextDesc;
    }
    // The table only fills what is still unknown; a value from the player's own data is never
    // replaced. It offers no highest or next level, so a skill known only from here gets neither
    // of those parts.
    if (const auto it = game.battle->skillTable.find(t.id); it != game.battle->skillTable.end()) {
        const SkillInfo& info = it->second;
        if (d.name.empty()) d.name = info.name;
        if (d.iconCode.empty()) d.iconCode = info.iconCode;
        if (d.description.empty()) d.description = info.description;
        if (d.level < 1) d.level = info.level;
        if (d.kind < 1) d.kind = info.kind;
        if (d.type < 1) d.type = info.type;
        if (d.targetNum < 1) d.targetNum = info.targetNum;
        // Written as a negation so that a cost that is not a number is replaced too.
        if (!(d.mp > 0.0)) d.mp = info.useMp;
    }
    if (t.pet && d.iconCode.empty()) d.iconCode = game.petSkillIcon(t.id);
    return !d.name.empty();
}

std::string tipContent(const TipTarget& t, const TipData& d, const std::string& icon) {
    std::string sub;
    if (t.pet) {
        sub = "Magia de mascote";
        if (d.kind > 0) sub += " · " + skillKindName(d.kind);
    } else {
        // An own skill always names a kind, with 1 standing in for an unknown one. For a pet skill
        // an unknown kind is left out instead.
        sub = skillKindName(std::max(d.kind, 1));
    }
    // Type 11 is not named, even if skillTypeName has a text for it.
    if (d.type != 11 && !skillTypeName(d.type).empty()) sub += " · " + skillTypeName(d.type);
    if (d.targetNum > 1) sub += " · até " + std::to_string(d.targetNum) + " alvos";

    std::string rml = "<div class=\"th\">";
    if (!icon.empty()) rml += "<div class=\"ti\"><img src=\"" + escapeRml(icon) + "\"/></div>";
    rml += escapeRml(d.name);
    if (d.level > 0) {
        rml += "<div class=\"lv\">Nível " + std::to_string(d.level);
        // The highest level is added only from 2 on: "Nível 3/10", but plain "Nível 1" for a skill
        // with a single level.
        if (d.maxLevel >= 2) rml += "/" + std::to_string(d.maxLevel);
        rml += "</div>";
    }
    rml += "</div><div class=\"sub\">" + escapeRml(sub) + "</div>";
    if (d.mp > 0.0)
        rml += "<div class=\"row\"><span class=\"k\">Custo: </span><span class=\"mp\">" + escapeRml(mpCostText(d.mp)) +
               "</span></div>";
    if (!d.description.empty()) rml += "<div class=\"desc\">" + textToRmlLines(d.description) + "</div>";

    bool nextShown = false;
    if (d.nextLevel > 0 && !d.nextDescription.empty()) {
        // Only the lines that differ from the current level are listed. With "Dano 100" and
        // "Alcance 2" now and "Dano 120" and "Alcance 2" next, just "Dano 120" remains. Lines are
        // compared whole, so the slightest difference keeps one.
        const std::vector<std::string> now = splitTextLines(d.description);
        std::string kept;
        for (const std::string& line : splitTextLines(d.nextDescription)) {
            if (std::find(now.begin(), now.end(), line) != now.end()) continue;
            if (!kept.empty()) kept += '\n';
            kept += line;
        }
        if (!kept.empty()) {
            rml += "<div class=\"nx\"><div class=\"nh\">Próximo nível (" + std::to_string(d.nextLevel) + ")</div>" +
                   textToRmlLines(kept) + "</div>";
        }
        // Set even when no line was left to show: a next level exists, so the note about the
        // highest level must not appear.
        nextShown = true;
    }
    if (!nextShown && d.level > 0 && d.maxLevel > 1 && d.level >= d.maxLevel)
        rml += "<div class=\"nx\"><div class=\"nh\">Nível máximo</div></div>";
    if (t.slot >= 0) {
        // The slots run in groups of ten over the keys 1 to 9 and 0: slot 0 has key 1, slot 9 key
        // 0 and slot 12 key 3.
        const int key = t.slot % 10 == 9 ? 0 : t.slot % 10 + 1;
        rml += "<div class=\"hint\">Atalho: tecla <span class=\"key\">" + std::to_string(key) + "</span></div>";
    }
    return rml;
}

// The skill the hovered element (or one of its ancestors) stands for; a
// requirement tooltip shown on the way ends the frame (`handled`).
TipTarget findTipTarget(Game& game, Rml::Element* element, float ax, float ay, bool& handled) {
    TipTarget t;
    // Goes from the innermost element outwards and the first match decides. That is how the learn
    // button's requirements win over the skill tooltip of the row around it.
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        const std::string req = e->GetAttribute("data-reqtip");
        if (!req.empty()) {
            const std::int64_t next = std::strtoll(req.c_str(), nullptr, 10);
            // When the requirement tooltip cannot be shown, the empty target is returned with
            // `handled` still false, and syncSkillTip hides the tooltip rather than showing the
            // row's skill.
            if (next >= 1 && game.showLearnTip(next, ax, ay)) handled = true;
            return t;
        }
        const std::string skill = e->GetAttribute("data-skilltip");
        if (!skill.empty()) {
            t.id = std::strtoll(skill.c_str(), nullptr, 10);
            t.pet = e->GetAttribute("data-skilltip-pet") == "1";
            return t;
        }
        const std::string id = e->GetId();
        // Only the HUD's own document counts, so an element of another window with a similar id is
        // not taken for a slot.
        if (e->GetOwnerDocument() == game.hudDoc && id.rfind("hs-", 0) == 0) {
            const std::string digits = id.substr(3);
            // One or two digits and nothing else, which also keeps the number small for atoi:
            // "hs-7" is slot 7, "hs-12x" is none.
            const bool number = !digits.empty() && digits.size() <= 2 &&
                                std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int slot = number ? std::atoi(digits.c_str()) : -1;
            const auto& bar = game.battle->hotbar;
            // A number outside the bar and an empty slot both end the search with no skill.
            if (slot < 0 || slot > 29 || static_cast<std::size_t>(slot) >= bar.size() ||
                bar[static_cast<std::size_t>(slot)].id == 0)
                return t;
            const HotbarEntry& entry = bar[static_cast<std::size_t>(slot)];
            // Entries of any other kind return the empty target, so they get no skill tooltip.
            if (entry.kind == "skill" || entry.kind == "petskill") {
                t.id = entry.id;
                t.pet = entry.kind == "petskill";
                t.slot = slot;
            }
            return t;
        }
        if (e->isDocument()) return t;
    }
    return t;
}

// Clearing the key makes the next tooltip build its text again, even for the same skill.
void hideTip(Game& game) {
    SkillsState& s = game.battle->skills;
    if (s.tipDocument && s.tipDocument->IsVisible()) game.ui->hideDocument(s.tipDocument);
    s.tipKey.clear();
}

}  // namespace

void placeSkillTip(Game& game, float x, float y, bool aboveAnchor) {
    SkillsState& s = game.battle->skills;
    if (!s.tipDocument || !game.ui || !game.renderer) return;
    if (!s.tipDocument->GetElementById("tip")) return;
    // The ratio turns pixels into dp. The lower bound of 0.5 keeps the divisions below from
    // running into zero.
    const float d = std::max(game.ui->dpRatio(), 0.5f);
    const float wd = static_cast<float>(game.renderer->pixelWidth()) / d;
    const float hd = static_cast<float>(game.renderer->pixelHeight()) / d;
    float ax = 0.0f, ay = 0.0f;
    if (x >= 0.0f) {
        ax = x / d, ay = y / d;
    } else {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        // SDL reports the mouse in window coordinates, which differ from pixels on a high-density
        // display. They are multiplied by the density first and then divided into dp like a given
        // anchor.
        float density = pixelDensity(SDL_GetMouseFocus());
        if (!(density > 0.0f)) density = 1.0f;
        ax = static_cast<float>(mx) * density / d, ay = static_cast<float>(my) * density / d;
    }
    Rml::Element* inner = s.tipDocument->GetElementById("tip-in");
    // The content's height decides the placement; 120 dp is assumed when the inner element is
    // missing.
    const float h = inner ? inner->GetOffsetHeight() / d : 120.0f;
    float left = ax + 16.0f;
    // On a screen 1000 dp wide with the anchor at 800, the right edge would reach 1052, past 996,
    // so the tooltip goes to the left at 552.
    if (ax + 16.0f + kTipWidth > wd - 4.0f) left = ax - kTipWidth - 12.0f;
    float top = aboveAnchor ? ay - h - 14.0f : ay + 14.0f;
    // Without room above, it drops below the anchor: at 50 with a height of 120 the top would be
    // -84 and becomes 68.
    if (top < 4.0f) top = ay + 18.0f;
    // Checked last, so the bottom edge has the final say. On a height of 600 a tooltip 200 high at
    // 514 moves up to 396; one taller than the screen starts at 4.
    if (top + h > hd - 4.0f) top = std::max(hd - h - 4.0f, 4.0f);
    // The clamp comes before the cast because converting a float outside the integer's range is
    // undefined. The cast drops the fraction, which is why the height is passed with 0.5 added.
    const auto whole = [](float v) { return std::to_string(static_cast<long long>(std::clamp(v, -1e9f, 1e9f))) + "dp"; };
    setPropertyById(s.tipDocument, "tip", "height", whole(h + 0.5f));
    setPropertyById(s.tipDocument, "tip", "left", whole(left));
    setPropertyById(s.tipDocument, "tip", "top", whole(top));
}

// Works out afresh what is under the mouse, then shows, updates or hides the tooltip. The text is
// built only when the key changes, while the position is set on every call that shows a skill.
void Game::syncSkillTip() {
    if (mobile || !hudDoc || !ui) return;
    SkillsState& s = battle->skills;
    const auto& hook = tipAtHook();
    // Negative values tell placeSkillTip to follow the mouse; only the test hook replaces them.
    float ax = -1.0f, ay = -1.0f;
    if (hook && gameTime > 12.0) {
        ui->context()->ProcessMouseMove(static_cast<int>(hook->first), static_cast<int>(hook->second));
        ax = hook->first, ay = hook->second;
    }

    // A slot dragged across the bar passes over other slots; their tooltips
    // would only hide the drop target.
    TipTarget target;
    // Off the map, under a modal or during a hotbar drag the target keeps its id of 0, which leads
    // to hideTip below.
    if (screenState == kScreenMap && !isModalOpen() && !battle->combatWindows.hotbarDragging) {
        bool handled = false;
        target = findTipTarget(*this, ui->context()->GetHoverElement(), ax, ay, handled);
        // The requirement tooltip has taken the shared document. Going on would hide it again at
        // once, because the target is empty.
        if (handled) return;
    }
    TipData data;
    if (target.id <= 0 || !gatherTipData(*this, target, data)) {
        hideTip(*this);
        return;
    }
    // Asked only once: without the flag every call would send another request until the document
    // arrives. Meanwhile the skill table supplies the tooltip.
    if (!target.pet && !jsonFind(s.skillsDoc, "families") && !s.tipAskedSkills) {
        s.tipAskedSkills = true;
        if (net) net->rpc("showSkill", json::array({nullptr}));
    }
    if (!s.tipDocument) s.tipDocument = ui->loadDocument("skilltip.rml");
    if (!s.tipDocument) return;
    const std::string icon = iconPath(data.iconCode);
    bool iconReady = true;
    // The loading is started here, and readiness is part of the key, so the text is built once
    // more when the picture has arrived.
    if (!icon.empty() && !isUiImageReady(icon)) {
        preloadUiImage(icon);
        iconReady = false;
    }
    // Takes in whatever changes the text during play: slot, skill, level, icon and its readiness.
    // The descriptions are represented by their lengths to keep the key short.
    const std::string key = std::to_string(target.slot) + ":" + std::to_string(target.id) + ":" +
                            (target.pet ? "p" : "s") + ":" + std::to_string(data.level) + ":" +
                            std::to_string(data.description.size()) + ":" +
                            std::to_string(data.nextDescription.size()) + ":" + data.iconCode + ":" +
                            (iconReady ? "1" : "0");
    if (key != s.tipKey) {
        s.tipKey = key;
        setRmlById(s.tipDocument, "tip-in", tipContent(target, data, icon));
        // A hovering test reads what the tooltip it placed says.
        if (hook) SDL_Log("MAGIAS dica %s: %s", data.name.c_str(), data.description.c_str());
    }
    if (!s.tipDocument->IsVisible()) ui->showDocument(s.tipDocument);
    placeSkillTip(*this, ax, ay, target.slot >= 0);
}

}  // namespace qz
