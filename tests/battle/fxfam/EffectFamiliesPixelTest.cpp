// Every scripted skill-effect family and every aura drawn headless through
// the real battle screen: an effect is launched as the playback launches it,
// the clock moves to a chosen phase, and the pixels the effect added around
// its target must carry the family's colours.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiImages.h"
#include "assets/AssetLoader.h"
#include "battle/BattleState.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "tests/battle/bcore/BattleFixture.h"
#include "support/WindowSizeName.h"
#include "util/Random.h"

namespace qz::test {
namespace {

using nlohmann::json;

// The mean colour an effect added to the pixels it lit in a box.
struct FxAdded {
    double r = 0, g = 0, b = 0;
};

enum class FxHue { Fire, Ice, Rose, Jade, Violet, Venom, Sea, Crimson, Gold };

const char* fxHueName(FxHue h) {
    static const char* names[] = {"fire", "ice", "rose", "jade", "violet", "venom", "sea", "crimson", "gold"};
    return names[static_cast<int>(h)];
}

bool fxHueMatches(FxHue hue, const FxAdded& a) {
    const double total = a.r + a.g + a.b;
    if (total < 6.0) return false;  // nothing visible was added
    switch (hue) {
        case FxHue::Fire: return a.r > a.b + 10 && a.r >= a.g;
        case FxHue::Ice: return a.b > a.r + 5 && a.b >= a.g;
        case FxHue::Rose: return a.r > a.g + 10 && a.b > a.g;
        case FxHue::Jade: return a.g > a.r + 10 && a.g >= a.b;
        case FxHue::Violet: return a.b > a.g + 10 && a.r > a.g;
        case FxHue::Venom: return a.g > a.b + 10 && a.g >= a.r;
        case FxHue::Sea: return a.g > a.r + 5 && a.b > a.r;
        case FxHue::Crimson: return a.r > a.g + 15 && a.r > a.b + 15;
        case FxHue::Gold: return a.r > a.b + 15 && a.g > a.b;
    }
    return false;
}

// Where a check looks, relative to the first target (or the caster for
// the step's double): its foot point, its centre, or a point above the foot
// by a share of its height.
enum class FxAt { Foot, Centre, AboveFoot };

// One family's effect, launched at a phase given as seconds after the start:
// base times plus seconds.
struct FamilyCase {
    const char* name;
    int family;
    std::vector<int> targets;
    double perBase, plus;
    int where;  // combatant the check looks at
    FxAt at;
    float share;
    FxHue hue;
    float half = 14.0f;  // half the box looked at, in dp
};

const FamilyCase kFamilies[] = {
    {"fireStrike", 0, {0}, 0.9, 0.3, 0, FxAt::Foot, 0, FxHue::Fire},         // fire strike impact
    {"dashWave", 1, {0, 1}, 0.92, 0.08, 1, FxAt::Foot, 0, FxHue::Fire},      // dash wave impact on the second target
    {"frostBolt", 2, {0}, 0.9, 0.3, 0, FxAt::Foot, 0, FxHue::Ice},           // frost bolt burst
    {"rollingFrost", 3, {0, 1}, 0.45, 0.3, 1, FxAt::Foot, 0, FxHue::Ice},    // rolling frost bolts
    {"counter", 4, {0}, 0.9, 0.3, 0, FxAt::Foot, 0, FxHue::Ice},             // counter
    {"heartbeat", 5, {0}, 0.35, 0.22, 0, FxAt::AboveFoot, 0.7f, FxHue::Rose},  // the heart beats over the target
    {"runeCircle", 6, {0}, 0.92, 0.4, 0, FxAt::Foot, 0, FxHue::Jade},        // rune circle and light column
    {"jadeSpikes", 7, {0}, 1.0, 0.24, 0, FxAt::AboveFoot, 0.15f, FxHue::Jade},  // jade spikes
    {"ghostsBreath", 8, {0}, 0.9, 0.1, 0, FxAt::Centre, 0, FxHue::Fire},     // ghosts' breath
    {"spiritBreath", 9, {0}, 0.9, 0.1, 0, FxAt::Centre, 0, FxHue::Fire},     // spirit breath
    {"chainBreath", 10, {0}, 0.9, 0.05, 0, FxAt::Centre, 0, FxHue::Fire},    // chain breath
    {"phantomStrike", 11, {0}, 1.05, 0.05, 0, FxAt::Centre, 0, FxHue::Violet},  // phantom strike
    {"huntLines", 12, {0}, 1.05, 0.3, 0, FxAt::AboveFoot, 0.4f, FxHue::Violet, 45.0f},  // hunt's speed lines
    {"basaltPeaks", 13, {0}, 0.9, 0.3, 0, FxAt::AboveFoot, 0.2f, FxHue::Violet},  // basalt peaks
    {"venomCross", 14, {0}, 1.05, 0.1, 0, FxAt::AboveFoot, 0.25f, FxHue::Venom},  // venom cross
    {"windColumn", 15, {0}, 1.05, 0.5, 0, FxAt::AboveFoot, 0.4f, FxHue::Sea},     // wind column
    {"dartsCrackle", 16, {0}, 0.35, 0.2, 0, FxAt::Centre, 0, FxHue::Violet},      // darts' crackle after the hit
    {"bladeLanded", 17, {0}, 0.47, 0.12, 0, FxAt::Centre, 0, FxHue::Crimson},     // the blade has landed
    {"orbFades", 19, {0, 12}, 3.5, 0.0, 0, FxAt::Foot, 0, FxHue::Gold},  // the foe's orb fades, the light leaves
};

class EffectFamiliesPixelTest : public BattleTest {
protected:
    // The smallest of the window sizes the interface is checked at: the
    // families' colours do not depend on the size (the scale cases below
    // check that for the hunt's lines), and every frame of a fight costs by
    // its pixels.
    SDL_Point windowSize() const override { return {800, 600}; }
    int width() const { return windowSize().x; }
    int height() const { return windowSize().y; }

