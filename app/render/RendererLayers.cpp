// Layers: quads painted once into a texture of their own and drawn again
// each frame as one quad.
#include <algorithm>
#include <cmath>

#include "app/render/RendererImpl.h"

namespace qz {

namespace {

struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0 && y1 > y0); }
};

// The window pixels a batch's quads can touch: their corners through the
// batch's view, cut to its clip and to the window.
Bounds batchBounds(const RenderBatch& b, const gpu::QuadVertex* vertices, float width, float height) {
    Bounds out{width, height, 0, 0};
    for (int q = 0; q < b.quadCount; ++q) {
        const gpu::QuadVertex* v = vertices + static_cast<std::size_t>(b.firstQuad + q) * 4;
        for (int k = 0; k < 4; ++k) {
            const float x = v[k].x * b.view.scaleX + b.view.offsetX;
            const float y = v[k].y * b.view.scaleY + b.view.offsetY;
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            out.x0 = std::min(out.x0, x);
            out.y0 = std::min(out.y0, y);
            out.x1 = std::max(out.x1, x);
            out.y1 = std::max(out.y1, y);
        }
    }
    float lx = 0, ly = 0, hx = width, hy = height;
    if (b.clip.enabled) {
        lx = std::max(lx, static_cast<float>(b.clip.x));
        ly = std::max(ly, static_cast<float>(b.clip.y));
        hx = std::min(hx, static_cast<float>(b.clip.x + b.clip.w));
        hy = std::min(hy, static_cast<float>(b.clip.y + b.clip.h));
    }
    out.x0 = std::max(out.x0, lx);
    out.y0 = std::max(out.y0, ly);
    out.x1 = std::min(out.x1, hx);
    out.y1 = std::min(out.y1, hy);
    return out;
}

} // namespace

bool Renderer::drawToLayer(GpuTexture& layer, LayerArea& area, const std::function<void()>& draw) {
    Impl& m = *impl_;
    area = LayerArea{};
    if (!m.device.valid() || windowWidth <= 0 || windowHeight <= 0) {
        if (draw) draw();
        return false;
    }
    m.startEmptyBatch();
    const int firstBatch = static_cast<int>(m.batches.size()) - 1;
    const int firstQuad = m.quadCount();
    if (draw) draw();
    const int endBatch = static_cast<int>(m.batches.size());

    const float fw = static_cast<float>(windowWidth), fh = static_cast<float>(windowHeight);
    Bounds all{fw, fh, 0, 0};
    bool any = false;
    for (int i = firstBatch; i < endBatch; ++i) {
        const RenderBatch& b = m.batches[static_cast<std::size_t>(i)];
        if (b.quadCount <= 0) continue;
        // Silhouettes blend by their own rule, which a layer does not keep.
        if (b.silhouettes > 0) return false;
        const Bounds bb = batchBounds(b, m.vertices.data(), fw, fh);
        if (bb.empty()) continue;
        all.x0 = std::min(all.x0, bb.x0);
        all.y0 = std::min(all.y0, bb.y0);
        all.x1 = std::max(all.x1, bb.x1);
        all.y1 = std::max(all.y1, bb.y1);
        any = true;
    }
    auto dropQuads = [&] {
        m.batches.resize(static_cast<std::size_t>(firstBatch));
        m.vertices.resize(static_cast<std::size_t>(firstQuad) * 4);
    };
    if (!any) {
        dropQuads();
        return true;
    }
    const int x0 = static_cast<int>(std::floor(all.x0)), y0 = static_cast<int>(std::floor(all.y0));
    const int x1 = static_cast<int>(std::ceil(all.x1)), y1 = static_cast<int>(std::ceil(all.y1));
    const int w = x1 - x0, h = y1 - y0;
    if (!layer || layer.width != w || layer.height != h) {
        releaseTexture(layer);
        layer = createTexture(w, h);
        if (!layer) return false;
    }
    // Textures the quads use may have been made or filled just now.
    m.applyUploads();
    auto shift = [&](int dx, int dy) {
        for (int i = firstBatch; i < endBatch; ++i) {
            RenderBatch& b = m.batches[static_cast<std::size_t>(i)];
            b.view.offsetX += static_cast<float>(dx);
            b.view.offsetY += static_cast<float>(dy);
            b.clip.x += dx;
            b.clip.y += dy;
        }
    };
    shift(-x0, -y0);
    if (!m.device.beginLayer(layer.texture)) {
        shift(x0, y0);
        return false;
    }
    m.drawRange(firstBatch, endBatch);
    m.device.endLayer();
    dropQuads();
    area = LayerArea{x0, y0, w, h};
    return true;
}

void Renderer::drawLayer(const GpuTexture& layer, const LayerArea& area) {
    if (!layer || area.empty()) return;
    // Layers are stored bottom row first: the top of the area samples v = 1.
    drawQuad(layer, static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
             static_cast<float>(area.height), 0.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu);
}

} // namespace qz
