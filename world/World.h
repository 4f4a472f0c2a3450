#pragma once
// The world scene, movement and environment as the rest of the game calls
// them: free functions on the game object, so that the scene grows here and
// not in the game's own header.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;
struct Actor;
struct MotionSet;
struct Sprite;
class TextureAtlas;

// ---- scene records and looks ----
// Adds or updates an NPC of the scene from a server record; false when the
// record was skipped (not an object, or no id), with a log line unless
// `logSkipped` is false.
bool readNpcJson(Game& game, const nlohmann::json& record, std::int64_t defaultId, bool logSkipped = true);
// Adds or updates another player of the scene from a server record.
void upsertScenePlayer(Game& game, const nlohmann::json& record);
void applyActorJson(Game& game, Actor& actor, const nlohmann::json& record);
void applyDecoShow(Game& game, Actor& actor, const nlohmann::json& record);
const MotionSet* bodyMotionFor(const Game& game, const Actor& actor);
void prefetchMotionSet(Game& game, const MotionSet& set, const std::string& code);
// Whether the client's own NPC corrections and extra NPCs are on; read
// from QZ_NPC_PREVIEW the first time it is asked.
bool npcPreviewOn(Game& game);
// Places one label line above an actor for this frame.
void drawActorLabel(Game& game, const std::string& markup, const char* className, float x, float y,
                    std::uint32_t color, bool anchorBottom, float opacity);
// Weapon and wing frames; the key names the caller, whose last wing frame is kept.
const Sprite* weaponBundleSprite(Game& game, const std::string& code, int facing, std::uint64_t key);
const Sprite* battleWingSprites(Game& game, const std::string& wing, unsigned facing, std::uint64_t key, float& dx,
                                float& dy, int classId, int sex, const Sprite** second = nullptr);

// ---- actor drawing and the world-map panel ----
// Draws one player character; its pick record and mount state are updated.
void drawActor(Game& game, Actor& actor, bool isSelf);
// Draws a sprite scaled into a box and clipped to a rectangle (panels draw looks with it).
void drawSpriteClipped(Game& game, const Sprite& sprite, float x, float y, float w, float h, bool mirror,
                       std::uint32_t colour, float clipLeft, float clipRight, float clipTop, float clipBottom);
// Opens the map panel unless the current map forbids it (with a toast).
bool openMapPanel(Game& game);
// Opens the map panel on the world tab (true) or the local tab, or closes it
// when it is already open on that tab.
void openMapTab(Game& game, bool world);

// ---- movement ----
void walkTo(Game& game, float x, float y);
// Reports a path that starts at the player (start included) and hands the
// rest to the player to walk.
void walkAlong(Game& game, std::vector<std::pair<float, float>> path);
void stampFootprints(Game& game);
void stepActorAlongPath(Game& game, Actor& actor, float budget);
void stepPlayerMovement(Game& game);
void resetMoveState(Game& game);
void updateIdleTimers(Game& game);
void updateCustomCursor(Game& game);

// ---- image atlases ----
void flushImageAtlas(Game& game, const std::string& reason);
bool recycleFullAtlas(Game& game, bool force);
// Gives back, now and then, the pages of the atlases (but the first of the
// pictures' and the dyes') whose pictures have all gone unseen for a while: a fight's figures, another
// map's objects; their pictures are fetched again when next wanted.
void releaseIdleAtlasPages(Game& game);
bool recycleFullDyeAtlas(Game& game);
// Reserves on every page of an atlas whose images the scene draws the white
// block and the soft shadow, so solid shapes and shadows drawn beside its
// images come from the same page.
void reserveSceneBlocks(TextureAtlas& atlas);
// Copies the settings the image preparation reads on the loader's worker
// threads (quality, current map, mobile flag); the main thread calls it
// whenever they may have changed.
void publishImageSettings(Game& game);

// ---- world buffs ----
void askRemoveWorldBuff(Game& game, const std::string& buffId);

// ---- environment ----
void enhanceBackground(Game& game, std::vector<std::uint8_t>& pixels, int width, int height);
void buildWaterCells(Game& game, const std::uint8_t* rgba, int width, int height);
void buildGroundCells(Game& game, const std::uint8_t* rgba, int width, int height);
void showLoadingScreen(Game& game);
void syncLoadingScreen(Game& game);
void queueAnnouncement(Game& game, const nlohmann::json& record);
void syncAnnouncementBanner(Game& game);
void updateFireworks(Game& game);
void applyDayPhase(Game& game, const std::string& method, bool ok, const nlohmann::json& result);
void applyWeather(Game& game, const std::string& method, bool ok, const nlohmann::json& result);
bool hasXmasCityBackground(Game& game);
bool hasXmasSantaArt(Game& game);
bool hasXmasBannerArt(Game& game);

// ---- prompts and effects of other features that scene pushes open ----
void santEvent(Game& game, const std::string& name, const nlohmann::json& data);
// Plays that sound effect at full volume, whatever the effect settings.
void playSound(Game& game, const std::string& file);
void openFireworks(Game& game, std::uint32_t seed);
bool logTradeResult(Game& game, const std::string& text);

}  // namespace qz
