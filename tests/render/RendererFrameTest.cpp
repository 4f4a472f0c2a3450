// Frame-level behaviour: batches and counters, the UI split with the render
// hook, the backdrop blur, the upload queue, screenshots and failures.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

#include "app/gpu/Device.h"
#include "tests/render/RenderFixture.h"

namespace qz::test {
namespace {

using RendererFrame = RenderTest;

struct BatchCase {
    const char* name;
    std::function<void(Renderer&, const GpuTexture&, const GpuTexture&)> draw;
    int batches;
    int quads;
};

TEST_F(RendererFrame, BatchesSplitOnTextureViewAndClipOnly) {
    GpuTexture a = renderer.createTexture(4, 4);
    GpuTexture b = renderer.createTexture(4, 4);
    auto quad = [](Renderer& r, const GpuTexture& t) { r.drawQuad(t, 0, 0, 4, 4, 0, 0, 1, 1, rgba(255, 255, 255)); };
    const BatchCase cases[] = {
        {"empty frame", [](Renderer&, const GpuTexture&, const GpuTexture&) {}, 0, 0},
        {"one texture", [&](Renderer& r, const GpuTexture& x, const GpuTexture&) { quad(r, x); quad(r, x); quad(r, x); }, 1, 3},
        {"texture changes", [&](Renderer& r, const GpuTexture& x, const GpuTexture& y) { quad(r, x); quad(r, x); quad(r, y); quad(r, x); }, 3, 4},
        {"null texture draws nothing", [&](Renderer& r, const GpuTexture& x, const GpuTexture&) { quad(r, x); quad(r, GpuTexture{}); quad(r, x); }, 1, 2},
        {"rotated, free and silhouette quads share the batch",
         [&](Renderer& r, const GpuTexture& x, const GpuTexture&) {
             quad(r, x);
             r.drawQuadRotated(x, 0, 0, 4, 4, 2, 2, 30, 0, 0, 1, 1, rgba(1, 2, 3));
             r.drawQuadAt(x, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, rgba(1, 2, 3), true);
             r.drawSilhouette(x, 0, 0, 4, 4, 0, 0, 1, 1, rgba(1, 2, 3));
         }, 1, 4},
        {"view changes",
         [&](Renderer& r, const GpuTexture& x, const GpuTexture&) {
             quad(r, x);
             r.setCamera(10, 10, 1);
             quad(r, x);
             r.setScreenZoom(5, 5, 2);
             quad(r, x);
         }, 3, 3},
        {"the same view again keeps the batch",
         [&](Renderer& r, const GpuTexture& x, const GpuTexture&) {
             r.setCamera(10, 10, 2);
             quad(r, x);
             r.setCamera(10, 10, 2);
             quad(r, x);
         }, 1, 2},
        {"clip changes",
         [&](Renderer& r, const GpuTexture& x, const GpuTexture&) {
             quad(r, x);
             r.setClipRect(0, 0, 8, 8);
             quad(r, x);
             r.clearClipRect();
             quad(r, x);
         }, 3, 3},
        {"view change with no quad in between",
         [&](Renderer& r, const GpuTexture& x, const GpuTexture&) {
             r.setCamera(1, 1, 1);
             r.setScreenView();
             quad(r, x);
         }, 1, 1},
        {"ui split starts a new batch",
         [&](Renderer& r, const GpuTexture& x, const GpuTexture&) {
             quad(r, x);
             r.markUiSplit();
             quad(r, x);
             r.markUiSplit();  // already set: no effect
             quad(r, x);
         }, 2, 3},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame([&] { c.draw(renderer, a, b); });
        EXPECT_EQ(renderer.frameBatches, c.batches);
        EXPECT_EQ(renderer.frameQuads, c.quads);
    }
}

TEST_F(RendererFrame, BeginFrameResetsViewClipAndReadsTheWindowSize) {
    frame([&] {
        renderer.setCamera(100, 100, 3);
        renderer.setClipRect(0, 0, 1, 1);
        fill(0, 0, 4, 4, rgba(255, 0, 0));
    });
    EXPECT_EQ(renderer.windowWidth, kWidth);
    EXPECT_EQ(renderer.pixelHeight(), kHeight);
    frame([&] { fill(0, 0, 4, 4, rgba(0, 255, 0)); });
    EXPECT_RGB_NEAR(at(2, 2), 0, 255, 0, 0);
    EXPECT_EQ(renderer.frameBatches, 1);
}

// Left band drawn before the split, the hook's band over the middle, the
// band after the split on the right; each overlaps the one before it.
TEST_F(RendererFrame, RenderHookDrawsBetweenTheBatchesAroundTheSplit) {
    int hookCalls = 0;
    renderer.setRenderHook([&] {
        ++hookCalls;
        fill(20, 0, 24, 64, rgba(255, 0, 0));
    });
    frame([&] {
        fill(0, 0, 30, 64, rgba(255, 255, 255));
        renderer.markUiSplit();
        fill(40, 0, 24, 64, rgba(0, 255, 0));
        renderer.setCamera(500, 500, 3);   // the hook still draws in window pixels
        renderer.setClipRect(0, 0, 1, 1);
    });
    EXPECT_EQ(hookCalls, 1);
    EXPECT_RGB_NEAR(at(10, 10), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(25, 10), 255, 0, 0, 0);   // hook above the earlier batch
    EXPECT_RGB_NEAR(at(42, 10), 0, 255, 0, 0);   // later batch above the hook
    EXPECT_EQ(renderer.frameQuads, 3);
    EXPECT_EQ(renderer.frameBatches, 3);

    // Without a split the hook comes after everything.
    frame([&] {
        fill(0, 0, 30, 64, rgba(255, 255, 255));
        fill(40, 0, 24, 64, rgba(0, 255, 0));
    });
    EXPECT_EQ(hookCalls, 2);
    EXPECT_RGB_NEAR(at(25, 10), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(42, 10), 255, 0, 0, 0);
    renderer.setRenderHook(nullptr);
}

TEST_F(RendererFrame, TexturesFilledInsideTheHookShowInTheSameFrame) {
    GpuTexture made;
    renderer.setRenderHook([&] {
        if (!made) {
            made = renderer.createTexture(1, 1);
            const std::uint8_t blue[4] = {0, 0, 255, 255};
            renderer.uploadTexture(made, 0, 0, 1, 1, blue);
        }
        renderer.drawQuad(made, 0, 0, 8, 8, 0, 0, 1, 1, rgba(255, 255, 255));
    });
    frame([] {});
    EXPECT_RGB_NEAR(at(4, 4), 0, 0, 255, 0);
    EXPECT_EQ(renderer.pendingUploadCount(), 0);
    renderer.setRenderHook(nullptr);
}

TEST_F(RendererFrame, BackdropBlursAndTintsWhatCameBeforeTheMark) {
    frame([&] {
        fill(0, 0, 32, 64, rgba(255, 255, 255));      // white left half, black right half
        renderer.markBackdrop(rgba(255, 0, 0));        // keep only red
        fill(56, 56, 8, 8, rgba(0, 255, 0));           // after the mark: sharp and untinted
    });
    EXPECT_RGB_NEAR(at(4, 30), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(60, 30), 0, 0, 0, 0);
    // The hard edge at x = 32 is now a ramp.
    for (int x : {30, 31, 32, 33}) {
        const Rgb p = at(x, 30);
        EXPECT_GT(p.r, 20) << x;
        EXPECT_LT(p.r, 235) << x;
        EXPECT_EQ(p.b, 0) << x;
    }
    EXPECT_GE(at(30, 30).r, at(33, 30).r);
    EXPECT_RGB_NEAR(at(60, 60), 0, 255, 0, 0);
    EXPECT_EQ(renderer.frameQuads, 2);

    // The mark is cleared by the next frame.
    frame([&] { fill(0, 0, 32, 64, rgba(255, 255, 255)); });
    EXPECT_RGB_NEAR(at(31, 30), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(32, 30), 0, 0, 0, 0);
}

TEST_F(RendererFrame, BackdropWithNothingBeforeItChangesNothing) {
    frame([&] {
        renderer.markBackdrop(rgba(255, 0, 0));
        fill(0, 0, 32, 64, rgba(255, 255, 255));
    });
    EXPECT_RGB_NEAR(at(31, 30), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(32, 30), 0, 0, 0, 0);
}

TEST_F(RendererFrame, BackdropSitsUnderTheInterface) {
    renderer.setRenderHook([&] { fill(0, 0, 8, 8, rgba(0, 0, 255)); });
    frame([&] {
        fill(0, 0, 64, 64, rgba(255, 255, 255));
        renderer.markBackdrop(rgba(128, 128, 128));
        renderer.markUiSplit();
    });
    EXPECT_RGB_NEAR(at(30, 30), 128, 128, 128, 1);
    EXPECT_RGB_NEAR(at(4, 4), 0, 0, 255, 0);
    renderer.setRenderHook(nullptr);
}

// The headless window's surface has one buffer, whose swap hands the
// driver nothing: the presented frames are handed over all the same, a
// few at a time, or a software rasteriser keeps queuing frames until its
// bins overflow; and none is left at work when presenting returns, or the
// rasteriser keeps a queue for each one still at work.
TEST_F(RendererFrame, EveryPresentedFrameIsHandedToTheDriver) {
    const auto dir = std::filesystem::temp_directory_path() / ("qz-flush-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct FlushCase {
        const char* name;
        std::function<void()> draw;
    };
    const FlushCase cases[] = {
        {"nothing drawn", [] {}},
        {"quads straight to the window", [&] { fill(0, 0, 64, 64, rgba(20, 40, 60)); fill(8, 8, 8, 8, rgba(255, 0, 0)); }},
        {"a backdrop blurred off-screen, then the window",
         [&] {
             fill(0, 0, 32, 64, rgba(255, 255, 255));
             renderer.markBackdrop(rgba(128, 128, 128));
             fill(40, 40, 8, 8, rgba(0, 255, 0));
         }},
        {"a frame read back for a screenshot",
         [&] {
             renderer.requestScreenshot((dir / "shot.png").string());
             fill(0, 0, 64, 64, rgba(0, 0, 255));
         }},
    };
    const std::uint64_t group = gpu::kFramesPerHandOver;
    ASSERT_GE(group, 1u);
    // The frames presented since the last hand-over; those before the first
    // one seen here are not known, so the first hand-over's size is not.
    std::uint64_t held = 0;
    bool handedOnce = false;
    for (const FlushCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t repeat = 0; repeat < 3 * group; ++repeat) {
            const std::uint64_t before = renderer.framesFlushed();
            ASSERT_TRUE(renderer.beginFrame());
            c.draw();
            EXPECT_EQ(renderer.framesFlushed(), before) << "nothing is handed over before the frame ends";
            renderer.endFrame();
            ++held;
            const std::uint64_t handed = renderer.framesFlushed() - before;
            if (handed > 0) {
                // A hand-over takes every frame held back, none twice.
                if (handedOnce) EXPECT_EQ(handed, held);
                handedOnce = true;
                held = 0;
            }
            EXPECT_LT(held, group) << "a frame was held back beyond its group";
            // What was handed over is done: a driver that keeps what each
            // queue drew holds no pile of frames sent faster than it draws.
            EXPECT_EQ(renderer.framesAtWork(), 0u);
        }
    }
    EXPECT_TRUE(handedOnce);
    std::filesystem::remove_all(dir);
}

TEST_F(RendererFrame, UploadsApplyInOrderWithTheNextSubmittedFrame) {
    GpuTexture t = renderer.createTexture(4, 4);
    const std::vector<std::uint8_t> red(4 * 4 * 4, 0), green(4 * 4 * 4, 0);
    auto solid = [](std::vector<std::uint8_t> px, int channel) {
        for (std::size_t i = 0; i < px.size(); i += 4) px[i + channel] = px[i + 3] = 255;
        return px;
    };
    renderer.uploadTexture(t, 0, 0, 4, 4, solid(red, 0).data());
    renderer.uploadTexture(t, 0, 0, 4, 4, solid(green, 1).data());
    EXPECT_EQ(renderer.pendingUploadCount(), 2);
    frame([&] { renderer.drawQuad(t, 0, 0, 16, 16, 0, 0, 1, 1, rgba(255, 255, 255)); });
    EXPECT_EQ(renderer.pendingUploadCount(), 0);
    EXPECT_RGB_NEAR(at(8, 8), 0, 255, 0, 0);   // the later upload wins

    // A texture released before its upload ran takes the upload with it;
    // others keep theirs.
    GpuTexture gone = renderer.createTexture(4, 4);
    GpuTexture kept = renderer.createTexture(4, 4);
    renderer.uploadTexture(gone, 0, 0, 4, 4, solid(red, 0).data());
    renderer.uploadTexture(kept, 0, 0, 4, 4, solid(red, 0).data());
    renderer.releaseTexture(gone);
    EXPECT_FALSE(gone);
    EXPECT_EQ(renderer.pendingUploadCount(), 1);
    frame([&] { renderer.drawQuad(kept, 0, 0, 16, 16, 0, 0, 1, 1, rgba(255, 255, 255)); });
    EXPECT_RGB_NEAR(at(8, 8), 255, 0, 0, 0);

    // A partial upload only touches its region.
    renderer.uploadTexture(kept, 2, 0, 2, 4, solid(std::vector<std::uint8_t>(2 * 4 * 4, 0), 2).data());
    frame([&] { renderer.drawQuad(kept, 0, 0, 16, 16, 0, 0, 1, 1, rgba(255, 255, 255)); });
    EXPECT_RGB_NEAR(at(2, 8), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(14, 8), 0, 0, 255, 0);
}

TEST_F(RendererFrame, UploadsOutsideTheTextureAreDroppedWithALogLine) {
    GpuTexture t = renderer.createTexture(4, 4);
    const std::vector<std::uint8_t> px(8 * 8 * 4, 255);
    LogCapture log;
    renderer.uploadTexture(t, 2, 2, 4, 4, px.data());
    TextureUpload shortBuffer;
    shortBuffer.texture = t;
    shortBuffer.width = shortBuffer.height = 4;
    shortBuffer.pixels.resize(10);
    renderer.uploadTexture(std::move(shortBuffer));
    EXPECT_EQ(renderer.pendingUploadCount(), 0);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("Textura: envio ignorado"));
}

