// The demo's herb quest played through: the program, in process, against the
// fake service with the demo's art folder given (a generated stand-in). The
// player takes "Ervas da clareira" from Mestra Iara, travels by the world map
// to Prado Florido, clicks the herb patch there three times, each harvest
// counting in the quest guide, and Mestra Iara takes the quest back, and
// with it the three herbs: the bag the player keeps open shows them until the
// hand-in and its reward after it, the herbs gone. Nothing the map asks for
// is missing on the way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/QuestGuide.h"
#include "inventory/InventoryState.h"
#include "quests/QuestsState.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"
#include "support/LogCapture.h"
#include "support/ShellMouse.h"
#include "support/SignedInMap.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/MapPanel.h"
#include "rml/Rml.h"

namespace qz::test {
namespace {

struct HerbArt : DemoArtFiles {
    HerbArt() : DemoArtFiles("qz-demo-herbs") {
        write("tilesetdefs/tileset_grassland.txt", "img=images/tilesets/grass.png\ntile=16,0,0,64,32,32,16\n");
        write("images/tilesets/grass.png", solidPng(64, 32, 60, 170, 50, 255));
        // An icon sheet whose herb cell the patch stands as, with a cell for
        // every item the opened bag pictures (the egg's is cell 218).
        write("images/icons/icons.png", solidPng(256, 1024, 90, 200, 60, 255));
    }
};

constexpr long long kHerbGiver = 5201;
constexpr long long kHerbPatch = 5211;
constexpr int kHerbMeadow = 17;
constexpr long long kHerb = 20031;        // Erva-doce, what the patch gives
constexpr long long kHerbReward = 20013;  // Poção de Vida, two of them for the quest

class DemoHerbsTest : protected HerbArt, public SignedInMapTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }
    long guideLink(int kind, const std::string& name) const {
        const auto& links = game->hud->edit.guideLinks;
        for (std::size_t i = 0; i < links.size(); ++i)
            if (links[i].kind == kind && links[i].name == name) return static_cast<long>(i);
        return -1;
    }
    // The herbs the guide counts, "" while it shows no herb line.
    std::string herbProgress() const {
        const long i = guideLink(GuideLink::ItemRequirement, "Erva-doce");
        return i < 0 ? std::string() : game->hud->edit.guideLinks[static_cast<std::size_t>(i)].progress;
    }
    // The guide sends the player to hand the herb quest in: its title's next
    // line is Encontrar[Mestra Iara], its herb line gone.
    bool guideSendsToHandIn() const {
        const auto& links = game->hud->edit.guideLinks;
        for (std::size_t i = 0; i + 1 < links.size(); ++i)
            if (links[i].kind == GuideLink::Quest && links[i].questId == 8101)
                return links[i + 1].kind == GuideLink::Npc && links[i + 1].name == "Mestra Iara";
        return false;
    }
    // A picture of the window into QZ_TEST_SHOTS, when it is set.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
            renderer.requestScreenshot(std::string(dir) + "/" + name + ".png");
            frame();
        }
    }
    std::string questLog() { return service.control(R"({"op": "npcdialog-log"})"); }
    // The pieces of an item the open bag's first tab shows: for each of the
    // client's records of it, the number on its cell when that cell shows
    // the record's picture (1 for a cell without a number); 0 when the bag is
    // not shown.
    int shownInBag(long long templateId) {
        Rml::ElementDocument* doc = game->inventoryState->bagDocument;
        if (!doc || !ui.isDocumentVisible(doc) || game->inventoryState->bagTab != 0) return 0;
        Rml::Element* grid = doc->GetElementById("grid");
        if (!grid) return 0;
        const long long first = game->inventory.value("firstSlotId", 2101LL);
        const nlohmann::json items = game->inventory.value("items", nlohmann::json::array());
        int shown = 0;
        for (const auto& item : items.is_array() ? items : nlohmann::json::array()) {
            if (!item.is_object() || item.value("templateId", 0LL) != templateId) continue;
            const long long at = item.value("slotId", 0LL) - first;
            const std::string icon = item.value("iconPath", "");
            if (icon.empty() || at < 0 || at >= grid->GetNumChildren()) continue;
            Rml::Element* cell = grid->GetChild(static_cast<int>(at));
            bool pictured = false;
            int number = 1;
            for (int k = 0; k < cell->GetNumChildren(); ++k) {
                Rml::Element* part = cell->GetChild(k);
                if (part->GetTagName() == "img" && part->GetAttribute("src").rfind(icon, 0) == 0) pictured = true;
                if (part->IsClassSet("n")) number = std::atoi(part->GetInnerRML().c_str());
            }
            if (pictured) shown += number;
        }
        return shown;
    }
    // A click on the scene NPC `id` where it stands on the screen.
    void clickNpcOnScreen(long long id) {
        frame();  // the camera follows the player as a frame is drawn
        const Npc& npc = game->world->sceneNpcs.at(id);
        const float z = game->world->viewScale;
        const float x = (npc.x - game->world->viewLeft) * z, y = (npc.y - 40.0f - game->world->viewTop) * z;
        ASSERT_TRUE(x > 0.0f && x < 800.0f && y > 0.0f && y < 600.0f) << id << " is out of view at " << x << ", " << y;
        shellClick(ui, *game, x, y);
    }
    bool questIn(long long qid, int state) {
        for (const auto& q : game->questsState->npcQuests)
            if (q.value("qid", 0LL) == qid && q.value("state", 0) == state) return true;
        return false;
    }
    // Walks up to Mestra Iara by the guide's link, from her map or another,
    // and opens her dialog.
    void talkToIara() {
        ASSERT_TRUE(pumpUntil([&] { return guideLink(GuideLink::Npc, "Mestra Iara") >= 0; }))
            << "no Encontrar[Mestra Iara] in the guide";
        guideLinkClick(*game, static_cast<std::size_t>(guideLink(GuideLink::Npc, "Mestra Iara")));
        reachIara();
    }
    // Waits for the walk the link started to bring the player up to her:
    // it ends with her dialog open.
    void reachIara() {
        ASSERT_TRUE(pumpUntil([&] {
            return game->questsState->npcOpen && game->questsState->npcId == kHerbGiver &&
                   !game->world->panels.loading.active;
        })) << "the player did not reach Mestra Iara; on map " << game->world->mapId << "\n"
            << log.all().substr(log.all().size() > 4000 ? log.all().size() - 4000 : 0);
    }
    LogCapture log;
};

