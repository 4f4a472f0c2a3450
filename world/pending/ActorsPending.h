#pragma once
// Smallest bodies of operations that other parts of the world scene own and
// that actor drawing calls before they exist; each keeps its owner's contract
// as far as actor drawing relies on it.
#include <cstdint>
#include <string>
#include <vector>

#include "world/scene/FrameSheets.h"

namespace qz {

class Game;
struct Actor;
struct MotionSet;
struct Sprite;

// Set by the dye panel while it previews a dye on the own character.
bool dyePreviewActive(const Game& game);
// Whether the actor may be drawn with its dye this frame.
bool actorInDrawBudget(const Game& game, const Actor& actor);
// The glow colour of the player's equipment; false when it has none.
bool equipGlowColor(const Game& game, std::uint8_t rgb[3]);

// The wanted frame of a list with a suffix (requesting it and up to nine
// following ones), else the nearest earlier ready frame, else null.
const Sprite* animFrameImage(Game& game, const std::vector<std::string>& urls, int index, const std::string& suffix);
// Requests the motion sheets of battle skills and summons, once per game.
void prefetchBattleMotions(Game& game);
// The current frame of a timed effect sheet (a flyer), or the last one shown
// for the key while the next one loads.
const Sprite* effectFrameImage(Game& game, const std::string& sheet, int facing, int frames, float fps,
                               std::uint64_t key);
// Orb sprites circling an image title and twinkling sparkles around the
// patrono title; half 0 the back half, 1 the front half.
void drawOrbitSprites(Game& game, const Sprite* orb, float cx, float cy, float width, float height, double phase,
                      int half);
void drawSparkles(Game& game, const Sprite* orb, float cx, float cy, float width, float height, double phase,
                  int half);
// Running level-up effects over an actor's box; decoration effects of an
// actor; the Santidade gear over an actor.
void drawLevelUpFx(Game& game, std::int64_t actorId, float x, float y, float top, float height);
void drawDecorationEffects(Game& game, const Actor& actor, bool backLayer, float baseline, float topLimit);
void santGearBadge(Game& game, const Actor& actor, bool isSelf, float x, float y);
// The anchor offset of a body code for a facing (and its walk offset).
void bodyAnchor(std::int64_t bodyCode, int facing, bool walking, float& ax, float& ay);
// The weapon to draw now (see the actor drawing) and the own combat power.
std::string npcMotionFrame(Game& game, const Actor& actor, const MotionSet& set, int facing);
std::int64_t ownCombatPower(const Game& game);
// Markup of the "fc" badge and of the VIP icon.
std::string fcBadgeRml(std::int64_t value);
std::string vipIconRml(int memberType);

}  // namespace qz
