// The environment drawn through the real renderer on a hidden window:
// weather washes, battle lightning, night lights, the knock-out backdrop and
// theme art, the generated effect strip and the festival fireworks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleFx.h"
#include "rml/core/ElementDocument.h"
#include "support/LogCapture.h"
#include "tests/world/env/EnvTestFixture.h"
#include "world/World.h"
#include "world/env/Environment.h"
#include "world/env/KoSkins.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

// Draws environment effects on a hidden window, reads the frame back as RGBA bytes and compares
// pixels, sums and counts with expected colours. The fixture's draw renders a body without the
// interface and fills the shared pixel buffer, which the pixel helpers then read, so a draw or a
// direct read-back must come first. Weather and knock-out theme are forced through environment
// variables, each followed by a reload of the test hooks before the game uses them. The plain
// tests need no window and check generated bytes, markup or table entries.
struct EnvPx {
    int r, g, b;
};

class EnvPixelsTest : public EnvTest {
protected:
    // A value inherited from the shell would change the weather or theme under test, so the
    // variables are removed and the hooks reloaded before a test body runs.
    void SetUp() override {
        EnvTest::SetUp();
        for (const char* v : {"QZ_WEATHER", "QZ_KO_SKIN", "QZ_FIREWORKS"}) unsetenv(v);
        qz::reloadTestHooksForTest();
    }
    // Environment variables belong to the whole process. Clearing them here also covers a test
    // that left early through an ASSERT, since TearDown still runs then.
    void TearDown() override {
        for (const char* v : {"QZ_WEATHER", "QZ_KO_SKIN", "QZ_FIREWORKS"}) unsetenv(v);
        qz::reloadTestHooksForTest();
        EnvTest::TearDown();
    }
    // Renders one frame holding only what body draws, then stores it in pixels. An ASSERT that
    // fails in here ends draw alone, not the test that called it.
    template <typename F>
    void draw(F&& body) {
        // Only what the test draws: the interface documents stay out.
        renderer.setRenderHook(nullptr);
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        body();
        renderer.endFrame();
        // Put back only after endFrame, so the interface stays out of this frame but returns in
        // later ones.
        renderer.setRenderHook([this] { ui.render(); });
        int w = 0, h = 0;
        pixels = renderer.readPixels(w, h);
        // at() and count() use kWidth as the row length, so a read-back of another size would give
        // wrong pixels.
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        // With QZ_TEST_DUMP set to a directory, the frame is also written as a picture. The name
        // is that of the running test, so several draws in one test share one path.
        if (const char* dir = std::getenv("QZ_TEST_DUMP")) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            writeScreenshotFile(std::string(dir) + "/" + info->name() + ".png", w, h, pixels);
        }
    }
    // Rows follow one another from the top with four bytes a pixel, so (160, 235) starts at byte
    // (235 * kWidth + 160) * 4. Alpha is dropped. Coordinates are not checked and must lie inside
    // the window.
    EnvPx at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return EnvPx{p[0], p[1], p[2]};
    }
    // The predicate is a plain function pointer, so only lambdas without captures fit.
    int count(bool (*pred)(const EnvPx&)) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    }
    // Opaque mid grey, 128 in each channel, leaves room for a wash to show as lighter or darker.
    void grey() { renderer.drawQuad(renderer.whiteTexture, 0, 0, kWidth, kHeight, 0, 0, 1, 1, 0xff808080u); }
    std::vector<std::uint8_t> pixels;
};

// Expects a string named what in the calling scope for its messages. The pixel is copied first, so
// the actual expression is evaluated once.
#define EXPECT_ENV_PX(actual, R, G, B, tol)                     \
    do {                                                    \
        const EnvPx px_ = (actual);                            \
        EXPECT_NEAR(px_.r, (R), (tol)) << "red " << what;   \
        EXPECT_NEAR(px_.g, (G), (tol)) << "green " << what; \
        EXPECT_NEAR(px_.b, (B), (tol)) << "blue " << what;  \
    } while (0)

