// The real program against the fake service: the HUD's "Social" button
// opens the relations panel, the lists come from the service, the black
// list tab adds a player by name through the shared text dialog, the
// service records the call with its exact arguments and the panel shows the
// list it sends back; the nearby tab lists the map's other player; a name
// the service does not know is refused with its reason. The
// screenshots of the steps are kept under test-output for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::relations_e2e {
namespace {

using json = nlohmann::json;

// One step every 2.5 s of game time; each step's screenshot shows the
// screen before it runs, so "espera" steps leave time for replies.
const char* kRelationsMainRoad =
    "QZ_OPEN_SEQ=hud:Social,espera,pact:social:tab:black,pact:social:add,mset:m-in=Vilao,press:modal:go,espera,"
    "pact:social:tab:nearby,espera,pact:social:tab:mentor,espera,espera,"
    "pact:social:tab:friends,pact:social:add,mset:m-in=Ninguem,press:modal:go,espera";

class RelationsEndToEndTest : public EndToEndTest<> {
protected:
    json relationsLog() { return json::parse(service.control(R"({"op": "relations-log"})"), nullptr, false); }
    // The calls the service answered, in order: (method, args).
    std::vector<std::pair<std::string, json>> serviceCalls() {
        std::vector<std::pair<std::string, json>> out;
        const json log = relationsLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"]) out.emplace_back(c.value("method", ""), c["args"]);
        return out;
    }
    bool hasShot(int step) {
        std::vector<unsigned char> pixels;
        int width = 0, height = 0;
        return readFinishedScreenshot(cache / "shots" / ("passo" + std::to_string(step) + ".bmp"), pixels, width,
                                      height);
    }
    // The screenshots stay under the build's test-output for a look.
    void keepShots(const std::string& name) {
        const char* build = std::getenv("QZ_BUILD_DIR");
        if (!build || !*build) return;
        std::error_code ec;
        const std::filesystem::path keep = std::filesystem::path(build) / "test-output" / "relations-shots" / name;
        std::filesystem::create_directories(keep, ec);
        std::filesystem::copy(cache / "shots", keep,
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive,
                              ec);
    }
};

TEST_F(RelationsEndToEndTest, TheSideBarOpensThePanelAndABlackListEntryReachesTheService) {
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_SAY_LOG=1", kRelationsMainRoad, shotsEnv()})) << client.error();

    // The add call goes out with the typed name and the black list's code,
    // and the lists are asked for again after it.
    const json wanted = json::array({nullptr, "Vilao", 2});
    std::size_t addAt = 0;
    ASSERT_TRUE(client.waitUntil([&] {
        const auto calls = serviceCalls();
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].first == "addRelationByName") {
                addAt = i;
                for (std::size_t j = i + 1; j < calls.size(); ++j)
                    if (calls[j].first == "initViewImC") return true;
            }
        return false;
    }, 240)) << relationsLog().dump() << log();
    const auto calls = serviceCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), std::make_pair(std::string("initViewImC"), json::array({nullptr})));
    EXPECT_EQ(calls[addAt].second, wanted);
    std::size_t adds = 0;
    for (const auto& c : calls) adds += c.first == "addRelationByName";
    EXPECT_EQ(adds, 1u);
    const json black = relationsLog()["lists"]["101"]["blackList"];
    ASSERT_EQ(black.size(), 1u) << black.dump();
    EXPECT_EQ(black[0]["name"], "Vilao");

    ASSERT_TRUE(client.waitUntil([&] { return hasShot(11); }, 180)) << log();
    keepShots("800x600");
    // Before the panel opens the window's centre shows the map; once it is
    // open, the panel's dark list band.
    std::vector<unsigned char> before, after;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(0, before, width, height, 10));
    ASSERT_TRUE(shot(1, after, width, height, 10));
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    const std::size_t centre = (static_cast<std::size_t>(height / 2) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(width / 2)) * 4;
    EXPECT_LT(after[centre] + after[centre + 1] + after[centre + 2], 120) << int(after[centre]) << ","
                                                                          << int(after[centre + 1]) << ","
                                                                          << int(after[centre + 2]);
    EXPECT_GT(before[centre] + before[centre + 1] + before[centre + 2], 120);
    // A name the service does not know: its refusal is what the player reads.
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Jogador não encontrado.") != std::string::npos; }, 120))
        << relationsLog().dump() << log();
    // ... and the lists are asked for again after it.
    EXPECT_TRUE(client.waitUntil([&] {
        const auto all = serviceCalls();
        return all.size() >= 2 && all.back().first == "initViewImC" &&
               all[all.size() - 2] == std::make_pair(std::string("addRelationByName"), json::array({nullptr, "Ninguem", 1}));
    }, 60)) << relationsLog().dump();
    EXPECT_EQ(log().find("SOCIAL:"), std::string::npos) << log();
    EXPECT_EQ(client.stop().code, 0);
}

TEST_F(RelationsEndToEndTest, ThePanelAtFullHd) {
    ASSERT_TRUE(start({"QZ_WINDOW=1920x1080",
                       "QZ_OPEN_SEQ=hud:Social,espera,pact:social:tab:nearby,espera,pact:social:tab:mentor,espera",
                       shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return hasShot(5); }, 180)) << log();
    keepShots("1920x1080");
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(1, pixels, width, height, 60)) << log();
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test::relations_e2e
