/*
 * Draws sets of five values as pentagons into a 300 x 300 picture and stores it as a TGA file
 * whose path the caller gets back. petCardRadar and petWindowRadar pick the scale, colours and
 * order of the series and pass them to writeRadarTga. That function puts a hash of the input into
 * the file name, so a chart already on disk is returned without drawing. Otherwise radarTga blends
 * the series one after another into a float image and turns it into bytes, and after a successful
 * write the older charts of that name are pruned. The functions share no state in memory, only the
 * directory.
 */
#include "panels/pets/PetRadar.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qz {

namespace {

constexpr int kRadarSize = 300;
// The drawing space is 100 units wide with its centre at 50, so 100 * 3 fills the 300 pixels;
// change this together with kRadarSize.
constexpr double kRadarUnit = 3.0;  // pixels per design unit
constexpr double kRadarPi = 3.14159265358979;
// Length of the fixed TGA header; the pixels follow it directly.
constexpr std::size_t kRadarHeader = 18;

// Halves away from zero, held to what a signed 64-bit integer holds (NaN
// counts as 0).
std::int64_t radarRound(double v) {
    if (!(v == v)) return 0;
    const double r = std::round(v);
    // Stops just short of 2^63, about 9.22e18, because casting a larger double to a signed 64-bit
    // integer is undefined.
    if (r >= 9.2e18) return INT64_C(9200000000000000000);
    if (r <= -9.2e18) return -INT64_C(9200000000000000000);
    return static_cast<std::int64_t>(r);
}

// Adds one number to an FNV-1a hash, low byte first, so the result does not depend on the
// machine's byte order. The number counts in tenths: 12.31 and 12.34 both enter as 123 and are the
// same to the hash.
void radarMix(std::uint64_t& h, double v) {
    const std::uint64_t n = static_cast<std::uint64_t>(radarRound(v * 10.0));
    for (int i = 0; i < 8; ++i) {
        h ^= (n >> (8 * i)) & 0xffu;
        h *= 0x100000001b3ULL;
    }
}

double radarTenth(double v) { return static_cast<double>(radarRound(v * 10.0)) / 10.0; }

// Squared distance from a point to the nearest point of a segment, which spares the square root. A
// segment of no length keeps t at 0 and measures to its single point.
double segmentDistance2(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = 0.0;
    if (len2 > 0.0) t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return qx * qx + qy * qy;
}

double clampedOpacity(float v) { return std::isfinite(v) ? std::clamp(static_cast<double>(v), 0.0, 1.0) : 0.0; }
double clampedChannel(float v) { return std::isfinite(v) ? std::clamp(static_cast<double>(v), 0.0, 255.0) / 255.0 : 0.0; }

// Lays a colour over the pixel with the colour already multiplied by its opacity, and the buffer
// stays in that form. White at 0.5 on an empty pixel gives 0.5 in each channel; a second such
// layer gives 0.75.
void blendPixel(float* px, const std::array<float, 4>& colour, double t) {
    for (int k = 0; k < 3; ++k)
        px[k] = static_cast<float>(clampedChannel(colour[static_cast<std::size_t>(k)]) * t + px[k] * (1.0 - t));
    px[3] = static_cast<float>(t + px[3] * (1.0 - t));
}

void drawSeries(std::vector<float>& image, const RadarSeries& s, double scale) {
    const std::array<double, 10> v = radarVertices(s, scale);
    const double strokePx = std::isfinite(s.width) ? std::max(0.0, static_cast<double>(s.width)) * kRadarUnit : 0.0;
    // Half the stroke width, squared, to match segmentDistance2: a width of 1 is 3 pixels, so the
    // limit is 2.25, a distance of 1.5.
    const double limit = strokePx * strokePx / 4.0;
    const double fillAlpha = clampedOpacity(s.fill[3]), strokeAlpha = clampedOpacity(s.stroke[3]);
    // Only pixels near the pentagon can be touched: the box of its vertices
    // grown by the outline and a pixel.
    double x0 = v[0], x1 = v[0], y0 = v[1], y1 = v[1];
    for (int j = 1; j < 5; ++j) {
        x0 = std::min(x0, v[2 * j]);
        x1 = std::max(x1, v[2 * j]);
        y0 = std::min(y0, v[2 * j + 1]);
        y1 = std::max(y1, v[2 * j + 1]);
    }
    const double grow = strokePx / 2.0 + 1.0;
    // Held to the picture's edges so that the pixel index below stays inside the buffer even with
    // a very wide stroke.
    const int c0 = std::max(0, static_cast<int>(std::floor(x0 - grow)));
    const int c1 = std::min(kRadarSize - 1, static_cast<int>(std::ceil(x1 + grow)));
    const int r0 = std::max(0, static_cast<int>(std::floor(y0 - grow)));
    const int r1 = std::min(kRadarSize - 1, static_cast<int>(std::ceil(y1 + grow)));
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            int inside = 0, outline = 0;
            // Nine samples per pixel, at 1/6, 1/2 and 5/6 in both directions, smooth the edges.
            for (int i = 0; i < 3; ++i) {
                const double sy = r + (i + 0.5) / 3.0;
                for (int k = 0; k < 3; ++k) {
                    const double sx = c + (k + 0.5) / 3.0;
                    bool odd = false;
                    double best = 1e300;
                    // p trails j by one and starts at 4, so the first edge joins the last vertex
                    // to the first and closes the shape.
                    for (int j = 0, p = 4; j < 5; p = j++) {
                        const double ax = v[2 * j], ay = v[2 * j + 1], bx = v[2 * p], by = v[2 * p + 1];
                        // Even-odd test: each edge crossed to the right of the sample flips the
                        // result. The first comparison also rules out level edges, so the division
                        // by by - ay never meets 0.
                        if ((ay > sy) != (by > sy) && sx < (bx - ax) * (sy - ay) / (by - ay) + ax) odd = !odd;
                        best = std::min(best, segmentDistance2(sx, sy, ax, ay, bx, by));
                    }
                    inside += odd ? 1 : 0;
                    outline += best <= limit ? 1 : 0;
                }
            }
            float* px = &image[(static_cast<std::size_t>(r) * kRadarSize + static_cast<std::size_t>(c)) * 4];
            // Share of samples covered times opacity: 3 of 9 at 0.45 gives 0.15.
            const double t = inside / 9.0 * fillAlpha;
            if (t > 0.0) blendPixel(px, s.fill, t);
            // Blended after the fill, so the inner half of the outline lies over it.
            const double u = outline / 9.0 * strokeAlpha;
            if (u > 0.0) blendPixel(px, s.stroke, u);
        }
    }
}

