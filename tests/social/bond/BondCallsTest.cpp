// The calls the bond panels send, exactly as the service receives them: the
// refresh on opening and after every result that changes the bond, the
// quest calls of the quest tab, and the brotherhood's swear, answer and
// leave through their dialogs. Clicks go through the panel's own document
// and the shared dialog's; no frame runs, so no answer of the service is
// taken in while the calls are read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "social/bond/BondFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class BrotherhoodCallsTest : public BondCallsTest {
protected:
    // The panel's view without a frame.
    void draw() { panel->render(); }
    void showData(const json& data, const std::string& tabId) {
        result("initBrotherhood", true, data);
        clickAct("tab", tabId);
        draw();
    }
    // Inventory requests reach the service on their own worker: wait for the count.
    bool inventoryRequestsReach(int n) {
        for (int i = 0; i < 300; ++i) {  // hang guard only
            if (inventoryRequests() >= n) return inventoryRequests() == n;
            SDL_Delay(10);
        }
        return false;
    }
    void typeInDialog(const std::string& text) { setValueById(game->characterState->modalDoc, "m-in", text); }

    const json initArgs = json::array({nullptr});
};

TEST_F(BrotherhoodCallsTest, OpeningRefreshesAndTheQuestTabTakesAndHandsIn) {
    enterAtLevel(40);
    open();
    EXPECT_EQ(calls("initBrotherhood"), std::vector<json>({initArgs}));
    EXPECT_EQ(calls("initQuestManager"), std::vector<json>({initArgs}));
    EXPECT_TRUE(inventoryRequestsReach(1));

    push("onQuestGuideSync", json::array({{{"available", json::array({{{"qid", 99011}, {"state", 102}}})}}}));
    draw();
    ASSERT_TRUE(click("qtake"));
    ASSERT_TRUE(click("qtake"));  // a repeat while the first is outstanding is dropped
    EXPECT_EQ(calls("takeQuest"), std::vector<json>({json::array({nullptr, "99011", 244})}));

    // A refused take still refreshes: both init calls and the inventory again.
    const int inventories = inventoryRequests();
    result("takeQuest", false, {{"flag", false}});
    EXPECT_EQ(calls("initBrotherhood").size(), 2u);
    EXPECT_EQ(calls("initQuestManager").size(), 2u);
    EXPECT_TRUE(inventoryRequestsReach(inventories + 1));

    push("onQuestGuideSync", json::array({{{"accepted", json::array({{{"qid", 99011}, {"state", 104}}})}}}));
    draw();
    ASSERT_TRUE(click("qfinish"));
    EXPECT_EQ(calls("finishQuest"),
              std::vector<json>({json::array({nullptr, {{"s", -1}, {"n", 244}, {"i", "99011"}}})}));
    result("finishQuest", true, {{"flag", true}});
    EXPECT_EQ(calls("initBrotherhood").size(), 3u);
}

TEST_F(BrotherhoodCallsTest, SwearSendsTheTypedNameOnlyWhenConfirmed) {
    open();
    showData({{"isLeader", true}, {"members", json::array({{{"name", "Ana"}}, {{"name", "Bento"}}})}}, "2");
    struct Row {
        const char* what;
        const char* typed;
        const char* act;
        bool sent;
    };
    const std::vector<Row> rows = {
        {"spaces only", "   ", "go", false},
        {"cancelled", "Lótus", "cancel", false},
        {"a click beside it", "Lótus", "outside", false},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(click("swear")) << r.what;
        ASSERT_TRUE(game->isModalOpen()) << r.what;
        EXPECT_NE(modalMessage(*game).find("Escolha o nome da irmandade (2 a 12 letras)."), std::string::npos);
        typeInDialog(r.typed);
        clickModal(*game, r.act);
        game->modalClose();
        EXPECT_TRUE(calls("swearBrotherhood").empty()) << r.what;
    }
    // A one-letter name goes as typed (trimmed): the service decides.
    ASSERT_TRUE(click("swear"));
    typeInDialog("  L ");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(calls("swearBrotherhood"), std::vector<json>({json::array({nullptr, "L"})}));
    // Its result, refused or not, refreshes the page.
    result("swearBrotherhood", false, {{"flag", false}, {"info", "Nome curto."}});
    EXPECT_EQ(calls("initBrotherhood").size(), 2u);
}

TEST_F(BrotherhoodCallsTest, TheOathCardAndTheInvitationAnswer) {
    open();
    showData({{"oath", {{"name", "Lótus"}, {"members", {"A", "B"}}, {"accepted", {"A"}}}}}, "2");
    ASSERT_TRUE(click("oyes"));
    EXPECT_EQ(calls("answerBrotherhood"), std::vector<json>({json::array({nullptr, true})}));
    result("answerBrotherhood", true, {{"flag", true}});
    EXPECT_EQ(calls("initBrotherhood").size(), 2u);
    draw();
    ASSERT_TRUE(click("ono"));
    EXPECT_EQ(calls("answerBrotherhood").back(), json::array({nullptr, false}));
    result("answerBrotherhood", false, json());

    // The invitation: the refresh goes at once, the answer when given.
    struct Row {
        const char* act;
        bool answer;
    };
    const std::vector<Row> rows = {{"cancel", false}, {"outside", false}, {"go", true}};
    for (const Row& r : rows) {
        const std::size_t inits = calls("initBrotherhood").size();
        const std::size_t answers = calls("answerBrotherhood").size();
        push("onBrotherhoodOath", json::array({{{"name", "Lótus"}, {"leaderName", "Bento"}, {"members", {"Ana"}}}}));
        EXPECT_EQ(calls("initBrotherhood").size(), inits + 1) << r.act;
        EXPECT_EQ(calls("answerBrotherhood").size(), answers) << r.act;
        ASSERT_TRUE(game->isModalOpen()) << r.act;
        ASSERT_TRUE(clickModal(*game, r.act)) << r.act;
        EXPECT_EQ(calls("answerBrotherhood").size(), answers + 1) << r.act;
        EXPECT_EQ(calls("answerBrotherhood").back(), json::array({nullptr, r.answer})) << r.act;
        result("answerBrotherhood", true, {{"flag", true}});
    }
    // An invitation that is not an object opens nothing and asks for nothing.
    const std::size_t inits = calls("initBrotherhood").size();
    push("onBrotherhoodOath", json::array({"Lótus"}));
    push("onBrotherhoodOath", json::array());
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(calls("initBrotherhood").size(), inits);
}

TEST_F(BrotherhoodCallsTest, LeavingAsksFirst) {
    open();
    showData({{"bonded", true}, {"bond", {{"name", "Lótus"}, {"members", {{{"name", "Ana"}}}}}}}, "2");
    ASSERT_TRUE(click("leave"));
    ASSERT_TRUE(game->isModalOpen());
    const std::string message = modalMessage(*game);
    EXPECT_NE(message.find("Você perde o título Irmandade de Jinlan."), std::string::npos) << message;
    EXPECT_NE(message.find("Se sobrar menos de 2 membros, a irmandade acaba."), std::string::npos) << message;
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_TRUE(calls("leaveBrotherhood").empty());
    ASSERT_TRUE(click("leave"));
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("leaveBrotherhood"), std::vector<json>({initArgs}));
    result("leaveBrotherhood", true, {{"flag", true}});
    EXPECT_EQ(calls("initBrotherhood").size(), 2u);
    // Results of other methods leave the page alone.
    result("getSomething", true, {{"flag", true}});
    EXPECT_EQ(calls("initBrotherhood").size(), 2u);
}

}  // namespace
}  // namespace qz::test
