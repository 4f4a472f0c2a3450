// Colour filters named in image keys after "#cf=": hue rotation and
// brightness ("h"), dyes ("d") and the cell cut of effect sheets ("n").
// They run on the decoded pixels wherever the loader prepares an image
// (usually one of its worker threads) and keep no state.
#include "assets/AssetResult.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "world/scene/DyeRecolor.h"

namespace qz {

namespace {

using Matrix = float[3][3];

// The pixel buffer holds the whole image; anything shorter is logged and left alone.
bool wholeImage(const AssetResult& r, const std::string& filter) {
    // The signs are tested before the casts, since a negative size cast to size_t would become
    // huge and make the product meaningless. A buffer longer than needed passes.
    if (r.width > 0 && r.height > 0 &&
        r.data.size() >= static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4)
        return true;
    SDL_Log("[imagem] filtro de cor '%s' ignorado: imagem %dx%d com %zu bytes", filter.c_str(), r.width, r.height,
            r.data.size());
    return false;
}

// The table below fills these fields by position, so their order must match the order of its
// numbers. Alpha, brightness and chroma limits are on a 0..255 scale, radii and centreY are
// fractions of the cell's size, and the fade limits are distances where 1 is the edge of the
// ellipse.
struct CellParams {
    float alphaCut, brightMin, greyChroma, greyAlpha, nearGreyAlpha, boostChroma, boostBright, boostAlpha;
    float satBoost, satOffset, radiusX, centreY, radiusY, fadeStart, fadeEnd;
    float pass[2][3];  // (saturation, brightness, contrast) of the two colour passes
};

// Columns: mode r, a, then every other mode; each for the BLACK sheet and the others.
constexpr CellParams kCellParams[3][2] = {
    {{10, 78, 18, 0.48f, 0.74f, 26, 42, 1.03f, 1.06f, 0, 0.55f, 0.53f, 0.57f, 1.08f, 1.3f,
      {{1.04f, 1.02f, 1.0f}, {1.2f, 1.08f, 1.0f}}},
     {16, 44, 30, 0.2f, 0.62f, 42, 76, 1.12f, 1.3f, 5, 0.55f, 0.53f, 0.57f, 1.08f, 1.3f,
      {{1.22f, 1.06f, 1.04f}, {1.48f, 1.16f, 1.06f}}}},
    {{10, 78, 18, 0.44f, 0.7f, 26, 42, 1.03f, 1.06f, 0, 0.52f, 0.52f, 0.58f, 0.96f, 1.16f,
      {{1.05f, 1.02f, 1.0f}, {1.22f, 1.08f, 1.0f}}},
     {16, 44, 36, 0.14f, 0.54f, 42, 76, 1.12f, 1.38f, 6, 0.52f, 0.52f, 0.58f, 0.96f, 1.16f,
      {{1.26f, 1.08f, 1.04f}, {1.46f, 1.16f, 1.06f}}}},
    {{10, 78, 18, 0.46f, 0.72f, 26, 42, 1.03f, 1.06f, 0, 0.54f, 0.54f, 0.58f, 1.02f, 1.22f,
      {{1.26f, 1.07f, 1.04f}, {1.44f, 1.15f, 1.05f}}},
     {16, 44, 34, 0.16f, 0.58f, 42, 76, 1.12f, 1.34f, 6, 0.54f, 0.54f, 0.58f, 1.02f, 1.22f,
      {{1.26f, 1.07f, 1.04f}, {1.44f, 1.15f, 1.05f}}}},
};

float clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

}  // namespace

void AssetResult::applyColorFilter(const std::string& filter) {
    // Names starting with 'f' change nothing and, unlike unknown ones, are not logged.
    if (filter.empty() || filter[0] == 'f') return;
    if (filter[0] == 'n') {
        applyCellFilter(filter);
        return;
    }
    if (filter[0] != 'h' && filter[0] != 'd') {
        SDL_Log("[imagem] filtro de cor desconhecido: '%s'", filter.c_str());
        return;
    }
    if (!wholeImage(*this, filter)) return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (filter[0] == 'd') {
        const long code = std::strtol(filter.c_str() + 1, nullptr, 10);
        // Where long is wider than 32 bits strtol can return more than the dye code holds, so the
        // value is clamped before the cast.
        const std::int32_t dye = static_cast<std::int32_t>(std::clamp(code, -2147483647L - 1, 2147483647L));
        if (!recolorByDye(data.data(), count, dye)) SDL_Log("[imagem] tinta desconhecida: '%s'", filter.c_str());
        return;
    }

    float matrices[2][3][3];
    int used = 0;
    // The angle is in thousandths of a degree and atof stops at the comma: "h90000,b120" gives 90
    // degrees here and 120 percent below.
    const float angle = static_cast<float>(std::atof(filter.c_str() + 1)) / 1000.0f;
    float brightness = 0.0f;
    if (const std::size_t at = filter.find(",b"); filter.size() >= 2 && at != std::string::npos)
        brightness = static_cast<float>(std::atof(filter.c_str() + at + 2));
    if (std::isfinite(angle) && angle != 0.0f) {
        const float rad = angle * 3.1415927f / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        // The coefficients of each row sum to 1 at any angle, so greys pass through unchanged.
        const Matrix hue = {{0.213f + 0.787f * c - 0.213f * s, 0.715f - 0.715f * c - 0.715f * s,
                             0.072f - 0.072f * c + 0.928f * s},
                            {0.213f - 0.213f * c + 0.143f * s, 0.715f + 0.285f * c + 0.140f * s,
                             0.072f - 0.072f * c - 0.283f * s},
                            {0.213f - 0.213f * c - 0.787f * s, 0.715f - 0.715f * c + 0.715f * s,
                             0.072f + 0.928f * c + 0.072f * s}};
        std::memcpy(matrices[used++], hue, sizeof hue);
    } else if (!std::isfinite(angle)) {
        SDL_Log("[imagem] filtro de cor com angulo invalido: '%s'", filter.c_str());
    }
    // A missing, zero or negative brightness, or one within half a point of 100, adds no matrix.
    if (std::isfinite(brightness) && brightness > 0.0f && std::fabs(brightness - 100.0f) > 0.5f) {
        const float k = brightness / 100.0f;
        const Matrix scale = {{k, 0, 0}, {0, k, 0}, {0, 0, k}};
        std::memcpy(matrices[used++], scale, sizeof scale);
    }
    // Without a matrix the bytes stay exact instead of going through the division and rounding
    // below.
    if (used == 0) return;
    for (std::size_t p = 0; p < count; ++p) {
        std::uint8_t* px = data.data() + p * 4;
        if (px[3] == 0) continue;
        const float k = static_cast<float>(px[3]) / 255.0f;
        // Alpha is divided out first: a byte of 64 under alpha 128 becomes 0.5. Alpha 0 was
        // skipped above because it would divide by zero.
        float v[3] = {static_cast<float>(px[0]) / 255.0f / k, static_cast<float>(px[1]) / 255.0f / k,
                      static_cast<float>(px[2]) / 255.0f / k};
        for (int m = 0; m < used; ++m) {
            const auto& M = matrices[m];
            float o[3];
            // The results are gathered in o because every row reads all three old values. Clamping
            // after each matrix means brightness scales the already limited hue result.
            for (int row = 0; row < 3; ++row)
                o[row] = std::clamp(M[row][0] * v[0] + M[row][1] * v[1] + M[row][2] * v[2], 0.0f, 1.0f);
            std::memcpy(v, o, sizeof o);
        }
        for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(std::lroundf(std::clamp(v[c], 0.0f, 1.0f) * k * 255.0f));
    }
}

// Replaces the image with one quarter of it, recoloured, from a key such as "nr,BLACK,2": mode,
// sheet name, cell. The early returns leave the image as it was. Since the result has half the
// width and height, a second call would cut a quarter out of the quarter.
void AssetResult::applyCellFilter(const std::string& filter) {
    const char mode = filter.size() >= 2 ? filter[1] : 'a';
    const std::size_t c1 = filter.find(',');
    const std::size_t c2 = c1 == std::string::npos ? std::string::npos : filter.find(',', c1 + 1);
    if (c2 == std::string::npos) {
        SDL_Log("[imagem] filtro de celula sem folha e indice: '%s'", filter.c_str());
        return;
    }
    if (!wholeImage(*this, filter)) return;
    const std::string name = filter.substr(c1 + 1, c2 - c1 - 1);
    const long rawCell = std::strtol(filter.c_str() + c2 + 1, nullptr, 10);
    // Cells count left to right, then down: cell 2 of a 64x64 sheet starts at (0, 32). Text that
    // is not a number gives cell 0.
    const int cell = static_cast<int>(std::clamp(rawCell, 0L, 3L));
    const bool black = name == "BLACK";
    const CellParams& P = kCellParams[mode == 'r' ? 0 : mode == 'a' ? 1 : 2][black ? 0 : 1];
    // Mode 'm' shares the third table row but keeps its alpha and goes straight to the two colour
    // passes.
    const bool haloPass = mode != 'm';

    // An odd last column or row belongs to no cell: a width of 65 gives two cells of 32. The
    // minimum of 1 keeps the output from being empty.
    const int cw = std::max(1, width / 2), ch = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch) * 4, 0);
    // Cells of an image narrower or lower than 2 pixels would start past its
    // edge; their copy is cut to what lies inside (possibly nothing).
    const int srcX = cw * (cell % 2), srcY0 = ch * (cell / 2);
    const int copyW = std::clamp(width - srcX, 0, cw);
    for (int r = 0; r < ch; ++r) {
        const int sy = srcY0 + r;
        // The copyW test also keeps the address below from being taken past the end of the buffer,
        // as srcX then equals the width.
        if (sy >= height || copyW == 0) continue;
        std::memcpy(&out[static_cast<std::size_t>(r) * static_cast<std::size_t>(cw) * 4],
                    &data[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(srcX)) * 4],
                    static_cast<std::size_t>(copyW) * 4);
    }

    const float fadeSpan = std::max(P.fadeEnd - P.fadeStart, 0.001f);
    for (int i = 0; i < ch; ++i) {
        for (int j = 0; j < cw; ++j) {
            std::uint8_t* px = &out[(static_cast<std::size_t>(i) * static_cast<std::size_t>(cw) + static_cast<std::size_t>(j)) * 4];
            float A = px[3];
            if (A == 0.0f) continue;
            float rgb[3] = {px[0] * 255.0f / A, px[1] * 255.0f / A, px[2] * 255.0f / A};
            if (haloPass) {
                // Faint pixels are cleared whole, colour included, so that no colour is left under
                // alpha 0.
                if (A <= P.alphaCut) {
                    std::memset(px, 0, 4);
                    continue;
                }
                const float mx = std::max({rgb[0], rgb[1], rgb[2]});
                const float chroma = mx - std::min({rgb[0], rgb[1], rgb[2]});
                // dx and dy measure the distance from the ellipse's centre in radii. In mode 'a'
                // the top left pixel of a 64x64 cell has d of about 1.31, past fadeEnd 1.16, so it
                // is erased.
                const float dx = (static_cast<float>(j) - 0.5f * static_cast<float>(cw)) / (static_cast<float>(cw) * P.radiusX);
                const float dy = (static_cast<float>(i) - static_cast<float>(ch) * P.centreY) / (static_cast<float>(ch) * P.radiusY);
                const float d = std::sqrt(dx * dx + dy * dy);
                float f = 1.0f;
                // Bright greys are thinned most and near greys less; those above 245 keep their
                // alpha. For mode 'r' on a sheet other than BLACK, (200, 190, 180) has chroma 20,
                // below 30, and gets 0.2; chroma 40 is below 49.5 and gets 0.62.
                if (chroma < P.greyChroma && mx >= P.brightMin && mx <= 245.0f)
                    f = P.greyAlpha;
                else if (chroma < P.greyChroma * 1.65f && mx >= P.brightMin + 12.0f && mx <= 245.0f)
                    f = P.nearGreyAlpha;
                if (d > P.fadeStart) f *= std::max(0.0f, 1.0f - (d - P.fadeStart) / fadeSpan);
                if (chroma >= P.boostChroma && mx >= P.boostBright) f *= P.boostAlpha;
                // The boost can exceed 1, so alpha is capped: 240 * 1.12 would be 268.8.
                const float a2 = std::min(f * A, 255.0f);
                if (a2 < 7.0f) {
                    std::memset(px, 0, 4);
                    continue;
                }
                A = std::round(a2);
                if (chroma >= P.boostChroma) {
                    const float V = (rgb[0] + rgb[1] + rgb[2]) / 3.0f;
                    // Channels move away from their mean V. With satBoost 1.38 and satOffset 6, a
                    // channel of 200 around a mean of 150 becomes 225.
                    for (float& x : rgb) x = clamp255(std::round((x - V) * P.satBoost + V + P.satOffset));
                }
            }
            for (const auto& pass : P.pass) {
                const float s = pass[0], b = pass[1], c = pass[2];
                // Copies are taken because the second pass starts from the rgb that the first one
                // wrote. Contrast comes last and pivots on 127.5.
                const float R = rgb[0], G = rgb[1], B = rgb[2];
                float o[3] = {((0.213f + 0.787f * s) * R + (0.715f - 0.715f * s) * G + (0.072f - 0.072f * s) * B) * b,
                              ((0.213f - 0.213f * s) * R + (0.715f + 0.285f * s) * G + (0.072f - 0.072f * s) * B) * b,
                              ((0.213f - 0.213f * s) * R + (0.715f - 0.715f * s) * G + (0.072f + 0.928f * s) * B) * b};
                for (int k = 0; k < 3; ++k) rgb[k] = clamp255((clamp255(o[k]) - 127.5f) * c + 127.5f);
            }
            // Colour is multiplied by the new alpha, not the one it was divided by, which keeps
            // the pixel premultiplied after a fade.
            for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::clamp(std::lroundf(A / 255.0f * rgb[k]), 0L, 255L));
            px[3] = static_cast<std::uint8_t>(A);
        }
    }
    // Buffer and size change together and last: the loops above still read the old ones, and
    // wholeImage relies on the three agreeing.
    data = std::move(out);
    width = cw;
    height = ch;
}

}  // namespace qz
