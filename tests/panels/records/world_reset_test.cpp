// Leaving the world forgets what outlives the panels: the achievement
// catalogue with its pending target and the mining flag of the minigame.
#include "tests/panels/HubFixture.h"

#include "panels/farm/FarmState.h"
#include "panels/records/Achievements.h"

namespace qz::test {
namespace {

using nlohmann::json;

class PanelWorldReset : public HubFixture {};

TEST_F(PanelWorldReset, CharacterListForgetsTheFileLevelStateOfPanels) {
    game_->handleEvent(NetEvent{"qz:entered", json::object()});
    readAchieveCatalogue(json::parse(R"([{"id": 3, "name": "Primeira"}])"));
    achieveCatalogueVersion = "v2";  // stored beside the list by the achievements panel
    setAchievementsTarget(55, "Bia");
    reopenMining = true;  // set by the mining panel when the service starts the mining
    ASSERT_NE(achievementTipMarkup(3), "");
    game_->handleEvent(NetEvent{"qz:characters", json::object()});
    EXPECT_EQ(achievementTipMarkup(3), "");
    EXPECT_TRUE(achieveCatalogue.empty());
    EXPECT_EQ(achieveCatalogueVersion, "");
    EXPECT_EQ(pendingAchieveTargetId, 0);
    EXPECT_EQ(pendingAchieveTargetName, "");
    EXPECT_FALSE(reopenMining);
}

}  // namespace
}  // namespace qz::test