TEST_F(EnvPixelsTest, WeatherWashesOverGrey) {
    makeGame();
    struct Case {
        const char* what;
        float night, rain, snow, sun;
        // Night 1 gives {58, 59, 67} with this flag and leaves the grey untouched without it.
        bool nightTint;
        EnvPx expected;
    };
    // Normal washes: colour x s, premultiplied again by the alpha s, over
    // the grey times (1 - s); additive washes add colour x s.
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, false, {128, 128, 128}},
        {"battle night", 1, 0, 0, 0, true, {58, 59, 67}},
        {"map night is the frame's own", 1, 0, 0, 0, false, {128, 128, 128}},
        {"dusk", 0.5f, 0, 0, 0, false, {151, 137, 128}},
        {"rain", 0, 1, 0, 0, false, {96, 96, 97}},
        {"snow", 0, 0, 1, 0, false, {137, 138, 141}},
        {"sun below 0.01", 0, 0, 0, 0.005f, false, {128, 128, 128}},
        {"sun", 0, 0, 0, 1, false, {146, 140, 130}},
    };
    for (const Case& c : cases) {
        const char* what = c.what;
        draw([&] {
            // Fresh grey for each case, otherwise the washes would add up from row to row.
            grey();
            drawWeatherTint(renderer, fxStrip(*game), kWidth, kHeight, c.night, c.rain, c.snow, c.sun, 3.0, c.nightTint);
        });
        EXPECT_ENV_PX(at(160, 235), c.expected.r, c.expected.g, c.expected.b, 3);
    }
    // The sun's glow brightens the top-right corner.
    const char* what = "sun glow";
    draw([&] {
        grey();
        drawWeatherTint(renderer, fxStrip(*game), kWidth, kHeight, 0, 0, 0, 1, 3.0, false);
    });
    // The sun row gives red 146 at the low sample point, so a value above 176 up here cannot come
    // from the even wash alone.
    EXPECT_GT(at(kWidth - 20, 10).r, 146 + 30) << what;
}

TEST_F(EnvPixelsTest, BattleLightningStrikesOutsideTheArena) {
    setenv("QZ_WEATHER", "rain", 1);
    qz::reloadTestHooksForTest();
    enterMap(2000, 480, 480);
    const EnvironmentState& env = game->world->env;
    // The battle view in dp, as the battle screen passes it.
    const float vw = kWidth / ui.dpRatio(), vh = kHeight / ui.dpRatio();
    bool struck = false;
    double before = 0.0;
    // At most 400 steps of 0.05 s, which is 20 s of game time. The loop stops at the first strike,
    // so pixels still holds the frame that shows it.
    for (int i = 0; i < 400 && !struck; ++i) {
        game->update(0.05);
        requestWeather(*game);
        // Read after the update and before the draw, so a difference afterwards means the strike
        // began while drawing.
        const double lastStrike = env.lightningAt;
        draw([&] {
            drawBattleWeather(*game, vw, vh);
            drawBattleParticles(*game, vw, vh);
        });
        if (env.lightningAt != lastStrike) {
            struck = true;
        } else {
            // Blue summed over every eighth pixel both ways. The last frame without a strike stays
            // in before as the brightness to compare with.
            double sum = 0;
            for (int y = 0; y < kHeight; y += 8)
                for (int x = 0; x < kWidth; x += 8) sum += at(x, y).b;
            before = sum;
        }
    }
    ASSERT_TRUE(struck) << "no strike in 20 s of heavy rain";
    EXPECT_GT(env.rainAmount, 0.6f);
    ASSERT_GE(env.lightningBolt.size(), 2u);
    // The flash lifts the whole screen; the bolt's white core shows.
    double sum = 0;
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8) sum += at(x, y).b;
    // The grid has 40 x 30 = 1200 samples, so the average blue must rise by more than 60 of 255, a
    // sum more than 72000 higher.
    EXPECT_GT(sum / (40.0 * 30.0), before / (40.0 * 30.0) + 60.0);
    EXPECT_GT(count([](const EnvPx& p) { return p.r >= 250 && p.g >= 250 && p.b >= 250; }), 5);
    // No point of the bolt lies in the arena ellipse.
    const float cx = 0.5f * vw, cy = 0.46f * vh + 0.82f * 0.12f * vh;
    // For a view of 320 x 240 the ellipse is centred near (160, 134) with radii of about 114.6 and
    // 68.8.
    const float rx = 0.78f * vw * 0.82f * 0.5f * 1.12f, ry = 0.6f * rx;
    for (const auto& [x, y] : env.lightningBolt) {
        // Offsets are divided by the radii, so the squared length is 1 on the edge and less
        // inside.
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        EXPECT_GE(dx * dx + dy * dy, 1.0f) << x << "," << y;
    }
    // Half a second later the bolt is gone and the flash fading.
    for (int i = 0; i < 8; ++i) game->update(0.05);
    draw([&] {
        drawBattleWeather(*game, vw, vh);
        drawBattleParticles(*game, vw, vh);
    });
    EXPECT_EQ(count([](const EnvPx& p) { return p.r >= 250 && p.g >= 250 && p.b >= 250; }), 0);
}

