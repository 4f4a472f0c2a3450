#include "world/env/ImageEnhance.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "assets/AssetResult.h"
#include "game/Game.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// 255 (i / 255)^0.93; built once, safely even when several workers arrive together.
const std::array<float, 256>& gammaTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = 255.0f * std::pow(static_cast<float>(i) / 255.0f, 0.93f);
        return t;
    }();
    return table;
}

// The four channels of one pixel, worked on together: each lane is rounded
// as a float of its own would be, so a channel comes out as it would alone.
typedef float Pixel4 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes4 __attribute__((vector_size(4)));

Pixel4 pixelAt(const std::uint8_t* row, int x) {
    Bytes4 b;
    std::memcpy(&b, row + static_cast<std::size_t>(x) * 4, 4);
    return __builtin_convertvector(b, Pixel4);
}

// std::clamp's own comparisons, spelled out for the loops over every pixel.
[[gnu::always_inline]] inline float clampFloat(float v, float lo, float hi) { return v < lo ? lo : hi < v ? hi : v; }
Pixel4 clampLanes(Pixel4 v, Pixel4 lo, Pixel4 hi) { return v < lo ? lo : (hi < v ? hi : v); }

// Catmull-Rom weight curve of four samples at t in 0..1, channel by channel.
Pixel4 catmullRom(Pixel4 p0, Pixel4 p1, Pixel4 p2, Pixel4 p3, float t) {
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

// The luminance of the clarity filter: its blur and its detail read it alike.
// These run for every pixel of a map's background, also in the test tree's
// lightly optimised build, which would call rather than inline them.
[[gnu::always_inline]] inline float luminance(const std::uint8_t* p) {
    return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
}
[[gnu::always_inline]] inline std::uint8_t maxOf3(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const std::uint8_t m = a < b ? b : a;
    return m < c ? c : m;
}
[[gnu::always_inline]] inline std::uint8_t minOf3(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const std::uint8_t m = b < a ? b : a;
    return c < m ? c : m;
}

// Source index and fraction of output position x when doubling.
void sourceOf(int x, int& g, float& t) {
    const float v = (static_cast<float>(x) + 0.5f) * 0.5f - 0.5f;
    const float fl = std::floor(v);
    g = static_cast<int>(fl);
    t = v - fl;
}

// What the clarity filter leaves alone: lower qualities, tiny or short
// pictures, the one map whose art is drawn finished.
bool clarityFilterApplies(std::size_t bytes, int w, int h, int quality, int mapId) {
    if (quality != 2 || w <= 4 || h <= 4 || mapId == 301) return false;
    return bytes >= static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

// Backgrounds kept between games (keepEnhancedBackgrounds), the most recent
// first, each with the pixels it was made from.
struct KeptBackground {
    int width = 0, height = 0, quality = 0, mapId = 0;
    std::vector<std::uint8_t> source, result;
};
// A few maps' worth: past either bound the oldest go.
constexpr std::size_t kKeptBackgrounds = 4;
constexpr std::size_t kKeptBackgroundBytes = std::size_t{192} << 20;
std::atomic<bool> gKeepBackgrounds{false};
std::mutex gKeptBackgroundsMutex;
std::list<KeptBackground> gKeptBackgrounds;

bool takeKeptBackground(std::vector<std::uint8_t>& pixels, int w, int h, int quality, int mapId) {
    std::lock_guard<std::mutex> lock(gKeptBackgroundsMutex);
    for (auto it = gKeptBackgrounds.begin(); it != gKeptBackgrounds.end(); ++it) {
        if (it->width != w || it->height != h || it->quality != quality || it->mapId != mapId || it->source != pixels)
            continue;
        pixels = it->result;
        gKeptBackgrounds.splice(gKeptBackgrounds.begin(), gKeptBackgrounds, it);
        return true;
    }
    return false;
}

void keepBackground(std::vector<std::uint8_t> source, const std::vector<std::uint8_t>& result, int w, int h, int quality,
                    int mapId) {
    const std::size_t size = source.size() + result.size();
    if (size > kKeptBackgroundBytes) return;
    std::lock_guard<std::mutex> lock(gKeptBackgroundsMutex);
    gKeptBackgrounds.push_front({w, h, quality, mapId, std::move(source), result});
    std::size_t total = 0, count = 0;
    for (auto it = gKeptBackgrounds.begin(); it != gKeptBackgrounds.end();) {
        total += it->source.size() + it->result.size();
        if (++count > kKeptBackgrounds || total > kKeptBackgroundBytes) it = gKeptBackgrounds.erase(it);
        else ++it;
    }
}

}  // namespace

void parallelRows(int n, const std::function<void(int, int)>& body) {
    parallelRows(n, body, std::thread::hardware_concurrency());
}

void parallelRows(int n, const std::function<void(int, int)>& body, unsigned hardwareThreads) {
    if (n <= 0) return;
    const int parts = hardwareThreads == 0 ? 1 : hardwareThreads >= 5 ? 4 : static_cast<int>(hardwareThreads);
    const int band = (n + parts - 1) / parts;
    std::vector<std::thread> threads;
    for (int b = band; b < n; b += band) {
        try {
            threads.emplace_back(body, b, std::min(b + band, n));
        } catch (const std::system_error&) {
            body(b, std::min(b + band, n));  // no thread to be had: this band runs here
        }
    }
    body(0, std::min(band, n));
    for (std::thread& t : threads) t.join();
}

void enhanceBackgroundPixels(std::vector<std::uint8_t>& pixels, int w, int h, int quality, int mapId,
                             unsigned hardwareThreads) {
    if (!clarityFilterApplies(pixels.size(), w, h, quality, mapId)) return;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::size_t W = static_cast<std::size_t>(w);
    std::uint8_t* px = pixels.data();
    // Box filters over 5 samples with a running sum, indices clamped into
    // the row or column. The horizontal one, a row at a time from that
    // row's luminance, is the only buffer of the picture's size (every value
    // written before it is read, so it starts unfilled).
    const std::unique_ptr<float[]> horiz(new float[count]);
    parallelRows(h, [&](int y0, int y1) {
        // The row's luminance with its first value repeated twice before it
        // and its last three times after it: the box's clamped indices, as
        // plain offsets.
        const std::unique_ptr<float[]> padded(new float[W + 5]);
        float* lum = padded.get() + 2;
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = px + static_cast<std::size_t>(y) * W * 4;
            for (std::size_t x = 0; x < W; ++x) lum[x] = luminance(row + x * 4);
            lum[-2] = lum[-1] = lum[0];
            lum[W] = lum[W + 1] = lum[W + 2] = lum[W - 1];
            float* out = &horiz[static_cast<std::size_t>(y) * W];
            float sum = 0.0f;
            for (int k = -2; k <= 2; ++k) sum += lum[k];
            for (int x = 0; x < w; ++x) {
                out[x] = sum / 5.0f;
                sum += lum[x + 3] - lum[x - 2];
            }
        }
    }, hardwareThreads);
    // The vertical one in bands of columns, each band's rows from the top
    // down: every column's running sum takes the steps a pass down that
    // column alone would. Each row of the blur is used as it is made, and a
    // pixel's luminance is read again from the pixel, not yet changed then.
    const float* gamma = gammaTable().data();
    const float k = mapId == 300 ? 0.6f : 0.9f;
    parallelRows(w, [&](int x0, int x1) {
        const std::size_t n = static_cast<std::size_t>(x1 - x0);
        auto rowAt = [&](int y) { return &horiz[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * W + static_cast<std::size_t>(x0)]; };
        const std::unique_ptr<float[]> sums(new float[n]());
        float* sum = sums.get();
        for (int j = -2; j <= 2; ++j) {
            const float* r = rowAt(j);
            for (std::size_t i = 0; i < n; ++i) sum[i] += r[i];
        }
        for (int y = 0; y < h; ++y) {
            const float* ahead = rowAt(y + 3);
            const float* behind = rowAt(y - 2);
            std::uint8_t* p = px + (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x0)) * 4;
            for (std::size_t i = 0; i < n; ++i, p += 4) {
                const float blur = sum[i] / 5.0f;
                sum[i] += ahead[i] - behind[i];
                const float d = luminance(p);
                const float detail = (d - blur) * k;
                const float mx = maxOf3(p[0], p[1], p[2]), mn = minOf3(p[0], p[1], p[2]);
                const float sat = mx > 1.0f ? (mx - mn) / mx : 0.0f;
                const float gain = mapId == 300 ? 1.45f - 0.3f * sat : 1.75f - 0.4f * sat;
                for (int c = 0; c < 3; ++c) {
                    const float v = clampFloat(((static_cast<float>(p[c]) - d) * gain + d + detail - 128.0f) * 1.07f + 128.0f,
                                               0.0f, 255.0f);
                    p[c] = static_cast<std::uint8_t>(gamma[static_cast<std::size_t>(v)]);
                }
            }
        }
    }, hardwareThreads);
}

