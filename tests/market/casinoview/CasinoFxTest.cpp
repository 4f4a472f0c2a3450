// The cabinet's idle animations and win celebrations written into the
// casino document for given clock values and celebration records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/ui/UiImages.h"
#include "assets/ImageDecode.h"
#include "market/casino/CasinoFx.h"
#include "market/casino/CasinoState.h"
#include "tests/market/casinoview/CasinoFxFixture.h"
#include "tests/support/SourceDir.h"

namespace qz::test {
namespace {

// Feeds chosen clock values and hand-filled celebration records to syncCasinoFx, then reads back
// what it wrote into the loaded casino document: image sources, inline properties, classes and
// inner markup. The time is an argument, not measured, so a test can land on an exact moment of an
// animation and even step backwards. The record and the random generator live as long as one test,
// so embers built by its first draw are still there for the next ones. Two ember tests go down to
// pixels: one compares the decoded sheets with the single pictures, the other compares rendered
// frames.
class CasinoFxTest : public CasinoDocTest {
protected:
    void draw(double t, bool busy = false) { syncCasinoFx(doc, fx, rng, t, busy); }
    int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    CasinoFx fx;
    // The fixed seed gives each run the same embers. The tests still read positions, phases and
    // periods from the record instead of writing them down, because the standard distributions may
    // differ between libraries.
    std::mt19937 rng{42};
};

TEST_F(CasinoFxTest, RaysTurnTwentyFramesEveryHalfSecond) {
    // Twenty frames in 0.5 s make 0.025 s a frame: 0.25 s is frame 10, 0.5 s wraps to frame 0, and
    // 0.975 s is frame 39, shown as 19.
    draw(0.25);
    EXPECT_EQ(el("rays")->GetAttribute("src", std::string()), "web/roru-ray10.png");
    draw(0.5);
    EXPECT_EQ(el("rays")->GetAttribute("src", std::string()), "web/roru-ray00.png");
    draw(0.5 + 0.025 * 19);
    EXPECT_EQ(el("rays")->GetAttribute("src", std::string()), "web/roru-ray19.png");
}

TEST_F(CasinoFxTest, LightStripsAndBulbsBlinkFasterDuringTheBanner) {
    // No banner is set here, so this is the slow blink. The last digit of each bulb picture is the
    // blink state, the digit before it tells bA from bB.
    draw(0.5);
    EXPECT_TRUE(has("lights0", "display", "none"));
    EXPECT_TRUE(has("lights1", "display", "block"));
    EXPECT_EQ(el("bA")->GetAttribute("src", std::string()), "web/casino-bulbs01.png");
    EXPECT_EQ(el("bB")->GetAttribute("src", std::string()), "web/casino-bulbs11.png");

    // The end lies after every sample below, so the banner counts as showing throughout. At the
    // same clock value of 0.5 the strips now stand the other way round, and samples 0.06 s apart
    // alternate.
    fx.bannerUntil = 2.6;
    const struct {
        double t;
        const char* lights0;
        const char* bulb;
    } cases[] = {{0.50, "block", "0"}, {0.56, "none", "1"}, {0.62, "block", "0"}, {0.68, "none", "1"}};
    for (const auto& c : cases) {
        draw(c.t);
        EXPECT_TRUE(has("lights0", "display", c.lights0)) << c.t;
        EXPECT_EQ(el("bA")->GetAttribute("src", std::string()), std::string("web/casino-bulbs0") + c.bulb + ".png")
            << c.t;
    }
}

TEST_F(CasinoFxTest, LeverVinesAndShakeRunTheirWindowsThenRest) {
    fx.leverAt = fx.vinesAt = 10.0;
    draw(10.27);
    EXPECT_TRUE(has("lever", "transform", "rotate(-38.00deg) scaleY(0.85)"));
    EXPECT_FALSE(el("vines")->GetLocalProperty("transform").empty());
    draw(10.61);
    // At rest the property is removed, not set to a neutral value, so an empty string is what
    // shows that the window has closed.
    EXPECT_TRUE(el("lever")->GetLocalProperty("transform").empty()) << "removed after 0.6 s";
    draw(11.25);
    EXPECT_TRUE(el("vines")->GetLocalProperty("transform").empty()) << "removed after 1.25 s";

    // The clock steps back to before the lever and vines started. With no shake set yet, this
    // gives the resting margin to compare with.
    draw(3.0);
    EXPECT_TRUE(has("win", "margin-left", "-99.00dp")) << "at rest";
    fx.shakeAt = 3.0;
    // At 0.275 s, halfway through the 0.55 s window, the cabinet stands 4.5dp left of its rest; at
    // 3.55 it is back at exactly -99.
    draw(3.275);
    EXPECT_TRUE(has("win", "margin-left", "-103.50dp"));
    draw(3.55);
    EXPECT_TRUE(has("win", "margin-left", "-99.00dp"));
}

TEST_F(CasinoFxTest, MascotBobsWhenIdleAndHopsAfterAWin) {
    draw(0.0);
    EXPECT_TRUE(has("tiger", "top", "-79.20dp"));
    // Half of the 2.2 s bob: the mascot is 3.17dp higher than at 0. Whole periods such as 8.8 s
    // (four of them) bring it back to -79.20.
    draw(1.1);
    EXPECT_TRUE(has("tiger", "top", "-82.37dp"));
    fx.hopAt = 5.0;
    draw(5.0 + 0.36);  // the top of the first hop: R = -34 e(0.9)
    // The position has to be kept before the next draw moves the mascot. A smaller top is higher
    // on the screen, hence the less-than at the end.
    const double hop = el("tiger")->GetAbsoluteTop();
    draw(8.8);  // back to the idle bob, at a whole period of it
    EXPECT_TRUE(has("tiger", "top", "-79.20dp"));
    EXPECT_LT(hop, el("tiger")->GetAbsoluteTop());
}

TEST_F(CasinoFxTest, SpinButtonRipplesWhenIdleAndTurnsWhenBusy) {
    draw(0.0);
    EXPECT_TRUE(has("spinrip", "display", "block"));
    EXPECT_TRUE(has("spinrip", "width", "66.70dp"));
    EXPECT_TRUE(has("spinrip", "opacity", "1.00"));
    EXPECT_TRUE(el("spinico")->GetLocalProperty("transform").empty());
    // Busy swaps the two effects: the ripple hides and the icon turns backwards, half a turn by
    // 0.275 s. The draw at 0.3 is idle again and must remove the rotation, or the icon would stay
    // tilted.
    draw(0.275, true);
    EXPECT_TRUE(has("spinrip", "display", "none"));
    EXPECT_TRUE(has("spinico", "width", "36.70dp"));
    EXPECT_TRUE(has("spinico", "transform", "rotate(-180.00deg)"));
    draw(0.3);
    EXPECT_TRUE(el("spinico")->GetLocalProperty("transform").empty());
}

TEST_F(CasinoFxTest, EmbersAreBuiltOnceAndFollowTheirCycle) {
    draw(0.0);
    ASSERT_TRUE(fx.embersBuilt);
    ASSERT_EQ(fx.embers.size(), 32u);
    EXPECT_EQ(count(inner("emb"), "<img"), 32);
    // A 13 wide cut is a 12 pixel picture grown by half a pixel on each side, so it starts at
    // 54.50 and not at 55.
    EXPECT_NE(inner("emb").find("rect=\"54.50 18.50 13 13\""), std::string::npos) << "every fourth ember is small";
    EXPECT_NE(el("e31"), nullptr);
    const std::vector<CasinoEmber> first = fx.embers;
    draw(1.0);
    EXPECT_EQ(fx.embers.size(), 32u);
    // The count alone would also pass after a rebuild; an unchanged random position shows that the
    // same embers were kept.
    EXPECT_EQ(fx.embers[5].x, first[5].x) << "not rebuilt";

    // An ember 0.6 into its cycle is rising and shrinking at opacity 0.75.
    const CasinoEmber& e = fx.embers[0];
    // One whole period plus 0.6 of the next, counted from the ember's own phase, so the progress
    // is 0.6 whatever values were drawn.
    const double t = e.phase + 1.6 * e.period;
    draw(t);
    EXPECT_TRUE(has("e0", "opacity", "0.75"));
    // At this point the ember has done the first leg of its path and a fifth (0.2) of the second.
    // The rise is 380 + 400 * 0.2 = 460 units, about 242.7dp after the factor k, and the shrink g
    // is 0.88. Small embers use 2.4 instead of 3.0 for the side.
    const double k = 0.52767855, g = 1 - 0.6 * 0.2, q = e.scale * k * g, side = (e.small ? 2.4 : 3.0) * q;
    const double top = 324.4 - q / 2 + k * (-380 - 400 * 0.2) - side / 2;
    const double left = e.x / 100 * 221.5 - 11.7 + k * (e.drift - 1.5 * e.drift * 0.2) + q / 2 - side / 2;
    // stod stops at the unit after the number. The tolerance covers the rounding of the written
    // text.
    EXPECT_NEAR(std::stod(el("e0")->GetLocalProperty("top")), top, 0.01);
    EXPECT_NEAR(std::stod(el("e0")->GetLocalProperty("left")), left, 0.01);
    EXPECT_NEAR(std::stod(el("e0")->GetLocalProperty("width")), side, 0.01);
}

// A decoded picture, four bytes a pixel, rows from top to bottom without padding.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Packs the four channels into one number, so a single comparison covers colour and alpha. The
    // coordinates are not checked; callers must keep them inside the picture. Alpha is widened
    // before its shift because 24 places would overflow a signed int.
    std::uint32_t at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return static_cast<std::uint32_t>(rgba[i]) | rgba[i + 1] << 8 | rgba[i + 2] << 16 |
               static_cast<std::uint32_t>(rgba[i + 3]) << 24;
    }
};

