// The display-list player drawn through the real renderer, headless, and
// compared with reference images.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/UiImages.h"
#include "app/ui/UiRenderBridge.h"
#include "rml/paint/DisplayList.h"
#include "rml/text/FontEngine.h"
#include "support/TextRun.h"
#include "support/UiWindow.h"
#include "ui/PixelCompare.h"

namespace {

constexpr int kW = 160;
constexpr int kH = 120;

Rml::Colourb col(int r, int g, int b, int a = 255) {
    return Rml::Colourb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                        static_cast<std::uint8_t>(a)};
}

class BridgePixelTest : public ::testing::Test {
public:
    void SetUp() override {
        // Its own window and renderer, on the GPU context the case before kept.
        ASSERT_TRUE(qz::test::startVideo()) << SDL_GetError();
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("ui-pixels", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(renderer.init(window, qz::test::keptGpuContext())) << renderer.lastError();
        ASSERT_EQ(fonts.loadInterfaceFonts("/nonexistent/"), "DejaVu Sans");
        dir = std::filesystem::temp_directory_path() / ("qz-ui-pixels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "img");
        writeChecker((dir / "img" / "checker.png").string());
        images = std::make_unique<qz::UiImageStore>(dir.string() + "/");
        bridge = std::make_unique<qz::UiRenderBridge>(renderer, fonts, *images);
        renderer.setRenderHook([this] { bridge->play(list); });
    }
    void TearDown() override {
        bridge.reset();
        images.reset();
        renderer.setRenderHook(nullptr);
        qz::test::shutdownKeepingContext(renderer);
        if (window) SDL_DestroyWindow(window);
        qz::test::stopVideo();
        std::filesystem::remove_all(dir);
    }
    // 8x8: red/blue quarters over a transparent corner.
    static void writeChecker(const std::string& path) {
        std::vector<std::uint8_t> px(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint8_t* p = &px[(y * 8 + x) * 4];
                bool right = x >= 4, bottom = y >= 4;
                if (right && bottom) { p[3] = 0; continue; }
                p[0] = (right != bottom) ? 30 : 230;
                p[1] = 40;
                p[2] = (right != bottom) ? 220 : 30;
                p[3] = 255;
            }
        stbi_write_png(path.c_str(), 8, 8, 4, px.data(), 8 * 4);
    }

    std::vector<std::uint8_t> draw() {
        // Images are read on the pools; make them ready before the frame.
        for (const auto& c : list.commands)
            if (auto* img = std::get_if<Rml::ImageCommand>(&c)) images->preload(img->image);
        images->waitIdle();
        EXPECT_TRUE(renderer.beginFrame());
        renderer.endFrame();
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }

    void background() { list.commands.push_back(Rml::FillRectCommand{{0, 0, kW, kH}, col(236, 232, 220)}); }
    Rml::GlyphRunCommand text(const std::string& s, float x, float y, float size, Rml::Colourb c, bool bold = false) {
        return qz::test::textRun(fonts, s, x, y, size, c, bold);
    }

    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    Rml::FontEngine fonts;
    std::filesystem::path dir;
    std::unique_ptr<qz::UiImageStore> images;
    std::unique_ptr<qz::UiRenderBridge> bridge;
    Rml::DisplayList list;
};

struct Scene {
    const char* name;
    std::function<void(BridgePixelTest&)> build;
};

const Scene kScenes[] = {
    {"text", [](BridgePixelTest& t) {
         t.list.commands.push_back(t.text("Ol\xC3\xA1, Quorvane!", 6, 22, 16, col(20, 30, 60)));
         t.list.commands.push_back(t.text("Negrito AV", 6, 46, 14, col(120, 20, 20), true));
         t.list.commands.push_back(t.text("a\xC3\xA7\xC3\xA3o \xE2\x82\xAC 11px", 6, 66, 11, col(0, 0, 0)));
         t.list.commands.push_back(t.text("translucido", 6, 92, 20, col(0, 90, 0, 128)));
     }},
    {"borders", [](BridgePixelTest& t) {
         Rml::BorderCommand square;
         square.rect = {8, 8, 40, 30};
         for (int i = 0; i < 4; ++i) square.widths[i] = 4;
         square.colours[0] = col(200, 0, 0);
         square.colours[1] = col(0, 160, 0);
         square.colours[2] = col(0, 0, 200);
         square.colours[3] = col(220, 160, 0);
         t.list.commands.push_back(square);
         // A triangle: a zero-size box with one coloured side.
         Rml::BorderCommand tri;
         tri.rect = {60, 10, 24, 12};
         tri.widths[0] = 12;
         tri.widths[1] = 12;
         tri.widths[3] = 12;
         tri.colours[0] = col(90, 0, 140);
         tri.colours[1] = col(0, 0, 0, 0);
         tri.colours[3] = col(0, 0, 0, 0);
         t.list.commands.push_back(tri);
         Rml::FillRoundedRectCommand fill;
         fill.rect = {96, 8, 56, 40};
         for (float& r : fill.radii) r = 12;
         fill.colour = col(40, 120, 200);
         t.list.commands.push_back(fill);
         Rml::BorderCommand ring;
         ring.rect = {8, 56, 70, 56};
         for (int i = 0; i < 4; ++i) {
             ring.widths[i] = 3;
             ring.colours[i] = col(30, 30, 30);
             ring.radii[i] = i % 2 ? 4 : 18;
         }
         t.list.commands.push_back(ring);
         Rml::FillRectCommand half{{96, 60, 56, 50}, col(200, 0, 0, 100)};
         t.list.commands.push_back(half);
     }},
    {"gradients", [](BridgePixelTest& t) {
         Rml::GradientCommand v;
         v.rect = {8, 8, 64, 104};
         v.vertical = true;
         v.from = col(0x7a, 0x61, 0x28);
         v.to = col(0x44, 0x34, 0x0f);
         t.list.commands.push_back(v);
         Rml::GradientCommand h;
         h.rect = {80, 8, 72, 48};
         h.vertical = false;
         h.from = col(0xc4, 0x8f, 0x27);
         h.to = col(0xff, 0xe0, 0x8a);
         t.list.commands.push_back(h);
         Rml::GradientCommand fade;
         fade.rect = {80, 64, 72, 48};
         fade.from = col(0xc9, 0xa2, 0x4a, 0);
         fade.to = col(0xc9, 0xa2, 0x4a, 0xcc);
         t.list.commands.push_back(fade);
     }},
    {"images", [](BridgePixelTest& t) {
         Rml::ImageCommand fill;
         fill.image = "img/checker.png";
         fill.rect = {8, 8, 48, 48};
         fill.colour = col(255, 255, 255);
         t.list.commands.push_back(fill);
         Rml::ImageCommand contain = fill;
         contain.rect = {62, 8, 46, 24};
         contain.fit = Rml::ImageFit::Contain;
         t.list.commands.push_back(contain);
         Rml::ImageCommand tinted = fill;
         tinted.rect = {8, 64, 48, 48};
         tinted.colour = col(255, 255, 255, 120);
         t.list.commands.push_back(tinted);
         Rml::ImageCommand filtered = fill;
         filtered.image = "/img/checker.png#cf=h120000,b80";
         filtered.rect = {64, 64, 40, 40};
         t.list.commands.push_back(filtered);
         Rml::ImageCommand part = fill;
         part.rect = {112, 64, 40, 40};
         part.source = {0, 0, 4, 8};
         t.list.commands.push_back(part);
         Rml::ImageCommand round = fill;
         round.rect = {112, 8, 40, 40};
         for (float& r : round.radii) r = 14;
         t.list.commands.push_back(round);
         Rml::ImageCommand missing = fill;
         missing.image = "img/none.png";
         t.list.commands.push_back(missing);
     }},
    {"opacity_transform", [](BridgePixelTest& t) {
         t.list.commands.push_back(Rml::PushOpacityCommand{0.5f});
         t.list.commands.push_back(Rml::FillRectCommand{{8, 8, 40, 40}, col(0, 0, 0)});
         t.list.commands.push_back(Rml::PushOpacityCommand{0.5f});
         t.list.commands.push_back(Rml::FillRectCommand{{28, 28, 40, 40}, col(200, 0, 0)});
         t.list.commands.push_back(Rml::PopOpacityCommand{});
         t.list.commands.push_back(Rml::PopOpacityCommand{});
         // Rotated 30 degrees about the box centre (110, 30).
         Rml::Matrix2f rot = Rml::Matrix2f::translate(110, 30) * Rml::Matrix2f::rotate(30 * 3.14159265f / 180) *
                             Rml::Matrix2f::translate(-110, -30);
         t.list.commands.push_back(Rml::PushTransformCommand{rot});
         t.list.commands.push_back(Rml::FillRectCommand{{90, 15, 40, 30}, col(0, 120, 60)});
         t.list.commands.push_back(Rml::PopTransformCommand{});
         // Mirrored text: scaleX(-1) about x = 40.
         Rml::Matrix2f mirror = Rml::Matrix2f::translate(40, 0) * Rml::Matrix2f::scale(-1, 1) *
                                Rml::Matrix2f::translate(-40, 0);
         t.list.commands.push_back(Rml::PushTransformCommand{mirror});
         t.list.commands.push_back(t.text("Espelho", 8, 96, 15, col(0, 0, 120)));
         t.list.commands.push_back(Rml::PopTransformCommand{});
         // Clipped: only the left half of the bar shows.
         t.list.commands.push_back(Rml::PushClipCommand{{90, 70, 30, 40}});
         t.list.commands.push_back(Rml::FillRectCommand{{90, 80, 60, 20}, col(160, 0, 160)});
         t.list.commands.push_back(Rml::PopClipCommand{});
         t.list.commands.push_back(Rml::FillRectCommand{{90, 104, 60, 4}, col(0, 0, 0)});
     }},
    {"font_effects", [](BridgePixelTest& t) {
         auto shadow = t.text("Sombra", 8, 26, 18, col(255, 255, 255));
         Rml::GlyphEffect s;
         s.kind = Rml::GlyphEffect::Kind::Shadow;
         s.offset = {1, 2};
         s.colour = col(0, 0, 0);
         shadow.effects.push_back(s);
         t.list.commands.push_back(shadow);
         auto outline = t.text("Contorno", 8, 58, 18, col(255, 220, 80), true);
         Rml::GlyphEffect o;
         o.kind = Rml::GlyphEffect::Kind::Outline;
         o.width = 1.5f;
         o.colour = col(0x2a, 0x14, 0x00);
         outline.effects.push_back(o);
         t.list.commands.push_back(outline);
         auto glow = t.text("Brilho", 8, 94, 20, col(255, 255, 255));
         Rml::GlyphEffect g;
         g.kind = Rml::GlyphEffect::Kind::Glow;
         g.width = 0;
         g.blur = 3;
         g.colour = col(0xa3, 0x35, 0xee, 0xb3);
         Rml::GlyphEffect s2 = s;
         s2.offset = {0, 1};
         glow.effects.push_back(g);
         glow.effects.push_back(s2);
         t.list.commands.push_back(glow);
     }},
};

TEST_F(BridgePixelTest, ScenesMatchTheirReferences) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        list.clear();
        background();
        scene.build(*this);
        std::vector<std::uint8_t> px = draw();
        EXPECT_TRUE(qz::uitest::matchesReference(std::string("bridge_") + scene.name, px, kW, kH));
    }
}

