// Titles and washing end to end: the game signs in to the fake service as
// the bot, and the windows' calls and their results travel the real network
// path both ways.
#include <gtest/gtest.h>

#include "support/ModalClicks.h"
#include <SDL.h>

#include <functional>
#include <string>

#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace weapon_service {

using json = nlohmann::json;

class WeaponServiceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        service.control(R"({"op": "weapon-reset"})");
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        makeGame(service.baseUrl());
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap; }));
        game->openCharacter();
    }

    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {  // hang guard only
            stepUndrawn();
            if (done()) return true;
            SDL_Delay(5);
        }
        return false;
    }

    json record() { return json::parse(service.control(R"({"op": "weapon-get", "cid": 101})"))["record"]; }
    CharacterState& cs() { return *game->characterState; }

    FakeService service;
};

TEST_F(WeaponServiceTest, ChoosingATitleReachesTheService) {
    game->openTitlePicker();
    ASSERT_TRUE(pumpUntil([&] { return !cs().titles.titlesLoading; }));
    stepUndrawn();  // the view of the list that arrived
    Rml::ElementDocument* doc = cs().titles.titlesDoc;
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsVisible());
    EXPECT_EQ(doc->GetElementById("tab0")->GetInnerRML(), "Título (3)");
    game->titleAction("t-pick", "103");
    game->titleAction("t-tab", "1");
    game->titleAction("t-pick", "201");
    game->titleAction("t-save", "");
    ASSERT_TRUE(pumpUntil([&] { return !cs().titles.titlesOpen; }));
    stepUndrawn();
    EXPECT_EQ(game->hud->toastText, "Título salvo.");
    EXPECT_EQ(record()["activeTitle"], 103);
    EXPECT_EQ(record()["activeSubtitle"], 201);
    EXPECT_FALSE(doc->IsVisible());
}

TEST_F(WeaponServiceTest, WashingSavesAndGoldIsChecked) {
    game->mwOpen(2, 88, "Anel", "", 3);
    ASSERT_TRUE(pumpUntil([&] { return cs().weapon.mwSlots[0].is_object(); }));
    EXPECT_TRUE(cs().weapon.mwSlots[2].is_null());
    game->lavAction("reroll", "");
    ASSERT_TRUE(pumpUntil([&] { return cs().weapon.mwPending.is_object(); }));
    const json fresh = cs().weapon.mwPending["0"];
    game->lavAction("save", "");
    ASSERT_TRUE(pumpUntil([&] { return cs().weapon.mwPending.is_null() && cs().weapon.mwSlots[0] == fresh; }));
    EXPECT_EQ(record()["slots"][0], fresh);
    EXPECT_EQ(record()["stones"], 50 - 4);  // two free slots
    // Without gold the service refuses a gold wash; the state stays as it was.
    service.control(R"({"op": "weapon-set", "cid": 101, "gold": 0})");
    game->lavAction("gold", "");
    game->lavAction("reroll", "");
    ASSERT_TRUE(game->isModalOpen());
    ASSERT_TRUE(clickModal(*game, "go"));
    ASSERT_TRUE(pumpUntil([&] { return game->hud->toastText == "Ouro insuficiente."; }));
    EXPECT_TRUE(cs().weapon.mwPending.is_null());
    game->lavAction("close", "");
    EXPECT_EQ(cs().mwMode, 0);
}

}  // namespace weapon_service
}  // namespace qz::test