void enhanceKeptBackground(std::vector<std::uint8_t>& pixels, int width, int height, int quality, int mapId) {
    if (!gKeepBackgrounds.load() || !clarityFilterApplies(pixels.size(), width, height, quality, mapId)) {
        enhanceBackgroundPixels(pixels, width, height, quality, mapId, std::thread::hardware_concurrency());
        return;
    }
    if (takeKeptBackground(pixels, width, height, quality, mapId)) return;
    std::vector<std::uint8_t> source = pixels;
    enhanceBackgroundPixels(pixels, width, height, quality, mapId, std::thread::hardware_concurrency());
    keepBackground(std::move(source), pixels, width, height, quality, mapId);
}

void enhanceBackground(Game& game, std::vector<std::uint8_t>& pixels, int width, int height) {
    const FrameSheetState& sheets = game.world->sheets;
    enhanceKeptBackground(pixels, width, height, sheets.workerQuality.load(), sheets.workerMapId.load());
}

void keepEnhancedBackgrounds(bool on) {
    gKeepBackgrounds.store(on);
    if (on) return;
    std::lock_guard<std::mutex> lock(gKeptBackgroundsMutex);
    gKeptBackgrounds.clear();
}

void vividImage(std::vector<std::uint8_t>& pixels) {
    const std::size_t count = pixels.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = &pixels[i * 4];
        const float A = p[3];
        if (A < 8.0f) continue;
        // Straight colour in the first three lanes; the fourth is worked
        // along but never written.
        const float k = 255.0f / A;
        const Pixel4 c = pixelAt(p, 0) * k;
        const float Y = 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
        const float mx = std::max(std::max(c[0], c[1]), c[2]), mn = std::min(std::min(c[0], c[1]), c[2]);
        const float s = mx > 0.0f ? (mx - mn) / mx : 0.0f;
        const float gain = 0.25f * s + 1.45f;
        Pixel4 v = ((c - Y) * gain + Y - 128.0f) * 1.12f + 128.0f;
        // The strongest channels of a saturated colour are lifted further.
        if (s > 0.45f) v = c >= mx - 1.0f ? v + 18.0f * s : v;
        v = clampLanes(v, Pixel4{}, Pixel4{255.0f, 255.0f, 255.0f, 255.0f});
        Bytes4 b = __builtin_convertvector(v * A / 255.0f, Bytes4);
        b[3] = p[3];
        std::memcpy(p, &b, 4);
    }
}

