// Smallest bodies of the world frame's calls into other groups' parts.
#include "world/pending/FramePending.h"

namespace qz {

void requestWeather(Game&) {}
void drawGroundHeat(Game&) {}
void drawSnowPatches(Game&, float, float, float, float) {}
void drawGroundLayer(Game&) {}
void drawFestiveLogo(Game&) {}
float nightTint(Game&, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    r = g = b = 0;
    return 0.0f;
}
void drawStreetLamps(Game&, float, float, float, bool) {}
float nightAmount(Game&) { return 0.0f; }
bool weatherAllowed(Game&) { return false; }
void drawNightLights(Game&, float, bool) {}
void drawAmbientParticles(Game&) {}

}  // namespace qz