Picture readPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Picture p;
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. The test goes on
    // after a failure, so callers check the sizes before reading pixels.
    EXPECT_TRUE(decodeImageRgba(bytes.data(), bytes.size(), p.rgba, p.width, p.height)) << path;
    return p;
}

// The embers draw a cut of one sheet: the cut, less the half pixel it is
// grown by on each side, holds the ember's own picture, and the pixel
// around it repeats the picture's edge, so that filtering at the edge reads
// what a picture of its own, clamped there, would give. Both rooms' sheets.
TEST_F(CasinoFxTest, EmberCutsHoldTheirOwnPicturesOnTheSheet) {
    draw(0.0);
    ASSERT_EQ(fx.embers.size(), 32u);
    // The document holds one set of cuts, and it is checked against both rooms' sheets, so the two
    // sheets must keep the same layout.
    for (const char* room : {"web/", "web/prata/"}) {
        const Picture sheet = readPicture(sourceDir() + "/ui/" + room + "roru-embers.png");
        ASSERT_GT(sheet.width, 0) << room;
        for (std::size_t i = 0; i < fx.embers.size(); ++i) {
            const CasinoEmber& e = fx.embers[i];
            Rml::Element* ember = el("e" + std::to_string(i));
            ASSERT_NE(ember, nullptr);
            EXPECT_EQ(ember->GetAttribute("src", std::string()), "web/roru-embers.png");
            float x = 0, y = 0, w = 0, h = 0;
            ASSERT_EQ(std::sscanf(ember->GetAttribute("rect", std::string()).c_str(), "%f %f %f %f", &x, &y, &w, &h), 4);
            const Picture own = readPicture(sourceDir() + "/ui/" + room + "roru-emb" + (e.small ? "s" : "") +
                                            std::to_string(e.colour) + ".png");
            ASSERT_EQ(w - 1.0f, static_cast<float>(own.width)) << i;
            ASSERT_EQ(h - 1.0f, static_cast<float>(own.height)) << i;
            // Undoes the half pixel: 54.5 gives 55. The two checks that follow prove that the
            // origin really lay on a half; the comparison can be exact because a float holds
            // halves without rounding.
            const int x0 = static_cast<int>(x + 0.5f), y0 = static_cast<int>(y + 0.5f);
            ASSERT_EQ(static_cast<float>(x0) - 0.5f, x) << i;
            ASSERT_EQ(static_cast<float>(y0) - 0.5f, y) << i;
            // The loops read one pixel beyond the picture on each side, and at() would run into a
            // neighbouring row or past the buffer if the cut touched the sheet's edge.
            ASSERT_TRUE(x0 >= 1 && y0 >= 1 && x0 + own.width < sheet.width && y0 + own.height < sheet.height) << i;
            int wrong = 0;
            for (int v = -1; v <= own.height; ++v)
                for (int u = -1; u <= own.width; ++u) {
                    // For a 12 pixel picture u runs from -1 to 12; -1 is compared with column 0
                    // and 12 with column 11, which is the repeated edge.
                    const int cu = std::min(std::max(u, 0), own.width - 1), cv = std::min(std::max(v, 0), own.height - 1);
                    wrong += sheet.at(x0 + u, y0 + v) != own.at(cu, cv);
                }
            EXPECT_EQ(wrong, 0) << room << " ember " << i;
        }
    }
}

