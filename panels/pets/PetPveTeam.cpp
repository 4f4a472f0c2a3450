// The carved space's pet team: up to five pets, one of each species, each
// with a target rule per skill and a cast sequence of up to 24 rounds, edited
// in two windows and sent whole with "savePPVEConf"; the service hands the
// saved team back in the engraving document as "ppveConfig".
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/pets/PetPve.h"
#include "panels/pets/PetsState.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Edits the team in working copies, teamSlots and ai, apart from the saved team in carve. A "team"
// click fills them with loadTeam() when they are stale, later clicks change them, and "csave"
// turns them back into one document through cmdListFor() and sends it. Closing a window neither
// saves nor discards: the edits last until the next reload. Behaviour is kept by pet id, not by
// slot. The behaviour editor works on aiPet, set by "cai", and on aiSkill, which target and round
// clicks both use.
const char* const kAiHelp =
    "Ajuda da configuração de I.A.\nA I.A. do mascote tem o alvo de cada habilidade e a ordem de lançamento.\n1. "
    "Alvo da habilidade: clique numa habilidade e escolha o alvo; todas as ocorrências dela na sequência usam esse "
    "alvo.\n  Aleatório: um mascote qualquer do campo.\n  Ataque mais alto: o mascote com o maior ataque.\n  Menos "
    "vida: o mascote com a menor vida atual.\n  O mais rápido: o mascote com a maior velocidade.\n  Posição fixa: o "
    "mascote da posição 1-5 (de baixo para cima no campo; o oponente é o espelho). Se ele não estiver mais lá, o "
    "sistema escolhe ao acaso.\nSe a habilidade atinge aliado ou inimigo, o lado é escolhido pela própria "
    "habilidade.\n2. Ordem de lançamento: clique na habilidade e depois na caixa da rodada, até 24 rodadas. Se houver "
    "menos rodadas configuradas do que a luta, a sequência se repete. Com a sequência vazia, o padrão é aleatório.";

constexpr double kDoubleTapSecs = 0.5;
// The first marks a round that casts a skill, the second a round of attack or defence, told apart
// by the command's id.
constexpr std::int64_t kSkillAction = -50, kPlainAction = -10;

std::int64_t idNumber(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    return end == s ? 0 : static_cast<std::int64_t>(v);
}

int asInt32(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Level and target are fixed here, so the id is all that differs between attack and defence.
json plainCommand(std::int64_t id) { return {{"action", kPlainAction}, {"level", -1}, {"id", id}, {"t", 1}}; }

}  // namespace

// The pointer leads into the game's own pet list, so use it at once and do not keep it: the list
// may be replaced. Callers must expect nullptr, also while no list has come.
const json* PetPve::findPet(std::int64_t petId) const {
    if (!game || !game->petsState || !game->petsState->pets.is_array()) return nullptr;
    for (const json& pet : game->petsState->pets)
        if (pet.is_object() && jsonInt64(pet, "id", 0) == petId) return &pet;
    return nullptr;
}

json PetPve::savedConfig() const {
    const json* saved = jsonFind(carve, "ppveConfig");
    return saved ? jsonAsObject(*saved) : json::object();
}

std::vector<std::int64_t> PetPve::savedTeamIds() const {
    std::vector<std::pair<int, std::int64_t>> pairs;
    for (const json& value : savedConfig()) {
        const json entry = jsonAsObject(value);
        const std::int64_t pid = jsonInt64(entry, "pid", 0);
        if (pid <= 0) continue;
        pairs.emplace_back(asInt32(jsonInt64(entry, "pos", 0)), pid);
    }
    // Pairs compare by position and then by pet id, so the team's order does not depend on how the
    // entries are stored.
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::int64_t> out;
    out.reserve(pairs.size());
    for (const auto& p : pairs) out.push_back(p.second);
    return out;
}

// The way back from cmdListFor(). Rounds beyond the 24th are ignored, and rounds the list does not
// reach keep -1.
PetPve::PetAi PetPve::aiFromEntry(const json& entry) {
    PetAi out;
    const json* list = jsonFind(entry, "cmdList");
    if (!list || !list->is_array()) return out;
    const std::size_t n = std::min<std::size_t>(list->size(), kRounds);
    for (std::size_t i = 0; i < n; ++i) {
        const json c = jsonAsObject((*list)[i]);
        // An empty entry leaves its round unset instead of reading as an attack through the
        // defaults below.
        if (c.empty()) continue;
        const std::int64_t action = jsonInt64(c, "action", kPlainAction);
        const std::int64_t id = jsonInt64(c, "id", kAttack);
        if (action == kSkillAction) {
            out.seq[i] = id;
            // The target belongs to the skill, not to the round: if two rounds name the same
            // skill, the later one's target stays.
            out.targets[id] = std::to_string(jsonInt64(c, "t", 1));
        } else {
            // A defence round travels as a plain command naming the defence.
            out.seq[i] = id == kDefence ? kDefence : kAttack;
        }
    }
    return out;
}

