// The one queue every battle command passes through, the gate that says
// whether a command may be chosen now, the player's and the pet's completion,
// the skill and item choice rules, and the closing of the battle screen.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/chat/ChatState.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr double kMinGapAfterPlayList = 2.0;  // s between a play list and the next command
// Upper limit in seconds on how long a chosen command is held back, however long the playback
// still runs.
constexpr double kMaxSendDelay = 9.0;
constexpr double kAlertSeconds = 1.5;

// Whether a skill of that type and target type aims at the player's side.
bool skillTargetsOwnSide(int type, int targetType) {
    const auto in = [targetType](std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), targetType) != list.end();
    };
    // The order of the tests matters: types 5 and 9 aim at the own side and types 1 to 4 at the
    // opponents whatever the target type. Target type 11 counts as own side for the remaining
    // types but not for type 8.
    if (type == 5 || type == 9) return true;
    if (type == 8) return in({1, 2, 3, 8, 9, 10});
    if (type >= 1 && type <= 4) return false;
    return in({1, 2, 3, 8, 9, 10, 11});
}

}  // namespace

// A cmdSendAt above 0 is a send already scheduled, so it blocks a new choice just like a queued or
// sent command.
bool Game::battleCanCommand() const {
    const BattleMembers& b = *battle;
    return !b.spectating && b.cmdReady && !b.battleEnded && !b.playing && !b.cmdQueued && !b.cmdSent &&
           b.cmdSendAt <= 0.0 && !battleIntroPlaying();
}

bool Game::queueBattleCommands(const json& list) {
    BattleMembers& b = *battle;
    // Unlike battleCanCommand, this accepts a command while a round is still playing; the delay
    // below makes it wait. A refusal changes nothing.
    if (b.spectating || !b.cmdReady || b.battleEnded || b.cmdQueued || b.cmdSent) return false;
    b.cmdQueued = true;
    b.cmdQueuedSeq = b.battleSeq;
    double delay = 0.0;
    // Waits for the later of the minimum gap and the end of the playback. With the list at 100,
    // now 100.5 and the round ending at 104, the waits are 1.5 and 3.5, so the command is due at
    // 104.
    if (b.playListAt > 0.0) {
        const double afterList = kMinGapAfterPlayList - (gameTime - b.playListAt);
        const double afterPlayback = b.playing ? b.playback.roundEndAt - gameTime : 0.0;
        delay = std::max({afterList, afterPlayback, 0.0});
        delay = std::min(delay, kMaxSendDelay);
    }
    b.cmdQueue = list;
    b.cmdSendAt = gameTime + delay;
    b.battleDirty = true;
    return true;
}

void Game::finishPlayerCommand(const json& command) {
    BattleMembers& b = *battle;
    b.choiceMode = 0;
    // While the pet still has to act, the player's command is only held; finishPetCommand later
    // queues both together, as the queue takes one list per turn.
    if (petMustAct()) {
        b.heldCommand = command;
        b.petPhase = true;
        b.petAttackArmed = true;
        b.battleDirty = true;
        return;
    }
    queueBattleCommands(json::array({command}));
}

void Game::finishPetCommand(const json& command) {
    BattleMembers& b = *battle;
    // The player's command goes before the pet's. The list must be built before heldCommand is
    // cleared below; with nothing held, the pet's command goes alone.
    json list = b.heldCommand.is_null() ? json::array({command}) : json::array({b.heldCommand, command});
    b.petPhase = false;
    b.heldCommand = nullptr;
    queueBattleCommands(list);
    b.battleDirty = true;
}

