// The real program against the fake service: the G key and the HUD's
// "Forjar" open the Forge, which asks for its data, bags and seal data each
// time it is shown; the systems hub preloads it on its own in the map. The
// service records every Forge call; screenshots show the window over the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::forge_e2e {
namespace {

using json = nlohmann::json;

struct ForgeRun {
    const char* name;
    const char* window;  // QZ_WINDOW
    const char* steps;   // QZ_OPEN_SEQ, one step every 2.5 s from the map on
    int openings;        // times the Forge was shown ("stoneSealGetData" is sent only then)
    std::vector<bool> shown;  // per screenshot from step 1: the window is over the map
};

void PrintTo(const ForgeRun& run, std::ostream* os) { *os << run.name; }

class ForgeEndToEndTest : public PanelEndToEndTest<::testing::TestWithParam<ForgeRun>> {
protected:
    // Calls of the method the service received, with [null] as their arguments.
    int count(const std::string& method) {
        const std::vector<json> calls = rpcCalls(method);
        for (const json& body : calls) EXPECT_EQ(body.value("args", json()), json::array({nullptr})) << method;
        return static_cast<int>(calls.size());
    }
};

TEST_P(ForgeEndToEndTest, OpensByKeyAndButtonAndIsPreloaded) {
    const ForgeRun& run = GetParam();
    ASSERT_TRUE(startPanel(run.window, run.steps)) << client.error();
    ASSERT_TRUE(readBareMap()) << log();
    const long area = panelArea();
    for (std::size_t i = 0; i < run.shown.size(); ++i) {
        const int step = static_cast<int>(i) + 1;
        const long changed = changedSinceBareMap(step);
        ASSERT_GE(changed, 0) << "step " << step << "\n" << log();
        if (run.shown[i])
            EXPECT_GT(changed, area / 3) << "step " << step;
        else
            EXPECT_LT(changed, area / 10) << "step " << step;
    }
    // Every opening asks for the data and the seal data; the hub's preload 8 s
    // into the map asks for the data alone (unless an opening's request is
    // still under way then).
    ASSERT_TRUE(client.waitUntil([&] { return count("getForgeData") >= std::max(run.openings, 1); }, 180)) << log();
    EXPECT_LE(count("getForgeData"), run.openings + 1);
    EXPECT_EQ(count("stoneSealGetData"), run.openings);
    EXPECT_EQ(count("getTBag"), run.openings);
    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("proximas fases"), std::string::npos) << text;
    keepShots(run.name);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ForgeEndToEndTest,
    ::testing::Values(
        // G opens it, its close button hides it, "Forjar" shows it again.
        ForgeRun{"keyAndButton800", "800x600", "key:g,pact:forge:close,hud:Forjar,nada", 2, {true, false, true}},
        ForgeRun{"keyAndButton1080", "1920x1080", "key:g,pact:forge:close,hud:Forjar,nada", 2, {true, false, true}},
        // Never opened: only the preload asks, and nothing is shown.
        ForgeRun{"preloadOnly", "1280x720", "nada,nada,nada,nada,nada", 0, {false, false, false, false}}),
    [](const ::testing::TestParamInfo<ForgeRun>& info) { return std::string(info.param.name); });

// Pixels of the box (window fractions) that differ between two shots.
long changedIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h, double fx0,
               double fy0, double fx1, double fy1) {
    long changed = 0;
    for (int y = static_cast<int>(h * fy0); y < static_cast<int>(h * fy1); ++y)
        for (int x = static_cast<int>(w * fx0); x < static_cast<int>(w * fx1); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
            if (d > 40) ++changed;
        }
    return changed;
}

class ForgeWalkTest : public ForgeEndToEndTest {};

// One run through the main view: the loading text gives way to the tree,
// each operation tab draws its list, the pet tab asks for the pets, a
// refresh asks for everything again and a slot pick opens its group.
TEST_P(ForgeWalkTest, TabsOperationsAndRefreshThroughTheRealClient) {
    const ForgeRun& run = GetParam();
    writeSettings(R"({"quality": 1})");
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + run.window, std::string("QZ_OPEN_SEQ=") + run.steps, shotsEnv()}))
        << client.error();
    // Shots after the steps: 1 G, 2 tab 1, 3 seal prefix (only a lighter
    // label), 4 tab 4, 5 tab 5,
    // 6 refresh, 7 tab 0, 8 a helmet slot.
    std::vector<std::vector<unsigned char>> shots(9);
    int w = 0, h = 0;
    for (int step = 0; step < 9; ++step) {
        int sw = 0, sh = 0;
        ASSERT_TRUE(shot(step, shots[static_cast<std::size_t>(step)], sw, sh)) << "step " << step << "\n" << log();
        if (step == 0) w = sw, h = sh;
        ASSERT_EQ(sw, w);
    }
    // The left column (tree or operation list) changes with every tab.
    const double lx0 = 0.22, lx1 = 0.30, ly0 = 0.33, ly1 = 0.62;
    EXPECT_GT(changedIn(shots[1], shots[2], w, h, lx0, ly0, lx1, ly1), 200) << "tree -> equipment operations";
    EXPECT_GT(changedIn(shots[3], shots[4], w, h, lx0, ly0, lx1, ly1), 200) << "equipment -> celestial list";
    EXPECT_GT(changedIn(shots[4], shots[5], w, h, lx0, ly0, lx1, ly1), 200) << "celestial -> pet tab";
    EXPECT_GT(changedIn(shots[6], shots[7], w, h, lx0, ly0, lx1, ly1), 200) << "pet tab -> crafting tree";
    EXPECT_GT(changedIn(shots[7], shots[8], w, h, lx0, ly0, lx1, ly1), 200) << "the armour group opened";
    // The pet tab asks for the pets, and so does the refresh made there.
    ASSERT_TRUE(client.waitUntil([&] { return count("initViewPetMngP") >= 2; }, 60)) << log();
    EXPECT_EQ(count("initViewPetMngP"), 2);
    EXPECT_GE(count("getForgeData"), 2) << "the opening and the refresh";
    EXPECT_GE(count("getTBag"), 2);
    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::path(keep) / run.name;
        std::filesystem::create_directories(to, ec);
        std::filesystem::copy(cache / "shots", to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walk, ForgeWalkTest,
    ::testing::Values(ForgeRun{"walk1080", "1920x1080",
                               "key:g,pact:forge:tab:1,pact:forge:side:prefix,pact:forge:tab:4,pact:forge:tab:5,"
                               "pact:forge:refresh,pact:forge:tab:0,pact:forge:sub:armor-300,nada",
                               1, {}}),
    [](const ::testing::TestParamInfo<ForgeRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qz::test::forge_e2e
