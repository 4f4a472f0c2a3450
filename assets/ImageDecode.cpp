#include "assets/ImageDecode.h"

#include <bit>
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

namespace {

// (c * a + 127) / 255 for the two channels held in bits 0-7 and 16-23 of
// `pair`: with t = c * a + 128, (t + (t >> 8)) >> 8 is that quotient for
// every c and a of a byte, and neither 16-bit lane overflows into the next.
inline std::uint32_t premultiplyPair(std::uint32_t pair, std::uint32_t a) {
    std::uint32_t t = (pair & 0x00FF00FFu) * a + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// One pixel, as one 32-bit load and store (alpha in the top byte).
inline void premultiplyPixel(std::uint8_t* p) {
    std::uint32_t px;
    std::memcpy(&px, p, 4);
    const std::uint32_t a = px >> 24;
    if (a == 255) return;
    px = a == 0 ? 0u : premultiplyPair(px, a) | ((premultiplyPair(px >> 8, a) & 0xFFu) << 8) | (a << 24);
    std::memcpy(p, &px, 4);
}

typedef std::uint32_t Words4 __attribute__((vector_size(16)));
// The same, at any address and of any type: a plain load or store, where a
// memcpy or memset of sixteen bytes is a call under the address sanitizer.
typedef std::uint32_t LooseWords4 __attribute__((vector_size(16), aligned(1), may_alias));
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint16_t Lanes16 __attribute__((vector_size(32)));

// Four pixels at once, by the formula of premultiplyPair on every byte:
// alpha times itself is not alpha, so the alpha bytes are put back after.
// A clear pixel comes out zero and an opaque one unchanged, as one at a
// time.
inline Words4 premultiplyFour(Words4 px) {
    const Words4 alphas = (px >> 24) * 0x01010101u;  // each pixel's alpha in its four bytes
    const Lanes16 c = __builtin_convertvector(reinterpret_cast<Bytes16>(px), Lanes16);
    const Lanes16 a = __builtin_convertvector(reinterpret_cast<Bytes16>(alphas), Lanes16);
    const Lanes16 t = c * a + 128;
    const Bytes16 q = __builtin_convertvector((t + (t >> 8)) >> 8, Bytes16);
    return (reinterpret_cast<Words4>(q) & 0x00FFFFFFu) | (px & 0xFF000000u);
}

}  // namespace

void premultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount) {
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
            const unsigned a = rgba[3];
            for (int c = 0; c < 3; ++c) rgba[c] = static_cast<std::uint8_t>((rgba[c] * a + 127) / 255);
        }
        return;
    }
    // Four pixels a step, one load: most of what is decoded is opaque art or
    // the clear margin of a sprite, and a step of four opaque pixels is left
    // as it is, one of four clear ones zeroed, both without arithmetic; any
    // other step is worked as one vector of sixteen bytes.
    std::size_t i = 0;
    for (; i + 4 <= pixelCount; i += 4) {
        LooseWords4* p = reinterpret_cast<LooseWords4*>(rgba + i * 4);
        const Words4 px = *p;
        const Words4 alpha = px & 0xFF000000u;
        if ((alpha[0] & alpha[1] & alpha[2] & alpha[3]) == 0xFF000000u) continue;
        *p = (alpha[0] | alpha[1] | alpha[2] | alpha[3]) == 0 ? Words4{} : premultiplyFour(px);
    }
    for (; i < pixelCount; ++i) premultiplyPixel(rgba + i * 4);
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
