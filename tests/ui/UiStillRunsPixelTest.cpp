// A document that changes every frame keeps the still commands it starts and
// ends with in layers and plays only those between: through the real
// renderer, headless, every frame must give the pixels of the same commands
// played whole, over a scene that shows through wherever the layers' parts
// (left out where empty, unblended where opaque) would be drawn wrong.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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

// Its own namespace: the test sources are compiled together.
namespace stillruns {

constexpr int kW = 320;
constexpr int kH = 180;
constexpr int kFrames = 40;
// Premultiplied blending in eight bits rounds a little differently when
// translucent commands are composed in a layer first.
constexpr int kRounding = 3;

using Pixels = std::vector<std::uint8_t>;

Rml::Colourb col(int r, int g, int b, int a = 255) {
    return Rml::Colourb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                        static_cast<std::uint8_t>(a)};
}

// A frame of one width, colour and corner radius on every side.
Rml::BorderCommand frameAround(const Rml::Rectanglef& rect, float width, Rml::Colourb colour, float radius) {
    Rml::BorderCommand b;
    b.rect = rect;
    for (int i = 0; i < 4; ++i) {
        b.widths[i] = width;
        b.colours[i] = colour;
        b.radii[i] = radius;
    }
    return b;
}

Rml::Matrix2f rotationAbout(float x, float y, float degrees) {
    return Rml::Matrix2f::translate(x, y) * Rml::Matrix2f::rotate(degrees * 3.14159265f / 180) *
           Rml::Matrix2f::translate(-x, -y);
}

// Pixels with a channel further apart than the rounding allows.
int differing(const Pixels& a, const Pixels& b) {
    if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > kRounding) {
                ++n;
                break;
            }
    return n;
}

