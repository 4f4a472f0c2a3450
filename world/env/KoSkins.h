#pragma once
// Knock-out skin art of battles: the theme table, the choice of the theme of
// the current knock-out, its art, and the generated default backdrop.
#include <cstdint>
#include <string>

namespace qz {

class Game;
class Renderer;
struct GpuTexture;

// One knock-out theme: its name and three accent colours (0xAABBGGRR); the
// first is the knock-out glow.
struct KoTheme {
    const char* name;
    std::uint32_t colors[3];
};

// The row whose name equals `name` exactly, or null.
const KoTheme* findKoTheme(const std::string& name);
// Asks for the player's skins once, chooses the theme and loads its art.
void koSkinArt(Game& game);
bool koSkinReady(Game& game);
// Seconds since the knock-out began, slowed 1.6 times while themed art is ready.
double koElapsed(Game& game);
// The glow colour of the loaded theme.
void koThemeColor(Game& game, std::uint32_t& colour);
// The 64 x 64 orange-to-red default backdrop.
void makeFxTexture(Game& game, Renderer& renderer, GpuTexture& out);

}  // namespace qz