// Drawn through the renderer, an ember cut from the sheet gives the very
// pixels its own picture gave, at sizes and places between whole pixels.
TEST_F(CasinoFxTest, EmberCutsDrawAsTheirOwnPicturesDid) {
    draw(0.0);
    // The next lines take ember 0 as the large sample and ember 3 as the small one, so their sizes
    // are confirmed first.
    ASSERT_FALSE(fx.embers[0].small);
    ASSERT_TRUE(fx.embers[3].small);
    const std::string large = el("e0")->GetAttribute("rect", std::string());
    const std::string small = el("e3")->GetAttribute("rect", std::string());
    const std::string largeOwn = "web/roru-emb" + std::to_string(fx.embers[0].colour) + ".png";
    const std::string smallOwn = "web/roru-embs" + std::to_string(fx.embers[3].colour) + ".png";
    ui.showDocument(doc);
    // Replaces the ember layer and returns the rendered pixels. Three frames run first, with a
    // wait after each, so that pictures asked for while drawing are ready before the frame that is
    // read. draw is not called again, so the rest of the document keeps what it was given at clock
    // 0.
    auto paint = [&](const std::string& rml) {
        el("emb")->SetInnerRML(rml);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(renderer.beginFrame());
            ui.update();
            renderer.endFrame();
            ui.images()->waitIdle();
        }
        EXPECT_TRUE(renderer.beginFrame());
        ui.update();
        renderer.endFrame();
        int w = 0, h = 0;
        return renderer.readPixels(w, h);
    };
    // The boxes do not overlap: the first ends at 176.61 + 13.29 = 189.90dp and the third starts
    // at 190.40dp. Two are translucent and one is opaque, so blending is covered too.
    const std::string at[] = {"left:83.37dp; top:176.61dp; width:13.29dp; height:13.29dp; opacity:0.83;",
                              "left:104.52dp; top:181.18dp; width:7.77dp; height:7.77dp; opacity:0.61;",
                              "left:95.05dp; top:190.4dp; width:21.9dp; height:21.9dp;"};
    // An empty cut leaves the rect attribute out, which draws the whole picture.
    auto img = [](const std::string& src, const std::string& cut, const std::string& style) {
        return "<img src=\"" + src + "\"" + (cut.empty() ? "" : " rect=\"" + cut + "\"") + " style=\"" + style + "\"/>";
    };
    const std::vector<std::uint8_t> none = paint("");
    const std::vector<std::uint8_t> own =
        paint(img(largeOwn, "", at[0]) + img(smallOwn, "", at[1]) + img(largeOwn, "", at[2]));
    const std::vector<std::uint8_t> cut = paint(img("web/roru-embers.png", large, at[0]) +
                                                img("web/roru-embers.png", small, at[1]) +
                                                img("web/roru-embers.png", large, at[2]));
    ASSERT_EQ(own.size(), cut.size());
    // Without this, two frames that both lack embers would compare equal and the test would pass
    // for nothing.
    ASSERT_NE(own, none) << "the embers show";
    // The sheet's texture coordinates are its own plus a whole number of
    // texels, so the filter reads the same texels with the same weights; the
    // sums in the rasterizer round a little differently for the larger
    // coordinates, which may move a channel by one step, never more.
    std::size_t differ = 0;
    int most = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const int d = std::abs(static_cast<int>(own[i]) - static_cast<int>(cut[i]));
        differ += d != 0;
        most = std::max(most, d);
    }
    // Both limits are needed: a one-step shift over the whole picture would pass the first, and a
    // few badly wrong channels would pass the second.
    EXPECT_LE(most, 1);
    EXPECT_LE(differ, 8u) << "of " << own.size() << " channels";
}

