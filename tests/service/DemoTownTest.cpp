// The local demo's town as a newcomer meets it: the program, in process,
// against the fake service with the demo's art folder given (a generated
// stand-in, never the real art), signed in on the start map, with the mouse
// as the shell hands it on. Each townsperson opens its dialog or its shop
// and each monster starts a fight, at the smallest window and at a wide
// one, clicked where the newcomer sees it (not under the chat, not under
// the side buttons). The portal, walked to, lists where it goes and takes
// the player there. The world map shows the town's
// pin as where the player is, takes him to another map, laid with the
// demo's ground and objects, and back to the town, its people and monsters.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "assets/ContentHelpers.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "market/MarketState.h"
#include "market/casino/CasinoState.h"
#include "net/HttpClient.h"
#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"
#include "support/ShellMouse.h"
#include "support/SignedInMap.h"
#include "tests/game/GameFixture.h"
#include "support/ScreenText.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/MapPanel.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

// The stand-in art folder, named to the service of the fixture before it
// starts (a base constructed ahead of it).
struct DemoTownArt : DemoArtFiles {
    static constexpr std::uint8_t kGrass[3] = {60, 170, 50};
    static constexpr std::uint8_t kSnow[3] = {225, 230, 240};
    static constexpr std::uint8_t kStone[3] = {70, 70, 84};
    DemoTownArt() : DemoArtFiles("qz-demo-town") {
        // The grassland: one plain grass tile of one colour.
        write("tilesetdefs/tileset_grassland.txt", "img=images/tilesets/grass.png\ntile=16,0,0,64,32,32,16\n");
        write("images/tilesets/grass.png", solidPng(64, 32, kGrass[0], kGrass[1], kGrass[2], 255));
        // The snow and the dungeon: one plain floor tile each, of its own colour.
        write("tilesetdefs/tileset_snowplains.txt", "img=images/tilesets/snow.png\ntile=16,0,0,64,32,32,16\n");
        write("images/tilesets/snow.png", solidPng(64, 32, kSnow[0], kSnow[1], kSnow[2], 255));
        write("tilesetdefs/tileset_dungeon.txt", "img=images/tilesets/stone.png\ntile=16,0,0,64,32,32,16\n");
        write("images/tilesets/stone.png", solidPng(64, 32, kStone[0], kStone[1], kStone[2], 255));
    }
};

struct Click {
    int w, h;       // the window
    long long npc;  // whom the newcomer clicks
    const char* what;
    bool walkFirst = false;  // he walks up to it first: it stands away from the start
};

void PrintTo(const Click& c, std::ostream* os) {
    *os << c.w << "x" << c.h << " NPC " << c.npc << " (" << c.what << (c.walkFirst ? ", walked up to" : "") << ")";
}

class DemoTownBase : protected DemoTownArt, public SignedInMapTest {
protected:
    void SetUp() override {
        SignedInMapTest::SetUp();
        if (HasFatalFailure()) return;
        // Every townsperson and monster of the start map is in, drawn once
        // with its figure.
        ASSERT_TRUE(pumpUntil([&] {
            for (long long id : {501, 502, 503, 5301, 5302, 9302, 9303, 9310})
                if (!game->world->sceneNpcs.count(id)) return false;
            return true;
        }));
        frame();
        awaitDownloads();
        frame();
    }
};

