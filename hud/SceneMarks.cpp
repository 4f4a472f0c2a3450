// Quest markers over NPCs for the map scene.
#include "hud/SceneMarks.h"

#include <cmath>
#include <string>

#include "game/Game.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/scene/ActorDrawing.h"

namespace qz {

namespace {

constexpr const char* kPortalCode = "2060090000094";

std::string markerFrameUrl(int marker, int frame) {
    return "/flash-hud/quest/" + std::to_string(marker) + "_" + std::to_string(frame) + ".png?v=1#cf=f";
}


}  // namespace

// Whenever this returns false, top is left untouched, so a caller must not rely on it then.
bool drawQuestMarker(Game& game, int marker, const Npc& npc, float baseY, float& top) {
    if (marker == 0 || npc.resCode == kPortalCode || game.world->outlinePass || game.hud->uiHidden) return false;
    const int count = marker == 103 ? 1 : 10;
    const Sprite* shown = nullptr;
    // Frames advance 24 times per second of game time: at 1.0 s the step is 24, and 24 mod 10
    // shows frame 4. Marker 103 has one frame and stays on 0.
    const double step = std::floor(game.gameTime * 24.0);
    const int wanted =
        std::isfinite(step) && step >= 0.0 ? static_cast<int>(std::fmod(step, static_cast<double>(count))) : 0;
    const Sprite* first = nullptr;
    for (int i = 0; i < count; ++i) {
        const Sprite* s = game.fetchImage(markerFrameUrl(marker, i), false);
        if (i == 0) first = s;
        if (i == wanted) shown = s;
    }
    // While the wanted frame has no image yet, frame 0 stands in, which avoids gaps as the
    // animation loads.
    if (!shown) shown = first;
    if (!shown) return false;
    drawSprite(game, shown, npc.x - 27.15f, baseY - 28.0f, 55.0f, 28.0f, false, 0xffffffffu);
    top = baseY - 28.0f;
    return true;
}

}  // namespace qz
