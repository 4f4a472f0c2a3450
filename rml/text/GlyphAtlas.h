#pragma once
// CPU-side glyph pages. Glyph coverage is stored as premultiplied white
// (R = G = B = A = coverage) so that a vertex colour tints it directly. The
// program uploads the dirty region of each page to its own texture.
#include <cstdint>
#include <vector>

namespace Rml {

struct GlyphPage {
    int width = 0;
    int height = 0;
    // The rows from the top down to the lowest glyph placed so far; the
    // rows below them are clear. A page is mostly empty for long (megabytes
    // of zeros that were written and then only read as zeros).
    std::vector<std::uint8_t> rgba;
    // Region changed since the last clearDirty (x0 >= x1 when clean).
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
    // Shelf packing state.
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    // The frame that last drew a glyph of the page (see GlyphAtlas::markDrawn).
    std::uint64_t drawnFrame = 0;
    // Given back for not being drawn for long: no rows, no texture, its
    // slot waiting to be filled again.
    bool released = false;

    bool dirty() const { return dirtyX1 > dirtyX0 && dirtyY1 > dirtyY0; }
    // How many rows rgba holds.
    int rowsHeld() const { return width > 0 ? static_cast<int>(rgba.size() / (static_cast<std::size_t>(width) * 4u)) : 0; }
};

struct AtlasSlot {
    int page = -1;   // -1: did not fit
    int x = 0, y = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024, int pageLimit = 8);

    // Places a coverage bitmap (one byte per pixel, `pitch` bytes per row)
    // with one pixel of clear padding around it. When every page is full the
    // answer has page -1, unless `mayPassLimit` lets it open one of the few
    // pages allowed past the limit: glyph places handed out earlier in a
    // frame stay good until the owner clears the atlas between frames.
    AtlasSlot add(const std::uint8_t* coverage, int width, int height, int pitch, bool mayPassLimit = false);

    void clear();                       // drops all pages (generation changes)
    void markAllDirty();                // after the textures were lost
    void clearDirty(int page);

    // Frames are counted so that pages no frame draws any more can be told
    // from those on screen: nextFrame between frames, markDrawn for each
    // glyph drawn (placing a glyph marks its page too).
    void nextFrame() { ++frame_; }
    std::uint64_t frame() const { return frame_; }
    void markDrawn(int page) {
        if (page >= 0 && page < pageCount()) pages_[static_cast<std::size_t>(page)].drawnFrame = frame_;
    }
    // Gives back the pages that no frame drew in the last `idleFrames`: their
    // rows are freed and their slots take later glyphs before a new page is
    // opened. The glyph places handed out on them are stale; the owner drops
    // them (the pages given back are answered). Called between frames.
    std::vector<int> releaseIdle(std::uint64_t idleFrames);
    // Pages that hold rows (not given back).
    int livePages() const;

    int pageSize() const { return pageSize_; }
    int pageLimit() const { return pageLimit_; }
    // More pages than the limit: the atlas is to be cleared before the next frame.
    bool pastLimit() const { return pageCount() > pageLimit_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const GlyphPage& page(int i) const { return pages_[static_cast<std::size_t>(i)]; }
    // Bumped by clear(); cached glyph positions of an older generation are stale.
    std::uint32_t generation() const { return generation_; }

private:
    bool place(GlyphPage& p, int w, int h, int& x, int& y);
    GlyphPage& newPage();
    void openPage(GlyphPage& p);

    int pageSize_;
    int pageLimit_;
    std::vector<GlyphPage> pages_;
    std::uint32_t generation_ = 0;
    std::uint64_t frame_ = 0;
    int current_ = -1;  // the page glyphs are placed on (-1: none open)
};

} // namespace Rml