class StillRunsPixelTest : public ::testing::Test, public qz::test::UiWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(openWindow("ui-still-runs", kW, kH));
        ASSERT_EQ(fonts.loadInterfaceFonts("/nonexistent/"), "DejaVu Sans");
        dir = std::filesystem::temp_directory_path() / ("qz-ui-still-runs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "img");
        // Four frames of a 16x16 sprite side by side, each its own colour
        // with a half-transparent rim.
        std::vector<std::uint8_t> px(64 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                std::uint8_t* p = &px[(y * 64 + x) * 4];
                const int step = x / 16, lx = x % 16;
                p[0] = static_cast<std::uint8_t>(60 * step + 40);
                p[1] = static_cast<std::uint8_t>(200 - 40 * step);
                p[2] = static_cast<std::uint8_t>((lx * 16 + y * 5) & 255);
                p[3] = lx == 0 || lx == 15 || y == 0 || y == 15 ? 128 : 255;
            }
        stbi_write_png((dir / "img" / "walk.png").string().c_str(), 64, 16, 4, px.data(), 64 * 4);
        images = std::make_unique<qz::UiImageStore>(dir.string() + "/");
        images->preload("img/walk.png");
        images->waitIdle();
        renderer.setRenderHook([this] {
            if (active) active->playDocuments(documents);
        });
    }
    void TearDown() override {
        renderer.setRenderHook(nullptr);
        active = nullptr;
        images.reset();
        closeWindow();
        std::filesystem::remove_all(dir);
    }

    Pixels frame(qz::UiRenderBridge& bridge, const void* document, std::uint64_t version) {
        active = &bridge;
        documents = {Rml::DocumentPaint{document, &list, version}};
        return drawFrame([this] { scene(); });
    }

    // What the bridge drew of a frame: layers painted and drawn, and the
    // commands drawn from them.
    struct Drawn {
        int painted = 0, drawn = 0, layered = 0;
    };
    // Plays frames [0, frames) of the document `build(f)` writes into `list`
    // through a new bridge and, each as a document not seen before, through
    // a player that plays it whole: every frame must have the same pixels.
    // What the bridge drew of each frame.
    template <typename Build> std::vector<Drawn> playAgainstWhole(int frames, Build build) {
        qz::UiRenderBridge bridge(renderer, fonts, *images);
        qz::UiRenderBridge whole(renderer, fonts, *images);
        std::vector<int> copies(static_cast<std::size_t>(frames));
        for (int f = 0; f < frames; ++f) {
            build(f);
            frame(whole, &copies[static_cast<std::size_t>(f)], 1);
        }
        std::vector<Drawn> drawn;
        for (int f = 0; f < frames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            build(f);
            const Pixels got = frame(bridge, &list, 1000 + static_cast<std::uint64_t>(f));
            drawn.push_back({bridge.layersPainted(), bridge.layersDrawn(), bridge.layeredCommands()});
            const Pixels expected = frame(whole, &copies[static_cast<std::size_t>(f)], 2);
            EXPECT_EQ(whole.layersDrawn(), 0);
            EXPECT_EQ(differing(got, expected), 0);
        }
        return drawn;
    }

    // Three commands over most of a window zoomed by one and a half: its
    // ground, an opaque plate and a frame.
    void groundPlateAndFrame() {
        const Rml::GradientCommand ground = windowPanel({6, 6, 200, 110});
        list.commands.push_back(ground);
        Rml::FillRoundedRectCommand plate;
        plate.rect = {20, 20, 160, 80};
        for (float& r : plate.radii) r = 6;
        plate.colour = col(0x6a, 0x48, 0x20);
        list.commands.push_back(plate);
        list.commands.push_back(frameAround(ground.rect, 2, col(0xd6, 0xac, 0x5c), 8));
    }

    // Squares of many colours under the window, as the map would be.
    void scene() {
        for (int y = 0; y < kH; y += 20)
            for (int x = 0; x < kW; x += 20) {
                const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / kW), g = static_cast<std::uint32_t>(y * 255 / kH);
                const std::uint32_t b = static_cast<std::uint32_t>((x + y) % 40 == 0 ? 200 : 60);
                renderer.drawQuad(renderer.whiteTexture, static_cast<float>(x), static_cast<float>(y), 20, 20, 0.25f,
                                  0.25f, 0.75f, 0.75f, 0xFF000000u | (b << 16) | (g << 8) | r);
            }
    }

    // A window's translucent brown ground.
    static Rml::GradientCommand windowPanel(const Rml::Rectanglef& rect) {
        Rml::GradientCommand panel;
        panel.rect = rect;
        panel.from = col(0x3a, 0x28, 0x10, 0xe0);
        panel.to = col(0x15, 0x0e, 0x06, 0xc0);
        return panel;
    }

    // Ten rounded cells of `cell`'s size and height, the first at `x`, one
    // every `pitch` pixels, each with a square picture of a sprite frame
    // `inset` pixels inside it.
    void cellRow(float x, float pitch, Rml::Rectanglef cell, float inset) {
        for (int i = 0; i < 10; ++i) {
            Rml::FillRoundedRectCommand box;
            box.rect = {x + pitch * static_cast<float>(i), cell.y, cell.width, cell.height};
            for (float& r : box.radii) r = 4;
            box.colour = col(0x1e, 0x15, 0x0b, 0x90);
            list.commands.push_back(box);
            Rml::ImageCommand pic;
            pic.image = "img/walk.png";
            pic.rect = {box.rect.x + inset, cell.y + 4, cell.width - 2 * inset, cell.width - 2 * inset};
            pic.source = {static_cast<float>(16 * (i % 4)), 0, 16, 16};
            pic.colour = col(255, 255, 255);
            list.commands.push_back(pic);
        }
    }

    // A window whose still panel, opaque plate, frame, title and pictures
    // come first; then, inside a clip, a turn and a 78 % opacity, a still
    // cover, the parts that move, step, sway, come and go, and a still
    // label; still buttons inside the clip, a marker, a still bar of buttons
    // and an opaque stamp last.
    // Every fourth frame a box inside the clip (before the turn) changes
    // too, every ninth the title, and every sixth the marker moves: the
    // still runs then end earlier, start later, or are too short to keep.
    void build(int f) {
        auto& c = list.commands;
        c.clear();
        const Rml::GradientCommand panel = windowPanel({8, 8, 224, 164});
        c.push_back(panel);
        // Opaque over a whole tile of the rasteriser's (64 px, window-aligned).
        c.push_back(Rml::FillRectCommand{{128, 0, 64, 64}, col(0x6a, 0x48, 0x20)});
        Rml::GlyphRunCommand title =
            qz::test::textRun(fonts, f % 9 == 4 ? "Fazenda!" : "Fazenda", 16, 26, 14, col(0xff, 0xe9, 0xa6));
        Rml::GlyphEffect outline;
        outline.kind = Rml::GlyphEffect::Kind::Outline;
        outline.width = 1;
        outline.colour = col(0, 0, 0);
        title.effects.push_back(outline);
        c.push_back(title);
        c.push_back(frameAround(panel.rect, 1.5f, col(0xd6, 0xac, 0x5c), 9));
        // A row of still cells with pictures that do not move.
        cellRow(14, 21, {0, 38, 19, 24}, 2);
        c.push_back(Rml::PushClipCommand{{14, 72, 212, 94}});
        c.push_back(Rml::FillRectCommand{{14, 72, 212, 94}, col(40, 70, 40, 200)});
        c.push_back(Rml::FillRectCommand{{20, 76, 40, 10}, f % 4 == 2 ? col(220, 90, 20) : col(90, 90, 200)});
        c.push_back(Rml::PushTransformCommand{rotationAbout(120, 120, 4)});
        c.push_back(Rml::PushOpacityCommand{0.78f});
        c.push_back(Rml::FillRectCommand{{10, 90, 220, 30}, col(90, 60, 30)});
        // A pet walking past the clip's right edge, its picture stepping,
        // under a translucent shadow drawn over the cover.
        const float petX = 20 + static_cast<float>((f * 11) % 200) + 0.37f * static_cast<float>(f % 3);
        Rml::ImageCommand pet;
        pet.image = "img/walk.png";
        pet.rect = {petX, 84, 30, 30};
        pet.source = {static_cast<float>(16 * (f % 4)), 0, 16, 16};
        pet.colour = col(255, 255, 255);
        c.push_back(pet);
        Rml::FillRoundedRectCommand shadow;
        shadow.rect = {petX + 2, 108, 26, 8};
        for (float& r : shadow.radii) r = 4;
        shadow.colour = col(0, 0, 0, 110);
        c.push_back(shadow);
        // A ring that shows on two frames out of five.
        if (f % 5 < 2) {
            c.push_back(frameAround({150, 124, 30, 30}, 3, col(240, 220, 60, 200), 15));
        }
        // Swaying blades, each turning about its foot.
        for (int b = 0; b < 4; ++b) {
            const float sway = 12.0f * std::sin(0.5f * static_cast<float>(f + 3 * b));
            const float x = static_cast<float>(30 + 24 * b);
            c.push_back(Rml::PushTransformCommand{rotationAbout(x + 2, 160, sway)});
            c.push_back(Rml::FillRectCommand{{x, 128, 5, 32}, col(120, 210, 90)});
            c.push_back(Rml::PopTransformCommand{});
        }
        c.push_back(qz::test::textRun(fonts, "Pronto", 170, 100, 11, col(255, 255, 255)));
        c.push_back(Rml::PopOpacityCommand{});
        c.push_back(Rml::PopTransformCommand{});
        for (int i = 0; i < 3; ++i) {
            Rml::FillRoundedRectCommand button;
            button.rect = {180, 126 + 12.0f * static_cast<float>(i), 40, 10};
            for (float& r : button.radii) r = 3;
            button.colour = col(0xf0, 0xd0, 0x8a, 0xe0);
            c.push_back(button);
        }
        c.push_back(Rml::PopClipCommand{});
        // A marker that slides along the bottom now and then.
        c.push_back(Rml::FillRectCommand{{16 + static_cast<float>((f / 6 * 17) % 180), 166, 24, 4},
                                         col(250, 250, 250, 180)});
        for (int i = 0; i < 10; ++i) {
            const Rml::Rectanglef button{12 + 22.0f * static_cast<float>(i), 171, 20, 8};
            c.push_back(frameAround(button, 1, col(0xd6, 0xac, 0x5c), 2));
            c.push_back(Rml::FillRectCommand{button, col(0x2a, 0x1c, 0x0c, 0xc8)});
        }
        c.push_back(Rml::FillRectCommand{{256, 64, 64, 64}, col(0xc0, 0x30, 0x20)});
    }

    // A game's window: its translucent ground, an opaque board over whole
    // rasteriser tiles and a frame, four commands too few to keep for their
    // count; then, inside the board's clip, blades that sway on frames of
    // the `sway` phase, and a still marker that slides on those of `slide`.
    // With `recolour` the board is drawn in another colour from then on.
    enum class Motion { Sway, Slide };
    void buildWindow(int clock, Motion motion, bool recolour) {
        auto& c = list.commands;
        c.clear();
        Rml::FillRoundedRectCommand ground;
        ground.rect = {8, 8, 304, 164};
        for (float& r : ground.radii) r = 10;
        ground.colour = col(0x1e, 0x2a, 0x14, 0xf0);
        c.push_back(ground);
        Rml::FillRoundedRectCommand board;
        board.rect = {60, 36, 200, 136};
        for (float& r : board.radii) r = 8;
        board.colour = recolour ? col(0x7a, 0x5a, 0x30) : col(0x5c, 0x9a, 0x3a);
        c.push_back(board);
        c.push_back(frameAround(ground.rect, 2, col(0xe2, 0xbe, 0x5c), 10));
        c.push_back(Rml::PushClipCommand{board.rect});
        for (int b = 0; b < 6; ++b) {
            const float sway = motion == Motion::Sway ? 14.0f * std::sin(0.7f * static_cast<float>(clock + 2 * b)) : 5;
            const float x = static_cast<float>(70 + 31 * b);
            c.push_back(Rml::PushTransformCommand{rotationAbout(x + 2, 150, sway)});
            Rml::FillRoundedRectCommand blade;
            blade.rect = {x, 110, 5, 40};
            for (float& r : blade.radii) r = 2;
            blade.colour = col(0x8f, 0xd0, 0x50, 0xe0);
            c.push_back(blade);
            c.push_back(Rml::PopTransformCommand{});
        }
        c.push_back(Rml::PopClipCommand{});
        const float at = motion == Motion::Slide ? static_cast<float>((clock * 13) % 200) : 0;
        c.push_back(Rml::FillRectCommand{{16 + at, 160, 30, 6}, col(250, 250, 250, 190)});
    }

    Rml::FontEngine fonts;
    std::filesystem::path dir;
    std::unique_ptr<qz::UiImageStore> images;
    qz::UiRenderBridge* active = nullptr;
    std::vector<Rml::DocumentPaint> documents;
    Rml::DisplayList list;
};

