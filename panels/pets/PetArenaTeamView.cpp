// The team editor's view: the owned pets in pages of nine, the team slots
// with the leader badge, the team name, the chosen pet's skills and skill
// slots, the registration checklist and the buttons.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetArena.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The editor's texts are written at two thirds of the arena's sizes; the
// arena's smallest legible size still holds below that.
std::string textDivCompact(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                           const char* align, bool bold, const char* extraStyle = nullptr) {
    // Callers pass the arena's size and it is scaled here: 12 goes on as 7.968. Calls that go
    // straight to arenaText must pass a size that is already scaled.
    return arenaText(x, y, w, h, size * 0.664f, colour, text, align, bold, false, extraStyle);
}

std::string quality(const json& pet) { return qualityClass(jsonNumOr(pet, "quality", 0)); }

// The icon of a pet with its chat link, or nothing without an icon code.
std::string petIcon(const json& pet, float x, float y, float size) {
    const std::string code = jsonStr(pet, "iconCode");
    if (code.empty()) return {};
    return withItemLink(imgBox(iconImagePath(code), x, y, size, size), petLinkTokenFromJson(pet));
}

// The learnt skills of a pet: its "skills" objects with a positive id.
std::vector<json> learntSkills(const json& pet) {
    // Returns copies, in the order of the pet's list, so the result does not depend on the team
    // document staying unchanged. A missing or malformed list gives an empty result.
    std::vector<json> out;
    const json* skills = jsonFind(pet, "skills");
    if (!skills || !skills->is_array()) return out;
    for (const json& s : *skills)
        if (s.is_object() && jsonAsId(jsonMember(s, "id")) > 0) out.push_back(s);
    return out;
}

// Shared by the loading view and the full editor, so the player can leave before the team has
// arrived.
std::string backButton() {
    std::string out = imgBox("web/pa-t-btn.png", 147.7f, 382.1f, 154.1f, 27.3f);
    out += textDivCompact(147.7f, 382.1f, 154.1f, 27.3f, 12, "#ffe9a6", "Voltar", "center", true);
    out += hitButton(147.7f, 382.1f, 154.1f, 27.3f, "tback", "", 1.0f);
    return out;
}

}  // namespace

std::string qualityClass(double q) {
    // The value is cut and clamped before the cast, since casting a double outside int's range is
    // undefined. 3.9 becomes 3 and gives "q3"; 12 is held to 9 and falls to "q0", as does a value
    // that is not finite.
    switch (std::isfinite(q) ? static_cast<int>(std::clamp(std::trunc(q), -1.0, 9.0)) : 0) {
        case 1: return "q1";
        case 2: return "q2";
        case 3:
        case 4: return "q3";
        case 5: return "q5";
        default: return "q0";
    }
}