    void SetUp() override {
        BattleTest::SetUp();
        enterWorld();
    }
    // In the world, with no start-screen document over the battle.
    void enterWorld() {
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        event("qz:entered", json{{"characterId", 101},
                                 {"state", {{"posX", 300}, {"posY", 300}}},
                                 {"scene", {{"mapId", 1001}, {"width", 1400}, {"height", 800}}}});
    }

    static json fighters() {
        return {{"0", {{"type", 1}, {"name", "Lobo"}, {"hp", 60}, {"hpMax", 60}}},
                {"1", {{"type", 1}, {"name", "Slime"}, {"hp", 50}, {"hpMax", 50}}},
                {"10", {{"type", 1}, {"name", "Aliado"}, {"hp", 500}, {"hpMax", 500}}},
                {"12", {{"type", 1}, {"name", "Outro"}, {"hp", 500}, {"hpMax", 500}}}};
    }

    // Frames until every running effect, ring, glow and particle is gone.
    // No check looks at them, so they are never rasterised (the software
    // rasteriser's work is most of a frame's cost): only the frames
    // compared are shown and read back.
    void settle() {
        const auto& fx = game->battle->fxElements;
        for (int n = 0; n < 400; ++n) {
            advance(0.05);
            drawUnshown();
            if (n >= 40 && game->battle->skillFx.running.empty() && fx.battleParticles.empty() && fx.battleRings.empty() &&
                fx.battleGlows.empty() && fx.battleShake == 0.0f)
                break;
        }
        // The scene's pictures are asked of a server that is not there, and
        // the battle window's own pictures decode on the interface's pools:
        // the first answers change what is drawn in their place, so the
        // frames compared come after them, whatever the machine's pace. A
        // picture the frame asks for starts loading in that frame: the wait
        // ends only after a frame that asked for none.
        const Uint64 giveUpAt = SDL_GetTicks64() + 20000;
        for (;;) {
            while (((game->assets && game->assets->inFlight.load() != 0) || qz::uiImagesLoading() != 0) &&
                   SDL_GetTicks64() < giveUpAt) {
                SDL_Delay(2);
                game->update(0.0);
            }
            drawUnshown();
            if ((!game->assets || game->assets->inFlight.load() == 0) && qz::uiImagesLoading() == 0) break;
            if (SDL_GetTicks64() >= giveUpAt) break;
        }
        game->update(0.0);
        drawUnshown();
    }