TEST_F(StillRunsPixelTest, EveryFrameMatchesTheDocumentPlayedWhole) {
    qz::UiRenderBridge bridge(renderer, fonts, *images);
    qz::UiRenderBridge whole(renderer, fonts, *images);
    // Each frame shown to `whole` as a document it has not seen, which it
    // plays as it is.
    std::vector<int> copies(kFrames);
    // The glyphs of every frame are made first: the two players share the
    // font engine, and a glyph one of them made and sent to its textures
    // would not reach the other's.
    for (int f = 0; f < kFrames; ++f) {
        build(f);
        frame(whole, &copies[static_cast<std::size_t>(f)], 1);
    }
    int partly = 0, bothEnds = 0;
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        build(f);
        const Pixels got = frame(bridge, &list, 1000 + static_cast<std::uint64_t>(f));
        partly += bridge.partlyLayered();
        bothEnds += bridge.layersDrawn() == 2;
        const Pixels expected = frame(whole, &copies[static_cast<std::size_t>(f)], 2);
        ASSERT_EQ(whole.layersDrawn(), 0);
        EXPECT_EQ(differing(got, expected), 0);
    }
    // Past the first frame (nothing kept yet), each frame drew from layers;
    // all but those whose title changed, or changed back, from two.
    EXPECT_EQ(partly, kFrames - 1);
    EXPECT_GE(bothEnds, kFrames - 1 - 2 * (kFrames / 9));
}

} // namespace stillruns

