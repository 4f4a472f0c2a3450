// NPCs drawn through the real renderer from the fake service's generated
// motion images: the frame of each facing and of the walk cycle, the
// fallbacks while frames load, the placeholder box, quest markers, name
// labels and the portal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "tests/world/scene/NpcSceneFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/SceneDrawing.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Draws NPCs from generated images whose flat colour encodes cycle, facing and frame, so a single
// pixel tells which frame was shown. A drawing test enters a map, reads its NPCs from JSON, loads
// the image URLs the draw may want, runs the draw call inside drawWorldFrame, then checks pixels
// and what the draw wrote into the Npc, such as lastFrameUrl and the hit box. Loading comes before
// drawing because a frame that is not cached yet leads to a fallback picture instead.
class NpcDrawingTest : public NpcSceneTest {
protected:
    std::vector<Art> art() const override { return {{"img/portal-toca.png", 255, 255, 255, 255, 40, 40}}; }

    // at() throws for an id the scene does not hold, so a failed read ends the test instead of
    // quietly adding an empty NPC.
    Npc& npc(std::int64_t id) { return game->world->sceneNpcs.at(id); }

    // Every frame of an NPC's current cycle and facing.
    std::vector<std::string> cycleUrls(const Npc& n, bool walk) {
        // The URLs carry the facing the NPC has at the time of the call, so the list must be built
        // again after a turn. The walk cycle has 15 frames and the idle cycle 26.
        std::vector<std::string> urls;
        for (int f = 0; f < (walk ? 15 : 26); ++f) urls.push_back(npcFrameUrl(n, walk, f));
        return urls;
    }

    // Where the middle of the generated body box lands for an NPC at scale 1.
    Pixel bodyOf(const Npc& n) const { return at(n.x, n.y - 62.0f); }
};

// The eight NPCs stand 160 units apart and their bodies are 120 wide, so no neighbour covers the
// pixel that is read. Ids 10 to 80 also start them at different phases of the idle cycle.
TEST_F(NpcDrawingTest, EachFacingShowsItsOwnIdleFrameAndLeavesItsHitBox) {
    enterMap(scene(2001));
    std::vector<std::string> urls;
    for (int d = 0; d < 8; ++d) {
        readNpcJson(*game, json{{"nid", 10 + 10 * d}, {"name", "N" + std::to_string(d)}, {"resCode", "2060100000002"},
                                {"x", 80 + 160 * d}, {"y", 500}, {"posDir", d}},
                    0);
        for (const std::string& u : cycleUrls(npc(10 + 10 * d), false)) urls.push_back(u);
    }
    // Which frame is drawn depends on the game clock, so the full cycles are loaded: 8 facings x
    // 26 frames = 208 images.
    ASSERT_TRUE(load(urls));
    drawWorldFrame(0, 300, 0.25f, [&] {
        for (int d = 0; d < 8; ++d) drawNpc(*game, npc(10 + 10 * d));
    });
    for (int d = 0; d < 8; ++d) {
        const Npc& n = npc(10 + 10 * d);
        // The index is taken from the same gameTime the draw used. Pumping the game between the
        // draw and this line could move the clock on to another frame.
        const int f = npcFrameIndex(n, game->gameTime);
        SCOPED_TRACE("facing " + std::to_string(d) + " frame " + std::to_string(f));
        const Pixel want = frameColour(false, d, f);
        EXPECT_PIXEL_NEAR(bodyOf(n), want.r, want.g, want.b, 2);
        EXPECT_EQ(n.lastFrameUrl, npcFrameUrl(n, false, f));
        // The opaque body (source 10..39 x 5..44 of 50) widened by 8 units.
        EXPECT_FLOAT_EQ(n.hitX, n.x - 100.0f + 40.0f - 8.0f);
        // One source pixel is 4 units here and the picture's corner lies at (x - 100, y - 162).
        // The body's top row 5 gives y - 162 + 20 = y - 142, and the margin of 8 makes it y - 150.
        // The 30 x 40 body becomes 120 x 160, plus 8 on both sides.
        EXPECT_FLOAT_EQ(n.hitY, n.y - 162.0f + 20.0f - 8.0f);
        EXPECT_FLOAT_EQ(n.hitW, 120.0f + 16.0f);
        EXPECT_FLOAT_EQ(n.hitH, 160.0f + 16.0f);
        // The pick width is that of the whole picture, 50 x 4 = 200, not that of the body.
        EXPECT_FLOAT_EQ(n.pickW, 200.0f);
        EXPECT_FLOAT_EQ(n.pickLimitY, 1e9f);
    }
}

