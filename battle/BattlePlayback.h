#pragma once
// The drawers of the round playback that the battle scene calls by their
// role: boss aura and heartbeat, boss tint, turn marker, aim marks, the
// ambient ground and layers, and the playback's small lookup tables.
#include <cstdint>
#include <utility>

namespace qz {

class Game;
struct Sprite;

// Every position below in pixels of the current view.
void drawBattleBossAura(Game& game, float x, float y);
void drawBattleHeartbeat(Game& game, float x, float y);
void drawBattleBossTint(Game& game);
void drawBattleTurnMarker(Game& game, float x, float y);
// role 0 the main target, 1 another position hit.
void drawBattleAimMark(Game& game, float x, float y, int role, bool ownSide);
void drawBattleSmallAimMark(Game& game, float x, float y, bool ownSide);
// The battle ground with the ambient lighting, centred on (x, y).
void drawBattleAmbientGround(Game& game, const Sprite* ground, float x, float y, float width, float height,
                             std::uint32_t colour);
// The back (0) or front (1) layer of the ambient battle effects.
void drawBattleAmbientLayer(Game& game, int layer);

// The hand point of a fairy cast in the 200-unit body frame for a facing
// (taken modulo 8).
void facingVector(int facing, float& x, float& y);

}  // namespace qz
