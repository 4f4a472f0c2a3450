// Where frames are drawn: straight to the window unless a screenshot or a
// backdrop blur needs the off-screen target. Both paths, and a read-back
// that draws a window frame again off-screen, give the same pixels; the
// silhouette shader takes its quads out of a shared batch in order.
#include <GL/glcorearb.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "tests/render/RenderFixture.h"

namespace qz::test {
namespace {

class RendererTargets : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        // Texels with partial alpha, so that blending and filtering show.
        texture = makeTexture(2, 2, {255, 0, 0, 255, 0, 0, 64, 128, 0, 100, 0, 200, 30, 30, 30, 60});
        ASSERT_TRUE(texture);
        frame([] {});   // applies the upload
    }

    // Every kind of quad the renderer draws: tinted, additive, rotated,
    // free, mirrored, silhouettes between normal quads in one batch, a
    // camera view, a clip rectangle, and the interface hook.
    void drawScene() {
        fill(0, 0, kWidth, kHeight, rgba(40, 60, 80));
        renderer.setCamera(-3.5f, -2.25f, 1.5f);
        renderer.drawQuad(texture, 0, 0, 20, 14, 0, 0, 1, 1, rgba(255, 255, 255));
        renderer.drawSilhouette(texture, 6, 4, 18, 12, 0, 0, 1, 1, rgba(0, 255, 128, 200));
        renderer.drawQuad(texture, 10, 8, 16, 16, 0, 0, 1, 1, rgba(200, 180, 255, 160), true);
        renderer.drawQuadRotated(texture, 20, 20, 14, 10, 27, 25, 33.0f, 0, 0, 1, 1, rgba(255, 128, 64));
        renderer.setScreenView();
        renderer.setClipRect(8, 30, 30, 20);
        renderer.drawQuadAt(texture, 2, 60, 50, 4, 28, 32, 62, 58, 0, 0, 1, 1, rgba(90, 255, 90, 230));
        renderer.clearClipRect();
        renderer.drawQuad(texture, 40, 2, 22, 22, 0, 0, 1, 1, rgba(255, 255, 255, 90), false, true);
        renderer.markUiSplit();
        renderer.drawSilhouette(texture, 44, 40, 16, 16, 0, 0, 1, 1, rgba(255, 0, 255), true);
    }

    GpuTexture texture;
};

TEST_F(RendererTargets, WindowFramesReadBackAndScreenshotFramesGiveTheSamePixels) {
    renderer.setRenderHook([&] { fill(50, 50, 10, 10, rgba(255, 255, 0, 128)); });
    const auto dir = std::filesystem::temp_directory_path() / ("qz-targets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.bmp").string();

    // Drawn straight to the window: what the window holds, and the frame
    // drawn again off-screen for the read-back.
    frame([&] { drawScene(); });
    const std::vector<std::uint8_t> replayed = pixels_;
    int w = 0, h = 0;
    const std::vector<std::uint8_t> window = renderer.readWindowPixels(w, h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);

    // The same frame with a screenshot: drawn off-screen and saved.
    renderer.requestScreenshot(path);
    frame([&] { drawScene(); });
    const std::vector<std::uint8_t> offscreen = pixels_;
    int sw = 0, sh = 0, n = 0;
    unsigned char* shot = stbi_load(path.c_str(), &sw, &sh, &n, 4);
    ASSERT_NE(shot, nullptr) << stbi_failure_reason();
    const std::vector<std::uint8_t> saved(shot, shot + static_cast<std::size_t>(sw) * sh * 4);
    stbi_image_free(shot);
    // The window shows the off-screen frame too.
    const std::vector<std::uint8_t> presented = renderer.readWindowPixels(w, h);
    renderer.setRenderHook(nullptr);
    std::filesystem::remove_all(dir);

    // Compared as RGB: a window without an alpha channel reads as opaque,
    // and every frame is opaque anyway.
    auto rgbDiffers = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size()) return -2;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (i % 4 != 3 && a[i] != b[i]) return static_cast<int>(i / 4);
        return -1;
    };
    EXPECT_EQ(rgbDiffers(window, replayed), -1) << "window against read-back";
    EXPECT_EQ(rgbDiffers(window, offscreen), -1) << "window against off-screen";
    EXPECT_EQ(rgbDiffers(saved, offscreen), -1) << "screenshot file against off-screen";
    EXPECT_EQ(rgbDiffers(presented, offscreen), -1) << "presented off-screen frame";
    // The scene is not trivially uniform: the checks above compare something.
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = at(x, y);
            if (p.r != 40 || p.g != 60 || p.b != 80) ++drawn;
        }
    EXPECT_GT(drawn, kWidth * kHeight / 4);
}

