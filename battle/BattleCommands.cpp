// The turn's commands: the battle window's actions, taps on the field, the
// target rules that turn a pick into a command, and the pet switch.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ui/UiHelpers.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

const char* const kOutOfReach = "Fora de alcance: quem esta atras so acerta os de tras com ataque a distancia.";

// The base object of a command with no target.
json plainCommand(int action) { return json{{"tid", 0}, {"action", action}, {"id", 0}, {"level", 0}}; }

// The pet now picking its own skill, or the player picking one for their side.
bool alliesOnly(const BattleMembers& b) {
    // Mode 4, the item pick, keeps to the own side whatever targetsOwnSide says; a skill pick in
    // mode 3 or in the pet phase follows that flag.
    return b.choiceMode == 4 || ((b.choiceMode == 3 || (b.petPhase && b.petSkillChosen)) && b.targetsOwnSide);
}

// A command id read from an action's id text; 0 when it is not a number.
std::int64_t idNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

// The alert stands for 1.5 seconds of game time, and a second alert replaces the first rather than
// waiting behind it.
void Game::battleAlert(const std::string& text) {
    battle->alertText = text;
    battle->alertUntil = gameTime + 1.5;
    battle->battleDirty = true;
}

// The order of the tests is the rule for when an action works: panels, spectating, the pet grid,
// auto battle and refresh are handled before the turn gate, the pet's "p-" actions have a gate of
// their own, and the player's commands come last. Each handled action returns, so it cannot fall
// through to a later gate and raise its toast.
void Game::battleAction(const std::string& act, const std::string& id) {
    BattleMembers& b = *battle;
    b.battleDirty = true;
    if (act == "spd-open") {
        b.ui.speedPanelOpen = !b.ui.speedPanelOpen;
        b.ui.speedTouchedAt = gameTime;
        if (b.ui.speedPanelOpen) setValueById(b.battleDoc, "spd-r", std::to_string(speed));
        return;
    }
    // Any action other than the speed button itself closes the speed panel, which is why
    // "spd-open" has to be handled above this line.
    b.ui.speedPanelOpen = false;
    if (act == "t-pick") {
        // The clamp comes before the narrowing to int, so an id such as 5000000000 becomes 1000
        // instead of wrapping round to some real position; battlePick then drops positions that
        // hold no combatant.
        battlePick(static_cast<int>(std::clamp<std::int64_t>(idNumber(id), -1, 1000)));
        return;
    }
    if (act == "spect-leave" || act == "wb-watch" || act == "wb-side") {
        spectateAction(act, id);
        return;
    }
    if (act == "t-cancel") {
        clearBattlePick();
        return;
    }
    if (act == "swap-close") {
        b.petSwapOpen = false;
        return;
    }
    if (act == "swap-pick") {
        battleSwapPet(idNumber(id));
        return;
    }
    if (act == "pmagic-close") {
        b.petMagicOpen = false;
        return;
    }
    if (act == "pm-tab") {
        b.petMagicTab = static_cast<int>(std::clamp<std::int64_t>(idNumber(id), 0, 2));
        b.ui.petMagicRml.clear();
        return;
    }
    if (act == "pm-lv") {
        if (!b.petPhase) return;
        long long skill = 0;
        int level = 0;
        // The id reads as skill:level, and the level may be missing: "1203:4" gives skill 1203 at
        // level 4, "1203" gives level 0, and text without a leading number is ignored.
        if (std::sscanf(id.c_str(), "%lld:%d", &skill, &level) < 1) return;
        if (petSkillLevel(skill) >= 0) {
            b.petMagicOpen = false;
            battleChooseSkill(skill, level, true);
        }
        return;
    }
    if (act == "pet-magic") {
        b.petMagicOpen = !b.petMagicOpen;
        b.petMagicTab = 0;
        b.ui.petMagicRml.clear();
        return;
    }

    // This matches only the literal prefix, so "pm-tab" and "pet-magic" are not caught. The block
    // returns even for an unknown "p-" action, which keeps the pet's buttons away from the
    // player's commands below.
    if (act.rfind("p-", 0) == 0) {
        if (!battleCanCommand() || !b.petPhase) return;
        if (act == "p-attack") {
            // Arming sends nothing yet. battlePick ignores picks in the pet phase until this flag
            // or a chosen pet skill is set, and battleTarget then builds the attack.
            b.petAttackArmed = true;
            showToast("Ataque do mascote: clique num inimigo como alvo.");
        } else if (act == "p-defend") {
            finishPetCommand(plainCommand(-20));
        } else if (act == "p-magic") {
            battleAction("pet-magic", "");
        } else if (act == "p-pos") {
            json command = plainCommand(-80);
            // No target is aimed at; sid carries the actor's own position, 15 for the pet here and
            // 10 for the player in "b-pos".
            command["tid"] = -1;
            command["sid"] = 15;
            finishPetCommand(std::move(command));
        } else if (act == "p-flee") {
            // The pet may flee only while the player is down, when syncBattle opens the pet phase
            // with no held player command; otherwise the press does nothing.
            if (selfDown()) finishPetCommand(plainCommand(-30));
        }
        return;
    }

    if (act == "b-pet") {
        b.petSwapOpen = !b.petSwapOpen;
        if (testHooks().battleLog) {
            const json& pets = petsState->pets;
            SDL_Log("BATALHA grade %d mascotes %zu", b.petSwapOpen ? 1 : 0, pets.is_array() ? pets.size() : 0);
        }
        return;
    }
    if (act == "b-auto") {
        if (battle->autoBattle.autoBattleOn)
            setAutoBattle(false, "Auto combate pausado.");
        else
            setAutoBattle(true, "Auto combate ligado.");
        return;
    }
    if (act == "auto-cancel") {
        setAutoBattle(false, "Auto combate cancelado.");
        return;
    }
    if (act == "b-info") {
        requestBattleState(true, "manual-refresh");
        showToast("Janela de batalha atualizada.");
        return;
    }
    // Everything below needs the player's own turn. Out of turn only attack and catch explain
    // themselves; the other actions are dropped silently.
    if (!battleCanCommand() || b.petPhase) {
        if (act == "b-attack") showToast("Espere o seu turno para atacar.");
        if (act == "b-catch") showToast("Espere o seu turno para capturar.");
        return;
    }
    if (act == "b-attack") {
        const int living = livingOpponentCount();
        if (living <= 0) {
            showToast("Nenhum alvo inimigo disponivel para atacar.");
        } else if (living == 1) {
            // With one living opponent there is nothing to choose, so its position goes straight
            // to battleTarget.
            battleTarget(firstLivingOpponent());
        } else {
            b.choiceMode = 1;
            // The last target is kept as the suggestion while it is still a living opponent; one
            // that has gone, died or lies on the own side (10 and up) gives way to the first
            // living opponent.
            const auto it = b.combatants.find(b.choiceTarget);
            if (it == b.combatants.end() || b.choiceTarget >= 10 || it->second.dead)
                b.choiceTarget = firstLivingOpponent();
            showToast("Clique no inimigo que deseja atacar.");
        }
    } else if (act == "b-catch") {
        if (livingOpponentCount() > 0) {
            // Mode 2 makes battleTarget send a catch (-70) instead of an attack (-10) and skip the
            // reach test.
            b.choiceMode = 2;
            showToast("Clique no inimigo que deseja capturar.");
        } else {
            showToast("Nenhum alvo inimigo disponivel para capturar.");
        }
    } else if (act == "b-defend") {
        finishPlayerCommand(plainCommand(-20));
    } else if (act == "b-pos") {
        json command = plainCommand(-80);
        command["tid"] = -1;
        command["sid"] = 10;
        finishPlayerCommand(std::move(command));
    } else if (act == "b-flee") {
        finishPlayerCommand(plainCommand(-30));
    } else if (act == "b-tools") {
        if (!inventoryState->bagOpen) openBag();
    } else if (act == "b-skill") {
        openSkills();
        showToast("Escolha a magia pela barra de atalhos ou pelo painel de habilidades.");
    }
}