namespace stillruns {

// The window's few still commands are kept in a layer once the frames that
// change have all started with them a while; frames that change nothing
// leave that count alone; a long still run, when back, takes the short
// one's place; the board changing colour drops the layer until the new
// one has held a while. Every frame has the pixels of the window played
// whole.
TEST_F(StillRunsPixelTest, AWindowKeepsItsShortStillGroundInALayer) {
    struct Step {
        Motion motion;
        bool recolour;
    };
    constexpr int kPhase = 24;
    // Sway, then slide, then sway again; the board turns brown at the start
    // of the last phase, which sways too.
    auto step = [&](int f) {
        const int phase = f / kPhase;
        return Step{phase == 1 ? Motion::Slide : Motion::Sway, phase == 3};
    };
    constexpr int kWindowFrames = 4 * kPhase;
    // Every third frame shows the one before it again, unchanged.
    auto clockOf = [](int f) { return f % 3 == 2 ? f - 1 : f; };
    qz::UiRenderBridge bridge(renderer, fonts, *images);
    qz::UiRenderBridge whole(renderer, fonts, *images);
    std::vector<int> copies(kWindowFrames);
    for (int f = 0; f < kWindowFrames; ++f) {
        buildWindow(clockOf(f), step(f).motion, step(f).recolour);
        frame(whole, &copies[static_cast<std::size_t>(f)], 1);
    }
    std::vector<int> layered(kWindowFrames);
    for (int f = 0; f < kWindowFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        buildWindow(clockOf(f), step(f).motion, step(f).recolour);
        const Pixels got = frame(bridge, &list, 1000 + static_cast<std::uint64_t>(clockOf(f)));
        layered[static_cast<std::size_t>(f)] = bridge.layeredCommands();
        const Pixels expected = frame(whole, &copies[static_cast<std::size_t>(f)], 2);
        ASSERT_EQ(whole.layersDrawn(), 0);
        EXPECT_EQ(differing(got, expected), 0);
    }
    // In a phase that sways only the ground is drawn from a layer: not
    // before eight frames that change have started with it (up to twelve
    // frames in all), and from then on on every frame, unchanged ones
    // included. Sliding, a layer holds everything up to the marker from the
    // second frame on.
    auto groundOnly = [&](int first, int end) {
        int n = 0;
        for (int f = first; f < end; ++f) n += layered[static_cast<std::size_t>(f)] == 4;
        return n;
    };
    for (int phase : {0, 2, 3}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        const int from = phase * kPhase;
        EXPECT_EQ(groundOnly(from, from + 8), 0);
        EXPECT_EQ(groundOnly(from + 12, from + kPhase), kPhase - 12);
    }
    for (int f = kPhase + 1; f < 2 * kPhase; ++f) EXPECT_GE(layered[static_cast<std::size_t>(f)], 16) << f;
}

} // namespace stillruns

