// The enhancement filters of the highest quality: the background clarity
// filter in bands, the colour boost and the 2x enlargement.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "assets/AssetResult.h"
#include "world/env/ImageEnhance.h"

namespace qz::test {
namespace image_enhance_test {

// A small picture with edges, gradients and colours, alpha varying too.
std::vector<std::uint8_t> picture(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            // Red climbs by 37 for each column and wraps at 256, so it drops from 222 to 3 between
            // columns 6 and 7 of the top row: a gradient with hard edges.
            p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
            // Green steps at the middle column, rising downwards on the left and falling on the
            // right. The values fit a byte up to a height of 40, where 60 + 39 * 5 = 255.
            p[1] = static_cast<std::uint8_t>(x < w / 2 ? 60 + y * 5 : 210 - y * 3);
            // Blue is a checkerboard of blocks three pixels wide and two high.
            p[2] = static_cast<std::uint8_t>(((x / 3 + y / 2) % 2) ? 230 : 20);
            p[3] = 255;
        }
    return px;
}

// The clarity filter written out directly (5 x 5 clamped box, no bands, no
// running sums), to hold the banded one to the formula.
std::vector<std::uint8_t> reference(std::vector<std::uint8_t> px, int w, int h, int mapId) {
    auto lum = [&](int x, int y) {
        // Outside the picture the nearest border pixel is repeated. At x = 0 the offsets -2, -1
        // and 0 all read column 0, which then counts three times in the box.
        x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    };
    // Brightness and blur are completed for the whole picture before any pixel is written.
    // Filtering in the same pass would let later boxes read pixels that had already changed.
    std::vector<double> L(static_cast<std::size_t>(w) * h), B(L.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            L[static_cast<std::size_t>(y) * w + x] = lum(x, y);
            double s = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) s += lum(x + dx, y + dy);
            // The divisor is 25 even at the borders, because clamping repeats pixels and does not
            // leave any out.
            B[static_cast<std::size_t>(y) * w + x] = s / 25.0;
        }
    const double k = mapId == 300 ? 0.6 : 0.9;
    for (std::size_t i = 0; i < L.size(); ++i) {
        std::uint8_t* p = &px[i * 4];
        // The difference between a pixel's brightness and its blurred surroundings is the detail
        // that gets added back; it is zero on flat areas.
        const double d = L[i], detail = (d - B[i]) * k;
        const double mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
        // The guard avoids dividing by zero on black and treats near-black pixels as grey.
        const double sat = mx > 1 ? (mx - mn) / mx : 0;
        // Colours that are already strong are boosted less: the gain falls from 1.75 for grey to
        // 1.35 at full saturation, and from 1.45 to 1.15 on map 300.
        const double gain = mapId == 300 ? 1.45 - 0.3 * sat : 1.75 - 0.4 * sat;
        for (int c = 0; c < 3; ++c) {
            // Distance from grey is multiplied by the gain, detail is added and contrast stretched
            // about 128. A flat grey of 100 has neither colour nor detail, so it becomes (100 -
            // 128) * 1.07 + 128 = 98.04.
            const double v = std::clamp(((p[c] - d) * gain + d + detail - 128) * 1.07 + 128, 0.0, 255.0);
            // The value is cut to a whole level before the curve and cut again after it. The 98.04
            // from above enters as 98 and leaves as 104.
            p[c] = static_cast<std::uint8_t>(255.0 * std::pow(std::floor(v) / 255.0, 0.93));
        }
    }
    return px;
}

