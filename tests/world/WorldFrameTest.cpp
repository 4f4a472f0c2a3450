// The world frame through the real renderer: depth order and the hover
// outline of the draw list, the ground and air passes, the hover target
// under the pointer, the walk marker and the connection banner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "game/Game.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/SceneHelpers.h"
#include "world/scene/WorldFrame.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct FramePixel {
    int r, g, b;
};

constexpr std::uint32_t solidColour(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           0xff000000u;
}

class WorldFrameTest : public GameTest {
protected:
    void start(const char* platform = "linux") {
        game = std::make_unique<Game>(renderer, ui, "http://127.0.0.1:9", cache.string() + "/", platform, "s");
        game->player.id = 1000;
        game->world->mapId = 8;
        game->setScreenState(kScreenMap);
        frame();  // the start documents hide themselves
    }
    void players(const char* list) { game->handleEvent(NetEvent{"qz:presence", json::parse(list)}); }
    void push(const char* name, const json& args) { game->handleEvent(NetEvent{name, args}); }
    void readBack() {
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }
    FramePixel at(float x, float y) const {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(iy) * kWidth + static_cast<std::size_t>(ix)) * 4];
        return FramePixel{p[0], p[1], p[2]};
    }
    // Whether some pixel within `radius` of the point shows the marker's
    // green over the black scene. The chevrons and the ring are a pixel or
    // two wide, so their pixels are blended with what lies beneath.
    bool markerNear(float x, float y, int radius) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int ix = static_cast<int>(x) + dx, iy = static_cast<int>(y) + dy;
                if (ix < 0 || iy < 0 || ix >= kWidth || iy >= kHeight) continue;
                const FramePixel p = at(static_cast<float>(ix), static_cast<float>(iy));
                if (p.g >= 60 && p.g > p.r + 30 && p.g > p.b + 30) return true;
            }
        return false;
    }
    // Screen point of a world point in the last frame.
    float sx(float x) const { return (x - game->world->frame.worldCamX) * game->world->frame.worldZoom; }
    float sy(float y) const { return (y - game->world->frame.worldCamY) * game->world->frame.worldZoom; }

    std::vector<std::uint8_t> pixels_;
};

#define EXPECT_FRAME_RGB(actual, R, G, B, tol)                      \
    do {                                                      \
        const FramePixel px_ = (actual);                             \
        EXPECT_NEAR(px_.r, (R), (tol)) << "red";              \
        EXPECT_NEAR(px_.g, (G), (tol)) << "green";            \
        EXPECT_NEAR(px_.b, (B), (tol)) << "blue";             \
    } while (0)