TEST_F(BridgePixelTest, BrokenListsDrawWhatIsSoundAndNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    background();
    // Pops without pushes, unusable geometry, unknown faces and images.
    list.commands.push_back(Rml::PopClipCommand{});
    list.commands.push_back(Rml::PopTransformCommand{});
    list.commands.push_back(Rml::PopOpacityCommand{});
    list.commands.push_back(Rml::FillRectCommand{{nan, 0, 10, 10}, col(255, 0, 0)});
    list.commands.push_back(Rml::FillRectCommand{{0, 0, inf, 10}, col(255, 0, 0)});
    Rml::FillRoundedRectCommand round;
    round.rect = {10, 10, 20, 20};
    round.radii[0] = nan;
    round.radii[1] = inf;
    round.colour = col(0, 0, 200);
    list.commands.push_back(round);
    Rml::BorderCommand border;
    border.rect = {40, 10, 20, 20};
    border.widths[0] = nan;
    border.widths[1] = -5;
    border.widths[2] = 1e30f;
    list.commands.push_back(border);
    Rml::GlyphRunCommand glyphs = text("x", nan, 10, 12, col(0, 0, 0));
    list.commands.push_back(glyphs);
    glyphs = text("x", 10, 10, nan, col(0, 0, 0));
    glyphs.face = 999;
    list.commands.push_back(glyphs);
    Rml::ImageCommand img;
    img.image = "";
    img.rect = {0, 0, 10, 10};
    list.commands.push_back(img);
    list.commands.push_back(Rml::PushClipCommand{{nan, nan, 5, 5}});
    list.commands.push_back(Rml::FillRectCommand{{70, 10, 10, 10}, col(255, 0, 0)});  // clipped away
    list.commands.push_back(Rml::PopClipCommand{});
    list.commands.push_back(Rml::PushTransformCommand{Rml::Matrix2f{nan, 0, 0, 1, 0, 0}});
    list.commands.push_back(Rml::FillRectCommand{{90, 10, 10, 10}, col(255, 0, 0)});  // collapsed
    list.commands.push_back(Rml::PopTransformCommand{});
    list.commands.push_back(Rml::PushOpacityCommand{nan});
    list.commands.push_back(Rml::FillRectCommand{{110, 10, 10, 10}, col(255, 0, 0)});  // invisible
    list.commands.push_back(Rml::PopOpacityCommand{});
    list.commands.push_back(Rml::FillRectCommand{{130, 10, 10, 10}, col(0, 160, 0)});  // still drawn
    std::vector<std::uint8_t> px = draw();
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kW * kH * 4));
    auto pixel = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * kW + x) * 4]; };
    for (int x : {75, 95, 115}) EXPECT_EQ(pixel(x, 15)[0], 236) << x;  // background
    EXPECT_EQ(pixel(135, 15)[1], 160);
    EXPECT_EQ(pixel(135, 15)[0], 0);
}