// A texture made with its pixels holds them at once, with nothing queued;
// pixels too few for its size are refused with the upload's log line and
// leave it transparent.
TEST_F(RendererFrame, TexturesMadeWithTheirPixelsShowThemWithoutAnUpload) {
    struct Case {
        const char* name;
        std::size_t bytes;       // of a 4 x 4 texture's 64
        std::uint8_t value;      // every byte
        Rgb expected;            // over the grey ground
        bool logged;
    };
    const Case cases[] = {
        {"opaque", 64, 255, {255, 255, 255}, false},
        {"half transparent", 64, 128, {192, 192, 192}, false},
        {"too few pixels", 60, 255, {128, 128, 128}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        GpuTexture t = renderer.createTexture(4, 4, std::vector<std::uint8_t>(c.bytes, c.value));
        ASSERT_TRUE(t);
        EXPECT_EQ(renderer.pendingUploadCount(), 0);
        frame([&] {
            fill(0, 0, kWidth, kHeight, rgba(128, 128, 128));
            renderer.drawQuad(t, 0, 0, 16, 16, 0, 0, 1, 1, rgba(255, 255, 255));
        });
        EXPECT_RGB_NEAR(at(8, 8), c.expected.r, c.expected.g, c.expected.b, 1);
        EXPECT_EQ(log.contains("Textura: envio ignorado"), c.logged);
        renderer.releaseTexture(t);
    }
}

TEST_F(RendererFrame, ReleasingATextureMidFrameKeepsTheFrameIntact) {
    GpuTexture t = makeTexture(1, 1, {0, 0, 255, 255});
    frame([] {});   // applies the upload
    frame([&] {
        renderer.drawQuad(t, 0, 0, 8, 8, 0, 0, 1, 1, rgba(255, 255, 255));
        GpuTexture copy = t;
        renderer.releaseTexture(t);
        renderer.releaseTexture(copy);   // a second release of the same handle is harmless
    });
    EXPECT_RGB_NEAR(at(4, 4), 0, 0, 255, 0);
}

TEST_F(RendererFrame, ScreenshotWritesTheNextFrameToTheLastRequestedPath) {
    const auto dir = std::filesystem::temp_directory_path() / ("qz-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string first = (dir / "first.png").string(), second = (dir / "second.png").string();
    renderer.requestScreenshot(first);
    renderer.requestScreenshot(second);
    EXPECT_EQ(renderer.pendingScreenshot(), second);
    frame([&] {
        fill(0, 0, 32, 64, rgba(255, 128, 0));
        fill(32, 0, 32, 64, rgba(0, 0, 255));
    });
    EXPECT_TRUE(renderer.pendingScreenshot().empty());
    EXPECT_FALSE(std::filesystem::exists(first));
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(second.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_TRUE(std::equal(pixels_.begin(), pixels_.end(), png));
    EXPECT_EQ(png[0], 255);
    EXPECT_EQ(png[1], 128);
    EXPECT_EQ(png[(10 * kWidth + 40) * 4 + 2], 255);
    stbi_image_free(png);

    // Taken once: the following frame does not rewrite it.
    std::filesystem::remove(second);
    frame([] {});
    EXPECT_FALSE(std::filesystem::exists(second));

    LogCapture log;
    renderer.requestScreenshot((dir / "missing-dir" / "x.png").string());
    frame([] {});
    EXPECT_TRUE(log.contains("Captura de tela falhou"));
    std::filesystem::remove_all(dir);
}

TEST_F(RendererFrame, ScreenshotFormatFollowsTheFileName) {
    const auto dir = std::filesystem::temp_directory_path() / ("qz-shotfmt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* magic;
    };
    for (const Case& c : {Case{"passo1.bmp", "BM"}, Case{"SHOT.BMP", "BM"}, Case{"frame.png", "\x89PNG"},
                          Case{"noextension", "\x89PNG"}}) {
        const std::string path = (dir / c.name).string();
        renderer.requestScreenshot(path);
        frame([&] { fill(0, 0, 32, 64, rgba(255, 128, 0)); });
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << c.name;
        char head[4] = {};
        const std::size_t got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        const std::size_t want = std::strlen(c.magic);
        ASSERT_GE(got, want) << c.name;
        EXPECT_EQ(std::string(head, want), c.magic) << c.name;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << c.name;
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        EXPECT_EQ(px[0], 255) << c.name;
        EXPECT_EQ(px[1], 128) << c.name;
        stbi_image_free(px);
    }
    std::filesystem::remove_all(dir);
}

// The bytes stb_image_write makes of four-channel pixels, the reference
// the screenshot files are held to.
std::vector<char> stbBmp(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<char> out;
    stbi_write_bmp_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<char>*>(context);
            bytes->insert(bytes->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
        },
        &out, width, height, 4, rgba.data());
    return out;
}

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(RendererFrame, BmpScreenshotsHoldTheBytesOfTheReferenceEncoder) {
    const auto dir = std::filesystem::temp_directory_path() / ("qz-shotbytes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    // Odd sizes, every channel and alpha different from pixel to pixel and
    // row to row, so that the channel order and the row order both show.
    const int w = 5, h = 3;
    std::vector<std::uint8_t> picture;
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 4; ++c) picture.push_back(static_cast<std::uint8_t>(i * 17 + c * 61 + 3));
    const std::string direct = (dir / "direct.bmp").string();
    ASSERT_TRUE(writeScreenshotFile(direct, w, h, picture));
    EXPECT_EQ(fileBytes(direct), stbBmp(w, h, picture));

    // A frame saved by the renderer: top and bottom, left and right differ.
    const std::string shot = (dir / "frame.BMP").string();
    renderer.requestScreenshot(shot);
    frame([&] {
        fill(0, 0, 40, 20, rgba(255, 128, 0));
        fill(40, 0, 24, 20, rgba(10, 200, 90));
        fill(0, 20, 64, 44, rgba(0, 30, 255));
        fill(7, 50, 9, 5, rgba(250, 250, 250, 128));
    });
    EXPECT_EQ(fileBytes(shot), stbBmp(kWidth, kHeight, pixels_));
    std::filesystem::remove_all(dir);
}

// A shot is read from the window the frame went to, before presenting: its
// file holds the pixels of the same frame drawn again off-screen, whatever
// the frame is made of, in both file formats, the first time a ground is
// drawn and once it is kept.
TEST_F(RendererFrame, ShotsHoldTheFramesPixelsWhateverTheFrameDraws) {
    const auto dir = std::filesystem::temp_directory_path() / ("qz-shotwindow-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Four opaque texels stretched with linear filtering: a gradient.
    GpuTexture ground = makeTexture(2, 2, {200, 30, 30, 255, 30, 200, 30, 255, 30, 30, 200, 255, 220, 220, 40, 255});
    GpuTexture layer;
    LayerArea area;
    struct Scene {
        const char* name;
        std::function<void()> draw;
    };
    const Scene scenes[] = {
        {"a ground, a translucent and an additive box",
         [&] {
             renderer.setCamera(-3.25f, -2.5f, 1.37f);
             renderer.drawQuad(ground, 0, 0, 60, 52, 0, 0, 1, 1, rgba(255, 255, 255));
             renderer.setScreenView();
             fill(10, 12, 30, 20, rgba(0, 200, 255, 120));
             fill(30, 30, 20, 9, rgba(90, 10, 40), true);
         }},
        {"a ground under a layer painted this frame",
         [&] {
             renderer.setCamera(-1.0f, -4.0f, 1.21f);
             renderer.drawQuad(ground, 0, 0, 60, 52, 0, 0, 1, 1, rgba(255, 255, 255));
             renderer.setScreenView();
             ASSERT_TRUE(renderer.drawToLayer(layer, area, [&] {
                 fill(3, 40, 30, 17, rgba(240, 90, 10, 200));
                 fill(20, 5, 40, 30, rgba(20, 90, 210));
             }));
             renderer.drawLayer(layer, area);
         }},
    };
    for (const Scene& scene : scenes) {
        for (int drawn = 0; drawn < 3; ++drawn) {
            SCOPED_TRACE(std::string(scene.name) + ", frame " + std::to_string(drawn + 1));
            const std::string bmp = (dir / ("shot" + std::to_string(drawn) + ".bmp")).string();
            const std::string png = (dir / ("shot" + std::to_string(drawn) + ".png")).string();
            renderer.requestScreenshot(bmp);
            frame(scene.draw);
            EXPECT_EQ(fileBytes(bmp), stbBmp(kWidth, kHeight, pixels_));
            renderer.requestScreenshot(png);
            frame(scene.draw);
            int w = 0, h = 0, n = 0;
            unsigned char* read = stbi_load(png.c_str(), &w, &h, &n, 4);
            ASSERT_NE(read, nullptr) << stbi_failure_reason();
            EXPECT_EQ(w, kWidth);
            EXPECT_EQ(h, kHeight);
            EXPECT_TRUE(std::equal(pixels_.begin(), pixels_.end(), read));
            stbi_image_free(read);
        }
    }
    renderer.releaseTexture(layer);
    renderer.releaseTexture(ground);
    std::filesystem::remove_all(dir);
}

TEST_F(RendererFrame, TextureCreationFailureIsLoggedAndGivesANullHandle) {
    LogCapture log;
    GpuTexture zero = renderer.createTexture(0, 16);
    GpuTexture huge = renderer.createTexture(1 << 20, 4);
    EXPECT_FALSE(zero);
    EXPECT_FALSE(huge);
    EXPECT_TRUE(log.contains("Textura 0x16 falhou: "));
    EXPECT_TRUE(log.contains("Textura 1048576x4 falhou: "));
    frame([&] { renderer.drawQuad(zero, 0, 0, 8, 8, 0, 0, 1, 1, rgba(255, 255, 255)); });
    EXPECT_EQ(renderer.frameQuads, 0);
}

TEST_F(RendererFrame, WhiteTextureIsFourByFourOpaqueWhite) {
    ASSERT_TRUE(renderer.whiteTexture);
    EXPECT_EQ(renderer.whiteTexture.width, 4);
    EXPECT_EQ(renderer.whiteTexture.height, 4);
    frame([&] { fill(0, 0, 64, 64, rgba(255, 255, 255)); });
    EXPECT_RGB_NEAR(at(0, 0), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(63, 63), 255, 255, 255, 0);
}

TEST(RendererWithoutDevice, EveryCallIsSafeAndTexturesFail) {
    Renderer renderer;
    EXPECT_FALSE(renderer.ready());
    EXPECT_FALSE(renderer.init(nullptr));
    EXPECT_FALSE(renderer.lastError().empty());
    EXPECT_FALSE(renderer.beginFrame());
    LogCapture log;
    GpuTexture t = renderer.createTexture(8, 8);
    EXPECT_FALSE(t);
    EXPECT_TRUE(log.contains("Textura 8x8 falhou: "));
    renderer.drawQuad(renderer.whiteTexture, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFF);
    renderer.endFrame();
    renderer.releaseTexture(t);
    int w = -1, h = -1;
    EXPECT_TRUE(renderer.readPixels(w, h).empty());
    EXPECT_EQ(w, 0);
}

} // namespace
} // namespace qz::test
