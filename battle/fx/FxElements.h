#pragma once
// Ageing and drawing of the battle effects' element lists (rings, glows,
// particles). The battle effect drawer runs the steps once per frame in the
// order: rings, glows, (its effects), particle motion, particle drawing.
#include "battle/fx/FxElementsState.h"

namespace qz {

struct FxCanvas;

// Draws every ring, then ages them by dt and drops the dead ones (order kept).
void drawBattleRings(const FxCanvas& canvas, FxElementsState& fx, float dt);
// Draws every glow, then ages them by dt and drops the dead ones (order kept).
void drawBattleGlows(const FxCanvas& canvas, FxElementsState& fx, float dt);
// Moves and ages every particle by dt and drops the dead ones (order kept).
void moveBattleParticles(FxElementsState& fx, float dt);
// Draws the particles: all smoke first, then the others in list order.
void drawBattleParticleList(const FxCanvas& canvas, const FxElementsState& fx);

}  // namespace qz