TEST_F(EnvPixelsTest, NightLightsAroundThePlayer) {
    setenv("QZ_WEATHER", "clear,0.75", 1);
    qz::reloadTestHooksForTest();
    enterMap(2000, 480, 480);
    for (int i = 0; i < 100; ++i) frame(0.1);  // the world frame places the view
    // World to screen: subtract the view's origin, then scale. A player at 240 with the view's
    // left at 80 and scale 1.5 lands on pixel 240.
    const float sx = (game->player.x - game->world->viewLeft) * game->world->viewScale;
    const float sy = (game->player.y - game->world->viewTop) * game->world->viewScale;
    // Clamped because at() does not check its coordinates.
    const int px = std::clamp(static_cast<int>(sx), 0, kWidth - 1), py = std::clamp(static_cast<int>(sy), 0, kHeight - 1);
    // Takes the side opposite the player on each axis: a player in the left half gives kWidth - 2,
    // one in the right half gives 1. That keeps the far pixel well away from the player's light.
    const int fx = px < kWidth / 2 ? kWidth - 2 : 1, fy = py < kHeight / 2 ? kHeight - 2 : 1;
    draw([&] { drawNightLights(*game, 1.0f, true); });
    const EnvPx lit = at(px, py), far = at(fx, fy);
    // No background is drawn here, so the brightness comes from the lights. Red above green above
    // blue makes the light warm.
    EXPECT_GT(lit.r, 40);
    EXPECT_GT(lit.r, lit.g);
    EXPECT_GT(lit.g, lit.b);
    EXPECT_LT(far.r, 5);
    // Without pools (the flames after the actors) the player carries no light.
    draw([&] { drawNightLights(*game, 1.0f, false); });
    EXPECT_LT(at(px, py).r, 5);
}

TEST_F(EnvPixelsTest, KnockOutBackdropIsAnOrangeToRedRamp) {
    makeGame();
    const GpuTexture& backdrop = game->world->env.koBackdrop;
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop.width, 64);
    draw([&] { renderer.drawQuad(backdrop, 0, 0, kWidth, kHeight, 0, 0, 1, 1, 0xffffffffu); });
    const char* what = "backdrop";
    EXPECT_ENV_PX(at(0, 0), 240, 122, 30, 6);
    EXPECT_ENV_PX(at(kWidth - 1, kHeight - 1), 92, 12, 18, 6);
    // Halfway between the corner reds 240 and 92 is 166. The wide range from 110 to 230 only
    // demands a gradual change, not an exact curve.
    const EnvPx mid = at(kWidth / 2, kHeight / 2);
    EXPECT_LT(mid.r, 230);
    EXPECT_GT(mid.r, 110);
}