// A picture of partly covered pixels is premultiplied once decoded, its
// colour filter working on the premultiplied colour, and blends over what
// is under it as c + under * (1 - a): straight colour would show too bright.
TEST_F(BridgePixelTest, PartlyCoveredPicturesBlendPremultiplied) {
    std::vector<std::uint8_t> half(4 * 4 * 4);
    for (std::size_t i = 0; i < half.size(); i += 4) {
        half[i] = 200;
        half[i + 1] = 100;
        half[i + 2] = 50;
        half[i + 3] = 128;
    }
    ASSERT_NE(stbi_write_png((dir / "img" / "half.png").string().c_str(), 4, 4, 4, half.data(), 4 * 4), 0);
    struct Case {
        const char* name;
        std::string image;
        int r, g, b;  // over the background (236, 232, 220)
    };
    // (200, 100, 50) at 128 premultiplies to (100, 50, 25); halved by the
    // filter to (50, 25, 12); the background keeps 127/255 of itself.
    const Case cases[] = {
        {"as decoded", "img/half.png", 218, 166, 135},
        {"brightness halved", "img/half.png#cf=h0,b50", 168, 141, 122},
    };
    for (const Case& c : cases) {
        list.commands.clear();
        background();
        Rml::ImageCommand img;
        img.image = c.image;
        img.rect = {20, 20, 40, 40};
        img.colour = col(255, 255, 255);
        list.commands.push_back(img);
        std::vector<std::uint8_t> px = draw();
        ASSERT_EQ(px.size(), static_cast<std::size_t>(kW * kH * 4));
        const std::uint8_t* p = &px[(static_cast<std::size_t>(40) * kW + 40) * 4];
        EXPECT_NEAR(p[0], c.r, 2) << c.name;
        EXPECT_NEAR(p[1], c.g, 2) << c.name;
        EXPECT_NEAR(p[2], c.b, 2) << c.name;
    }
}

