#include "rml/text/GlyphAtlas.h"

#include <algorithm>

namespace Rml {

GlyphAtlas::GlyphAtlas(int pageSize, int pageLimit)
    : pageSize_(std::max(pageSize, 16)), pageLimit_(std::max(pageLimit, 1)) {}

void GlyphAtlas::openPage(GlyphPage& p) {
    p.width = pageSize_;
    p.height = pageSize_;
    p.released = false;
    p.shelfX = 1;
    p.shelfY = 1;
    p.shelfHeight = 0;
    p.drawnFrame = frame_;
    // No rows yet: they are added as glyphs reach them. The whole page is
    // marked changed so that a texture kept from an earlier page is cleared.
    p.dirtyX0 = 0;
    p.dirtyY0 = 0;
    p.dirtyX1 = pageSize_;
    p.dirtyY1 = pageSize_;
}

GlyphPage& GlyphAtlas::newPage() {
    pages_.emplace_back();
    openPage(pages_.back());
    return pages_.back();
}

bool GlyphAtlas::place(GlyphPage& p, int w, int h, int& x, int& y) {
    // Cells keep one clear pixel on each side (the shelf starts at 1 and each
    // cell reserves w + 1), so linear filtering never bleeds between glyphs.
    if (p.shelfX + w + 1 > p.width) {
        p.shelfY += p.shelfHeight + 1;
        p.shelfX = 1;
        p.shelfHeight = 0;
    }
    if (p.shelfY + h + 1 > p.height || w + 2 > p.width) return false;
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += w + 1;
    p.shelfHeight = std::max(p.shelfHeight, h);
    return true;
}

namespace {
// Pages a frame may open past the limit before a glyph is refused.
constexpr int kPagesPastLimit = 2;
} // namespace

AtlasSlot GlyphAtlas::add(const std::uint8_t* coverage, int width, int height, int pitch, bool mayPassLimit) {
    AtlasSlot slot;
    if (width <= 0 || height <= 0 || width + 2 > pageSize_ || height + 2 > pageSize_) return slot;
    int x = 0, y = 0;
    int index = -1;
    if (current_ >= 0 && !pages_[static_cast<std::size_t>(current_)].released &&
        place(pages_[static_cast<std::size_t>(current_)], width, height, x, y)) {
        index = current_;
    } else {
        // A slot given back is filled again before the atlas grows.
        int reopen = -1;
        for (int i = 0; i < pageCount() && reopen < 0; ++i)
            if (pages_[static_cast<std::size_t>(i)].released) reopen = i;
        if (reopen >= 0) {
            GlyphPage& p = pages_[static_cast<std::size_t>(reopen)];
            openPage(p);
            current_ = reopen;
            if (place(p, width, height, x, y)) index = reopen;
        } else if (pageCount() < pageLimit_ + (mayPassLimit ? kPagesPastLimit : 0)) {
            GlyphPage& p = newPage();
            current_ = pageCount() - 1;
            if (place(p, width, height, x, y)) index = current_;
        }
    }
    if (index < 0) return slot;
    GlyphPage& p = pages_[static_cast<std::size_t>(index)];
    p.drawnFrame = frame_;
    const std::size_t rowBytes = static_cast<std::size_t>(p.width) * 4u;
    if (p.rowsHeld() < y + height) {
        // Grown by doubling as rows are added, the copy would end up to
        // twice the size of the whole page; it never holds more than that.
        const std::size_t needed = static_cast<std::size_t>(y + height) * rowBytes;
        const std::size_t whole = static_cast<std::size_t>(p.height) * rowBytes;
        if (needed > p.rgba.capacity()) p.rgba.reserve(std::min(std::max(needed, p.rgba.capacity() * 2), whole));
        p.rgba.resize(needed, 0);
    }
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(row) * pitch;
        std::uint8_t* dst = &p.rgba[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4u];
        for (int col = 0; col < width; ++col) {
            std::uint8_t a = src[col];
            dst[0] = a;
            dst[1] = a;
            dst[2] = a;
            dst[3] = a;
            dst += 4;
        }
    }
    if (!p.dirty()) {
        p.dirtyX0 = x; p.dirtyY0 = y; p.dirtyX1 = x + width; p.dirtyY1 = y + height;
    } else {
        p.dirtyX0 = std::min(p.dirtyX0, x);
        p.dirtyY0 = std::min(p.dirtyY0, y);
        p.dirtyX1 = std::max(p.dirtyX1, x + width);
        p.dirtyY1 = std::max(p.dirtyY1, y + height);
    }
    slot.page = index;
    slot.x = x;
    slot.y = y;
    return slot;
}

void GlyphAtlas::clear() {
    pages_.clear();
    current_ = -1;
    ++generation_;
}

std::vector<int> GlyphAtlas::releaseIdle(std::uint64_t idleFrames) {
    std::vector<int> released;
    for (int i = 0; i < pageCount(); ++i) {
        GlyphPage& p = pages_[static_cast<std::size_t>(i)];
        if (p.released || frame_ - p.drawnFrame < idleFrames) continue;
        std::vector<std::uint8_t>().swap(p.rgba);
        p.released = true;
        p.shelfX = 1;
        p.shelfY = 1;
        p.shelfHeight = 0;
        p.dirtyX0 = p.dirtyY0 = p.dirtyX1 = p.dirtyY1 = 0;
        if (current_ == i) current_ = -1;
        released.push_back(i);
    }
    return released;
}

int GlyphAtlas::livePages() const {
    int n = 0;
    for (const GlyphPage& p : pages_) n += p.released ? 0 : 1;
    return n;
}

void GlyphAtlas::markAllDirty() {
    for (GlyphPage& p : pages_) {
        if (p.released) continue;
        p.dirtyX0 = 0; p.dirtyY0 = 0; p.dirtyX1 = p.width; p.dirtyY1 = p.height;
    }
}

void GlyphAtlas::clearDirty(int page) {
    if (page < 0 || page >= pageCount()) return;
    GlyphPage& p = pages_[static_cast<std::size_t>(page)];
    p.dirtyX0 = p.dirtyY0 = p.dirtyX1 = p.dirtyY1 = 0;
}

} // namespace Rml