TEST_F(NpcDrawingTest, WalkingNpcShowsTheWalkCycleOfTheWayItGoes) {
    enterMap(scene(2001));
    readNpcJson(*game, json{{"nid", 31}, {"resCode", "2060100000002"}, {"x", 300}, {"y", 500}, {"posDir", 0}}, 0);
    // A second message for the same id with walk set sends the NPC on its way from 300 to 1300
    // instead of placing it there, and it leaves out resCode, which the NPC keeps from the first.
    readNpcJson(*game, json{{"nid", 31}, {"x", 1300}, {"y", 500}, {"walk", 1}}, 0);
    ASSERT_TRUE(pumpUntil([&] { return npc(31).walking && npc(31).facing == 2; }));
    // This has to wait for the turn to facing 2, because the URLs are built from the current
    // facing.
    ASSERT_TRUE(load(cycleUrls(npc(31), true)));
    // The NPC goes on walking while the frames download. The 1000 units of way leave time for
    // that; had it arrived, the idle cycle would be drawn and the colours below would not match.
    ASSERT_TRUE(npc(31).walking) << "still on its way";
    const Npc& n = npc(31);
    drawWorldFrame(n.x - 300.0f, 300, 0.25f, [&] { drawNpc(*game, npc(31)); });
    const int f = npcFrameIndex(n, game->gameTime);
    EXPECT_EQ(f, static_cast<int>(n.walkTime * 24.0) % 15);
    const Pixel want = frameColour(true, 2, f);
    EXPECT_PIXEL_NEAR(bodyOf(n), want.r, want.g, want.b, 2);
}

TEST_F(NpcDrawingTest, MissingFrameFallsBackToAnEarlierLoadedOneWithoutNewDownloads) {
    // The service has just frame 0 of this figure, so a later frame of the cycle cannot load and
    // the draw has to look back.
    service.control(R"({"op": "npc-frames", "resCode": "2060090000002", "only": [0]})");
    enterMap(scene(2001));
    readNpcJson(*game, json{{"nid", 40}, {"resCode", "2060090000002"}, {"x", 400}, {"y", 500}, {"posDir", 4}}, 0);
    const std::string first = npcFrameUrl(npc(40), false, 0);
    ASSERT_TRUE(load({first}));
    // Id 40 starts 40 x 0.037 = 1.48 s into the cycle, at frame 14, so this holds at once unless
    // the cycle is just passing frames 0 to 2. It makes sure the wanted frame is not the loaded
    // one.
    ASSERT_TRUE(pumpUntil([&] { return npcFrameIndex(npc(40), game->gameTime) >= 3; }));
    auto entries = [&] {
        int n = 0;
        for (const auto& [key, entry] : game->images)
            if (key.rfind("/npc-motions/2060090000002/", 0) == 0) ++n;
        return n;
    };
    // Both the count and the lookup are taken before the draw, which may add the wanted frame to
    // the cache. The lookup uses count because operator[] would insert the entry itself.
    const int before = entries();
    const std::string wanted = npcFrameUrl(npc(40), false, npcFrameIndex(npc(40), game->gameTime));
    const bool wantedKnown = game->images.count(wanted) != 0;
    drawWorldFrame(0, 300, 0.25f, [&] { drawNpc(*game, npc(40)); });
    const Pixel want = frameColour(false, 4, 0);
    EXPECT_PIXEL_NEAR(bodyOf(npc(40)), want.r, want.g, want.b, 2);
    // lastFrameUrl names the frame that was really shown, not the one that was wanted.
    EXPECT_EQ(npc(40).lastFrameUrl, first);
    // At most the wanted frame was asked for; the look-back reads the cache only.
    EXPECT_EQ(entries(), before + (wantedKnown ? 0 : 1));
}

