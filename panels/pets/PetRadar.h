#pragma once
// Pentagon radar charts of five pet values, drawn by the program into small
// TGA files of the cache directory whose names are a hash of everything
// that shapes the picture: a chart already on disk is reused, not drawn.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

struct RadarSeries {
    std::array<double, 5> values{};  // vertex 0 (top) first, then clockwise
    std::array<float, 4> fill{};     // red, green, blue 0..255, opacity 0..1
    std::array<float, 4> stroke{};   // the outline, same form
    float width = 1.0f;              // outline width in design units (3 px each)
};

// The chart's file name hash: FNV-1a over the scale, then each series'
// values, fill and stroke (interleaved) and width, each taken as ten times
// its value rounded to an integer.
std::uint64_t radarHash(double scale, const RadarSeries* series, std::size_t count);
// The five vertices of a series in image pixels: x0, y0, ... x4, y4.
std::array<double, 10> radarVertices(const RadarSeries& series, double scale);
// The 300 x 300 chart as a whole TGA file (18-byte header, then BGRA rows
// from the top, colour premultiplied by opacity).
std::vector<std::uint8_t> radarTga(double scale, const RadarSeries* series, std::size_t count);

// The chart's path under `directory` (which ends with its separator):
// "<name>-<hash>.tga", drawn and written when no such file exists yet. A
// failed write is logged (the markup then names a missing image and the next
// request tries again); at most kRadarFilesKept charts of one name are kept,
// the oldest going first.
std::string writeRadarTga(const std::string& directory, const char* name, double scale, const RadarSeries* series,
                          std::size_t count);
inline constexpr std::size_t kRadarFilesKept = 256;

// The bag's pet card: three rings and the pet's five values ("petcard-penta").
std::string petCardRadar(const std::string& directory, const double* values);
// The pet window: series A and B of five values each ("penta").
std::string petWindowRadar(const std::string& directory, const double* a, const double* b);

}  // namespace qz
