// Learning and upgrading skills: the requirements of a family's next level,
// the learn request with its confirmation, the result, and the requirement
// tooltip over a learn button.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "battle/ui/Skills.h"
#include "battle/ui/SkillsRead.h"
#include "battle/ui/SkillTipPlace.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Gives the family's "nextSkill" record, or a shared empty object when that member is missing or
// not an object. The empty object is static so that the returned reference outlives the call; its
// readers then get their own defaults.
const json& nextOf(const json& family) {
    static const json empty = json::object();
    const json* next = jsonFind(family, "nextSkill");
    return next && next->is_object() ? *next : empty;
}

// Index 0 is only a placeholder, so that ranks 1 to 5 index their names directly. The clamp in
// skillRequirements must keep to this range.
const std::array<const char*, 6> kRankNames = {"", "Nível Básico", "Nível Médio", "Nível Avançado",
                                               "Nível Profissional", "Nível Mestre"};

const json& skillsDocOf(const Game& game) { return game.battle->skills.skillsDoc; }

}  // namespace

// Compares the next level's record with the player's figures in the skills document, one line for
// each requirement. The first four lines are always added and the first of them always counts as
// met. A family without a next level asks for level, experience and silver of 0, so callers must
// check "nextSkillId" themselves before they offer to learn.
std::vector<SkillRequirement> Game::skillRequirements(const json& family) const {
    const json& doc = skillsDocOf(*this);
    const json& next = nextOf(family);
    std::vector<SkillRequirement> lines;
    lines.push_back({"Pré-requisito: " + jsonText(family, "name") + " nível " +
                         roundedText(jsonNumOr(family, "level", 1.0)),
                     true});

    // "reqLevel" wins whenever it is present, even with the value 0; "needLevel" is read only
    // without it.
    const double wanted = jsonHas(next, "reqLevel") ? jsonNumOr(next, "reqLevel", 0.0) : jsonNumOr(next, "needLevel", 0.0);
    // A missing or zero character level counts as 1, so a skill that asks for level 1 is met.
    const double level = std::max(jsonNumOr(doc, "level", 1.0), 1.0);
    lines.push_back({"Nível do personagem exigido: " + roundedText(wanted), wanted <= level});

    const double exp = jsonNumOr(next, "expSkill", 0.0);
    lines.push_back({"Experiência exigida: " + roundedText(exp), exp <= jsonNumOr(doc, "expSkill", 0.0)});

    const double priceMember = jsonNumOr(next, "price", 0.0);
    // Unlike the level above, presence is not enough here: a price of 0 gives way to "gold". With
    // price 0 and gold 500 the line asks for 500.
    const double price = priceMember > 0.0 ? priceMember : jsonNumOr(next, "gold", 0.0);
    lines.push_back({"Prata exigida: " + roundedText(price), price <= jsonNumOr(doc, "silver", 0.0)});

    // The clamp keeps the index inside kRankNames: a "reqCL" of 7 is shown and compared as 5. Rank
    // 0 means no rank is asked for and adds no line.
    const int rank = std::clamp(skillInt(next, "reqCL", 0), 0, 5);
    if (rank > 0)
        lines.push_back({std::string("Patente exigida: ") + kRankNames[static_cast<std::size_t>(rank)],
                         jsonNumOr(doc, "cl", 0.0) >= rank});

    // Without a level in the next record the family's level plus one is taken: a family at level 3
    // is going for level 4. showLearnTip uses the same rule for its heading, so the two must
    // change together.
    const double nextLevel = jsonHas(next, "level") ? jsonNumOr(next, "level", 0.0) : jsonNumOr(family, "level", 0.0) + 1.0;
    const int env = skillInt(family, "useEnv", -1);
    // Families with "useEnv" 4 are bound to the clan's level: with guildLevel 3 the step to level
    // 4 is not met, the step to level 3 is. Without a clan level the text asks for a clan instead
    // of naming a level.
    if (env == 4) {
        const double clan = jsonNumOr(doc, "guildLevel", 0.0);
        lines.push_back({clan <= 0.0 ? std::string("Estar em um clã")
                                     : "Nível do clã exigido: " + roundedText(nextLevel) + " (seu clã: " +
                                           roundedText(clan) + ")",
                         nextLevel <= clan});
    } else if (env == 5) {
        // The same comparison against "releasedLevel": a value of 5 allows the steps up to level
        // 5. At 0 or below nothing is released yet and the text names what has to be equipped.
        const double released = jsonNumOr(family, "releasedLevel", 0.0);
        lines.push_back({released <= 0.0 ? std::string("Arma Celestial desta magia equipada")
                                         : "Liberado pela Arma Celestial: até o nível " + roundedText(released),
                         nextLevel <= released});
    }

    if (jsonHas(next, "dexSkill")) {
        const double dex = jsonNumOr(next, "dexSkill", 0.0);
        if (dex > 0.0) {
            const int type = skillInt(next, "type", 0);
            // The next level's type picks the member of the document that holds the player's
            // figure. Any other type has no such member, so 0 is owned and the line cannot be met,
            // since it is only added for a demand above 0.
            const char* key = type == 14 ? "fishDex" : type == 15 ? "plantDex" : type == 16 ? "herbDex" : nullptr;
            const double owned = key ? jsonNumOr(doc, key, 0.0) : 0.0;
            lines.push_back({"Perícia exigida: " + roundedText(owned) + "/" + roundedText(dex), dex <= owned});
        }
    }
    return lines;
}

bool Game::canLearnNextLevel(const json& family) const {
    // Starting at the second line is valid because skillRequirements never returns fewer than
    // four. The skipped one names the family's current level and is always met.
    const std::vector<SkillRequirement> lines = skillRequirements(family);
    return std::all_of(lines.begin() + 1, lines.end(), [](const SkillRequirement& r) { return r.met; });
}

