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

bool Game::drawUltimateFx() { return battle->scene.ultimateShowing; }
void Game::drawHurtFx() {}
void Game::drawKoSkinFx() {}
void Game::drawCritFx(const std::map<int, Point>&) {}
// The intro's drawing belongs to the round playback; its clock starts here,
// on the scene's first frame, so the battle's intro gate opens.
void Game::drawBattleIntro() {
    if (battle->introStartAt == -2.0) battle->introStartAt = gameTime;
}
void Game::drawBattleAmbient(float, float) {}

void drawBattleBossAura(Game&, float, float) {}
void drawBattleHeartbeat(Game&, float, float) {}
void drawBattleBossTint(Game&) {}
void drawBattleTurnMarker(Game&, float, float) {}
void drawBattleAimMark(Game&, float, float, int, bool) {}
void drawBattleSmallAimMark(Game&, float, float, bool) {}
void drawBattleAmbientGround(Game& game, const Sprite* ground, float x, float y, float width, float height,
                             std::uint32_t colour) {
    drawSprite(game, ground, x - width * 0.5f, y - height * 0.5f, width, height, false, colour);
}
void drawBattleAmbientLayer(Game&, int) {}

}  // namespace qz
