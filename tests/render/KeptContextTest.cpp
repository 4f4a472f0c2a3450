// A renderer started on the GPU context another renderer kept at shutdown
// works as one on a context of its own: it draws on its own window, at that
// window's size, what a new context draws there, and has nothing left of the
// renderer before.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "app/render/Renderer.h"
#include "render/RenderFixture.h"
#include "support/LogCapture.h"

namespace qz::test {
namespace {

struct Picture {
    std::vector<std::uint8_t> scene;   // read back through the off-screen target
    std::vector<std::uint8_t> window;  // the window's own framebuffer
    int width = 0, height = 0;
};

class KeptContextTest : public ::testing::Test {
protected:
    // The GL library is held loaded, as a program keeping a context does:
    // closing its last window would otherwise unload it and end the context.
    // The context the fixtures of other cases keep goes first, with its hold
    // on the library: these cases hold and let go of it themselves.
    void SetUp() override {
        letKeptVideoGo();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
        libraryHeld = true;
    }

    void TearDown() override {
        for (Renderer* r : {&first, &kept, &fresh}) r->shutdown();
        for (SDL_Window* w : windows) SDL_DestroyWindow(w);
        letLibraryGo();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void letLibraryGo() {
        if (libraryHeld) SDL_GL_UnloadLibrary();
        libraryHeld = false;
    }

    SDL_Window* window(int w, int h) {
        Renderer::setWindowAttributes();
        SDL_Window* made = SDL_CreateWindow("kept-context", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        EXPECT_NE(made, nullptr) << SDL_GetError();
        if (made) windows.push_back(made);
        return made;
    }

    void closeWindow(SDL_Window* w) {
        std::erase(windows, w);
        SDL_DestroyWindow(w);
    }

    // Solid shapes, a picture, a silhouette (its program is built on first
    // use), a layer and a backdrop blur under the last shapes: every program
    // and target the device has.
    static void drawScene(Renderer& r, GpuTexture& picture, GpuTexture& layer) {
        if (!picture) {
            std::vector<std::uint8_t> px(8 * 8 * 4);
            for (int i = 0; i < 64; ++i) {
                const bool on = ((i % 8) + (i / 8)) % 2 == 0;
                px[static_cast<std::size_t>(i) * 4 + 0] = on ? 200 : 20;
                px[static_cast<std::size_t>(i) * 4 + 1] = on ? 40 : 160;
                px[static_cast<std::size_t>(i) * 4 + 2] = 90;
                px[static_cast<std::size_t>(i) * 4 + 3] = 255;
            }
            picture = r.createTexture(8, 8);
            r.uploadTexture(picture, 0, 0, 8, 8, px.data());
        }
        r.drawQuad(r.whiteTexture, 0, 0, 40, 30, 0, 0, 1, 1, rgba(30, 200, 60));
        r.drawQuad(picture, 10, 8, 32, 32, 0, 0, 1, 1, rgba(255, 255, 255));
        r.drawSilhouette(picture, 30, 4, 16, 16, 0, 0, 1, 1, rgba(250, 250, 0, 180));
        r.markBackdrop(rgba(0, 0, 80, 120));
        LayerArea area;
        r.drawToLayer(layer, area, [&] { r.drawQuad(r.whiteTexture, 50, 20, 20, 12, 0, 0, 1, 1, rgba(240, 90, 10, 200)); });
        r.drawLayer(layer, area);
    }

    // One frame straight to the window (no blur mark) and one with the blur,
    // read back both ways.
    static Picture drawFrames(Renderer& r, SDL_Window* w) {
        Picture out;
        GpuTexture picture, layer;
        EXPECT_TRUE(r.beginFrame());
        r.drawQuad(r.whiteTexture, 4, 4, 24, 24, 0, 0, 1, 1, rgba(10, 120, 250));
        r.endFrame();
        int ww = 0, wh = 0;
        out.window = r.readWindowPixels(ww, wh);
        EXPECT_TRUE(r.beginFrame());
        drawScene(r, picture, layer);
        r.endFrame();
        out.scene = r.readPixels(out.width, out.height);
        int sw = 0, sh = 0;
        SDL_GetWindowSize(w, &sw, &sh);
        EXPECT_EQ(out.width, sw);
        EXPECT_EQ(out.height, sh);
        EXPECT_EQ(ww, sw);
        EXPECT_EQ(wh, sh);
        r.releaseTexture(picture);
        r.releaseTexture(layer);
        return out;
    }

    Renderer first, kept, fresh;
    std::vector<SDL_Window*> windows;
    bool libraryHeld = false;
};

constexpr const char* kRefused = "contexto guardado recusado";

TEST_F(KeptContextTest, DrawsOnItsNewWindowWhatANewContextDraws) {
    // Sizes that differ both ways, so that nothing sized for the first
    // window fits the next.
    const struct {
        int w1, h1, w2, h2;
    } sizes[] = {{64, 64, 96, 48}, {120, 90, 40, 70}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(::testing::Message() << s.w1 << "x" << s.h1 << " then " << s.w2 << "x" << s.h2);
        KeptGpuContext context;
        SDL_Window* w1 = window(s.w1, s.h1);
        ASSERT_TRUE(first.init(w1)) << first.lastError();
        const std::uint64_t firstSerial = first.deviceSerial();
        const Picture before = drawFrames(first, w1);
        ASSERT_FALSE(before.scene.empty());
        first.shutdown(context);
        EXPECT_FALSE(first.ready());
        ASSERT_FALSE(context.empty()) << "the context was kept";
        closeWindow(w1);

        SDL_Window* w2 = window(s.w2, s.h2);
        LogCapture log;
        ASSERT_TRUE(kept.init(w2, context)) << kept.lastError();
        EXPECT_FALSE(log.contains(kRefused)) << log.all();
        EXPECT_TRUE(context.empty()) << "the renderer took the kept context";
        EXPECT_NE(kept.deviceSerial(), firstSerial) << "caches of the last renderer's textures must drop them";
        int w = -1, h = -1;
        EXPECT_TRUE(kept.readPixels(w, h).empty()) << "no frame of the renderer before";
        EXPECT_TRUE(kept.readWindowPixels(w, h).empty()) << "no frame begun on this window yet";
        EXPECT_EQ(kept.pendingUploadCount(), 0);

        SDL_Window* w3 = window(s.w2, s.h2);
        ASSERT_TRUE(fresh.init(w3)) << fresh.lastError();
        const Picture reused = drawFrames(kept, w2);
        const Picture made = drawFrames(fresh, w3);
        ASSERT_EQ(reused.width, made.width);
        ASSERT_EQ(reused.height, made.height);
        EXPECT_TRUE(reused.scene == made.scene) << "the read-back frame differs from a new context's";
        EXPECT_TRUE(reused.window == made.window) << "the window's pixels differ from a new context's";

        // And it can be kept again in turn.
        kept.shutdown(context);
        ASSERT_FALSE(context.empty());
        fresh.shutdown();
        closeWindow(w2);
        closeWindow(w3);
        SDL_Window* w4 = window(s.w1, s.h1);
        ASSERT_TRUE(kept.init(w4, context)) << kept.lastError();
        EXPECT_FALSE(log.contains(kRefused)) << log.all();
        const Picture again = drawFrames(kept, w4);
        EXPECT_TRUE(again.scene == before.scene) << "the first window's frame, drawn a third time";
        EXPECT_TRUE(again.window == before.window);
        kept.shutdown();
        closeWindow(w4);
    }
}

// A kept context whose display ended with its last window (nothing held
// the GL library) cannot go on: the renderer says so and makes its own,
// which draws what any new one draws.
TEST_F(KeptContextTest, AContextWhoseDisplayEndedIsReplaced) {
    KeptGpuContext context;
    SDL_Window* w1 = window(48, 40);
    ASSERT_TRUE(first.init(w1));
    first.shutdown(context);
    letLibraryGo();
    closeWindow(w1);
    ASSERT_FALSE(context.empty());

    SDL_Window* w2 = window(48, 40);
    SDL_Window* w3 = window(48, 40);
    LogCapture log;
    ASSERT_TRUE(kept.init(w2, context)) << kept.lastError();
    EXPECT_TRUE(log.contains(kRefused)) << log.all();
    EXPECT_TRUE(context.empty());
    ASSERT_TRUE(fresh.init(w3));
    const Picture reused = drawFrames(kept, w2);
    const Picture made = drawFrames(fresh, w3);
    EXPECT_TRUE(reused.scene == made.scene);
    EXPECT_TRUE(reused.window == made.window);
}

// A context kept and never taken is destroyed with what keeps it, its
// window gone long before.
TEST_F(KeptContextTest, AKeptContextGoesWithItsHolder) {
    SDL_Window* w1 = window(32, 32);
    ASSERT_TRUE(first.init(w1));
    {
        KeptGpuContext context;
        first.shutdown(context);
        closeWindow(w1);
        ASSERT_FALSE(context.empty());
    }
    SDL_Window* w2 = window(32, 32);
    KeptGpuContext none;
    ASSERT_TRUE(kept.init(w2, none)) << "an empty holder: a context of its own";
    EXPECT_TRUE(kept.ready());
    const Picture p = drawFrames(kept, w2);
    EXPECT_EQ(p.width, 32);
}

}  // namespace
}  // namespace qz::test