namespace stillruns {

// A window that holds still between steps of one of its pictures (a figure
// stepping a few times a second) is painted whole at each step, not drawn
// command by command at the step and painted whole a frame later: the frame
// of a step then has the very bytes of the still frames after it, and
// every frame has the pixels of the window played whole.
TEST_F(StillRunsPixelTest, APictureSteppingNowAndThenIsPaintedWholeAtItsStep) {
    constexpr int kStep = 11;
    constexpr int kSteps = 4;
    constexpr int kWindowFrames = kStep * kSteps + 2;
    // The still window of the first frame, the fourth cell's picture
    // showing frame `step` of its sprite.
    auto buildStepped = [&](int step) {
        build(0);
        int cell = 0;
        for (Rml::DisplayCommand& c : list.commands)
            if (auto* pic = std::get_if<Rml::ImageCommand>(&c); pic && cell++ == 3)
                pic->source.x = static_cast<float>(16 * (step % 4));
    };
    qz::UiRenderBridge bridge(renderer, fonts, *images);
    qz::UiRenderBridge whole(renderer, fonts, *images);
    std::vector<int> copies(kWindowFrames);
    for (int f = 0; f < kWindowFrames; ++f) {
        buildStepped(f / kStep);
        frame(whole, &copies[static_cast<std::size_t>(f)], 1);
    }
    std::vector<Pixels> got(kWindowFrames);
    for (int f = 0; f < kWindowFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        buildStepped(f / kStep);
        got[static_cast<std::size_t>(f)] = frame(bridge, &list, 1000 + static_cast<std::uint64_t>(f / kStep));
        if (f > 1 && f % kStep == 0) {
            EXPECT_EQ(bridge.layersDrawn(), 1);
            EXPECT_EQ(bridge.layeredCommands(), static_cast<int>(list.commands.size()));
        }
        const Pixels expected = frame(whole, &copies[static_cast<std::size_t>(f)], 2);
        ASSERT_EQ(whole.layersDrawn(), 0);
        EXPECT_EQ(differing(got[static_cast<std::size_t>(f)], expected), 0);
    }
    for (int s = 1; s < kSteps; ++s) {
        const std::size_t at = static_cast<std::size_t>(s * kStep);
        SCOPED_TRACE("step " + std::to_string(s));
        EXPECT_NE(got[at], got[at - 1]);
        EXPECT_TRUE(got[at] == got[at + 1]);
    }
}

} // namespace stillruns

