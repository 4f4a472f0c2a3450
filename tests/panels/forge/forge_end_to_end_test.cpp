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

}  // namespace
}  // namespace qz::test::forge_e2e