TEST_F(NpcDrawingTest, TurningKeepsTheLastFrameUntilTheNewFacingLoads) {
    enterMap(scene(2001), 900.0f, 500.0f);
    readNpcJson(*game, json{{"nid", 50}, {"resCode", "2060100000002"}, {"x", 400}, {"y", 500}, {"posDir", 6}}, 0);
    // Just the frames of facing 6 are loaded, so after the turn to facing 2 the cache has nothing
    // to show for the new direction.
    ASSERT_TRUE(load(cycleUrls(npc(50), false)));
    drawWorldFrame(0, 300, 0.25f, [&] { drawNpc(*game, npc(50)); });
    const std::string shown = npc(50).lastFrameUrl;
    ASSERT_FALSE(shown.empty());
    faceNpcAndPlayer(*game, 50);  // the player stands to the right
    ASSERT_EQ(npc(50).facing, 2);
    EXPECT_EQ(game->player.facing, 6) << "the standing player turns back";
    drawWorldFrame(0, 300, 0.25f, [&] { drawNpc(*game, npc(50)); });
    EXPECT_EQ(npc(50).lastFrameUrl, shown);
    // Red is 40 + 25 x facing: 190 for the old facing 6 and 90 for the new facing 2, so red alone
    // tells them apart.
    EXPECT_EQ(bodyOf(npc(50)).r, 40 + 25 * 6) << "still the frame of facing 6";
    ASSERT_TRUE(load(cycleUrls(npc(50), false)));
    drawWorldFrame(0, 300, 0.25f, [&] { drawNpc(*game, npc(50)); });
    EXPECT_EQ(bodyOf(npc(50)).r, 40 + 25 * 2) << "the new facing once its frames arrived";
}

TEST_F(NpcDrawingTest, PlaceholderBoxWhenNothingCanBeShown) {
    service.control(R"({"op": "npc-frames", "resCode": "2060090000003", "only": []})");
    enterMap(scene(2001));
    readNpcJson(*game, json{{"nid", 60}, {"resCode", "2060090000003"}, {"x", 400}, {"y", 500}}, 0);
    readNpcJson(*game, json{{"nid", 61}, {"name", "Estatua"}, {"resCode", "3010000000001"}, {"x", 800}, {"y", 500}}, 0);
    readNpcJson(*game, json{{"nid", 62}, {"name", "Sem figura"}, {"x", 1200}, {"y", 500}}, 0);
    // NPC 60 has a motion code whose frames the service refuses. Its wanted frame is asked for
    // here and waited on until it reaches state 3, so the draw meets a failed image and not one
    // still loading.
    const std::string wanted = npcFrameUrl(npc(60), false, npcFrameIndex(npc(60), game->gameTime));
    game->fetchImage(wanted, false);
    ASSERT_TRUE(pumpUntil([&] { return game->images[wanted].state == 3; }));
    drawWorldFrame(0, 300, 0.25f, [&] {
        drawNpc(*game, npc(60));
        drawNpc(*game, npc(61));
        drawNpc(*game, npc(62));
    });
    // rgba(200, 255, 200, 150) over black.
    for (std::int64_t id : {60, 61}) {
        SCOPED_TRACE(id);
        // Blending with alpha 150 over black gives 200 x 150 / 255 = 117 for red and blue and 150
        // for green.
        EXPECT_PIXEL_NEAR(at(npc(id).x, npc(id).y - 26.0f), 200 * 150 / 255, 150, 200 * 150 / 255, 3);
        EXPECT_FLOAT_EQ(npc(id).hitW, 0.0f) << "the box leaves no hit box";
    }
    // Without a resCode not even the box is drawn, so the pixel stays black.
    EXPECT_PIXEL_NEAR(at(npc(62).x, npc(62).y - 26.0f), 0, 0, 0, 1);
}

class OwnPetTest : public NpcSceneTest {};

