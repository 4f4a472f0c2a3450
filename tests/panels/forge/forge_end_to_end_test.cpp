// The real program against the fake service: the G key and the HUD's
// "Forjar" open the Forge, which asks for its data, bags and seal data each
// time it is shown; the systems hub preloads it on its own in the map. The
// service records every Forge call; screenshots show the window over the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "support/HudSideColumn.h"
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

class ForgeCraftRunTest : public ForgeEndToEndTest {
protected:
    // How far (px) the Forge window (750 x 410 dp at the window's stage fit)
    // stands off the centre: moved off the HUD's side column it would cover.
    static int forgeShift(int w, int h) {
        const float fit = std::clamp(std::min(w / 1280.0f, h / 720.0f), Ui::kMinStageFit, 2.0f);
        return besideColumnShiftOfDrawnPx(w, h, w / 2.0f - 375.0f * fit, h / 2.0f - 205.0f * fit,
                                          w / 2.0f + 375.0f * fit, h / 2.0f + 205.0f * fit);
    }
    // Pixels changed between two shots inside a box given in dp of the Forge
    // window (750 x 410 dp, centred or moved off the column), placed at the
    // window's stage fit.
    static long changedInForgeBox(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after,
                                  int w, int h, float x, float y, float bw, float bh, long* boxArea) {
        const float fit = std::clamp(std::min(w / 1280.0f, h / 720.0f), Ui::kMinStageFit, 2.0f);
        const auto at = [&](float centre, float dp) { return static_cast<int>(centre + dp * fit); };
        const float cx = w / 2.0f + forgeShift(w, h);
        const int x0 = std::max(at(cx, x - 375.0f), 0), x1 = std::min(at(cx, x + bw - 375.0f), w);
        const int y0 = std::max(at(h / 2.0f, y - 205.0f), 0), y1 = std::min(at(h / 2.0f, y + bh - 205.0f), h);
        *boxArea = static_cast<long>(x1 - x0) * (y1 - y0);
        long changed = 0;
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
                const std::size_t i = (static_cast<std::size_t>(py) * w + px) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k) d += std::abs(int(before[i + k]) - int(after[i + k]));
                if (d > 40) ++changed;
            }
        return changed;
    }
};

constexpr const char* kCraftSteps =
    "key:g,pact:forge:classpick,pact:forge:classopt:1,pact:forge:sub:primary-103,pact:forge:recipe:7001,"
    "pact:forge:auto,nada,pact:forge:craft,nada,nada,nada,nada,pact:forge:tab:2,pact:forge:tab:3,nada";

// One craft through the real client: the service's workshop stock in the
// bag, a class and the sword slot chosen, the recipe picked and its colours
// set by "auto", which asks the service for the chances of the stacks the
// craft takes; a "craft" click starts one craft, whose request goes out
// after the forging bar, and the inventory asked for then holds the sword.
// (A second click 2.5 s later may land before or after the craft's reply,
// so whether it crafts again is timing; a click during the bar is checked
// in process.)
TEST_P(ForgeCraftRunTest, ARecipeIsCraftedFromTheBagsMaterials) {
    const ForgeRun& run = GetParam();
    ASSERT_EQ(json::parse(service.control(R"({"op": "forge-stock"})")).value("ok", false), true);
    service.setValue("iconArt", "true");
    ASSERT_TRUE(startPanel(run.window, run.steps, {"QZ_DUMP_EV=", "QZ_SAY_LOG=1"})) << client.error();
    std::vector<std::vector<unsigned char>> shots(7);
    int w = 0, h = 0;
    for (int step = 0; step < 7; ++step) {
        int sw = 0, sh = 0;
        ASSERT_TRUE(shot(step, shots[static_cast<std::size_t>(step)], sw, sh)) << "step " << step << "\n" << log();
        if (step == 0) w = sw, h = sh;
        ASSERT_EQ(sw, w);
    }
    const long area = static_cast<long>(w / 3) * (h / 3);
    EXPECT_GT(pixelsChangedInMiddle(shots[0], shots[1], w, h), area / 3) << "the Forge over the map";
    // The class chooser's list opens over the work area's left column.
    long chooserArea = 0;
    EXPECT_GT(changedInForgeBox(shots[1], shots[2], w, h, 110.0f, 110.0f, 150.0f, 180.0f, &chooserArea), chooserArea / 6)
        << "the class chooser";
    EXPECT_GT(pixelsChangedInMiddle(shots[4], shots[5], w, h, forgeShift(w, h)), area / 40)
        << "the recipe's icon and its needs in the work area";
    EXPECT_GT(pixelsChangedInMiddle(shots[5], shots[6], w, h, forgeShift(w, h)), area / 100) << "the placed stacks";

    const json mats = {{"1", {{"id", 6102}, {"num", 3}, {"tid", 5101}, {"color", 2}}},
                       {"2", {{"id", 6103}, {"num", 1}, {"tid", 5102}, {"color", 2}}}};
    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("newMake") >= 1; }, 120)) << log();
    const std::vector<json> asked = rpcCalls("getMakeColor");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().value("args", json()), (json::array({nullptr, mats, "7001"})));
    const std::vector<json> made = rpcCalls("newMake");
    ASSERT_EQ(made.size(), 1u) << "one click, one craft";
    EXPECT_EQ(made[0].value("args", json()), (json::array({nullptr, mats, "7001"})));
    // The inventory the Forge asks for after the craft holds the new sword.
    auto holdsSword = [&] {
        for (int n = firstEvent("qz:inventory"); n >= 0; n = eventAfter("qz:inventory", n)) {
            const json ev = dumped(n, "qz:inventory");
            const json items = ev.is_object() ? ev.value("/inventory/items"_json_pointer, json::array()) : json::array();
            for (const json& item : items)
                if (item.is_object() && item.value("templateId", 0) == 97001) return true;
        }
        return false;
    };
    EXPECT_TRUE(client.waitUntil(holdsSword, 60)) << log();
    // The synthesis and jewel pages after the craft, each its own picture.
    std::vector<unsigned char> synth, jewel;
    ASSERT_TRUE(shot(13, synth, w, h)) << log();
    ASSERT_TRUE(shot(14, jewel, w, h)) << log();
    EXPECT_GT(pixelsChangedInMiddle(shots[6], synth, w, h), area / 20) << "the synthesis page";
    EXPECT_GT(pixelsChangedInMiddle(synth, jewel, w, h), area / 40) << "the jewel page";
    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("[say] Por favor, confirme"), std::string::npos) << "the craft was not refused";
    keepShots(run.name);
}

INSTANTIATE_TEST_SUITE_P(
    Craft, ForgeCraftRunTest,
    ::testing::Values(ForgeRun{"craft800", "800x600", kCraftSteps, 1, {}},
                      ForgeRun{"craft1080", "1920x1080", kCraftSteps, 1, {}}),
    [](const ::testing::TestParamInfo<ForgeRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qz::test::forge_e2e
