// The real program, headless, against the fake service: the player goes to
// Mestra Iara, her dialog opens, a quest is accepted through the dialog's
// acts, the quest guide receives it, and it is handed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class NpcDialogEndToEndTest : public EndToEndTest<> {
protected:
    json dialogLog() { return json::parse(service.control(R"({"op": "npcdialog-log"})"), nullptr, false); }

    // The calls of that method the service answered, in order.
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = dialogLog();
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }

    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }

    // A dumped guide push whose accepted list holds the quest.
    bool guideShows(int qid) const {
        for (int n = firstEvent("onQuestGuideSync"); n >= 0; n = eventAfter("onQuestGuideSync", n)) {
            const json ev = dumped(n, "onQuestGuideSync");
            const json& args = ev.is_object() && ev.contains("data") ? ev["data"] : ev;
            const json& first = args.is_array() && !args.empty() ? args[0] : json();
            if (!first.is_object() || !first["accepted"].is_array()) continue;
            for (const json& q : first["accepted"])
                if (q.is_object() && q.value("qid", 0) == qid) return true;
        }
        return false;
    }
};

TEST_F(NpcDialogEndToEndTest, AcceptAndHandInAQuestThroughTheDialog) {
    service.control(R"({"op": "npcdialog-on"})");
    // The script waits between steps; the spare steps leave room for the
    // service's answer and the dialog's reopening before the hand-in.
    ASSERT_TRUE(start({"QZ_NO_BROWSER=1", "QZ_WINDOW=800x600", "QZ_DUMP_EV=onQuestGuideSync", "QZ_NPC_TAP=5201",
                       "QZ_NPC_DO=hq:8106;run:;x:;x:;x:;hq:8106;run:"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return logHas("[npc] dialogo aberto: NPC 5201"); }, 180)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("takeQuest").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("takeQuest")[0], json::array({nullptr, "8106", 5201}));
    ASSERT_TRUE(client.waitUntil([&] { return logHas("[npc] dialogo reaberto na missao 8106 (estado 104)"); }, 120))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return guideShows(8106); }, 60)) << log();

    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("finishQuest").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("finishQuest")[0], json::array({nullptr, {{"s", -1}, {"n", 5201}, {"i", "8106"}}}));
    ASSERT_TRUE(client.waitUntil([&] { return logHas("[npc] finishQuest da missao 8106 aceito"); }, 120)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return logHas("[npc] dialogo reaberto no menu"); }, 120)) << log();
    const json log = dialogLog();
    EXPECT_EQ(log["quests"].begin().value().value("8106", -1), 0) << log.dump();
    EXPECT_GE(callsOf("initQuestManager").size(), 2u);
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_FALSE(logHas("excecao")) << this->log();
}

}  // namespace
}  // namespace qz::test