class DemoTownTest : public DemoTownBase, public ::testing::WithParamInterface<Click> {
protected:
    SDL_Point windowSize() const override { return {GetParam().w, GetParam().h}; }
    // A click where the newcomer sees the NPC: on its figure, 40 units above
    // its feet, through the camera. One away from the start he first walks
    // up to, to its right, until it stands clear of the HUD (above the chat,
    // left of the side buttons).
    void clickNpc(long long id) {
        const Npc& npc = game->world->sceneNpcs.at(id);
        if (GetParam().walkFirst) {
            walkTo(*game, npc.x + 120.0f, npc.y + 20.0f);
            auto clear = [&] {
                if (!game->player.path.empty()) return false;
                frame();  // the camera follows the player as a frame is drawn
                const float z = game->world->viewScale;
                const float x = (npc.x - game->world->viewLeft) * z, y = (npc.y - 40.0f - game->world->viewTop) * z;
                return x > GetParam().w * 0.05f && x < GetParam().w * 0.75f &&
                       y > GetParam().h * 0.2f && y < GetParam().h * 0.62f;
            };
            ASSERT_TRUE(pumpUntil(clear)) << "NPC " << id << " not walked up to; the player at " << game->player.x << ", "
                                          << game->player.y << ", the view at " << game->world->viewLeft << ", "
                                          << game->world->viewTop << " x" << game->world->viewScale;
            frame();
            awaitDownloads();
            frame();
        }
        const float z = game->world->viewScale;
        const float x = (npc.x - game->world->viewLeft) * z, y = (npc.y - 40.0f - game->world->viewTop) * z;
        // The figure, some 100 units tall above its feet, stands clear of the
        // chat: one under it shows through the chat's log, where a click
        // goes to the chat.
        Rml::Element* chat = game->hudDoc ? game->hudDoc->GetElementById("chatpanel") : nullptr;
        if (chat && chat->IsVisible() && chat->GetOffsetWidth() > 0.0f) {
            const ScreenBox c = screenBox(chat);
            const float left = (npc.x - 20.0f - game->world->viewLeft) * z, right = left + 40.0f * z;
            const float top = (npc.y - 100.0f - game->world->viewTop) * z, bottom = (npc.y - game->world->viewTop) * z;
            ASSERT_TRUE(right < c.left || left > c.right || bottom < c.top || top > c.bottom)
                << "NPC " << id << " at " << left << ".." << right << ", " << top << ".." << bottom
                << " under the chat at " << c.left << ".." << c.right << ", " << c.top << ".." << c.bottom;
        }
        ASSERT_GT(x, 0.0f);
        ASSERT_GT(y, 0.0f);
        ASSERT_LT(x, static_cast<float>(GetParam().w));
        ASSERT_LT(y, static_cast<float>(GetParam().h));
        shellClick(ui, *game, x, y);
    }
    bool opened() const {
        const std::string what = GetParam().what;
        if (what == "fight") return game->battle->battleOpen;
        if (what == "shop") return game->marketState->npcShopMode;
        if (what == "dialog") return game->questsState->npcOpen;
        if (what == "casino") return game->marketState->casinoState && game->marketState->casinoState->open;
        const auto panel = game->sysPanels.find(what);  // a window of the client's own
        return panel != game->sysPanels.end() && panel->second && panel->second->open;
    }
};

TEST_P(DemoTownTest, AClickOpensWhatTheNpcOffers) {
    clickNpc(GetParam().npc);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(pumpUntil([&] { return opened(); })) << "no " << GetParam().what << " for NPC " << GetParam().npc;
}

// Every townsperson of the town and both monsters, at the smallest window
// and at a wide one: those in sight of the start point clicked from there,
// the two far across the town after the walk up to them.
std::vector<Click> everyoneAtBothSizes() {
    std::vector<Click> cases;
    for (const SDL_Point size : {SDL_Point{800, 600}, SDL_Point{1280, 720}})
        for (Click c : {Click{0, 0, 501, "shop"}, Click{0, 0, 502, "dialog"}, Click{0, 0, 9302, "casino"},
                        Click{0, 0, 9303, "nucleus", true}, Click{0, 0, 9310, "marriage", true},
                        Click{0, 0, 5301, "fight"}, Click{0, 0, 5302, "fight"}}) {
            c.w = size.x;
            c.h = size.y;
            cases.push_back(c);
        }
    return cases;
}

