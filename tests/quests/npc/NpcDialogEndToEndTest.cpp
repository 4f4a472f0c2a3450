// The real program, headless, against the fake service: the player goes to
// Mestra Iara, her dialog opens, a quest is accepted through the dialog's
// acts, the quest guide receives it, and it is handed in.
#include <gtest/gtest.h>

#include <filesystem>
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


    // Whether a screenshot of the window script's steps shows the green name
    // of a quest of colour 1 ("Encomen...") as the first entry of the HUD's
    // quest guide, where an 800x600 window puts it. The other quests of the
    // guide have other colours; the dialogs and the quest manager cover it.
    bool guideShowsGreenFirstQuest() const {
        for (int step = 0;; ++step) {
            const std::filesystem::path path = cache / "shots" / ("passo" + std::to_string(step) + ".bmp");
            std::vector<unsigned char> pixels;
            int width = 0, height = 0;
            if (!std::filesystem::exists(path)) return false;
            if (!readFinishedScreenshot(path, pixels, width, height) || width != 800 || height != 600) continue;
            int green = 0;
            for (int y = 205; y < 228; ++y)
                for (int x = 372; x < 470; ++x) {
                    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                    if (p[1] > 200 && p[0] < 100 && p[2] < 100) ++green;
                }
            if (green >= 40) return true;
        }
    }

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

// The whole errand as a player does it: a tap on Mestra Iara through the
// pointer opens her dialog, her errand is accepted and shows in the HUD's
// quest guide, the quest manager's travel link walks to Mercadora Lia, and
// once the errand can be handed in, Lia takes it back.
TEST_F(NpcDialogEndToEndTest, AnErrandTakenAtOneNpcIsTrackedWalkedToAndHandedInAtAnother) {
    service.control(R"({"op": "npcdialog-on", "errand": true})");
    // The dialog's script: take the errand, close the dialog once it has come
    // back on the errand, then hand it in wherever a dialog lists it next.
    // While it is only accepted, a hand-in step does nothing, so the steps
    // repeat at Lia until the service lets it be handed in.
    std::string dialogSteps = "hq:8107;run:;x:;x:;x:;close:";
    for (int i = 0; i < 60; ++i) dialogSteps += ";hq:8107;run:";
    // The window script leaves the guide in view a while after the dialog
    // closes, then opens the quest manager and keeps asking it to travel to
    // the errand's finish NPC; until the errand is accepted there is nothing
    // selected to travel to.
    std::string windowSteps = "QZ_OPEN_SEQ=espera,espera,espera,espera,espera,espera,espera,espera,quests";
    for (int i = 0; i < 30; ++i) windowSteps += ",pact:quests:sel:8107,pact:quests:go:finish";
    ASSERT_TRUE(start({"QZ_NO_BROWSER=1", "QZ_WINDOW=800x600", "QZ_DUMP_EV=onQuestGuideSync", "QZ_NPC_TAP=5201",
                       "QZ_NPC_TAP_REAL=1", "QZ_NPC_DO=" + dialogSteps, windowSteps, shotsEnv()}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return logHas("[npc] dialogo aberto: NPC 5201"); }, 180)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return logHas("[npc] takeQuest da missao 8107 aceito"); }, 180)) << log();
    EXPECT_EQ(callsOf("takeQuest")[0], json::array({nullptr, "8107", 5201}));
    ASSERT_TRUE(client.waitUntil([&] { return guideShows(8107); }, 120)) << log();

    // The travel walks towards Lia at (860, 420).
    ASSERT_TRUE(client.waitUntil([&] { return routeSentNear(860, 420, 46.0); }, 180)) << moves().dump() << "\n" << log();

    const json progressed = json::parse(service.control(R"({"op": "npcdialog-progress", "cid": 101, "qid": 8107})"),
                                        nullptr, false);
    ASSERT_TRUE(progressed.value("ok", false)) << progressed.dump();
    ASSERT_TRUE(client.waitUntil([&] { return logHas("[npc] finishQuest da missao 8107 aceito"); }, 180)) << log();
    const std::vector<json> finishes = callsOf("finishQuest");
    EXPECT_EQ(finishes.back(), json::array({nullptr, {{"s", -1}, {"n", 5203}, {"i", "8107"}}}));
    EXPECT_EQ(dialogLog()["quests"]["101"].value("8107", -1), 0) << dialogLog().dump();
    // What the player saw between taking the errand and travelling: the guide listing it.
    EXPECT_TRUE(guideShowsGreenFirstQuest()) << "no screenshot shows the errand in the quest guide";
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test
