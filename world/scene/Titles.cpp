// Image titles above the head for a few prestige titles, the animated
// "Beta Tester" badge at the feet, and the title and subtitle labels of the
// name plate.
#include "world/scene/ActorDrawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "util/Escape.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "battle/WorldBattleCalls.h"
#include "hud/images/BodyAnchors.h"
#include "hud/images/SceneOrnaments.h"
#include "panels/appearance/DyePreview.h"
#include "panels/decorations/DecorationEffects.h"
#include "quests/sant/SantGear.h"
#include "world/scene/FrameSheets.h"
#include "world/scene/WorldFrame.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// The order must stay ascending: drawTitleArt takes the first loaded size that is wide enough and
// otherwise falls back to the last smaller one it passed. Each number is also part of an image
// file name.
constexpr int kTitleSizes[5] = {160, 220, 300, 420, 640};
// Positions as fractions of the drawn title's width and height from its top left corner. The index
// also sets a spark's phase, size and angle, so reordering changes the animation.
constexpr float kSparks[10][2] = {{0.28f, 0.15f}, {0.72f, 0.15f}, {0.05f, 0.70f}, {0.19f, 0.90f}, {0.94f, 0.72f},
                                  {0.77f, 0.91f}, {0.56f, 0.88f}, {0.40f, 0.91f}, {0.97f, 0.22f}, {0.03f, 0.24f}};
constexpr float kGlints[8][2] = {{0.27f, 0.12f}, {0.73f, 0.12f}, {0.06f, 0.66f}, {0.94f, 0.66f},
                                 {0.5f, 0.04f},  {0.2f, 0.92f},  {0.8f, 0.92f},  {0.5f, 0.97f}};
constexpr double kPi = 3.14159265358979323846;

// The cast to unsigned char matters for accented bytes: toupper is undefined for negative values.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Read once, on the first call, and kept for the rest of the run. Text that is not a number gives
// 0 from atof, fails the range test and yields 190; so do exactly 20 and 10000.
float titleWidth() {
    static const float width = [] {
        const char* v = testHooks().toprankW.get();
        const double w = v ? std::atof(v) : 0.0;
        return std::isfinite(w) && w > 20.0 && w < 10000.0 ? static_cast<float>(w) : 190.0f;
    }();
    return width;
}

// Picks the image set by substring, ignoring ASCII case; the active title wins over the special
// one. The result becomes part of the image path, and drawTitleArt compares it with
// "patrono-orvel" to choose the animation, so the strings must stay in step. Hook texts replace
// only the player's own titles.
const char* titleFamily(const Actor& actor, bool isSelf) {
    const LabelHook& ft = fakeTitleHook();
    const LabelHook& fs = fakeSubtitleHook();
    const std::string title = upper(isSelf && ft.set ? ft.text : actor.activeTitleName);
    const std::string special = upper(isSelf && fs.set ? fs.text : actor.specialTitleName);
    if (title.find("PATRONO ORVEL") != std::string::npos) return "patrono-orvel";
    if (title.find("TOP RANKING") != std::string::npos || title.find("TOP RAKING") != std::string::npos)
        return "top-ranking";
    if (special.find("IMPULSIONADOR ORVEL") != std::string::npos) return "impulsionador-orvel";
    return nullptr;
}

// The width test also protects the callers that divide by sourceWidth.
bool ready(const Sprite* s) { return s && s->page && s->sourceWidth >= 1; }

// Alpha sits in the top byte: 0.5 gives 127, hence 0x7fffffff. The clamp keeps the cast in range.
std::uint32_t whiteAlpha(double a01) {
    return 0x00ffffffu | (static_cast<std::uint32_t>(std::clamp(a01, 0.0, 1.0) * 255.0) << 24);
}

// A sprite's trimmed box scaled by `scale`, centred on (cx, cy) and turned by `deg`.
void drawRotatedCentred(Game& game, const Sprite* s, float cx, float cy, float scale, float deg, std::uint32_t colour) {
    if (!game.renderer || !ready(s)) return;
    const float w = static_cast<float>(s->width) * scale, h = static_cast<float>(s->height) * scale;
    game.renderer->drawQuadRotated(*s, cx - w / 2.0f, cy - h / 2.0f, w, h, cx, cy, deg, s->u0, s->v0, s->u1, s->v1,
                                   colour, true);
}

}  // namespace