TEST_F(BridgePixelTest, GlyphPagesAndImagesComeBackAfterTexturesAreReleased) {
    background();
    list.commands.push_back(text("Volta", 8, 30, 18, col(0, 0, 0)));
    Rml::ImageCommand img;
    img.image = "img/checker.png";
    img.rect = {100, 8, 40, 40};
    img.colour = col(255, 255, 255);
    list.commands.push_back(img);
    std::vector<std::uint8_t> before = draw();
    bridge->releaseTextures();
    std::vector<std::uint8_t> after = draw();  // textures made and filled again in the same frame
    EXPECT_EQ(before, after);
}

// A page's texture is made when its first glyphs are drawn and takes the
// rows they reached; glyphs added later go up as a changed region. Text whose
// glyphs reached a page run by run must draw exactly as the same text whose
// glyphs were all on the page before its texture was made.
TEST_F(BridgePixelTest, GlyphsOnANewPageDrawAsGlyphsAddedToAPageAlreadyShown) {
    const auto scene = [this](Rml::FontEngine& engine, bool both) {
        list.clear();
        background();
        list.commands.push_back(qz::test::textRun(engine, "i", 8, 20, 9, col(0, 0, 0)));
        if (both) list.commands.push_back(qz::test::textRun(engine, "\xC3\x81gil \xC3\xA7pqy", 6, 70, 30, col(20, 30, 60), true));
    };
    scene(fonts, false);
    draw();
    scene(fonts, true);
    const std::vector<std::uint8_t> grown = draw();

    Rml::FontEngine fresh;
    ASSERT_EQ(fresh.loadInterfaceFonts("/nonexistent/"), "DejaVu Sans");
    scene(fresh, true);
    // Every glyph of the scene rasterised before anything is drawn.
    std::vector<Rml::GlyphQuad> quads;
    for (const auto& c : list.commands)
        if (auto* run = std::get_if<Rml::GlyphRunCommand>(&c))
            fresh.generateGlyphs(run->face, run->text, run->position.x, run->position.y, {}, quads);
    qz::UiRenderBridge freshBridge(renderer, fresh, *images);
    renderer.setRenderHook([&] { freshBridge.play(list); });
    const std::vector<std::uint8_t> atOnce = draw();
    renderer.setRenderHook([this] { bridge->play(list); });
    ASSERT_EQ(fresh.atlas().pageCount(), 1);
    ASSERT_EQ(grown.size(), atOnce.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < grown.size(); ++i) differing += grown[i] != atOnce[i];
    EXPECT_EQ(differing, 0u);
}

