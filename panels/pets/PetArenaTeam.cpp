// The pet arena's team editor: the team document read into the editor's
// state, the clicks that choose pets and skills, and the save request.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/pets/PetArena.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The service names the slots per pet; a count beyond this is taken as this
// many, so a hostile number cannot make every pet's list huge.
constexpr int kMostSkillSlots = 32;
// Two clicks on the same team slot closer than this remove the pet.
constexpr double kSlotDoubleClick = 0.35;

// The integer part of a count, held to 1 .. most; not a number: the default.
int countOf(const json& doc, const char* key, int fallback, int most) {
    const double v = jsonNumOr(doc, key, fallback);
    if (std::isnan(v)) return fallback;
    return static_cast<int>(std::clamp(std::trunc(v), 1.0, static_cast<double>(most)));
}

std::int64_t idOf(const std::string& text) { return static_cast<std::int64_t>(std::atoll(text.c_str())); }

const json* petsOf(const json& teamData) {
    const json* pets = jsonFind(teamData, "pets");
    return pets && pets->is_array() ? pets : nullptr;
}

}  // namespace

int PetArena::skillSlotCount() const { return countOf(teamData, "skillSlots", 8, kMostSkillSlots); }

int PetArena::teamMax() const { return countOf(teamData, "teamMax", 5, 1 << 20); }

std::vector<std::int64_t>& PetArena::loadoutFor(std::int64_t petId) {
    std::vector<std::int64_t>& slots = loadouts[petId];
    slots.resize(static_cast<std::size_t>(skillSlotCount()), 0);
    return slots;
}

const json* PetArena::findOwnedPet(std::int64_t petId) const {
    const json* pets = petsOf(teamData);
    if (!pets || petId == 0) return nullptr;
    for (const json& p : *pets)
        if (p.is_object() && jsonAsId(jsonMember(p, "id")) == petId) return &p;
    return nullptr;
}

void PetArena::readTeamNameInput() {
    if (!document) return;
    Rml::Element* input = document->GetElementById("pname");
    if (!input) return;
    if (const std::string* value = input->GetAttributePtr("value")) teamName = *value;
}

void PetArena::loadTeamState() {
    const json team = jsonAsObject(jsonMember(teamData, "team"));
    teamName = jsonStr(team, "name");
    teamNameLocked = jsonFlag(team, "locked");
    teamPetIds.clear();
    loadouts.clear();
    const json* ids = jsonFind(team, "petIds");
    if (ids && ids->is_array())
        for (const json& v : *ids) {
            const std::int64_t id = jsonAsId(v);
            // A pet named twice fights once.
            if (id != 0 && findOwnedPet(id) &&
                std::find(teamPetIds.begin(), teamPetIds.end(), id) == teamPetIds.end())
                teamPetIds.push_back(id);
        }
    // A loadout that is not an object, or an entry that is not a list, leaves
    // the slots empty: only a list can be read slot by slot.
    const json* loadout = jsonFind(team, "loadout");
    for (const std::int64_t id : teamPetIds) {
        std::vector<std::int64_t>& slots = loadoutFor(id);
        const json* saved = loadout ? jsonFind(*loadout, std::to_string(id)) : nullptr;
        if (!saved || !saved->is_array()) continue;
        for (std::size_t i = 0; i < slots.size() && i < saved->size(); ++i) slots[i] = jsonAsId((*saved)[i]);
    }
    skillPetId = teamPetIds.empty() ? 0 : teamPetIds.front();
    listPage = 0;
    teamStateLoaded = true;
    dirty = true;
}

void PetArena::togglePetInTeam(std::int64_t petId) {
    const auto at = std::find(teamPetIds.begin(), teamPetIds.end(), petId);
    if (at != teamPetIds.end()) {
        teamPetIds.erase(at);
        if (skillPetId == petId) skillPetId = teamPetIds.empty() ? 0 : teamPetIds.front();
        return;
    }
    const int most = teamMax();
    if (static_cast<int>(teamPetIds.size()) >= most) {
        say("Equipe cheia (" + std::to_string(most) + " pets). Remova um antes.");
        return;
    }
    loadoutFor(petId);
    teamPetIds.push_back(petId);
    skillPetId = petId;
}

void PetArena::teamEditorAction(const std::string& act, const std::string& id) {
    readTeamNameInput();
    dirty = true;
    const std::int64_t n = idOf(id);
    if (act == "tpet") {
        if (n != 0 && findOwnedPet(n)) togglePetInTeam(n);
    } else if (act == "tpg") {
        // The view holds the page to the pages there are.
        constexpr std::int64_t kFar = 1 << 20;
        listPage = static_cast<int>(std::clamp<std::int64_t>(listPage + std::clamp(n, -kFar, kFar), 0, kFar));
    } else if (act == "tslot") {
        const double now = game ? game->gameTime : 0.0;
        if (n == lastSlotClickId && now - lastSlotClickAt < kSlotDoubleClick) {
            togglePetInTeam(n);
            lastSlotClickAt = -10;
        } else {
            lastSlotClickAt = now;
            lastSlotClickId = n;
            skillPetId = n;
        }
    } else if (act == "tskill") {
        if (skillPetId == 0) return;
        std::vector<std::int64_t>& slots = loadoutFor(skillPetId);
        const auto empty = std::find(slots.begin(), slots.end(), 0);
        *(empty != slots.end() ? empty : slots.begin()) = n;
    } else if (act == "tsk") {
        if (skillPetId == 0) return;
        std::vector<std::int64_t>& slots = loadoutFor(skillPetId);
        if (n >= 0 && n < static_cast<std::int64_t>(slots.size())) slots[static_cast<std::size_t>(n)] = 0;
    } else if (act == "tsave") {
        json loadout = json::object();
        json petIds = json::array();
        for (const std::int64_t pet : teamPetIds) {
            loadout[std::to_string(pet)] = loadoutFor(pet);
            petIds.push_back(pet);
        }
        sendRpc("savePetArenaTeam",
                json::array({json{{"name", teamName}, {"petIds", petIds}, {"loadout", loadout}}}));
    }
}

}  // namespace qz
