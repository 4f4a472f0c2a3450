#pragma once
// Smallest bodies of calls the world frame makes into parts of the scene that
// other groups build (NPCs and scene objects, the environment passes, the
// fallback chat and the HUD layout editor state). Each keeps its contract:
// drawing nothing is what the frame shows while that part is not there.
#include <cstdint>

namespace qz {

class Game;
struct NpcRecord;
struct SceneObject;

void drawNpc(Game& game, NpcRecord& npc);
void drawSceneObject(Game& game, SceneObject& object);
void drawObjectFx(Game& game, SceneObject& object);
void requestWeather(Game& game);
void drawGroundHeat(Game& game);
void drawSnowPatches(Game& game, float x, float y, float w, float h);
void drawGroundLayer(Game& game);
void drawFestiveLogo(Game& game);
// Tint strength 0..1 and its colour; 0 = no tint.
float nightTint(Game& game, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
void drawStreetLamps(Game& game, float camX, float camY, float zoom, bool firstPass);
float nightAmount(Game& game);
bool weatherAllowed(Game& game);
void drawNightLights(Game& game, float night, bool withPools);
void drawAmbientParticles(Game& game);
void drawFallbackChat(Game& game);
// The HUD layout editor's selected slot (-1 none) and edited set (0 normal, else battle).
int selectedHudItem(Game& game);
int hudEditSet(Game& game);

}  // namespace qz
