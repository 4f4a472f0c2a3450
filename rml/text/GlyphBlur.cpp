/*
 * Softens 8-bit coverage with two one-dimensional passes, rows into tmp and then columns into out,
 * which matches a square Gaussian kernel for far fewer reads per pixel. The source is first copied
 * into a float canvas widened by pad on each side, so the caller must use the returned pad to work
 * out the new width and height.
 */
#include "rml/text/GlyphBlur.h"

#include <algorithm>
#include <cmath>

namespace Rml {

std::vector<std::uint8_t> blurCoverage(const std::vector<std::uint8_t>& src, int width, int height,
                                       float radius, int& pad) {
    // Radius 2.5 gives pad 3, a kernel of 7 weights and sigma 1.25; radius 0 still grows the image
    // by 1.
    pad = std::max(1, static_cast<int>(std::ceil(radius)));
    const int w = width + 2 * pad;
    const int h = height + 2 * pad;
    // The lower bound keeps the divisor in the exponent above zero when radius is 0.
    const float sigma = std::max(radius * 0.5f, 0.3f);
    std::vector<float> kernel(static_cast<std::size_t>(2 * pad + 1));
    float sum = 0;
    for (int i = -pad; i <= pad; ++i) {
        float v = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
        kernel[static_cast<std::size_t>(i + pad)] = v;
        sum += v;
    }
    // With weights summing to 1, a solid area keeps its coverage.
    for (float& v : kernel) v /= sum;

    std::vector<float> grown(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grown[static_cast<std::size_t>((y + pad) * w + x + pad)] =
                static_cast<float>(src[static_cast<std::size_t>(y * width + x)]);

    std::vector<float> tmp(grown.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -pad; k <= pad; ++k) {
                int sx = x + k;
                if (sx >= 0 && sx < w) acc += grown[static_cast<std::size_t>(y * w + sx)] * kernel[static_cast<std::size_t>(k + pad)];
            }
            tmp[static_cast<std::size_t>(y * w + x)] = acc;
        }
    std::vector<std::uint8_t> out(grown.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -pad; k <= pad; ++k) {
                int sy = y + k;
                if (sy >= 0 && sy < h) acc += tmp[static_cast<std::size_t>(sy * w + x)] * kernel[static_cast<std::size_t>(k + pad)];
            }
            out[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(std::clamp(std::lround(acc), 0L, 255L));
        }
    return out;
}

} // namespace Rml
