// The refine panel's operations: what each main button checks against the
// placed pets and items, what it confirms, and the call it sends.
#include <algorithm>
#include <cmath>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/pets/PetLookup.h"
#include "panels/pets/Refine.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Passes a pet unless its classIds name a class other than 10. A missing key, a null, an empty
// string and an empty array pass, since they name no class at all. In an array a single foreign
// entry is enough to fail: [10, 10] passes, [10, 3] does not.
bool sacredOnly(const json& pet) {
    const json* ids = jsonFind(pet, "classIds");
    if (!ids || ids->is_null()) return true;
    if (ids->is_array()) {
        for (const json& v : *ids)
            if (jsonAsNumber(v, 0) != 10) return false;
        return true;
    }
    if (ids->is_string() && jsonAsString(*ids).empty()) return true;
    return jsonAsNumber(*ids, 0) == 10;
}

// Runs the value through jsonAsObject first, so callers can hand over a member that may be absent;
// whatever comes back as an empty object counts as having no members.
bool hasMembers(const json& value) {
    const json obj = jsonAsObject(value);
    return !obj.empty();
}

}  // namespace

// Non-null means that advanced fusion is in force: the fusion tab is open, the switch is on, and
// the placed main pet's band has a rule. The switch alone proves nothing, so callers test the
// pointer.
const AdvancedFusionRule* Refine::activeAdvancedRule() const {
    if (tab != 1 || !advancedFusion) return nullptr;
    const json* main = findPet(petSlots[1][0]);
    return main ? advancedFusionRule(petBand(*main)) : nullptr;
}

// Gives the message of the first check that fails, or an empty string when the fusion may be sent.
// viewFusion enables its button by this result and run refuses "join" by it, so a new condition
// added here reaches both. The main pet comes first because later checks dereference it.
std::string Refine::fusionProblem() const {
    const json* main = findPet(petSlots[1][0]);
    if (!main) return "Por favor, coloque o mascote principal primeiro!";
    const std::vector<std::int64_t> secs = fusionSecondaries();
    const int count = static_cast<int>(secs.size());
    const AdvancedFusionRule* rule = tab == 1 && advancedFusion ? advancedFusionRule(petBand(*main)) : nullptr;
    if (rule) {
        if (count < 4 || count > rule->maxSecondaries)
            return "Fusion Avançada: de 4 a " + std::to_string(rule->maxSecondaries) + " mascotes secundários.";
    } else {
        // With the switch on and no rule for the main pet's band, the fusion is refused here
        // rather than falling back to the normal kind.
        if (advancedFusion) return "Síntese Roxo e Laranja só com Fusion Avançada: o principal precisa ser Azul ou Roxo.";
        // Only the minimum is tested; the ceiling of four comes from run, which cuts the slot list
        // when the switch goes off.
        if (count < 4) return "Coloque os 4 mascotes secundários.";
        if (petBand(*main) == 4) return "A integração chegou ao limite. Não é possível integrar!";
    }
    const std::string mainTid = jsonStr(*main, "tid");
    for (std::int64_t id : secs) {
        const json* pet = findPet(id);
        if (!pet) continue;
        // Worn equipment shows up either as a count under one of three key names or as a filled
        // petEquips member; either one blocks the pet.
        if (petNum(*pet, {"petEquipNum", "equipNum", "equNum"}, 0) > 0 || hasMembers(jsonMember(*pet, "petEquips")))
            return "O equipamento de estimação no mascote deve primeiro ser retirado, para ser integrado.";
        if (hasMembers(jsonMember(jsonAsObject(jsonMember(*pet, "soulInfo")), "data")))
            return "Mascote com alma ativa não pode ser integrado.";
        if (petBand(*pet) != petBand(*main)) return "Qualidade base do mascote não se encaixa!";
        if (jsonStr(*pet, "tid") != mainTid) return "Por favor, coloque mascotes da mesma espécie!";
    }
    // The elves are counted last, so that problems with the placed pets are reported first. The
    // need grows with the secondaries: at 3 elves each, 5 secondaries need 15.
    if (rule) {
        const int need = rule->elvesPerSecondary * count;
        if (countInBag(kElfTemplateId) < need) return "Precisa de " + std::to_string(need) + " Elfos alquimia interior.";
    }
    return {};
}

// Returns a percentage, or a negative code: -2 while a pet is missing, -1 when either is below
// band 3. viewMiragem tells the two codes apart. With weights adding up to 0.5, the same class
// gives (0.5 + 0.2) * 100 = 70 and different classes 0.5 * 0.5 * 100 = 25; two luck stones add 40,
// making 100 after the cap, or 65.
int Refine::miragemChance() const {
    const json* main = findPet(petSlots[6][0]);
    const json* second = findPet(petSlots[6][1]);
    if (!main || !second) return -2;
    if (petBand(*main) < 3 || petBand(*second) < 3) return -1;
    const double w = miragemWeight(*second) + miragemWeight(*main);
    const bool same = jsonStr(*main, "classId") == jsonStr(*second, "classId");
    // luckCount can hold a value with no stone placed, so it counts only while the item slot is
    // filled.
    const double luck = itemSlots[6][0] > 0 ? luckCount * 20.0 : 0.0;
    const double chance = std::min((same ? w + 0.2 : w * 0.5) * 100.0 + luck, 100.0);
    return static_cast<int>(std::round(chance));
}

