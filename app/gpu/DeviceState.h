#pragma once
// Internal state of qz::gpu::Device, shared by its source files.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/gpu/Device.h"
#include "app/gpu/GlApi.h"

namespace qz::gpu {

// A colour texture with a framebuffer around it.
struct RenderTarget {
    Texture texture;
    GLuint framebuffer = 0;
};

// Quads one indexed draw reaches with 16-bit indices.
constexpr int kMaxQuadsPerDraw = 65536 / 4;

struct Device::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlApi gl;
    GLint maxTextureSize = 0;
    // The window's surface has a single buffer (the headless offscreen
    // driver's): presenting leaves the frame in it, so it can be read back
    // after the swap.
    bool windowKeepsFrame = false;
    void readWindowBuffering();
    // Frames present handed to the driver's queue (see Device::framesFlushed).
    std::uint64_t framesFlushed = 0;
    // Frames presented on a single-buffered surface since the last hand-over.
    std::uint64_t framesHeld = 0;
    // Set when the last frames were handed over; waited for at the next
    // hand-over, so that no more than one frame is queued behind the one
    // being drawn (a single-buffered surface's at once: see present).
    GLsync lastFrameDone = nullptr;
    std::uint64_t framesAtLastFence = 0;  // the frames handed over when it was set
    // Frames present saw done (see Device::framesAtWork).
    std::uint64_t framesDone = 0;

    // One program per fragment variant, so no quad pays for a per-pixel
    // branch it does not take: [0] modulates the texture by the colour,
    // [1] paints silhouettes, [2] copies the texture (every quad of the
    // call opaque white): a shader the software rasteriser can run on its
    // 8-bit span path, [3] paints the colour alone (quads of a texture
    // that is opaque white throughout: solid shapes), with no texture
    // fetch per pixel.
    struct Program {
        GLuint name = 0;
        GLint viewLocation = -1;
        GLint targetLocation = -1;
        GLint rowScaleLocation = -1;
        float rowScale = 1.0f;   // uRowScale as last set
        View view;               // uniform values last set, for skipping repeats
        float targetWidth = -1.0f, targetHeight = -1.0f;
        bool viewSet = false;
        bool failed = false;     // a lazily built variant that did not link
    };
    Program programs[4];
    int currentProgram = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    // The vertex buffer is a ring: each draw writes its quads after the
    // last draw's, from the start again when they do not fit before the
    // end. It is sized only when a draw needs more room than it has.
    GLsizeiptr vertexCapacity = 0;   // bytes
    GLsizeiptr vertexCursor = 0;     // where the next draw's quads go
    GLuint indexBuffer = 0;
    int indexQuads = 0;          // quads the static index buffer covers (16-bit)
    std::vector<std::uint8_t> uploadScratch;   // an upload in stored channel order

    RenderTarget scene;          // frames that are read back or blurred are drawn here
    // The ground: the opaque draws a frame starts with, kept painted while
    // they stay the same (see drawQuads). `groundSeen` describes the last
    // frame's, `groundKept` what `ground` holds (empty when nothing).
    RenderTarget ground;
    std::vector<std::uint8_t> groundSeen, groundKept, groundKey;
    // Nothing drawn into the frame since beginScene cleared it.
    bool sceneFresh = false;
    unsigned long long nextVersion = 0;   // for Texture::version
    RenderTarget half;           // backdrop reduction steps
    RenderTarget quarter;

    // Where the frame being drawn goes: the window (framebuffer 0) or the
    // scene target.
    bool sceneOffscreen = false;
    bool sceneStarted = false;
    int sceneWidth = 0, sceneHeight = 0;
    // Between beginLayer and endLayer: the texture drawn into, its
    // framebuffer (kept per texture for the next capture) and the scene size
    // to restore.
    Texture* layer = nullptr;
    std::unordered_map<Texture*, GLuint> layerFramebuffers;
    int savedWidth = 0, savedHeight = 0;

    void makeCurrent();
    bool buildPipeline(std::string& error);
    bool buildProgram(int variant, std::string& error);
    void destroyPipeline();
    void ensureIndices(int quads);
    // Writes the draw's vertices into the ring; the index of its first
    // vertex in the buffer.
    GLint streamVertices(const QuadVertex* vertices, int quadCount);
    bool ensureTarget(RenderTarget& target, int width, int height);
    void destroyTarget(RenderTarget& target);
    void bindScene();
    void setupDrawState();
    // The calls drawn into what is bound, as drawQuads does without the ground.
    void drawCalls(const QuadVertex* vertices, int quadCount, const DrawCall* calls, int callCount);
    // How many leading calls are the frame's ground, with their key in groundKey.
    int groundCalls(const QuadVertex* vertices, int quadCount, const DrawCall* calls, int callCount);
    // Draws an opaque texture of the frame's size over the whole frame,
    // texel for pixel (the texture sampled nearest).
    void drawWhole(Texture* texture);
    void forgetGround();
    void stamp(Texture* texture) { texture->version = ++nextVersion; }
    // Makes the variant current, building it on first use; returns the
    // variant in use (the common one when it could not be built).
    int useProgram(int variant);
};

} // namespace qz::gpu