// A frame whose new glyphs no longer fit the full atlas: the runs drawn
// before them in that frame (a chat line with its accents, drawn again as the
// next line arrives) keep their glyphs. Emptied in the middle of the frame,
// the atlas gave their places to the glyphs after them, which those runs then
// showed in the frame, and in a layer painted from it until the document
// changed again.
TEST_F(BridgePixelTest, RunsDrawnBeforeTheAtlasFillsKeepTheirGlyphsInThatFrame) {
    const std::string line = "[Cart\xC3\xA3o] Cart\xC3\xA3o ativado! \xC3\x89 isso";
    const auto frame = [&](const std::string& more, float size) {
        list.clear();
        background();
        list.commands.push_back(text(line, 4, 20, 13, col(20, 30, 60)));
        // Below the window: rasterised all the same.
        if (!more.empty()) list.commands.push_back(text(more, 0, kH + size, size, col(0, 0, 0)));
        return draw();
    };
    const std::vector<std::uint8_t> alone = frame("", 0);
    // Channel values of the first line's rows that differ from the line drawn alone.
    const auto lineRows = [&alone](const std::vector<std::uint8_t>& px) {
        int differ = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kW) * 28 * 4 && i < px.size(); ++i)
            differ += px[i] != alone[i] ? 1 : 0;
        return differ;
    };
    const Rml::GlyphAtlas& atlas = fonts.atlas();
    const int page = atlas.pageSize();
    // Letters at a new size each frame until the last page the atlas may
    // open is more than half full.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    float size = static_cast<float>(page) / 10.0f;
    for (int i = 0; i < 2000; ++i) {
        const Rml::GlyphPage& last = atlas.page(atlas.pageCount() - 1);
        if (atlas.pageCount() == atlas.pageLimit() && last.shelfY > page / 2) break;
        ASSERT_EQ(lineRows(frame(letters, size)), 0) << "atlas still filling, frame " << i;
        size += 1.0f;
    }
    ASSERT_EQ(atlas.pageCount(), atlas.pageLimit());
    // One letter taller than what the last page has left.
    const float tall = static_cast<float>(page) * 0.6f;
    EXPECT_EQ(lineRows(frame("\xC3\x87", tall)), 0) << "the frame the atlas filled";
    EXPECT_EQ(lineRows(frame("\xC3\x87", tall)), 0) << "the frame after";
    EXPECT_LE(atlas.pageCount(), atlas.pageLimit()) << "emptied between frames";
}

// Glyph pages no frame drew for a while are given back; the text drawn meanwhile
// keeps drawing from its own page, and text whose page went draws, when shown
// again, exactly as it drew before.
TEST_F(BridgePixelTest, TextWhoseGlyphPageWasGivenBackDrawsAsBeforeWhenShownAgain) {
    const Rml::GlyphAtlas& atlas = fonts.atlas();
    const std::string line = "Ol\xC3\xA1, Quorvane!";
    const auto scene = [this, &line](Rml::FontEngine& engine, float big, const std::string& letters) {
        list.clear();
        background();
        list.commands.push_back(qz::test::textRun(engine, line, 4, 20, 13, col(20, 30, 60)));
        if (!letters.empty()) list.commands.push_back(qz::test::textRun(engine, letters, 2, 110, big, col(90, 10, 10)));
    };
    // Large letters at a new size each frame until a second page is open.
    const std::string letters = "WAGQ";
    float size = static_cast<float>(atlas.pageSize()) / 12.0f;
    std::vector<std::uint8_t> before;
    for (int i = 0; i < 400 && atlas.pageCount() < 2; ++i) {
        scene(fonts, size += 1.0f, letters);
        before = draw();
    }
    ASSERT_EQ(atlas.pageCount(), 2);
    // The last size: its letters lie on the second page.
    const float last = size;
    scene(fonts, 0, "");
    const std::vector<std::uint8_t> lineAlone = draw();
    // Only the line, until the page that holds letters alone goes.
    for (int i = 0; i < 100000 && atlas.livePages() == atlas.pageCount(); ++i) {
        EXPECT_TRUE(renderer.beginFrame());
        renderer.endFrame();
    }
    ASSERT_LT(atlas.livePages(), atlas.pageCount()) << "no page given back";
    EXPECT_EQ(draw(), lineAlone) << "the line drawn meanwhile";

    scene(fonts, last, letters);
    const std::vector<std::uint8_t> again = draw();
    EXPECT_EQ(atlas.livePages(), atlas.pageCount()) << "the letters rasterised again into the slot given back";
    ASSERT_EQ(again.size(), before.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < again.size(); ++i) differing += again[i] != before[i];
    EXPECT_EQ(differing, 0u) << "drawn as before their page was given back";
    EXPECT_NE(again, lineAlone) << "the letters show";
}

} // namespace