TEST_F(DemoHerbsTest, ThreeHerbsGatheredOnPradoFloridoFinishTheHerbQuest) {
    const int town = game->world->mapId;
    ASSERT_TRUE(game->openSysPanel("quests"));
    talkToIara();
    ASSERT_TRUE(pumpUntil([&] { return game->questsState->npcOpen && questIn(8101, 102); }))
        << "no dialog of hers offering the herb quest";
    game->npcAction("hq", "8101");
    game->npcAction("run", "");
    ASSERT_TRUE(pumpUntil([&] { return questLog().find("\"8101\": 103") != std::string::npos; })) << questLog();
    game->npcAction("close", "");

    // By the world map to the meadow the quest names.
    ASSERT_TRUE(game->openSysPanel("map"));
    auto* map = dynamic_cast<MapPanel*>(game->sysPanels["map"].get());
    ASSERT_NE(map, nullptr);
    map->action("travel", std::to_string(kHerbMeadow));
    ASSERT_TRUE(pumpUntil([&] {
        return game->world->mapId == kHerbMeadow && !game->world->panels.loading.active &&
               game->world->sceneNpcs.count(kHerbPatch);
    })) << "no herb patch on map " << game->world->mapId;

    for (int herb = 1; herb <= 3; ++herb) {
        SCOPED_TRACE("herb " + std::to_string(herb));
        clickNpcOnScreen(kHerbPatch);
        // Each herb counts in the guide; with the third the quest is done.
        const std::string counted = std::to_string(herb) + "/3";
        ASSERT_TRUE(pumpUntil([&] { return herb < 3 ? herbProgress() == counted : guideSendsToHandIn(); }))
            << "the guide counts " << herbProgress() << "; " << questLog();
    }
    ASSERT_TRUE(pumpUntil([&] { return questLog().find("\"8101\": 104") != std::string::npos; })) << questLog();

    // Back to her, from the meadow, on a slow service: the town comes well
    // after the trip's own time. She takes it.
    service.control(R"({"op": "game-rpc-hold", "method": "useTransport"})");
    guideLinkClick(*game, static_cast<std::size_t>(guideLink(GuideLink::Npc, "Mestra Iara")));
    const double sent = game->gameTime;
    ASSERT_TRUE(pumpUntil([&] { return game->gameTime > sent + 30.0; }));
    EXPECT_EQ(game->world->mapId, kHerbMeadow) << "the town came before the hold was let go";
    service.control(R"({"op": "game-rpc-hold", "method": "useTransport", "hold": false})");
    reachIara();
    ASSERT_TRUE(pumpUntil([&] { return game->questsState->npcOpen && questIn(8101, 104); }))
        << "no dialog of hers offering the herb quest's hand-in (open " << game->questsState->npcOpen << "); "
        << questLog() << "\n" << log.all().substr(log.all().size() > 4000 ? log.all().size() - 4000 : 0);
    EXPECT_EQ(game->world->mapId, town);
    // The bag, open beside her dialog, shows the three herbs gathered.
    game->openBag();
    ASSERT_TRUE(pumpUntil([&] { return shownInBag(kHerb) == 3; }))
        << "the bag shows " << shownInBag(kHerb) << " herbs; " << game->inventory.dump();
    shot("herbs-bag-before");
    const int potions = shownInBag(kHerbReward);
    game->npcAction("hq", "8101");
    game->npcAction("run", "");
    ASSERT_TRUE(pumpUntil([&] { return questLog().find("\"8101\": 0") != std::string::npos; })) << questLog();
    // Once the bag shows the reward, the herbs she took back are gone from it.
    ASSERT_TRUE(pumpUntil([&] { return shownInBag(kHerbReward) == potions + 2; }))
        << "the bag shows " << shownInBag(kHerbReward) << " reward potions; " << game->inventory.dump();
    EXPECT_EQ(shownInBag(kHerb), 0) << game->inventory.dump();
    shot("herbs-bag-after");

    // Nothing the meadow, its patch or the quest asked for was missing.
    const std::regex failed(R"(\(HTTP [45][0-9][0-9]\))");
    std::istringstream lines(log.all());
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(std::regex_search(line, failed)) << line;
        for (const char* missing : {"nao existe no servidor", "ausente no lote", "imagem não carregada",
                                    "imagem inválida", "imagem invalida"})
            EXPECT_EQ(line.find(missing), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace qz::test