// The player's own pet takes its hue from the pet list; a hue past the range
// of int is held at its top when the frames are asked for.
TEST_F(OwnPetTest, AHuePastTheRangeOfIntIsHeldAtItsTop) {
    enterMap(scene(2001));
    game->handleEvent({"onCreatePet", json::array({{{"cid", 101}, {"petData", {{"resCode", "2060100600001"}, {"id", 7}}}}})});
    // The entry is matched to the pet by id 7, the one given in onCreatePet. Converting 1e300
    // straight to int would be undefined behaviour, so the value has to be limited first.
    game->handleEvent({"onInitViewPetMngP", json::array({{{"list", json::array({{{"id", 7}, {"dyeHue", 1e300}}})}}})});
    ASSERT_EQ(game->player.petResCode, "2060100600001");
    for (int i = 0; i < 3; ++i) frame();
    bool asked = false;
    // The hue is part of the image key: the suffix is 15 characters long and ends in 2147483647,
    // the largest 32-bit int. The length test keeps the subtraction below from wrapping on a
    // shorter key.
    for (const auto& [url, image] : game->images)
        if (url.find("/npc-motions/2060100600001/") == 0 && url.size() > 15 &&
            url.compare(url.size() - 15, 15, "#cf=d2147483647") == 0)
            asked = true;
    EXPECT_TRUE(asked) << "no frame of the pet asked for with the held hue";
}

TEST_F(NpcDrawingTest, PlayerLikeNpcGetsTheFixedHitBoxWhateverTheCode) {
    enterMap(scene(2001));
    // One complete code, one with nothing after the prefix and one with a letter for a number:
    // each must give the same box, 80 x 160 from (x - 40, y - 150).
    for (auto [npcId, code] : {std::pair{70, "pc:3:1"}, {71, "pc:"}, {72, "pc:x:9"}}) {
        const int id = npcId;  // a lambda may not capture a structured binding
        readNpcJson(*game, json{{"nid", id}, {"name", "Guia"}, {"resCode", code}, {"x", 400}, {"y", 500}}, 0);
        drawWorldFrame(0, 300, 0.25f, [&] { drawNpc(*game, npc(id)); });
        EXPECT_FLOAT_EQ(npc(id).hitX, 360.0f) << code;
        EXPECT_FLOAT_EQ(npc(id).hitY, 350.0f) << code;
        EXPECT_FLOAT_EQ(npc(id).hitW, 80.0f) << code;
        EXPECT_FLOAT_EQ(npc(id).hitH, 160.0f) << code;
    }
}

// One state of an NPC and the marker it should bring. bottomFromY is the code's height from the
// marker table times the NPC's scale, for example -96 x 1.5 = -144.
struct MarkerCase {
    const char* code;
    int state;
    int marker;         // 0: none drawn
    float scale;
    float bottomFromY;  // marker bottom relative to the NPC's feet
};

class NpcMarkerTest : public NpcDrawingTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(NpcMarkerTest, MarkerSitsOnItsBaseLine) {
    const MarkerCase& c = GetParam();
    enterMap(scene(2001));
    readNpcJson(*game, json{{"nid", 80}, {"resCode", c.code}, {"x", 600}, {"y", 700}, {"scale", c.scale}}, 0);
    game->handleScenePush("onSetNpcState", json::array({80, c.state}));
    ASSERT_EQ(npc(80).state, c.state);
    // The body frames are needed as well: a code without a table row takes its marker height from
    // the hit box, which comes from the drawn picture.
    std::vector<std::string> urls = cycleUrls(npc(80), false);
    if (c.marker) {
        for (int i = 0; i < (c.marker == 103 ? 1 : 10); ++i)
            urls.push_back("/flash-hud/quest/" + std::to_string(c.marker) + "_" + std::to_string(i) + ".png?v=1#cf=f");
    }
    ASSERT_TRUE(load(urls));
    drawWorldFrame(300, 300, 0.5f, [&] { drawNpc(*game, npc(80)); });
    const float bottom = 700.0f + c.bottomFromY;
    // Half of the marker's 28 units above its bottom, so the middle of the picture is read. The
    // marker keeps this height at scale 1.5 too.
    const Pixel inside = at(600.0f, bottom - 14.0f);
    if (c.marker == 0) {
        EXPECT_NE(inside.r, 250) << "no marker";
        return;
    }
    // Red 250 marks a quest marker, since a body's red ends at 40 + 25 x 7 = 215. Blue then names
    // the marker: 120 for 102, 180 for 103 and 240 for 104.
    EXPECT_EQ(inside.r, 250);
    EXPECT_EQ(inside.b, 60 * (c.marker - 100));
    EXPECT_NE(at(600.0f, bottom + 6.0f).r, 250) << "nothing of the marker below its base line";
    EXPECT_NE(at(600.0f, bottom - 34.0f).r, 250) << "the marker is 28 units tall";
}