// A tap does two separate things: it shows the hover for the topmost figure of either side, then
// picks the topmost figure on the side that can be targeted now. Both passes run backwards, so the
// last box in the list wins where figures overlap.
void Game::battleTap(float x, float y) {
    BattleMembers& b = *battle;
    b.ui.speedPanelOpen = false;
    const auto contains = [x, y](const BattleHitBox& box) {
        return x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height;
    };
    const auto& boxes = b.battleHitBoxes;
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        if (!contains(*it)) continue;
        const auto c = b.combatants.find(it->position);
        // Leaving the loop, rather than trying the next box, keeps a figure underneath from
        // getting the hover in this one's place.
        if (c != b.combatants.end() && c->second.pvpFoe != 0) break;
        // An own-side place can be hovered even when no combatant stands there; an opponent's
        // place needs one.
        if (it->position >= 10 || c != b.combatants.end()) {
            b.hoverPos = it->position;
            b.hoverUntil = gameTime + 2.5;
            b.battleDirty = true;
        }
        break;
    }
    const bool ownSide = pickTargetsAllies();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        // Boxes of the wrong side are passed over, not treated as a hit: when picking an opponent,
        // a tap where ally 12 overlaps opponent 3 still reaches 3.
        if ((it->position >= 10) != ownSide || !contains(*it)) continue;
        battlePick(it->position);
        break;
    }
}