namespace stillruns {

// A window that changes in several places: a counter among its first
// commands that changes every third frame, a glow whose opacity changes every frame,
// sparks that move every frame and of which one comes and goes (the count of
// commands after them changes), and a marker at the very end that slides
// every frame. Between them, still runs long enough for a layer of their
// own: a row of cells under the window's clip, a row of buttons that closes
// that clip, a bar of buttons drawn larger; with a long head, a strip of
// still marks before the counter too. The still runs are kept, each in its
// layer, once the commands around them have changed twice, and are then not
// painted again while those go on changing; every frame has the pixels of
// the window played whole.
class LiveCommandsPixelTest : public StillRunsPixelTest {
protected:
    void buildLive(int f, bool longHead) {
        auto& c = list.commands;
        c.clear();
        c.push_back(windowPanel({6, 6, 308, 168}));
        c.push_back(Rml::PushClipCommand{{10, 10, 300, 120}});
        for (int i = 0; longHead && i < 16; ++i)
            c.push_back(Rml::FillRectCommand{{80 + 14.0f * static_cast<float>(i), 12, 10, 12 + static_cast<float>(i % 3)},
                                             col(40 + 12 * i, 200 - 8 * i, 120, 200)});
        c.push_back(qz::test::textRun(fonts, std::to_string(1 + (f / 3) % 3) + " FPS", 14, 22, 11,
                                      col(0xc8, 0xc8, 0xc8)));
        // Cells reaching past the clip's bottom: drawn without it, they show.
        cellRow(14, 29, {0, 30, 26, 30}, 3);
        c.push_back(Rml::PushOpacityCommand{0.2f + 0.1f * static_cast<float>(f % 6)});
        c.push_back(Rml::FillRoundedRectCommand{{40, 62, 240, 24}, {12, 12, 12, 12}, col(255, 230, 120)});
        c.push_back(Rml::PopOpacityCommand{});
        for (int i = 0; i < 8; ++i) {
            const Rml::Rectanglef button{14 + 37.0f * static_cast<float>(i), 118, 34, 20};
            c.push_back(Rml::FillRectCommand{button, col(0x2a, 0x1c, 0x0c, 0xc8)});
            if (i == 4) c.push_back(Rml::PopClipCommand{});
            c.push_back(frameAround(button, 1, col(0xd6, 0xac, 0x5c), 2));
        }
        // The sparks: the third only on frames not a multiple of four.
        for (int s = 0; s < 4; ++s) {
            if (s == 2 && f % 4 == 0) continue;
            c.push_back(Rml::PushOpacityCommand{0.3f + 0.12f * static_cast<float>((f + s) % 5)});
            const float x = 30 + 60.0f * static_cast<float>(s) + static_cast<float>((f * 7 + s * 13) % 40);
            c.push_back(Rml::FillRectCommand{{x, 90 + 4.0f * static_cast<float>(s), 6, 6}, col(255, 120, 40)});
            c.push_back(Rml::PopOpacityCommand{});
        }
        c.push_back(Rml::PushTransformCommand{Rml::Matrix2f::translate(160, 156) * Rml::Matrix2f::scale(1.1f, 1.1f) *
                                              Rml::Matrix2f::translate(-160, -156)});
        for (int i = 0; i < 9; ++i) {
            const Rml::Rectanglef button{20 + 31.0f * static_cast<float>(i), 146, 28, 18};
            c.push_back(frameAround(button, 1, col(0xd6, 0xac, 0x5c), 3));
            c.push_back(Rml::FillRectCommand{button, col(0x6a, 0x48, 0x20, 0xd0)});
        }
        c.push_back(Rml::PopTransformCommand{});
        c.push_back(
            Rml::FillRectCommand{{10 + static_cast<float>((f * 9) % 280), 168, 20, 4}, col(250, 250, 250, 190)});
    }
};

struct LiveCase {
    const char* name;
    bool longHead;
    int layers;    // drawn every frame once warm
    int layered;   // commands drawn from them
};

// The cells (20 commands), the buttons (17) and the bar (20); with a long
// head, the commands before the counter (18) in a layer too.
const LiveCase kLiveCases[] = {
    {"short head", false, 3, 20 + 17 + 20},
    {"long head", true, 4, 18 + 20 + 17 + 20},
};

TEST_F(LiveCommandsPixelTest, StillRunsBetweenChangingCommandsAreKeptAndNotPaintedAgain) {
    constexpr int kLiveFrames = 48;
    // By then the counter has changed twice and every run has been painted.
    constexpr int kWarm = 10;
    for (const LiveCase& live : kLiveCases) {
        SCOPED_TRACE(live.name);
        qz::UiRenderBridge bridge(renderer, fonts, *images);
        qz::UiRenderBridge whole(renderer, fonts, *images);
        std::vector<int> copies(kLiveFrames);
        for (int f = 0; f < kLiveFrames; ++f) {
            buildLive(f, live.longHead);
            frame(whole, &copies[static_cast<std::size_t>(f)], 1);
        }
        int counterChanges = 0;
        for (int f = 0; f < kLiveFrames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            buildLive(f, live.longHead);
            const Pixels got = frame(bridge, &list, 1000 + static_cast<std::uint64_t>(f));
            const int painted = bridge.layersPainted(), drawn = bridge.layersDrawn();
            const int layered = bridge.layeredCommands();
            const Pixels expected = frame(whole, &copies[static_cast<std::size_t>(f)], 2);
            ASSERT_EQ(whole.layersDrawn(), 0);
            EXPECT_EQ(differing(got, expected), 0);
            if (f < kWarm) continue;
            counterChanges += f % 3 == 0;
            // Each still run from its layer, and none of them painted again.
            EXPECT_EQ(painted, 0);
            EXPECT_EQ(drawn, live.layers);
            EXPECT_EQ(layered, live.layered);
        }
        EXPECT_GE(counterChanges, 10);
    }
}

} // namespace stillruns