// Shared by the tabs that need just one pet and one item. tabIndex selects the row in both slot
// tables, and slot 0 of each must exist. Ids of zero or below count as empty.
void Refine::sendPetItemOp(int tabIndex, const char* method) {
    const std::int64_t pet = petSlots[static_cast<std::size_t>(tabIndex)][0];
    const std::int64_t item = itemSlots[static_cast<std::size_t>(tabIndex)][0];
    if (pet <= 0 || item < 1) {
        toast("Por favor, coloque o mascote e os itens corretos!");
        return;
    }
    sendTracked(method, refineArgs(pet, item, json::object()));
}

// The arguments are positional: a missing luck item is sent as null rather than left out, so that
// luck and apt keep their places.
void Refine::sendPetEat(std::int64_t mainId, std::int64_t secondId, std::int64_t luckItem, int luck, int apt) {
    sendTracked("petEat", json::array({mainId, secondId, luckItem > 0 ? json(luckItem) : json(nullptr), luck, apt, ""}));
}

// Dispatches on the button's id; an unknown id does nothing. Branches check first, then send at
// once or ask through confirmBox. The callbacks capture ids or finished arguments by value instead
// of pet pointers, since they run later, but they also capture this, so the panel must outlive an
// open box.
void Refine::run(const std::string& id) {
    if (id == "adv") {
        // Flipped before anything is checked, so the messages describe the new state. The switch
        // stays on even without a suitable main pet; fusionProblem then blocks the join.
        advancedFusion = !advancedFusion;
        const json* main = findPet(petSlots[1][0]);
        if (!advancedFusion) {
            // Five entries are the main pet plus four secondaries; extra ones are valid under an
            // advanced rule only. The size test keeps resize from lengthening a shorter list.
            if (petSlots[1].size() > 5) petSlots[1].resize(5);
            toast("Fusion Avançada desligada (integração com 4 secundários).");
        } else if (!main) {
            say("Fusion Avançada ligada: coloque um principal Azul ou Roxo.");
        } else if (const AdvancedFusionRule* rule = advancedFusionRule(petBand(*main))) {
            say(std::string("Fusion Avançada (") + rule->name + "): de 4 a " + std::to_string(rule->maxSecondaries) +
                " mascotes secundários + Elfos alquimia interior.");
        } else {
            toast("Síntese Roxo e Laranja só com Fusion Avançada: o principal precisa ser Azul ou Roxo.");
        }
    } else if (id == "star" || id == "starclear") {
        const json* pet = findPet(petSlots[0][0]);
        const json item = findItem(itemSlots[0][0]);
        if (!pet || item.is_null()) {
            toast("Por favor, coloque o mascote e os itens corretos!");
            return;
        }
        const std::int64_t petId = petIdOf(*pet);
        const std::int64_t itemId = refineItemId(item);
        // The fallback -1 matches neither pill type: 5 clears stars, 3 strengthens. viewStars
        // colours its two buttons by the same values.
        const double prop = jsonNumOr(item, "propType", -1);
        if (id == "starclear") {
            if (prop != 5) {
                say("Coloque a Pílula de Fênix para remover as estrelas.");
                return;
            }
            confirmBox("Remover Estrelas", "Isso zera as estrelas do mascote. Deseja continuar?", "Remover",
                       [this, petId, itemId](bool yes) {
                           if (yes) sendTracked("petStarClear", refineArgs(petId, itemId, json::object()));
                       },
                       false, "Cancelar");
            return;
        }
        if (prop != 3) {
            say("Coloque uma Pílula Interna da Besta Monstruosa.");
            return;
        }
        const double stars = petStars(*pet);
        if (stars >= kRefineMaxStars) {
            say("Valor de estrelas atuais:" + fmtNumber(stars) + ", alcançou o valor máximo de estrelas!");
            return;
        }
        const std::int64_t protection = itemSlots[0][1];
        // useProtection is sent either way, safeItemId only when the second item slot is filled.
        json extra = {{"useProtection", protection > 0}};
        if (protection > 0) extra["safeItemId"] = protection;
        json args = refineArgs(petId, itemId, extra);
        // From 8 stars on, an unprotected failure costs the stars, so the player is asked first.
        // At 9 stars with the second slot filled, or at 7 without it, the call goes out directly.
        if (protection <= 0 && stars >= 8) {
            confirmBox("Aprimorar",
                       "O número de estrelas de seu mascote >= 8. Se você não usar a Pílula Interna de Benção, a falha "
                       "do fortalecimento reduzirá o número de estrelas para 0. Quer continuar?",
                       "Continuar",
                       [this, args](bool yes) {
                           if (yes) sendTracked("petStar", args);
                       },
                       false, "Cancelar");
            return;
        }
        sendTracked("petStar", std::move(args));
    } else if (id == "join") {
        if (std::string problem = fusionProblem(); !problem.empty()) {
            say(problem);
            return;
        }
        // The list is a leading null, the main pet, the secondaries in order and, for advanced
        // fusion, an elf stack: main 7 with 11 to 14 and stack 90 gives [null, 7, 11, 12, 13, 14,
        // 90].
        json args = json::array({nullptr, petSlots[1][0]});
        for (std::int64_t s : fusionSecondaries()) args.push_back(s);
        if (activeAdvancedRule()) {
            std::int64_t first = 0;
            // Called for the stack id it writes into first, not for the count.
            countInBag(kElfTemplateId, &first);
            if (first > 0) args.push_back(first);
        }
        // Looks through the main pet and the secondaries alike. The first bound one opens the box
        // and returns, so there is one question however many are bound.
        for (std::int64_t placed : petSlots[1]) {
            const json* pet = findPet(placed);
            if (!pet || jsonStr(*pet, "binded") != "1") continue;
            confirmBox("Integração",
                       "Você colocou um mascote vinculado. Após a integração, o novo mascote também será vinculado!",
                       "Integrar",
                       [this, args](bool yes) {
                           if (yes) sendTracked("petJoin", args);
                       },
                       false, "Cancelar");
            return;
        }
        sendTracked("petJoin", std::move(args));
    } else if (id == "xsd") {
        sendPetItemOp(2, "petXsd");
    } else if (id == "pzxsd") {
        sendPetItemOp(3, "petPzXsd");
    } else if (id == "xd") {
        const json* pet = findPet(petSlots[4][0]);
        // An empty slot passes this test on purpose: sendPetItemOp below has the message for it.
        if (pet && !sacredOnly(*pet)) {
            say("O mascote restituído deve ser uma besta sagrada");
            return;
        }
        sendPetItemOp(4, "petXd");
    } else if (id == "book") {
        const std::int64_t pet = petSlots[5][0];
        const std::int64_t book = itemSlots[5][0];
        if (pet < 1 || book < 1) {
            say("Por favor, coloque o mascote correto e as Dicas do Especialista em Feras Monstruosas!");
            return;
        }
        sendTracked("petBook", json::array({nullptr, pet, book}));
    } else if (id == "eat") {
        const json* main = findPet(petSlots[6][0]);
        const json* second = findPet(petSlots[6][1]);
        if (!main || !second) {
            say("Por favor, coloque o mascote e os itens corretos!");
            return;
        }
        // Instead of an error, a missing aptitude triggers the same "apt" act as the tab's combo.
        // The player has to press the button again afterwards.
        if (aptType <= 0) {
            action("apt", "");
            return;
        }
        // Missing pets were turned away above, so a negative value here can only be -1, which is
        // what the message says.
        if (miragemChance() < 0) {
            say("Os dois mascotes precisam ser Roxo ou acima.");
            return;
        }
        // These copies fix what is confirmed: changing slots, luck or aptitude while the box is
        // open does not alter the call.
        const std::int64_t mainId = petIdOf(*main);
        const std::int64_t secondId = petIdOf(*second);
        const std::int64_t luckItem = itemSlots[6][0];
        const int luck = luckItem > 0 ? luckCount : 0;
        const int apt = aptType;
        // This text is markup, so the pet's name has to be escaped before it goes in.
        const std::string text = "<span style=\"color:#f0e6c8;\">Após fazer o Processo de Miragem, o Mascote "
                                 "Secundário (</span><span style=\"color:" +
                                 std::string(bandColour(petBand(*second))) + ";\">" + escRml(petDisplayName(*second)) +
                                 "</span><span style=\"color:#f0e6c8;\">) desaparecerá, confirmar o Processo?</span>";
        confirmBox("Processo de Miragem", text, "Confirmar",
                   [this, mainId, secondId, luckItem, luck, apt](bool yes) {
                       if (yes) sendPetEat(mainId, secondId, luckItem, luck, apt);
                   },
                   true, "Cancelar");
    } else if (id == "element") {
        const std::int64_t pet = petSlots[7][0];
        if (pet < 1) {
            say("Coloque o Pet primeiro");
            return;
        }
        if (chosenElement <= 0) {
            say("Selecione o elemento a ser modificado");
            return;
        }
        // No item takes part, hence the 0. The chosen element travels under two keys with the same
        // value; keep them equal.
        sendTracked("petElement", refineArgs(pet, 0, {{"element", chosenElement}, {"elementId", chosenElement}}));
    }
}

}  // namespace qz