TEST(EnhanceBackground, BandsGiveTheSingleThreadResultAndFollowTheFormula) {
    // 23 rows do not divide evenly by 2, 3 or 4, so the bands differ in height and a wrong seam
    // between them would show.
    const int w = 37, h = 23;
    std::vector<std::uint8_t> single = picture(w, h);
    enhanceBackgroundPixels(single, w, h, 2, 1001, 1);
    // Without this check, a filter that did nothing would pass the comparisons of the bands below.
    EXPECT_NE(single, picture(w, h));
    // 16 lies above the four bands that parallelRows() allows at most.
    for (unsigned threads : {2u, 3u, 4u, 16u}) {
        std::vector<std::uint8_t> banded = picture(w, h);
        enhanceBackgroundPixels(banded, w, h, 2, 1001, threads);
        EXPECT_EQ(banded, single) << threads << " hardware threads";
    }
    const std::vector<std::uint8_t> expected = reference(picture(w, h), w, h, 1001);
    int off = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The bytes are widened to int before subtracting. One level of difference is accepted
        // because both sides cut fractions off, and a tiny difference in the sums can tip a value
        // over.
        EXPECT_LE(std::abs(int(expected[i]) - int(single[i])), 1) << "byte " << i;
        off += expected[i] != single[i];
        if ((i + 1) % 4 == 0) {
            // picture() sets each alpha to 255, so that is what must still be there.
            EXPECT_EQ(single[i], 255) << "alpha is untouched";
        }
    }
    // The picture has 37 * 23 * 4 = 3404 bytes, so fewer than 68 may differ.
    EXPECT_LT(off, static_cast<int>(expected.size() / 50)) << "rounding may differ on a few bytes only";
    // The home map's gentler settings give another picture.
    std::vector<std::uint8_t> home = picture(w, h);
    enhanceBackgroundPixels(home, w, h, 2, 300, 4);
    EXPECT_NE(home, single);
}

// Kept backgrounds are taken only for the very pixels, size, quality and
// map they were made from: a picture that differs in one byte, another map's
// settings or a lower quality each get what the filter itself gives.
TEST(EnhanceBackground, AKeptResultServesOnlyTheSamePixelsSizeQualityAndMap) {
    const int w = 37, h = 23;
    const std::vector<std::uint8_t> source = picture(w, h);
    // The yardstick: it works on its own copy and calls the plain filter, so nothing that was kept
    // can influence it.
    auto filtered = [&](std::vector<std::uint8_t> px, int pw, int ph, int quality, int mapId) {
        enhanceBackgroundPixels(px, pw, ph, quality, mapId, 1);
        return px;
    };
    std::vector<std::uint8_t> touched = source;
    // Flipping one bit is certain to change the byte. It sits in the middle of the buffer, where a
    // comparison of just the size or the ends would miss it.
    touched[touched.size() / 2] ^= 0x40;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> px;
        int w, h, quality, mapId;
    };
    // The order matters. The second case may be served from what the first left behind, the next
    // four each differ from it in one respect, and the last returns to the first after those. The
    // other shape swaps width and height, so its bytes and their number are the same and the
    // dimensions alone tell it apart.
    const Case cases[] = {
        {"first", source, w, h, 2, 1001},
        {"again", source, w, h, 2, 1001},
        {"one byte changed", touched, w, h, 2, 1001},
        {"the home map", source, w, h, 2, 300},
        {"another shape", source, h, w, 2, 1001},
        {"lower quality", source, w, h, 1, 1001},
        {"the same once more", source, w, h, 2, 1001},
    };
    // This switch outlives the test, so it is turned off again below. The loop uses EXPECT rather
    // than ASSERT, so a failing case cannot skip that.
    keepEnhancedBackgrounds(true);
    for (const Case& c : cases) {
        // The filter writes in place, so each case works on a copy and its source stays fit for
        // the comparison.
        std::vector<std::uint8_t> px = c.px;
        enhanceKeptBackground(px, c.w, c.h, c.quality, c.mapId);
        EXPECT_EQ(px, filtered(c.px, c.w, c.h, c.quality, c.mapId)) << c.what;
    }
    keepEnhancedBackgrounds(false);
    // With keeping switched off the picture must still be filtered, not passed through.
    std::vector<std::uint8_t> px = touched;
    enhanceKeptBackground(px, w, h, 2, 1001);
    EXPECT_EQ(px, filtered(touched, w, h, 2, 1001)) << "with nothing kept";
}