namespace {

void doubleImage(AssetResult& image, bool crop) {
    std::vector<std::uint8_t>& data = image.data;
    const int w = image.width, h = image.height;
    if (w <= 1 || h <= 1 || data.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return;
    const int W2 = 2 * w, H2 = 2 * h;
    const std::size_t W2s = static_cast<std::size_t>(W2);
    // The doubled picture is clear outside the box its figure can reach
    // (see the spans below): cropped, only that box is made, kept and later
    // looked at, and the rest is recorded as clear surroundings.
    int boxX0 = 0, boxY0 = 0, boxX1 = W2, boxY1 = H2;
    if (crop) {
        int left = w, right = -1, top = -1, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = &data[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4];
            auto clearAt = [row](int x) {
                std::uint32_t p = 0;
                std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
                return p == 0;
            };
            int first = 0;
            while (first < w && clearAt(first)) ++first;
            if (first == w) continue;
            int last = w - 1;
            while (clearAt(last)) --last;
            if (top < 0) top = y;
            bottom = y;
            left = std::min(left, first);
            right = std::max(right, last);
        }
        image.surroundLeft = image.surroundTop = 0;
        image.surroundWidth = W2;
        image.surroundHeight = H2;
        if (top < 0) {  // nothing but clear pixels: one clear pixel is kept
            data.assign(4, 0);
            image.width = image.height = 1;
            return;
        }
        boxX0 = std::max(0, 2 * left - 3);
        boxX1 = std::min(W2, 2 * right + 5);
        boxY0 = std::max(0, 2 * top - 3);
        boxY1 = std::min(H2, 2 * bottom + 5);
        image.surroundLeft = boxX0;
        image.surroundTop = boxY0;
    }
    const int boxW = boxX1 - boxX0;
    const std::size_t boxWs = static_cast<std::size_t>(boxW);
    // Where each doubled column (and row) samples its four neighbours.
    struct Tap {
        int at[4];
        float t;
    };
    auto taps = [](int n, int size) {
        std::vector<Tap> out(static_cast<std::size_t>(2 * size));
        for (int x = 0; x < 2 * size; ++x) {
            int g = 0;
            sourceOf(x, g, out[static_cast<std::size_t>(x)].t);
            for (int k = 0; k < 4; ++k) out[static_cast<std::size_t>(x)].at[k] = std::clamp(g - 1 + k, 0, n - 1);
        }
        return out;
    };
    const std::vector<Tap> colTaps = taps(w, w), rowTaps = taps(h, h);
    // Sprite frames are mostly fully transparent, and where all four taps
    // are transparent black the spline gives exactly zero: each row is
    // worked only over the span its figure can reach, the rest left as the
    // zero the buffers start with.
    struct Span {
        int begin = 0, end = 0;
    };
    // The rows of the first pass, four at a time. Doubled row y reads source
    // rows g - 1 .. g + 2 (clamped), four consecutive rows that fall in the
    // distinct slots row & 3, and g never decreases as y grows: each source
    // row is worked once, and the slot it takes held a row no longer read.
    std::vector<Pixel4> ring(4 * W2s);
    Span ringSpan[4];
    int ringRow[4] = {-1, -1, -1, -1};
    auto firstPassRow = [&](int r) {
        const std::size_t slot = static_cast<std::size_t>(r & 3);
        if (ringRow[slot] == r) return slot;
        Pixel4* out = &ring[slot * W2s];
        Span& span = ringSpan[slot];
        std::fill(out + span.begin, out + span.end, Pixel4{});  // what the slot's last row left
        ringRow[slot] = r;
        span = Span{};
        const std::uint8_t* row = &data[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) * 4];
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = 0;
            std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
            if (p == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) return slot;
        // Doubled column 2i + 1 reads source columns i - 1 .. i + 2 and 2i
        // reads i - 2 .. i + 1, so none outside these can reach the figure.
        span.begin = std::max(0, 2 * first - 3);
        span.end = std::min(W2, 2 * last + 5);
        for (int x = span.begin; x < span.end; ++x) {
            const Tap& tap = colTaps[static_cast<std::size_t>(x)];
            out[x] = catmullRom(pixelAt(row, tap.at[0]), pixelAt(row, tap.at[1]), pixelAt(row, tap.at[2]),
                                pixelAt(row, tap.at[3]), tap.t);
        }
        return slot;
    };
    std::vector<std::uint8_t> out(boxWs * static_cast<std::size_t>(boxY1 - boxY0) * 4);
    for (int y = boxY0; y < boxY1; ++y) {
        const Tap& tap = rowTaps[static_cast<std::size_t>(y)];
        const Pixel4* rows[4];
        int begin = W2, end = 0;
        for (int k = 0; k < 4; ++k) {
            const std::size_t slot = firstPassRow(tap.at[k]);
            rows[k] = &ring[slot * W2s];
            const Span& span = ringSpan[slot];
            if (span.begin >= span.end) continue;
            begin = std::min(begin, span.begin);
            end = std::max(end, span.end);
        }
        // Spans lie inside the box by its making; the clamp only guards it.
        begin = std::max(begin, boxX0);
        end = std::min(end, boxX1);
        std::uint8_t* o = &out[static_cast<std::size_t>(y - boxY0) * boxWs * 4];
        for (int x = begin; x < end; ++x) {
            const Pixel4 s = catmullRom(rows[0][x], rows[1][x], rows[2][x], rows[3][x], tap.t);
            // Alpha within 0..255, colour within 0..alpha; alpha itself is
            // within 0..alpha once clamped, so one bound serves all four.
            const float a = clampFloat(s[3], 0.0f, 255.0f);
            const Bytes4 b = __builtin_convertvector(clampLanes(s, Pixel4{}, Pixel4{a, a, a, a}) + 0.5f, Bytes4);
            std::memcpy(o + static_cast<std::size_t>(x - boxX0) * 4, &b, 4);
        }
    }
    data = std::move(out);
    image.width = boxW;
    image.height = boxY1 - boxY0;
}

}  // namespace

void AssetResult::upscale2x() { doubleImage(*this, false); }

void AssetResult::upscale2xCropped() { doubleImage(*this, true); }

}  // namespace qz