void PetPve::loadTeam() {
    teamSlots.fill(0);
    ai.clear();
    for (const json& value : savedConfig()) {
        const json entry = jsonAsObject(value);
        const std::int64_t pid = jsonInt64(entry, "pid", 0);
        const std::int64_t pos = jsonInt64(entry, "pos", 0);
        // Positions run from 1 to 5 and slots from 0 to 4; the range check is what makes the index
        // below valid.
        if (pid <= 0 || pos < 1 || pos > kTeamSize) continue;
        teamSlots[static_cast<std::size_t>(pos - 1)] = pid;
        ai[pid] = aiFromEntry(entry);
    }
    cfgStale = false;
}

std::vector<PetPve::SkillOption> PetPve::skillOptions(std::int64_t petId) const {
    // Attack and defence come first and are offered even when the pet has no skill list.
    std::vector<SkillOption> out{{kAttack, "Ataque", "", 1}, {kDefence, "Defesa", "", 1}};
    const json* list = jsonFind(petSkills, std::to_string(petId));
    if (!list || !list->is_array()) return out;
    for (const json& skill : *list) {
        if (!skill.is_object()) continue;
        const double level = jsonNumOr(skill, "level", 1);
        // Held to whole levels from 1 upwards: 2.7 gives 2, 0 gives 1.
        const int whole = std::isfinite(level) ? static_cast<int>(std::clamp(std::trunc(level), 1.0, 1e9)) : 1;
        out.push_back({jsonInt64(skill, "id", 0), jsonStr(skill, "name"), jsonStr(skill, "iconCode"), whole});
    }
    return out;
}

std::string PetPve::targetCode(std::int64_t petId, std::int64_t skillId) {
    // operator[] adds an empty behaviour for a pet that has none, which is why this method is not
    // const. A skill without a stored rule gets code "1", the editor's first choice.
    const PetAi& behaviour = ai[petId];
    const auto it = behaviour.targets.find(skillId);
    return it == behaviour.targets.end() ? "1" : it->second;
}

std::pair<int, int> PetPve::targetIndex(const std::string& code) {
    const std::int64_t v = idNumber(code);
    // Codes 50-54 are choice 4 with a fixed position: "52" gives {4, 2}. Codes 1-4 are choices
    // 0-3, so "3" gives {2, 0}; any other number moves to the nearer end of 1-4.
    if (v >= 50 && v <= 54) return {4, static_cast<int>(v - 50)};
    return {static_cast<int>(std::clamp<std::int64_t>(v, 1, 4) - 1), 0};
}

json PetPve::cmdListFor(std::int64_t petId) {
    const PetAi behaviour = ai[petId];
    const std::vector<SkillOption> options = skillOptions(petId);
    json out = json::array();
    // Unset rounds after the last set one are left out, while gaps before it are filled with
    // attacks. With a skill in round 1, defence in round 3 and nothing else, three commands go
    // out: skill, attack, defence. A sequence with nothing set gives an empty list.
    int last = -1;
    for (int i = 0; i < kRounds; ++i)
        if (behaviour.seq[static_cast<std::size_t>(i)] >= 0) last = i;
    for (int i = 0; i <= last; ++i) {
        const std::int64_t e = behaviour.seq[static_cast<std::size_t>(i)];
        const auto option = std::find_if(options.begin(), options.end(), [e](const SkillOption& o) { return o.id == e; });
        // The level is taken from the pet's options, so a skill not listed there goes out as a
        // plain attack.
        if (e > 0 && e != kAttack && e != kDefence && option != options.end())
            out.push_back({{"action", kSkillAction},
                           {"level", option->level},
                           {"id", e},
                           {"t", idNumber(targetCode(petId, e))}});
        else
            out.push_back(plainCommand(e == kDefence ? kDefence : kAttack));
    }
    return out;
}