std::uint8_t radarByte(float c) {
    const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
    // The added 0.5 rounds to the nearest step instead of cutting off: 0.5 becomes 128.
    return static_cast<std::uint8_t>(v * 255.0 + 0.5);
}

// Keeps the newest kRadarFilesKept charts of one name; the one just written
// stays whatever the clock of the file system says.
void pruneRadarFiles(const std::string& directory, const std::string& prefix, const std::string& keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(directory.empty() ? "." : directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The 20 is the 16 hex digits of the hash plus ".tga". The exact length leaves alone
        // unfinished ".part" files and other names that merely start alike.
        if (name.size() != prefix.size() + 20 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tga") != 0 || it->path().string() == keep)
            continue;
        std::error_code timeError;
        const fs::file_time_type when = fs::last_write_time(it->path(), timeError);
        // A file whose time cannot be read is neither counted nor removed.
        if (!timeError) files.emplace_back(when, it->path());
    }
    if (files.size() < kRadarFilesKept) return;
    std::sort(files.begin(), files.end());
    // The new chart is not in the list, so one place is kept free for it: with a limit of 8 and 10
    // files found, 3 go and 7 stay beside it. The sort puts the oldest first.
    const std::size_t drop = files.size() - (kRadarFilesKept - 1);
    for (std::size_t i = 0; i < drop; ++i) fs::remove(files[i].second, ec);
}

}  // namespace

// Covers whatever shapes the picture: scale, values, colours and widths, in the order of drawing.
// A new field that changes the drawing must be mixed in here too, or writeRadarTga would return an
// older file for it.
std::uint64_t radarHash(double scale, const RadarSeries* series, std::size_t count) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    radarMix(h, scale);
    for (std::size_t i = 0; series && i < count; ++i) {
        const RadarSeries& s = series[i];
        for (double v : s.values) radarMix(h, v);
        for (std::size_t j = 0; j < 4; ++j) {
            radarMix(h, s.fill[j]);
            radarMix(h, s.stroke[j]);
        }
        radarMix(h, s.width);
    }
    return h;
}

// Gives five x, y pairs in pixels, starting at the top and going clockwise, as y grows downwards.
// A full value at the top lands on (150, 30).
std::array<double, 10> radarVertices(const RadarSeries& series, double scale) {
    std::array<double, 10> out{};
    for (int j = 0; j < 5; ++j) {
        double r = series.values[static_cast<std::size_t>(j)] / scale;
        // The floor of 0.08 keeps a zero value a little off the centre so that the shape does not
        // collapse; the NaN of 0 / 0 ends there too, and values above the scale stop at the rim.
        r = r == r ? std::clamp(r, 0.08, 1.0) : 0.08;
        const double a = (72.0 * j - 90.0) * kRadarPi / 180.0;
        out[static_cast<std::size_t>(2 * j)] = radarTenth(std::cos(a) * 40.0 * r + 50.0) * kRadarUnit;
        out[static_cast<std::size_t>(2 * j + 1)] = radarTenth(std::sin(a) * 40.0 * r + 50.0) * kRadarUnit;
    }
    return out;
}