// Returns the editor's markup for the current state. Clicks come back through teamEditorAction
// with the action and id written here, change the state, and the next call draws it. The call also
// writes state itself: it may load the team, clamps listPage, and creates or resizes loadouts.
std::string PetArena::renderTeamEditor() {
    std::string out = imgBox("web/pa-t-base.png", 0, 0, 465, 410);
    const json* pets = jsonFind(teamData, "pets");
    if (!teamLoaded || !pets) {
        out += textDivCompact(9.8f, 190, 445, 14, 12, "#f8edc7", "Carregando equipe...", "center", false);
        return out + backButton();
    }
    // Done once per loaded team: reading the document again on each redraw would undo the player's
    // unsaved choices.
    if (!teamStateLoaded) loadTeamState();
    // "pets" that is not a list shows no pet to choose.
    const std::size_t count = pets->is_array() ? pets->size() : 0;
    const auto inTeam = [this](std::int64_t id) {
        return std::find(teamPetIds.begin(), teamPetIds.end(), id) != teamPetIds.end();
    };

    // Rounds up: 9 pets make one page and 10 make two. The lower bound of 1 keeps an empty list on
    // a page of empty cells and the clamp below valid.
    const int pages = static_cast<int>(std::max<std::size_t>(1, (count + 8) / 9));
    // Needed before the page is used as an index: the page action itself allows numbers far past
    // the end, and the list may have become shorter.
    listPage = std::clamp(listPage, 0, pages - 1);
    for (int i = 0; i < 9; ++i) {
        // Three columns and three rows, 42.35 apart: i = 4 is the middle cell, at (52.15, 95.05).
        const float cx = static_cast<float>(i % 3) * 42.35f + 9.8f, cy = static_cast<float>(i / 3) * 42.35f + 52.7f;
        const std::size_t at = static_cast<std::size_t>(listPage) * 9 + static_cast<std::size_t>(i);
        // A null value standing for places past the end of the list. It is static so that the
        // reference below stays valid, and it takes the same empty-cell branch as an entry that is
        // not an object.
        static const json kNoPet;
        const json& pet = at < count ? (*pets)[at] : kNoPet;
        if (!pet.is_object()) {
            out += imgBox("web/pa-t-pet-empty.png", cx, cy, 39.1f, 39.1f);
            continue;
        }
        const std::int64_t id = jsonAsId(jsonMember(pet, "id"));
        // A pet already in the team gets the "petp-" frame; clicking it again takes it out.
        out += imgBox(std::string("web/pa-t-") + (inTeam(id) ? "petp-" : "pet-") + quality(pet) + ".png", cx, cy,
                      39.1f, 39.1f);
        out += petIcon(pet, cx + 4.7f, cy + 4.7f, 29.7f);
        out += textDivCompact(cx, cy + 31.1f, 36.4f, 7, 9, "#ffffff", fmtNumber(jsonNumOr(pet, "level", 1)), "right",
                              true, "font-effect: shadow(0 1dp #000);");
        out += hitButton(cx, cy, 39.1f, 39.1f, "tpet", std::to_string(id), 1.0f);
    }
    out += textDivCompact(9.8f, 190.1f, 123.9f, 8, 11, "#88bbbb",
                          std::to_string(listPage + 1) + "/" + std::to_string(pages), "center", false);
    // The id carries the step, not a page number: "-1" goes back and "1" goes forward, and on the
    // first page the step back is held at page 0.
    out += hitButton(9.8f, 180.5f, 19.6f, 27.3f, "tpg", "-1", 1.0f);
    out += hitButton(115, 180.5f, 18.7f, 27.3f, "tpg", "1", 1.0f);

    if (teamNameLocked) {
        out += textDivCompact(186, 32.8f, 250, 19.8f, 12.5f, "#ffe9a6", teamName, "left", false);
        out += imgBox("web/pa-t-lock.png", 445, 36.2f, 10, 13);
    } else {
        // readTeamNameInput finds the field by this id and copies its value before each editor
        // action. That matters because a redraw builds the field anew from teamName. The name is
        // escaped because it stands inside a quoted attribute.
        out += "<input id=\"pname\" type=\"text\" maxlength=\"16\" value=\"" + escRml(teamName) + "\" style=\"position:absolute; " +
               plainBoxStyle(186, 32.8f, 250, 19.8f) + "font-size:" + fmtFloat2(kArenaMinFont) +
               "dp; line-height:19.8dp; color:#ffe9a6; pointer-events:auto;\"/>";
    }
    out += textDivCompact(152.5f, 54.5f, 302.4f, 7, 10, "#556677",
                          teamNameLocked ? "Nome travado até o próximo campeonato cruzado."
                                         : "O nome só pode ser alterado no próximo campeonato cruzado.",
                          "left", false);

    const int most = teamMax();
    const int slotCount = skillSlotCount();
    // Counts the slots that are not 0, the mark of an empty one. loadoutFor brings the list to the
    // current slot count first, and makes an empty one for a pet that has none.
    const auto filledSlots = [this](std::int64_t id) {
        const std::vector<std::int64_t>& slots = loadoutFor(id);
        return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](std::int64_t s) { return s != 0; }));
    };
    // The row has room for five places, the last ending at 397.58 + 57.4 = 454.98; a smaller team
    // limit draws fewer.
    for (int k = 0; k < std::min(most, 5); ++k) {
        const float sx = static_cast<float>(k) * 61.27f + 152.5f;
        const std::int64_t id = k < static_cast<int>(teamPetIds.size()) ? teamPetIds[static_cast<std::size_t>(k)] : 0;
        // An id that is no longer among the owned pets gives null and is drawn as an empty place.
        const json* pet = id != 0 ? findOwnedPet(id) : nullptr;
        if (!pet) {
            out += imgBox("web/pa-t-ts-empty.png", sx, 78.6f, 57.4f, 57.4f);
            continue;
        }
        // The "tsa-" frame marks the pet whose skills are being edited below.
        out += imgBox(std::string("web/pa-t-") + (id == skillPetId ? "tsa-" : "ts-") + quality(*pet) + ".png", sx,
                      78.6f, 57.4f, 57.4f);
        out += petIcon(*pet, sx + 6.9f, 85.5f, 43.6f);
        // The leader is whichever pet stands first in teamPetIds, so removing it passes the badge
        // to the next one.
        if (k == 0) out += imgBox("web/pa-t-lead.png", sx + 17.3f, 74.4f, 22.8f, 7.3f);
        out += imgBox("web/pa-t-tdot.png", sx + 44.3f, 127.3f, 10.2f, 7);
        // The count is wider than its spot at the legible size: it ends at
        // the dot instead of lying over it.
        out += textDivCompact(sx + 18, 124.3f, 26, 12, 8.5f, "#ffd77a",
                              std::to_string(filledSlots(id)) + "/" + std::to_string(slotCount), "right", true,
                              "font-effect: shadow(0 1dp #000);");
        // One click selects the pet for skill editing and a quick second click removes it;
        // teamEditorAction tells them apart by time.
        out += hitButton(sx, 78.6f, 57.4f, 57.4f, "tslot", std::to_string(id), 1.0f);
    }

    const json* skillPet = skillPetId != 0 ? findOwnedPet(skillPetId) : nullptr;
    if (skillPet) {
        const std::vector<json> skills = learntSkills(*skillPet);
        const std::vector<std::int64_t>& slots = loadoutFor(skillPetId);
        if (skills.empty())
            out += arenaText(9.8f, 237.8f, 123.9f, 28, 11.5f * 0.664f, "#556677", "Este pet ainda não aprendeu magias.",
                             "center", false, true);
        // Six rows fit under the pet pages, 26 apart from 237.8; skills after the sixth are not
        // listed.
        for (std::size_t j = 0; j < skills.size() && j < 6; ++j) {
            const json& skill = skills[j];
            const float ry = static_cast<float>(j) * 26 + 237.8f;
            const std::int64_t sid = jsonAsId(jsonMember(skill, "id"));
            const std::string icon = jsonStr(skill, "iconCode");
            std::string name = jsonStr(skill, "name");
            if (name.empty()) name = "Magia " + std::to_string(sid);
            // The same skill may fill several slots, so this is a count and not a yes or no. With
            // slots 7, 7, 0 skill 7 shows ×2.
            const long uses = std::count(slots.begin(), slots.end(), sid);
            out += imgBox("web/pa-t-msk.png", 9.8f, ry, 123.9f, 22.8f);
            out += imgBox("web/pa-t-mic.png", 14.7f, ry + 3.6f, 15.6f, 15.6f);
            if (!icon.empty())
                out += withItemLink(imgBox(iconImagePath(icon), 15.7f, ry + 4.6f, 13.6f, 13.6f),
                                    skillLinkToken(sid, 0, name, icon));
            // The name gives up 12 units of width when the count is drawn at the row's end.
            const float w = uses > 0 ? 82.0f : 94.0f;
            out += textDivCompact(34.8f, ry + 6.9f, w, 9, 11.5f, "#dce9f4",
                                  ellipsizeText(name, w, arenaFont(11.5f * 0.664f)), "left", false);
            if (uses > 0)
                out += textDivCompact(112, ry + 7.9f, 16.8f, 7, 8.5f, "#ffd77a", "×" + std::to_string(uses), "right", true);
            // The click puts the skill in the first empty slot, or over the first slot when none
            // is empty.
            out += hitButton(9.8f, ry, 123.9f, 22.8f, "tskill", std::to_string(sid), 1.0f);
        }
        // Two rows of four, 76.6 apart: i = 5 is drawn at (229.1, 242.6).
        for (int i = 0; i < std::min(slotCount, 8); ++i) {
            const float x = static_cast<float>(i % 4) * 76.6f + 152.5f, y = static_cast<float>(i / 4) * 76.6f + 166;
            // In range because loadoutFor has sized the list to skillSlotCount, which is also the
            // loop's limit.
            const std::int64_t sid = slots[static_cast<std::size_t>(i)];
            out += imgBox(sid != 0 ? "web/pa-t-sk-filled.png" : "web/pa-t-sk-empty.png", x, y, 72.7f, 72.7f);
            out += arenaText(x + 4, y + 2, 12, 12, 5.312f, "#556677", std::to_string(i + 1), "left", true);
            // An empty slot ends here, without an icon or a click area: there is nothing to clear.
            if (sid == 0) continue;
            std::string icon;
            // The loadout holds ids alone, so the icon is looked up among the learnt skills. A
            // saved id that is not among them keeps the filled frame without an icon and can still
            // be cleared.
            for (const json& s : skills)
                if (jsonAsId(jsonMember(s, "id")) == sid) {
                    icon = iconPath(jsonStr(s, "iconCode"));
                    break;
                }
            if (!icon.empty()) out += imgBox(icon, x + 15.2f, y + 15.2f, 42.4f, 42.4f);
            // Sends the index from 0, while the number drawn in the corner counts from 1.
            out += hitButton(x, y, 72.7f, 72.7f, "tsk", std::to_string(i), 1.0f);
        }
    } else {
        out += arenaText(9.8f, 237.8f, 123.9f, 28, 11.5f * 0.664f, "#556677", "Selecione um pet da equipe.", "center",
                         false, true);
        out += arenaText(152.5f, 166, 302.4f, 149.3f, 11.5f * 0.664f, "#556677",
                         "Selecione um pet da equipe para configurar as magias.", "center", false, true);
    }

    // Pointers into teamData, good for this call. Ids without an owned pet are left out, so the
    // checks and the count cover just the pets found.
    std::vector<const json*> team;
    for (const std::int64_t id : teamPetIds)
        if (const json* p = findOwnedPet(id)) team.push_back(p);
    // With no character level given, 1 is assumed and the limit is 6.
    const double topLevel = jsonNumOr(teamData, "charLevel", 1) + 5;
    const bool any = !team.empty();
    // Two checks start from any, so an empty team fails them instead of passing for lack of a
    // counterexample. The level check does start true and holds for an empty team.
    bool allSummoned = any, levelsFit = true, allSkilled = any;
    for (const json* p : team) {
        allSummoned = allSummoned && jsonFlag(*p, "summoned");
        // A pet exactly at the limit passes: for a character of level 40 the limit is 45, so 45
        // fits and 46 does not.
        levelsFit = levelsFit && !(jsonNumOr(*p, "level", 1) > topLevel);
        allSkilled = allSkilled && filledSlots(jsonAsId(jsonMember(*p, "id"))) > 0;
    }
    const struct {
        std::string text;
        bool holds;
    } checks[] = {
        {"Ao menos 1 pet (" + std::to_string(team.size()) + "/" + std::to_string(most) + ")", any},
        {"Todos os pets invocados", allSummoned},
        {"Nenhum pet acima do Nv " + fmtNumber(topLevel) + " (seu Nv +5)", levelsFit},
        {"Cada pet com ao menos 1 magia", allSkilled},
    };
    bool ready = true;
    for (int k = 0; k < 4; ++k) {
        const float y = 328.6f + static_cast<float>(k) * 10.3f;
        // One failed check is enough to keep ready false for the rest of the loop, yet all four
        // lines are still drawn.
        ready = ready && checks[k].holds;
        out += imgBox(checks[k].holds ? "web/pa-t-vm-ok.png" : "web/pa-t-vm-no.png", 146.4f, y, 9.1f, 9);
        out += arenaText(157, y - 1, 300, 11, 7.636f, checks[k].holds ? "#5cd07a" : "#ff8f6b", checks[k].text, "left");
    }

    out += backButton();
    out += imgBox(ready ? "web/pa-t-confirm-on.png" : "web/pa-t-confirm-dis.png", 305.7f, 382.1f, 154.2f, 27.3f);
    out += textDivCompact(305.7f, 382.1f, 154.2f, 27.3f, 12, "#ffe9a6", "Confirmar Registro", "center", true,
                          ready ? nullptr : " opacity:0.5;");
    // The save click area exists just when all checks hold; otherwise the button is drawn faded
    // and does not react.
    if (ready) out += hitButton(305.7f, 382.1f, 154.2f, 27.3f, "tsave", "", 1.0f);
    return out;
}

}  // namespace qz