void Game::battleChooseSkill(std::int64_t skillId, int level, bool forPet) {
    BattleMembers& b = *battle;
    const auto found = b.skillTable.find(skillId);
    // A skill missing from the table is still accepted, under a general name and without any cost
    // check.
    const SkillInfo* skill = found != b.skillTable.end() ? &found->second : nullptr;
    const std::string name = skill && !skill->name.empty() ? skill->name : std::string("Magia");

    if (skill && forPet) {
        const double cost = skill->useMp;
        const auto pet = b.combatants.find(kOwnPetPosition);
        if (cost > 0.0 && pet != b.combatants.end() && pet->second.mpMax > 0.0) {
            // A cost below 1 is a share of the maximum: 0.2 with a maximum of 300 needs 60. From 1
            // up it is a plain amount.
            const double need = cost < 1.0 ? cost * pet->second.mpMax : cost;
            if (pet->second.mp < need) {
                b.alertText = "MP do mascote insuficiente";
                b.alertUntil = gameTime + kAlertSeconds;
                b.battleDirty = true;
                return;
            }
        }
    } else if (skill) {
        double cost = skill->useSp;
        const auto self = b.combatants.find(kOwnPosition);
        if (cost > 0.0 && self != b.combatants.end()) {
            const Combatant& me = self->second;
            // The same share rule applies, with 150 standing in for an unknown maximum: 0.3 then
            // costs 45.
            if (cost < 1.0) cost *= me.spMax > 0.0 ? me.spMax : 150.0;
            double discount = 0.0;
            if (me.buffs.is_array()) {
                for (const json& buff : me.buffs) {
                    if (buff.is_object() && jsonHas(buff, "spDiscount"))
                        discount = std::max(discount, jsonNumOr(buff, "spDiscount", 0.0));
                }
            }
            // The tiny addition keeps a product such as 35.9999999999 from being floored to 35
            // when it should be 36. A cost of 50 with a discount of 0.3 becomes 35.
            if (discount > 0.0) cost = std::floor((1.0 - discount) * cost + 0.000000001);
            if (cost > me.sp) {
                battleAlert("Atributo de Raiva insuficiente, incapaz de usar a habilidade [" + name + "]");
                return;
            }
        }
    }

    // Both cost checks return before this point, so a refused skill leaves the earlier choice as
    // it was.
    b.choiceSkillId = skillId;
    b.choiceSkillLevel = level;
    b.targetsOwnSide = skill ? skillTargetsOwnSide(skill->type, skill->targetType) : false;
    b.choiceName = name;
    b.battleDirty = true;
    // A pet's skill replaces its armed attack and leaves choiceMode alone.
    if (forPet) {
        b.petSkillChosen = true;
        b.petAttackArmed = false;
        return;
    }
    b.choiceMode = 3;
    // Target type 3 goes straight to the own pet without waiting for a click. The choice fields
    // are filled in before battleTarget is called.
    if (skill && skill->targetType == 3 && b.combatants.count(kOwnPetPosition)) {
        battleTarget(kOwnPetPosition);
        return;
    }
    if (!b.targetsOwnSide && !b.combatants.count(b.choiceTarget)) b.choiceTarget = firstLivingOpponent();
}

// The checks run from the item to the turn, and the first that fails decides the message. True
// means only that the item is now waiting for a target to be clicked.
bool Game::battleUseItem(std::int64_t instanceId) {
    BattleMembers& b = *battle;
    const json* item = findBagItem(instanceId);
    if (!item) {
        showToast("Item invalido.");
        return false;
    }
    if (!potionKind(*item)) {
        showToast("Em batalha so da pra usar itens de vida ou mana.");
        return false;
    }
    if (!b.cmdReady || b.battleEnded || b.playing) {
        showToast("Espere a sua vez para usar o item.");
        return false;
    }
    if (b.cmdQueued || b.cmdSent || b.cmdSendAt > 0.0) {
        showToast("Voce ja agiu neste turno.");
        return false;
    }
    if (b.petPhase) {
        showToast("Escolha a acao do mascote antes de usar o item.");
        return false;
    }
    b.choiceMode = 4;
    b.choiceItemId = instanceId;
    b.choiceName = jsonString(*item, "name", "Item");
    if (inventoryState->bagOpen) bagClearSelection();
    showToast("Clique em quem vai receber (voce, mascote ou colega de equipe).");
    b.battleDirty = true;
    return true;
}

int Game::livingOpponentCount() const {
    int count = 0;
    for (const auto& [position, c] : battle->combatants) {
        // Positions 0 to 9 are the opponents' side.
        if (position >= 0 && position < 10 && !c.dead && !c.vanished) ++count;
    }
    return count;
}

bool Game::isOwnOrOwnPet(const Combatant& c) const {
    if (battle->spectating || c.position < 10) return false;
    if (c.position == kOwnPosition) return true;
    const int s = c.slot();
    const int m = selfStageSlot();
    // The slot five further on is the pet's place in the same column: for a player in slot 12 the
    // pet is in 17.
    return s == m || s == m + 5;
}

void Game::closeBattle() {
    BattleMembers& b = *battle;
    if (testHooks().battleLog && b.battleOpen) SDL_Log("BATALHA fechada (resultado %d)", b.battleResult);
    if (b.spectating) b.watchPending = false;
    // Read before resetBattle, so the steps below that belong to a real closing still know whether
    // a battle was open.
    const bool wasOpen = b.battleOpen;
    resetBattle();
    b.battleOpen = false;
    if (wasOpen) ++b.battlesClosed;
    // The flag is cleared only when the document exists, so a later call can still show the hotbar
    // again.
    if (b.hotbarHiddenCache && hudDoc) {
        b.hotbarHiddenCache = false;
        setPropertyById(hudDoc, "b-hotbar", "visibility", "visible");
    }
    if (!wasOpen) return;

    std::vector<HeldChatLine> held;
    // The lines are moved out first, so nothing addChatLine does to the held list can disturb the
    // loop.
    held.swap(hud->chat.heldChatLines);
    for (const HeldChatLine& line : held) addChatLine(line.channel, line.name, line.text, 0, 0);
    hud->hudLayoutDirty = true;
    // The pending flag is put back after scheduling, so this reload does not change what the flag
    // said before.
    const bool reloadWasPending = inventoryState->inventoryReloadPending;
    scheduleInventoryReload(0.2);
    inventoryState->inventoryReloadPending = reloadWasPending;
    if (net) net->apiRequest("/api/bootstrap/equipment", "qz:equipment", nullptr);
    hud->statusDirty = true;
}

}  // namespace qz