void drawTitleArt(Game& game, const Actor& actor, bool isSelf, float cx, float top) {
    if (game.world->outlinePass || game.battle->battleOpen || dyePreviewActive(game) ||
        game.prefEnabled("disableEffects") || !game.prefEnabled("showTitleImg"))
        return;
    const char* family = titleFamily(actor, isSelf);
    if (!family) return;
    const float w = titleWidth();
    // Image width needed at the current zoom, with 5% tolerance. At width 190 and zoom 2 this is
    // 361, so the 420 image is preferred.
    const float wanted = std::max(worldZoom(game), 0.05f) * w * 0.95f;
    const Sprite* chosen = nullptr;
    const Sprite* remembered = nullptr;
    char path[96];
    // With 361 wanted, 160, 220 and 300 are remembered in turn as they are found ready. If 420 is
    // not ready, 300 is drawn and 640 is not requested; with nothing smaller ready, the search
    // goes on to larger sizes.
    for (int size : kTitleSizes) {
        std::snprintf(path, sizeof path, "ui:img/title-fx/%s-%d.png", family, size);
        const Sprite* s = game.fetchImage(path, false);
        if (ready(s)) {
            if (static_cast<float>(size) >= wanted) {
                chosen = s;
                break;
            }
            remembered = s;
        } else if (static_cast<float>(size) >= wanted && remembered) {
            chosen = remembered;
            break;
        }
    }
    // Reached with a remembered image when even 640 is too narrow, as at zoom 4, where 722 is
    // wanted.
    if (!chosen) chosen = remembered;
    const std::string prefix = std::string("ui:img/title-fx/") + family;
    const Sprite* spark = game.fetchImage(prefix + "-spark.png", false);
    const Sprite* orb = game.fetchImage(prefix + "-orb.png", false);
    if (!ready(chosen) || chosen->sourceHeight < 1) return;
    const float h = static_cast<float>(chosen->sourceHeight) * w / static_cast<float>(chosen->sourceWidth);
    const float unit = w / 150.0f;
    ActorDrawState& st = game.world->actorDraw;
    float a = top - 4.0f;
    auto deco = st.decorationTop.find(actor.id);
    // The entry counts only if stamped with this same game time, so the decoration must be
    // recorded before the title is drawn. Smaller y is higher on screen.
    if (deco != st.decorationTop.end() && deco->second.second == game.gameTime) a = std::min(a, deco->second.first - 2.0f);
    // With top 100 and a decoration at 90, the line goes from 96 to 88, and a leader's title then
    // rises to 72.
    if (actor.isPartyLeader) {
        top -= 28.0f;
        a = std::min(a, top);
    }
    if (actor.inBattle && !isSelf) a -= 36.0f;
    // Stored before the branch below so that both animations leave a height, stamped with the time
    // like decorationTop.
    st.titleTop[actor.id] = {a - h * 0.95f, game.gameTime};
    if (std::string(family) == "patrono-orvel") {
        drawPatronoTitle(game, actor, chosen, spark, orb, cx, a, w, h);
        return;
    }
    const double clock = game.gameTime;
    // Phase from 0 to 1 over a period of 1.8. The id shifts it so that neighbours do not hop in
    // unison: id 10 runs 0.13 ahead of id 0.
    const double u = std::fmod(static_cast<double>(std::llabs(actor.id % 97)) * 0.013 + std::max(clock, 0.0), 1.8) / 1.8;
    const double s = std::fabs(std::sin(u * kPi));
    // Squash on landing: at s = 0 the title is 2.5% wider and correspondingly lower, at the top of
    // the hop it has its true shape. Dividing the height by k keeps the area constant.
    const double k = (1.0 - s) * (1.0 - s) * 0.025 + 1.0;
    const float width = static_cast<float>(w * k), height = static_cast<float>(h / k);
    const float x0 = cx - width / 2.0f;
    const float y0 = a - height * 0.86f - unit * 5.0f * static_cast<float>(s);
    const float orbitY = y0 + height * 0.56f;
    // The two orbit passes must enclose the title: it covers what the first paints, and the second
    // paints over it.
    drawOrbitSprites(game, orb, u, cx, orbitY, width, height, width / 150.0f, false);
    drawSprite(game, chosen, x0, y0, width, height, false, 0xffffffffu);
    drawOrbitSprites(game, orb, u, cx, orbitY, width, height, width / 150.0f, true);
    if (!ready(spark)) return;
    for (int i = 0; i < 10; ++i) {
        const double v = std::sin((u * 2.0 + i * 0.37) * 2.0 * kPi);
        // Dropping the negative half and cubing the rest leaves each spark dark for half its
        // cycle, then gives a short, sharp flash.
        const double glow = v > 0.0 ? v * v * v : 0.0;
        if (glow < 0.02) continue;
        // Every third spark is a quarter larger. At width 190 and full glow the size is about
        // 27.9, or 34.8 for the larger ones.
        const double z = (glow * 10.0 + 12.0) * ((i + 1) % 3 == 0 ? 1.25 : 1.0) * unit;
        drawRotatedCentred(game, spark, x0 + width * kSparks[i][0], y0 + height * kSparks[i][1],
                           static_cast<float>(z) / static_cast<float>(spark->sourceWidth),
                           static_cast<float>(i * 0.37 * 30.0 + u * 45.0), whiteAlpha(glow));
    }
}