    // The battle screen's quads of one frame over a dark ground, not yet
    // ended.
    void drawBattleQuads() {
        EXPECT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        renderer.drawQuad(renderer.whiteTexture, 0, 0, static_cast<float>(width()), static_cast<float>(height()), 0, 0, 1, 1,
                          0xff303030u);
        game->drawBattle();
    }
    // One frame of the battle screen over a dark ground.
    void draw() {
        drawBattleQuads();
        renderer.endFrame();
    }
    // A frame that is stepped but not shown: the battle screen and the
    // interface documents do all they do for a shown frame (the ambient
    // drifts as it is drawn, a document's layer counts the frames it stood
    // still), in the window's view as the frame's end gives them, and the
    // next frame's start drops their quads unrasterised. The frames shown
    // after them are drawn from the state a shown frame would have left.
    void drawUnshown() {
        drawBattleQuads();
        renderer.setScreenView();
        renderer.clearClipRect();
        ui.render();
    }
    // One frame and its pixels.
    std::vector<std::uint8_t> frame() {
        draw();
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        EXPECT_EQ(w, width());
        return px;
    }

    // Mean added colour over a box of `half` dp around a dp point.
    FxAdded added(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, float x, float y,
                float half) const {
        const float d = game->ui->dpRatio();
        const int kW = width(), kH = height();
        const int x0 = std::clamp(static_cast<int>((x - half) * d), 0, kW - 1);
        const int x1 = std::clamp(static_cast<int>((x + half) * d), 0, kW - 1);
        const int y0 = std::clamp(static_cast<int>((y - half) * d), 0, kH - 1);
        const int y1 = std::clamp(static_cast<int>((y + half) * d), 0, kH - 1);
        FxAdded sum;
        int n = 0;
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const std::size_t i = (static_cast<std::size_t>(py) * kW + static_cast<std::size_t>(px)) * 4;
                // Only over the dark ground does a pixel show the colour an
                // effect added in every channel: a violet line crossing a
                // target's red bar leaves its red unchanged. Where the bars,
                // names and bodies land depends on the window's scale.
                if (std::max({before[i], before[i + 1], before[i + 2]}) >= 128) continue;
                const int r = std::max(0, after[i] - before[i]), g = std::max(0, after[i + 1] - before[i + 1]);
                const int b = std::max(0, after[i + 2] - before[i + 2]);
                if (r + g + b < 24) continue;  // only the pixels the effect lit
                sum.r += r;
                sum.g += g;
                sum.b += b;
                ++n;
            }
        if (n > 0) {
            sum.r /= n;
            sum.g /= n;
            sum.b /= n;
        }
        return sum;
    }

    void point(int id, FxAt at, float share, float& x, float& y) const {
        const auto& feet = game->battle->scene.footPoints;
        const auto& centres = game->battle->fxFamily.centres;
        ASSERT_EQ(feet.count(id), 1u);
        ASSERT_EQ(centres.count(id), 1u);
        const auto foot = feet.at(id), centre = centres.at(id);
        const float ht = std::max((foot.second - centre.second) * 2.2f, 20.0f);
        x = at == FxAt::Centre ? centre.first : foot.first;
        y = at == FxAt::Centre ? centre.second : (at == FxAt::Foot ? foot.second : foot.second - share * ht);
    }