// Interface images drawn long ago give their textures back once the store
// holds more than its budget, never those on screen; one drawn again comes
// back whole, and its size stays known meanwhile, so a layout that holds its
// place does not move.
TEST_F(BridgePixelTest, ImagesNotOnScreenGiveTheirTexturesBackOverTheBudget) {
    for (const char* name : {"a", "b", "c"}) writeChecker((dir / "img" / (std::string(name) + ".png")).string());
    // Each checker's texture is 8 x 8 x 4 bytes: room for one and a half.
    bridge->setImageTextureBudget(8 * 8 * 4 * 3 / 2);
    Rml::DisplayList shown;
    std::vector<Rml::DocumentPaint> documents(1);
    std::uint64_t version = 0;
    renderer.setRenderHook([&] { bridge->playDocuments(documents); });
    const auto frameWith = [&](const std::string& image) {
        shown.commands.clear();
        shown.commands.push_back(Rml::FillRectCommand{{0, 0, kW, kH}, col(236, 232, 220)});
        Rml::ImageCommand img;
        img.image = image;
        img.rect = {20, 20, 64, 64};
        img.colour = col(255, 255, 255);
        shown.commands.push_back(img);
        documents[0] = Rml::DocumentPaint{&shown, &shown, ++version};
        images->preload(image);
        images->waitIdle();
        EXPECT_TRUE(renderer.beginFrame());
        renderer.endFrame();
        int w = 0, h = 0;
        return renderer.readPixels(w, h);
    };
    const std::vector<std::uint8_t> first = frameWith("img/a.png");
    frameWith("img/b.png");
    EXPECT_EQ(images->textureBytes(), 8u * 8 * 4) << "a, drawn before b, is over the budget";
    frameWith("img/c.png");
    EXPECT_EQ(images->textureBytes(), 8u * 8 * 4) << "only the image on screen keeps its texture";
    int w = 0, h = 0;
    EXPECT_TRUE(images->imageSize("img/a.png", w, h));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    // Asked again, it is read and decoded anew and drawn as it was.
    documents[0].version = ++version;
    frameWith("img/a.png");
    EXPECT_EQ(frameWith("img/a.png"), first);
    EXPECT_EQ(images->loadingCount(), 0);
}