std::string clickName(const ::testing::TestParamInfo<Click>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" + std::to_string(info.param.npc);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoTownTest, ::testing::ValuesIn(everyoneAtBothSizes()), clickName);

// The portal at the town's far corner: the newcomer walks toward it, clicks
// it, the hero walks on to it and it lists where it goes; a click on the
// place takes him there.
class DemoPortalTest : public DemoTownTest {};

TEST_P(DemoPortalTest, AClickOnThePortalListsItsPlaceAndTakesThePlayerThere) {
    clickNpc(503);
    if (HasFatalFailure()) return;
    QuestsState& q = *game->questsState;
    ASSERT_TRUE(pumpUntil([&] { return q.npcOpen && q.npcMode == 1; }))
        << "no list of places; dialog open " << q.npcOpen << ", page " << q.npcMode << ", the player at "
        << game->player.x << ", " << game->player.y;
    ASSERT_EQ(q.npcTeleports.size(), 1u);
    EXPECT_EQ(q.npcTeleports[0].name, "Fortaleza Negra");
    frame();  // the dialog's markup is built as it is drawn
    ASSERT_NE(q.npcDoc, nullptr);
    ASSERT_TRUE(shellClickElement(ui, *game, q.npcDoc->QuerySelector("[data-act=\"go\"]")));
    EXPECT_FALSE(q.npcOpen);
    ASSERT_TRUE(pumpUntil([&] { return game->world->mapId == 28 && !game->world->panels.loading.active; }))
        << "on map " << game->world->mapId;
    EXPECT_EQ(game->world->mapName, "Fortaleza Negra");
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoPortalTest,
                         ::testing::Values(Click{800, 600, 503, "travel", true}, Click{1280, 720, 503, "travel", true}),
                         clickName);

class DemoWorldMapTest : public DemoTownBase {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
    MapPanel* panel() {
        auto it = game->sysPanels.find("map");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<MapPanel*>(it->second.get());
    }
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    Rml::Element* pin(int mapId) { return find("[data-act=\"travel\"][data-id=\"" + std::to_string(mapId) + "\"]"); }
    // Opens the world tab on `page` and clicks the pin of `mapId`; the
    // player is on that map once it has loaded.
    void travel(int page, int mapId) {
        game->keyPressed(SDLK_m, false);
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->open);
        stepUndrawn();
        if (!pin(mapId)) {
            ASSERT_TRUE(shellClickElement(ui, *game, find("[data-act=\"page" + std::to_string(page) + "\"]")));
            stepUndrawn();
        }
        ASSERT_TRUE(shellClickElement(ui, *game, pin(mapId))) << "no pin of map " << mapId;
        ASSERT_TRUE(pumpUntil([&] { return game->world->mapId == mapId && !game->world->panels.loading.active; }))
            << "map " << game->world->mapId;
    }
    // The share of the ground picture of the map the player is on, as the
    // service serves it, in the stand-in's grass colour (or another).
    double grass(const std::uint8_t (&colour)[3] = kGrass) {
        const HttpResponse r = HttpClient(service.baseUrl()).get(game->world->backgroundPath, kPaintedReplyMs);
        int w = 0, h = 0, n = 0;
        unsigned char* px = r.status == 200 ? stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                                                    static_cast<int>(r.body.size()), &w, &h, &n, 4)
                                            : nullptr;
        if (!px) return -1;
        long same = 0;
        for (long i = 0; i < static_cast<long>(w) * h; ++i)
            same += px[i * 4] == colour[0] && px[i * 4 + 1] == colour[1] && px[i * 4 + 2] == colour[2];
        stbi_image_free(px);
        return static_cast<double>(same) / (static_cast<double>(w) * h);
    }
};

