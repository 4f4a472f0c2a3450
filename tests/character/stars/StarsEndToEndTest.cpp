// The real program, headless, against the fake service: the qualification
// window opens over the map, a constellation and two Star Essence items are
// chosen, the request reaches the service, its pushed outcome comes back
// and the window is rebuilt with the new qualification; at two window
// sizes, with the screenshots kept under the build tree for a look.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace stars_e2e {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kCharacterId = 101;

struct Size {
    int width, height;
};

class StarsEndToEndTest : public EndToEndTest<::testing::TestWithParam<Size>> {
protected:
    json stars() {
        return json::parse(service.control(json{{"op", "stars-get"}, {"cid", kCharacterId}}.dump()), nullptr, false);
    }
};

TEST_P(StarsEndToEndTest, QualificationWindowRaisesAConstellationOnTheService) {
    const Size size = GetParam();
    service.control(json{{"op", "stars-set"}, {"cid", kCharacterId}, {"stars", {{"2", {{"tid", 14}, {"addition", 1}}}}}}
                        .dump());
    service.control(json{{"op", "stars-config"},
                         {"qualSucceed", true},
                         {"items", json::array({{{"templateId", 3315}, {"instanceId", 7001}, {"stackNum", 5}}})}}
                        .dump());
    const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
    ASSERT_TRUE(start({"QZ_WINDOW=" + window, shotsEnv(),
                       "QZ_OPEN_SEQ=char,starqual,qact:sel:2,qact:q-inc,qact:q-inc,qact:go,nada"}))
        << client.error();

    // The service saw the request and raised the qualification.
    ASSERT_TRUE(client.waitUntil([&] {
        const json s = stars();
        return s.is_object() && s["stars"]["2"].value("addition", 0.0) == 1.5;
    }, 240)) << log();

    // Step 5's picture: the window with Touro and two items chosen; step 6's:
    // after the outcome, the window rebuilt with the new qualification.
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(cache / "shots" / "passo6.bmp", px, w, h); }, 60))
        << log();
    EXPECT_EQ(w, size.width);
    EXPECT_EQ(h, size.height);
    // The window's title bar, left of the title: its dark violet, with blue
    // above red and green. One dp is the stage fit of the window in pixels.
    const double dp = std::clamp(std::min(w / 1280.0, h / 720.0), 0.6, 2.0);
    const auto pixel = [&](double x, double y) {
        return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    };
    const unsigned char* bar = pixel(w / 2.0 - 150 * dp, h / 2.0 - 185 * dp);
    EXPECT_GT(bar[2], bar[1]) << int(bar[0]) << "," << int(bar[1]) << "," << int(bar[2]);
    EXPECT_GT(bar[2], bar[0]);
    EXPECT_LT(bar[2], 100);
    EXPECT_NE(log().find("OPEN qact:go"), std::string::npos);

    if (const char* build = std::getenv("QZ_BUILD_DIR")) {
        const fs::path keep = fs::path(build) / "test-shots";
        fs::create_directories(keep);
        for (const char* step : {"passo5", "passo6"})
            fs::copy_file(cache / "shots" / (std::string(step) + ".bmp"),
                          keep / ("starqual-" + window + "-" + step + ".bmp"), fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(client.stop().code, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StarsEndToEndTest, ::testing::Values(Size{800, 600}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace stars_e2e
}  // namespace qz::test