// The pictures of a window closed a while ago give their textures back
// even while the store holds far less than its budget, never one that a
// document on screen shows, though that document draws from its layer and
// asks for none of its pictures; the window shown again draws as it did.
// Without it every picture of every window opened stayed a texture, up to
// the budget, for the rest of the session.
TEST_F(BridgePixelTest, PicturesOfAWindowClosedAWhileAgoGiveTheirTexturesBack) {
    for (const char* name : {"a", "b"}) writeChecker((dir / "img" / (std::string(name) + ".png")).string());
    constexpr std::size_t kPicture = 8 * 8 * 4;
    const auto picture = [](const std::string& image, float x) {
        Rml::ImageCommand img;
        img.image = image;
        img.rect = {x, 20, 64, 64};
        img.colour = col(255, 255, 255);
        return img;
    };
    // The HUD: its picture b, painted once and unchanged after.
    Rml::DisplayList hud;
    hud.commands.push_back(Rml::FillRectCommand{{0, 0, kW, kH}, col(236, 232, 220)});
    hud.commands.push_back(picture("img/b.png", 84));
    // A window with its picture a.
    Rml::DisplayList window;
    window.commands.push_back(picture("img/a.png", 8));
    images->preload("img/a.png");
    images->preload("img/b.png");
    images->waitIdle();
    std::vector<Rml::DocumentPaint> documents{Rml::DocumentPaint{&hud, &hud, 1},
                                              Rml::DocumentPaint{&window, &window, 1}};
    renderer.setRenderHook([&] { bridge->playDocuments(documents); });
    const auto frame = [&] {
        EXPECT_TRUE(renderer.beginFrame());
        renderer.endFrame();
        int w = 0, h = 0;
        return renderer.readPixels(w, h);
    };
    frame();
    const std::vector<std::uint8_t> open = frame();
    ASSERT_EQ(images->textureBytes(), 2 * kPicture);
    ASSERT_LT(images->textureBytes(), qz::UiRenderBridge::kImageTextureBudget);
    // The window closes; the HUD stays, drawn from its layer.
    documents.pop_back();
    int frames = 0;
    for (; frames < 20000 && images->textureBytes() > kPicture; ++frames) frame();
    EXPECT_EQ(images->textureBytes(), kPicture) << "the closed window's picture kept its texture";
    EXPECT_GE(frames, static_cast<int>(qz::UiRenderBridge::kImageTextureIdleFrames)) << "let go at once, not after a while";
    // Long after, the HUD's picture is still there.
    for (int i = 0; i < 2 * static_cast<int>(qz::UiRenderBridge::kImageTextureIdleFrames); ++i) frame();
    EXPECT_EQ(images->textureBytes(), kPicture) << "the picture on screen let go";
    // The window opens again: its picture is read, decoded and drawn as before.
    documents.push_back(Rml::DocumentPaint{&window, &window, 2});
    std::vector<std::uint8_t> again = frame();
    for (int i = 0; i < 200 && images->textureBytes() < 2 * kPicture; ++i) {
        images->waitIdle();
        documents.back().version += 1;
        again = frame();
    }
    images->waitIdle();
    documents.back().version += 1;
    again = frame();
    EXPECT_EQ(images->textureBytes(), 2 * kPicture);
    EXPECT_EQ(again, open) << "the window shown again draws as it did";
}

// Pictures preloaded for a window that closed before drawing them give
// their decoded pixels back after a while even far under the budget, never
// one still asked for; one preloaded again comes back. Without it they
// stayed in memory, up to the budget, for the rest of the session.
TEST_F(BridgePixelTest, PicturesPreloadedForAWindowClosedAWhileAgoGiveTheirPixelsBack) {
    for (const char* name : {"a", "b"}) writeChecker((dir / "img" / (std::string(name) + ".png")).string());
    constexpr std::size_t kPicture = 8 * 8 * 4;
    Rml::DisplayList shown;
    shown.commands.push_back(Rml::FillRectCommand{{0, 0, kW, kH}, col(236, 232, 220)});
    std::vector<Rml::DocumentPaint> documents{Rml::DocumentPaint{&shown, &shown, 1}};
    renderer.setRenderHook([&] { bridge->playDocuments(documents); });
    images->preload("img/a.png");
    images->preload("img/b.png");
    images->waitIdle();
    ASSERT_EQ(images->decodedBytes(), 2 * kPicture);
    ASSERT_LT(images->decodedBytes(), qz::UiRenderBridge::kDecodedPictureBudget);
    // b is waited for every frame (a window still open), a never again.
    int frames = 0;
    for (; frames < 20000 && images->decodedBytes() > kPicture; ++frames) {
        EXPECT_TRUE(images->isReady("img/b.png"));
        EXPECT_TRUE(renderer.beginFrame());
        renderer.endFrame();
    }
    EXPECT_EQ(images->decodedBytes(), kPicture) << "the closed window's picture kept its pixels";
    EXPECT_GE(frames, static_cast<int>(qz::UiRenderBridge::kImageTextureIdleFrames)) << "let go at once, not after a while";
    EXPECT_TRUE(images->isReady("img/b.png")) << "the picture still asked for let go";
    EXPECT_FALSE(images->isReady("img/a.png"));
    int w = 0, h = 0;
    EXPECT_TRUE(images->imageSize("img/a.png", w, h)) << "its size stays known";
    images->preload("img/a.png");
    images->waitIdle();
    EXPECT_TRUE(images->isReady("img/a.png")) << "preloaded again, it comes back";
    EXPECT_EQ(images->decodedBytes(), 2 * kPicture);
}