namespace stillruns {

// A window zoomed to the screen whose few still commands sit between two
// that change every frame: a box that blinks and a marker that slides. Three
// still commands that cover most of the window (its ground, plate and frame)
// cost more played than drawn from a layer and are kept in one; three small
// boxes are not, however long they hold. Every frame has the pixels of the
// window played whole.
struct ShortRunCase {
    const char* name;
    bool large;  // and so kept, in one layer drawn every frame once warm
};

const ShortRunCase kShortRunCases[] = {{"ground, plate and frame", true}, {"three small boxes", false}};

TEST_F(StillRunsPixelTest, AShortStillRunIsKeptForTheAreaItCovers) {
    constexpr int kRunFrames = 30;
    constexpr int kWarm = 4;
    auto buildRun = [&](int f, bool large) {
        auto& c = list.commands;
        c.clear();
        c.push_back(Rml::PushTransformCommand{Rml::Matrix2f::scale(1.5f, 1.5f)});
        c.push_back(Rml::FillRectCommand{{4, 4, 20, 10}, f % 2 ? col(250, 80, 40) : col(40, 80, 250)});
        if (large) {
            groundPlateAndFrame();
        } else {
            for (int i = 0; i < 3; ++i)
                c.push_back(Rml::FillRectCommand{{30 + 14.0f * static_cast<float>(i), 40, 10, 10},
                                                 col(0x6a, 0x48, 0x20, 0xe0)});
        }
        c.push_back(Rml::FillRectCommand{{10 + static_cast<float>((f * 7) % 150), 100, 16, 4}, col(250, 250, 250, 190)});
        c.push_back(Rml::PopTransformCommand{});
    };
    for (const ShortRunCase& run : kShortRunCases) {
        SCOPED_TRACE(run.name);
        const std::vector<Drawn> drawn = playAgainstWhole(kRunFrames, [&](int f) { buildRun(f, run.large); });
        for (int f = kWarm; f < kRunFrames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const Drawn& d = drawn[static_cast<std::size_t>(f)];
            EXPECT_EQ(d.painted, 0);
            EXPECT_EQ(d.drawn, run.large ? 1 : 0);
            EXPECT_EQ(d.layered, run.large ? 3 : 0);
        }
    }
}

} // namespace stillruns

