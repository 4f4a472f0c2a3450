// Quads, views and clip rectangles: everything that appends to the frame's
// batches.
#include <algorithm>
#include <cmath>

#include "app/render/RendererImpl.h"

namespace qz {

namespace {

// NaN lands on 0 like a negative coordinate.
inline std::uint16_t toUnorm16(float t) {
    // Coordinates outside 0..1 are clamped, so a quad cannot repeat its texture through its UVs.
    t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    // Adding 0.5 before the truncating cast rounds to nearest: 0.25 gives 16384.25, stored as
    // 16384. The clamp keeps the largest value at 65535.5, which still fits as 65535.
    return static_cast<std::uint16_t>(t * 65535.0f + 0.5f);
}

// Integer division rounded to nearest: channel 200 at alpha 128 is (25600 + 127) / 255 = 100.
// Alpha 255 returns the channel unchanged.
inline std::uint8_t premultiply(unsigned channel, unsigned alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

inline void encodeColorInline(std::uint32_t color, bool additive, std::uint8_t out[4]) {
    // Additive white must not take this shortcut, since its alpha byte has to become 0.
    if (color == 0xFFFFFFFFu && !additive) {
        // Opaque white, by far the most common colour: nothing to scale.
        out[0] = out[1] = out[2] = out[3] = 255;
        return;
    }
    const unsigned r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF, a = color >> 24;
    out[0] = premultiply(r, a);
    out[1] = premultiply(g, a);
    out[2] = premultiply(b, a);
    // RGB has already been scaled by the colour's alpha, so an additive quad still fades with it:
    // 0x80FFFFFF becomes 128, 128, 128, 0.
    if (additive) out[3] = 0;
    else out[3] = static_cast<std::uint8_t>(a == gpu::kSilhouetteAlpha ? 2 : a);
}

} // namespace

void encodeColor(std::uint32_t color, bool additive, std::uint8_t out[4]) { encodeColorInline(color, additive, out); }

void Renderer::Impl::selectBatch(gpu::Texture* texture) {
    if (!batches.empty()) {
        RenderBatch& last = batches.back();
        if (last.texture == texture && last.view == view && last.clip == clip && last.replaces == replacing) return;
        // An empty batch is retargeted in place, since no quad depends on its state. This also
        // keeps the batch opened by markUiSplit or markBackdrop at the index they recorded.
        if (last.quadCount == 0) {
            last.texture = texture;
            last.view = view;
            last.clip = clip;
            last.replaces = replacing;
            return;
        }
    }
    // The values are positional and must follow the member order of RenderBatch.
    batches.push_back(RenderBatch{texture, view, clip, quadCount(), 0, 0, 0, 0, replacing});
}

void Renderer::Impl::startEmptyBatch() {
    RenderBatch batch;
    // Copying the last batch keeps its texture, so a next quad with the same texture and state
    // goes straight in. With no batch yet the texture stays null until selectBatch sets it.
    if (!batches.empty()) batch = batches.back();
    batch.view = view;
    batch.clip = clip;
    batch.firstQuad = quadCount();
    batch.quadCount = 0;
    batch.silhouettes = 0;
    batch.tinted = 0;
    batch.translucent = 0;
    batch.replaces = replacing;
    batches.push_back(batch);
}

void Renderer::Impl::pushQuad(gpu::Texture* texture, const float xs[4], const float ys[4],
                              float u0, float v0, float u1, float v1, const std::uint8_t rgba[4]) {
    // The view, clip and replacing setters only store state; it takes effect here, when a quad
    // arrives. Changing the view and restoring it between two quads therefore starts no new batch.
    if (batches.empty() || batches.back().texture != texture || !(batches.back().view == view) ||
        !(batches.back().clip == clip) || batches.back().replaces != replacing)
        selectBatch(texture);
    const std::uint16_t us0 = toUnorm16(u0), us1 = toUnorm16(u1), vs0 = toUnorm16(v0), vs1 = toUnorm16(v1);
    const std::size_t at = vertices.size();
    vertices.resize(at + 4);   // uninitialised: every field is written below
    // Taken after the resize, which may move the array.
    gpu::QuadVertex* out = vertices.data() + at;
    const std::uint8_t r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
    out[0] = gpu::QuadVertex{xs[0], ys[0], us0, vs0, r, g, b, a};
    out[1] = gpu::QuadVertex{xs[1], ys[1], us1, vs0, r, g, b, a};
    out[2] = gpu::QuadVertex{xs[2], ys[2], us1, vs1, r, g, b, a};
    out[3] = gpu::QuadVertex{xs[3], ys[3], us0, vs1, r, g, b, a};
    RenderBatch& batch = batches.back();
    ++batch.quadCount;
    // The AND is 255 only when all four bytes are 255.
    if ((r & g & b & a) != 255) ++batch.tinted;
    // Additive quads (alpha 0) and silhouettes count here too.
    if (a != 255) ++batch.translucent;
}

void Renderer::drawQuad(const GpuTexture& tex, float x, float y, float w, float h,
                        float u0, float v0, float u1, float v1, std::uint32_t color,
                        bool mirror, bool additive) {
    if (!tex.texture) return;
    // Swapping the U coordinates flips the image while the corners stay in place.
    if (mirror) std::swap(u0, u1);
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    std::uint8_t rgba[4];
    encodeColorInline(color, additive, rgba);
    impl_->pushQuad(tex.texture, xs, ys, u0, v0, u1, v1, rgba);
}

void Renderer::drawQuadRotated(const GpuTexture& tex, float x, float y, float w, float h,
                               float pivotX, float pivotY, float angleDeg,
                               float u0, float v0, float u1, float v1, std::uint32_t color,
                               bool additive) {
    if (!tex.texture) return;
    const double radians = static_cast<double>(angleDeg) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
    const float cx[4] = {x, x + w, x + w, x};
    const float cy[4] = {y, y, y + h, y + h};
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        const float dx = cx[i] - pivotX, dy = cy[i] - pivotY;
        // Each corner is turned as an offset from the pivot: at 90 degrees an offset of (1, 0)
        // becomes (0, 1). The corner order is kept, so the UVs turn with the quad.
        xs[i] = pivotX + dx * c - dy * s;
        ys[i] = pivotY + dx * s + dy * c;
    }
    std::uint8_t rgba[4];
    encodeColorInline(color, additive, rgba);
    impl_->pushQuad(tex.texture, xs, ys, u0, v0, u1, v1, rgba);
}

void Renderer::drawQuadAt(const GpuTexture& tex, float x0, float x1, float x2, float x3,
                          float y0, float y1, float y2, float y3,
                          float u0, float v0, float u1, float v1, std::uint32_t color,
                          bool additive) {
    if (!tex.texture) return;
    const float xs[4] = {x0, x1, x2, x3};
    const float ys[4] = {y0, y1, y2, y3};
    std::uint8_t rgba[4];
    encodeColorInline(color, additive, rgba);
    impl_->pushQuad(tex.texture, xs, ys, u0, v0, u1, v1, rgba);
}

void Renderer::drawSilhouette(const GpuTexture& tex, float x, float y, float w, float h,
                              float u0, float v0, float u1, float v1, std::uint32_t color,
                              bool mirror) {
    if (!tex.texture) return;
    if (mirror) std::swap(u0, u1);
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    std::uint8_t rgba[4];
    encodeColorInline(color, false, rgba);
    // Written after encoding, so the colour's own alpha survives in the scaled RGB: 0x80FFFFFF
    // gives 128, 128, 128 plus the marker. encodeColorInline never yields the marker itself, so
    // ordinary quads cannot be taken for silhouettes.
    rgba[3] = gpu::kSilhouetteAlpha;
    impl_->pushQuad(tex.texture, xs, ys, u0, v0, u1, v1, rgba);
    // Counted after pushQuad, which may have opened a new batch; the last one is then the batch
    // that took the quad.
    ++impl_->batches.back().silhouettes;
}

void Renderer::setCamera(float x, float y, float zoom) {
    // The offset brings world (x, y) to pixel 0: with x = 100 and zoom 2 it is -200, so world 110
    // lands on pixel 20.
    impl_->view = gpu::View{zoom, zoom, -x * zoom, -y * zoom};
}

void Renderer::setScreenView() { impl_->view = gpu::View{}; }

void Renderer::setScreenZoom(float x, float y, float factor) {
    // The offset holds (x, y) still: with x = 100 and factor 2 it is -100, and 100 * 2 - 100 is
    // 100 again.
    impl_->view = gpu::View{factor, factor, x * (1.0f - factor), y * (1.0f - factor)};
}

void Renderer::setClipRect(int x, int y, int w, int h) {
    // A negative size becomes an empty rectangle; the position is kept as given.
    impl_->clip = gpu::ClipRect{x, y, std::max(w, 0), std::max(h, 0), true};
}

void Renderer::clearClipRect() { impl_->clip = gpu::ClipRect{}; }

void Renderer::markUiSplit() {
    // The first call wins until the split is unset, and calls made by the render hook during
    // endFrame do nothing.
    if (impl_->uiSplit >= 0 || impl_->submitting) return;
    // Read before the empty batch is pushed, so it is that batch's index: with three batches
    // queued the split is 3, and batches 0 to 2 lie before it.
    impl_->uiSplit = static_cast<int>(impl_->batches.size());
    impl_->startEmptyBatch();
}

void Renderer::markBackdrop(std::uint32_t tint) {
    if (impl_->submitting) return;
    // Unlike the UI split, a later call moves the mark and replaces the tint.
    impl_->backdropMark = static_cast<int>(impl_->batches.size());
    impl_->backdropTint = tint;
    impl_->startEmptyBatch();
}

void Renderer::setRenderHook(std::function<void()> hook) { impl_->renderHook = std::move(hook); }

} // namespace qz
