// The nurse's heal choice: what the window shows without portrait data, and
// the call a choice sends, seen by the fake service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "game/StartState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives the heal window through its own document and judges a choice by the request bodies that
// reach a local fake service. SetUp starts the game against that service and enters a character,
// so the window opens as it does in play. A test then opens it with healChoice, presses an element
// by its data-act value and reads back what was sent through healCalls. That list covers the whole
// test so far, so a test with several choices compares it with the earlier count.
class HealChoiceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without the service. The check comes before makeGame, which needs the base URL.
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101}}});
        frame();
    }
    Rml::Element* byId(const char* id) {
        Rml::ElementDocument* doc = game->characterState->healDoc;
        return doc ? doc->GetElementById(id) : nullptr;
    }
    bool shown() { return game->characterState->healDoc && game->characterState->healDoc->IsVisible(); }
    void click(const char* act) {
        Rml::ElementDocument* doc = game->characterState->healDoc;
        ASSERT_NE(doc, nullptr);
        // The element is found by its data-act attribute, as the markup names its actions. A
        // failed ASSERT returns from this helper only, so the calling test still runs its next
        // lines.
        Rml::Element* target = doc->QuerySelector(std::string("[data-act=\"") + act + "\"]");
        ASSERT_NE(target, nullptr) << act;
        target->DispatchEvent("click", {});
    }
    std::vector<json> healCalls() {
        std::vector<json> out;
        for (const json& body : rpcsUpToMarker(*game, service))
            if (body.value("method", "") == "npcFuncClick") out.push_back(body["args"]);
        return out;
    }
    FakeService service;
};

TEST_F(HealChoiceTest, ShowsPlaceholdersAndSendsTheChoiceWithThePaperSettings) {
    game->applySettingsJson({{"bagGoldPaper", true}, {"bagSilverPaper", false}});
    game->healChoice();
    ASSERT_TRUE(shown());
    EXPECT_EQ(byId("frame")->GetInnerRML(), "<span class=\"glyph\">+</span>") << "no NPC icon";
    EXPECT_EQ(byId("name")->GetInnerRML(), "Enfermeira") << "no NPC name";
    EXPECT_EQ(byId("avp")->GetInnerRML(), "<span class=\"g\">P</span>") << "class 0 has no portrait";
    EXPECT_EQ(byId("avb")->GetInnerRML(), "<span class=\"g\">P</span>");
    click("heal_both");
    EXPECT_FALSE(shown());
    EXPECT_FALSE(game->characterState->healAction);
    const std::vector<json> calls = healCalls();
    ASSERT_EQ(calls.size(), 1u);
    // bagGoldPaper true becomes "paper" and bagSilverPaper false becomes "coin"; the choice itself
    // travels in the same fourth argument.
    EXPECT_EQ(calls[0], json::parse(R"([null, 0, 0, {"bagCurrency": {"gold": "paper", "silver": "coin"},
                                                      "healTarget": "both"}])"));
}

TEST_F(HealChoiceTest, EachChoiceNamesItsTargetAndOtherActionsOnlyClose) {
    struct Case {
        const char* act;
        const char* target;  // null: nothing is sent
    };
    // Calls seen so far: 0 at the start, 1 after heal_player, still 1 after close, 2 after
    // heal_pet.
    std::size_t before = 0;
    for (const Case& c : {Case{"heal_player", "player"}, Case{"close", nullptr}, Case{"heal_pet", "pet"}}) {
        game->healChoice();
        game->healChoice();  // opening again while shown just refreshes it
        ASSERT_TRUE(shown());
        click(c.act);
        EXPECT_FALSE(shown()) << c.act;
        const std::vector<json> calls = healCalls();
        ASSERT_EQ(calls.size(), before + (c.target ? 1 : 0)) << c.act;
        before = calls.size();
        if (!c.target) continue;
        ASSERT_EQ(calls.back().size(), 4u);
        EXPECT_EQ(calls.back()[3]["healTarget"], c.target);
        // This test applies no settings, so both currencies show their default, "paper".
        EXPECT_EQ(calls.back()[3]["bagCurrency"], json::parse(R"({"gold": "paper", "silver": "paper"})"));
    }
}

}  // namespace
}  // namespace qz::test
