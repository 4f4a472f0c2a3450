#pragma once
// The world environment as the world frame, the battle screen and the game
// core call it: the ground grid, weather and the day clock, the ground layer,
// ambient particles, weather washes and lights, festive lights and fireworks.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

class Game;
class Renderer;
struct GpuTexture;
struct FxView;

// ---- ground and water cells ----
// The ground grid's size for the current map; `valid` when the grid holds
// exactly cols x rows cells.
struct GroundGrid {
    int cols = 0, rows = 0;
    bool valid = false;
};
GroundGrid groundGrid(const Game& game);
// The ground class (GroundClass) under a world point; none outside the grid.
int groundClassAt(const Game& game, float x, float y);

// ---- weather and the day clock ----
// Once per world frame: applies QZ_WEATHER or asks the service when due.
void requestWeather(Game& game);
// False on maps that never have weather (ambient kinds 5 and 8).
bool weatherAllowed(Game& game);
// One weather tick over a view of the given size in dp.
void updateWeather(Game& game, float viewWidth, float viewHeight, bool battle);
// Night factor 0..1 of the festive day clock.
float moodNight(Game& game);
// Strength 0..1 and colour (0xAABBGGRR) of the night tint of the whole scene.
float nightTint(Game& game, std::uint32_t& colour);
// The same with the colour as bytes (left as they were when there is no tint).
float nightTint(Game& game, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
// The blended night amount of the weather, 0..1.
float nightAmount(Game& game);

// ---- ground layer, motes, dust devil, heat shimmer ----
float windGust(double clock);
void drawGroundLayer(Game& game);
void drawGroundScreenFx(Game& game);
void drawGroundHeat(Game& game);

// ---- weather overlays, lightning and night lights ----
void drawWeatherTint(Renderer& renderer, const GpuTexture& fx, float width, float height, float night, float rain,
                     float snow, float sun, double clock, bool nightTint);
void drawScreenTint(Renderer& renderer, float width, float height, float r, float g, float b, float strength,
                    bool additive);
void drawBattleWeather(Game& game, float viewWidth, float viewHeight);
void drawBattleParticles(Game& game, float viewWidth, float viewHeight);
void drawNightLights(Game& game, float strength, bool withPools);
// The view the environment draws with in the map scene (screen projection).
FxView worldFxView(Game& game);

// ---- environment pass of the map scene ----
void drawAmbientParticles(Game& game);
void tickAmbientParticles(Game& game, bool upper);

// ---- festive night, lights, logo ----
void ensureGlowTexture(Game& game);
// Pixels of the 64 x 64 soft glow sprite (tests).
std::vector<std::uint8_t> glowTexturePixels();
// Worker-thread safe: finds the bright spots of a decoded image, once per URL
// and only for images of the current scene objects.
void detectLightPoints(Game& game, const std::string& url, const std::uint8_t* rgba, std::size_t size, int width,
                       int height);
void drawStreetLamps(Game& game, float camX, float camY, float zoom, bool firstPass);
void drawSnowPatches(Game& game, float x0, float y0, float viewWidth, float viewHeight);
void drawFestiveLogo(Game& game);

// Releases the textures the environment made (the game's teardown).
void releaseEnvironmentTextures(Game& game);

// ---- festival fireworks (updateFireworks and openFireworks: world/World.h) ----
// Appends one spark image to the markup (nothing at opacity 0.02 or less).
void fireworkSprite(std::string& markup, int colour, float x, float y, float size, float opacity);
// The whole show's markup c seconds in, for a view of W x H dp.
void fireworksMarkup(std::string& markup, std::uint32_t seed, double c, float width, float height);

}  // namespace qz
