// What presenting hands to the driver, read from the driver itself: a
// timestamp set before each frame's drawing tells when the driver ran the
// frame (before presenting returned, or only later), and a fence set after
// presenting tells whether anything handed over is still at work. The
// headless surface has one buffer, whose swap hands the driver nothing.
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/render/RenderFixture.h"

namespace qz::test {
namespace hand_over {
namespace {

using RendererHandOver = RenderTest;

// The entry points the probe reads the driver with, from the current context.
struct DriverReads {
    PFNGLGENQUERIESPROC genQueries = nullptr;
    PFNGLDELETEQUERIESPROC deleteQueries = nullptr;
    PFNGLQUERYCOUNTERPROC queryCounter = nullptr;
    PFNGLGETQUERYOBJECTI64VPROC queryResult = nullptr;
    PFNGLGETINTEGER64VPROC getInteger64 = nullptr;
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLGETSYNCIVPROC getSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;

    bool load() {
        const auto fetch = [](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
            return fn != nullptr;
        };
        return fetch(genQueries, "glGenQueries") && fetch(deleteQueries, "glDeleteQueries") &&
               fetch(queryCounter, "glQueryCounter") && fetch(queryResult, "glGetQueryObjecti64v") &&
               fetch(getInteger64, "glGetInteger64v") && fetch(fenceSync, "glFenceSync") &&
               fetch(getSync, "glGetSynciv") && fetch(deleteSync, "glDeleteSync");
    }
};

struct FrameRead {
    GLint64 ran = 0;            // when the driver ran the start of the frame's drawing
    GLint64 presented = 0;      // the driver's clock when presenting returned
    bool workLeft = false;      // a fence set then was not yet signalled
};

// Frames go to the driver in pairs: presenting hands over every second
// frame, both of the pair, and they are drawn before it returns; no frame
// waits beyond its pair. So a software rasteriser neither queues frame after
// frame in its bins nor keeps a queue for each frame still at work, and does
// not pay for a hand-over of every frame. Run with the rasteriser's own
// threads as well (below), where a frame handed over and not waited for is
// still being drawn when presenting returns.
TEST_F(RendererHandOver, FramesGoToTheDriverInPairsEachDrawnBeforePresentReturns) {
    DriverReads gl;
    ASSERT_TRUE(gl.load());
    // Enough to draw that a frame takes the rasteriser far longer than the
    // few calls between presenting's return and the probe's reads.
    SDL_SetWindowSize(window_, 512, 512);
    const std::vector<std::uint8_t> texels(128 * 128 * 4, 180);
    const GpuTexture texture = makeTexture(128, 128, texels);
    const auto drawFrame = [&] {
        for (int q = 0; q < 120; ++q)
            renderer.drawQuad(texture, static_cast<float>((q * 37) % 300), static_cast<float>((q * 53) % 300), 220,
                              220, 0, 0, 1, 1, rgba(255, q * 2, 0, 128));
    };
    // The texture's upload and the new size's targets go with the first
    // frames, and hand the driver what came before them: not probed.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(renderer.beginFrame());
        drawFrame();
        renderer.endFrame();
    }
    constexpr int kFrames = 200;
    std::vector<GLuint> queries(kFrames);
    gl.genQueries(kFrames, queries.data());
    std::vector<FrameRead> reads(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        gl.queryCounter(queries[i], GL_TIMESTAMP);
        ASSERT_TRUE(renderer.beginFrame());
        drawFrame();
        renderer.endFrame();
        gl.getInteger64(GL_TIMESTAMP, &reads[i].presented);
        // A fence after what presenting handed over: signalled at once when
        // all of that is drawn. (Setting it hands the driver a frame held
        // back too, after the time above was read.)
        GLsync fence = gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        GLint status = GL_UNSIGNALED;
        GLsizei length = 0;
        gl.getSync(fence, GL_SYNC_STATUS, 1, &length, &status);
        gl.deleteSync(fence);
        reads[i].workLeft = status != GL_SIGNALED;
    }
    for (int i = 0; i < kFrames; ++i) gl.queryResult(queries[i], GL_QUERY_RESULT, &reads[i].ran);
    gl.deleteQueries(kFrames, queries.data());

    int heldBack = 0;
    std::ostringstream faults;
    for (int i = 0; i < kFrames; ++i) {
        const bool handedOver = reads[i].ran <= reads[i].presented;
        if (!handedOver) {
            ++heldBack;
            // Held back by its present, it goes with the next one.
            if (i + 1 < kFrames && reads[i].ran > reads[i + 1].presented)
                faults << "frame " << i << " was not drawn when the next one was presented: held back beyond its "
                       << "pair, or handed over and left at work\n";
        } else if (reads[i].workLeft) {
            faults << "frame " << i << " was handed over and still at work when presenting returned\n";
        }
    }
    EXPECT_EQ(faults.str(), "");
    // Each second frame waits for the next: handed over one by one, every
    // present would pay for a hand-over of its own.
    EXPECT_GE(heldBack, kFrames / 2 - 1) << "frames handed over one by one";
    EXPECT_LE(heldBack, kFrames / 2 + 1) << "frames not drawn when presenting returned";
}

// The probe above in a process of its own whose software rasteriser draws on
// threads of its own, as it does outside the tests (these run it on the
// drawing thread, which finishes a frame's drawing within the hand-over).
TEST(RendererHandOverThreads, FramesGoToTheDriverInPairsWithTheRasterisersOwnThreads) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec) << ec.message();
    const std::string command = "LP_NUM_THREADS=2 '" + self.string() +
                                "' --gtest_filter=RendererHandOver.FramesGoToTheDriverInPairsEachDrawnBeforePresentReturns"
                                " 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, n);
    const int status = ::pclose(child);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // The child ran the probe, not nothing.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace hand_over
}  // namespace qz::test