TEST_F(CasinoFxTest, MissingEmberLayerStillMarksTheEmbersBuilt) {
    Rml::Element* layer = el("emb");
    // RemoveChild hands back ownership and the result is dropped, so the element is destroyed here
    // and layer must not be used again.
    layer->GetParentNode()->RemoveChild(layer);
    draw(0.0);
    EXPECT_TRUE(fx.embersBuilt);
    EXPECT_EQ(fx.embers.size(), 32u);
    draw(0.5);  // every other element still animates
    EXPECT_EQ(el("rays")->GetAttribute("src", std::string()), "web/roru-ray00.png");
}

TEST_F(CasinoFxTest, WinLayerGlowBulbsStarsAndCoins) {
    draw(0.0);
    EXPECT_EQ(inner("fxwin"), "") << "silent before the first win";

    fx.glowAt = fx.flashAt = fx.coinsAt = 20.0;
    fx.glowLevel = 2;
    fx.glowDuration = 4.0;
    fx.bannerUntil = 22.6;
    fx.level = 2;
    // The third value is the delay in seconds; the delayed bulb is the one drawn with
    // roru-bulbr.png and followed below.
    fx.bulbs = {{0.0f, 0.0f, 0.3f, true}, {1.0f, 0.5f, 0.0f, false}};
    fx.stars = {{0.5f, 0.0f, 20.0f, 0.1f, 3}};
    fx.coins = {{50.0f, -40.0f, 0.0f, 0.0f}};

    // Fades in over 0.32 s, holds to 3.28 s and is gone by 4 s.
    const struct {
        double d;
        const char* ringOpacity;
    } envelope[] = {{0.16, "0.50"}, {1.0, "1.00"}, {3.0, "1.00"}, {3.64, "0.50"}};
    for (const auto& e : envelope) {
        const std::string rml = [&] {
            // With a duration of 4 s, 0.16 is half of the 0.32 s fade in, and 3.64 is half of the
            // 0.72 s fade out that starts at 3.28, so both give 0.50.
            draw(20.0 + e.d);
            return inner("fxwin");
        }();
        const std::size_t ring = rml.find("roru-ring.png");
        ASSERT_NE(ring, std::string::npos) << e.d;
        // Cuts out the ring's own tag, so that the opacity of another image in the layer cannot
        // satisfy the check.
        const std::string tag = rml.substr(ring, rml.find("/>", ring) - ring);
        EXPECT_NE(tag.find(std::string("opacity:") + e.ringOpacity + ";"), std::string::npos) << e.d << tag;
    }
    draw(24.0);
    EXPECT_EQ(inner("fxwin").find("roru-ring.png"), std::string::npos);

    // The bulb with a 0.3 s delay: lit to 0.54 s, off to 0.78 s, lit to 1.02 s.
    const double side = 15 * 0.52767855 * 2.67;
    // Tells lit from unlit by size: a lit bulb is drawn 1.15 times as wide, about 24.30dp against
    // a side of 21.13dp.
    auto bulbLit = [&](double d) {
        draw(20.0 + d);
        const std::string rml = inner("fxwin");
        const std::size_t at = rml.find("roru-bulbr.png");
        EXPECT_NE(at, std::string::npos);
        const std::size_t w = rml.find("width:", at);
        return std::abs(std::stod(rml.substr(w + 6)) - 1.15 * side) < 0.02;
    };
    EXPECT_TRUE(bulbLit(0.5));
    // The state flips every 0.24 s after the delay. The samples 0.77 and 0.8 sit on either side of
    // the flip at 0.78, and 1.03 is just past the one at 1.02.
    EXPECT_FALSE(bulbLit(0.6));
    EXPECT_FALSE(bulbLit(0.77));
    EXPECT_TRUE(bulbLit(0.8));
    EXPECT_FALSE(bulbLit(1.03));

    // Half a second in, the flash, the coins and the banner are all still running, so one draw can
    // check them together.
    draw(20.5);
    const std::string rml = inner("fxwin");
    EXPECT_NE(rml.find("roru-oglow.png"), std::string::npos) << "outer glow while the banner shows";
    EXPECT_NE(rml.find("class=\"flash\""), std::string::npos);
    EXPECT_NE(rml.find("roru-star3.png"), std::string::npos);
    EXPECT_NE(rml.find("roru-coin.png"), std::string::npos);
    draw(21.4);
    EXPECT_EQ(inner("fxwin").find("roru-coin.png"), std::string::npos) << "the burst lasts 1.3 s";
    EXPECT_EQ(inner("fxwin").find("class=\"flash\""), std::string::npos) << "the flash lasts 0.6 s";
}