TEST(EnhanceBackground, LeavesSmallImagesLowQualityAndMap301Alone) {
    struct Case {
        int w, h, quality, mapId;
        std::size_t bytes;
    };
    // Each case breaks one condition: width, height, quality, map, and last a buffer one byte
    // short of 30 * 30 * 4, which must be left alone rather than read past its end.
    for (const Case& c : {Case{4, 30, 2, 1001, 0}, Case{30, 4, 2, 1001, 0}, Case{30, 30, 1, 1001, 0},
                          Case{30, 30, 2, 301, 0}, Case{30, 30, 2, 1001, 30 * 30 * 4 - 1}}) {
        std::vector<std::uint8_t> px = picture(c.w, c.h);
        // Zero bytes means that the picture keeps its full size.
        if (c.bytes) px.resize(c.bytes);
        const auto before = px;
        enhanceBackgroundPixels(px, c.w, c.h, c.quality, c.mapId, 4);
        EXPECT_EQ(px, before) << c.w << "x" << c.h << " q" << c.quality << " map " << c.mapId;
    }
}

TEST(ParallelRows, SplitsIntoAtMostFourBandsAndRunsOneThreadAlone) {
    struct Case {
        unsigned hardware;
        int n;
        std::set<std::pair<int, int>> bands;
    };
    // The number of bands is the smallest of the hardware threads, four and the rows, and at least
    // one; each band takes the rows divided by that, rounded up. Ten rows on eight threads give
    // four bands of 3, 3, 3 and 1. Zero is what the standard library reports when the thread count
    // is unknown.
    for (const Case& c : {Case{1, 10, {{0, 10}}}, Case{0, 10, {{0, 10}}}, Case{3, 10, {{0, 4}, {4, 8}, {8, 10}}},
                          Case{8, 10, {{0, 3}, {3, 6}, {6, 9}, {9, 10}}}, Case{4, 2, {{0, 1}, {1, 2}}}}) {
        // The bands report from several threads at once, so the sets need the lock. They are sets
        // because the order in which bands finish is not fixed. Reading them afterwards without
        // the lock relies on parallelRows() returning only when its bands are done.
        std::mutex m;
        std::set<std::pair<int, int>> seen;
        std::set<std::thread::id> threads;
        parallelRows(c.n, [&](int b, int e) {
            std::lock_guard lock(m);
            seen.insert({b, e});
            threads.insert(std::this_thread::get_id());
        }, c.hardware);
        EXPECT_EQ(seen, c.bands) << c.hardware;
        if (c.bands.size() == 1) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()}) << "no thread is started";
        }
    }
}

TEST(VividImage, BoostsOnlyPixelsOfAlphaEightOrMore) {
    // Five pixels: one of alpha 7, just under the limit, one clear, an opaque grey, an opaque red
    // and a half-transparent red.
    std::vector<std::uint8_t> px = {10, 5, 1, 7, 0, 0, 0, 0, 100, 100, 100, 255, 200, 40, 40, 255, 90, 20, 20, 128};
    vividImage(px);
    EXPECT_EQ((std::vector<std::uint8_t>(px.begin(), px.begin() + 8)), (std::vector<std::uint8_t>{10, 5, 1, 7, 0, 0, 0, 0}));
    // Grey: only the contrast stretch about 128: (100 - 128) x 1.12 + 128 = 96.64.
    EXPECT_EQ(px[8], 96);
    EXPECT_EQ(px[9], 96);
    EXPECT_EQ(px[10], 96);
    // A saturated red gets brighter in red and darker in the others; alpha stays.
    EXPECT_GT(px[12], 200);
    EXPECT_LT(px[13], 40);
    EXPECT_EQ(px[15], 255);
    EXPECT_LE(px[16], 128) << "premultiplied colour stays within its alpha";
    EXPECT_EQ(px[19], 128);
}