// Each entity is drawn as a 40 x 40 square standing on its point, in its
// own colour; its outline is a 56 x 56 white square behind it.
TEST_F(WorldFrameTest, DepthListDrawsBackToFrontAndTheHoveredOutlineFirst) {
    start();
    players(R"([{"id": 5, "posX": 100, "posY": 130}, {"id": 6, "posX": 120, "posY": 110},
                {"id": 7, "posX": 140, "posY": 150}])");
    readNpcJson(*game, json{{"id", 40}, {"x", 130}, {"y", 120}, {"resCode", "2060100100001"}}, 0);
    game->player.x = 110, game->player.y = 140;

    std::vector<DepthEntry> list;
    buildGroundPass(*game, list);
    ASSERT_EQ(list.size(), 5u);

    const std::map<std::int64_t, std::uint32_t> colours = {
        {5, solidColour(255, 0, 0)}, {6, solidColour(0, 255, 0)}, {7, solidColour(0, 0, 255)}, {1000, solidColour(255, 255, 0)}};
    std::vector<std::string> order;
    auto drawer = [&](const DepthEntry& e) {
        const float x = e.actor ? e.actor->x : e.npc->x, y = e.actor ? e.actor->y : e.npc->y;
        const std::uint32_t c = e.npc ? solidColour(255, 0, 255) : colours.at(e.actor->id);
        if (game->world->outlinePass) {
            renderer.drawQuad(renderer.whiteTexture, x - 28, y - 48, 56, 56, 0, 0, 1, 1, 0xffffffffu);
            order.push_back("outline");
        } else {
            renderer.drawQuad(renderer.whiteTexture, x - 20, y - 40, 40, 40, 0, 0, 1, 1, c);
            order.push_back(e.npc ? "npc" : std::to_string(e.actor->id));
        }
    };
    // Only the world's layers are read: the HUD's player block would cover the squares.
    ui.hideDocument(game->hudDoc);
    ASSERT_TRUE(renderer.beginFrame());
    renderer.setCamera(0, 0, 1);
    Actor* hovered = &game->world->scenePlayers.at(5);
    drawDepthList(*game, list, hovered, nullptr, drawer);
    renderer.endFrame();
    readBack();

    EXPECT_EQ(order, (std::vector<std::string>{"6", "npc", "outline", "5", "1000", "7"}));
    EXPECT_FALSE(game->world->outlinePass);
    // Where squares overlap, the lower (larger y) one lies on top.
    EXPECT_FRAME_RGB(at(135, 95), 255, 0, 255, 2);  // the NPC (y 120) over 6 (y 110)
    EXPECT_FRAME_RGB(at(105, 125), 255, 255, 0, 2);  // the own actor (y 140) over 5 (y 130)
    EXPECT_FRAME_RGB(at(135, 135), 0, 0, 255, 2);    // 7 (y 150) over everything
    // The outline of 5 shows around it, above what lies behind, beneath what is in front.
    EXPECT_FRAME_RGB(at(75, 100), 255, 255, 255, 2);  // left of 5: nothing else there
    EXPECT_FRAME_RGB(at(110, 84), 255, 255, 255, 2);  // above 5, over player 6 and the NPC's gap
    EXPECT_FRAME_RGB(at(92, 136), 255, 255, 0, 2);    // below-left: the own actor covers the ring
}

TEST_F(WorldFrameTest, PassesSplitGroundAndAirAndHonourHiddenPlayers) {
    start();
    players(R"([{"id": 5, "posX": 100, "posY": 500}, {"id": 6, "posX": 120, "posY": 110},
                {"id": 7, "posX": 5000, "posY": 5000}])");
    readNpcJson(*game, json{{"id", 40}, {"x", 130}, {"y", 120}, {"resCode", "2060100100001"}, {"layer", 3}}, 0);
    readNpcJson(*game, json{{"id", 41}, {"x", 130}, {"y", 120}, {"resCode", "2060090000094"}}, 0);
    push("onBeginFlying", json::array({json{{"id", 5}}}));
    game->drawFrame();  // fixes the camera the view test reads

    auto ids = [](const std::vector<DepthEntry>& list) {
        std::vector<std::int64_t> out;
        for (const DepthEntry& e : list) out.push_back(e.actor ? e.actor->id : -e.npc->id);
        return out;
    };
    std::vector<DepthEntry> ground, air;
    buildGroundPass(*game, ground);
    buildAirPass(*game, air);
    // Player 7 is far outside the view; the NPC in the air and the portal stay out of the ground pass.
    EXPECT_EQ(ids(ground), (std::vector<std::int64_t>{1000, 6}));
    EXPECT_EQ(ids(air), (std::vector<std::int64_t>{5}));
    EXPECT_EQ(game->world->frame.sortedEntries, 3);

    // Flying, the own actor joins the air pass with the NPC of the air.
    push("onBeginFlying", json::array({json{{"id", 1000}}}));
    ground.clear(), air.clear();
    buildGroundPass(*game, ground);
    buildAirPass(*game, air);
    EXPECT_EQ(ids(ground), (std::vector<std::int64_t>{6}));
    EXPECT_EQ(ids(air), (std::vector<std::int64_t>{-40, 1000, 5}));

    game->applySettingsJson(json{{"opt", {{"hideOtherPlayers", true}}}});
    ground.clear(), air.clear();
    buildGroundPass(*game, ground);
    buildAirPass(*game, air);
    EXPECT_TRUE(ground.empty());
    EXPECT_EQ(ids(air), (std::vector<std::int64_t>{-40, 1000}));
}

