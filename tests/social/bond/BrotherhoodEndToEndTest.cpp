// The real program, headless, against the fake service's brotherhood: the
// panel opens by tapping Jinlan Xingze and by its key, loads its data, takes
// and hands in the oath quest, answers an oath invitation and leaves the
// brotherhood, with the calls the service receives; broken data and pushes
// end only their own handling. The step script saves a screenshot before
// every step, looked at by hand at both window sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

json bondLogOf(FakeService& service) {
    return json::parse(service.control(R"({"op": "bond-log"})"), nullptr, false);
}

// The arguments of every call of that method the brotherhood's routes answered.
std::vector<json> bondCallsOf(FakeService& service, const std::string& method) {
    std::vector<json> out;
    const json log = bondLogOf(service);
    if (!log.is_object() || !log["calls"].is_array()) return out;
    for (const json& c : log["calls"])
        if (c.value("method", "") == method) out.push_back(c["args"]);
    return out;
}

// Every call of that method in the service's own log (all routes).
std::vector<json> bondRpcArgs(FakeService& service, const std::string& method) {
    std::vector<json> out;
    const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
    if (!log.is_object() || !log["log"].is_array()) return out;
    for (const json& e : log["log"])
        if (e.value("path", "") == "/api/rpc" && e["body"].is_object() && e["body"].value("method", "") == method)
            out.push_back(e["body"]["args"]);
    return out;
}

// With QZ_BOND_SHOTS set (a directory), the run's screenshots are copied
// there to be looked at.
void keepBondShots(const std::filesystem::path& shots, const std::string& name) {
    const char* dir = std::getenv("QZ_BOND_SHOTS");
    if (!dir || !*dir) return;
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::path(dir) / name;
    std::filesystem::create_directories(to, ec);
    std::filesystem::copy(shots, to,
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive, ec);
}

class BrotherhoodTapEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> callsOf(const std::string& method) { return bondCallsOf(service, method); }
    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }
};

class BrotherhoodEndToEndTest : public EndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    std::vector<json> callsOf(const std::string& method) { return bondCallsOf(service, method); }
    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }
};

TEST_F(BrotherhoodTapEndToEndTest, TappingJinlanOpensThePanelAndBrokenDataEndsOnlyItsHandling) {
    service.control(R"({"op": "bond-on"})");
    service.control(R"({"op": "bond-set", "panel": {"members": "x", "blockers": 5, "bond": [], "oath": 3,
                        "bonded": "sim", "minMembers": "dois", "pricePerMember": null, "shopId": "loja"}})");
    ASSERT_TRUE(start({"QZ_NO_BROWSER=1", "QZ_WINDOW=800x600", "QZ_NPC_TAP=244", "QZ_MODAL_AUTO=0"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("initBrotherhood").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("initBrotherhood")[0], json::array({nullptr}));
    ASSERT_TRUE(client.waitUntil([&] { return !bondRpcArgs(service, "initQuestManager").empty(); }, 60)) << log();
    for (const json& args : bondRpcArgs(service, "clickNpc")) EXPECT_NE(args, json::array({nullptr, 244})) << "opened locally";

    // A broken invitation changes nothing; the next good one is answered
    // (no by the automatic answer) and refreshes the panel.
    const std::size_t inits = callsOf("initBrotherhood").size();
    service.control(R"({"op": "bond-oath", "payload": "Lótus"})");
    service.control(R"({"op": "bond-oath", "payload": {"name": 5, "leaderName": ["x"], "members": {"a": 1}}})");
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("answerBrotherhood").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("answerBrotherhood"), std::vector<json>({json::array({nullptr, false})}));
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("initBrotherhood").size() >= inits + 2; }, 60)) << log();
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_FALSE(logHas("excecao")) << log();
}

TEST_P(BrotherhoodEndToEndTest, QuestOathAndLeavingThroughTheService) {
    service.control(R"({"op": "bond-set", "give": true})");
    ASSERT_TRUE(start({"QZ_NO_BROWSER=1", std::string("QZ_WINDOW=") + GetParam(), "QZ_SYSPANEL=brotherhood",
                       "QZ_MODAL_AUTO=1", shotsEnv(),
                       "QZ_SYSPANEL_DO=tab:0;qtake;x:;qfinish;x:;tab:2;x:;x:;x:;x:;x:;x:;x:;x:;leave;x:;x:;tab:1;x:"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("takeQuest").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("takeQuest")[0], json::array({nullptr, "99011", 244}));
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("finishQuest").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("finishQuest")[0], json::array({nullptr, {{"s", -1}, {"n", 244}, {"i", "99011"}}}));
    ASSERT_TRUE(client.waitUntil([&] { return bondLogOf(service)["chars"]["101"].value("quest", -1) == 0; }, 60))
        << bondLogOf(service).dump();

    // The invitation is answered yes by the automatic answer.
    service.control(R"({"op": "bond-oath"})");
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("answerBrotherhood").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("answerBrotherhood")[0], json::array({nullptr, true}));
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("leaveBrotherhood").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("leaveBrotherhood")[0], json::array({nullptr}));
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("initBrotherhood").size() >= 5; }, 60)) << log();

    // The quest tab drawn before the first step: the panel is on the screen.
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(1, pixels, width, height)) << log();
    ASSERT_GT(width, 0);
    const int cx = width / 2, cy = height / 2;
    const unsigned char* centre = &pixels[(static_cast<std::size_t>(cy) * width + cx) * 4];
    EXPECT_LT(centre[0] + centre[1] + centre[2], 3 * 200) << "a dark panel body covers the centre";
    ASSERT_TRUE(shot(18, pixels, width, height)) << log();
    keepBondShots(cache / "shots", GetParam());
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_FALSE(logHas("excecao")) << log();
}

INSTANTIATE_TEST_SUITE_P(Sizes, BrotherhoodEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).replace(std::string(info.param).find('x'), 1, "_");
                         });

}  // namespace
}  // namespace qz::test