TEST_F(CasinoFxTest, SparksDimFrameAndCoinRain) {
    // The fifth value is the burst's delay and the last one picks the picture, here roru-fw4.png
    // for the first burst.
    fx.sparks = {{50.0f, 20.0f, 60.0f, 0.0f, 0.0f, 4}, {10.0f, 10.0f, -60.0f, 0.0f, 0.18f, 1}};
    fx.sparksAt = 5.0;
    draw(5.1);
    EXPECT_EQ(count(inner("fxfw"), "<img"), 1) << "the second burst starts 0.18 s later";
    draw(5.5);
    EXPECT_EQ(count(inner("fxfw"), "<img"), 2);
    EXPECT_NE(inner("fxfw").find("web/roru-fw4.png"), std::string::npos);
    draw(8.0);
    EXPECT_EQ(inner("fxfw"), "");

    // Celebrating since long before: the dim frame shows at full opacity.
    fx.celebrate = true;
    draw(1.0);
    std::string dim = inner("fxdim");
    EXPECT_EQ(count(dim, "class=\"dim\""), 4);
    // Four dim strips and the glow picture make five.
    EXPECT_EQ(count(dim, "opacity:1.00"), 5);
    EXPECT_NE(dim.find("web/roru-wglow.png"), std::string::npos);
    fx.celebrate = false;
    draw(1.1);
    EXPECT_EQ(inner("fxdim"), "");

    fx.confetti = {{50.0f, 0.0f, 1.0f}, {20.0f, 0.5f, 1.2f}};
    fx.confettiTier = "mega";
    fx.confettiAt = 2.0;
    draw(2.2);
    EXPECT_EQ(count(inner("bwcoins"), "<img"), 1) << "a piece falls once its delay passed";
    draw(2.6);
    EXPECT_EQ(count(inner("bwcoins"), "<img"), 2);
    // Clearing the tier is enough to empty the layer, although the record still holds both pieces.
    fx.confettiTier.clear();
    draw(2.7);
    EXPECT_EQ(inner("bwcoins"), "");
}

TEST_F(CasinoFxTest, WinBarClassesFollowTheLabel) {
    fx.label = "won";
    draw(1.0);
    EXPECT_TRUE(el("winbar")->IsClassSet("won"));
    EXPECT_FALSE(el("winbar")->IsClassSet("big"));
    // Going straight from one label to the other checks that the old class is taken off, not just
    // that the new one is added.
    fx.label = "big";
    draw(1.1);
    EXPECT_FALSE(el("winbar")->IsClassSet("won"));
    EXPECT_TRUE(el("winbar")->IsClassSet("big"));
    fx.label.clear();
    draw(1.2);
    EXPECT_FALSE(el("winbar")->IsClassSet("big"));
}

TEST_F(CasinoFxTest, NullDocumentOnlyBuildsTheEmbers) {
    // A fresh record, so the embers can only come from this call: they are built even when there
    // is no document to write them into.
    CasinoFx alone;
    syncCasinoFx(nullptr, alone, rng, 1.0, false);
    EXPECT_TRUE(alone.embersBuilt);
    EXPECT_EQ(alone.embers.size(), 32u);
}

}  // namespace
}  // namespace qz::test
