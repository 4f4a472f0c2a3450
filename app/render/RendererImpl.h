#pragma once
// Internal state of qz::Renderer, shared by its source files.
#include <functional>
#include <memory>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/gpu/Device.h"
#include "app/render/Renderer.h"

namespace qz {

struct RenderBatch {
    gpu::Texture* texture = nullptr;
    gpu::View view;
    gpu::ClipRect clip;
    int firstQuad = 0;
    int quadCount = 0;
    int silhouettes = 0;    // quads among them drawn as silhouettes
    int tinted = 0;         // quads among them not opaque white
    int translucent = 0;    // quads among them whose colour alpha is not full
    // Its quads sample only opaque texels of a texture that is not opaque
    // throughout (the opaque parts of a layer).
    bool replaces = false;
};

// One step of a submitted frame, kept so that the frame can be drawn again
// off-screen when it is read back after it went straight to the window.
struct FrameStep {
    enum Kind { Draw, Blur } kind = Draw;
    int from = 0, to = 0;   // batch range of a Draw
};

// Leaves new elements of trivial types uninitialised on resize: the quad
// path grows the vertex array by four and writes every byte right after.
template <class T>
struct UninitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <class U>
    UninitAllocator(const UninitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct Renderer::Impl {
    gpu::Device device;
    SDL_Window* window = nullptr;

    std::vector<gpu::QuadVertex, UninitAllocator<gpu::QuadVertex>> vertices;  // 4 per quad, in append order
    std::vector<RenderBatch> batches;
    std::vector<gpu::DrawCall> calls;       // scratch for one draw range
    // Scratch for merging batches by texture (see mergeRange).
    struct QuadBox {
        float x0, y0, x1, y1;
    };
    std::vector<int> quadGroup;
    std::vector<QuadBox> quadBoxes;
    std::vector<gpu::DrawCall> groups;
    std::vector<int> groupStart;            // first quad (range-relative) of each group
    std::vector<char> groupReplaces;        // whether each group's quads come from batches that replace
    std::vector<gpu::QuadVertex> merged;
    std::vector<std::uint8_t> layerPixels;  // scratch for reading a painted layer back
    // The targets layers are painted into, the last few sizes; a layer's own
    // texture only ever receives uploads (see drawToLayer).
    std::vector<GpuTexture> layerTargets;
    std::vector<std::uint8_t> shotPixels;   // scratch for the frame a screenshot reads back
    int drawCalls = 0;                      // issued in the frame being submitted
    gpu::View view;
    gpu::ClipRect clip;
    bool replacing = false;                 // the following quads go to batches that replace
    bool inFrame = false;
    bool submitting = false;                // inside endFrame (the render hook runs then)

    // The last submitted frame: its steps, whether it was drawn off-screen
    // to the end (the scene target then holds it; a backdrop frame leaves
    // only its blurred part there) and whether it can still be redrawn
    // (its batches, vertices and textures are kept until the next frame).
    std::vector<FrameStep> steps;
    bool lastFrameKept = false;
    bool lastFrameOffscreen = false;

    int uiSplit = -1;                       // batch index, -1 when unset
    int backdropMark = -1;                  // batch index, -1 when unset
    std::uint32_t backdropTint = 0;

    std::vector<TextureUpload> uploads;
    std::unordered_set<gpu::Texture*> liveTextures;
    // Released while the frame's batches may still use them; freed when the
    // next frame starts or the renderer shuts down.
    std::vector<gpu::Texture*> releasedInFrame;
    std::function<void()> renderHook;

    int quadCount() const { return static_cast<int>(vertices.size() / 4); }
    // Makes sure the last batch takes quads of this texture under the
    // current view and clip.
    void selectBatch(gpu::Texture* texture);
    // Ends the current batch: the next quad starts a new one.
    void startEmptyBatch();
    void pushQuad(gpu::Texture* texture, const float xs[4], const float ys[4],
                  float u0, float v0, float u1, float v1, const std::uint8_t rgba[4]);
    void applyUploads();
    // A texture of the renderer's own, logged when it cannot be made;
    // `cleared` as for the device's textures.
    enum class Fill { Clear, Undefined, Growing };
    GpuTexture makeTexture(int width, int height, Fill fill);
    void freeReleased();
    // Every texture and pending upload let go through the device that made
    // them, while its context is still current.
    void releaseTextures();
    void drawRange(int from, int to);
    // Draws batches [from, to) with quads of one texture moved together
    // where no quad they pass over overlaps them. False (nothing drawn)
    // when the range has too few batches for it to pay.
    bool mergeRange(int from, int to);
    // `toWindow`: a blur step moves the rest of the frame to the window.
    void runStep(const FrameStep& step, bool toWindow);
    // The last frame's steps once more, into the scene target (for reading
    // it back); false when that target cannot be had.
    bool drawOffscreenAgain(int width, int height);
    // Drops the kept frame: batches, vertices and textures released since.
    void dropFrame();
};

inline bool isOpaqueWhite(const gpu::QuadVertex& v) {
    return v.r == 255 && v.g == 255 && v.b == 255 && v.a == 255;
}

// Vertex colour bytes for a 0xAABBGGRR colour: RGB premultiplied by alpha,
// alpha 1 stored as 2 (1 selects the silhouette), 0 for additive quads.
void encodeColor(std::uint32_t color, bool additive, std::uint8_t out[4]);

} // namespace qz