// With the feet at 700 the scaled case ends its marker at 700 - 144 = 556. The last case has its
// hit box top at 700 - 150 = 550, and 8 more gives 558, the top of the body.
INSTANTIATE_TEST_SUITE_P(
    States, NpcMarkerTest,
    ::testing::Values(MarkerCase{"2060090000001", 1, 102, 1.0f, -96.0f},      // table height
                      MarkerCase{"2060090000001", 3, 104, 1.5f, -144.0f},     // scaled
                      MarkerCase{"2060090000001", 103, 103, 1.0f, -96.0f},    // single frame
                      MarkerCase{"2060090000001", 2, 0, 1.0f, -96.0f},        // no marker
                      MarkerCase{"2060999999999", 102, 102, 1.0f, -142.0f}),  // no row: the hit box top + 8
    [](const ::testing::TestParamInfo<MarkerCase>& i) { return "Case" + std::to_string(i.index); });

// The NPC name labels placed since slot `from` of the labels document.
std::vector<const LabelSlot*> npcLabels(Game& game, std::size_t from) {
    std::vector<const LabelSlot*> out;
    // The pointers refer to elements of labelSlots, so they are to be used before another draw
    // places labels.
    for (std::size_t i = from; i < game.world->labelsUsed && i < game.world->labelSlots.size(); ++i)
        if (game.world->labelSlots[i].element && game.world->labelSlots[i].classes == "npc")
            out.push_back(&game.world->labelSlots[i]);
    return out;
}

// Where the player stands and how opaque the name of an NPC at (1000, 1000) should then be.
struct FadeCase {
    float px, py;
    float opacity;
};

class NpcLabelFadeTest : public NpcDrawingTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(NpcLabelFadeTest, NameFadesOnlyOverThePlayersBody) {
    const FadeCase& c = GetParam();
    enterMap(scene(2001), c.px, c.py);
    ASSERT_NE(game->labelsDoc, nullptr);
    readNpcJson(*game, json{{"nid", 90}, {"name", "Ferreiro & Cia"}, {"resCode", "3010000000001"}, {"x", 1000},
                            {"y", 1000}},
                0);
    ASSERT_FLOAT_EQ(game->player.x, c.px);
    // Taken just before the draw, so that labels placed earlier are not counted.
    const std::size_t from = game->world->labelsUsed;
    drawWorldFrame(700, 800, 0.5f, [&] { drawNpc(*game, npc(90)); });
    const std::vector<const LabelSlot*> labels = npcLabels(*game, from);
    ASSERT_EQ(labels.size(), 1u);
    // The text is stored escaped, as markup, but the label's width counts the 14 characters of the
    // plain name, not the 18 of this string.
    EXPECT_EQ(labels[0]->text, "Ferreiro &amp; Cia");
    EXPECT_EQ(labels[0]->color, "#6dff5a");
    // At zoom 0.5 and dp ratio 1 the label covers y 1012 to 1044. A player at y 1120 reaches up to
    // 1120 - 112 = 1008 and overlaps it; one at 1200 reaches up to 1088 and does not.
    EXPECT_FLOAT_EQ(labels[0]->opacity, c.opacity);
}

