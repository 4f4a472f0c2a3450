#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/render/GpuTexture.h"
#include "app/render/Sprite.h"

namespace qz {

class Renderer;

// One shelf of a page in shelf mode: a row of images of similar height.
struct AtlasShelf {
    int y = 0;       // top of the shelf
    int height = 0;  // tallest cell on it, padding included
    int x = 0;       // next free x
};

// One atlas page with its shelf-packing state.
struct AtlasPage {
    GpuTexture texture;
    int shelfX = 0;       // next free x on the current shelf
    int shelfY = 0;       // top of the current shelf
    int shelfHeight = 0;  // height of the current shelf
    int images = 0;       // images placed on the page
    bool closed = false;  // takes no more images (its pictures are moving off it)
    std::vector<AtlasShelf> shelves;  // shelf mode only: every shelf of the page
};

// Fixed-size pages with shelf packing and one pixel of padding around every
// image. The destructor releases the page textures.
// Default mode fills one open shelf per page and opens the next below it
// when an image no longer fits beside the last one. Shelf mode keeps every
// shelf open and puts an image on the shelf whose height wastes the least,
// which suits many frames of a few similar heights (skill effects).
class TextureAtlas {
public:
    TextureAtlas(Renderer& renderer, int pageSize, int pageLimit);
    TextureAtlas(Renderer& renderer, int pageSize, int pageLimit, bool shelfMode);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Stores the image cut to its non-transparent box (premultiplied RGBA).
    // The sprite's page texture is null when the atlas has no room.
    Sprite addTrimmed(const std::uint8_t* rgba, int width, int height);
    // The same for an image that is only the box at (left, top) of a larger
    // picture, clear elsewhere: the sprite is the one the whole picture
    // would give.
    struct Surround {
        int left = 0, top = 0, width = 0, height = 0;
    };
    Sprite addTrimmed(const std::uint8_t* rgba, int width, int height, const Surround& surround);

    // Reserves a block that every page holds at the same place from its
    // creation on, through clearPage and clear: a white square for solid
    // shapes, a small image drawn beside many others. Quads drawn from the
    // block on the page of the images next to them share their batch instead
    // of switching textures. The block keeps its edge texels one pixel beyond
    // its border, so it filters as a texture of its own clamped to its edge.
    // Blocks are numbered in reserving order from 0; one that does not fit, or
    // comes after an image was added, is numbered but never placed.
    int reserveBlock(const std::uint8_t* rgba, int width, int height);
    // The reserved block on the given page of this atlas (page texture and
    // texture rectangle, trimmed and source size the block's); an empty
    // sprite for a page of another atlas or a block that was not placed.
    Sprite reservedOn(int block, const GpuTexture& pageTexture) const;
    // The texture rectangle of a placed reserved block, the same on every
    // page; null for a block that was not placed.
    struct Rect {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    const Rect* reservedRect(int block) const {
        return block >= 0 && block < static_cast<int>(reserved_.size()) && reserved_[static_cast<std::size_t>(block)].placed
                   ? &reserved_[static_cast<std::size_t>(block)].rect
                   : nullptr;
    }

    int pageOf(const GpuTexture& pageTexture) const;  // -1 when none
    void clearPage(int index);                         // ignored for an invalid index
    void clear();                                      // keeps and empties the first page
    // Gives a page back to the renderer, its storage with it (an emptied
    // page keeps the rows it once reached); the pages after it move up one,
    // and a next image with no room opens a new one. Ignored for an invalid
    // index.
    void releasePage(int index);

    // Takes no more images on the page, so that its pictures, placed again,
    // land on others; emptying it does not open it again. Ignored for an
    // invalid index.
    void closePage(int index);
    bool pageClosed(int index) const {
        return index >= 0 && index < static_cast<int>(pages.size()) && pages[static_cast<std::size_t>(index)].closed;
    }

    // Rows of the page its cells reach so far, the reserved blocks' included
    // (0 for an invalid index): below them the page holds nothing.
    int rowsReached(int index) const;

    int pageCount() const { return static_cast<int>(pages.size()); }
    int pageSize() const { return pageSize_; }
    int pageLimit() const { return pageLimit_; }
    // Bytes the page textures hold now: a page's storage grows with the
    // rows its images reach, up to page size x page size x 4.
    std::size_t textureBytes() const;
    std::size_t textureBytes(int page) const;  // of one page; 0 for an invalid index

    std::vector<AtlasPage> pages;
    bool full = false;  // set once a new page would exceed the page limit

private:
    struct Reserved {
        std::vector<std::uint8_t> rgba;  // the block with its edge ring and clear frame
        int width = 0, height = 0;       // the block itself
        int cellX = 0, cellY = 0;        // padded cell on every page
        Rect rect;                       // the block's texture rectangle
        bool placed = false;
    };
    // Empties the page down to its reserved blocks and uploads them again.
    void resetPage(AtlasPage& page);

    // Finds room for a w x h image on the page (w, h without padding) and
    // returns the padded cell's top-left corner.
    bool placeOnPage(AtlasPage& page, int w, int h, int& cellX, int& cellY);

    Renderer& renderer_;
    int pageSize_;
    int pageLimit_;
    bool shelfMode_ = false;
    std::vector<Reserved> reserved_;
    AtlasPage layout_;      // shelf state of a page that holds only the reserved blocks
    bool imagesAdded_ = false;
};

} // namespace qz