// Runs from the learn button to the open question; the request itself goes out in the answer's
// callback. A request under way, a family with no next skill and unmet requirements each stop it,
// and only the last of these tells the player why.
void Game::requestSkillLearn(const json& family) {
    if (battle->skills.learnPending) return;
    const std::int64_t id = skillInt64(family, "nextSkillId", 0);
    if (id <= 0) return;
    if (!canLearnNextLevel(family)) {
        showToast("Faltam requisitos para aprimorar esta magia.");
        return;
    }
    const std::string message = "Tem certeza que deseja aprender:" + escapeRml(jsonText(family, "name")) + "?";
    // The callback takes the id by value: the question may stay open while a new skills document
    // replaces the one the family reference points into.
    confirmModal("", message, "Sim", "Não",
                 [this, id](const std::string& act, const std::string&) {
                     // The shared dialog stays until its answer closes it:
                     // every answer (Sim, Não, the close mark, a click
                     // beside it) ends the question.
                     modalClose();
                     SkillsState& s = battle->skills;
                     // Checked again because the pending state may have changed since the question
                     // was opened.
                     if (act != "go" || s.learnPending) return;
                     s.learnPending = true;
                     // Emptied before the call so that skillLearnResult finds only a message that
                     // came after it, not one left from earlier.
                     characterState->lastSayText.clear();
                     // The list is rebuilt at the next syncSkills, where rowMarkup shows the learn
                     // buttons disabled while the request is pending.
                     battle->skillsDirty = true;
                     if (net) net->rpc("learnSkill", json::array({nullptr, id}));
                 },
                 "");
}

void Game::skillLearnResult(const std::string& method, bool ok, const json& result) {
    (void)result;
    if (method != "learnSkill") return;
    // Cleared on success and on failure alike; otherwise requestSkillLearn would refuse every
    // later attempt.
    battle->skills.learnPending = false;
    const std::string& say = characterState->lastSayText;
    if (testHooks().skillsTap.get()) SDL_Log("MAGIAS aprender ok=%d msg=%s", ok ? 1 : 0, say.c_str());
    // A message from the service is shown whatever the outcome; the general error text only stands
    // in when a failure brought none.
    if (!say.empty()) showToast(say);
    else if (!ok) showToast("Erro ao aprimorar a magia.");
    // Asked for after a failure too, so that the levels, experience and silver shown follow the
    // service's state.
    if (net) net->rpc("showSkill", json::array({nullptr}));
}

// Finds the family by the id of its next skill and shows its requirements in the document shared
// with the skill tooltip. The result tells findTipTarget whether the tooltip is up: false when
// there are no families, when none has this id or when the document cannot be loaded. A negative x
// anchors it at the mouse.
bool Game::showLearnTip(std::int64_t nextSkillId, float x, float y) {
    SkillsState& s = battle->skills;
    const json& doc = s.skillsDoc;
    const json* families = jsonFind(doc, "families");
    if (!families || !families->is_array()) return false;
    const json* family = nullptr;
    for (const json& f : *families) {
        if (skillInt64(f, "nextSkillId", 0) == nextSkillId) {
            family = &f;
            break;
        }
    }
    if (!family) return false;
    if (!s.tipDocument && ui) s.tipDocument = ui->loadDocument("skilltip.rml");
    if (!s.tipDocument) return false;

    // The text is rebuilt only when this key changes, for example after experience was gained. The
    // "req:" in front keeps it apart from the keys of syncSkillTip, which begin with a slot number
    // and share tipKey.
    const std::string key = "req:" + std::to_string(nextSkillId) + ":" + roundedText(jsonNumOr(doc, "expSkill", 0.0)) +
                            ":" + roundedText(jsonNumOr(doc, "silver", 0.0)) + ":" +
                            roundedText(jsonNumOr(doc, "level", 0.0));
    if (key != s.tipKey) {
        s.tipKey = key;
        const bool learned = isSkillLearned(*family);
        const json& next = nextOf(*family);
        const double level =
            jsonHas(next, "level") ? jsonNumOr(next, "level", 0.0) : jsonNumOr(*family, "level", 0.0) + 1.0;
        std::string rml = "<div class=\"th\"><div class=\"ti\">";
        const std::string icon = iconPath(jsonText(*family, "iconCode"));
        if (!icon.empty()) rml += "<img src=\"" + escapeRml(icon) + "\"/>";
        rml += "</div>" + escapeRml(jsonText(*family, "name")) + "<div class=\"lv\">" +
               (learned ? "Aprimorar para o nível " : "Aprender: nível ") + roundedText(level) + "</div></div>";
        rml += "<div class=\"sub\">Requisitos</div>";
        const std::vector<SkillRequirement> lines = skillRequirements(*family);
        // The first line names the family's current level as the prerequisite, which makes no
        // sense for a family not learned yet, so it is left out there.
        for (std::size_t i = learned ? 0 : 1; i < lines.size(); ++i) {
            rml += std::string("<div class=\"row\"><span style=\"color: ") + (lines[i].met ? "#7fff7f" : "#ff5a5a") +
                   ";\">" + escapeRml(lines[i].text) + "</span></div>";
        }
        rml += "<div class=\"hint\">Sua experiência de magia: <span class=\"key\">" +
               roundedText(std::max(jsonNumOr(doc, "expSkill", 0.0), 0.0)) + "</span></div>";
        setRmlById(s.tipDocument, "tip-in", rml);
    }
    if (!s.tipDocument->IsVisible()) ui->showDocument(s.tipDocument);
    // Placed on every call, even with unchanged text, because the mouse may have moved.
    placeSkillTip(*this, x, y, false);
    return true;
}

}  // namespace qz