// With the view at zoom z and dp ratio r the label is 14 characters x 7 x r / z
// wide around x 1000, from y 1012 down r x 16 / z.
INSTANTIATE_TEST_SUITE_P(Positions, NpcLabelFadeTest,
                         ::testing::Values(FadeCase{1000, 1050, 0.15f},   // under the label
                                           FadeCase{1000, 1200, 1.0f},    // far below
                                           FadeCase{1000, 1000, 1.0f},    // label below its feet band
                                           FadeCase{2000, 1050, 1.0f},    // far to the side
                                           FadeCase{1000, 1120, 0.15f}),  // feet band 112 above
                         [](const ::testing::TestParamInfo<FadeCase>& i) { return "At" + std::to_string(i.index); });

TEST_F(NpcDrawingTest, PortalNpcOnThePortalShowsOnlyThePortal) {
    enterMap(scene(2001, json::array({json{{"url", "/scene-object/2020040000005.png"}, {"x", 500}, {"y", 400},
                                            {"resCode", "2020040000005"}}})));
    // The NPC stands inside the portal's rectangle, which runs from (500, 400) to (745, 606).
    // State 1 would give an ordinary NPC marker 102, so a missing marker below is due to the
    // portal rule.
    readNpcJson(*game, json{{"nid", 94}, {"name", "Portal"}, {"resCode", "2060090000094"}, {"x", 600}, {"y", 480}}, 0);
    game->handleScenePush("onSetNpcState", json::array({94, 1}));
    ASSERT_TRUE(load({"ui:img/portal-toca.png"}));
    // A bright step of the pulse (steps 0..4 of 22 keep at least 60 %).
    ASSERT_TRUE(pumpUntil([&] { return static_cast<int>(game->gameTime * 24.0) % 22 <= 4; }));
    std::size_t from = game->world->labelsUsed;
    drawWorldFrame(300, 300, 0.5f, [&] { drawPortalNpcs(*game); });
    // The hit box is the portal's whole rectangle, not one around the NPC's own position.
    EXPECT_FLOAT_EQ(npc(94).hitX, 500.0f);
    EXPECT_FLOAT_EQ(npc(94).hitY, 400.0f);
    EXPECT_FLOAT_EQ(npc(94).hitW, 245.0f);
    EXPECT_FLOAT_EQ(npc(94).hitH, 206.0f);
    EXPECT_GT(at(622.45f, 502.6f).r, 0) << "the pulsing ring at the portal's centre";
    EXPECT_TRUE(npcLabels(*game, from).empty()) << "never named";
    EXPECT_TRUE(npc(94).lastFrameUrl.empty());

    // Moved away, it is an ordinary figure, still without name or marker.
    readNpcJson(*game, json{{"nid", 94}, {"x", 900}, {"y", 480}}, 0);
    ASSERT_TRUE(load(cycleUrls(npc(94), false)));
    from = game->world->labelsUsed;
    drawWorldFrame(300, 300, 0.5f, [&] { drawNpc(*game, npc(94)); });
    EXPECT_FALSE(npc(94).lastFrameUrl.empty());
    EXPECT_TRUE(npcLabels(*game, from).empty());
    // This code's table height is -81, so the middle of a marker would lie 14 units above that.
    EXPECT_NE(at(900.0f, 480.0f - 81.0f - 14.0f).r, 250) << "no marker";
}

TEST(NpcFrames, UrlSuffixFollowsScaleAndFilter) {
    Npc n;
    n.resCode = "2060090000001";
    n.facing = 3;
    EXPECT_EQ(npcFrameUrl(n, false, 7), "/npc-motions/2060090000001/idle/3/7.png?v=npc-hd-v42");
    // A scale this close to 1 counts as unscaled and gets no suffix; 1.5 gets the plain one.
    n.scale = 1.01f;
    EXPECT_EQ(npcFrameUrl(n, true, 0), "/npc-motions/2060090000001/walk/3/0.png?v=npc-hd-v42");
    n.scale = 1.5f;
    EXPECT_EQ(npcFrameUrl(n, true, 14), "/npc-motions/2060090000001/walk/3/14.png?v=npc-hd-v42#cf=f");
    // A colour filter takes the place of the plain suffix, whether the figure is shrunk or
    // enlarged.
    for (float s : {0.5f, 2.0f}) {
        n.scale = s;
        n.colorFilter = "hue:90";
        EXPECT_EQ(npcFrameUrl(n, false, 1), "/npc-motions/2060090000001/idle/3/1.png?v=npc-hd-v42#cf=hue:90");
    }
}

