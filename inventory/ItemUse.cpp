// Using an item of the bag: one decision point for every way the player
// uses an item (clicks, the item menu, drags, the HUD, the market, the
// auxiliary bag), and the use call itself.
#include "game/Game.h"
#include "inventory/InventoryState.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "inventory/Items.h"
#include "net/NetThread.h"
#include "panels/pets/PetLookup.h"
#include "panels/pets/PetsState.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr double kInventoryReloadDelay = 0.35;
constexpr double kEquipmentReloadDelay = 0.5;
constexpr double kFlyQuietSeconds = 3.0;

// Templates whose use asks first, and what it asks.
struct ConfirmedUse {
    int templateId;
    const char* question;
};
constexpr ConfirmedUse kConfirmedUses[] = {
    {995, "Confirmar para Restituição?"},
    {122, "Após o divórcio de ambos intimidade se torna 0, as habilidades casal vai desaparecer, você determina o "
          "divórcio？"},
    {2844, "Tem certeza de que deseja converter sexo？"},
    {3552, "Você tem certeza de usar o carretel de rebobinamento?"},
};

// Stacks of these templates are used one at a time.
bool usedOneAtATime(int templateId) { return templateId == 32 || templateId == 1302 || templateId == 1303; }

// Stacks of these templates offer the whole stack at once.
bool offersWholeStack(int templateId) {
    if (templateId >= 5375 && templateId <= 5697) return true;
    for (int t : {6232, 6286, 2336, 5354, 4884, 6515, 6562, 6733})
        if (t == templateId) return true;
    return false;
}

int useInt(const json& value, const char* key) { return clampToInt<int>(jsonNumOr(value, key, 0.0)); }

// The pet that pet equipment goes on: the pet the player selected in the pet
// window while it is still in the list, else the pet window's current pet,
// else the first pet of the list.
std::int64_t petForEquipment(const Game& game) {
    const std::int64_t selected = game.petsState->selectedPetId;
    if (selected > 0 && findPet(game, selected)) return selected;
    const json& current = game.petsState->activePet;
    if (current.is_object() && !current.empty()) return petIdOf(current);
    const json& list = game.petsState->pets;
    if (list.is_array() && !list.empty()) return petIdOf(list[0]);
    return 0;
}

}  // namespace

void Game::bagUse(std::int64_t instanceId, bool onPet) {
    InventoryState& bag = *inventoryState;
    const json* found = findBagItem(instanceId);
    if (!found) return;
    const json item = *found;  // the inventory may be replaced by what follows
    bag.recoverOnPet = onPet;
    const bool equipment = isEquipmentItem(item);
    const bool petEquipment = isPetEquipmentItem(item);
    const bool inBattle = battle->battleOpen;
    if (onPet && !equipment && !petEquipment) {
        if (inBattle) {
            battleUseItem(instanceId);
            return;
        }
        if (!isPetUsableItem(item)) {
            showToast("Este item nao pode ser usado no mascote.");
            return;
        }
    }
    if (inBattle) {
        battleUseItem(instanceId);
        return;
    }
    if (useInt(item, "itemType") == 517) {
        useExpansionBag(instanceId);
        return;
    }
    if (petEquipment) {
        const std::int64_t petId = petForEquipment(*this);
        if (petId <= 0) {
            showToast("Abra o painel do Mascote e selecione um mascote para equipar.");
            return;
        }
        // What the change puts back into the bag was the player's already: it
        // does not fly in as a gain.
        bag.flyNotBefore = gameTime + kFlyQuietSeconds;
        sendRpc("petEquipOn", json::array({nullptr, petId, instanceId}));
        scheduleInventoryReload(kInventoryReloadDelay);
        return;
    }
    if (equipment) {
        bag.flyNotBefore = gameTime + kFlyQuietSeconds;
        // The notice the service pushes with a refusal belongs to this call.
        characterState->lastSayText.clear();
        if (net) net->rpc("equipOn", json::array({instanceId}));
        bag.equipmentReloadAt = gameTime + kEquipmentReloadDelay;
        scheduleInventoryReload(kInventoryReloadDelay);
        return;
    }
    const int templateId = useInt(item, "templateId");
    for (const ConfirmedUse& confirm : kConfirmedUses) {
        if (confirm.templateId != templateId) continue;
        bag.bagMenuItem = 0;
        bag.bagDirty = true;
        buttonModal(
            confirm.question, {{"ok", "Sim"}, {"cancel", "Não"}},
            [this, instanceId](const std::string& action, const std::string&) {
                if (action == "cancel" || action == "outside") {
                    modalClose();
                } else if (action == "ok") {
                    modalClose();
                    if (findBagItem(instanceId)) {
                        inventoryState->useCount = 1;
                        useBagItem(instanceId, json::object());
                    }
                }
            },
            300.0f, "", "");
        return;
    }
    const int stack = clampToInt<int>(static_cast<double>(itemStackCount(item)));
    if (bag.bagOpen && stack > 1 && !isTransferScroll(item) && !usedOneAtATime(templateId)) {
        int most = stack;
        const int perUse = useInt(item, "petsPerUse");
        const int places = petsState->petSlotCount;
        if (perUse > 0 && places > 0) {
            const json& list = petsState->pets;
            const int pets = list.is_array() ? static_cast<int>(std::min<std::size_t>(list.size(), 1u << 30)) : 0;
            const int free = std::max(places - pets, 0);
            if (free < perUse) {
                showToast("Vagas insuficientes na aba Mascote: " + std::to_string(free) +
                          " livre(s), este pacote precisa de " + std::to_string(perUse) + ".");
                return;
            }
            most = std::min(stack, free / perUse);
        }
        bag.bagDialog = 7;
        bag.bagDialogItem = instanceId;
        bag.bagDialogMax = most;
        bag.bagDialogQty = offersWholeStack(templateId) ? most : 1;
        bag.bagQtyShown = 0;
        bag.bagMenuItem = 0;
        bag.bagDirty = true;
        return;
    }
    bag.useCount = 1;
    useBagItem(instanceId, json::object());
}

void Game::useBagItem(std::int64_t instanceId, json extra) {
    InventoryState& bag = *inventoryState;
    if (!extra.is_object()) extra = json::object();
    extra["instanceId"] = instanceId;
    extra["recoverTarget"] = bag.recoverOnPet ? "pet" : "char";
    if (bag.useCount > 1) extra["num"] = bag.useCount;
    const char* method = bag.useCount >= 2 ? "useMultiItem" : "useItem";
    if (net) net->rpc(method, json::array({nullptr, std::move(extra)}));
    bag.equipmentReloadAt = gameTime + kEquipmentReloadDelay;
    scheduleInventoryReload(kInventoryReloadDelay);
}

}  // namespace qz
