#pragma once
// The GPU layer: an OpenGL 3.3 core context on an SDL window, textures,
// the premultiplied-alpha sprite pipeline, the off-screen scene target for
// frames that are read back or blurred, the backdrop blur and read-back. The renderer talks only to
// this interface, so another graphics API would replace only app/gpu.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gpu/QuadVertex.h"
#include "app/gpu/Texture.h"

struct SDL_Window;

namespace qz::gpu {

// Frames a single-buffered surface (the headless driver's) presents before
// they are handed to the driver together (see Device::present).
inline constexpr std::uint64_t kFramesPerHandOver = 2;

// Sets the context attributes (3.3 core, double buffer, no depth). The
// shell calls it before creating the window with SDL_WINDOW_OPENGL.
void setWindowAttributes();

// The order of the rows a read-back gives: the picture's top row first, or
// as GL stores them, the bottom row first (what a BMP file holds, and all a
// scan that does not care about the order needs).
enum class RowOrder { TopFirst, BottomFirst };
// The order of a read-back pixel's colour bytes: red first, or blue first
// (a BMP file's order, and the one the scene is stored in, so that reading
// it so is a plain copy).
enum class ChannelOrder { Rgba, Bgra };

class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    // The context and all it has built go with the move; the moved-from
    // device is left without one.
    Device(Device&& other) noexcept;
    Device& operator=(Device&& other) noexcept;

    bool create(SDL_Window* window, std::string& error);
    void destroy();
    bool valid() const;
    // Lets the window go but keeps the context with its shader programs and
    // buffers, for moveToWindow: the frame targets and layer framebuffers
    // are deleted and the scene state forgotten, as destroying would. Until
    // then the device draws nothing (the window may be destroyed).
    void releaseWindow();
    // Carries a released context on to `window`, a window made with the same
    // attributes: it then works as one just created there, without
    // compiling its programs again (most of what creating costs). False,
    // with the reason, when the context cannot be made current there.
    bool moveToWindow(SDL_Window* window, std::string& error);

    // Textures: RGBA8, premultiplied, linear filtering, clamped; created
    // transparent, or with undefined texels when `cleared` is false (for a
    // texture that is written whole before it is first drawn: a layer, a
    // target that is cleared when drawing into it starts).
    Texture* createTexture(int width, int height, std::string& error, bool cleared = true);
    // A texture with undefined texels whose storage comes with its uploads,
    // for one that is sampled only where an upload wrote (an atlas page,
    // filled from the top down): it holds the rows its uploads have reached,
    // rounded up to the height divided by a power of two, and grows (keeping
    // its texels) when an upload or reserveRows reaches further. Sampling it
    // gives exactly what a texture of the whole height would: texture
    // coordinates keep addressing the whole height. On a software rasteriser
    // a texture is process memory, all of it from the start; a large page
    // mostly empty for long was tens of megabytes of nothing.
    Texture* createGrowingTexture(int width, int height, std::string& error);
    // Gives a growing texture storage for at least its first `rows` rows;
    // false (with the reason) when that storage cannot be had. Other
    // textures hold all their rows already.
    bool reserveRows(Texture* texture, int rows, std::string& error);
    void destroyTexture(Texture* texture);
    // Pixels red first unless said otherwise; blue first (the order
    // textures are stored in, and a layer read back so gives) goes up as
    // it is, with nothing to swap.
    void updateTexture(Texture* texture, int x, int y, int w, int h, const std::uint8_t* pixels,
                       ChannelOrder channels = ChannelOrder::Rgba);

    // Starts drawing a frame of this size, cleared to opaque black: straight
    // into the window's framebuffer, or into the off-screen scene target
    // when `offscreen` (a frame that is read back or blurred). The window
    // path is the cheap one: nothing is copied when presenting, and the
    // software rasterisers have fast paths for the window's pixel format.
    bool beginScene(int width, int height, bool offscreen);
    // Draws the calls in order; their quads index into `vertices`
    // (4 per quad, corners in order around the quad). The opaque calls a
    // frame's first draw starts with are kept painted while they stay the
    // same (their textures' versions included) and copied from there.
    void drawQuads(const QuadVertex* vertices, int quadCount, const DrawCall* calls, int callCount);
    // Replaces the scene drawn so far by a copy reduced to half and then a
    // quarter of its size, stretched back over the whole scene and
    // multiplied by the premultiplied tint. Meant for off-screen scenes: a
    // window's pixels hidden by other windows may not be readable. With
    // `thenWindow` an off-screen scene goes on in the window from here: the
    // blurred copy is drawn there (over the unblurred scene copied first
    // when the tint lets it show through), so only the blurred part of the
    // frame was drawn off-screen and presenting copies nothing.
    void blurScene(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, bool thenWindow = false);
    // Draws the following drawQuads calls into `target` instead of the
    // scene: the texture is cleared transparent and takes positions and clip
    // rectangles in its own pixels (origin top-left; stored bottom row first
    // like the scene target). endLayer goes back to the scene. False when
    // the texture cannot be drawn into.
    bool beginLayer(Texture* target);
    void endLayer();
    // The pixels drawn into a layer texture, RGBA8, top row first (the top
    // of what was drawn) and red first unless asked otherwise. False when the texture was
    // never drawn into.
    bool readLayer(Texture* target, std::vector<std::uint8_t>& out, RowOrder order = RowOrder::TopFirst,
                   ChannelOrder channels = ChannelOrder::Rgba);
    // Samples the texture at the texel nearest each pixel: a layer drawn
    // pixel for pixel then gives its texels exactly, however its quads are
    // cut.
    void sampleNearest(Texture* texture);
    // Copies an off-screen scene to the window, hands the frame to the
    // driver, then swaps.
    void present();
    // How many frames present handed to the driver on this context.
    std::uint64_t framesFlushed() const;
    // Of those, how many the driver may still be drawing: present waits
    // for the frame before the one it hands over, so never more than one;
    // on a single-buffered surface for the frames it hands over, so none.
    std::uint64_t framesAtWork() const;
    // The off-screen scene target as RGBA8, top row first unless asked
    // otherwise: the last frame drawn off-screen. False when no frame was
    // drawn off-screen yet.
    bool readScene(std::vector<std::uint8_t>& out, int& width, int& height, RowOrder order = RowOrder::TopFirst,
                   ChannelOrder channels = ChannelOrder::Rgba);
    // The window's framebuffer as it is now, RGBA8, top row first and red
    // first unless asked otherwise. Before presenting it holds the frame
    // drawn into it; after, only surfaces that keep their contents (the
    // headless offscreen driver's) still do.
    bool readWindow(std::vector<std::uint8_t>& out, int& width, int& height, RowOrder order = RowOrder::TopFirst,
                    ChannelOrder channels = ChannelOrder::Rgba);
    // The window's surface keeps the presented frame (a single-buffered
    // surface, as the headless offscreen driver's): readWindow after
    // present still gives that frame.
    bool windowKeepsFrame() const;

    struct State;

private:
    // present's copy of an off-screen scene into the window.
    void copySceneToWindow();

    std::unique_ptr<State> state_;
};

} // namespace qz::gpu