// The boost one channel at a time, as written out: the reference the
// pixel-at-once boost must match to the byte.
void vividOneChannelAtATime(std::vector<std::uint8_t>& pixels) {
    // The condition i + 3 < size steps over an incomplete last pixel and also holds for an empty
    // buffer, where size - 3 would wrap around.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        std::uint8_t* p = &pixels[i];
        const float A = p[3];
        if (A < 8.0f) continue;
        // Undoes the premultiplication. Where colour exceeds alpha the result goes above 255, and
        // it is not limited until the clamp further down.
        const float k = 255.0f / A;
        // The three inputs are copied first, because p is overwritten channel by channel while
        // brightness and maximum must still describe the original pixel.
        const float c[3] = {p[0] * k, p[1] * k, p[2] * k};
        const float Y = 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
        const float mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
        const float s = mx > 0.0f ? (mx - mn) / mx : 0.0f;
        // The gain runs from 1.45 for grey to 1.70 at full saturation, so unlike in the clarity
        // filter strong colours are boosted more.
        const float gain = 0.25f * s + 1.45f;
        for (int ch = 0; ch < 3; ++ch) {
            // The comparison is exact to the byte, so the float type and the order of these
            // operations count: a different rounding can move a cut-off result by one.
            float v = ((c[ch] - Y) * gain + Y - 128.0f) * 1.12f + 128.0f;
            // Above a saturation of 0.45 the strongest channel gets up to 18 more, and so does any
            // channel within one of it. In (200, 111, 199) both red and blue are lifted.
            if (s > 0.45f && c[ch] >= mx - 1.0f) v += 18.0f * s;
            // Limiting to 255 before alpha is multiplied back in keeps the stored colour from
            // exceeding alpha.
            v = std::clamp(v, 0.0f, 255.0f);
            p[ch] = static_cast<std::uint8_t>(v * A / 255.0f);
        }
    }
}

