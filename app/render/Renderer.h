#pragma once
// The game's own 2D sprite renderer. Quads are appended to batches (a new
// batch starts when the texture, the view or the clip rectangle changes) and
// submitted in endFrame through the GPU layer (app/gpu), which is the only
// code that talks to the graphics API.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/render/GpuTexture.h"
#include "app/render/Sprite.h"

struct SDL_Window;

namespace qz::gpu {
class Device;
}

namespace qz {

// The GPU context of a renderer that was shut down keeping it, with the
// shader programs and buffers it has built, for the next renderer's init on
// a new window made with the same attributes: building a context and
// compiling its programs is most of what starting a renderer costs. Empty
// until a shutdown fills it; an init takes its context.
class KeptGpuContext {
public:
    KeptGpuContext();
    ~KeptGpuContext();
    KeptGpuContext(const KeptGpuContext&) = delete;
    KeptGpuContext& operator=(const KeptGpuContext&) = delete;
    bool empty() const { return !device_; }
    // Destroys the kept context, if any.
    void clear();

private:
    friend class Renderer;
    std::unique_ptr<gpu::Device> device_;
};

// One queued texture upload: premultiplied RGBA8 pixels for a region of a
// texture, copied in the next submitted frame before that frame's draws.
struct TextureUpload {
    GpuTexture texture;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    // The pixels are blue first, the order textures store them in, rather
    // than RGBA: they go up without being reordered.
    bool blueFirst = false;
};

// Writes RGBA8 rows as the screenshot file named by the path: BMP for a
// ".bmp" name, PNG otherwise. False when the file cannot be written.
bool writeScreenshotFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Whether writeScreenshotFile writes this path as BMP (its name ends ".bmp",
// in any case).
bool isBmpName(const std::string& path);
// Rows of four-byte pixels, top row first or bottom row first, red first or
// blue first, as the BMP file named by the path: the bytes stb_image_write
// gives for those pixels as RGBA. False when the file cannot be written.
bool writeBmpRows(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                  bool bottomFirst, bool blueFirst);

// A piece of a layer's area (window pixels) that holds drawn pixels;
// `opaque` when every one of them has full alpha.
struct LayerPart {
    int x = 0, y = 0, width = 0, height = 0;
    bool opaque = false;
    // Every pixel of the part is this translucent colour (0xAABBGGRR, not
    // premultiplied, as quads take it); 0: the part is drawn from the layer.
    // A veil over the screen costs then a fill of the colour alone, with no
    // texture fetch per pixel.
    std::uint32_t solid = 0;
};

// A rectangle of the window in whole pixels, and the pieces of it a layer
// painted there covers (none known: the whole rectangle).
struct LayerArea {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<LayerPart> parts;
    bool empty() const { return width <= 0 || height <= 0; }
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Context attributes the window needs; the shell calls this before
    // SDL_CreateWindow (with SDL_WINDOW_OPENGL).
    static void setWindowAttributes();

    // Creates the GPU device on the window. False (with the reason logged and
    // kept in lastError()) when no device can be made.
    bool init(SDL_Window* window);
    // As init, on the kept context when there is one (it is then no longer
    // kept): the renderer starts as from a new context, with no texture,
    // upload or frame of before, and a new device serial.
    bool init(SDL_Window* window, KeptGpuContext& kept);
    void shutdown();
    // As shutdown, but the context goes into `keep` (in place of one kept
    // there before) rather than being destroyed. The window may go after it.
    void shutdown(KeptGpuContext& keep);
    bool ready() const;
    const std::string& lastError() const { return error_; }
    // Changes with every device this process creates (0 before the first):
    // caches of textures that outlive one renderer drop theirs when it moves.
    std::uint64_t deviceSerial() const { return deviceSerial_; }

    // Reads the window's drawable size; false without a drawable area, in
    // which case the frame is not ended. Clears batches, the UI split point
    // and the backdrop mark, and selects the screen view.
    bool beginFrame();
    // Applies queued uploads, draws the batches (backdrop blur, UI split and
    // render hook included), presents, takes a requested screenshot and
    // stores the frame counters. Frames go straight to the window (a
    // screenshot reads it before presenting) unless a backdrop blur needs
    // them off-screen.
    void endFrame();

    // Views: the following quads use this projection.
    void setCamera(float x, float y, float zoom);   // world (x, y) at top-left, zoom px per world unit
    void setScreenView();                           // window pixels, origin top-left
    void setScreenZoom(float x, float y, float factor); // screen view zoomed about (x, y)

    // Colour: 0xAABBGGRR (red in the low byte), straight alpha; the renderer
    // premultiplies. Alpha 1 is stored as 2 because 1 marks silhouettes;
    // additive stores alpha 0 so premultiplied blending adds the colour.
    void drawQuad(const GpuTexture& tex, float x, float y, float w, float h,
                  float u0, float v0, float u1, float v1, std::uint32_t color,
                  bool mirror = false, bool additive = false);
    void drawQuad(const Sprite& s, float x, float y, float w, float h,
                  float u0, float v0, float u1, float v1, std::uint32_t color,
                  bool mirror = false, bool additive = false) {
        drawQuad(s.page, x, y, w, h, u0, v0, u1, v1, color, mirror, additive);
    }
    // Rotated by angleDeg (positive turns from +x toward +y) about the pivot.
    void drawQuadRotated(const GpuTexture& tex, float x, float y, float w, float h,
                         float pivotX, float pivotY, float angleDeg,
                         float u0, float v0, float u1, float v1, std::uint32_t color,
                         bool additive = false);
    void drawQuadRotated(const Sprite& s, float x, float y, float w, float h,
                         float pivotX, float pivotY, float angleDeg,
                         float u0, float v0, float u1, float v1, std::uint32_t color,
                         bool additive = false) {
        drawQuadRotated(s.page, x, y, w, h, pivotX, pivotY, angleDeg, u0, v0, u1, v1, color, additive);
    }
    // Free corners in the order top-left, top-right, bottom-right, bottom-left,
    // taking (u0,v0), (u1,v0), (u1,v1), (u0,v1).
    void drawQuadAt(const GpuTexture& tex, float x0, float x1, float x2, float x3,
                    float y0, float y1, float y2, float y3,
                    float u0, float v0, float u1, float v1, std::uint32_t color,
                    bool additive = false);
    void drawQuadAt(const Sprite& s, float x0, float x1, float x2, float x3,
                    float y0, float y1, float y2, float y3,
                    float u0, float v0, float u1, float v1, std::uint32_t color,
                    bool additive = false) {
        drawQuadAt(s.page, x0, x1, x2, x3, y0, y1, y2, y3, u0, v0, u1, v1, color, additive);
    }
    // The colour's RGB times the texture's alpha.
    void drawSilhouette(const GpuTexture& tex, float x, float y, float w, float h,
                        float u0, float v0, float u1, float v1, std::uint32_t color,
                        bool mirror = false);
    void drawSilhouette(const Sprite& s, float x, float y, float w, float h,
                        float u0, float v0, float u1, float v1, std::uint32_t color,
                        bool mirror = false) {
        drawSilhouette(s.page, x, y, w, h, u0, v0, u1, v1, color, mirror);
    }

    // Runs `draw` and paints its screen-view quads into `layer` instead of
    // the frame: a texture the size of the area they cover inside the window
    // and their clip rectangles, made again when that size changes. `area`
    // is that rectangle (empty when they cover nothing). drawLayer then
    // gives the pixels the quads would have given, as premultiplied blending
    // composes. False (the quads are left in the frame, `area` empty) when
    // no layer can be drawn. The area's parts are the tiles of it that the
    // painted pixels touch, and which of those they fill opaquely.
    bool drawToLayer(GpuTexture& layer, LayerArea& area, const std::function<void()>& draw);
    // Draws a layer made by drawToLayer over the parts of its area that
    // hold pixels; opaque parts replace what is under them without
    // blending, which gives the same pixels and lets the software
    // rasteriser drop the work beneath them.
    void drawLayer(const GpuTexture& layer, const LayerArea& area);

    // Clip rectangle in window pixels for the following quads (the interface
    // documents use it for clip and overflow); cleared by beginFrame.
    void setClipRect(int x, int y, int w, int h);
    void clearClipRect();

    // Textures.
    GpuTexture createTexture(int width, int height);   // logs "Textura %dx%d falhou: %s"
    // Made holding these premultiplied RGBA pixels, width x height of them,
    // with no upload to wait for and no transparent fill first. Pixels too
    // few for the size are refused as an upload would be, and the texture
    // is made transparent.
    GpuTexture createTexture(int width, int height, const std::vector<std::uint8_t>& rgba);
    // The same from `bytes` bytes of pixels held elsewhere.
    GpuTexture createTexture(int width, int height, const std::uint8_t* rgba, std::size_t bytes);
    // Made without the transparent fill: what it holds is undefined until
    // uploaded, so only for a texture whose every texel that is ever sampled
    // is uploaded first (an atlas page, whose images carry their transparent
    // frame with them). Its storage holds only the rows that uploads (and
    // reserveRows) have reached so far, and grows with them: a page filled
    // from the top down takes the memory of what it holds.
    GpuTexture createUnfilledTexture(int width, int height);
    // Makes sure an unfilled texture has storage for its first `rows` rows
    // (texels kept); false, with a log line, when it cannot have it.
    bool reserveRows(const GpuTexture& tex, int rows);
    // Bytes of storage the texture holds now (0 for none).
    std::size_t textureBytes(const GpuTexture& tex) const;
    void uploadTexture(TextureUpload upload);
    void uploadTexture(const GpuTexture& tex, int x, int y, int w, int h, const std::uint8_t* rgba);
    void releaseTexture(GpuTexture& tex);              // drops queued uploads, nulls the handle
    int pendingUploadCount() const;                    // uploads waiting for the next frame

    // The next submitted frame is saved to this PNG file; a later request
    // before that frame replaces the path.
    void requestScreenshot(const std::string& path);
    const std::string& pendingScreenshot() const { return screenshotPath_; }

    // UI split point: when unset, marks the current batch count and starts a
    // new empty batch. endFrame draws batches before it, then the render hook
    // (the interface documents), then the batches after it.
    void markUiSplit();
    // Backdrop: batches appended before the mark are blurred (half, then
    // quarter size) and drawn stretched with the tint before the rest.
    void markBackdrop(std::uint32_t tint);
    // Called inside endFrame before anything of the frame is drawn; the
    // quads it appends are drawn at the UI split point (or after all batches
    // when no split was marked). Layers it paints are ready by then.
    void setRenderHook(std::function<void()> hook);

    // Window size in pixels, read at the start of every frame.
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth() const { return windowWidth; }
    int pixelHeight() const { return windowHeight; }

    // Counters of the last submitted frame. Draw calls can be fewer than
    // batches: quads of one atlas page are drawn together where no quad
    // they pass over overlaps them.
    int frameBatches = 0;
    int frameQuads = 0;
    int frameDrawCalls = 0;
    // Frames presented and handed to the driver on the current context.
    std::uint64_t framesFlushed() const;
    // Of those, how many the driver may still be drawing (one at most).
    std::uint64_t framesAtWork() const;

    // Built-in 4x4 opaque white texture for solid shapes (UV 0..1).
    GpuTexture whiteTexture;

    // Reads back the last presented frame as RGBA8, top row first (tests and
    // screenshots). Empty when nothing has been drawn. A frame drawn straight
    // to the window is drawn again off-screen for it, from the batches kept
    // until the next beginFrame.
    std::vector<std::uint8_t> readPixels(int& width, int& height);
    // The same frame into `pixels`, read from the window where its surface
    // keeps the presented frame (the headless offscreen driver's single
    // buffer): a copy instead of the frame drawn once more, into the
    // caller's buffer as it is when that is of the frame's size. Elsewhere
    // readPixels. False when nothing could be read.
    bool readPresentedPixels(std::vector<std::uint8_t>& pixels, int& width, int& height);
    // The window's framebuffer as it is now. Only surfaces that keep their
    // contents after presenting (the headless offscreen driver's) still hold
    // the last frame; tests use it to check what the window path drew.
    std::vector<std::uint8_t> readWindowPixels(int& width, int& height);

private:
    // What init does once the device is on the window.
    bool start(SDL_Window* window);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    std::string screenshotPath_;
    std::uint64_t deviceSerial_ = 0;
};

} // namespace qz
