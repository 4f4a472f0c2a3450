// Smallest forms of the round playback's drawing state and drawers that
// the battle scene calls: every position stands still at its formation
// slot, fully visible, and no effect, overlay or mark is drawn yet.
#include <string>

#include "battle/BattlePlayback.h"
#include "battle/BattleScene.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "world/scene/ActorDrawing.h"

namespace qz {

// NPC and pet figures stand in the first idle frame of their facing; player
// figures wait for their fashion sheets (the egg shows meanwhile).
const Sprite* Game::battleActorSprite(int position) {
    const auto it = battle->combatants.find(position);
    if (it == battle->combatants.end()) return nullptr;
    const Combatant& c = it->second;
    if (c.type == 2 || c.resCode.empty()) return nullptr;
    const int facing = requestIdleFacing(c.resCode, position >= 10);
    battleActorState(position).facing = facing;
    return fetchImage("/npc-motions/" + c.resCode + "/idle/" + std::to_string(facing) + "/0.png?v=npc-hd-v42", false);
}

float Game::combatantAura(const Combatant&, std::uint32_t& colour) {
    colour = 0;
    return 0.0f;
}

void Game::drawBattleMarker(const Sprite*, float, float, float, float, std::uint32_t, float, bool) {}
void Game::drawBattleWeapon(int, float, float, float, bool) {}
void Game::drawSkillEffect(int, float, float, bool) {}
void Game::drawAnchoredSkillFx(int, float, float, bool, float, float, float, float) {}
void Game::drawBattleSummons(int, float) {}
void Game::drawSkillSheetFx(const std::map<int, Point>&) {}
void Game::drawBattleFx(const std::map<int, Point>&) {}
void Game::drawElfSkillFx(const std::map<int, Point>&) {}

std::pair<float, float> facingVector(int facing) {
    const int f = ((facing % 8) + 8) % 8;
    return f <= 3 ? std::pair<float, float>{137.0f, 85.0f} : std::pair<float, float>{69.0f, 74.0f};
}

std::uint32_t fxKindColor(int kind) {
    switch (kind) {
        case 1: return 0xff4a4a;
        case 2: return 0x5bff7a;
        case 3: return 0x5bbdff;
        case 4: return 0xc07bff;
        case 5: return 0xffffff;
        case 6: return 0xff9a2a;
        default: return 0xffd24a;
    }
}

}  // namespace qz