// Every alpha, under greys, saturated and near-grey colours, colours whose
// saturation sits about the lift's threshold, channels one below the
// strongest, black and white, premultiplied and not.
TEST(VividImage, MatchesTheBoostOneChannelAtATimeForEveryAlpha) {
    // (200, 110, 110) has a saturation of 90 / 200 = 0.45, right at the threshold, and (200, 109,
    // 109) has 0.455, just above it.
    const std::array<std::array<int, 3>, 14> colours = {{{0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {255, 0, 0},
                                                         {0, 255, 0},     {0, 0, 255},     {200, 110, 110}, {200, 109, 109},
                                                         {200, 111, 199}, {90, 89, 20},    {1, 0, 0},       {254, 255, 253},
                                                         {37, 180, 181},  {250, 137, 138}}};
    std::vector<std::uint8_t> px;
    // 256 alphas, 14 colours and 2 forms make 7168 pixels. The second form leaves just the red
    // unscaled, so it can exceed alpha; for alphas below 8 both forms must come back unchanged.
    for (int a = 0; a < 256; ++a)
        for (const std::array<int, 3>& c : colours) {
            // as it comes premultiplied, and with colour above alpha (a hostile file)
            for (int c0 : {c[0] * a / 255, c[0]})
                px.insert(px.end(), {static_cast<std::uint8_t>(c0), static_cast<std::uint8_t>(c[1] * a / 255),
                                     static_cast<std::uint8_t>(c[2] * a / 255), static_cast<std::uint8_t>(a)});
        }
    // The copy is taken before either boost runs, since both work in place.
    std::vector<std::uint8_t> want = px;
    vividOneChannelAtATime(want);
    vividImage(px);
    ASSERT_EQ(px.size(), want.size());
    for (std::size_t i = 0; i < px.size(); ++i)
        ASSERT_EQ(px[i], want[i]) << "pixel " << i / 4 << " channel " << i % 4 << " alpha " << int(want[i / 4 * 4 + 3]);
}

TEST(Upscale2x, DoublesKeepingFlatColourAndTheAlphaBound) {
    AssetResult flat;
    flat.width = 5, flat.height = 3;
    // The spline's weights add up to one, so a flat picture must come out flat, borders included.
    // The colours lie below alpha, so the bound does not come into play.
    for (int i = 0; i < 15; ++i) flat.data.insert(flat.data.end(), {60, 30, 90, 200});
    flat.upscale2x();
    ASSERT_EQ(flat.width, 10);
    ASSERT_EQ(flat.height, 6);
    for (std::size_t i = 0; i < flat.data.size(); i += 4)
        ASSERT_EQ((std::array<int, 4>{flat.data[i], flat.data[i + 1], flat.data[i + 2], flat.data[i + 3]}),
                  (std::array<int, 4>{60, 30, 90, 200}));

    AssetResult clear;
    clear.width = 3, clear.height = 4;
    clear.data.assign(3 * 4 * 4, 0);
    clear.upscale2x();
    EXPECT_EQ(clear.width, 6);
    EXPECT_EQ(clear.data, std::vector<std::uint8_t>(6 * 8 * 4, 0));

    AssetResult edge;  // a hard edge overshoots in the filter; colour never exceeds alpha
    edge.width = 4, edge.height = 2;
    // Columns 0 and 1 are clear and columns 2 and 3 opaque white, which puts the edge in the
    // middle of both rows.
    for (int i = 0; i < 8; ++i)
        edge.data.insert(edge.data.end(), i % 4 < 2 ? std::initializer_list<std::uint8_t>{0, 0, 0, 0}
                                                    : std::initializer_list<std::uint8_t>{255, 255, 255, 255});
    edge.upscale2x();
    for (std::size_t i = 0; i < edge.data.size(); i += 4)
        for (int c = 0; c < 3; ++c) EXPECT_LE(edge.data[i + c], edge.data[i + 3]);

    // With a width of 1 the image is not doubled in either direction: its 24 bytes remain.
    AssetResult thin;
    thin.width = 1, thin.height = 6;
    thin.data.assign(6 * 4, 77);
    thin.upscale2x();
    EXPECT_EQ(thin.width, 1);
    EXPECT_EQ(thin.data.size(), 24u);
}

// The doubling without any skip: a Catmull-Rom spline along the rows, then
// along the columns, one channel at a time, colour held within alpha.
std::vector<std::uint8_t> fullSpline(const std::vector<std::uint8_t>& src, int w, int h) {
    // The curve passes through the middle two points: t = 0 gives p1 and t = 1 gives p2, while p0
    // and p3 set the slopes. Next to a hard edge it can leave the range of its inputs.
    auto spline = [](float p0, float p1, float p2, float p3, float t) {
        return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                       (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
    };
    // Finds the k-th of the four source pixels for doubled pixel x, matching pixel centres. For x
    // = 3 the position is 1.25, so the taps are 0 to 3 with t = 0.25. For x = 0 it is -0.25, so
    // the taps -2 to 1 are clamped to 0, 0, 0, 1 with t = 0.75.
    auto tap = [](int x, int n, int k, float& t) {
        const float v = (static_cast<float>(x) + 0.5f) * 0.5f - 0.5f;
        const float fl = std::floor(v);
        t = v - fl;
        return std::clamp(static_cast<int>(fl) - 1 + k, 0, n - 1);
    };
    // The values between the passes stay unrounded and unclamped floats, because limiting an
    // overshoot here would change what the column pass computes.
    std::vector<float> mid(static_cast<std::size_t>(2 * w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 2 * w; ++x)
            for (int c = 0; c < 4; ++c) {
                float t = 0, v[4];
                // The loop sets t as well, to the same value for each k, so it has to run before
                // the spline below uses it.
                for (int k = 0; k < 4; ++k) v[k] = src[static_cast<std::size_t>((y * w + tap(x, w, k, t)) * 4 + c)];
                mid[static_cast<std::size_t>((y * 2 * w + x) * 4 + c)] = spline(v[0], v[1], v[2], v[3], t);
            }
    std::vector<std::uint8_t> want(static_cast<std::size_t>(4 * w * h * 4));
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x) {
            float s[4];
            for (int c = 0; c < 4; ++c) {
                float t = 0, v[4];
                for (int k = 0; k < 4; ++k) v[k] = mid[static_cast<std::size_t>((tap(y, h, k, t) * 2 * w + x) * 4 + c)];
                s[c] = spline(v[0], v[1], v[2], v[3], t);
            }
            std::uint8_t* o = &want[static_cast<std::size_t>((y * 2 * w + x) * 4)];
            // Alpha is limited first because it is the upper bound for the colours. Adding 0.5 and
            // cutting off then rounds both alike, so a colour within alpha stays within it after
            // rounding.
            const float a = std::clamp(s[3], 0.0f, 255.0f);
            for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(std::clamp(s[c], 0.0f, a) + 0.5f);
            o[3] = static_cast<std::uint8_t>(a + 0.5f);
        }
    return want;
}

// Images that trouble a doubling that skips clear parts or works several
// channels at once: figures touching the borders, a lone pixel in a corner,
// clear rows and columns between parts, colour zero under some alpha and
// alpha zero under some colour, hard 0/255 edges that overshoot, noise.
struct DoublingCase {
    // Becomes the test's name through the generator at the suite, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    int w, h;
    // Premultiplied colour and alpha of pixel (x, y); `r` is a fresh
    // pseudo-random number for each pixel.
    std::array<std::uint8_t, 4> (*pixel)(int x, int y, int w, int h, unsigned r);
};

// Taking each channel modulo alpha + 1 keeps it within alpha, and alpha 0 gives a clear pixel
// without dividing by zero. The shifts take the channels from different bits of the number.
std::array<std::uint8_t, 4> premultiplied(unsigned r, unsigned alpha) {
    return {static_cast<std::uint8_t>((r >> 4) % (alpha + 1)), static_cast<std::uint8_t>((r >> 12) % (alpha + 1)),
            static_cast<std::uint8_t>((r >> 20) % (alpha + 1)), static_cast<std::uint8_t>(alpha)};
}

// The pixel member is a plain function pointer, so these lambdas must not capture anything; what
// they need comes in as arguments.
const DoublingCase kDoublingCases[] = {
    {"BoxLonePixelAndFaintAlpha", 13, 9,
     [](int x, int y, int, int, unsigned r) -> std::array<std::uint8_t, 4> {
         if (x >= 4 && x <= 8 && y >= 3 && y <= 6) return premultiplied(r, 128 + r % 128);
         if (x == 0 && y == 0) return {255, 255, 255, 255};
         // Black with a faint alpha in the last corner: its colour bytes are zero, yet it is not
         // clear.
         if (x == 12 && y == 8) return {0, 0, 0, 9};
         return {};
     }},
    {"TwoByTwoOpaque", 2, 2, [](int, int, int, int, unsigned r) { return premultiplied(r, 255); }},
    {"OneRowOfPixels", 7, 2,
     [](int x, int y, int, int, unsigned r) -> std::array<std::uint8_t, 4> {
         // Columns 1 and 4 are clear, so the one row in use has gaps, and the random alpha may be
         // zero as well.
         return y == 1 && x % 3 != 1 ? premultiplied(r, r % 256) : std::array<std::uint8_t, 4>{};
     }},
    {"TallAndThin", 2, 11,
     [](int, int y, int, int, unsigned r) -> std::array<std::uint8_t, 4> {
         // Rows 0, 4 and 8 are filled, with three clear rows between them.
         return y % 4 == 0 ? premultiplied(r, 255) : std::array<std::uint8_t, 4>{};
     }},
    {"CornersOnly", 9, 7,
     [](int x, int y, int w, int h, unsigned r) -> std::array<std::uint8_t, 4> {
         // 1 + r % 255 keeps alpha from being zero, so no corner can turn clear by chance.
         return (x == 0 || x == w - 1) && (y == 0 || y == h - 1) ? premultiplied(r, 1 + r % 255)
                                                                 : std::array<std::uint8_t, 4>{};
     }},
    {"HardCheckerboard", 5, 5,
     [](int x, int y, int, int, unsigned) -> std::array<std::uint8_t, 4> {
         return (x + y) % 2 ? std::array<std::uint8_t, 4>{255, 255, 255, 255} : std::array<std::uint8_t, 4>{};
     }},
    {"ColourWithoutAlphaAndAlphaWithoutColour", 6, 5,
     [](int x, int y, int, int, unsigned r) -> std::array<std::uint8_t, 4> {
         // Neither colour nor alpha alone tells whether such a pixel is clear; a skip has to look
         // at all four bytes.
         if ((x + y) % 3 == 0) return {static_cast<std::uint8_t>(r >> 8), 0, 0, 0};
         if ((x + y) % 3 == 1) return {0, 0, 0, static_cast<std::uint8_t>(r >> 16)};
         return {};
     }},
    {"PartsFarApartInOneRow", 31, 3,
     [](int x, int y, int, int, unsigned r) -> std::array<std::uint8_t, 4> {
         // 25 clear columns separate the two pixels, more than the four taps of the spline can
         // span.
         return y == 1 && (x == 2 || x == 28) ? premultiplied(r, 200) : std::array<std::uint8_t, 4>{};
     }},
    {"ClearRowsBetweenParts", 8, 17,
     [](int x, int y, int, int, unsigned r) -> std::array<std::uint8_t, 4> {
         // 13 clear rows lie between the two filled ones, and the three columns on the left are
         // clear throughout.
         return (y == 1 || y == 15) && x > 2 ? premultiplied(r, 255) : std::array<std::uint8_t, 4>{};
     }},
    {"OpaqueNoiseOfOddSize", 23, 19, [](int, int, int, int, unsigned r) { return premultiplied(r, 255); }},
    {"NoiseOfEveryAlpha", 17, 12, [](int, int, int, int, unsigned r) { return premultiplied(r, r % 256); }},
    {"SoftDiscAlphaEdge", 21, 21,
     [](int x, int y, int, int, unsigned r) -> std::array<std::uint8_t, 4> {
         // Distance from the centre in units of the radius 8: alpha falls from 255 in the middle
         // towards 0 at the rim.
         const float d = std::hypot(static_cast<float>(x) - 10.0f, static_cast<float>(y) - 10.0f) / 8.0f;
         return d >= 1.0f ? std::array<std::uint8_t, 4>{} : premultiplied(r, static_cast<unsigned>((1.0f - d) * 255.0f));
     }},
    {"FigureInAWideClearFrame", 40, 30,
     [](int x, int y, int, int, unsigned r) -> std::array<std::uint8_t, 4> {
         // The diagonal gaps put clear pixels inside the figure too, while the wide frame around
         // it is what cropping can remove.
         return x >= 11 && x <= 19 && y >= 7 && y <= 21 && (x + y) % 5 != 0 ? premultiplied(r, 1 + r % 255)
                                                                            : std::array<std::uint8_t, 4>{};
     }},
    {"NothingButClear", 6, 4, [](int, int, int, int, unsigned) { return std::array<std::uint8_t, 4>{}; }},
};

class Upscale2xCases : public ::testing::TestWithParam<DoublingCase> {};

// The doubling skips the spline where it can only give zero and works the
// channels of a pixel together; it must land on what the full spline gives,
// byte for byte, at the edges of a figure above all.
TEST_P(Upscale2xCases, MatchesTheFullSplineByteForByte) {
    const DoublingCase& c = GetParam();
    AssetResult image;
    image.width = c.w, image.height = c.h;
    // A fixed start and unsigned arithmetic, which wraps in a defined way, give the same noise on
    // each run. The cropping test below repeats this loop and so sees the same pictures.
    unsigned seed = 7;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const std::array<std::uint8_t, 4> p = c.pixel(x, y, c.w, c.h, seed);
            image.data.insert(image.data.end(), p.begin(), p.end());
        }
    // This must come before upscale2x(), which replaces the image's data in place.
    const std::vector<std::uint8_t> want = fullSpline(image.data, c.w, c.h);
    image.upscale2x();
    ASSERT_EQ(image.width, 2 * c.w);
    ASSERT_EQ(image.height, 2 * c.h);
    ASSERT_EQ(image.data.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(image.data[i], want[i]) << "pixel " << i / 4 % (2 * c.w) << "," << i / 4 / (2 * c.w) << " channel " << i % 4;
}

// Cropped, the doubling keeps a box of the full spline's picture and says
// where it lies: every pixel of the full picture that is not clear lies in
// it, each the same byte for byte, and the box is no larger than the
// figure's reach (three doubled pixels before it, four after).
TEST_P(Upscale2xCases, CroppedKeepsTheBoxOfTheFullSplineThatHoldsItsFigure) {
    const DoublingCase& c = GetParam();
    AssetResult image;
    image.width = c.w, image.height = c.h;
    unsigned seed = 7;
    // The box starts inside out, so the first pixel that is not clear sets all four sides. If
    // there is none, x1 stays at -1, which is tested below.
    int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const std::array<std::uint8_t, 4> p = c.pixel(x, y, c.w, c.h, seed);
            image.data.insert(image.data.end(), p.begin(), p.end());
            // A pixel counts as soon as one of its bytes is not zero, so colour under alpha zero
            // widens the box too.
            if (p == std::array<std::uint8_t, 4>{}) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    const std::vector<std::uint8_t> full = fullSpline(image.data, c.w, c.h);
    image.upscale2xCropped();
    ASSERT_EQ(image.surroundWidth, 2 * c.w);
    ASSERT_EQ(image.surroundHeight, 2 * c.h);
    ASSERT_EQ(image.data.size(), static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    // An empty figure has no box to keep, and the image must not end up with no pixels at all. The
    // reference is checked as well, to show that nothing visible was dropped.
    if (x1 < 0) {
        EXPECT_EQ(image.data, std::vector<std::uint8_t>(4, 0)) << "one clear pixel";
        EXPECT_EQ(std::count(full.begin(), full.end(), 0), static_cast<long>(full.size()));
        return;
    }
    // The limits follow from the four taps. For the figure in columns 11 to 19 of 40, doubled
    // pixels 2 * 11 - 3 = 19 to 2 * 19 + 4 = 42 can be reached, so the box may span at most 24 of
    // the 80 columns. The right and bottom limits are exclusive, hence + 5.
    EXPECT_GE(image.surroundLeft, std::max(0, 2 * x0 - 3));
    EXPECT_GE(image.surroundTop, std::max(0, 2 * y0 - 3));
    EXPECT_LE(image.surroundLeft + image.width, std::min(2 * c.w, 2 * x1 + 5));
    EXPECT_LE(image.surroundTop + image.height, std::min(2 * c.h, 2 * y1 + 5));
    for (int y = 0; y < 2 * c.h; ++y)
        for (int x = 0; x < 2 * c.w; ++x) {
            // Moves a position of the full picture into the box. Whatever falls outside reads as
            // zero, so a visible pixel that was cropped off fails the comparison like a wrong one.
            const int bx = x - image.surroundLeft, by = y - image.surroundTop;
            const bool inside = bx >= 0 && by >= 0 && bx < image.width && by < image.height;
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t want = full[(static_cast<std::size_t>(y) * 2 * c.w + x) * 4 + k];
                const std::uint8_t got =
                    inside ? image.data[(static_cast<std::size_t>(by) * image.width + bx) * 4 + k] : std::uint8_t{0};
                ASSERT_EQ(got, want) << "pixel " << x << "," << y << " channel " << k << (inside ? "" : " (cropped off)");
            }
        }
}

// Both tests of the class run over the whole list, one test for each case, named after it.
INSTANTIATE_TEST_SUITE_P(HostileImages, Upscale2xCases, ::testing::ValuesIn(kDoublingCases),
                         [](const ::testing::TestParamInfo<DoublingCase>& info) { return std::string(info.param.name); });

// A 1 x 1 image has no neighbours to fit a spline through: it stays as it is.
TEST(Upscale2x, LeavesASinglePixelAsItIs) {
    AssetResult dot;
    dot.width = dot.height = 1;
    dot.data = {10, 20, 30, 40};
    // Unlike the 1 x 6 image above, this one is too small in both directions.
    dot.upscale2x();
    EXPECT_EQ(dot.width, 1);
    EXPECT_EQ(dot.height, 1);
    EXPECT_EQ(dot.data, (std::vector<std::uint8_t>{10, 20, 30, 40}));
}

}  // namespace image_enhance_test
}  // namespace qz::test
