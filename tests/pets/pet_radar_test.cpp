// The pentagon radar chart: its file name, vertices, header, pixels and
// reuse, and the files it keeps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "panels/pets/PetRadar.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

class RadarFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qz-radar-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string prefix() const { return dir.string() + "/"; }
    fs::path dir;
};

RadarSeries series(std::array<double, 5> values) {
    RadarSeries s;
    s.values = values;
    s.fill = {92, 92, 255, 0.45f};
    s.stroke = {37, 212, 255, 1.0f};
    s.width = 1.2f;
    return s;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// BGRA of pixel (x, y) of a chart file.
std::array<int, 4> chartPixel(const std::vector<std::uint8_t>& tga, int x, int y) {
    const std::size_t i = 18 + (static_cast<std::size_t>(y) * 300 + static_cast<std::size_t>(x)) * 4;
    return {tga[i], tga[i + 1], tga[i + 2], tga[i + 3]};
}

TEST(RadarHash, TenthsOfEveryInputNameTheChart) {
    const RadarSeries base = series({1.01, 2, 3, 4, 5});
    const std::uint64_t h = radarHash(10000, &base, 1);
    RadarSeries same = base;
    same.values[0] = 1.04;  // 10.1 and 10.4 both round to 10
    EXPECT_EQ(radarHash(10000, &same, 1), h);
    RadarSeries other = base;
    other.values[0] = 1.06;  // 10.6 rounds to 11
    EXPECT_NE(radarHash(10000, &other, 1), h);
    RadarSeries stroke = base;
    stroke.stroke[3] = 0.9f;
    EXPECT_NE(radarHash(10000, &stroke, 1), h);
    RadarSeries width = base;
    width.width = 1.0f;
    EXPECT_NE(radarHash(10000, &width, 1), h);
    EXPECT_NE(radarHash(20000, &base, 1), h);
    EXPECT_NE(radarHash(10000, &base, 0), h);

    // FNV-1a 64 over the eight little-endian bytes of each tenfold value:
    // for one empty series list that is the scale alone.
    std::uint64_t expected = 0xcbf29ce484222325ULL;
    const std::uint64_t n = 100000;  // 10000 x 10
    for (int i = 0; i < 8; ++i) expected = (expected ^ ((n >> (8 * i)) & 0xff)) * 0x100000001b3ULL;
    EXPECT_EQ(radarHash(10000, nullptr, 0), expected);
}

TEST(RadarVertices, ClockwiseFromTheTopClampedToAFloor) {
    const struct {
        std::array<double, 5> values;
        double scale;
        int vertex;
        double x, y;  // pixels
    } cases[] = {
        {{0, 0, 0, 0, 0}, 10000, 0, 150.0, 140.4},         // 8 %: 3.2 units up
        {{20000, 1, 1, 1, 1}, 20000, 0, 150.0, 30.0},      // full radius at the top
        {{10000, 10000, 10000, 10000, 10000}, 10000, 1, 264.0, 112.8},  // 50 + 38.04, 50 - 12.36 units: 88.0, 37.6
        {{5000, 5000, 5000, 5000, 5000}, 10000, 2, 185.4, 198.6},       // 11.76, 16.18 units at half
        {{-7, 1e300, std::nan(""), 0, 0}, 10000, 1, 264.0, 112.8},      // huge is full, NaN the floor
        {{-7, 1e300, std::nan(""), 0, 0}, 10000, 2, 155.7, 157.8},       // 51.88, 52.59 units
    };
    for (const auto& c : cases) {
        const RadarSeries s = series(c.values);
        const std::array<double, 10> v = radarVertices(s, c.scale);
        EXPECT_NEAR(v[static_cast<std::size_t>(2 * c.vertex)], c.x, 1e-6) << c.vertex;
        EXPECT_NEAR(v[static_cast<std::size_t>(2 * c.vertex + 1)], c.y, 1e-6) << c.vertex;
    }
}

TEST_F(RadarFiles, WindowChartHeaderPixelsAndReuse) {
    const double a[5] = {1000, 2000, 3000, 4000, 5000};
    const double b[5] = {10000, 10000, 10000, 10000, 10000};
    const std::string path = petWindowRadar(prefix(), a, b);
    ASSERT_EQ(path.rfind(prefix() + "penta-", 0), 0u) << path;
    ASSERT_EQ(path.size(), prefix().size() + 26);  // "penta-" + 16 digits + ".tga"
    const std::vector<std::uint8_t> tga = readAll(path);
    ASSERT_EQ(tga.size(), 360018u);
    const std::vector<std::uint8_t> header(tga.begin() + 12, tga.begin() + 18);
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0x2C, 0x01, 0x2C, 0x01, 0x20, 0x28}));
    EXPECT_EQ(tga[2], 2);

    // Outside every pentagon: transparent. Inside B only (near the top of its
    // full pentagon, above A's small one): B's fill, premultiplied.
    EXPECT_EQ(chartPixel(tga, 5, 5), (std::array<int, 4>{0, 0, 0, 0}));
    const auto onlyB = chartPixel(tga, 150, 60);
    EXPECT_EQ(onlyB[3], 112);                       // 0.44 x 255 + 0.5
    EXPECT_EQ(onlyB[2], static_cast<int>(173 / 255.0 * 0.44 * 255 + 0.5));  // red
    EXPECT_EQ(onlyB[0], static_cast<int>(224 / 255.0 * 0.44 * 255 + 0.5));  // blue
    // The centre: A's fill under B's.
    const auto both = chartPixel(tga, 150, 150);
    EXPECT_GT(both[3], onlyB[3]);
    for (int k = 0; k < 3; ++k) EXPECT_LE(both[k], both[3]) << "premultiplied";
    // B's outline at the top vertex (150, 30): mostly stroke colour.
    const auto top = chartPixel(tga, 150, 31);
    EXPECT_GT(top[3], 150);
    EXPECT_GT(top[0], top[2]) << "light blue outline: more blue than red";

    // The same chart again: the same file, not drawn again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "kept";
    EXPECT_EQ(petWindowRadar(prefix(), a, b), path);
    EXPECT_EQ(readAll(path).size(), 4u);
}