TEST_F(EnvPixelsTest, ForcedKnockOutThemeLoadsItsArt) {
    setenv("QZ_KO_SKIN", "gojo", 1);
    qz::reloadTestHooksForTest();
    makeGame();
    koSkinArt(*game);
    const EnvironmentState& env = game->world->env;
    EXPECT_EQ(env.koActiveTheme, "gojo");
    EXPECT_EQ(env.koLoadedTheme, "gojo");
    ASSERT_TRUE(env.koArt);
    EXPECT_EQ(env.koArt.width, 480);
    EXPECT_EQ(env.koArt.height, 270);
    std::uint32_t glow = 0;
    koThemeColor(*game, glow);
    EXPECT_EQ(glow, 0xffff9650u);
    draw([&] { renderer.drawQuad(env.koArt, 0, 0, kWidth, kHeight, 0, 0, 1, 1, 0xffffffffu); });
    const EnvPx centre = at(kWidth / 2, kHeight / 2 + 5), corner = at(2, 2);
    EXPECT_GT(centre.b, centre.r) << "gojo art is blue";
    EXPECT_GT(centre.b, 150);
    EXPECT_LT(corner.b + corner.g + corner.r, centre.b + centre.g + centre.r);
    // The same theme again loads nothing new; a name off the table is none.
    const GpuTexture art = env.koArt;
    koSkinArt(*game);
    // art is a copy made before the call, while env refers to the live state, so a reload into a
    // new texture would show as another handle.
    EXPECT_EQ(env.koArt.texture, art.texture);
    setenv("QZ_KO_SKIN", "Gojo", 1);
    qz::reloadTestHooksForTest();
    koSkinArt(*game);
    // The name differs only in its capital letter, yet it must clear the theme and picture loaded
    // before instead of keeping them.
    EXPECT_EQ(env.koLoadedTheme, "");
    EXPECT_FALSE(env.koArt);
    EXPECT_FALSE(koSkinReady(*game));
}

TEST(KoThemeTable, ExactNamesOnly) {
    struct Case {
        const char* name;
        bool known;
    };
    const Case cases[] = {{"akatsuki", true}, {"gojo", true}, {"sukuna", true}, {"buma", true}, {"sakura", true},
                          {"maki", true},     {"madara", true}, {"Madara", false}, {"", false}, {"classic", false}};
    // findKoTheme returns null for an unknown name. The false rows cover a different case, an
    // empty name and a name the table lacks.
    for (const Case& c : cases) EXPECT_EQ(findKoTheme(c.name) != nullptr, c.known) << c.name;
    EXPECT_EQ(findKoTheme("madara")->colors[2], 0xffff78aau);
}

TEST(FxStrip, CellsHaveTheirShapes) {
    const std::vector<std::uint8_t> strip = fxStripPixels();
    // Ten cells of 64 x 64 pixels lie side by side. An ASSERT, because the alpha lookup below
    // indexes without a check.
    ASSERT_EQ(strip.size(), 640u * 64u * 4u);
    // Cell 2 at (32, 32) is column 2 * 64 + 32 = 160 of row 32, so its alpha is byte (32 * 640 +
    // 160) * 4 + 3 = 82563.
    auto alpha = [&](int cell, int x, int y) { return strip[(static_cast<std::size_t>(y) * 640u + static_cast<std::size_t>(64 * cell + x)) * 4u + 3u]; };
    // Soft dot: solid within a third of the radius, clear in the corners.
    EXPECT_EQ(alpha(kFxSoftDot, 32, 32), 255);
    EXPECT_EQ(alpha(kFxSoftDot, 0, 0), 0);
    // Glow: brightest in the middle but below 255; rings: clear in the middle.
    EXPECT_LT(alpha(kFxGlow, 32, 32), 255);
    EXPECT_GT(alpha(kFxGlow, 32, 32), 230);
    EXPECT_LT(alpha(kFxRing, 32, 32), 10);
    // Row 6 is 26 pixels above the middle, on the ring's band.
    EXPECT_GT(alpha(kFxRing, 32, 6), 150);
    // Streak: a horizontal line.
    EXPECT_GT(alpha(kFxStreak, 32, 32), 200);
    EXPECT_LT(alpha(kFxStreak, 32, 10), 10);
    const std::vector<std::uint8_t> fade = fxFadePixels();
    // The fade picture is 128 pixels wide: (64, 64) in its middle is fully clear, and the first
    // corner pixel is opaque.
    EXPECT_EQ(fade[(64u * 128u + 64u) * 4u + 3u], 0);
    EXPECT_EQ(fade[3], 255);
}

