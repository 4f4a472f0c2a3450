// The demo's welcome quest as a newcomer follows it: the program, in process,
// against the fake service with the demo's art folder given (a generated
// stand-in), signed in on the town. The quest guide's "Encontrar[Mestra Iara]"
// leads to her in the town the player stands in, in view, where the quest
// says she is; her dialog takes the lesson back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/QuestGuide.h"
#include "quests/QuestsState.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"
#include "support/ShellMouse.h"
#include "support/SignedInMap.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

struct QuestGuideArt : DemoArtFiles {
    QuestGuideArt() : DemoArtFiles("qz-demo-guide") {
        write("tilesetdefs/tileset_grassland.txt", "img=images/tilesets/grass.png\ntile=16,0,0,64,32,32,16\n");
        write("images/tilesets/grass.png", solidPng(64, 32, 60, 170, 50, 255));
    }
};

constexpr long long kIara = 5201;

class DemoQuestGuideTest : protected QuestGuideArt, public SignedInMapTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }
    // The guide's link to the NPC named `name`, or -1.
    long guideLink(const std::string& name) const {
        const auto& links = game->hud->edit.guideLinks;
        for (std::size_t i = 0; i < links.size(); ++i)
            if (links[i].kind == GuideLink::Npc && links[i].name == name) return static_cast<long>(i);
        return -1;
    }
};

TEST_F(DemoQuestGuideTest, TheGuidesMestraIaraStandsInTheTownWhereTheQuestSays) {
    // The quest window, opened, asks for the quests; the guide follows them.
    ASSERT_TRUE(game->openSysPanel("quests"));
    ASSERT_TRUE(pumpUntil([&] { return guideLink("Mestra Iara") >= 0; })) << "no Encontrar[Mestra Iara] in the guide";
    const GuideLink link = game->hud->edit.guideLinks[static_cast<std::size_t>(guideLink("Mestra Iara"))];
    const int town = game->world->mapId;
    EXPECT_EQ(link.mapId, town) << "the quest places her on another map than the town the player is in";

    guideLinkClick(*game, static_cast<std::size_t>(guideLink("Mestra Iara")));
    // Followed: the player walks up to her (or travels where the quest says)
    // and, once arrived, she is one of the NPCs around him.
    ASSERT_TRUE(pumpUntil([&] {
        return game->world->sceneNpcs.count(kIara) && game->player.path.empty() && !game->world->panels.loading.active;
    })) << "Mestra Iara is not on map " << game->world->mapId;
    EXPECT_EQ(game->world->mapId, town) << "the link took the player away from the town";
    const Npc& iara = game->world->sceneNpcs.at(kIara);
    EXPECT_LT(std::hypot(iara.x - link.x, iara.y - link.y), 50.0f) << "she stands at " << iara.x << ", " << iara.y;
    EXPECT_LT(std::hypot(game->player.x - iara.x, game->player.y - iara.y), 200.0f) << "the player did not reach her";
    frame();  // the camera follows the player as a frame is drawn
    const float z = game->world->viewScale;
    const float x = (iara.x - game->world->viewLeft) * z, y = (iara.y - 40.0f - game->world->viewTop) * z;
    ASSERT_TRUE(x > 0.0f && x < 800.0f && y > 0.0f && y < 600.0f) << "she is out of view at " << x << ", " << y;

    // Clicked there, she answers: the lesson was the talk with her, so her
    // dialog offers to hand it in, and she takes it back.
    shellClick(ui, *game, x, y);
    auto lessonIn = [&](int state) {
        for (const auto& q : game->questsState->npcQuests)
            if (q.value("qid", 0) == 8105 && q.value("state", 0) == state) return true;
        return false;
    };
    ASSERT_TRUE(pumpUntil([&] { return game->questsState->npcOpen && lessonIn(104); }))
        << "no dialog of hers offering the lesson's hand-in";
    game->npcAction("hq", "8105");
    game->npcAction("run", "");
    ASSERT_TRUE(pumpUntil([&] {
        const std::string log = service.control(R"({"op": "npcdialog-log"})");
        return log.find("\"8105\": 0") != std::string::npos;
    })) << service.control(R"({"op": "npcdialog-log"})");
}

}  // namespace
}  // namespace qz::test