TEST_F(RadarFiles, CardChartHasItsRingsAndName) {
    const double v[5] = {0, 0, 0, 0, 0};
    const std::string path = petCardRadar(prefix(), v);
    ASSERT_EQ(path.rfind(prefix() + "petcard-penta-", 0), 0u) << path;
    const std::vector<std::uint8_t> tga = readAll(path);
    ASSERT_EQ(tga.size(), 360018u);
    // The outer ring passes through the top at (150, 30); the middle ring at
    // 0.66 of the radius through (150, 70.8).
    EXPECT_GT(chartPixel(tga, 150, 30)[3], 40);
    EXPECT_GT(chartPixel(tga, 150, 70)[3], 40);
    EXPECT_EQ(chartPixel(tga, 150, 50)[3], 0) << "between the rings";
    // All values 0: a small pentagon of 9.6 px around the centre.
    EXPECT_GT(chartPixel(tga, 150, 145)[3], 100);
    EXPECT_EQ(chartPixel(tga, 150, 125)[3], 0);
}

TEST_F(RadarFiles, AFailedWriteIsReportedAndTriedAgain) {
    const double v[5] = {1, 2, 3, 4, 5};
    const std::string missing = prefix() + "nao-existe/";
    const std::string path = petCardRadar(missing, v);
    EXPECT_EQ(path.rfind(missing + "petcard-penta-", 0), 0u);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".part"));
    fs::create_directories(missing);
    EXPECT_EQ(petCardRadar(missing, v), path);
    EXPECT_TRUE(fs::exists(path)) << "the next request draws it";
}

TEST_F(RadarFiles, KeepsABoundedNumberOfChartsOfAName) {
    // Old charts of the name, and one of another name that must stay.
    for (std::size_t i = 0; i < kRadarFilesKept + 3; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "penta-%016zx.tga", i);
        std::ofstream(dir / name) << "x";
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(100 - static_cast<int>(i % 50)));
    }
    std::ofstream(dir / "petcard-penta-0000000000000001.tga") << "x";
    std::ofstream(dir / "outro.txt") << "x";
    const double a[5] = {1, 2, 3, 4, 5}, b[5] = {6, 7, 8, 9, 10};
    const std::string path = petWindowRadar(prefix(), a, b);
    std::size_t charts = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("penta-", 0) == 0) ++charts;
    EXPECT_EQ(charts, kRadarFilesKept);
    EXPECT_TRUE(fs::exists(path)) << "the new chart stays";
    EXPECT_TRUE(fs::exists(dir / "petcard-penta-0000000000000001.tga"));
    EXPECT_TRUE(fs::exists(dir / "outro.txt"));
}

}  // namespace
}  // namespace qz