    // A fresh battle, once the previous effect and its debris are gone; the
    // family launched as the playback launches it and looked at in its phase.
    void expectFamilyColours(const FamilyCase& c) {
    startBattle(fighters());
    settle();
    const std::vector<std::uint8_t> before = frame();
    game->startSkillFx(c.family, 10, c.targets, false, 360.0);
    ASSERT_FALSE(game->battle->skillFx.running.empty()) << "family " << c.family;
    const double D = game->battle->skillFx.running.back().duration;
    advance(c.perBase * D + c.plus - 0.02);
    drawUnshown();
    advance(0.02);
    const std::vector<std::uint8_t> after = frame();
    float x = 0, y = 0;
    point(c.where, c.at, c.share, x, y);
    const FxAdded a = added(before, after, x, y, c.half);
    EXPECT_TRUE(fxHueMatches(c.hue, a)) << "family " << c.family << " should add " << fxHueName(c.hue)
                                        << ", added " << a.r << "," << a.g << "," << a.b;
    }
};

// A third of the families each: every family in a fresh battle, one after
// another in one program, the thirds in programs of their own so that none
// runs long.
class EffectFamilyPixelTest : public EffectFamiliesPixelTest, public ::testing::WithParamInterface<int> {};

TEST_P(EffectFamilyPixelTest, EachShowsItsColoursAtItsTarget) {
    // The particles draw from the process-wide effect source: whatever the
    // tests before this one in the same process drew from it, each third
    // plays the same particles.
    qz::fxRandSeed(1);
    constexpr std::size_t kCount = std::size(kFamilies);
    const std::size_t from = kCount * static_cast<std::size_t>(GetParam()) / 3;
    const std::size_t to = kCount * static_cast<std::size_t>(GetParam() + 1) / 3;
    for (std::size_t i = from; i < to; ++i) {
        const FamilyCase& c = kFamilies[i];
        SCOPED_TRACE(c.name);
        expectFamilyColours(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Thirds, EffectFamilyPixelTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "First" : info.param == 1 ? "Second" : "Third");
                         });

// The hunt's lines cross the target's bars, names and body at places that
// move with the window's scale; its colours hold at every scale.
class EffectFamilyScalesPixelTest : public EffectFamiliesPixelTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(EffectFamilyScalesPixelTest, TheHuntShowsItsLinesAtEveryScale) {
    for (const FamilyCase& c : kFamilies)
        if (c.family == 12) expectFamilyColours(c);
}

INSTANTIATE_TEST_SUITE_P(Windows, EffectFamilyScalesPixelTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 853}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

TEST_F(EffectFamiliesPixelTest, MarkedCombatantsStandInTheirAuras) {
    const struct {
        const char* aura;
        FxHue hue;
    } cases[] = {{"anjo:pos", FxHue::Gold}, {"anjo:posFogo", FxHue::Fire}, {"anjo:neg", FxHue::Violet}};
    for (const auto& c : cases) {
        startBattle(fighters());
        settle();
        const std::vector<std::uint8_t> before = frame();
        event("onBattleBuffSync", json::array({{{"cList", {{"0", {{"buffs", json::array({{{"aura", c.aura}}})}}}}}}}));
        frame();
        advance(0.05);
        const std::vector<std::uint8_t> after = frame();
        float x = 0, y = 0;
        point(0, FxAt::Foot, 0, x, y);
        const FxAdded a = added(before, after, x, y, 16.0f);
        EXPECT_TRUE(fxHueMatches(c.hue, a)) << c.aura << " added " << a.r << "," << a.g << "," << a.b;
        // The other combatants carry no aura.
        point(1, FxAt::Foot, 0, x, y);
        const FxAdded none = added(before, after, x, y, 6.0f);
        EXPECT_LT(none.r + none.g + none.b, 6.0) << c.aura << " spilled onto another combatant";
    }
}

}  // namespace
}  // namespace qz::test