// Whether a pick may aim at this position under the side rule.
static bool pickSideAllows(const BattleMembers& b, int position, const Combatant& c) {
    // A dead ally remains a valid target, while an opponent must be alive: in item mode a dead 12
    // passes, in an attack a dead 3 does not.
    if (alliesOnly(b)) return position >= 10;
    return position < 10 && !c.dead;
}

void Game::battlePick(int position) {
    BattleMembers& b = *battle;
    const auto it = b.combatants.find(position);
    if (it == b.combatants.end() || it->second.vanished) return;
    if (!pickSideAllows(b, position, it->second)) return;
    // The pet-phase guard applies only when a command could be given now. Otherwise the pick goes
    // on to battleTarget, which says that the turn is used or keeps the tap for later.
    if (!b.cmdQueued && !b.cmdSent && b.cmdSendAt <= 0.0 && b.cmdReady && !b.battleEnded) {
        if (b.petPhase && !b.petSkillChosen && !b.petAttackArmed) return;
        b.targetMarkPos = -1;
    }
    battleTarget(position);
}

// Turns a position into a command according to the mode: 2 is a catch, 3 a skill, 4 an item, and
// the rest a plain attack. In the pet phase the chosen skill or the armed attack decides instead.
void Game::battleTarget(int position) {
    BattleMembers& b = *battle;
    const auto it = b.combatants.find(position);
    if (it == b.combatants.end() || it->second.vanished) return;
    const Combatant target = it->second;
    if (!pickSideAllows(b, position, target)) return;
    // All three are tested because a command passes through them in turn: sendQueued clears
    // cmdSendAt at the moment it sets cmdSent.
    if (b.cmdQueued || b.cmdSent || b.cmdSendAt > 0.0) {
        showToast("Voce ja agiu neste turno.");
        return;
    }
    if (!b.cmdReady || b.battleEnded) {
        // One early tap is remembered, a later one replacing it; syncBattle replays it when
        // commands open, if it is at most 8 seconds old. The mode is not stored, so the one in
        // force at that time applies.
        b.pendingTapPos = position;
        b.pendingTapAt = gameTime;
        return;
    }
    const int attacker = b.petPhase ? 15 : 10;
    const bool petSkill = b.petPhase && b.petSkillChosen;
    if (!pickTargetsAllies() && b.choiceMode != 3 && !petSkill) {
        // Skill id 0 asks about the reach of a plain attack.
        if (b.choiceMode != 2 && outOfReach(attacker, position, 0)) {
            battleAlert(kOutOfReach);
            return;
        }
        b.choiceTarget = position;
        json attack{{"tid", position}, {"action", -10}, {"id", 0}, {"level", 0}, {"lockTarget", true}};
        if (b.petPhase) {
            if (b.petAttackArmed) finishPetCommand(std::move(attack));
        } else if (b.choiceMode != 2) {
            finishPlayerCommand(std::move(attack));
        } else if (target.bossFlag != 0) {
            // Tested before catchable, so a boss is refused even if it is marked catchable.
            // Dropping the mode turns the next pick back into an ordinary attack.
            battleAlert("Chefes e lideres nao podem ser capturados");
            b.choiceMode = 0;
        } else if (target.catchable != 0) {
            finishPlayerCommand(json{{"tid", position}, {"action", -70}, {"id", 0}, {"level", 0}});
        } else {
            battleAlert("Este inimigo nao pode ser capturado");
            b.choiceMode = 0;
        }
        return;
    }
    if (b.choiceMode == 4) {
        b.choiceMode = 0;
        finishPlayerCommand(
            json{{"tid", position}, {"action", -60}, {"id", 0}, {"level", 0}, {"instanceId", b.choiceItemId}});
        scheduleInventoryReload(1.0);
        return;
    }
    // Reach is judged for the chosen skill, not the plain attack. The mode stays set on refusal,
    // so another target can be picked with the same skill.
    if (outOfReach(attacker, position, b.choiceSkillId)) {
        b.alertText = kOutOfReach;
        b.alertUntil = gameTime + 1.5;
        b.battleDirty = true;
        return;
    }
    json skill{{"tid", position},
               {"action", -50},
               {"id", b.choiceSkillId},
               {"level", b.choiceSkillLevel},
               {"lockTarget", true}};
    // The pet's skill leaves here because the mana test below reads position 10, the player.
    if (b.petPhase) {
        b.petSkillChosen = false;
        finishPetCommand(std::move(skill));
        return;
    }
    const auto def = b.skillTable.find(b.choiceSkillId);
    const auto self = b.combatants.find(10);
    // The skill is refused only when cost and mana are both known: a cost of 30 against 20 mana
    // stops it, 30 against 30 passes, and an unknown skill or a zero mpMax goes through.
    if (def != b.skillTable.end() && def->second.useMp > 0.0 && self != b.combatants.end() &&
        self->second.mpMax > 0.0 && def->second.useMp > self->second.mp) {
        battleAlert("Mana insuficiente");
        b.choiceMode = 0;
        return;
    }
    // A skill cast on an ally leaves the remembered attack target as it was.
    if (position < 10) b.choiceTarget = position;
    b.choiceMode = 0;
    finishPlayerCommand(std::move(skill));
}