TEST(NpcFrames, IdleAndWalkCyclesAdvanceAtTheirRates) {
    Npc a;
    a.id = 10;
    Npc b = a;
    // 0.37 s / 0.1 s = 3.7 gives frame 3, and 0.74 s / 0.1 s = 7.4 gives frame 7.
    b.id = 20;
    // Ids offset the idle phase: 10 x 0.037 s and 20 x 0.037 s.
    EXPECT_EQ(npcFrameIndex(a, 0.0), 3);
    EXPECT_EQ(npcFrameIndex(b, 0.0), 7);
    EXPECT_EQ(npcFrameIndex(a, 0.1), 4) << "one frame each 0.1 s";
    a.npcType = 21;
    EXPECT_EQ(npcFrameIndex(a, 0.0), 5) << "kind 21 idles at 0.0667 s";
    EXPECT_EQ(npcFrameIndex(a, 0.0667), 6);
    // 1000.37 / 0.0667 is a little over 14998, and 14998 % 26 = 22: the cycle wraps after 26
    // frames.
    EXPECT_EQ(npcFrameIndex(a, 1000.0), static_cast<int>((0.37 + 1000.0) / 0.0667) % 26);
    Npc w;
    w.walking = true;
    w.walkTime = 1.0;
    // Walking goes by walkTime alone; the game time of 99 passed here has no effect.
    EXPECT_EQ(npcFrameIndex(w, 99.0), 24 % 15) << "24 frames a second of walking";
    // 1e300 x 24 does not fit an integer, yet the index must stay within 0 to 14.
    w.walkTime = 1e300;
    const int far = npcFrameIndex(w, 0.0);
    EXPECT_GE(far, 0);
    EXPECT_LT(far, 15);
    Npc neg;
    // A negative id gives a negative phase, and % keeps the sign in C++, so a plain remainder
    // could name a frame below 0.
    neg.id = INT64_MIN;
    const int odd = npcFrameIndex(neg, 0.0);
    EXPECT_GE(odd, 0);
    EXPECT_LT(odd, 26);
}

TEST(NpcMarkers, StateAndHeightTable) {
    EXPECT_EQ(npcMarkerNumber(1), 102);
    EXPECT_EQ(npcMarkerNumber(3), 104);
    for (int s : {102, 103, 104}) EXPECT_EQ(npcMarkerNumber(s), s);
    // States outside the five above bring no marker, including those right beside them.
    for (int s : {0, 2, 4, 101, 105, -1}) EXPECT_EQ(npcMarkerNumber(s), 0);
    const auto& h = npcMarkerHeights();
    EXPECT_EQ(h.size(), 644u);
    int common = 0;
    for (const auto& [code, height] : h) {
        // Heights are negative because y grows downwards and markers sit above the feet. Both
        // limits are reached, by 2060090000115 and 2060090000037.
        EXPECT_GE(height, -399) << code;
        EXPECT_LE(height, -27) << code;
        if (height == -111) ++common;
    }
    EXPECT_GE(common, 201);
    const std::pair<const char*, int> rows[] = {
        {"2050070000001", -111}, {"2050070000006", -111}, {"2050070100000", -89}, {"2060090000001", -96},
        {"2060090000037", -27},  {"2060090000094", -81},  {"2060090000115", -399}, {"2060100300004", -126},
        {"2060100300005", -90},  {"2060100300007", -90},  {"2060100300008", -111}, {"2060100300023", -111},
    };
    for (const auto& [code, height] : rows) EXPECT_EQ(h.at(code), height) << code;
    // Codes close to existing rows but without one of their own; for such codes the marker height
    // comes from the hit box.
    for (const char* missing : {"2060090000030", "2060090000039", "2060100300024", "2050070000007"})
        EXPECT_EQ(h.count(missing), 0u) << missing;
}

}  // namespace
}  // namespace qz::test
