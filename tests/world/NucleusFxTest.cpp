// The core-effect drawer: its record, the box each operation sets up, the
// sprite-sheet kinds while their images load, the attribute codes and
// palettes, the gradient textures and the primitives, and the solar core,
// radiant halo and preview glow as the GL path draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "panels/decorations/CoreAttributes.h"
#include "tests/game/GameFixture.h"
#include "world/scene/NucleusFx.h"

namespace qz::test {
namespace {

// A hidden window with a started renderer and no interface: every quad of
// a frame comes from the drawer under test. The renderer starts on the GPU
// context the case before kept.
constexpr int kSide = 224;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startVideo()) << SDL_GetError();
        Renderer::setWindowAttributes();
        window_ = SDL_CreateWindow("nucleus", 0, 0, kSide, kSide, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(renderer.init(window_, keptGpuContext())) << renderer.lastError();
    }
    void TearDown() override {
        shutdownKeepingContext(renderer);
        if (window_) SDL_DestroyWindow(window_);
        stopVideo();
    }
    template <typename F>
    void frame(F&& draw) {
        ASSERT_TRUE(renderer.beginFrame());
        draw();
        renderer.endFrame();
    }

    // The frame as drawn, RGBA rows from the top.
    std::vector<std::uint8_t> pixels() {
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        EXPECT_EQ(w, kSide);
        EXPECT_EQ(h, kSide);
        if (w != kSide || h != kSide) px.assign(static_cast<std::size_t>(kSide) * kSide * 4, 0);
        return px;
    }

    Renderer renderer;

private:
    SDL_Window* window_ = nullptr;
};

struct Rgb {
    int r, g, b;
};

Rgb at(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// Sum of the colour of every lit pixel, and how many there are.
struct Ink {
    double r = 0, g = 0, b = 0;
    int lit = 0;
};

Ink inkOf(const std::vector<std::uint8_t>& px, int x0 = 0, int y0 = 0, int x1 = kSide,
          int y1 = kSide) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = at(px, x, y);
            if (c.r + c.g + c.b < 24) continue;
            ink.r += c.r, ink.g += c.g, ink.b += c.b;
            ++ink.lit;
        }
    return ink;
}

TEST(NucleusFxRecord, DefaultsAndTheLookupMovedIn) {
    int calls = 0;
    NucleusFx::Lookup lookup = [&calls](const std::string&) -> const Sprite* {
        ++calls;
        return nullptr;
    };
    NucleusFx fx(nullptr, std::move(lookup));
    EXPECT_EQ(fx.renderer, nullptr);
    EXPECT_EQ(fx.originX, 0.0f);
    EXPECT_EQ(fx.originY, 0.0f);
    EXPECT_EQ(fx.scale, 1.0f);
    EXPECT_EQ(fx.alpha, 1.0f);
    ASSERT_TRUE(fx.sprite);
    EXPECT_EQ(fx.sprite("x"), nullptr);
    EXPECT_EQ(calls, 1);
    // No renderer: every operation still just sets its box.
    fx.drawKind("super-aura", "STR", 1, 2, 118, 0, 0, true);
    EXPECT_FLOAT_EQ(fx.scale, 0.5f);
}

struct KindCase {
    const char* kind;
    float size;
    float scale;
    bool sheet;  // drawn from a sprite sheet rather than procedurally
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << '"' << c.kind << "\" " << c.size; }

class NucleusFxDraw : public RenderTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(NucleusFxDraw, EveryKindSetsItsBoxAndTheSheetKindsWaitForTheirImages) {
    const KindCase& c = GetParam();
    std::vector<std::string> asked;
    NucleusFx fx(&renderer, [&asked](const std::string& key) -> const Sprite* {
        asked.push_back(key);
        return nullptr;
    });
    const bool sheet = c.sheet;
    frame([&] {
        fx.alpha = 0.3f;
        fx.drawKind(c.kind, "VIT", 10.0f, 20.0f, c.size, 5000.0, 0.0, true);
        EXPECT_FLOAT_EQ(fx.originX, 10.0f);
        EXPECT_FLOAT_EQ(fx.originY, 20.0f);
        EXPECT_FLOAT_EQ(fx.scale, c.scale);
        EXPECT_FLOAT_EQ(fx.alpha, 1.0f) << "stars and sparks restore the opacity they change";
    });
    // A sheet kind asks for its four cells and draws nothing (flames
    // neither) while they load; the procedural kinds never ask and always draw.
    EXPECT_EQ(asked.size(), sheet ? 4u : 0u);
    if (sheet) EXPECT_EQ(renderer.frameQuads, 0);
    else EXPECT_GT(renderer.frameQuads, 600);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NucleusFxDraw,
                         ::testing::Values(KindCase{"attribute-sun", 80.0f, 80.0f / 224.0f, false},
                                           KindCase{"super-aura", 118.0f, 0.5f, true},
                                           KindCase{"reaper-orbit", 274.0f, 1.0f, true},
                                           KindCase{"music-orbit", 130.0f, 0.5f, true},
                                           KindCase{"", 224.0f, 1.0f, false}));