namespace stillruns {

// Commands that come and go in two places in the same frame: a faint spark
// in its opacity group before the window's still ground, plate and frame on
// even frames, and a dot after them on odd ones. The still run between the
// two places is still found the same at each frame, kept in its layer and
// never painted again; every frame has the pixels of the window played
// whole.
TEST_F(StillRunsPixelTest, CommandsComingAndGoingOnBothSidesOfAStillRunLeaveItKept) {
    constexpr int kRunFrames = 30;
    constexpr int kWarm = 4;
    auto buildRun = [&](int f) {
        auto& c = list.commands;
        c.clear();
        c.push_back(Rml::PushTransformCommand{Rml::Matrix2f::scale(1.5f, 1.5f)});
        c.push_back(Rml::FillRectCommand{{4, 4, 20, 10}, f % 3 ? col(250, 80, 40) : col(40, 80, 250)});
        if (f % 2 == 0) {
            c.push_back(Rml::PushOpacityCommand{0.5f});
            c.push_back(Rml::FillRectCommand{{30, 4, 6, 6}, col(255, 220, 120)});
            c.push_back(Rml::PopOpacityCommand{});
        }
        groundPlateAndFrame();
        c.push_back(Rml::FillRectCommand{{10 + static_cast<float>((f * 7) % 150), 100, 16, 4}, col(250, 250, 250, 190)});
        if (f % 2 == 1) c.push_back(Rml::FillRectCommand{{190, 100, 4, 4}, col(255, 255, 255)});
        c.push_back(Rml::PopTransformCommand{});
    };
    const std::vector<Drawn> drawn = playAgainstWhole(kRunFrames, buildRun);
    for (int f = kWarm; f < kRunFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Drawn& d = drawn[static_cast<std::size_t>(f)];
        EXPECT_EQ(d.painted, 0);
        EXPECT_EQ(d.drawn, 1);
        EXPECT_EQ(d.layered, 3);
    }
}

} // namespace stillruns
