#pragma once
// The built-in 8x8 bitmap font, used for text the game draws itself before
// (or without) the interface documents.
#include <cstdint>
#include <string>

#include "app/render/GpuTexture.h"

namespace qz {

class Renderer;

// 16 x 8 cells of 32 x 32 pixels on a 512 x 256 texture; cell c holds
// character c, its 8 x 8 glyph scaled by 4.
constexpr int kFontTextureWidth = 512;
constexpr int kFontTextureHeight = 256;
constexpr int kFontCell = 32;

// Builds the font texture into the slot (releasing what it held); false
// when the texture cannot be created.
bool createFontTexture(GpuTexture& slot, Renderer& renderer);
void releaseFontTexture(GpuTexture& slot, Renderer& renderer);

// One quad per visible character, each size x size, advancing by size.
// Bytes outside printable ASCII draw as '?'. With shadow a black copy goes
// first, offset right and down by a tenth of the size (at least 1 pixel).
void drawAsciiText(const GpuTexture& font, Renderer& renderer, float x, float y, float size,
                   const std::string& text, std::uint32_t color, bool shadow);

// ASCII kept; a two-byte Latin-1 letter (lead byte 0xC3) becomes its plain
// letter; any other multi-byte sequence becomes one '?'.
std::string foldToAscii(const std::string& utf8);

// The 8 x 8 glyph of a printable ASCII character (row-major, bit n of a
// row = column n); null outside 32..126.
const std::uint8_t* asciiGlyph(char c);

} // namespace qz