// The calmer counterpart of the hop in drawTitleArt, which has already settled the line and size:
// a smooth float without squash.
void drawPatronoTitle(Game& game, const Actor& actor, const Sprite* title, const Sprite* glint, const Sprite* orb,
                      float cx, float line, float width, float height) {
    const float unit = width / 150.0f;
    const double l =
        std::fmod(static_cast<double>(std::llabs(actor.id % 97)) * 0.021 + std::max(game.gameTime, 0.0), 3.2) / 3.2;
    // The cosine term runs from 0 to 1 and back, lifting the title by up to 3.5 units, about 4.4
    // at width 190.
    const float y0 = static_cast<float>((0.5 - std::cos(2.0 * kPi * l) * 0.5) * (-3.5 * unit)) + (line - height * 0.86f);
    const float sparkleY = y0 + height * 0.56f;
    drawSparkles(game, orb, game.gameTime, cx, width, unit, sparkleY, height, false);
    drawSprite(game, title, cx - width / 2.0f, y0, width, height, false, 0xffffffffu);
    const double o = 0.5 - std::cos(4.0 * kPi * l) * 0.5;
    // Alpha of the tinted overlay, two pulses per loop: squaring gives 17 at o = 0.5 and at most
    // 70. Values up to 2 are skipped as invisible.
    const int r = static_cast<int>(o * 70.0 * o);
    if (r > 2 && game.renderer && ready(title)) {
        const float sx = width / static_cast<float>(title->sourceWidth);
        const float sy = height / static_cast<float>(std::max(title->sourceHeight, 1));
        const std::uint32_t pulse = 170u | (225u << 8) | (255u << 16) | (static_cast<std::uint32_t>(r) << 24);
        // The quad covers only the trimmed box, so its offset and size are scaled from source
        // pixels to lie over the title.
        game.renderer->drawQuad(*title, cx - width / 2.0f + static_cast<float>(title->trimX) * sx,
                                y0 + static_cast<float>(title->trimY) * sy, static_cast<float>(title->width) * sx,
                                static_cast<float>(title->height) * sy, title->u0, title->v0, title->u1, title->v1,
                                pulse, false, true);
    }
    drawSparkles(game, orb, game.gameTime, cx, width, unit, sparkleY, height, true);
    if (!ready(glint)) return;
    for (int i = 0; i < 8; ++i) {
        const double v = std::sin((l * 1.5 + i * 0.29) * 2.0 * kPi);
        const double g = v > 0.0 ? v * v : 0.0;
        if (g < 0.02) continue;
        const double z = (g * 11.0 + 11.0) * ((i + 1) % 3 == 0 ? 1.3 : 1.0) * unit;
        drawRotatedCentred(game, glint, cx - width / 2.0f + width * kGlints[i][0], y0 + height * kGlints[i][1],
                           static_cast<float>(z) / static_cast<float>(glint->sourceWidth),
                           static_cast<float>(i * 0.29 * 40.0 + l * 90.0), whiteAlpha(g));
    }
}

// Needs the exact title, case included, unlike the substring match in titleFamily.
void drawBetaBadge(Game& game, const std::string& title, float x, float y) {
    if (title != "Beta Tester" || game.world->outlinePass || !game.prefEnabled("showTitleImg")) return;
    // Twelve frames per unit of game time, looping after 24: time 3.3 gives 39, hence frame 15.
    const int f = static_cast<int>(static_cast<long long>(std::max(game.gameTime, 0.0) * 12.0) % 24);
    char path[48];
    std::snprintf(path, sizeof path, "ui:img/title-fx/beta-%02d.png", f);
    const Sprite* s = game.fetchImage(path, false);
    if (ready(s)) {
        drawSprite(game, s, x - 66.0f, y - 33.0f, 132.0f, 66.0f, false, 0xffffffffu);
        return;
    }
    // The current frame is not ready, so nothing is drawn this time; the whole set is requested at
    // once instead of one frame at a time as the clock reaches it.
    for (int i = 0; i < 24; ++i) {
        std::snprintf(path, sizeof path, "ui:img/title-fx/beta-%02d.png", i);
        game.fetchImage(path, false);
    }
}

// Moves the caller's line down by 13 only when a title was drawn, so an actor without one leaves
// no gap.
void drawTitleLabel(Game& game, const Actor& actor, float x, float& line) {
    if (actor.activeTitleName.empty()) return;
    drawActorLabel(game, escapeRml(actor.activeTitleName), "title", x, line, actor.activeTitleColor, false, 1.0f);
    line += 13.0f;
}

void drawSubtitleLabel(Game& game, const Actor& actor, float x, float line) {
    // A special title equal to the active one would show the same text twice.
    if (actor.specialTitleName.empty() || actor.specialTitleName == actor.activeTitleName) return;
    drawActorLabel(game, escapeRml(actor.specialTitleName), "subtitle", x, line + 16.0f,
                   actor.specialTitleColor, false, 1.0f);
}

}  // namespace qz