TEST(NucleusAttributes, NamesMapToTheirCodesExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"strength", "STR"},   {"str", "STR"},        {"STR", "STR"},         {"vitality", "VIT"},
        {"vit", "VIT"},        {"VIT", "VIT"},        {"intelligence", "INT"}, {"int", "INT"},
        {"INT", "INT"},        {"wisdom", "SABEDORIA"}, {"wis", "SABEDORIA"}, {"SAB", "SABEDORIA"},
        {"SABEDORIA", "SABEDORIA"}, {"black", "BLACK"}, {"blk", "BLACK"},     {"PRETA", "BLACK"},
        {"BLACK", "BLACK"},    {"agility", "AGI"},    {"Wisdom", "AGI"},      {"Strength", "AGI"},
        {"WIS", "AGI"},        {"", "AGI"},           {" str", "AGI"},        {"fogo", "AGI"},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(nucleusAttrColor(name), code) << '"' << name << '"';
}

TEST(NucleusPalettes, KeysNameEachPaletteAndItsDarkFlag) {
    EXPECT_EQ(paletteKey("spark", nucleusPalette("AGI")), "spark-fff8b5-ffd700-ff9f1c-0");
    EXPECT_EQ(paletteKey("spark", nucleusPalette("agility")), "spark-fff8b5-ffd700-ff9f1c-0") << "unknown codes are gold";
    EXPECT_EQ(paletteKey("star-core", nucleusPalette("SABEDORIA")), "star-core-ffe4f8-ff2bbd-a86cff-0");
    EXPECT_EQ(paletteKey("burst", nucleusPalette("BLACK")), "burst-f4f7ff-050506-1a1a22-1");
    EXPECT_EQ(paletteKey("burst", nucleusPalette("STR")), "burst-ffe9e3-ff2b12-ff7054-0");
    // A long name is cut to 63 characters, never past the buffer.
    const std::string longName(80, 'x');
    EXPECT_EQ(paletteKey(longName.c_str(), nucleusPalette("VIT")), std::string(63, 'x'));
}

TEST(NucleusRamps, SamplesClampAtTheEndsAndInterpolateBetweenStops) {
    const ColorRamp ramp{{{0.2f, 1, 0, 0, 1}, {0.6f, 0, 1, 0, 0.5f}, {0.6f, 0, 0, 1, 0}}};
    struct Case {
        float x, r, g, b, a;
    };
    const Case cases[] = {{-1, 1, 0, 0, 1}, {0.2f, 1, 0, 0, 1}, {0.4f, 0.5f, 0.5f, 0, 0.75f},
                          {0.6f, 0, 1, 0, 0.5f}, {0.7f, 0, 0, 1, 0}, {5, 0, 0, 1, 0}};
    for (const Case& c : cases) {
        float r, g, b, a;
        ramp.sample(c.x, r, g, b, a);
        EXPECT_NEAR(r, c.r, 1e-5) << c.x;
        EXPECT_NEAR(g, c.g, 1e-5) << c.x;
        EXPECT_NEAR(b, c.b, 1e-5) << c.x;
        EXPECT_NEAR(a, c.a, 1e-5) << c.x;
    }
    float r = 1, g = 1, b = 1, a = 1;
    ColorRamp{}.sample(0.5f, r, g, b, a);
    EXPECT_EQ(a, 0.0f) << "an empty ramp is transparent";
}

class NucleusFxSheet : public RenderTest {};

