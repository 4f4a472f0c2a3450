#pragma once
// What the HUD gives the world scene's drawing and input: badge and icon markup,
// effect and animation frames, equipment glow, whispers and player links.
// Minimal bodies until the HUD's own versions land; each keeps the contract
// the world scene relies on.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

class Game;
struct Actor;
struct MotionSet;
struct Sprite;

// Whether the actor may be drawn with its dye this frame.
bool actorInDrawBudget(const Game& game, const Actor& actor);
// The glow colour of the player's equipment; false when it has none.
bool equipGlowColor(const Game& game, std::uint8_t rgb[3]);
// The wanted frame of a list with a suffix (requesting it and up to nine
// following ones), else the nearest earlier ready frame, else null.
const Sprite* animFrameImage(Game& game, const std::vector<std::string>& urls, int index, const std::string& suffix);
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
// The weapon to draw now (see the actor drawing) and the own combat power.
std::string npcMotionFrame(Game& game, const Actor& actor, const MotionSet& set, int facing);
std::int64_t ownCombatPower(const Game& game);
void startWhisper(Game& game, const std::string& name);
// Whether the point lies on the quest guide's title.
bool hitGuideTitle(Game& game, float x, float y);

}  // namespace qz