TEST_F(EnvPixelsTest, FireworksShowColouredSparksThenHide) {
    makeGame();
    game->setScreenState(kScreenMap);
    game->handleEvent(NetEvent{"onFestivalFireworks", nlohmann::json::array({{{"seed", 0}}})});
    EnvironmentState& env = game->world->env;
    ASSERT_NE(env.fireworksDoc, nullptr);
    EXPECT_EQ(env.fireworksSeed, 1u) << "seed 0 plays as 1";
    EXPECT_TRUE(env.fireworksDoc->IsVisible());
    for (int i = 0; i < 45; ++i) frame(0.04);  // 1.8 s: the first rockets burst
    int w = 0, h = 0;
    // Read directly rather than through draw, which would leave out the interface document that
    // holds the fireworks.
    pixels = renderer.readPixels(w, h);
    if (const char* dir = std::getenv("QZ_TEST_DUMP")) writeScreenshotFile(std::string(dir) + "/fireworks.png", w, h, pixels);
    // The spread between the strongest and weakest channel tells colour from grey: (200, 200, 200)
    // gives 0, (250, 120, 40) gives 210.
    const int coloured = count([](const EnvPx& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80; });
    EXPECT_GT(coloured, 40);
    // Another 6 s on top of the 1.8 s makes 7.8 s.
    for (int i = 0; i < 150; ++i) frame(0.04);  // past 6.6 s
    EXPECT_FALSE(env.fireworksDoc->IsVisible());
}