TEST_F(NucleusFxSheet, TheFourCellsAreAskedForWithTheKeysOfTheAttribute) {
    Sprite cell;
    cell.page = renderer.whiteTexture;
    cell.u1 = cell.v1 = 1.0f;
    cell.width = cell.height = 10;
    cell.sourceWidth = cell.sourceHeight = 20;
    std::vector<std::string> asked;
    NucleusFx fx(&renderer, [&](const std::string& key) -> const Sprite* {
        asked.push_back(key);
        return &cell;
    });
    frame([&] { fx.drawKind("music-orbit", "BLACK", 0.0f, 0.0f, 65.0f, 1000.0, 0.0, true); });
    // Two passes of two cells; no flames outside the super aura.
    EXPECT_EQ(renderer.frameQuads, 4);
    frame([&] { fx.drawKind("super-aura", "STR", 0.0f, 0.0f, 59.0f, 0.0, 0.0, true); });
    EXPECT_GT(renderer.frameQuads, 4) << "the super aura adds its flames";
    frame([&] { fx.drawKind("attribute-sun", "STR", 0.0f, 0.0f, 80.0f, 0.0, 0.0, true); });  // procedural: no lookup
    ASSERT_EQ(asked.size(), 8u);
    // Black has no music sheet: the AGI one, with AGI in the keys.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(asked[static_cast<std::size_t>(i)],
                  "/assets/vfx/partituras_musicais_transparent_pack/spritesheets_transparentes/AGI_amarelo.png"
                  "?v=real-pack-smooth-alpha-v2-20260525#cf=nm,AGI," + std::to_string(i));
    EXPECT_EQ(asked[6],
              "/assets/vfx/super_aura_pack/spritesheets_png/STR_red_sheet_alpha.png"
              "?v=real-pack-smooth-alpha-v2-20260525#cf=na,STR,2");
}

// A black reaper core blends normally, so over the black frame a white cell
// shows the alphas it was drawn with: 0.16 soft and 0.95 strong, the current
// cell fading into the next. One second in (8.5 cells a second) cell 0 is
// half-way into cell 1: the blend is 0.36.
TEST_F(NucleusFxSheet, ACellFadesIntoTheNextOverBothPasses) {
    Sprite cell;
    cell.page = renderer.whiteTexture;
    cell.u1 = cell.v1 = 1.0f;
    cell.width = cell.height = cell.sourceWidth = cell.sourceHeight = 10;
    struct Case {
        const char* name;
        int only;  // the one cell that has loaded
        double timeMs;
        double expected;  // the grey left over the black frame
    };
    const auto over = [](std::initializer_list<double> alphas) {
        double rest = 1.0;
        for (double a : alphas) rest *= 1.0 - a;
        return 255.0 * (1.0 - rest);
    };
    const Case cases[] = {
        {"cell 0 at its start", 0, 0.0, over({0.16, 0.95})},
        {"cell 0 half faded", 0, 1000.0, over({0.16 * 0.8488, 0.95 * 0.64})},
        {"cell 1 half faded in", 1, 1000.0, over({0.16 * 0.1512, 0.95 * 0.36})},
        {"cell 1 not yet shown", 1, 0.0, 0.0},
        {"before the start the first cell holds", 0, -500.0, over({0.16, 0.95})},
        {"cell 2 is not drawn while 0 fades into 1", 2, 1000.0, 0.0},
    };
    for (const Case& c : cases) {
        NucleusFx fx(&renderer, [&](const std::string& key) -> const Sprite* {
            return key.back() == static_cast<char>('0' + c.only) ? &cell : nullptr;
        });
        frame([&] { fx.drawKind("reaper-orbit", "BLACK", 0.0f, 0.0f, 224.0f, c.timeMs, 0.0, true); });
        const std::vector<std::uint8_t> px = pixels();
        EXPECT_NEAR(at(px, kSide / 2, kSide / 2).r, c.expected, 4.0) << c.name;
        EXPECT_EQ(at(px, 2, 2).r, 0) << c.name << ": the cell square starts 3% in";
    }
}

TEST_F(NucleusFxSheet, AnEmptyLookupOrSpriteWithoutTextureDrawsNothing) {
    Sprite blank;  // no page texture
    NucleusFx empty(&renderer, nullptr);
    NucleusFx noTexture(&renderer, [&](const std::string&) -> const Sprite* { return &blank; });
    frame([&] {
        empty.drawKind("reaper-orbit", "INT", 0, 0, 100, 0, 0, true);
        noTexture.drawKind("reaper-orbit", "INT", 0, 0, 100, 0, 0, true);
    });
    EXPECT_EQ(renderer.frameQuads, 0);
}