TEST_F(WorldFrameTest, HoverFollowsThePointer) {
    start();
    players(R"([{"id": 5, "posX": 100, "posY": 130}])");
    readNpcJson(*game, json{{"id", 40}, {"x", 300}, {"y", 200}, {"resCode", "2060100100001"}, {"npcType", 4}}, 0);
    readNpcJson(*game, json{{"id", 41}, {"x", 200}, {"y", 200}, {"resCode", "2060100100002"}, {"npcType", 2}}, 0);
    game->drawFrame();
    const ActorFrameState& f = game->world->frame;
    struct Case {
        float x, y;  // world point under the pointer
        std::int64_t actor, npc;
        bool talk;
    };
    const Case cases[] = {
        {100, 100, 5, 0, false},
        {300, 150, 0, 40, true},
        {200, 150, 0, 41, false},
        {600, 600, 0, 0, false},
    };
    for (const Case& c : cases) {
        game->onMouseMove(sx(c.x), sy(c.y));
        game->drawFrame();
        EXPECT_EQ(f.hoveredActorId, c.actor) << c.x;
        EXPECT_EQ(f.hoveredNpcId, c.npc) << c.x;
        EXPECT_EQ(f.hoverTalk, c.talk) << c.x;
    }
    game->onMouseMove(-1, -1);
    game->drawFrame();
    EXPECT_EQ(f.hoveredNpcId, 0);
    EXPECT_FALSE(f.hoverTalk);

    // On a phone nothing is hovered.
    start("android");
    readNpcJson(*game, json{{"id", 40}, {"x", 300}, {"y", 200}, {"resCode", "2060100100001"}, {"npcType", 4}}, 0);
    game->drawFrame();
    game->onMouseMove(sx(300), sy(150));
    game->drawFrame();
    EXPECT_EQ(game->world->frame.hoveredNpcId, 0);
    EXPECT_FALSE(game->world->frame.hoverTalk);
}

TEST_F(WorldFrameTest, WalkMarkerClosesInAndEnds) {
    start();
    game->drawFrame();
    const float mx = 160.0f, my = 180.0f;
    showMoveMarker(*game, mx, my);
    game->drawFrame();
    readBack();
    const float d = 26.0f / std::sqrt(2.0f);  // a chevron's middle on the diagonal at half-size 26
    for (const float dirX : {1.0f, -1.0f})
        for (const float dirY : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << dirX << "," << dirY);
            EXPECT_TRUE(markerNear(sx(mx + dirX * d), sy(my + dirY * d * 0.55f), 2));
        }
    EXPECT_FRAME_RGB(at(sx(mx), sy(my)), 0, 0, 0, 3);  // the centre stays open
    // The ring between radii 3.5 and 5.
    EXPECT_TRUE(markerNear(sx(mx + 4.25f), sy(my), 1));
    EXPECT_TRUE(markerNear(sx(mx - 4.25f), sy(my), 1));

    // Later in its life the chevrons have moved toward the point.
    game->update(0.26);
    game->drawFrame();
    readBack();
    EXPECT_FALSE(markerNear(sx(mx + d), sy(my + d * 0.55f), 2));
    EXPECT_TRUE(markerNear(sx(mx + 11.0f / std::sqrt(2.0f)), sy(my + 11.0f / std::sqrt(2.0f) * 0.55f), 2))
        << "half-size 26 - 0.875 x 17 at half its life";
    EXPECT_GE(game->world->frame.moveMarkerStart, 0.0);

    game->update(0.3);
    game->drawFrame();
    EXPECT_LT(game->world->frame.moveMarkerStart, 0.0) << "the marker ends after 0.52 s";
}

TEST_F(WorldFrameTest, StatusTextShowsTheBanner) {
    start();
    push("qz:status", json{{"text", "Reconectando"}});
    game->drawFrame();
    readBack();
    const float u = std::max(kHeight / 40.0f, 12.0f);
    // A band (120, 0, 0) at 200/255 over the empty scene.
    EXPECT_FRAME_RGB(at(4, kHeight / 2.0f - 1.2f * u), 94, 0, 0, 3);
    EXPECT_FRAME_RGB(at(4, kHeight / 2.0f + 2.0f * u), 0, 0, 0, 3);
}

}  // namespace
}  // namespace qz::test
