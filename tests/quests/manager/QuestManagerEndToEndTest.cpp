// The real program against the fake service: the quest manager opens, asks
// for its lists, takes the service's push (with the accepted quests of the
// test hook's file and its selection), and travelling to the selected
// quest's start NPC on the same map closes the panel and walks there: the
// service receives the route.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class QuestManagerEndToEndTest : public LeanEndToEndTest<> {
protected:
    std::vector<json> rpcBodies() {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (!log.is_object() || !log["log"].is_array()) return out;
        for (const json& entry : log["log"])
            if (entry.value("path", "") == "/api/rpc" && entry["body"].is_object()) out.push_back(entry["body"]);
        return out;
    }
    bool called(const std::string& method) {
        for (const json& b : rpcBodies())
            if (b.value("method", "") == method) return true;
        return false;
    }
};

TEST_F(QuestManagerEndToEndTest, TravelToAStartNpcOnTheSameMapWalksThere) {
    // The guard of map 1001 stands at (380, 560), behind the wall below the spawn point.
    const json accepted = json::array({{{"qid", 9101},
                                        {"type", 2},
                                        {"name", "Ronda do Guarda"},
                                        {"state", 2},
                                        {"startNpc", 502},
                                        {"startNpcMap", 1001},
                                        {"startNpcX", 380},
                                        {"startNpcY", 560},
                                        {"startNpcName", "Guarda"}}});
    const std::string fake = (cache / "missoes.json").string();
    std::ofstream(fake) << accepted.dump();

    std::string steps = "nada";
    for (int i = 0; i < 40; ++i) steps += ";go:start";
    ASSERT_TRUE(start({"QZ_SYSPANEL=quests", "QZ_SYSPANEL_DO=" + steps, "QZ_FAKE_QUEST=" + fake,
                       "QZ_FAKE_QUEST_SEL=9101"}))
        << client.error();
    // Opening asks for the lists; the service's push then reaches the open panel.
    ASSERT_TRUE(client.waitUntil([&] { return called("initQuestManager"); }, 180)) << log();
    const json pushed = json::parse(service.control(R"({"op": "guide-push", "cid": 101})"), nullptr, false);
    ASSERT_EQ(pushed.value("pushed", 0), 1) << pushed.dump();

    ASSERT_TRUE(client.waitUntil([&] { return routeSentNear(380, 560, 46.0); }, 180)) << moves().dump() << "\n" << log();
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
