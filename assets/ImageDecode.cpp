#include "assets/ImageDecode.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

#include "assets/AssetResult.h"

namespace qz {

bool decodeImageRgba(const std::uint8_t* bytes, std::size_t size,
                     std::vector<std::uint8_t>& rgba, int& width, int& height,
                     std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!bytes || size == 0) return fail("vazio");
    if (size > static_cast<std::size_t>(INT_MAX)) return fail("grande demais");
    int w = 0, h = 0, comp = 0;
    // Check the header first so that an oversized image is refused before
    // stb allocates its pixels.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &comp)) {
        const char* why = stbi_failure_reason();
        return fail(why ? why : "formato desconhecido");
    }
    if (w <= 0 || h <= 0 || w > kMaxDecodedSide || h > kMaxDecodedSide)
        return fail("dimensoes fora do limite");
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &comp, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        return fail(why ? why : "falha ao decodificar");
    }
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    rgba.assign(pixels, pixels + n);
    stbi_image_free(pixels);
    width = w;
    height = h;
    return true;
}

void premultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount) {
    // A texel is read and written whole, through a copy of its four bytes:
    // one memory access each way instead of one a channel (each of which
    // an instrumented build checks on its own).
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        std::uint8_t px[4];
        std::memcpy(px, rgba, 4);
        const unsigned a = px[3];
        if (a == 255) continue;
        if (a == 0) {  // most of a sprite frame: the whole texel becomes zero
            std::memset(rgba, 0, 4);
            continue;
        }
        px[0] = static_cast<std::uint8_t>((px[0] * a + 127) / 255);
        px[1] = static_cast<std::uint8_t>((px[1] * a + 127) / 255);
        px[2] = static_cast<std::uint8_t>((px[2] * a + 127) / 255);
        std::memcpy(rgba, px, 4);
    }
}

bool decodeImagePremultiplied(const std::uint8_t* bytes, std::size_t size,
                              std::vector<std::uint8_t>& rgba, int& width, int& height,
                              std::string* error) {
    if (!decodeImageRgba(bytes, size, rgba, width, height, error)) return false;
    premultiplyAlpha(rgba.data(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return true;
}

bool halveRgba(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    const int nw = width / 2, nh = height / 2;
    if (nw < 1 || nh < 1) return false;
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < nh; ++y) {
        const std::uint8_t* r0 = rgba.data() + static_cast<std::size_t>(2 * y) * stride;
        const std::uint8_t* r1 = r0 + stride;
        std::uint8_t* o = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) * 4;
        for (int x = 0; x < nw; ++x) {
            const std::size_t s = static_cast<std::size_t>(2 * x) * 4;
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = r0[s + c] + r0[s + 4 + c] + r1[s + c] + r1[s + 4 + c];
                o[static_cast<std::size_t>(x) * 4 + c] = static_cast<std::uint8_t>(sum >> 2);
            }
        }
    }
    rgba.swap(out);
    width = nw;
    height = nh;
    return true;
}

void AssetResult::halve() {
    int w = width, h = height;
    if (halveRgba(data, w, h)) {
        width = w;
        height = h;
    }
}

} // namespace qz
