// Where the procedural core effect and the own fairy go: the core above a
// player's head, the star and core of a festive scene object, and the own
// fairy and core beside the player in the battle scene.
#include "world/scene/ActorDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Game.h"
#include "panels/decorations/DecorationsState.h"
#include "panels/fairies/FairiesState.h"
#include "world/WorldState.h"
#include "world/scene/NucleusFx.h"

namespace qz {

namespace {

constexpr const char* kCoreKind = "attribute-sun";

double timeMs(const Game& game) { return game.gameTime * 1000.0; }

// Used as a divisor for sprite source sizes, so 0 and negative values become 1.
float atLeastOne(int v) { return v < 2 ? 1.0f : static_cast<float>(v); }

}  // namespace

void drawSelfNucleus(Game& game, const Actor& actor, bool isSelf) {
    const std::string& attr = isSelf ? game.decorationsState->equippedCoreColour : actor.nucleusAttr;
    // The core stays out of the outline pass, and an actor without a colour has none.
    if (attr.empty() || game.world->outlinePass || !game.prefEnabled("showNucleus")) return;
    NucleusFx fx(game.renderer, nucleusImageLookup(game));
    // The 40 taken off is half of the 80 pixel core, so its centre floats 90 above the actor's
    // height and swings 3 pixels either way, about once every 2.9 seconds.
    const float top = 3.0f * static_cast<float>(std::sin(game.gameTime * 2.2 + 1.6)) + (actor.y - actor.height - 90.0f) - 40.0f;
    fx.drawKind(kCoreKind, attr, actor.x + 12.0f + 66.0f - 40.0f, top, 80.0f, timeMs(game), 0.0, true);
}

// The stored positions are centres, hence the halves taken off. The glow is drawn first so that
// the core lies over it.
void drawObjectFx(Game& game, const SceneObject& object) {
    NucleusFx fx(game.renderer, nucleusImageLookup(game));
    fx.radiant(object.fxX - object.fxGlow / 2.0f, object.fxY - object.fxGlow / 2.0f, object.fxGlow, timeMs(game));
    fx.drawKind(kCoreKind, object.nucleus, object.nucleusX - object.nucleusSize / 2.0f,
                object.nucleusY - object.nucleusSize / 2.0f, object.nucleusSize, timeMs(game), 0.0, true);
}

// The fairy goes to the left of x and the core to the right, both by scale * offsetX and raised by
// scale * offsetY. Alpha fades the fairy; the core is drawn at one strength as soon as alpha
// exceeds 7.
void drawCompanions(Game& game, float x, float y, float scale, int alpha, float offsetX, float offsetY) {
    if (alpha <= 7) return;
    const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    const float g = scale * offsetX;
    const float y2 = y - scale * offsetY;
    ActorDrawState& st = game.world->actorDraw;
    const std::string& fairy = game.fairiesState->fairyResCode;
    const std::string& core = game.decorationsState->equippedCoreColour;
    const double clock = std::max(game.gameTime, 0.0);
    if (!fairy.empty() && game.prefEnabled("showElf")) {
        const std::string base = "/npc-motions/" + fairy + "/idle/0/";
        // Sixty frames of 52 ms loop every 3.12 seconds; at 1.0 s this is frame 19. The clock was
        // held at 0 or more so the index cannot be negative.
        const int n = static_cast<int>(static_cast<long long>(clock / 0.052) % 60);
        const Sprite* frame = game.fetchImage(base + std::to_string(n) + ".png", false);
        // The last frame that loaded stands in for one that is not available, so the fairy does
        // not blink.
        if (frame) st.ownFairySprite = frame;
        else frame = st.ownFairySprite;
        if (frame) {
            // Frame 0 sets the position for the whole loop, since trims that differ between frames
            // would make the fairy jitter.
            const Sprite* r = game.fetchImage(base + "0.png", false);
            if (!r) r = frame;
            const float c = scale * 190.0f;
            // The trimmed picture's centre is measured from the source's right edge: source width
            // 200, trimX 20 and width 100 give 130 of 200, or 123.5 pixels at scale 1.
            const float left =
                x - g -
                (static_cast<float>(r->sourceWidth - r->trimX - r->width) + static_cast<float>(r->width) / 2.0f) * c /
                    atLeastOne(r->sourceWidth);
            const float top = y2 + 4.0f * scale * static_cast<float>(std::sin(clock * 2.2)) -
                              (static_cast<float>(r->height) / 2.0f + static_cast<float>(r->trimY)) * c /
                                  atLeastOne(r->sourceHeight);
            drawSprite(game, frame, left, top, c, c, true, a | (a << 8) | (a << 16) | (a << 24));
        }
    }
    if (!core.empty() && game.prefEnabled("showNucleus")) {
        NucleusFx fx(game.renderer, nucleusImageLookup(game));
        fx.drawKind(kCoreKind, core, x + g - 40.0f * scale,
                    y2 + 3.0f * scale * static_cast<float>(std::sin(clock * 2.2 + 1.6)) - 40.0f * scale, 80.0f * scale,
                    timeMs(game), 0.0, true);
    }
}

}  // namespace qz