void Game::battleSwapPet(std::int64_t petId) {
    BattleMembers& b = *battle;
    const json& pets = petsState->pets;
    const json* entry = nullptr;
    if (pets.is_array())
        for (const json& pet : pets) {
            const json* idv = jsonFind(pet, "id");
            // The petId field stands in when id is absent or null.
            if (!idv || idv->is_null()) idv = jsonFind(pet, "petId");
            if (idv && jsonAsInt64(*idv, 0, kJsonDecimalText) == petId) entry = &pet;
        }
    if (!entry) return;
    const auto fighting = b.combatants.find(15);
    if (fighting != b.combatants.end() && fighting->second.id == petId) {
        showToast("Este mascote já está em luta.");
        return;
    }
    const json* hp = jsonFind(*entry, "hp");
    if (!hp || hp->is_null()) hp = jsonFind(*entry, "HP");
    // A missing or null hp counts as 1, so only a pet known to have none is turned away.
    if ((hp && !hp->is_null() ? jsonAsDouble(*hp, 1.0, kJsonDecimalText) : 1.0) <= 0.0) {
        showToast("Esse mascote está sem vida. Reviva-o antes de colocá-lo na batalha.");
        return;
    }
    if (b.petPhase) {
        showToast("Termine a ação do mascote antes de trocar.");
        return;
    }
    if (!battleCanCommand()) {
        showToast("Aguarde a sua vez para trocar o mascote.");
        return;
    }
    b.petSwapOpen = false;
    // sendQueued recognises action -100 and notes its round, so that syncBattle can ask for a
    // fresh battle state once the round has changed.
    json command{{"tid", 0}, {"action", -100}, {"id", petId}, {"level", 0}};
    b.lastSwapPetId = petId;
    // When the pet must act as well, the swap is held and the pet phase opens for its command. If
    // the turn runs out first, turnWatchdog sends the held swap followed by a pet defence.
    if (petMustAct()) {
        b.heldCommand = std::move(command);
        b.petPhase = true;
        b.petAttackArmed = true;
        b.battleDirty = true;
    } else {
        queueBattleCommands(json::array({std::move(command)}));
    }
}

}  // namespace qz
