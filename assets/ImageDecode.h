#pragma once
// PNG and JPEG decoding to premultiplied RGBA8 (stb_image underneath).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// Images larger than this on either side are refused: nothing the client
// draws comes near it, and a forged header must not make us allocate
// gigabytes.
constexpr int kMaxDecodedSide = 16384;

// Decodes a PNG or JPEG held in memory into straight-alpha RGBA8. False (with
// a short reason in `error`) for data that is not a supported image or is
// larger than kMaxDecodedSide.
bool decodeImageRgba(const std::uint8_t* bytes, std::size_t size,
                     std::vector<std::uint8_t>& rgba, int& width, int& height,
                     std::string* error = nullptr);

// c = (c * a + 127) / 255 for the three colour channels of every pixel
// (rounded to nearest); alpha unchanged.
void premultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount);

// decodeImageRgba followed by premultiplyAlpha.
bool decodeImagePremultiplied(const std::uint8_t* bytes, std::size_t size,
                              std::vector<std::uint8_t>& rgba, int& width, int& height,
                              std::string* error = nullptr);

// The 2x2 box halving of AssetResult::halve on a bare buffer. False (and the
// buffer untouched) when either half-size would be below 1.
bool halveRgba(std::vector<std::uint8_t>& rgba, int& width, int& height);

} // namespace qz