// Gradient textures, drawn 1:1 over the black frame so that each texel is
// one pixel: premultiplied, so what shows is the colour times its alpha.
class NucleusGradients : public RenderTest {
protected:
    std::vector<std::uint8_t> drawTexture(const GpuTexture* texture) {
        std::vector<std::uint8_t> px;
        frame([&] {
            ASSERT_NE(texture, nullptr);
            renderer.drawQuad(*texture, 0, 0, 64, 64, 0, 0, 1, 1, 0xffffffffu);
        });
        return pixels();
    }
    // A white ramp whose alpha is the sampled position: the pixel shows t.
    static RampFn positionRamp() {
        return [](float t, float* out) { out[0] = out[1] = out[2] = 1.0f, out[3] = 1.0f - t; };
    }
};

TEST_F(NucleusGradients, APlainGradientRunsFromTheCentreToATransparentRim) {
    NucleusFx fx(&renderer, nullptr);
    const GpuTexture* tex = fx.gradientTexture("test-plain", positionRamp(), 0, 0, 0);
    const std::vector<std::uint8_t> px = drawTexture(tex);
    // The four centre pixels sample t ~ 0.022: alpha ~ 0.978.
    for (const auto& [x, y] : {std::pair{31, 31}, {32, 31}, {31, 32}, {32, 32}})
        EXPECT_NEAR(at(px, x, y).r, 0.978 * 255, 2) << x << "," << y;
    // Halfway out, alpha 1 - r.
    EXPECT_NEAR(at(px, 48, 32).r, (1.0 - 16.5 / 32.0) * 255, 3);
    // Corners are outside the circle; just inside it the rim fades too.
    EXPECT_EQ(at(px, 0, 0).r, 0);
    EXPECT_EQ(at(px, 63, 63).r, 0);
    EXPECT_LT(at(px, 63, 32).r, 8);
}

TEST_F(NucleusGradients, AnInnerRadiusHoldsTheFirstStopAndAFocalPointMovesTheBrightSpot) {
    NucleusFx fx(&renderer, nullptr);
    const GpuTexture* inner = fx.gradientTexture("test-inner", positionRamp(), 0.3255814f, 0, 0);
    std::vector<std::uint8_t> px = drawTexture(inner);
    // Pixels within 0.32 of the centre (about 10 pixels) all sample t = 0.
    EXPECT_EQ(at(px, 32, 32).r, 255);
    EXPECT_EQ(at(px, 40, 32).r, 255);
    EXPECT_LT(at(px, 50, 32).r, 255);

    const GpuTexture* focal = fx.gradientTexture("test-focal", positionRamp(), 0, -0.18f, -0.22f);
    px = drawTexture(focal);
    // The focal point (-0.18, -0.22) is pixel (26.2, 25.0): t = 0 there.
    EXPECT_GE(at(px, 26, 25).r, 250);
    EXPECT_GT(at(px, 26, 25).r, at(px, 32, 32).r + 10) << "brighter up and to the left of the centre";
    EXPECT_GT(at(px, 20, 20).r, at(px, 44, 44).r);
}