// The sky keeps its elements from one frame to the next and changes only
// their values: at every moment of the show, and of a second show after
// the first has ended, the elements it shows hold exactly the inline style
// and picture of the markup of that moment, in the same order, and the
// ones past them are hidden.
TEST_F(EnvPixelsTest, FireworksSkyShowsWhatItsMarkupSays) {
    using Rml::Style::PropertyId;
    makeGame();
    game->setScreenState(kScreenMap);
    EnvironmentState& env = game->world->env;
    // Keyed by property id, so two elements compare equal whatever order their properties were set
    // in.
    const auto styleOf = [](const Rml::Element* e) {
        std::map<PropertyId, Rml::Style::Value> out;
        for (const auto& [id, value] : e->inlineStyle()) out[id] = value;
        return out;
    };
    std::size_t most = 0, fewerAfterMost = 0, checked = 0;
    // Builds the markup anew from the show's seed, its elapsed game time and the window size in
    // dp, then compares it child by child with the visible children of the live sky.
    const auto check = [&](const std::string& when) {
        Rml::Element* sky = env.fireworksDoc->GetElementById("sky");
        ASSERT_NE(sky, nullptr);
        const float dp = std::max(game->ui->dpRatio(), 0.01f);
        std::string markup;
        fireworksMarkup(markup, env.fireworksSeed, game->gameTime - env.fireworksStart,
                        static_cast<float>(game->renderer->windowWidth) / dp,
                        static_cast<float>(game->renderer->windowHeight) / dp);
        // Owned by this pointer and never attached to the document, so it is freed when the check
        // returns.
        Rml::ElementPtr expected = env.fireworksDoc->CreateElement("div");
        expected->SetInnerRML(markup);
        std::vector<const Rml::Element*> shown;
        for (int i = 0; i < sky->GetNumChildren(); ++i) {
            const Rml::Element* e = sky->GetChild(i);
            if (e->GetLocalProperty("display") != "none") shown.push_back(e);
        }
        // The counts must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(expected->GetNumChildren())) << when << markup;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Rml::Element* want = expected->GetChild(static_cast<int>(i));
            EXPECT_EQ(shown[i]->GetTagName(), want->GetTagName()) << when << " element " << i;
            EXPECT_EQ(shown[i]->GetAttribute("src"), want->GetAttribute("src")) << when << " element " << i;
            EXPECT_TRUE(styleOf(shown[i]) == styleOf(want)) << when << " element " << i << ": " << markup;
        }
        most = std::max(most, shown.size());
        // most is raised first, so the unsigned subtraction cannot wrap. Counts of 10, 50 and 20
        // leave most at 50 and the largest drop at 30.
        if (shown.size() < most) fewerAfterMost = std::max(fewerAfterMost, most - shown.size());
        ++checked;
    };
    // The second seed starts a show on a sky that still holds the first one's elements, so stale
    // styles or pictures would be found.
    for (std::uint32_t seed : {77u, 78u}) {
        game->handleEvent(NetEvent{"onFestivalFireworks", nlohmann::json::array({{{"seed", seed}}})});
        ASSERT_NE(env.fireworksDoc, nullptr);
        ASSERT_EQ(env.fireworksSeed, seed);
        for (int i = 0; i < 200 && env.fireworksDoc->IsVisible(); ++i) {  // 8 s: past the 6.6 s show
            stepUndrawn(0.04);
            // Every fourth step is checked, 0.16 s apart. Visibility is tested again because the
            // step just taken may have ended the show, and the wrapper stops the test when an
            // ASSERT inside check fails.
            if (i % 4 == 0 && env.fireworksDoc->IsVisible())
                ASSERT_NO_FATAL_FAILURE(check("seed " + std::to_string(seed) + " step " + std::to_string(i)));
        }
        EXPECT_FALSE(env.fireworksDoc->IsVisible()) << seed;
    }
    // One show allows at most 200 / 4 = 50 checks, so passing 60 needs both.
    EXPECT_GT(checked, 60u);
    // The count of sparks went down as well as up, so images were hidden.
    EXPECT_GT(fewerAfterMost, 20u);
}

TEST(FireworksMarkup, SeededAndTimed) {
    std::string a, b;
    fireworksMarkup(a, 77, 1.7, 800, 600);
    fireworksMarkup(b, 77, 1.7, 800, 600);
    // The same seed, time and size must give identical text, which is what lets the sky test above
    // rebuild a moment of the show.
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("<img src=\"web/roru-fw"), std::string::npos);
    fireworksMarkup(b, 78, 1.7, 800, 600);
    EXPECT_NE(a, b);
    // Before the first launch only the veil shows; at the end no veil.
    fireworksMarkup(a, 77, 0.1, 800, 600);
    EXPECT_EQ(a.find("<img"), std::string::npos);
    EXPECT_NE(a.find("background-color:#000014; opacity:0.1;"), std::string::npos);
    fireworksMarkup(a, 77, 6.6, 800, 600);
    EXPECT_EQ(a.find("#000014"), std::string::npos);
    std::string one;
    fireworkSprite(one, 3, 100, 50, 20, 0.02f);
    // An opacity of 0.02 is too faint to be worth an image, so nothing is written.
    EXPECT_EQ(one, "");
    fireworkSprite(one, 3, 100, 50, 20, 1.5f);
    // The position given is the centre: size 20 at (100, 50) starts at 100 - 10 = 90 and 50 - 10 =
    // 40. Opacity 1.5 is capped at 1.0.
    EXPECT_EQ(one, "<img src=\"web/roru-fw3.png\" style=\"left:90.0dp; top:40.0dp; width:20.0dp; height:20.0dp; opacity:1.0;\"/>");
}

}  // namespace
}  // namespace qz::test