// Draws in the order given, so later series lie over earlier ones. A null series gives a fully
// transparent picture.
std::vector<std::uint8_t> radarTga(double scale, const RadarSeries* series, std::size_t count) {
    std::vector<float> image(static_cast<std::size_t>(kRadarSize) * kRadarSize * 4, 0.0f);
    for (std::size_t i = 0; series && i < count; ++i) drawSeries(image, series[i], scale);
    std::vector<std::uint8_t> out(kRadarHeader + image.size(), 0);
    // Type 2 is uncompressed true colour. The sizes go in low byte first: 300 is 44 + 1 * 256.
    out[2] = 2;
    out[12] = kRadarSize & 0xff;
    out[13] = kRadarSize >> 8;
    out[14] = kRadarSize & 0xff;
    out[15] = kRadarSize >> 8;
    out[16] = 32;
    // States 8 bits of alpha and the first row at the top, which matches the row order of the
    // float image.
    out[17] = 0x28;
    for (std::size_t p = 0; p < static_cast<std::size_t>(kRadarSize) * kRadarSize; ++p) {
        std::uint8_t* o = &out[kRadarHeader + p * 4];
        const float* px = &image[p * 4];
        // TGA stores blue, green, red, alpha, hence the swapped indices.
        o[0] = radarByte(px[2]);
        o[1] = radarByte(px[1]);
        o[2] = radarByte(px[0]);
        o[3] = radarByte(px[3]);
    }
    return out;
}

// The path comes back after a failed write too, so it is no proof that the file exists. The
// directory is joined without a separator and must bring its own.
std::string writeRadarTga(const std::string& directory, const char* name, double scale, const RadarSeries* series,
                          std::size_t count) {
    char file[64];
    // The dash, hash and ending take 21 characters of the 63 that fit, so a name may have at most
    // 42 before the end is cut off.
    std::snprintf(file, sizeof file, "%s-%016llx.tga", name ? name : "",
                  static_cast<unsigned long long>(radarHash(scale, series, count)));
    const std::string path = directory + file;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;

    const std::vector<std::uint8_t> bytes = radarTga(scale, series, count);
    // Written beside its place and renamed, so that a reader never meets
    // half a picture.
    const std::string part = path + ".part";
    bool ok = false;
    {
        // The block closes the stream before the rename, so the file is no longer open and its
        // buffer has been written out.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            ok = static_cast<bool>(out);
        }
    }
    if (ok) {
        std::filesystem::rename(part, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(part, ec);
        SDL_Log("radar: nao foi possivel gravar %s", path.c_str());
        return path;
    }
    pruneRadarFiles(directory, std::string(name ? name : "") + "-", path);
    return path;
}

std::string petCardRadar(const std::string& directory, const double* values) {
    // The scale never falls below 10000, so weak pets look small: 5000 reaches half the radius. A
    // larger value raises the scale for all five, and that value touches the rim.
    double scale = 10000.0;
    for (int i = 0; values && i < 5; ++i) scale = std::max(scale, values[i]);
    RadarSeries s[4];
    const double rings[3] = {1.0, 0.66, 0.33};
    for (int k = 0; k < 3; ++k) {
        // Multiplied by the scale that radarVertices divides by, so the rings stay at 1, 0.66 and
        // 0.33 of the radius whatever the pet's values are.
        s[k].values.fill(scale * rings[k]);
        // An opacity of 0 makes drawSeries skip the fill, leaving just the outline.
        s[k].fill = {0, 0, 0, 0};
        s[k].stroke = {82, 202, 227, 0.32f};
        s[k].width = 1.0f;
    }
    for (int i = 0; values && i < 5; ++i) s[3].values[static_cast<std::size_t>(i)] = values[i];
    // The pet's own shape is the last of the four series, so it is drawn over the rings.
    s[3].fill = {92, 92, 255, 0.45f};
    s[3].stroke = {37, 212, 255, 1.0f};
    s[3].width = 1.2f;
    return writeRadarTga(directory, "petcard-penta", scale, s, 4);
}

// Both shapes share one scale, so their sizes can be compared directly. A null pointer counts as
// five zeros and shows as the small pentagon of the 0.08 floor; b is drawn over a.
std::string petWindowRadar(const std::string& directory, const double* a, const double* b) {
    double scale = 10000.0;
    RadarSeries s[2];
    for (int i = 0; i < 5; ++i) {
        s[0].values[static_cast<std::size_t>(i)] = a ? a[i] : 0.0;
        s[1].values[static_cast<std::size_t>(i)] = b ? b[i] : 0.0;
        scale = std::max({scale, s[0].values[static_cast<std::size_t>(i)], s[1].values[static_cast<std::size_t>(i)]});
    }
    s[0].fill = {88, 180, 112, 0.32f};
    s[0].stroke = {136, 255, 145, 0.78f};
    s[0].width = 1.0f;
    s[1].fill = {173, 71, 224, 0.44f};
    s[1].stroke = {95, 220, 255, 0.9f};
    s[1].width = 1.2f;
    return writeRadarTga(directory, "penta", scale, s, 2);
}

}  // namespace qz
