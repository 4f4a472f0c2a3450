// HUD buttons whose effect is the service's, clicked with the mouse against
// the fake service: "Voar" takes off and lands, "PK" switches the PK mode,
// the "+" beside HP and MP fills them from the bag.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "game/Game.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ShellMouse.h"
#include "support/SignedInMap.h"
#include "tests/game/GameFixture.h"
#include "battle/BattleState.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

class HudServiceClickTest : public SignedInMapTest {
protected:
    // The HUD's button with that action clicked (the side menu opened first
    // when it is folded away).
    bool clickHud(const char* act) {
        Rml::Element* button = game->hudDoc->QuerySelector(std::string("[data-act=\"") + act + "\"]");
        if (button && !button->IsVisible(true)) shellClickElement(ui, *game, game->hudDoc->QuerySelector("[data-act=\"side-toggle\"]"));
        stepUndrawn();
        return shellClickElement(ui, *game, button);
    }
};

TEST_F(HudServiceClickTest, VoarTakesOffAndLandsTheCharacter) {
    ASSERT_FALSE(game->player.isFlying);
    ASSERT_TRUE(clickHud("Voar"));
    EXPECT_TRUE(pumpUntil([&] { return game->player.isFlying; }));
    ASSERT_TRUE(clickHud("Voar"));
    EXPECT_TRUE(pumpUntil([&] { return !game->player.isFlying; }));
}

TEST_F(HudServiceClickTest, PkSwitchesThePkModeBothWays) {
    ASSERT_FALSE(game->battle->pkOpen);
    ASSERT_TRUE(clickHud("PK"));
    EXPECT_TRUE(pumpUntil([&] { return game->battle->pkOpen; }));
    ASSERT_TRUE(clickHud("PK"));
    EXPECT_TRUE(pumpUntil([&] { return !game->battle->pkOpen; }));
}

TEST_F(HudServiceClickTest, ThePlusBesideHpAndMpFillsThem) {
    // The bag the recovery names its items from.
    ASSERT_TRUE(pumpUntil([&] { return game->inventory.contains("items"); }));
    ASSERT_TRUE(clickHud("rec-hp"));
    EXPECT_TRUE(pumpUntil([&] { return jsonInt(game->playerProps, "hp", 0) == 900; }));
    ASSERT_TRUE(clickHud("rec-mp"));
    EXPECT_TRUE(pumpUntil([&] { return jsonInt(game->playerProps, "mp", 0) == 450; }));
}

}  // namespace
}  // namespace qz::test
