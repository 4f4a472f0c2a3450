// Layers: quads painted once into a texture of their own and drawn again
// each frame as one quad.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Side of the window-aligned tiles a layer's parts are made of: small
// enough to leave out most of what a sparse layer does not paint, large
// enough that a window-sized layer stays a few dozen quads.
constexpr int kPartTile = 16;
// The software rasteriser drops the work under one of its tiles (this size,
// window-aligned) when a single unblended quad covers it whole. Opaque
// parts are drawn unblended only in whole such tiles: smaller ones save
// less than the draw state they add, and are blended like the rest.
constexpr int kReplaceTile = 64;

int alignDown(int v, int step) { return v - ((v % step) + step) % step; }

// The colour a quad is given for a translucent premultiplied pixel (blue
// first, as the layer stores it) so that the solid fill paints that very
// pixel: each channel the one the quad's premultiplying turns into the
// pixel's own. 0 where none does (a pixel that is not premultiplied) or the
// alpha has a meaning of its own to the shaders.
std::uint32_t solidColour(std::uint32_t bgra) {
    std::uint8_t px[4];
    std::memcpy(px, &bgra, 4);
    const unsigned a = px[3];
    if (a == 0 || a == 255 || a == gpu::kSilhouetteAlpha) return 0;
    auto straight = [a](unsigned p) -> int {
        if (p > a) return -1;
        int c = static_cast<int>((p * 255 + a / 2) / a);
        for (int k : {c, c - 1, c + 1, c - 2, c + 2})
            if (k >= 0 && k <= 255 && (static_cast<unsigned>(k) * a + 127) / 255 == p) return k;
        return -1;
    };
    const int b = straight(px[0]), g = straight(px[1]), r = straight(px[2]);
    if (r < 0 || g < 0 || b < 0) return 0;
    return (std::uint32_t{a} << 24) | (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(r);
}

// The parts of a layer of `area` whose pixels (bottom row first, as the
// texture stores them) are `rgba`:
// its tiles with any pixel drawn, opaque where whole rasteriser tiles are,
// joined into rows of one kind and those into rectangles where rows repeat.
std::vector<LayerPart> layerParts(const LayerArea& area, const std::vector<std::uint8_t>& rgba) {
    enum Kind : char { Empty, Mixed, Opaque };
    const int ax1 = area.x + area.width, ay1 = area.y + area.height;
    const int tx0 = alignDown(area.x, kPartTile), ty0 = alignDown(area.y, kPartTile);
    const int cols = (ax1 - tx0 + kPartTile - 1) / kPartTile, rows = (ay1 - ty0 + kPartTile - 1) / kPartTile;
    std::vector<char> kinds(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    auto kindAt = [&](int col, int row) -> char& { return kinds[static_cast<std::size_t>(row) * cols + col]; };
    // The quad colour of each tile whose pixels are all one translucent colour, else 0.
    std::vector<std::uint32_t> solids(kinds.size());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const int x0 = std::max(tx0 + col * kPartTile, area.x), x1 = std::min(tx0 + (col + 1) * kPartTile, ax1);
            const int y0 = std::max(ty0 + row * kPartTile, area.y), y1 = std::min(ty0 + (row + 1) * kPartTile, ay1);
            // The pixels or-ed and and-ed together two at a time, without a
            // branch: any drawn when an alpha of the first is not zero, all
            // opaque when both alphas of the second are 255.
            std::uint64_t some = 0, every = ~std::uint64_t{0};
            const int pairs = (x1 - x0) / 2;
            for (int y = y0; y < y1; ++y) {
                const std::size_t texRow = static_cast<std::size_t>(area.height - 1 - (y - area.y));
                const std::uint8_t* p = &rgba[(texRow * area.width + (x0 - area.x)) * 4];
                for (int i = 0; i < pairs; ++i, p += 8) {
                    std::uint64_t two;
                    std::memcpy(&two, p, 8);
                    some |= two;
                    every &= two;
                }
                if ((x1 - x0) % 2 != 0) {
                    // The odd pixel at the end counts for both.
                    std::uint32_t one;
                    std::memcpy(&one, p, 4);
                    const std::uint64_t twice = (std::uint64_t{one} << 32) | one;
                    some |= twice;
                    every &= twice;
                }
            }
            // Alpha is the fourth byte of each pixel, in memory order.
            std::uint8_t someBytes[8], everyBytes[8];
            std::memcpy(someBytes, &some, 8);
            std::memcpy(everyBytes, &every, 8);
            const unsigned anyAlpha = someBytes[3] | someBytes[7];
            const unsigned allAlpha = everyBytes[3] & everyBytes[7];
            kindAt(col, row) = anyAlpha == 0 ? Empty : allAlpha == 255 ? Opaque : Mixed;
            // One colour throughout: every pair the same, and its two pixels too.
            if (some == every && static_cast<std::uint32_t>(some) == static_cast<std::uint32_t>(some >> 32))
                solids[static_cast<std::size_t>(row) * cols + col] = solidColour(static_cast<std::uint32_t>(some));
        }
    // Opaque only inside whole rasteriser tiles that lie in the area and
    // are opaque throughout.
    constexpr int kSub = kReplaceTile / kPartTile;
    auto wholeOpaque = [&](int col, int row) {
        const int bx = alignDown(tx0 + col * kPartTile, kReplaceTile), by = alignDown(ty0 + row * kPartTile, kReplaceTile);
        if (bx < area.x || by < area.y || bx + kReplaceTile > ax1 || by + kReplaceTile > ay1) return false;
        const int c0 = (bx - tx0) / kPartTile, r0 = (by - ty0) / kPartTile;
        for (int r = r0; r < r0 + kSub; ++r)
            for (int c = c0; c < c0 + kSub; ++c)
                if (kindAt(c, r) != Opaque) return false;
        return true;
    };
    std::vector<char> replace(kinds.size());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            replace[static_cast<std::size_t>(row) * cols + col] = kindAt(col, row) == Opaque && wholeOpaque(col, row);
    // A fill only inside whole rasteriser tiles of one colour too: a small
    // patch saves less than the quads it splits the layer into.
    auto wholeSolid = [&](int col, int row) {
        const std::uint32_t colour = solids[static_cast<std::size_t>(row) * cols + col];
        const int bx = alignDown(tx0 + col * kPartTile, kReplaceTile), by = alignDown(ty0 + row * kPartTile, kReplaceTile);
        if (bx < area.x || by < area.y || bx + kReplaceTile > ax1 || by + kReplaceTile > ay1) return false;
        const int c0 = (bx - tx0) / kPartTile, r0 = (by - ty0) / kPartTile;
        for (int r = r0; r < r0 + kSub; ++r)
            for (int c = c0; c < c0 + kSub; ++c)
                if (solids[static_cast<std::size_t>(r) * cols + c] != colour) return false;
        return true;
    };
    std::vector<std::uint32_t> fills(kinds.size());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * cols + col;
            fills[i] = solids[i] != 0 && wholeSolid(col, row) ? solids[i] : 0;
        }

    std::vector<LayerPart> done, open, next;
    for (int row = 0; row < rows; ++row) {
        const int y0 = std::max(ty0 + row * kPartTile, area.y), y1 = std::min(ty0 + (row + 1) * kPartTile, ay1);
        next.clear();
        for (int col = 0; col < cols; ++col) {
            if (kindAt(col, row) == Empty) continue;
            const bool opaque = replace[static_cast<std::size_t>(row) * cols + col] != 0;
            const std::uint32_t solid = fills[static_cast<std::size_t>(row) * cols + col];
            const int x0 = std::max(tx0 + col * kPartTile, area.x), x1 = std::min(tx0 + (col + 1) * kPartTile, ax1);
            if (!next.empty() && next.back().x + next.back().width == x0 && next.back().opaque == opaque &&
                next.back().solid == solid)
                next.back().width = x1 - next.back().x;
            else
                next.push_back(LayerPart{x0, y0, x1 - x0, y1 - y0, opaque, solid});
        }
        // A row run the same as a rectangle of the rows above makes it
        // taller; rectangles no run continues are finished.
        for (LayerPart& run : next) {
            auto same = std::find_if(open.begin(), open.end(), [&](const LayerPart& r) {
                return r.x == run.x && r.width == run.width && r.opaque == run.opaque && r.solid == run.solid;
            });
            if (same == open.end()) continue;
            run.y = same->y;
            run.height = y1 - same->y;
            same->width = 0;
        }
        for (const LayerPart& r : open)
            if (r.width > 0) done.push_back(r);
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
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
    // The quads are painted into a target of their own and the layer's
    // texture gets the pixels read back. The software rasteriser keeps a
    // finished batch of work, and its hold on the target it drew into, until
    // it needs that slot again; while it holds one, every frame that samples
    // the target ends the work queued so far, so the frame's later quads no
    // longer drop what lies under them. A texture that is never a target
    // cannot be caught so, whatever the timing.
    auto target = std::find_if(m.layerTargets.begin(), m.layerTargets.end(),
                               [&](const GpuTexture& t) { return t.width == w && t.height == h; });
    if (target == m.layerTargets.end()) {
        constexpr std::size_t kKeptTargets = 4;
        if (m.layerTargets.size() >= kKeptTargets) {
            releaseTexture(m.layerTargets.front());
            m.layerTargets.erase(m.layerTargets.begin());
        }
        // Cleared by beginLayer before anything is drawn into it.
        GpuTexture made = m.makeTexture(w, h, Impl::Fill::Undefined);
        if (!made) return false;
        m.layerTargets.push_back(made);
        target = m.layerTargets.end() - 1;
    }
    if (!layer || layer.width != w || layer.height != h) {
        releaseTexture(layer);
        // Filled whole from the painted target below, or swapped for that
        // target and then cleared like it before its next painting; never
        // drawn before either (its area stays empty until then).
        layer = m.makeTexture(w, h, Impl::Fill::Undefined);
        if (!layer) return false;
        m.device.sampleNearest(layer.texture);
    }
    const GpuTexture paintTarget = *target;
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
    if (!m.device.beginLayer(paintTarget.texture)) {
        shift(x0, y0);
        return false;
    }
    m.drawRange(firstBatch, endBatch);
    m.device.endLayer();
    dropQuads();
    area = LayerArea{x0, y0, w, h, {}};
    // Read back once here: the layer's texture is filled with it, and which
    // of it holds pixels lets every frame that draws the layer skip the rest.
    // Both in the order the textures store their texels, so that neither the
    // read nor the upload reorders a byte; the parts look at alpha only.
    if (m.device.readLayer(paintTarget.texture, m.layerPixels, gpu::RowOrder::BottomFirst, gpu::ChannelOrder::Bgra) &&
        m.layerPixels.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        m.device.updateTexture(layer.texture, 0, 0, w, h, m.layerPixels.data(), gpu::ChannelOrder::Bgra);
        area.parts = layerParts(area, m.layerPixels);
        return true;
    }
    // Without the pixels the painted target itself is the layer, as it
    // would have been before.
    std::swap(layer, *target);
    m.device.sampleNearest(layer.texture);
    return true;
}

void Renderer::drawLayer(const GpuTexture& layer, const LayerArea& area) {
    if (!layer || area.empty()) return;
    // Layers are stored bottom row first: the top of the area samples v = 1.
    const float fw = static_cast<float>(area.width), fh = static_cast<float>(area.height);
    auto piece = [&](int x, int y, int w, int h) {
        drawQuad(layer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                 static_cast<float>(x - area.x) / fw, 1.0f - static_cast<float>(y - area.y) / fh,
                 static_cast<float>(x + w - area.x) / fw, 1.0f - static_cast<float>(y + h - area.y) / fh, 0xFFFFFFFFu);
    };
    if (area.parts.empty()) {
        piece(area.x, area.y, area.width, area.height);
        return;
    }
    Impl& m = *impl_;
    for (const LayerPart& p : area.parts) {
        m.replacing = p.opaque;
        if (p.solid != 0 && whiteTexture)
            drawQuad(whiteTexture, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
                     static_cast<float>(p.height), 0.0f, 0.0f, 1.0f, 1.0f, p.solid);
        else
            piece(p.x, p.y, p.width, p.height);
    }
    m.replacing = false;
}

} // namespace qz
