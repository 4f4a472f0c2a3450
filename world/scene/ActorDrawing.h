#pragma once
// Drawing of the characters of the world scene and of what goes with them:
// the sprite primitives every scene layer uses, mounts and the direction sets
// of NPC motion images, the following pet and the fairy, image titles and
// title labels, speech and idle bubbles, companions and core effects.
#include <cstdint>
#include <memory>
#include <string>

namespace qz {

class Game;
struct Actor;
struct Sprite;
struct SceneObject;
struct ThreadShared;

// ---- sprite primitives ----
// A sprite drawn as if its whole source image filled the box (x, y, w, h);
// in the hover outline pass its silhouette rings are drawn instead.
void drawSprite(Game& game, const Sprite* sprite, float x, float y, float w, float h, bool mirror,
                std::uint32_t colour);
// The soft round ground shadow centred on (x, y). Given the picture drawn
// with it, the shadow comes from that picture's atlas page when the page
// holds the scene's blocks, so the two share a batch; it looks the same.
void drawSoftShadow(Game& game, float x, float y, float w, float h, float alpha, const Sprite* beside = nullptr);
// A solid rectangle in the colour, from the white block of the page of the
// picture drawn with it when there is one, else from the renderer's white.
void drawSolidBeside(Game& game, const Sprite* beside, float x, float y, float w, float h, std::uint32_t colour);
// One cell of a horizontal strip of equal cells at 1 world unit per pixel.
int drawSheetFrame(Game& game, const Sprite* sprite, int cellWidth, int cell, float x, float y);
// The pulsing glow of the player's equipment around a sprite.
void drawEquipGlow(Game& game, const Sprite* sprite, float x, float y, float w, float h, float spread, float weight);
// A wing layer: one sheet, or a front and a back sheet blended at a seam.
void drawWingSprite(Game& game, const Sprite* front, const Sprite* back, bool split, float x, float y, float w,
                    float h, bool mirror, std::uint32_t colour, int facing, const std::string& resCode);

// ---- direction sets and mounts ----
struct MotionChoice {
    int motion = 2;  // 0 walk, 1 run, 2 idle
    int direction = 0;
    bool mirror = false;
};
struct MotionMasks {
    int walk = 0, run = 0, idle = 0;
};
const char* motionName(int motion);
int motionFrames(int motion);
double motionSecondsPerFrame(int motion);
// The direction masks of a resource code, starting its fetch on first use;
// `defaults` while the set is unknown or being fetched.
MotionMasks lookupMotionDirections(Game& game, const std::string& code, const MotionMasks& defaults);
// The motion, file direction and mirroring that show facing `facing` best.
MotionChoice chooseMotion(const MotionMasks& masks, int facing, bool moving, bool runAllowed);
void drawMount(Game& game, Actor& actor, bool measureOnly);

// ---- following pet and fairy ----
// One step of the pet's follow simulation (side, easing, walking, facing).
void stepPetFollow(Actor& actor, double clock);
void drawPet(Game& game, Actor& actor);
void drawFairy(Game& game, Actor& actor, bool isSelf);

// ---- titles and badges ----
void drawTitleArt(Game& game, const Actor& actor, bool isSelf, float cx, float top);
void drawPatronoTitle(Game& game, const Actor& actor, const Sprite* title, const Sprite* glint, const Sprite* orb,
                      float cx, float line, float width, float height);
void drawBetaBadge(Game& game, const std::string& title, float x, float y);
void drawTitleLabel(Game& game, const Actor& actor, float x, float& line);
void drawSubtitleLabel(Game& game, const Actor& actor, float x, float line);

// ---- bubbles ----
void drawActorBubble(Game& game, const Actor& actor, float x, float y);
void setLastLabelClass(Game& game, const std::string& classes);

// ---- companions and cores ----
void drawSelfNucleus(Game& game, const Actor& actor, bool isSelf);
void drawObjectFx(Game& game, const SceneObject& object);
void drawCompanions(Game& game, float x, float y, float scale, int alpha, float offsetX, float offsetY);

// ---- actor drawing ----
// The own actor's title and subtitle test hooks (QZ_FAKE_TITLE and
// QZ_FAKE_SUBTITLE, "text" or "text|RRGGBB"), read once.
struct LabelHook {
    bool set = false;
    std::string text;
    std::uint32_t colour = 0xffffffffu;
};
const LabelHook& fakeTitleHook();
const LabelHook& fakeSubtitleHook();
void drawWings(Game& game, const Actor& actor, float baseline, float scale, int pass);
void drawFlyerLayer(Game& game, const Actor& actor, float baseline, float scale, int pass);
void drawTeamLeaderFlag(Game& game, const Actor& actor, float x, float y);
const std::string& visibleFashion(const Game& game, const Actor& actor);
// Forgets every frame the actor drawing keeps between frames (the last body,
// weapon, flyer, mount, pet and fairy frames); called when the image cache
// is emptied, since those point into it.
void forgetActorFrames(Game& game);
// The same after a flush of the image cache.
void dropAllActorFrames(Game& game);
// After an atlas page was recycled: forgets the cached frames whose image is
// now empty.
void dropEmptyActorFrames(Game& game);

}  // namespace qz