// Over a session the windows' large pictures (banners, backdrops, cards) are
// shown one window after another: those of windows closed keep no more than
// sixteen megabytes of textures between them, beside the one on screen.
TEST_F(BridgePixelTest, ClosedWindowsPicturesKeepSixteenMegabytesOfTextures) {
    constexpr int kSide = 1024;
    constexpr std::size_t kPicture = std::size_t{kSide} * kSide * 4;
    std::vector<std::uint8_t> px(kPicture, 0);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 3] = 255;
    std::vector<std::string> names;
    for (int i = 0; i < 7; ++i) {
        names.push_back("img/banner-" + std::to_string(i) + ".png");
        ASSERT_NE(stbi_write_png((dir / names.back()).string().c_str(), kSide, kSide, 4, px.data(), kSide * 4), 0);
    }
    Rml::DisplayList shown;
    std::vector<Rml::DocumentPaint> documents(1);
    std::uint64_t version = 0;
    renderer.setRenderHook([&] { bridge->playDocuments(documents); });
    for (const std::string& image : names) {
        shown.commands.clear();
        Rml::ImageCommand img;
        img.image = image;
        img.rect = {0, 0, kW, kH};
        img.colour = col(255, 255, 255);
        shown.commands.push_back(img);
        documents[0] = Rml::DocumentPaint{&shown, &shown, ++version};
        images->preload(image);
        images->waitIdle();
        ASSERT_TRUE(renderer.beginFrame());
        renderer.endFrame();
    }
    EXPECT_LE(images->textureBytes(), (std::size_t{16} << 20) + kPicture);
    EXPECT_GE(images->textureBytes(), kPicture) << "the picture on screen keeps its texture";
}

// Pictures decoded but not drawn (preloaded for a window that closed first)
// give their pixels back once those waiting hold more than their budget,
// never one asked for lately; one asked for again is read and decoded anew
// and draws as it would have. Without the bound every such picture stayed
// in memory for the rest of the session.
TEST_F(BridgePixelTest, DecodedPicturesNotAskedForGiveTheirPixelsBackOverTheBudget) {
    for (const char* name : {"a", "b", "c"}) writeChecker((dir / "img" / (std::string(name) + ".png")).string());
    constexpr std::size_t kPicture = 8 * 8 * 4;
    bridge->setDecodedPictureBudget(kPicture * 3 / 2);
    Rml::DisplayList shown;
    std::vector<Rml::DocumentPaint> documents(1);
    std::uint64_t version = 0;
    renderer.setRenderHook([&] { bridge->playDocuments(documents); });
    const auto frameWith = [&](const std::string& image) {
        shown.commands.clear();
        shown.commands.push_back(Rml::FillRectCommand{{0, 0, kW, kH}, col(236, 232, 220)});
        if (!image.empty()) {
            Rml::ImageCommand img;
            img.image = image;
            img.rect = {20, 20, 64, 64};
            img.colour = col(255, 255, 255);
            shown.commands.push_back(img);
        }
        documents[0] = Rml::DocumentPaint{&shown, &shown, ++version};
        EXPECT_TRUE(renderer.beginFrame());
        renderer.endFrame();
        int w = 0, h = 0;
        return renderer.readPixels(w, h);
    };
    for (const char* name : {"img/a.png", "img/b.png", "img/c.png"}) images->preload(name);
    images->waitIdle();
    ASSERT_EQ(images->decodedBytes(), 3 * kPicture);
    // c is asked for every frame (an animation waiting for its frame), a and b never again.
    for (std::uint64_t i = 0; i < qz::UiRenderBridge::kDecodedKeepFrames + 2; ++i) {
        EXPECT_TRUE(images->isReady("img/c.png")) << "frame " << i;
        frameWith("");
    }
    EXPECT_EQ(images->decodedBytes(), kPicture) << "only the picture asked for lately keeps its pixels";
    EXPECT_FALSE(images->isReady("img/a.png"));
    int w = 0, h = 0;
    EXPECT_TRUE(images->imageSize("img/a.png", w, h)) << "its size stays known";
    EXPECT_EQ(w, 8);
    // Preloaded again (as a waiting caller does until it is ready), it comes back.
    images->preload("img/a.png");
    images->waitIdle();
    EXPECT_TRUE(images->isReady("img/a.png"));
    EXPECT_EQ(images->decodedBytes(), 2 * kPicture);
    // Drawn, it is the picture a fresh store draws.
    const std::vector<std::uint8_t> back = frameWith("img/a.png");
    images->waitIdle();
    EXPECT_EQ(frameWith("img/a.png"), back);
    qz::UiImageStore fresh(dir.string() + "/");
    qz::UiRenderBridge freshBridge(renderer, fonts, fresh);
    renderer.setRenderHook([&] { freshBridge.playDocuments(documents); });
    fresh.preload("img/a.png");
    fresh.waitIdle();
    EXPECT_EQ(frameWith("img/a.png"), back);
    renderer.setRenderHook([&] { bridge->playDocuments(documents); });
    EXPECT_EQ(images->loadingCount(), 0);
}
