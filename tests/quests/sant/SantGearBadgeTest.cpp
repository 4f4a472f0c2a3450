// The gear over the player while the automatic repair runs: only the own
// actor, never in a battle, the time left or "Pronto!" on its pill, lifted
// over a party leader's flag, and drawn (real GL) above the player's head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "quests/QuestsState.h"
#include "quests/sant/SantGear.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorLabels.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class SantGearBadge : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        ASSERT_NE(game->labelsDoc, nullptr);
        game->world->viewLeft = 100.0f;
        game->world->viewTop = 50.0f;
        game->world->viewScale = 2.0f;
    }
    void repair(bool active, double left) {
        game->handleEvent({"onSantidadeAuto", json::array({{{"active", active}, {"total", 900}, {"left", left}}})});
    }
    // One frame of the label layer with the badge of `actor` at (x, y).
    std::size_t badge(const Actor& actor, bool isSelf, float x = 180.0f, float y = 140.0f) {
        game->world->labelsUsed = 0;
        santGearBadge(*game, actor, isSelf, x, y);
        releaseUnusedLabels(*game);
        return game->world->labelsUsed;
    }
    Rml::Element* slot() { return game->world->labelSlots.at(0).element; }
    // The y of the label's translate(x, y), in pixels.
    float slotY() {
        const std::string t = slot()->GetLocalProperty("transform");
        float x = 0, y = 0;
        std::sscanf(t.c_str(), "translate(%fpx, %fpx)", &x, &y);
        return y;
    }
};

TEST_F(SantGearBadge, OnlyTheOwnActorWithTheRepairRunningOutsideBattles) {
    EXPECT_EQ(badge(game->player, true), 0u);  // no repair
    repair(true, 873);
    Actor other = game->player;  // another player whose own repair may run: never a badge
    other.id = 555;
    EXPECT_EQ(badge(other, true), 0u);
    EXPECT_EQ(badge(game->player, false), 0u);  // the hovered highlight copy
    ASSERT_EQ(badge(game->player, true), 1u);
    EXPECT_EQ(slot()->GetClassNames(), "lb sgear");
    const std::string markup = slot()->GetInnerRML();
    EXPECT_NE(markup.find("img/sant-gear.png"), std::string::npos) << markup;
    EXPECT_NE(markup.find(">14:33</div>"), std::string::npos) << markup;
    EXPECT_NE(markup.find("transform: rotate("), std::string::npos) << markup;
    EXPECT_EQ(game->world->labelSlots.at(0).color, "#ffe9a6");

    game->handleEvent({"onSetCharState", json::array({{{"state", 5}}})});
    EXPECT_EQ(badge(game->player, true), 0u);
    game->handleEvent({"onSetCharState", json::array({{{"state", 1}}})});
    EXPECT_EQ(badge(game->player, true), 1u);

    repair(false, 0);
    EXPECT_EQ(badge(game->player, true), 0u);
}

TEST_F(SantGearBadge, PillReadsTheTimeLeftOrReadyOnceItRunsOut) {
    const std::pair<double, const char*> cases[] = {{873, ">14:33</div>"}, {0.2, ">00:01</div>"},
                                                    {0, ">Pronto!</div>"}, {-40, ">Pronto!</div>"}};
    for (const auto& [left, text] : cases) {
        repair(true, left);
        ASSERT_EQ(badge(game->player, true), 1u) << left;
        EXPECT_NE(slot()->GetInnerRML().find(text), std::string::npos) << left << ": " << slot()->GetInnerRML();
    }
}

TEST_F(SantGearBadge, APartyLeadersBadgeSitsThirtyUnitsHigher) {
    repair(true, 600);
    ASSERT_EQ(badge(game->player, true), 1u);
    const float plain = slotY();
    applyActorJson(*game, game->player, json{{"isPartyLeader", true}});
    ASSERT_TRUE(game->player.isPartyLeader);
    ASSERT_EQ(badge(game->player, true), 1u);
    EXPECT_NEAR(plain - slotY(), 30.0f * game->world->viewScale, 0.01f);
}

TEST_F(SantGearBadge, TheGearIsDrawnAboveThePlayersHead) {
    if (game->loginDoc) ui.hideDocument(game->loginDoc);
    ui.showDocument(game->labelsDoc);
    repair(true, 873);
    // The anchor at the middle of the window: the badge's bottom stands 6 units over it.
    const WorldState& w = *game->world;
    const float ax = w.viewLeft + 160.0f / w.viewScale, ay = w.viewTop + 200.0f / w.viewScale;
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1, w0 = 0, h0 = 0;
    for (int pass = 0; pass < 3 && maxX < 0; ++pass) {  // the image may arrive a frame late
        ASSERT_EQ(badge(game->player, true, ax, ay), 1u);
        ui.update();
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        renderer.endFrame();
        const std::vector<std::uint8_t> px = renderer.readPixels(w0, h0);
        for (int y = 0; y < h0; ++y)
            for (int x = 0; x < w0; ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w0 + x) * 4];
                if (p[0] > 180 && p[1] > 110 && p[1] < 235 && p[2] < 140 && p[0] > p[2] + 80) {  // the gear's gold
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            }
    }
    ASSERT_GE(maxX, 0) << "no gear drawn";
    EXPECT_NEAR((minX + maxX) / 2.0, 160.0, 6.0) << minX << ".." << maxX;
    EXPECT_GT(maxX - minX, 20);  // a gear, not a stray pixel
    // Rows from the top: the gear stands over the anchor (row 200), lifted 6 units (12 px) and the pill.
    EXPECT_LT(maxY, 200 - 12 - 10) << minY << ".." << maxY;
    EXPECT_GT(minY, 200 - 12 - 140) << minY << ".." << maxY;
}

}  // namespace
}  // namespace qz::test
