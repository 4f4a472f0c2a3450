#include "app/render/TextureAtlas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "app/render/Renderer.h"

namespace qz {

namespace {

// A cell is the image plus one pixel of padding on its right and bottom;
// the page's first row and column are padding too, so every image has one
// transparent pixel on each side.
constexpr int kPad = 1;

// Eight pixels as words; the loose one loads from any address with one
// plain load (a memcpy of that size is a call under the address sanitizer).
typedef std::uint32_t Words8 __attribute__((vector_size(32)));
typedef std::uint32_t LooseWords8 __attribute__((vector_size(32), aligned(1), may_alias));

} // namespace

TextureAtlas::TextureAtlas(Renderer& renderer, int pageSize, int pageLimit)
    : TextureAtlas(renderer, pageSize, pageLimit, false) {}

TextureAtlas::TextureAtlas(Renderer& renderer, int pageSize, int pageLimit, bool shelfMode)
    : renderer_(renderer), pageSize_(std::max(pageSize, 1)), pageLimit_(std::max(pageLimit, 0)),
      shelfMode_(shelfMode) {}

void TextureAtlas::resetPage(AtlasPage& page) {
    page.shelfX = layout_.shelfX;
    page.shelfY = layout_.shelfY;
    page.shelfHeight = layout_.shelfHeight;
    page.shelves = layout_.shelves;
    page.images = 0;
    if (!page.texture) return;
    for (const Reserved& block : reserved_) {
        if (!block.placed) continue;
        TextureUpload upload;
        upload.texture = page.texture;
        upload.x = block.cellX;
        upload.y = block.cellY;
        upload.width = block.width + 4 * kPad;
        upload.height = block.height + 4 * kPad;
        upload.pixels = block.rgba;
        renderer_.uploadTexture(std::move(upload));
    }
}

int TextureAtlas::reserveBlock(const std::uint8_t* rgba, int width, int height) {
    reserved_.emplace_back();
    Reserved& block = reserved_.back();
    const int index = static_cast<int>(reserved_.size()) - 1;
    if (!rgba || width <= 0 || height <= 0 || imagesAdded_) return index;
    // The cell holds the block inside a ring of its edge texels inside the
    // clear frame every cell has, so images placed beside it clear only the
    // frame they share with it.
    const int ringW = width + 2 * kPad, ringH = height + 2 * kPad;
    if (!placeOnPage(layout_, ringW, ringH, block.cellX, block.cellY)) return index;
    const int boxW = ringW + 2 * kPad, boxH = ringH + 2 * kPad;
    block.width = width;
    block.height = height;
    block.rgba.assign(static_cast<std::size_t>(boxW) * boxH * 4, 0);
    for (int y = 0; y < ringH; ++y) {
        const int sy = std::clamp(y - kPad, 0, height - 1);
        for (int x = 0; x < ringW; ++x) {
            const int sx = std::clamp(x - kPad, 0, width - 1);
            std::memcpy(block.rgba.data() + (static_cast<std::size_t>(y + kPad) * boxW + x + kPad) * 4,
                        rgba + (static_cast<std::size_t>(sy) * width + sx) * 4, 4);
        }
    }
    const float size = static_cast<float>(pageSize_);
    const int px = block.cellX + 2 * kPad, py = block.cellY + 2 * kPad;
    block.rect = Rect{static_cast<float>(px) / size, static_cast<float>(py) / size,
                      static_cast<float>(px + width) / size, static_cast<float>(py + height) / size};
    block.placed = true;
    for (AtlasPage& page : pages) resetPage(page);  // pages without images yet
    return index;
}

Sprite TextureAtlas::reservedOn(int block, const GpuTexture& pageTexture) const {
    Sprite sprite;
    const Rect* rect = reservedRect(block);
    if (!rect || pageOf(pageTexture) < 0) return sprite;
    const Reserved& r = reserved_[static_cast<std::size_t>(block)];
    sprite.page = pageTexture;
    sprite.u0 = rect->u0;
    sprite.v0 = rect->v0;
    sprite.u1 = rect->u1;
    sprite.v1 = rect->v1;
    sprite.width = sprite.sourceWidth = r.width;
    sprite.height = sprite.sourceHeight = r.height;
    return sprite;
}

TextureAtlas::~TextureAtlas() {
    for (AtlasPage& page : pages) renderer_.releaseTexture(page.texture);
}

bool TextureAtlas::placeOnPage(AtlasPage& page, int w, int h, int& cellX, int& cellY) {
    const int cellW = w + kPad, cellH = h + kPad;
    const int limit = pageSize_ - kPad;  // cells start after the leading padding
    if (cellW > limit || cellH > limit) return false;
    if (!shelfMode_) {
        int x = page.shelfX, y = page.shelfY, shelfHeight = page.shelfHeight;
        if (x + cellW > limit) {  // open the next shelf below
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        if (y + cellH > limit) return false;
        cellX = x;
        cellY = y;
        page.shelfX = x + cellW;
        page.shelfY = y;
        page.shelfHeight = std::max(shelfHeight, cellH);
        return true;
    }
    AtlasShelf* best = nullptr;
    for (AtlasShelf& shelf : page.shelves) {
        const bool last = &shelf == &page.shelves.back();
        const bool tallEnough = cellH <= shelf.height || (last && shelf.y + cellH <= limit);
        if (!tallEnough || shelf.x + cellW > limit) continue;
        const int waste = std::abs(shelf.height - cellH);
        if (!best || waste < std::abs(best->height - cellH)) best = &shelf;
    }
    if (!best) {
        const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
        if (top + cellH > limit) return false;
        page.shelves.push_back(AtlasShelf{top, cellH, 0});
        best = &page.shelves.back();
    }
    cellX = best->x;
    cellY = best->y;
    best->x += cellW;
    best->height = std::max(best->height, cellH);
    const AtlasShelf& last = page.shelves.back();
    page.shelfX = last.x;
    page.shelfY = last.y;
    page.shelfHeight = last.height;
    return true;
}

Sprite TextureAtlas::addTrimmed(const std::uint8_t* rgba, int width, int height) {
    return addTrimmed(rgba, width, height, Surround{0, 0, width, height});
}

Sprite TextureAtlas::addTrimmed(const std::uint8_t* rgba, int width, int height, const Surround& surround) {
    Sprite sprite;
    if (!rgba || width <= 0 || height <= 0 || surround.left < 0 || surround.top < 0 ||
        surround.left + width > surround.width || surround.top + height > surround.height) {
        SDL_Log("Atlas: imagem invalida %dx%d", width, height);
        return sprite;
    }
    // Non-transparent box: the first and last rows holding a pixel of some
    // alpha, then of the rows between only the parts left of the box found
    // so far and right of it, so that no pixel inside is looked at twice.
    // Pixels are looked at two at a time (one word, both alphas) where
    // that stays inside the span being scanned.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::uint8_t* alphas = rgba + 3;  // alpha of pixel (x, y) at [y * stride + x * 4]
    auto pairClear = [&](const std::uint8_t* row, int x) {
        std::uint64_t pair;
        std::memcpy(&pair, row + static_cast<std::size_t>(x) * 4, sizeof pair);
        return (pair & 0xFF000000FF000000ull) == 0;
    };
    auto rowClear = [&](int y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
        int x = 0;
        for (; x + 2 <= width; x += 2)
            if (!pairClear(row, x)) return false;
        return x == width || row[static_cast<std::size_t>(x) * 4 + 3] == 0;
    };
    int left = width, top = 0, right = -1, bottom = height - 1;
    while (top < height && rowClear(top)) ++top;
    if (top < height) {
        while (rowClear(bottom)) --bottom;
        for (int y = top; y <= bottom; ++y) {
            const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
            const std::uint8_t* a = alphas + static_cast<std::size_t>(y) * stride;
            int x = 0;
            while (x + 2 <= left && pairClear(row, x)) x += 2;
            while (x < left && a[x * 4] == 0) ++x;
            left = x < left ? x : left;
            x = width - 1;
            while (x - 1 > right && pairClear(row, x - 1)) x -= 2;
            while (x > right && a[x * 4] == 0) --x;
            right = x > right ? x : right;
        }
    }
    int offsetX = surround.left, offsetY = surround.top;
    if (right < 0) {  // fully transparent: keep one clear pixel so it still draws (as nothing)
        left = top = right = bottom = 0;
        offsetX = offsetY = 0;
    }
    const int w = right - left + 1, h = bottom - top + 1;

    int pageIndex = -1, cellX = 0, cellY = 0;
    for (std::size_t i = 0; i < pages.size() && pageIndex < 0; ++i)
        if (pages[i].texture && !pages[i].closed && placeOnPage(pages[i], w, h, cellX, cellY)) pageIndex = static_cast<int>(i);
    if (pageIndex < 0) {
        if (w + 2 * kPad > pageSize_ || h + 2 * kPad > pageSize_) {
            SDL_Log("Atlas: imagem %dx%d maior que a pagina %d", w, h, pageSize_);
            return sprite;
        }
        if (static_cast<int>(pages.size()) >= pageLimit_) {
            full = true;
            return sprite;
        }
        AtlasPage page;
        // Only the cells are ever sampled, and each is uploaded whole, its
        // transparent frame included, before its sprite is handed out: the
        // rest of the page need not be made transparent first (a 4096 page's
        // fill is 64 MB written for nothing).
        page.texture = renderer_.createUnfilledTexture(pageSize_, pageSize_);
        if (!page.texture) return sprite;
        resetPage(page);
        pages.push_back(std::move(page));
        pageIndex = static_cast<int>(pages.size()) - 1;
        if (!placeOnPage(pages.back(), w, h, cellX, cellY)) return sprite;
    }
    AtlasPage& page = pages[static_cast<std::size_t>(pageIndex)];
    const int boxW = w + 2 * kPad, boxH = h + 2 * kPad;
    // The page's storage reaches down to the rows in use (see
    // Renderer::createUnfilledTexture); without room for these the image
    // is not placed, as on a page that cannot be made.
    if (!renderer_.reserveRows(page.texture, cellY + boxH)) return sprite;
    ++page.images;
    imagesAdded_ = true;

    // Upload the image inside a transparent one-pixel frame, so a reused
    // page never bleeds old pixels into filtered edges. The box is copied in
    // the order the page stores its texels, blue first, so that the upload
    // needs no reordering pass of its own.
    TextureUpload upload;
    upload.texture = page.texture;
    upload.x = cellX;
    upload.y = cellY;
    upload.width = boxW;
    upload.height = boxH;
    upload.pixels.assign(static_cast<std::size_t>(boxW) * boxH * 4, 0);
    auto mask = std::make_shared<std::vector<std::uint8_t>>((static_cast<std::size_t>(w) * h + 7) / 8, 0);
    // Bit y * w + x of the mask is pixel (x, y) of the box; the bits run on
    // across rows, so they are gathered as they come (eight pixels read as
    // a few words at a time) and stored a byte at a time when full.
    std::uint8_t* maskBytes = mask->data();
    std::uint32_t bits = 0;
    unsigned held = 0;
    auto put = [&](std::uint32_t more, unsigned count) {
        bits |= more << held;
        held += count;
        for (; held >= 8; held -= 8, bits >>= 8) *maskBytes++ = static_cast<std::uint8_t>(bits);
    };
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rgba + (static_cast<std::size_t>(top + y) * width + left) * 4;
        std::uint8_t* dst = upload.pixels.data() + (static_cast<std::size_t>(y + kPad) * boxW + kPad) * 4;
        for (int i = 0; i < w; ++i) {
            std::uint32_t texel = 0;
            std::memcpy(&texel, src + static_cast<std::size_t>(i) * 4, 4);
            if constexpr (std::endian::native == std::endian::little)
                texel = (texel & 0xFF00FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
            else
                texel = (texel & 0x00FF00FFu) | ((texel >> 16) & 0xFF00u) | ((texel & 0xFF00u) << 16);
            std::memcpy(dst + static_cast<std::size_t>(i) * 4, &texel, 4);
        }
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            const Words8 px = *reinterpret_cast<const LooseWords8*>(src + x * 4);
            // 1 where the alpha in the top byte is not zero, moved to the
            // pixel's bit.
            const Words8 bit = (((px >> 24) + 255u) >> 8) << Words8{0, 1, 2, 3, 4, 5, 6, 7};
            put(bit[0] | bit[1] | bit[2] | bit[3] | bit[4] | bit[5] | bit[6] | bit[7], 8);
        }
        for (; x < w; ++x) put(src[x * 4 + 3] != 0 ? 1u : 0u, 1);
    }
    if (held != 0) *maskBytes = static_cast<std::uint8_t>(bits);
    upload.blueFirst = true;
    renderer_.uploadTexture(std::move(upload));

    const float size = static_cast<float>(pageSize_);
    const int px = cellX + kPad, py = cellY + kPad;
    sprite.page = page.texture;
    sprite.u0 = static_cast<float>(px) / size;
    sprite.v0 = static_cast<float>(py) / size;
    sprite.u1 = static_cast<float>(px + w) / size;
    sprite.v1 = static_cast<float>(py + h) / size;
    sprite.width = w;
    sprite.height = h;
    sprite.trimX = offsetX + left;
    sprite.trimY = offsetY + top;
    sprite.sourceWidth = surround.width;
    sprite.sourceHeight = surround.height;
    sprite.mask = std::move(mask);
    return sprite;
}

std::size_t TextureAtlas::textureBytes() const {
    std::size_t bytes = 0;
    for (const AtlasPage& page : pages) bytes += renderer_.textureBytes(page.texture);
    return bytes;
}

std::size_t TextureAtlas::textureBytes(int page) const {
    if (page < 0 || page >= static_cast<int>(pages.size())) return 0;
    return renderer_.textureBytes(pages[static_cast<std::size_t>(page)].texture);
}

int TextureAtlas::rowsReached(int index) const {
    if (index < 0 || index >= static_cast<int>(pages.size())) return 0;
    const AtlasPage& page = pages[static_cast<std::size_t>(index)];
    return std::min(page.shelfY + page.shelfHeight + kPad, pageSize_);
}

int TextureAtlas::pageOf(const GpuTexture& pageTexture) const {
    if (!pageTexture.texture) return -1;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].texture.texture == pageTexture.texture) return static_cast<int>(i);
    return -1;
}

void TextureAtlas::clearPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    resetPage(pages[static_cast<std::size_t>(index)]);
}

void TextureAtlas::closePage(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    pages[static_cast<std::size_t>(index)].closed = true;
}

void TextureAtlas::releasePage(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    renderer_.releaseTexture(pages[static_cast<std::size_t>(index)].texture);
    pages.erase(pages.begin() + index);
    full = false;
}

void TextureAtlas::clear() {
    for (std::size_t i = 1; i < pages.size(); ++i) renderer_.releaseTexture(pages[i].texture);
    if (pages.size() > 1) pages.resize(1);
    if (!pages.empty()) pages[0].closed = false;
    if (!pages.empty()) clearPage(0);
    full = false;
}

} // namespace qz