TEST_F(DemoWorldMapTest, TheTownHasItsPinAndTheWorldMapTakesThePlayerOutAndBack) {
    ASSERT_EQ(game->world->mapName, "Orvel Centro");
    EXPECT_GT(grass(), 0.5) << "the town's ground " << game->world->backgroundPath;
    // The world map opens on the town's page, its pin marked as where the player is.
    game->keyPressed(SDLK_m, false);
    ASSERT_NE(panel(), nullptr);
    stepUndrawn();
    Rml::Element* town = pin(game->world->mapId);
    ASSERT_NE(town, nullptr) << "no pin of the town (map " << game->world->mapId << ")";
    Rml::Element* here = find("img[src=\"web/map-node-cur.png\"]");
    ASSERT_NE(here, nullptr);
    const ScreenBox a = screenBox(town), b = screenBox(here);
    EXPECT_NEAR((a.left + a.right) / 2.0f, (b.left + b.right) / 2.0f, 3.0f);
    EXPECT_NEAR((a.top + a.bottom) / 2.0f, (b.top + b.bottom) / 2.0f, 3.0f);
    const int townId = game->world->mapId;
    game->keyPressed(SDLK_m, false);  // closed again
    stepUndrawn();

    // Out to Fortaleza Negra, page 1: the demo's ground and objects.
    travel(1, 28);
    EXPECT_EQ(game->world->mapName, "Fortaleza Negra");
    EXPECT_FALSE(game->world->sceneObjects.empty());
    EXPECT_GT(grass(kStone), 0.5) << "the ground of the world map's map " << game->world->backgroundPath;

    // And back to the town (a travel is taken once in 10 s of game time),
    // its people and its monsters with it.
    const double since = game->gameTime;
    ASSERT_TRUE(pumpUntil([&] { return game->gameTime > since + 10.5; }));
    travel(2, townId);
    EXPECT_EQ(game->world->mapName, "Orvel Centro");
    EXPECT_TRUE(pumpUntil([&] {
        for (long long id : {501, 502, 5301, 5302})
            if (!game->world->sceneNpcs.count(id)) return false;
        return true;
    }));
}

// Each map of the world map lies in a land of its own, so that a player can
// tell where he is: the fortress on stone, the northern highlands on snow,
// the elven village on grass, and the three scenes, as drawn, far apart.
TEST_F(DemoWorldMapTest, EveryMapLooksLikeItsOwnPlace) {
    struct Place {
        int page, mapId;
        const std::uint8_t (&ground)[3];
    };
    const Place places[] = {{1, 28, kStone}, {2, 55, kSnow}, {2, 301, kGrass}};
    std::vector<std::vector<std::uint8_t>> shots;
    int w = 0, h = 0;
    for (const Place& p : places) {
        SCOPED_TRACE(p.mapId);
        if (!shots.empty()) {  // a travel is taken once in 10 s of game time
            const double since = game->gameTime;
            ASSERT_TRUE(pumpUntil([&] { return game->gameTime > since + 10.5; }));
        }
        travel(p.page, p.mapId);
        if (HasFatalFailure()) return;
        EXPECT_GT(grass(p.ground), 0.5) << "the ground of " << game->world->mapName << ", "
                                        << game->world->backgroundPath;
        frame();
        awaitDownloads();
        frame();
        shots.push_back(renderer.readPixels(w, h));
    }
    ASSERT_EQ(shots.size(), 3u);
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            ASSERT_EQ(shots[a].size(), shots[b].size());
            long apart = 0;
            for (std::size_t i = 0; i + 3 < shots[a].size(); i += 4) {
                const int d = std::abs(shots[a][i] - shots[b][i]) + std::abs(shots[a][i + 1] - shots[b][i + 1]) +
                              std::abs(shots[a][i + 2] - shots[b][i + 2]);
                apart += d > 60;
            }
            EXPECT_GT(static_cast<double>(apart) / (static_cast<double>(w) * h), 0.4)
                << "maps " << places[a].mapId << " and " << places[b].mapId << " look alike";
        }
}

}  // namespace
}  // namespace qz::test
