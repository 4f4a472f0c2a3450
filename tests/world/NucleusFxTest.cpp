// The core-effect drawer record: its defaults, the box each operation sets
// up, and that nothing is drawn (and nothing fails) while the lookup has no
// image.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"
#include "world/scene/NucleusFx.h"

namespace qz::test {
namespace {

// A hidden window with a started renderer and no interface: every quad of
// a frame comes from the drawer under test.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Renderer::setWindowAttributes();
        window_ = SDL_CreateWindow("nucleus", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(renderer.init(window_)) << renderer.lastError();
    }
    void TearDown() override {
        renderer.shutdown();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    template <typename F>
    void frame(F&& draw) {
        ASSERT_TRUE(renderer.beginFrame());
        draw();
        renderer.endFrame();
    }

    Renderer renderer;

private:
    SDL_Window* window_ = nullptr;
};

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
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << '"' << c.kind << "\" " << c.size; }

class NucleusFxDraw : public RenderTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(NucleusFxDraw, NullLookupDrawsNothingButSetsTheBox) {
    const KindCase& c = GetParam();
    std::vector<std::string> asked;
    NucleusFx fx(&renderer, [&asked](const std::string& key) -> const Sprite* {
        asked.push_back(key);
        return nullptr;
    });
    frame([&] {
        fx.alpha = 0.3f;
        fx.drawKind(c.kind, "VIT", 10.0f, 20.0f, c.size, 5000.0, 0.0, true);
        EXPECT_FLOAT_EQ(fx.originX, 10.0f);
        EXPECT_FLOAT_EQ(fx.originY, 20.0f);
        EXPECT_FLOAT_EQ(fx.scale, c.scale);
        EXPECT_FLOAT_EQ(fx.alpha, 1.0f);
        fx.radiant(3.0f, 4.0f, 112.0f, 5000.0);
        EXPECT_FLOAT_EQ(fx.scale, 0.5f);
        fx.previewGlow(5.0f, 6.0f, 40.0f, c.kind);
        EXPECT_FLOAT_EQ(fx.originX, 5.0f);
        EXPECT_FLOAT_EQ(fx.originY, 6.0f);
        EXPECT_FLOAT_EQ(fx.scale, 40.0f);
        EXPECT_FLOAT_EQ(fx.alpha, 1.0f);
    });
    EXPECT_EQ(renderer.frameQuads, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NucleusFxDraw,
                         ::testing::Values(KindCase{"attribute-sun", 80.0f, 80.0f / 224.0f},
                                           KindCase{"super-aura", 118.0f, 0.5f},
                                           KindCase{"reaper-orbit", 274.0f, 1.0f},
                                           KindCase{"music-orbit", 130.0f, 0.5f}, KindCase{"", 224.0f, 1.0f}));

class NucleusFxSheet : public RenderTest {};

TEST_F(NucleusFxSheet, ALoadedCellIsDrawnWithTheCellKeyOfTheAttribute) {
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
    frame([&] {
        fx.drawKind("super-aura", "STR", 0.0f, 0.0f, 59.0f, 0.0, 0.0, true);
        fx.drawKind("music-orbit", "BLACK", 0.0f, 0.0f, 65.0f, 1000.0, 0.0, true);
        fx.drawKind("attribute-sun", "STR", 0.0f, 0.0f, 80.0f, 0.0, 0.0, true);  // procedural: no lookup
    });
    EXPECT_EQ(renderer.frameQuads, 2);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0],
              "/assets/vfx/super_aura_pack/spritesheets_png/STR_red_sheet_alpha.png"
              "?v=real-pack-smooth-alpha-v2-20260525#cf=na,STR,0");
    // 7.5 cells a second: cell 3 after one second; black has no music sheet.
    EXPECT_EQ(asked[1],
              "/assets/vfx/partituras_musicais_transparent_pack/spritesheets_transparentes/AGI_amarelo.png"
              "?v=real-pack-smooth-alpha-v2-20260525#cf=nm,AGI,3");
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