TEST_F(NucleusGradients, AKeyIsGeneratedOnceWhateverTheRamp) {
    NucleusFx fx(&renderer, nullptr);
    const GpuTexture* first = fx.gradientTexture("test-once", positionRamp(), 0, 0, 0);
    int calls = 0;
    const GpuTexture* second = fx.gradientTexture(
        "test-once", [&calls](float, float* out) { ++calls, out[0] = out[1] = out[2] = out[3] = 0; }, 0, 0, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(calls, 0);
    const std::vector<std::uint8_t> px = drawTexture(second);
    EXPECT_GT(at(px, 32, 32).r, 200) << "still the first ramp's texture";
}

TEST_F(NucleusGradients, EveryPaletteAndEffectMakesAtMostTwentySevenTextures) {
    const std::size_t before = NucleusFx::gradientTextureCount(renderer);
    NucleusFx fx(&renderer, nullptr);
    frame([&] {
        for (const char* code : {"STR", "VIT", "AGI", "INT", "SABEDORIA", "BLACK"})
            for (bool compact : {true, false}) fx.drawKind("attribute-sun", code, 0, 0, 100, 1234.0, 0, compact);
        fx.radiant(0, 0, 100, 500.0);
        fx.previewGlow(0, 0, 100, 0.5f);
    });
    const std::size_t after = NucleusFx::gradientTextureCount(renderer);
    EXPECT_EQ(after - before, 27u);
    frame([&] {
        fx.drawKind("attribute-sun", "INT", 0, 0, 100, 9999.0, 0, false);
        fx.radiant(0, 0, 100, 900.0);
    });
    EXPECT_EQ(NucleusFx::gradientTextureCount(renderer), after) << "drawing again makes none";
}

class NucleusPrimitives : public RenderTest {};

TEST_F(NucleusPrimitives, ThinLinesFadeToOnePixelAndEmptyLinesDrawNothing) {
    NucleusFx fx(&renderer, nullptr);
    frame([&] {
        fx.line(2.0f, 10.5f, 30.0f, 10.5f, 0.5f, 0xffffffffu, false);
        fx.line(5.0f, 5.0f, 5.0f, 5.0f, 4.0f, 0xffffffffu, false);
        fx.line(2.0f, 40.5f, 30.0f, 40.5f, 4.0f, 0x01ffffffu, false);  // alpha 1/255 is below the threshold
    });
    EXPECT_EQ(renderer.frameQuads, 1);
    const std::vector<std::uint8_t> px = pixels();
    EXPECT_NEAR(at(px, 16, 10).r, 127, 3) << "one pixel wide at half the alpha";
    EXPECT_EQ(at(px, 16, 9).r, 0);
    EXPECT_EQ(at(px, 16, 11).r, 0);
}

TEST_F(NucleusPrimitives, ArcsUseFortyEightSegmentsATurnAndNeverFewerThanEight) {
    struct Case {
        float a0, a1;
        int segments;
    };
    const Case cases[] = {{0, 3.14159265f / 2, 12}, {0, 0.1f, 8}, {0, 2 * 3.14159265f, 48}, {1, 1, 8}};
    for (const Case& c : cases) {
        NucleusFx fx(&renderer, nullptr);
        frame([&] { fx.arc(112, 112, 60, 40, 0.3f, 1, c.a0, c.a1, 2, 0xff00ff00u, true); });
        // A zero-length arc's segments all collapse to nothing.
        EXPECT_EQ(renderer.frameQuads, c.a0 == c.a1 ? 0 : c.segments) << c.a0 << ".." << c.a1;
    }
}

// The solar core at full window size: lit in its palette's hue, spinning
// with the time, and the full form adds the base below the core.
struct PaletteCase {
    const char* code;
    int dominant;  // 0 red, 1 green, 2 blue, -1 none (red and blue, red and green)
    bool darkCentre;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.code; }

class NucleusSolar : public RenderTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(NucleusSolar, TheCoreShinesInItsPaletteAndTurnsWithTime) {
    const PaletteCase& c = GetParam();
    NucleusFx fx(&renderer, nullptr);
    frame([&] { fx.drawKind("attribute-sun", c.code, 0, 0, 224, 0.0, 0, true); });
    const std::vector<std::uint8_t> still = pixels();
    const Rgb centre = at(still, 112, 112);
    if (c.darkCentre) EXPECT_LT(centre.r + centre.g + centre.b, 120) << "a black core has a dark heart";
    else EXPECT_GT(centre.r + centre.g + centre.b, 600) << "the heart of the core is near white";
    // The orbits (outside the star's glow) carry the palette's colour.
    Ink ring;
    const Ink left = inkOf(still, 40, 60, 80, 164), right = inkOf(still, 144, 60, 184, 164);
    ring.r = left.r + right.r, ring.g = left.g + right.g, ring.b = left.b + right.b, ring.lit = left.lit + right.lit;
    ASSERT_GT(ring.lit, 100);
    const double ch[3] = {ring.r, ring.g, ring.b};
    if (c.dominant >= 0) {
        for (int i = 0; i < 3; ++i)
            if (i != c.dominant) EXPECT_GT(ch[c.dominant], ch[i] * 1.1) << c.code << " channel " << i;
    } else if (std::string(c.code) == "SABEDORIA") {
        EXPECT_GT(ch[0], ch[1] * 1.1);
        EXPECT_GT(ch[2], ch[1] * 1.1);
    } else if (std::string(c.code) == "AGI") {
        EXPECT_GT(ch[0], ch[2] * 1.3);
        EXPECT_GT(ch[1], ch[2] * 1.3);
    }
    // Nothing of the compact core reaches the base's rows.
    EXPECT_EQ(inkOf(still, 0, 190, 224, 224).lit, 0);
    // Half a second later the picture has turned; the same time draws the same picture.
    frame([&] { fx.drawKind("attribute-sun", c.code, 0, 0, 224, 500.0, 0, true); });
    EXPECT_NE(pixels(), still);
    frame([&] { fx.drawKind("attribute-sun", c.code, 0, 0, 224, 0.0, 0, true); });
    EXPECT_EQ(pixels(), still);
    // The full form draws its base around y 201.6 and lowers the core.
    frame([&] { fx.drawKind("attribute-sun", c.code, 0, 0, 224, 0.0, 0, false); });
    EXPECT_GT(inkOf(pixels(), 40, 190, 184, 224).lit, 40);
}

INSTANTIATE_TEST_SUITE_P(Palettes, NucleusSolar,
                         ::testing::Values(PaletteCase{"STR", 0, false}, PaletteCase{"VIT", 1, false},
                                           PaletteCase{"INT", 2, false}, PaletteCase{"SABEDORIA", -1, false},
                                           PaletteCase{"AGI", -1, false}, PaletteCase{"BLACK", 2, true}),
                         [](const auto& info) { return std::string(info.param.code); });

class NucleusHalo : public RenderTest {};

TEST_F(NucleusHalo, TheRadiantHaloIsGoldAndReachesItsLongRays) {
    NucleusFx fx(&renderer, nullptr);
    frame([&] { fx.radiant(0, 0, 224, 0.0); });
    const std::vector<std::uint8_t> px = pixels();
    EXPECT_GT(at(px, 112, 112).r, 200);
    // Between two rays, inside the large glow: gold, not white.
    const Rgb glow = at(px, 112 + 48, 112 + 13);
    EXPECT_GT(glow.r, 10);
    EXPECT_GT(glow.r, 2 * glow.b);
    // Ray 0 points along +x, 0.82 * 104 long; past its end and the glow there is nothing.
    EXPECT_GT(at(px, 112 + 80, 112).r, 40);
    EXPECT_EQ(inkOf(px, 0, 0, 16, 16).lit, 0);
    const Ink all = inkOf(px);
    EXPECT_GT(all.r, all.b * 1.3);
    EXPECT_GT(all.g, all.b * 1.1);
    frame([&] { fx.radiant(0, 0, 224, 700.0); });
    EXPECT_NE(pixels(), px) << "the halo pulses and turns";
}

TEST_F(NucleusHalo, ThePreviewGlowFillsItsSquareOnlyAndFollowsItsAlpha) {
    NucleusFx fx(&renderer, nullptr);
    frame([&] { fx.previewGlow(10, 20, 100, 0.72f); });
    EXPECT_EQ(renderer.frameQuads, 1);
    std::vector<std::uint8_t> px = pixels();
    const Rgb inside = at(px, 60, 70);
    EXPECT_GT(inside.r, 10);
    EXPECT_EQ(inkOf(px, 0, 0, 10, 224).lit, 0);
    EXPECT_EQ(inkOf(px, 110, 0, 224, 224).lit, 0);
    EXPECT_EQ(inkOf(px, 0, 120, 224, 224).lit, 0);
    frame([&] { fx.previewGlow(10, 20, 100, 0.36f); });
    px = pixels();
    EXPECT_NEAR(at(px, 60, 70).r, inside.r / 2.0, 3);
    frame([&] { fx.previewGlow(10, 20, 100, 0.0f); });
    EXPECT_EQ(renderer.frameQuads, 0);
}

class NucleusLookup : public GameTest {};

TEST_F(NucleusLookup, AsksTheImageCacheNotUrgently) {
    makeGame();
    NucleusFx fx(game->renderer, nucleusImageLookup(*game));
    const std::string key = "/assets/vfx/x.png#cf=na,STR,1";
    EXPECT_EQ(fx.sprite(key), nullptr);
    EXPECT_EQ(game->images[key].state, 1) << "the image is requested while it answers null";
    game->images[key].state = 2;
    game->images[key].sprite.width = 7;
    const Sprite* s = fx.sprite(key);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 7);
}

}  // namespace
}  // namespace qz::test
