// The bolt, slash, ray and figure shapes drawn through the real renderer:
// each shows its colours where it stands, grows and fades with its age or
// progress, and draws nothing outside its time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/fx/FxElements.h"
#include "battle/fx/FxShapes.h"
#include "tests/battle/fxprim/FxFixture.h"

namespace qz::test {
namespace {

// Draws each larger shape at chosen ages or progress values and judges it by sampled pixels, by
// counts of pixels of a hue and by the number of quads. Positions come from the geometry passed
// in, usually a pixel or a few inside or outside an expected edge, so changing a centre or radius
// means moving the samples too. Frames that must be empty are checked through the quad count,
// which also catches invisible work. Results of one frame are copied before the next draw()
// wherever two frames are compared.
constexpr float kPi = 3.14159265f;
constexpr FxRgb kTip{255, 140, 40};

// These filters demand a bright channel and a clear lead over another one. White and grey
// therefore match none of them, which matters because overlapping additive layers can wash a
// colour out to white.
bool warm(const FxPx& p) { return p.r > 120 && p.r > p.b + 40; }
bool cold(const FxPx& p) { return p.b > 120 && p.b > p.r + 20; }
bool violet(const FxPx& p) { return p.b > 100 && p.r > p.g + 20 && p.b > p.g + 40; }
bool green(const FxPx& p) { return p.g > 100 && p.g > p.r + 20; }

TEST_F(FxTest, BoltGrowsFlashesAndFades) {
    struct Case {
        const char* what;
        float age;
        bool reachesMiddle, drawn;
    };
    // The shape grows from its start towards its end: at age 0 the middle pixel is still dark, by
    // 0.14 it is reached, and at 0.65 the whole bolt is gone. The negative age must behave like a
    // finished one.
    const Case cases[] = {
        {"just started: only the flash at the start", 0.0f, false, true},
        {"fully grown", 0.14f, true, true},
        {"fading", 0.4f, true, true},
        {"over", 0.65f, false, false},
        {"before its start", -0.01f, false, false},
    };
    for (const Case& c : cases) {
        // Drawing a bolt may also add sparks to the game's particle list, and that list carries
        // over between rows, so the size is taken afresh for each row.
        const std::size_t before = fx().battleParticles.size();
        draw([&] { drawFxBolt(canvas(), 1.0f, &kTip, 40, 120, 280, 120, c.age, 8, 0, 0, 3); });
        EXPECT_EQ(quads > 0, c.drawn) << c.what;
        EXPECT_EQ(at(160, 120).r > 150, c.reachesMiddle) << c.what;
        if (!c.drawn) {
            EXPECT_EQ(fx().battleParticles.size(), before) << c.what << ": no sparks either";
        }
        if (c.age == 0.0f) {
            EXPECT_TRUE(warm(at(40, 120))) << "flash at the start point";
        }
        EXPECT_EQ(lit() > 0, c.drawn) << c.what;
    }
    // Bowed, the middle bolt bends away from the straight line.
    draw([&] { drawFxBolt(canvas(), 1.0f, &kTip, 40, 120, 280, 120, 0.14f, 6, 0, 0.2f, 3); });
    EXPECT_LT(at(160, 120).r, 30);
    EXPECT_GT(at(160, 144).r, 150) << "bow of 0.2 x 240, half of it at the middle";
    // Ends that coincide still draw at that point.
    draw([&] { drawFxBolt(canvas(), 1.0f, &kTip, 100, 100, 100, 100, 0.05f, 8, 4, 0.1f, 1); });
    EXPECT_GT(at(100, 100).r, 150);
}

TEST_F(FxTest, CrescentSlashGrowsAcrossItsSpan) {
    // The arc has its centre at (160, 60) and a radius of 100, and its middle points down the
    // screen at a quarter turn. Only progress and width vary, so the frames can be compared
    // directly.
    auto slash = [this](float progress, float width) {
        draw([&] { drawFxCrescent(canvas(), 160, 60, 100, kPi / 2, 2.0f, width, 1.0f, progress, 1.0f); });
    };
    slash(1.0f, 12);
    // Sampled 5 pixels inside the radius, because the width of 12 has to cover this spot where the
    // blade is thickest.
    const FxPx middle = at(160, 60 + 95);
    EXPECT_GT(middle.r, 200) << "crimson, thickest in the middle";
    EXPECT_GT(middle.r, middle.b + 40);
    EXPECT_GT(lit(), 200);
    const std::vector<std::uint8_t> full = pixels;
    slash(2.0f, 12);
    EXPECT_EQ(full, pixels) << "progress beyond 1 draws the full span";
    const int fullLit = lit();
    slash(0.3f, 12);
    // A progress of 0.3 covers 0.6 of the 2 radians. The middle of the blade lies at 1 radian, so
    // it stays dark, and the thin end holds well under half of the lit area.
    EXPECT_LT(lit(), fullLit / 2) << "only the first part of the arc";
    EXPECT_GT(lit(), 0);
    EXPECT_EQ(at(160, 60 + 95).r, 0);
    slash(1.0f, 0.15f);
    EXPECT_EQ(quads, 0) << "too thin everywhere";
    slash(0.0f, 12);
    EXPECT_EQ(quads, 0);
}

TEST_F(FxTest, VortexArmsFadeOutwardInIndex) {
    const FxRgb blue{80, 160, 255};
    struct Case {
        int arms, quads;
    };
    // Each arm has 14 segments; arm i is drawn while 0.9 - 0.12 i is positive.
    const Case cases[] = {{1, 14}, {8, 112}, {9, 112}, {12, 112}, {0, 0}};
    for (const Case& c : cases) {
        draw([&] { drawFxVortex(canvas(), &blue, 160, 120, 80, 0.0f, 1.0f, c.arms, 0.5f); });
        EXPECT_EQ(quads, c.quads) << c.arms;
    }
    draw([&] { drawFxVortex(canvas(), &blue, 160, 120, 80, 0.0f, 1.0f, 1, 1.0f); });
    // The arm starts at 0.35 x 80 = 28 units from the centre, at x 188, just inside the left edge
    // of the counted box.
    EXPECT_GT(countIn(185, 110, 240, 200, [](const FxPx& p) { return p.b > 100 && p.b > p.r; }), 20)
        << "the arm starts at 0.35 of the radius on angle 0 and turns downward";
    EXPECT_EQ(countIn(0, 0, 320, 115, [](const FxPx& p) { return p.b > 20; }), 0) << "it turns below the centre";
}

TEST_F(FxTest, SwingRayFanAndPathStroke) {
    const FxRgb white{255, 255, 255};
    // A finished swing: glows gather at the head (angle 0, right of the centre).
    draw([&] { drawFxSwing(canvas(), 1.0f, &white, 160, 120, 60, 0.0f, 1.0f, 1.0f, 1.0f); });
    EXPECT_GT(at(219, 120).r, 200);
    EXPECT_GE(at(219, 120).r, at(219, 120).b);
    EXPECT_EQ(countIn(0, 0, 130, 240, [](const FxPx& p) { return p.r > 20; }), 0) << "nothing on the far side";
    // Rays go to the facing side.
    draw([&] { drawFxRayFan(canvas(), 1.0f, 1.0f, 160, 120, 0.1f, 0.5f, 80, 2); });
    // Kept for the mirrored fan, since the next draw() replaces the pixels. The two counts may
    // differ by a fifth, as the two sides need not cover exactly the same pixels.
    const int right = count([](const FxPx& p) { return p.r > 100; });
    EXPECT_GT(at(160, 120).r, 200);
    // The boxes begin 72 pixels from the centre on either side, so only rays near their full reach
    // of 80 count.
    EXPECT_GT(countIn(232, 0, 320, 240, warm), 10) << "rays reach out to the right";
    EXPECT_EQ(countIn(0, 0, 88, 240, [](const FxPx& p) { return p.r > 20; }), 0);
    draw([&] { drawFxRayFan(canvas(), 1.0f, -1.0f, 160, 120, 0.1f, 0.5f, 80, 2); });
    EXPECT_GT(countIn(0, 0, 88, 240, warm), 10);
    EXPECT_EQ(countIn(232, 0, 320, 240, [](const FxPx& p) { return p.r > 20; }), 0);
    EXPECT_NEAR(count([](const FxPx& p) { return p.r > 100; }), right, right / 5) << "mirrored";
    draw([&] { drawFxRayFan(canvas(), 1.0f, 1.0f, 160, 120, 0.6f, 0.5f, 80, 2); });
    EXPECT_EQ(quads, 0) << "after its duration";
    // The path stroke in amethyst along a jagged path.
    std::vector<FxPoint> path;
    // Zero amplitude keeps the path straight at y 120, so the samples on the core and 3 pixels
    // beside it have known places.
    buildJaggedPath(40, 120, 280, 120, 3, 0, 3, path);
    draw([&] { drawFxPathStroke(canvas(), path, 1.0f, 2); });
    const FxPx edge = at(160, 123);
    EXPECT_GT(edge.b, edge.g + 30) << "the wide amethyst layer";
    EXPECT_GT(at(160, 120).b, 200) << "bright core";
    // A single point has no segment to stroke.
    path.resize(1);
    draw([&] { drawFxPathStroke(canvas(), path, 1.0f, 2); });
    EXPECT_EQ(quads, 0);
}

TEST_F(FxTest, IceBurstHeartAndVine) {
    const FxRgb ice{159, 227, 255};
    draw([&] { drawFxIceBurst(canvas(), &ice, 160, 160, 0.46f, false, 1, 1.0f); });
    // Just past its end at 0.45 s, to show that the burst stops completely instead of leaving
    // faint quads.
    EXPECT_EQ(quads, 0) << "a small burst is over at 0.45 s";
    draw([&] { drawFxIceBurst(canvas(), &ice, 160, 160, 0.2f, true, 1, 1.0f); });
    // The centre may be washed out to white, which the cold filter rejects, so a strong blue
    // channel is accepted as well.
    EXPECT_TRUE(cold(at(160, 140)) || at(160, 140).b > 200);
    EXPECT_GT(count(cold), 500);
    EXPECT_EQ(count(warm), 0);
    // Shards stand on their base and reach up; one shard stands upright.
    draw([&] { drawFxIceShards(canvas(), 160, 200, 100, 1.0f, 4, 1); });
    EXPECT_GT(at(160, 190).b, 200);
    EXPECT_EQ(at(160, 205).b, 0) << "nothing below the base";
    EXPECT_EQ(at(120, 190).b, 0);
    // Heart: rose body, 48 triangles and the highlight; the outer glow only when asked.
    const FxRgb rose{255, 61, 139};
    draw([&] { drawFxHeart(canvas(), 160, 120, 40, 1.0f, false, &rose); });
    // 48 body triangles and one highlight make 49. The glow adds one more quad, and with alpha 0
    // even the requested glow must be dropped.
    EXPECT_EQ(quads, 49);
    // Compares the order of the channels, not their values, so shading on the body does not matter
    // as long as red leads blue and blue leads green.
    EXPECT_TRUE(sameHue(at(160, 125), rose));
    EXPECT_EQ(at(160, 80).r, 0) << "the dip between the lobes";
    EXPECT_GT(at(145, 105).r, 200) << "a lobe";
    draw([&] { drawFxHeart(canvas(), 160, 120, 40, 1.0f, true, &rose); });
    EXPECT_EQ(quads, 50);
    draw([&] { drawFxHeart(canvas(), 160, 120, 40, 0.0f, true, &rose); });
    EXPECT_EQ(quads, 0);
    // Vine: green along its path, gold thorns at its head.
    std::vector<FxPoint> vine;
    for (int i = 0; i < 12; ++i) vine.push_back(FxPoint{40.0f + 20.0f * static_cast<float>(i), 120.0f});
    draw([&] { drawFxVine(canvas(), 1.0f, vine, 6, 1.0f, true); });
    EXPECT_TRUE(green(at(150, 123)));
    EXPECT_GT(count(green), 300);
    const int withLeaves = quads;
    // Three points are the shortest vine that is drawn, so this frame and the two-point one below
    // pin both sides of that limit.
    vine.resize(3);
    draw([&] { drawFxVine(canvas(), 1.0f, vine, 6, 1.0f, true); });
    EXPECT_GT(quads, 0);
    EXPECT_LT(quads, withLeaves);
    vine.resize(2);
    draw([&] { drawFxVine(canvas(), 1.0f, vine, 6, 1.0f, true); });
    EXPECT_EQ(quads, 0) << "fewer than three points";
}

TEST_F(FxTest, CircleOrbWhirlBandAndWedge) {
    draw([&] { drawFxMagicCircle(canvas(), 1.0f, 160, 120, 120, 1.0f, 0.0f); });
    // The ring's right end is at x 280. Two neighbouring pixels and a plain bright blue are
    // accepted, because the edge may fall between pixels or overlap into a paler tone.
    EXPECT_TRUE(violet(at(279, 120)) || violet(at(278, 120)) || at(279, 120).b > 200) << "outer ring";
    EXPECT_GT(count(violet), 200);
    EXPECT_EQ(at(160, 30).b, 0) << "flat on the ground";
    // Orb in palette colours from the base index.
    draw([&] { drawFxOrb(canvas(), 12, 0.0f, 160, 120, 80, 1.0f); });
    EXPECT_GT(at(160, 120).b, 150);
    EXPECT_EQ(quads, 6);
    // Whirl: sea-green column between the ground and its top.
    FxWhirl w;
    w.alpha = 1.0f, w.cx = 160, w.groundY = 200, w.topY = 40, w.unit = 1, w.time = 0.3f, w.depth = 20, w.rimStep = 100;
    w.strength = 1, w.revealStart = 0, w.revealBase = 60, w.revealGrowth1 = 1, w.revealGrowth2 = 0, w.revealLowest = 300;
    w.profileHeight = 200, w.profileUnit = 1, w.profileScale = 50, w.profileTime = 0;
    // Both passes go into one frame, so the colour count covers the whole column and not one half
    // of it.
    draw([&] {
        drawFxWhirl(canvas(), w, false);
        drawFxWhirl(canvas(), w, true);
    });
    EXPECT_GT(count([](const FxPx& p) { return p.g > p.r + 15; }), 500) << "sea colours";
    EXPECT_EQ(at(160, 30).g, 0) << "nothing above the reveal height";
    EXPECT_EQ(at(20, 150).g, 0);
    // Peak band: violet bands standing up from its base.
    draw([&] { drawFxPeakBand(canvas(), 1.0f, 160, 200, 150, 60, 0.0f, 1.0f, 1.0f); });
    EXPECT_GT(count([](const FxPx& p) { return p.b > p.g + 20 && p.b > 30; }), 3000);
    EXPECT_EQ(at(160, 220).b, 0) << "nothing below the base";
    // Same band with the size of 150 cut to 1, which is too small to draw.
    draw([&] { drawFxPeakBand(canvas(), 1.0f, 160, 200, 1.0f, 60, 0.0f, 1.0f, 1.0f); });
    EXPECT_EQ(quads, 0);
    // Wedge: opaque colours, the band below and the triangle toward the apex.
    const FxRgb a{200, 40, 40}, b{40, 40, 200};
    const FxFrame frame{160, 200, 1, 0, 1};
    // The frame only shifts by (160, 200). The apex lands at (160, 50) and the shared edge at y
    // 150, so y 175 samples the band in the first colour and y 100 the triangle in the second.
    // Opaque colours allow exact comparison.
    draw([&] { drawFxWedge(canvas(), frame, FxPoint{0, -150}, -60, -50, 60, -50, &a, &b); });
    const FxPx band = at(160, 175), tip = at(160, 100);
    EXPECT_EQ(band.r, 200);
    EXPECT_EQ(band.b, 40);
    EXPECT_EQ(tip.b, 200);
    EXPECT_EQ(tip.r, 40);
    EXPECT_EQ(at(230, 175).r, 0);
}

}  // namespace
}  // namespace qz::test