void PetPve::teamAction(const std::string& act, const std::string& id) {
    const double now = game ? game->gameTime : 0;
    // Starts true, unlike in action(): branches that leave the view as it is must reset it, and an
    // early return skips the redraw.
    bool changed = true;
    if (act == "team") {
        if (cfgStale) loadTeam();
        cfgOpen = true;
        aiOpen = false;
        cfgPage = 0;
    } else if (act == "cfgclose") {
        cfgOpen = aiOpen = false;
    } else if (act == "cpg") {
        // The id is a step added to the page, not a page number; the lower end is held here.
        cfgPage = std::max(0, cfgPage + asInt32(idNumber(id)));
    } else if (act == "cpet") {
        changed = false;
        const std::int64_t petId = idNumber(id);
        const json* pet = findPet(petId);
        if (!pet) return;
        const auto empty = std::find(teamSlots.begin(), teamSlots.end(), 0);
        if (empty == teamSlots.end()) {
            say("O time tem no máximo 5 mascotes.");
            return;
        }
        // A missing species reads as 0, so two pets without one count as the same species.
        const double species = jsonNumOr(*pet, "tid", 0);
        for (const std::int64_t p : teamSlots) {
            if (p == 0) continue;
            const json* other = findPet(p);
            // The id is compared as well, so a pet already in the team is refused even if it has
            // since left the game's list.
            if (p == petId || (other && jsonNumOr(*other, "tid", 0) == species)) {
                say("Mascote repetido: só um de cada espécie pode jogar.");
                return;
            }
        }
        *empty = petId;
        // Leaves a behaviour already stored for this pet untouched.
        ai.try_emplace(petId);
        changed = true;
    } else if (act == "cpf") {
        const std::int64_t index = idNumber(id);
        if (index < 0 || index >= kTeamSize || teamSlots[static_cast<std::size_t>(index)] == 0) return;
        std::int64_t& slot = teamSlots[static_cast<std::size_t>(index)];
        // The same slot tapped twice within half a second is emptied. Taps at 10.0 and 10.3 remove
        // the pet; at 10.0 and 10.6 the second merely starts a new pair.
        if (tapSlot == index && now - tapAt < kDoubleTapSecs) {
            // slot is a reference and still holds the pet's id here, so the behaviour and the
            // editor must be dealt with before it is set to 0.
            ai.erase(slot);
            if (aiOpen && aiPet == slot) aiOpen = false;
            slot = 0;
            // Forgetting the slot keeps a quick third tap from completing another pair.
            tapSlot = -1;
        } else {
            tapSlot = static_cast<int>(index);
            tapAt = now;
        }
    } else if (act == "cai") {
        const std::int64_t index = idNumber(id);
        if (index < 0 || index >= kTeamSize) return;
        const std::int64_t pet = teamSlots[static_cast<std::size_t>(index)];
        if (pet == 0) {
            info("Configuração do Mascote", "Por favor, coloque o mascote que vai jogar.");
            return;
        }
        // A second click on the same slot closes the editor. The pet is compared too, because the
        // slot may hold another one by now.
        if (aiOpen && aiSlot == index + 1 && aiPet == pet) {
            aiOpen = false;
        } else {
            aiOpen = true;
            aiSlot = static_cast<int>(index) + 1;
            aiPet = pet;
            aiPage = 0;
            aiSkill = kAttack;
            ai.try_emplace(pet);
            // Takes the position from the stored rule, so that "aifix" steps on from there.
            aiFixPos = targetIndex(targetCode(pet, kAttack)).second;
        }
    } else if (act == "csave") {
        changed = false;
        json config = json::object();
        for (int p = 1; p <= kTeamSize; ++p) {
            const std::int64_t pet = teamSlots[static_cast<std::size_t>(p - 1)];
            if (pet == 0) continue;
            // Keyed by position from "1" to "5"; empty slots are left out, not sent as blanks.
            config[std::to_string(p)] = {{"pid", pet}, {"pos", p}, {"cmdList", cmdListFor(pet)}};
        }
        if (config.empty())
            say("Insira o mascote e depois salve a configuração.");
        else
            sendRpc("savePPVEConf", json::array({nullptr, config}));
    } else if (act == "aiclose" || act == "aisave") {
        // Both just close the editor, because its changes went into ai as they were made; sending
        // them waits for "csave".
        aiOpen = false;
    } else if (act == "aihelp") {
        changed = false;
        info("Ajuda", kAiHelp);
    } else if (act == "aipg") {
        aiPage = std::max(0, aiPage + asInt32(idNumber(id)));
    } else if (act == "aisk") {
        aiSkill = idNumber(id);
        aiFixPos = targetIndex(targetCode(aiPet, aiSkill)).second;
    } else if (act == "aitg") {
        // Only the five rules the editor offers; any other choice would store
        // a target code the service does not know.
        const std::int64_t choice = idNumber(id);
        // With the fixed position at 2, choice 4 stores "52"; choice 1 stores "2". targetIndex()
        // reads both back.
        if (choice >= 0 && choice <= 4 && aiSkill > 0 && aiPet != 0)
            ai[aiPet].targets[aiSkill] = choice == 4 ? std::to_string(50 + aiFixPos) : std::to_string(choice + 1);
    } else if (act == "aifix") {
        // Steps through 0-4 and back to 0, and makes the fixed position the skill's rule at once,
        // even if another rule was set.
        aiFixPos = (aiFixPos + 1) % kTeamSize;
        if (aiSkill > 0 && aiPet != 0) ai[aiPet].targets[aiSkill] = std::to_string(50 + aiFixPos);
    } else if (act == "aislot") {
        const std::int64_t index = idNumber(id);
        if (index < 0 || index >= kRounds || aiPet == 0) return;
        std::int64_t& e = ai[aiPet].seq[static_cast<std::size_t>(index)];
        // A filled round is cleared whatever skill is chosen; an empty one takes the chosen skill.
        // Replacing a skill therefore takes two clicks.
        if (e >= 1)
            e = -1;
        else if (aiSkill > 0)
            e = aiSkill;
    }
    if (changed) dirty = true;
}

}  // namespace qz