TEST_F(RendererTargets, ReadingBackTwiceGivesTheSameFrame) {
    frame([&] { drawScene(); });
    const std::vector<std::uint8_t> first = pixels_;
    int w = 0, h = 0;
    EXPECT_EQ(renderer.readPixels(w, h), first);
    // Textures queued after the frame change nothing in the frame read back.
    const std::vector<std::uint8_t> black(2 * 2 * 4, 0);
    renderer.uploadTexture(texture, 0, 0, 2, 2, black.data());
    EXPECT_EQ(renderer.readPixels(w, h), first);
}

// Fragments drawn while `read` runs, counted by the context's own query.
int samplesDrawnBy(const std::function<void()>& read) {
    auto gen = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
    auto begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
    auto end = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
    auto result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    auto remove = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
    if (!gen || !begin || !end || !result || !remove) return -1;
    GLuint query = 0;
    gen(1, &query);
    begin(GL_SAMPLES_PASSED, query);
    read();
    end(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    result(query, GL_QUERY_RESULT, &samples);
    remove(1, &query);
    return static_cast<int>(samples);
}

// The headless driver's window has a single buffer, which keeps the frame
// presented: the presented frame's read-back copies it from there, drawing
// nothing again, and gives the pixels of the frame drawn off-screen, for a
// frame drawn straight to the window and for one that began off-screen for
// its blur.
TEST_F(RendererTargets, APresentedFrameIsReadFromAWindowThatKeepsItWithoutDrawingItAgain) {
    auto getInteger = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ASSERT_NE(getInteger, nullptr);
    GLint doubled = GL_TRUE;
    getInteger(GL_DOUBLEBUFFER, &doubled);
    ASSERT_EQ(doubled, GL_FALSE) << "the offscreen driver's window was single-buffered";
    renderer.setRenderHook([&] { fill(50, 50, 10, 10, rgba(255, 255, 0, 128)); });
    for (const bool backdrop : {false, true}) {
        SCOPED_TRACE(backdrop ? "backdrop frame" : "window frame");
        ASSERT_TRUE(renderer.beginFrame());
        drawScene();
        if (backdrop) {
            renderer.markBackdrop(rgba(255, 255, 255, 96));
            fill(20, 20, 12, 12, rgba(0, 255, 0, 200));
        }
        renderer.endFrame();
        int w = 0, h = 0;
        std::vector<std::uint8_t> presented;
        EXPECT_EQ(samplesDrawnBy([&] { EXPECT_TRUE(renderer.readPresentedPixels(presented, w, h)); }), 0);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        // The frame drawn once more off-screen, as readPixels does: the query counts a redraw.
        std::vector<std::uint8_t> redrawn;
        EXPECT_GT(samplesDrawnBy([&] { redrawn = renderer.readPixels(w, h); }), 0);
        ASSERT_EQ(presented.size(), redrawn.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < presented.size(); i += 4)
            if (presented[i] != redrawn[i] || presented[i + 1] != redrawn[i + 1] || presented[i + 2] != redrawn[i + 2])
                ++differing;
        EXPECT_EQ(differing, 0u);
    }
    renderer.setRenderHook(nullptr);
}

TEST_F(RendererTargets, SilhouettesInsideABatchKeepTheirPlaceInTheOrder) {
    // One batch: normal, silhouette, normal, each over the one before.
    const GpuTexture& white = renderer.whiteTexture;
    frame([&] {
        renderer.drawQuad(white, 0, 0, 40, 40, 0, 0, 1, 1, rgba(255, 0, 0));
        renderer.drawSilhouette(white, 10, 10, 40, 40, 0, 0, 1, 1, rgba(0, 255, 0));
        renderer.drawQuad(white, 20, 20, 40, 40, 0, 0, 1, 1, rgba(0, 0, 255));
        renderer.drawSilhouette(white, 30, 30, 10, 10, 0, 0, 1, 1, rgba(255, 255, 255));
    });
    EXPECT_EQ(renderer.frameBatches, 1);
    EXPECT_RGB_NEAR(at(5, 5), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(15, 15), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(at(25, 25), 0, 0, 255, 0);
    EXPECT_RGB_NEAR(at(35, 35), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(45, 45), 0, 0, 255, 0);
    EXPECT_RGB_NEAR(at(45, 12), 0, 255, 0, 0);
}

// The framebuffer objects of the context whose colour attachment is the
// texture named `name`, found by asking every framebuffer name in use.
int framebuffersHolding(unsigned name) {
    auto isFramebuffer = reinterpret_cast<PFNGLISFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glIsFramebuffer"));
    auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    auto attachment = reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>(
        SDL_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"));
    auto getInteger = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
    if (!isFramebuffer || !bind || !attachment || !getInteger) return -1;
    GLint drawn = 0, read = 0;
    getInteger(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    getInteger(GL_READ_FRAMEBUFFER_BINDING, &read);
    int holding = 0;
    for (GLuint fb = 1; fb < 512; ++fb) {
        if (!isFramebuffer(fb)) continue;
        bind(GL_FRAMEBUFFER, fb);
        GLint type = 0, object = 0;
        attachment(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_TEXTURE)
            attachment(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &object);
        if (type == GL_TEXTURE && static_cast<unsigned>(object) == name) ++holding;
    }
    bind(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    return holding;
}

// A layer is painted into a target of its own and drawn from a texture that
// only receives the painted pixels: the software rasteriser holds a target
// it drew into for a while, and a sampled texture held so makes each frame
// that draws it end the work queued before it. The frames are those the
// quads give, painted or kept, at any size the layer takes.
TEST_F(RendererTargets, LayersAreDrawnFromATextureNoFramebufferHolds) {
    struct Case {
        const char* name;
        float x, y, w, h;  // the layer's content, in window pixels
    };
    const Case cases[] = {{"small", 6, 5, 30, 22}, {"wide", 2, 20, 58, 30}, {"small again", 6, 5, 30, 22}};
    GpuTexture layer;
    LayerArea area;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = [&] {
            renderer.setScreenView();
            fill(c.x, c.y, c.w, c.h, rgba(200, 40, 40));
            fill(c.x + 4, c.y + 3, c.w / 2, c.h / 2, rgba(20, 120, 200, 128));
            renderer.drawQuad(texture, c.x + c.w / 2, c.y + 2, 12, 12, 0, 0, 1, 1, rgba(255, 255, 255));
        };
        auto background = [&] { fill(0, 0, kWidth, kHeight, rgba(40, 60, 80)); };
        frame([&] {
            background();
            content();
        });
        const std::vector<std::uint8_t> direct = pixels_;
        frame([&] {
            background();
            ASSERT_TRUE(renderer.drawToLayer(layer, area, content));
            renderer.drawLayer(layer, area);
        });
        const std::vector<std::uint8_t> painted = pixels_;
        frame([&] {
            background();
            renderer.drawLayer(layer, area);
        });
        const std::vector<std::uint8_t> kept = pixels_;
        ASSERT_TRUE(layer);
        EXPECT_EQ(area.width, static_cast<int>(c.w));
        EXPECT_EQ(framebuffersHolding(layer.texture->name), 0);
        EXPECT_EQ(kept, painted);
        // Composed first in eight bits, the translucent quad may round by one or two.
        ASSERT_EQ(direct.size(), kept.size());
        int worst = 0, changed = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            worst = std::max(worst, std::abs(int(direct[i]) - int(kept[i])));
            if (i % 4 == 0 && (kept[i] != 40 || kept[i + 1] != 60 || kept[i + 2] != 80)) ++changed;
        }
        EXPECT_LE(worst, 3);
        EXPECT_GT(changed, static_cast<int>(c.w * c.h) / 2);
    }
    renderer.releaseTexture(layer);
}

// A layer is drawn only where its tiles hold pixels. Tiles cut by the
// layer's edge may be an odd number of pixels wide: a pixel in the last
// column of such a tile, alone in it, still shows.
TEST_F(RendererTargets, ALayerShowsAPixelAloneAtTheEndOfAnOddWidthTile) {
    struct Case {
        const char* name;
        float left;   // the layer's left edge: the first tile runs from it to x = 16
    };
    const Case cases[] = {{"thirteen wide", 3}, {"one wide", 15}, {"even", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = [&] {
            renderer.setScreenView();
            fill(c.left, 2, 1, 1, rgba(250, 250, 0));         // sets the left edge, in the top tile row
            fill(15, 20, 1, 30, rgba(200, 40, 40));           // the tile's last column, rows below
            fill(30, 40, 5, 5, rgba(20, 120, 200));
        };
        auto background = [&] { fill(0, 0, kWidth, kHeight, rgba(40, 60, 80)); };
        frame([&] {
            background();
            content();
        });
        const std::vector<std::uint8_t> direct = pixels_;
        GpuTexture layer;
        LayerArea area;
        frame([&] {
            background();
            ASSERT_TRUE(renderer.drawToLayer(layer, area, content));
        });
        frame([&] {
            background();
            renderer.drawLayer(layer, area);
        });
        EXPECT_EQ(area.x, static_cast<int>(c.left));
        EXPECT_RGB_NEAR(at(15, 30), 200, 40, 40, 0);
        EXPECT_EQ(pixels_, direct);
        renderer.releaseTexture(layer);
    }
}

// A veil over the window (a dialog's) is drawn where whole rasteriser tiles
// of its layer hold one translucent colour as a fill of that colour, with
// no texture fetch, and gives the very pixels the layer's texture gives:
// for colours whose premultiplying rounds and for the alpha the silhouettes
// use. Where a picture lies on the veil the tile is drawn from the layer,
// as an opaque one is.
TEST_F(RendererTargets, AVeilLayerIsFilledWithItsColourAndLooksTheSame) {
    struct Case {
        const char* name;
        std::uint32_t veil;
        bool picture;  // one on the veil, inside the window's one rasteriser tile
        bool solid;    // drawn as a fill
    };
    const Case cases[] = {{"dark veil", rgba(0, 0, 0, 140), false, true},
                          {"coloured, rounding", rgba(201, 77, 13, 97), false, true},
                          {"faint", rgba(255, 255, 255, 3), false, true},
                          // A quad's alpha 1 marks a silhouette: drawn with 2 instead.
                          {"the silhouettes' alpha", rgba(90, 40, 200, 1), false, true},
                          {"a picture on it", rgba(201, 77, 13, 97), true, false},
                          {"opaque, copied", rgba(90, 40, 200, 255), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = [&] {
            renderer.setScreenView();
            fill(0, 0, kWidth, kHeight, c.veil);
            if (c.picture) renderer.drawQuad(texture, 20, 18, 20, 20, 0, 0, 1, 1, rgba(255, 255, 255));
        };
        // A background that is not one colour, so a fill of the wrong place shows.
        auto background = [&] {
            fill(0, 0, kWidth, kHeight, rgba(40, 60, 80));
            fill(8, 40, 50, 10, rgba(230, 200, 20));
        };
        GpuTexture layer;
        LayerArea area;
        frame([&] {
            background();
            ASSERT_TRUE(renderer.drawToLayer(layer, area, content));
        });
        frame([&] {
            background();
            for (const LayerPart& part : area.parts) {
                LayerArea one{area.x, area.y, area.width, area.height, {part}};
                one.parts[0].solid = 0;  // drawn from the texture
                renderer.drawLayer(layer, one);
            }
        });
        const std::vector<std::uint8_t> textured = pixels_;
        frame([&] {
            background();
            renderer.drawLayer(layer, area);
        });
        EXPECT_EQ(pixels_, textured);
        int solid = 0, covered = 0;
        for (const LayerPart& part : area.parts) {
            covered += part.width * part.height;
            if (part.solid != 0) solid += part.width * part.height;
        }
        EXPECT_EQ(covered, kWidth * kHeight);
        EXPECT_EQ(solid, c.solid ? kWidth * kHeight : 0);
        renderer.releaseTexture(layer);
    }
}

TEST_F(RendererTargets, BackdropFramesStillBlurAndTheNextFrameIsSharp) {
    frame([&] {
        fill(0, 0, 32, 64, rgba(255, 255, 255));
        renderer.markBackdrop(rgba(255, 255, 255));
    });
    const int blurred = at(32, 30).r;
    EXPECT_GT(blurred, 20);
    EXPECT_LT(blurred, 235);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> window = renderer.readWindowPixels(w, h);
    ASSERT_EQ(window.size(), pixels_.size());
    EXPECT_EQ(window[(30 * kWidth + 32) * 4], blurred);

    frame([&] { fill(0, 0, 32, 64, rgba(255, 255, 255)); });
    EXPECT_RGB_NEAR(at(31, 30), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(32, 30), 0, 0, 0, 0);
    const std::vector<std::uint8_t> sharp = renderer.readWindowPixels(w, h);
    EXPECT_EQ(sharp[(30 * kWidth + 32) * 4], 0);
    EXPECT_EQ(sharp[(30 * kWidth + 31) * 4], 255);
}

// A backdrop frame is drawn off-screen only up to its blur and goes on in
// the window; whatever the tint, the window ends with the same pixels as
// the frame drawn off-screen from start to end for the read-back.
TEST_F(RendererTargets, BackdropFramesShowInTheWindowAsDrawnWhollyOffscreen) {
    renderer.setRenderHook([&] { fill(50, 50, 10, 10, rgba(255, 255, 0, 128)); });
    const std::uint32_t tints[] = {rgba(230, 230, 230), rgba(255, 255, 255, 96), rgba(0, 0, 0, 0)};
    for (std::uint32_t tint : tints) {
        SCOPED_TRACE(tint);
        frame([&] {
            drawScene();
            renderer.markBackdrop(tint);
            fill(20, 20, 12, 12, rgba(0, 255, 0, 200));
        });
        int w = 0, h = 0;
        const std::vector<std::uint8_t> window = renderer.readWindowPixels(w, h);
        ASSERT_EQ(window.size(), pixels_.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < window.size(); i += 4)
            if (window[i] != pixels_[i] || window[i + 1] != pixels_[i + 1] || window[i + 2] != pixels_[i + 2])
                ++differing;
        EXPECT_EQ(differing, 0u);
        // Drawn after the mark: sharp, over the blur.
        EXPECT_GT(at(26, 26).g, 150);
    }
    renderer.setRenderHook(nullptr);
}

// Quads in their texture's own colours (opaque white) and tinted ones share
// batches and merged draw calls; each keeps its colour.
TEST_F(RendererTargets, OpaqueWhiteAndTintedQuadsKeepTheirColoursInOneCall) {
    const GpuTexture grey = makeTexture(1, 1, {200, 200, 200, 255});
    const GpuTexture blue = makeTexture(1, 1, {0, 0, 200, 255});
    frame([] {});
    struct Case {
        const char* name;
        bool alternate;   // every other quad on the second texture: merged calls
        int tinted;       // the quad drawn in red
        int drawCalls;
    };
    const Case cases[] = {
        {"one batch, tinted last", false, 7, 1},
        {"one batch, tinted first", false, 0, 1},
        {"merged pages, tinted in the middle", true, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame([&] {
            for (int i = 0; i < 8; ++i)
                renderer.drawQuad(c.alternate && i % 2 ? blue : grey, static_cast<float>(i * 8), 0, 6, 6, 0, 0, 1, 1,
                                  i == c.tinted ? rgba(255, 0, 0) : rgba(255, 255, 255));
        });
        EXPECT_EQ(renderer.frameDrawCalls, c.drawCalls);
        for (int i = 0; i < 8; ++i) {
            const bool onBlue = c.alternate && i % 2;
            const int r = onBlue ? 0 : 200, b = onBlue ? 200 : (i == c.tinted ? 0 : 200);
            SCOPED_TRACE(i);
            EXPECT_RGB_NEAR(at(i * 8 + 3, 3), r, i == c.tinted || onBlue ? 0 : 200, b, 1);
        }
    }
}

// Quads alternating between two textures: where they do not overlap, one
// texture's quads are drawn together; where they do, the order of
// appending still decides every pixel.
struct MergeCase {
    const char* name;
    // (x, y, texture index) of 8 x 8 quads, in drawing order.
    std::vector<std::array<int, 3>> quads;
    int drawCalls;
};

TEST_F(RendererTargets, QuadsOfOnePageAreDrawnTogetherOnlyWhereOrderCannotShow) {
    // Half-transparent colours: a swapped pair of overlapping quads would
    // blend to a different colour.
    const GpuTexture red = makeTexture(1, 1, {128, 0, 0, 128});
    const GpuTexture blue = makeTexture(1, 1, {0, 0, 128, 128});
    const GpuTexture* pages[2] = {&red, &blue};
    frame([] {});
    // `count` quads `step` pixels apart, rows of 6 ten pixels apart.
    auto grid = [](int y, int count, int step) {
        std::vector<std::array<int, 3>> out;
        for (int i = 0; i < count; ++i) out.push_back({(i % 6) * step, y + (i / 6) * 10, i % 2});
        return out;
    };
    // Two pixels apart: no shared pixel even after rounding.
    std::vector<std::array<int, 3>> mixed = grid(0, 8, 10);
    // Then a row where each quad covers part of the one before; the first
    // two still join the groups above, every later one must stay in order.
    for (const auto& q : grid(40, 6, 5)) mixed.push_back(q);
    const MergeCase cases[] = {
        {"apart", grid(0, 12, 10), 2},
        {"each overlapping the one before", grid(20, 6, 5), 6},
        {"apart then overlapping", mixed, 2 + 4},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame([&] {
            for (const auto& q : c.quads)
                renderer.drawQuad(*pages[q[2]], static_cast<float>(q[0]), static_cast<float>(q[1]), 8, 8, 0, 0, 1, 1,
                                  rgba(255, 255, 255));
        });
        EXPECT_EQ(renderer.frameBatches, static_cast<int>(c.quads.size()));
        EXPECT_EQ(renderer.frameDrawCalls, c.drawCalls);
        // Every pixel as blending the quads over black in their order gives.
        std::vector<std::array<int, 3>> expected(static_cast<std::size_t>(kWidth) * kHeight, {0, 0, 0});
        for (const auto& q : c.quads)
            for (int y = q[1]; y < q[1] + 8 && y < kHeight; ++y)
                for (int x = q[0]; x < q[0] + 8 && x < kWidth; ++x) {
                    auto& p = expected[static_cast<std::size_t>(y) * kWidth + x];
                    const int src[3] = {q[2] == 0 ? 128 : 0, 0, q[2] == 1 ? 128 : 0};
                    for (int k = 0; k < 3; ++k) p[k] = src[k] + (p[k] * 127 + 127) / 255;
                }
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb got = at(x, y);
                const auto& want = expected[static_cast<std::size_t>(y) * kWidth + x];
                if (std::abs(got.r - want[0]) > 1 || std::abs(got.g - want[1]) > 1 || std::abs(got.b - want[2]) > 1)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace qz::test
