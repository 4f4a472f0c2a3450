// The real program, headless, in the fake service's battle, with the
// overlays' test hooks: three seconds into the fight the hurt pulse, the
// plain knock-out splash and the critical burst show in the screenshot, a
// fight without hooks shows none of them, and the ambient hook forces its kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace overlay_e2e {

using json = nlohmann::json;

struct Shot {
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    // The share of pixels (of the border only, when asked) that pass `test`.
    double share(const std::function<bool(int, int, int)>& test, bool border = false) const {
        long n = 0, all = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (border && x > 3 && y > 3 && x < w - 4 && y < h - 4) continue;
                const unsigned char* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
                ++all;
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return all ? static_cast<double>(n) / static_cast<double>(all) : 0.0;
    }
};

bool redEdge(int r, int g, int b) { return r > g + 70 && r > b + 50; }
bool splash(int r, int g, int b) { return r > 80 && r > g + 45 && r > b + 45; }
bool whiteLine(int r, int g, int b) { return std::min({r, g, b}) > 100 && std::max({r, g, b}) - std::min({r, g, b}) < 60; }

template <class Base>
class OverlayFight : public EndToEndTest<Base> {
protected:
    // Signs in, waits for the map, starts the service's fight (no commands:
    // the first turn waits) and returns the screenshot `file` once written.
    Shot fight(std::vector<std::string> env, const std::string& file) {
        env.push_back("QZ_BATTLE_LOG=1");
        Shot s;
        EXPECT_TRUE(this->start(env)) << this->client.error();
        // The map's loading screen is gone before the fight starts (on a slow
        // machine it would otherwise cover the screenshot).
        EXPECT_TRUE(this->client.waitUntil([&] { return this->log().find("AMBIENTE mapa") != std::string::npos; }, 120))
            << this->log();
        EXPECT_TRUE(this->client.waitUntil([&] { return this->log().find("CARREGAMENTO mapa") != std::string::npos; }, 120))
            << this->log();
        EXPECT_TRUE(this->client.waitUntil(
            [&] { return json::parse(this->service.control(R"({"op": "battle-start"})"))["started"] >= 1; }, 120))
            << this->log();
        EXPECT_TRUE(this->client.waitUntil(
            [&] { return readFinishedScreenshot(this->cache / "shots" / file, s.px, s.w, s.h); }, 120))
            << this->log();
        return s;
    }
    std::string shot(const std::string& file) const { return (this->cache / "shots" / file).string(); }
};

// Three seconds into the fight (the ambient screenshot hook), each hook's
// overlay shows: a share of the pixels (of the border only, when asked)
// passes its colour test; the fight without hooks keeps that share low.
struct HookRow {
    const char* name;
    std::vector<std::string> env;
    bool (*test)(int, int, int);
    bool border;
    double least, most;  // bounds of the share
    const char* logLine;  // also expected in the log, or null
};

class OverlayHookTest : public OverlayFight<::testing::TestWithParam<HookRow>> {};

TEST_P(OverlayHookTest, TheOverlayShowsInTheScreenshot) {
    const HookRow& r = GetParam();
    std::vector<std::string> env = r.env;
    env.push_back("QZ_AMBIENT_SHOT=" + shot("luta.bmp"));
    const Shot s = fight(env, "luta.bmp");
    ASSERT_GT(s.w, 0);
    const double share = s.share(r.test, r.border);
    EXPECT_GT(share, r.least) << log();
    EXPECT_LT(share, r.most) << log();
    if (r.logLine) {
        EXPECT_NE(log().find(r.logLine), std::string::npos) << log();
    }
}

// The critical burst's white lines: the same fight with the hook shows
// clearly more of them than without it (names and numbers are white too,
// so the plain fight is the baseline). The hook restarts the burst at its
// brightest every hundredth of a second, so the screenshot shows it at full
// strength however long the frames.
class OverlayCritTest : public OverlayFight<::testing::Test> {};

TEST_F(OverlayCritTest, TheCriticalBurstAddsWhiteLinesToTheFight) {
    const Shot plain = fight({"QZ_AMBIENT_SHOT=" + shot("sem.bmp")}, "sem.bmp");
    ASSERT_GT(plain.w, 0);
    const double base = plain.share(whiteLine);
    EXPECT_LT(base, 0.02);
    client.kill();
    service.control(R"({"op": "battle-reset"})");
    const Shot crit = fight({"QZ_FAKE_CRIT=0.01", "QZ_AMBIENT_SHOT=" + shot("critico.bmp")}, "critico.bmp");
    ASSERT_GT(crit.w, 0);
    EXPECT_NE(log().find("CRITICO rajada"), std::string::npos) << log();
    EXPECT_GT(crit.share(whiteLine), base + 0.0004) << "without the hook " << base << "\n" << log();
}

// The hurt pulse and the splash last a fraction of a second of game time:
// their rows run the game clock at the real pace, so that the frames sample
// them as finely as a player's would; the splash's second row at frames of
// several game seconds each, as on a machine drawing a few frames a second.
INSTANTIATE_TEST_SUITE_P(
    Hooks, OverlayHookTest,
    ::testing::Values(HookRow{"hurt", {"QZ_FAKE_HURT=0.5", "QZ_CLOCK_RATE=1"}, redEdge, true, 0.9, 1.1, nullptr},
                      HookRow{"ultimate", {"QZ_FAKE_ULT=2.6", "QZ_CLOCK_RATE=1"}, splash, false, 0.4, 1.1, nullptr},
                      HookRow{"ultimate_long_frames", {"QZ_FAKE_ULT=2.6", "QZ_CLOCK_RATE=16", "QZ_FPS_CAP=3"}, splash,
                              false, 0.4, 1.1, nullptr},
                      HookRow{"ambient", {"QZ_AMBIENT=12"}, redEdge, true, -1.0, 0.1, "AMBIENT shot tema=8"}),
    [](const ::testing::TestParamInfo<HookRow>& info) { return std::string(info.param.name); });

}  // namespace overlay_e2e
}  // namespace qz::test
